// The text of a profile (ini) file as the Windows profile functions read and change it, in memory: the
// rules that perfil.h describes, with no file and no system call, the same on every system. The profile
// service of POSIX reads and writes its files through here; a program that must change a file that other
// programs write through the profile functions, and wants it replaced in one step, uses it too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma::texto_perfil {

// Blanks around a line or a name: space, tab, vertical tab, form feed.
bool EhBranco(char c);
std::string_view SemBrancos(std::string_view s);
// Names passed in by a caller lose spaces around them, but not tabs.
std::string_view SemEspacos(std::string_view s);
// Names compare without regard to case, in Windows-1252.
bool MesmoNome(std::string_view a, std::string_view b);

enum class TipoLinha { Outra, Comentario, Secao, Chave };

// One line. Views point into the text, which must outlive them.
struct Linha {
  std::size_t iInicio;    // first byte of the line
  std::size_t iFimTexto;  // end of its text, where its line end starts
  std::size_t iFim;       // past its line end
  TipoLinha eTipo;
  std::string_view sNome;   // section or key name without blanks, as spelt
  std::string_view sValor;  // key value as read
};

// CRLF, LF and CR all end a line; the last line may have no end.
std::vector<Linha> DividirLinhas(std::string_view sTexto);

// Lines [iCabecalho, iFim) of a section: its header and everything up to the next header.
struct Secao {
  std::size_t iCabecalho;
  std::size_t iFim;
};

// The first section of that name.
std::optional<Secao> AcharSecao(const std::vector<Linha>& vLinhas, std::string_view sNome);

inline constexpr std::size_t kNenhuma = static_cast<std::size_t>(-1);

// Index of the first line of the section that is key sNome, or kNenhuma.
std::size_t AcharChave(const std::vector<Linha>& vLinhas, Secao stSecao, std::string_view sNome);

// Names of the lines of one kind in [iDe, iAte), each once, as first spelt; empty names cannot be listed.
std::vector<std::string_view> NomesDistintos(const std::vector<Linha>& vLinhas, TipoLinha eTipo, std::size_t iDe,
                                             std::size_t iAte);

// The text after GravarPerfilTexto(sSecao, pcChave, pcValor) on it (sSecao without spaces around it):
// every line the write does not touch stays byte for byte.
std::string TextoGravado(std::string_view sTexto, std::string_view sSecao, const char* pcChave, const char* pcValor);

}  // namespace plataforma::texto_perfil
