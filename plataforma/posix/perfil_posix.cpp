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

namespace plataforma {
namespace {

constexpr std::string_view kFimDeLinha = "\r\n";
constexpr const char* kArquivoSemNome = "win.ini";

// ---------------------------------------------------------------------------------------------------
// Names and blanks

bool EhBranco(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view SemBrancos(std::string_view s) {
  while (!s.empty() && EhBranco(s.front())) s.remove_prefix(1);
  while (!s.empty() && EhBranco(s.back())) s.remove_suffix(1);
  return s;
}

// Names passed in by a caller lose spaces around them, but not tabs.
std::string_view SemEspacos(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Lower case in Windows-1252: ASCII, the accented letters of 0xC0-0xDE (but the sign 0xD7), and the
// four pairs of the 0x80 row.
unsigned char Minuscula(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

bool MesmoNome(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return Minuscula(static_cast<unsigned char>(x)) == Minuscula(static_cast<unsigned char>(y));
  });
}

// A value read from the file: blanks already gone, then one pair of matching outer quotes.
std::string_view SemAspas(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

// ---------------------------------------------------------------------------------------------------
// The text of a profile file, line by line. Views point into the text, which must outlive them.

enum class TipoLinha { Outra, Comentario, Secao, Chave };

struct Linha {
  std::size_t iInicio;    // first byte of the line
  std::size_t iFimTexto;  // end of its text, where its line end starts
  std::size_t iFim;       // past its line end
  TipoLinha eTipo;
  std::string_view sNome;   // section or key name without blanks, as spelt
  std::string_view sValor;  // key value as read
};

Linha ClassificarLinha(std::string_view sTexto, std::size_t iInicio, std::size_t iFimTexto, std::size_t iFim) {
  Linha stLinha{iInicio, iFimTexto, iFim, TipoLinha::Outra, {}, {}};
  const std::string_view s = SemBrancos(sTexto.substr(iInicio, iFimTexto - iInicio));
  if (s.empty()) return stLinha;
  if (s.front() == ';') {
    stLinha.eTipo = TipoLinha::Comentario;
  } else if (s.front() == '[') {
    // Without "]" the name runs to the end of the line; after it, text is ignored.
    stLinha.eTipo = TipoLinha::Secao;
    stLinha.sNome = SemBrancos(s.substr(1, s.find(']', 1) - 1));
  } else if (const auto iIgual = s.find('='); iIgual != std::string_view::npos) {
    stLinha.eTipo = TipoLinha::Chave;
    stLinha.sNome = SemBrancos(s.substr(0, iIgual));
    stLinha.sValor = SemAspas(SemBrancos(s.substr(iIgual + 1)));
  }
  return stLinha;
}

// CRLF, LF and CR all end a line; the last line may have no end.
std::vector<Linha> DividirLinhas(std::string_view sTexto) {
  std::vector<Linha> vLinhas;
  std::size_t iInicio = 0;
  while (iInicio < sTexto.size()) {
    const std::size_t iFimTexto = std::min(sTexto.find_first_of("\r\n", iInicio), sTexto.size());
    std::size_t iFim = iFimTexto;
    if (iFim < sTexto.size()) {
      iFim += (sTexto[iFim] == '\r' && iFim + 1 < sTexto.size() && sTexto[iFim + 1] == '\n') ? 2 : 1;
    }
    vLinhas.push_back(ClassificarLinha(sTexto, iInicio, iFimTexto, iFim));
    iInicio = iFim;
  }
  return vLinhas;
}

// Lines [iCabecalho, iFim) of a section: its header and everything up to the next header.
struct Secao {
  std::size_t iCabecalho;
  std::size_t iFim;
};

std::optional<Secao> AcharSecao(const std::vector<Linha>& vLinhas, std::string_view sNome) {
  for (std::size_t i = 0; i < vLinhas.size(); ++i) {
    if (vLinhas[i].eTipo != TipoLinha::Secao || !MesmoNome(vLinhas[i].sNome, sNome)) continue;
    std::size_t iFim = i + 1;
    while (iFim < vLinhas.size() && vLinhas[iFim].eTipo != TipoLinha::Secao) ++iFim;
    return Secao{i, iFim};
  }
  return std::nullopt;
}

constexpr std::size_t kNenhuma = static_cast<std::size_t>(-1);

// Index of the first line of the section that is key sNome, or kNenhuma.
std::size_t AcharChave(const std::vector<Linha>& vLinhas, Secao stSecao, std::string_view sNome) {
  for (std::size_t i = stSecao.iCabecalho + 1; i < stSecao.iFim; ++i)
    if (vLinhas[i].eTipo == TipoLinha::Chave && MesmoNome(vLinhas[i].sNome, sNome)) return i;
  return kNenhuma;
}

// Names of the lines of one kind in [iDe, iAte), each once, as first spelt; empty names cannot be listed.
std::vector<std::string_view> NomesDistintos(const std::vector<Linha>& vLinhas, TipoLinha eTipo, std::size_t iDe,
                                             std::size_t iAte) {
  std::vector<std::string_view> vNomes;
  for (std::size_t i = iDe; i < iAte; ++i) {
    const Linha& stLinha = vLinhas[i];
    if (stLinha.eTipo != eTipo || stLinha.sNome.empty()) continue;
    const bool bRepetido = std::any_of(vNomes.begin(), vNomes.end(),
                                       [&](std::string_view sNome) { return MesmoNome(sNome, stLinha.sNome); });
    if (!bRepetido) vNomes.push_back(stLinha.sNome);
  }
  return vNomes;
}

// ---------------------------------------------------------------------------------------------------
// Files

std::string CaminhoDoPerfil(const char* pcArquivo, bool bParaGravar) {
  const std::string_view sNome = pcArquivo != nullptr ? pcArquivo : kArquivoSemNome;
  if (sNome.find_first_of("\\/") == std::string_view::npos)
    return (bParaGravar ? DiretorioWindowsPronto() : DiretorioWindows()) + "/" + std::string(sNome);
  return CaminhoNativo(sNome);
}

// ---------------------------------------------------------------------------------------------------
// Reading

std::uint32_t CopiarTexto(std::string_view sTexto, char* pcDestino, std::uint32_t iTamanho) {
  if (pcDestino == nullptr || iTamanho == 0) return 0;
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
  if (iTamanho < 2) {
    pcDestino[0] = '\0';
    return 0;
  }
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

std::string_view PadraoSemEspacosFinais(const char* pcPadrao) {
  std::string_view sPadrao = pcPadrao != nullptr ? pcPadrao : "";
  while (!sPadrao.empty() && sPadrao.back() == ' ') sPadrao.remove_suffix(1);
  return sPadrao;
}

// The value of one key, or nothing when the file, the section or the key is missing.
std::optional<std::string> LerValor(std::string_view sSecao, std::string_view sChave, const char* pcArquivo) {
  std::string sTexto, sErro;
  if (LerArquivo(CaminhoDoPerfil(pcArquivo, false), sTexto, sErro) != LeituraArquivo::Lido) return std::nullopt;
  const auto vLinhas = DividirLinhas(sTexto);
  const auto stSecao = AcharSecao(vLinhas, SemEspacos(sSecao));
  if (!stSecao) return std::nullopt;
  const std::size_t iChave = AcharChave(vLinhas, *stSecao, SemEspacos(sChave));
  if (iChave == kNenhuma) return std::nullopt;
  return std::string(vLinhas[iChave].sValor);
}

std::uint32_t LerLista(const char* pcSecao, char* pcDestino, std::uint32_t iTamanho, const char* pcArquivo) {
  std::string sTexto, sErro;
  std::vector<std::string_view> vNomes;
  if (LerArquivo(CaminhoDoPerfil(pcArquivo, false), sTexto, sErro) == LeituraArquivo::Lido) {
    const auto vLinhas = DividirLinhas(sTexto);
    if (pcSecao == nullptr) {
      vNomes = NomesDistintos(vLinhas, TipoLinha::Secao, 0, vLinhas.size());
    } else if (const auto stSecao = AcharSecao(vLinhas, SemEspacos(pcSecao))) {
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
    iValor = iValor * iBase + iDigito;
  }
  return bNegativo ? 0u - iValor : iValor;
}

// ---------------------------------------------------------------------------------------------------
// Writing: the new text, built from the old one with every line the write does not touch kept as it is.

std::string_view FimDaLinha(std::string_view sTexto, const Linha& stLinha) {
  return sTexto.substr(stLinha.iFimTexto, stLinha.iFim - stLinha.iFimTexto);
}

// The first iFim bytes of the text, given a line end when they lack one, so that a line can follow: a last
// line without its end gets CRLF.
std::string TextoAte(std::string_view sTexto, std::size_t iFim) {
  std::string sNovo(sTexto.substr(0, iFim));
  if (!sNovo.empty() && sNovo.back() != '\n' && sNovo.back() != '\r') sNovo.append(kFimDeLinha);
  return sNovo;
}

std::string LinhaDeChave(std::string_view sChave, std::string_view sValor) {
  std::string sLinha(sChave);
  sLinha.push_back('=');
  sLinha.append(sValor);
  return sLinha;
}

std::string SemLinhas(std::string_view sTexto, const std::vector<Linha>& vLinhas, std::size_t iDe, std::size_t iAte,
                      bool (*pApagar)(const Linha&)) {
  std::string sNovo;
  sNovo.reserve(sTexto.size());
  for (std::size_t i = 0; i < vLinhas.size(); ++i) {
    const Linha& stLinha = vLinhas[i];
    if (i >= iDe && i < iAte && pApagar(stLinha)) continue;
    sNovo.append(sTexto.substr(stLinha.iInicio, stLinha.iFim - stLinha.iInicio));
  }
  return sNovo;
}

std::string TextoGravado(std::string_view sTexto, std::string_view sSecao, const char* pcChave, const char* pcValor) {
  const auto vLinhas = DividirLinhas(sTexto);
  const auto stSecao = AcharSecao(vLinhas, sSecao);

  if (pcChave == nullptr) {
    if (!stSecao) return std::string(sTexto);
    // The header and the keys go; comments and other lines of the section stay.
    return SemLinhas(sTexto, vLinhas, stSecao->iCabecalho, stSecao->iFim, [](const Linha& stLinha) {
      return stLinha.eTipo == TipoLinha::Secao || stLinha.eTipo == TipoLinha::Chave;
    });
  }

  const std::string_view sChave = SemEspacos(pcChave);
  const std::size_t iChave = stSecao ? AcharChave(vLinhas, *stSecao, sChave) : kNenhuma;

  if (pcValor == nullptr) {
    if (iChave == kNenhuma) return std::string(sTexto);
    return SemLinhas(sTexto, vLinhas, iChave, iChave + 1, [](const Linha&) { return true; });
  }

  // A key that is there keeps its spelling.
  const std::string sLinhaNova = LinhaDeChave(iChave != kNenhuma ? vLinhas[iChave].sNome : sChave, pcValor);
  if (!stSecao) {
    std::string sNovo = TextoAte(sTexto, sTexto.size());
    sNovo.append("[").append(sSecao).append("]").append(kFimDeLinha);
    return sNovo.append(sLinhaNova).append(kFimDeLinha);
  }
  if (iChave != kNenhuma) {
    const Linha& stLinha = vLinhas[iChave];
    const std::string_view sFim = FimDaLinha(sTexto, stLinha);
    std::string sNovo(sTexto.substr(0, stLinha.iInicio));
    sNovo.append(sLinhaNova).append(sFim.empty() ? kFimDeLinha : sFim);
    return sNovo.append(sTexto.substr(stLinha.iFim));
  }
  // After the last key of the section, or after its header when it has none.
  std::size_t iAntes = stSecao->iCabecalho;
  for (std::size_t i = stSecao->iCabecalho + 1; i < stSecao->iFim; ++i)
    if (vLinhas[i].eTipo == TipoLinha::Chave) iAntes = i;
  std::string sNovo = TextoAte(sTexto, vLinhas[iAntes].iFim);
  sNovo.append(sLinhaNova).append(kFimDeLinha);
  return sNovo.append(sTexto.substr(vLinhas[iAntes].iFim));
}

}  // namespace

std::uint32_t LerPerfilTexto(const char* pcSecao, const char* pcChave, const char* pcPadrao, char* pcDestino,
                             std::uint32_t iTamanho, const char* pcArquivo) {
  if (pcSecao == nullptr || pcChave == nullptr) return LerLista(pcSecao, pcDestino, iTamanho, pcArquivo);
  const auto sValor = LerValor(pcSecao, pcChave, pcArquivo);
  return CopiarTexto(sValor ? std::string_view(*sValor) : PadraoSemEspacosFinais(pcPadrao), pcDestino, iTamanho);
}

std::string LerPerfilTexto(const std::string& sSecao, const std::string& sChave, const std::string& sPadrao,
                           const std::string& sArquivo) {
  if (auto sValor = LerValor(sSecao, sChave, sArquivo.c_str())) return std::move(*sValor);
  return std::string(PadraoSemEspacosFinais(sPadrao.c_str()));
}

std::uint32_t LerPerfilInteiro(const char* pcSecao, const char* pcChave, std::int32_t iPadrao, const char* pcArquivo) {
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
  if (LerArquivo(sCaminho, sTexto, sErro) == LeituraArquivo::Erro) return false;
  const std::string sNovo = TextoGravado(sTexto, SemEspacos(pcSecao), pcChave, pcValor);
  if (sNovo == sTexto) return true;
  return SubstituirArquivo(sCaminho, sNovo, sErro) == FalhaSubstituicao::Nenhuma;
}

bool GravarPerfilTextos(const std::vector<GravacaoPerfil>& vGravacoes, const char* pcArquivo) {
  const std::string sCaminho = CaminhoDoPerfil(pcArquivo, true);
  std::string sTexto, sErro;
  if (LerArquivo(sCaminho, sTexto, sErro) == LeituraArquivo::Erro) return false;
  std::string sNovo = sTexto;
  for (const auto& stGravacao : vGravacoes)
    sNovo = TextoGravado(sNovo, SemEspacos(stGravacao.sSecao), stGravacao.sChave.c_str(), stGravacao.sValor.c_str());
  if (sNovo == sTexto) return true;
  return SubstituirArquivo(sCaminho, sNovo, sErro) == FalhaSubstituicao::Nenhuma;
}

}  // namespace plataforma
