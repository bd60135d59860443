// Whole files: read at once, and replaced in one step so that no reader ever sees half of a write.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma {

// Paths are held as text in the stores' code page (Windows-1252: a folder named "Instalação" comes from an
// ini file that way). This is where such a text becomes the path the system's file functions take: made
// wide from Windows-1252 on Windows, where std::filesystem and the C runtime would otherwise each read the
// bytes in a code page of their own; the bytes as they are elsewhere. Every file this system opens by a
// path it holds goes through here.
std::filesystem::path CaminhoDoSistema(std::string_view sCaminho);

// The path of the system as text in the stores' code page: the way back of CaminhoDoSistema.
std::string TextoDoCaminho(const std::filesystem::path& caminho);

// std::fopen of the path through CaminhoDoSistema; null with the C library's errno on failure.
std::FILE* AbrirArquivo(const std::string& sCaminho, const char* pcModo);

// A lock between processes held on a file: the file exists, empty, while one process holds it, and the
// system lets the lock go when its holder ends however it ends (killed included), so a file left behind
// by a dead run never blocks the next one. Advisory: only those that take it are kept out.
class TravaDeArquivo {
 public:
  enum class Tentativa { Tomada, Ocupada, Erro };

  TravaDeArquivo() = default;
  ~TravaDeArquivo() { Liberar(); }
  TravaDeArquivo(const TravaDeArquivo&) = delete;
  TravaDeArquivo& operator=(const TravaDeArquivo&) = delete;

  // Opens sCaminho (made when missing) and takes the lock without waiting. Ocupada while another holder
  // has it; Erro when the file cannot be opened, with the system's error code in iErro (its text comes
  // from TextoErroSistema). Ocupada sets iErro too.
  Tentativa Tentar(const std::string& sCaminho, int& iErro);

  // Deletes the file and lets the lock go, when this object holds it.
  void Liberar();

 private:
  std::intptr_t m_iAlca = -1;  // the open file: a descriptor or a HANDLE
  std::string m_sCaminho;
};

enum class LeituraArquivo { Lido, NaoExiste, Erro };

// The whole content of the file in sTexto. NaoExiste when there is no such file (or a part of its folder
// is missing); Erro when it exists and cannot be read, with the system's reason in sErro.
LeituraArquivo LerArquivo(const std::string& sCaminho, std::string& sTexto, std::string& sErro);

// Where a replacement stopped.
enum class FalhaSubstituicao {
  Nenhuma,
  Criacao,  // the new file could not be made beside the old one
  Gravacao  // writing it, getting it to the disk or giving it the file's name failed
};

// Replaces the file (made when missing) with sTexto: the text goes to a new file in the same folder,
// reaches the disk, and then takes the file's name in one step, so that at any moment the file holds
// either its old or its new text, and a failure leaves the old one whole. An existing file that its user
// may not write is left as it is (Criacao, as when the folder refuses the new file); one that is replaced
// keeps its permissions; a link is followed, so that the file it points to is the one replaced. On
// failure the new file is removed and sErro holds the system's reason.
FalhaSubstituicao SubstituirArquivo(const std::string& sCaminho, std::string_view sTexto, std::string& sErro);

}  // namespace plataforma
