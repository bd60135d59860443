#include "plataforma/texto_perfil.h"

#include <algorithm>

namespace plataforma::texto_perfil {

namespace {

constexpr std::string_view kFimDeLinha = "\r\n";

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

// A value read from the file: blanks already gone, then one pair of matching outer quotes.
std::string_view SemAspas(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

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

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Names and blanks

bool EhBranco(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view SemBrancos(std::string_view s) {
  while (!s.empty() && EhBranco(s.front())) s.remove_prefix(1);
  while (!s.empty() && EhBranco(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view SemEspacos(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool MesmoNome(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return Minuscula(static_cast<unsigned char>(x)) == Minuscula(static_cast<unsigned char>(y));
  });
}

// ---------------------------------------------------------------------------------------------------
// The text of a profile file, line by line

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

std::optional<Secao> AcharSecao(const std::vector<Linha>& vLinhas, std::string_view sNome) {
  for (std::size_t i = 0; i < vLinhas.size(); ++i) {
    if (vLinhas[i].eTipo != TipoLinha::Secao || !MesmoNome(vLinhas[i].sNome, sNome)) continue;
    std::size_t iFim = i + 1;
    while (iFim < vLinhas.size() && vLinhas[iFim].eTipo != TipoLinha::Secao) ++iFim;
    return Secao{i, iFim};
  }
  return std::nullopt;
}

std::size_t AcharChave(const std::vector<Linha>& vLinhas, Secao stSecao, std::string_view sNome) {
  for (std::size_t i = stSecao.iCabecalho + 1; i < stSecao.iFim; ++i)
    if (vLinhas[i].eTipo == TipoLinha::Chave && MesmoNome(vLinhas[i].sNome, sNome)) return i;
  return kNenhuma;
}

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
// Writing: the new text, built from the old one with every line the write does not touch kept as it is.

namespace {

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

}  // namespace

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

}  // namespace plataforma::texto_perfil
