/*
 * Serves each profile call from the file itself, with nothing kept between calls. A read resolves
 * the path, loads the whole text, divides it into lines and looks up the section and then the key
 * within it. A write loads the same text, lets TextoGravado build the new one in memory and
 * replaces the file only if the two differ. The public functions choose between value, list and
 * default, and the helpers above them do the copying into the caller's buffer.
 */
#include "plataforma/perfil.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"
#include "plataforma/diretorio_windows.h"
#include "plataforma/texto_perfil.h"

namespace plataforma {
namespace {

using namespace texto_perfil;

constexpr const char* kArquivoSemNome = "win.ini";

// ---------------------------------------------------------------------------------------------------
// Files

std::string CaminhoDoPerfil(const char* pcArquivo, bool bParaGravar) {
  const std::string_view sNome = pcArquivo != nullptr ? pcArquivo : kArquivoSemNome;
  // Only a bare name goes to the Windows directory, and a write asks for it through
  // DiretorioWindowsPronto instead of DiretorioWindows. A name with either slash skips both.
  if (sNome.find_first_of("\\/") == std::string_view::npos)
    return (bParaGravar ? DiretorioWindowsPronto() : DiretorioWindows()) + "/" + std::string(sNome);
  return CaminhoNativo(sNome);
}

// ---------------------------------------------------------------------------------------------------
// Reading

std::uint32_t CopiarTexto(std::string_view sTexto, char* pcDestino, std::uint32_t iTamanho) {
  if (pcDestino == nullptr || iTamanho == 0) return 0;
  // One byte is kept for the NUL: "abcdef" with iTamanho 4 leaves "abc" and returns 3. The test
  // for 0 above must come first, since 0 - 1 would wrap to a huge size.
  const std::size_t iCopiados = std::min<std::size_t>(sTexto.size(), iTamanho - 1);
  std::memcpy(pcDestino, sTexto.data(), iCopiados);
  pcDestino[iCopiados] = '\0';
  return static_cast<std::uint32_t>(iCopiados);
}

std::uint32_t CopiarLista(const std::vector<std::string_view>& vNomes, char* pcDestino, std::uint32_t iTamanho) {
  if (pcDestino == nullptr || iTamanho == 0) return 0;
  std::string sLista;
  for (std::string_view sNome : vNomes) {
    sLista.append(sNome);
    sLista.push_back('\0');
  }
  // One byte holds just a NUL. Without this exit, iTamanho - 2 further down would wrap around.
  if (iTamanho < 2) {
    pcDestino[0] = '\0';
    return 0;
  }
  // sLista already has a NUL after each name, so only the closing one is added. "A" and "BC" make
  // 5 bytes and need iTamanho 6. With iTamanho 5 the cut below keeps 3 bytes (A, NUL, B), adds two
  // NULs and returns 3.
  if (sLista.size() + 1 <= iTamanho) {
    std::memcpy(pcDestino, sLista.data(), sLista.size());
    pcDestino[sLista.size()] = '\0';
    // An empty list still ends in two NULs, so that a loop over the names stops.
    if (sLista.empty()) pcDestino[1] = '\0';
    return static_cast<std::uint32_t>(sLista.size());
  }
  std::memcpy(pcDestino, sLista.data(), iTamanho - 2);
  pcDestino[iTamanho - 2] = '\0';
  pcDestino[iTamanho - 1] = '\0';
  return iTamanho - 2;
}

// Only spaces are removed; a tab at the end of the default stays.
std::string_view PadraoSemEspacosFinais(const char* pcPadrao) {
  std::string_view sPadrao = pcPadrao != nullptr ? pcPadrao : "";
  while (!sPadrao.empty() && sPadrao.back() == ' ') sPadrao.remove_suffix(1);
  return sPadrao;
}

// The value of one key, or nothing when the file, the section or the key is missing.
std::optional<std::string> LerValor(std::string_view sSecao, std::string_view sChave, const char* pcArquivo) {
  std::string sTexto, sErro;
  // A file that exists but cannot be read counts as missing here, so the caller gets its default
  // and sErro is dropped.
  if (LerArquivo(CaminhoDoPerfil(pcArquivo, false), sTexto, sErro) != LeituraArquivo::Lido) return std::nullopt;
  const auto vLinhas = DividirLinhas(sTexto);
  const auto stSecao = AcharSecao(vLinhas, SemEspacos(sSecao));
  if (!stSecao) return std::nullopt;
  const std::size_t iChave = AcharChave(vLinhas, *stSecao, SemEspacos(sChave));
  if (iChave == kNenhuma) return std::nullopt;
  return std::string(vLinhas[iChave].sValor);
}

std::uint32_t LerLista(const char* pcSecao, char* pcDestino, std::uint32_t iTamanho, const char* pcArquivo) {
  // vNomes holds views, so the text they point into must live until CopiarLista has copied them;
  // that is why sTexto is declared outside the block below.
  std::string sTexto, sErro;
  std::vector<std::string_view> vNomes;
  if (LerArquivo(CaminhoDoPerfil(pcArquivo, false), sTexto, sErro) == LeituraArquivo::Lido) {
    const auto vLinhas = DividirLinhas(sTexto);
    if (pcSecao == nullptr) {
      vNomes = NomesDistintos(vLinhas, TipoLinha::Secao, 0, vLinhas.size());
    } else if (const auto stSecao = AcharSecao(vLinhas, SemEspacos(pcSecao))) {
      // The range starts after the header line and stops before iFim, which keeps the keys of
      // other sections out. If the file or section is missing, vNomes stays empty and the caller
      // gets an empty list.
      vNomes = NomesDistintos(vLinhas, TipoLinha::Chave, stSecao->iCabecalho + 1, stSecao->iFim);
    }
  }
  return CopiarLista(vNomes, pcDestino, iTamanho);
}

// C-like integer: blanks, sign, "0x" for hexadecimal, digits up to the first other character, modulo 2^32.
std::uint32_t InteiroDoTexto(std::string_view s) {
  while (!s.empty() && EhBranco(s.front())) s.remove_prefix(1);
  bool bNegativo = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    bNegativo = s.front() == '-';
    s.remove_prefix(1);
  }
  // The prefix is looked for after the sign, so "-0x10" is minus 16 and returns 4294967280. "0x"
  // with no digits after it gives 0.
  std::uint32_t iBase = 10;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    iBase = 16;
    s.remove_prefix(2);
  }
  std::uint32_t iValor = 0;
  for (char c : s) {
    std::uint32_t iDigito;
    if (c >= '0' && c <= '9') {
      iDigito = static_cast<std::uint32_t>(c - '0');
    } else if (iBase == 16 && c >= 'a' && c <= 'f') {
      iDigito = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (iBase == 16 && c >= 'A' && c <= 'F') {
      iDigito = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    // Unsigned arithmetic wraps without error: "4294967297" gives 1.
    iValor = iValor * iBase + iDigito;
  }
  return bNegativo ? 0u - iValor : iValor;
}

}  // namespace

std::uint32_t LerPerfilTexto(const char* pcSecao, const char* pcChave, const char* pcPadrao, char* pcDestino,
                             std::uint32_t iTamanho, const char* pcArquivo) {
  // A null section lists the sections even when pcChave is given.
  if (pcSecao == nullptr || pcChave == nullptr) return LerLista(pcSecao, pcDestino, iTamanho, pcArquivo);
  const auto sValor = LerValor(pcSecao, pcChave, pcArquivo);
  // The default stands in only for a missing key: a key present with an empty value copies "" and
  // returns 0. LerPerfilInteiro differs, taking its default for an empty value too.
  return CopiarTexto(sValor ? std::string_view(*sValor) : PadraoSemEspacosFinais(pcPadrao), pcDestino, iTamanho);
}

std::string LerPerfilTexto(const std::string& sSecao, const std::string& sChave, const std::string& sPadrao,
                           const std::string& sArquivo) {
  if (auto sValor = LerValor(sSecao, sChave, sArquivo.c_str())) return std::move(*sValor);
  return std::string(PadraoSemEspacosFinais(sPadrao.c_str()));
}

std::uint32_t LerPerfilInteiro(const char* pcSecao, const char* pcChave, std::int32_t iPadrao, const char* pcArquivo) {
  // A null section or key has no list form here and yields the default.
  const auto sValor = (pcSecao != nullptr && pcChave != nullptr) ? LerValor(pcSecao, pcChave, pcArquivo)
                                                                  : std::nullopt;
  if (!sValor || sValor->empty()) return static_cast<std::uint32_t>(iPadrao);
  return InteiroDoTexto(*sValor);
}

bool GravarPerfilTexto(const char* pcSecao, const char* pcChave, const char* pcValor, const char* pcArquivo) {
  // Windows takes three nulls as "flush the cache"; every write here is already on the disk.
  if (pcSecao == nullptr && pcChave == nullptr && pcValor == nullptr) return true;
  if (pcSecao == nullptr) return false;
  const std::string sCaminho = CaminhoDoPerfil(pcArquivo, true);
  std::string sTexto, sErro;
  // A file that does not exist is no failure: LerArquivo leaves sTexto empty and the new content
  // is built from nothing.
  if (LerArquivo(sCaminho, sTexto, sErro) == LeituraArquivo::Erro) return false;
  // pcChave and pcValor go on as they came, null included, because a null is what asks for a
  // deletion.
  const std::string sNovo = TextoGravado(sTexto, SemEspacos(pcSecao), pcChave, pcValor);
  // An unchanged text skips the disk, so deleting a key from a missing file does not create that
  // file.
  if (sNovo == sTexto) return true;
  return SubstituirArquivo(sCaminho, sNovo, sErro) == FalhaSubstituicao::Nenhuma;
}

bool GravarPerfilTextos(const std::vector<GravacaoPerfil>& vGravacoes, const char* pcArquivo) {
  const std::string sCaminho = CaminhoDoPerfil(pcArquivo, true);
  std::string sTexto, sErro;
  if (LerArquivo(sCaminho, sTexto, sErro) == LeituraArquivo::Erro) return false;
  std::string sNovo = sTexto;
  // Each step works on the result of the one before, so of two values for the same key the later
  // stays. The strings are never null here, so nothing is deleted: an empty sValor writes an empty
  // value.
  for (const auto& stGravacao : vGravacoes)
    sNovo = TextoGravado(sNovo, SemEspacos(stGravacao.sSecao), stGravacao.sChave.c_str(), stGravacao.sValor.c_str());
  if (sNovo == sTexto) return true;
  return SubstituirArquivo(sCaminho, sNovo, sErro) == FalhaSubstituicao::Nenhuma;
}

}  // namespace plataforma
