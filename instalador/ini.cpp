#include "instalador/ini.h"

#include <optional>
#include <utility>

namespace instalador {

namespace {

constexpr std::string_view BRANCOS = " \t\r\v\f";
constexpr std::string_view ASPAS_TRIPLAS = "\"\"\"";
constexpr std::string_view CRASE = "`";
constexpr std::string_view DELIMITADORES = "=:";
constexpr std::string_view INICIO_COMENTARIO = "#;";
constexpr std::string_view FIM_DE_LINHA = "\r\n";

std::string_view SemBrancosAEsquerda(std::string_view s) {
  const auto i = s.find_first_not_of(BRANCOS);
  return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

std::string_view SemBrancosADireita(std::string_view s) {
  const auto i = s.find_last_not_of(BRANCOS);
  return i == std::string_view::npos ? std::string_view{} : s.substr(0, i + 1);
}

std::string_view SemBrancos(std::string_view s) { return SemBrancosADireita(SemBrancosAEsquerda(s)); }

bool EhBranco(char c) { return BRANCOS.find(c) != std::string_view::npos; }

bool ComecaComComentario(std::string_view s) {
  return !s.empty() && INICIO_COMENTARIO.find(s.front()) != std::string_view::npos;
}

// A value wholly inside one pair of single or double quotes, with no other quote of that kind: the reader
// takes the pair away.
bool EntreUmParDeAspas(std::string_view s) {
  if (s.size() < 2 || (s.front() != '"' && s.front() != '\'') || s.back() != s.front()) return false;
  return s.substr(1, s.size() - 2).find(s.front()) == std::string_view::npos;
}

// The text, line by line; a line ends at a line feed, and the carriage return before it goes with it.
class Linhas {
 public:
  explicit Linhas(std::string_view sTexto) : m_sTexto(sTexto) {}

  bool Proxima(std::string_view& sLinha) {
    if (m_iPosicao >= m_sTexto.size()) return false;
    auto iFim = m_sTexto.find('\n', m_iPosicao);
    if (iFim == std::string_view::npos) iFim = m_sTexto.size();
    sLinha = m_sTexto.substr(m_iPosicao, iFim - m_iPosicao);
    if (sLinha.ends_with('\r')) sLinha.remove_suffix(1);
    m_iPosicao = iFim + 1;
    ++m_iNumero;
    return true;
  }
  std::size_t Numero() const { return m_iNumero; }

 private:
  std::string_view m_sTexto;
  std::size_t m_iPosicao = 0;
  std::size_t m_iNumero = 0;
};

class Analisador {
 public:
  Analisador(std::string_view sTexto, DocumentoIni& documento) : m_linhas(sTexto), m_documento(documento) {}

  bool Analisa(std::string& sErro) {
    SecaoIni* pSecao = &m_documento.Secao(SECAO_PADRAO);
    std::string_view sBruta;
    while (m_linhas.Proxima(sBruta)) {
      const std::string_view sLinha = SemBrancos(sBruta);
      if (sLinha.empty()) continue;
      if (ComecaComComentario(sLinha)) {
        m_vComentarios.emplace_back(sLinha);
      } else if (sLinha.front() == '[') {
        pSecao = Cabecalho(sLinha);
        if (!pSecao) return Falha("seção sem \"]\"", sErro);
      } else if (!Chave(SemBrancosAEsquerda(sBruta), *pSecao)) {
        return Falha(m_sMotivo, sErro);
      }
    }
    m_documento.vComentariosFinais = std::move(m_vComentarios);
    return true;
  }

 private:
  bool Falha(const std::string& sMotivo, std::string& sErro) const {
    sErro = "linha " + std::to_string(m_linhas.Numero()) + ": " + sMotivo;
    return false;
  }

  std::vector<std::string> TomaComentarios() { return std::exchange(m_vComentarios, {}); }

  SecaoIni* Cabecalho(std::string_view sLinha) {
    const auto iFecha = sLinha.rfind(']');
    if (iFecha == std::string_view::npos) return nullptr;
    SecaoIni& secao = m_documento.Secao(sLinha.substr(1, iFecha - 1));
    secao.AcrescentaComentarios(TomaComentarios());
    const auto sDepois = sLinha.substr(iFecha + 1);
    if (const auto iComentario = sDepois.find_first_of(INICIO_COMENTARIO); iComentario != std::string_view::npos) {
      secao.AcrescentaComentarios({std::string(sDepois.substr(iComentario))});
    }
    return &secao;
  }

  // A quoted name, from inside its quotes; sResto is what follows the closing quote.
  std::optional<std::string_view> NomeEntreAspas(std::string_view sLinha, std::string_view& sResto) {
    const std::string_view sAspas = sLinha.starts_with(ASPAS_TRIPLAS) ? ASPAS_TRIPLAS : sLinha.substr(0, 1);
    const auto iFecha = sLinha.find(sAspas, sAspas.size());
    if (iFecha == std::string_view::npos) return std::nullopt;
    sResto = sLinha.substr(iFecha + sAspas.size());
    return sLinha.substr(sAspas.size(), iFecha - sAspas.size());
  }

  bool Chave(std::string_view sLinha, SecaoIni& secao) {
    std::string_view sNome, sResto;
    if (sLinha.front() == '"' || sLinha.front() == '`') {
      const auto sEntreAspas = NomeEntreAspas(sLinha, sResto);
      if (!sEntreAspas) return Recusa("nome de chave sem aspas de fechamento");
      sNome = *sEntreAspas;
    } else {
      sNome = SemBrancos(sLinha.substr(0, sLinha.find_first_of(DELIMITADORES)));
      sResto = sLinha.substr(sNome.size());
    }
    const auto iDelimitador = sResto.find_first_of(DELIMITADORES);
    if (iDelimitador == std::string_view::npos) return Recusa("linha sem \"=\" nem \":\"");
    std::string sValor;
    if (!Valor(SemBrancosAEsquerda(sResto.substr(iDelimitador + 1)), sValor)) return false;
    std::vector<std::string> vComentarios = TomaComentarios();
    ChaveIni& chave = secao.Define(sNome, std::move(sValor));
    chave.vComentarios.insert(chave.vComentarios.end(), std::make_move_iterator(vComentarios.begin()),
                              std::make_move_iterator(vComentarios.end()));
    return true;
  }

  bool Valor(std::string_view sInicio, std::string& sValor) {
    if (sInicio.starts_with(ASPAS_TRIPLAS)) return ValorLiteral(sInicio, ASPAS_TRIPLAS, sValor);
    if (sInicio.starts_with(CRASE)) return ValorLiteral(sInicio, CRASE, sValor);

    sValor = SemBrancos(sInicio);
    std::string_view sSeguinte;
    while (sValor.ends_with('\\')) {
      sValor.pop_back();
      if (!m_linhas.Proxima(sSeguinte)) break;
      sValor += SemBrancos(sSeguinte);
    }
    if (const auto iComentario = sValor.find_first_of(INICIO_COMENTARIO); iComentario != std::string::npos) {
      sValor.resize(iComentario);
    }
    sValor = SemBrancos(sValor);
    if (EntreUmParDeAspas(sValor)) sValor = sValor.substr(1, sValor.size() - 2);
    return true;
  }

  // Everything up to the closing quote, on this line or a later one, as it stands.
  bool ValorLiteral(std::string_view sInicio, std::string_view sAspas, std::string& sValor) {
    std::string_view sTrecho = sInicio.substr(sAspas.size());
    sValor.clear();
    for (;;) {
      if (const auto iFecha = sTrecho.find(sAspas); iFecha != std::string_view::npos) {
        sValor += sTrecho.substr(0, iFecha);
        return true;
      }
      sValor += sTrecho;
      if (!m_linhas.Proxima(sTrecho)) return Recusa("valor sem aspas de fechamento");
      sValor += '\n';
    }
  }

  bool Recusa(std::string sMotivo) {
    m_sMotivo = std::move(sMotivo);
    return false;
  }

  Linhas m_linhas;
  DocumentoIni& m_documento;
  std::vector<std::string> m_vComentarios;  // waiting for the header or key that follows them
  std::string m_sMotivo;
};

// ---------------------------------------------------------------------------------------------------
// Writing

void EscreveComentario(std::string_view sComentario, std::string& sTexto) {
  sComentario = SemBrancos(sComentario);
  if (ComecaComComentario(sComentario)) {
    sTexto += sComentario.front();
    sTexto += ' ';
    sTexto += SemBrancos(sComentario.substr(1));
  } else {
    sTexto += "; ";
    sTexto += sComentario;
  }
  sTexto += FIM_DE_LINHA;
}

void EscreveComentarios(const std::vector<std::string>& vComentarios, std::string& sTexto) {
  for (const auto& sComentario : vComentarios) EscreveComentario(sComentario, sTexto);
}

bool Contem(std::string_view s, std::string_view sParte) { return s.find(sParte) != std::string_view::npos; }
bool ContemAlgum(std::string_view s, std::string_view sCaracteres) {
  return s.find_first_of(sCaracteres) != std::string_view::npos;
}
bool BrancoNasPontas(std::string_view s) { return !s.empty() && (EhBranco(s.front()) || EhBranco(s.back())); }

// The text between the quotes; a value's own line feeds end their lines as every other line does.
void Envolve(std::string_view sAspas, std::string_view s, std::string& sTexto) {
  sTexto += sAspas;
  for (auto iQuebra = s.find('\n'); iQuebra != std::string_view::npos; iQuebra = s.find('\n')) {
    sTexto += s.substr(0, iQuebra);
    sTexto += FIM_DE_LINHA;
    s.remove_prefix(iQuebra + 1);
  }
  sTexto += s;
  sTexto += sAspas;
}

// The reader splits lines at line feeds and drops the carriage return before each, so a text that has
// one there cannot come back whole in any form.
bool PerdeRetornoDeCarro(std::string_view s) { return Contem(s, "\r\n"); }

// Inside backquotes: anything but a backquote reads back as it is.
bool EntreCrases(std::string_view s, std::string& sTexto) {
  if (Contem(s, CRASE) || PerdeRetornoDeCarro(s)) return false;
  Envolve(CRASE, s, sTexto);
  return true;
}

// Inside three double quotes: the reader stops at the first three, so the text may hold none, nor end in
// a double quote that would make three with the closing ones.
bool EntreAspasTriplas(std::string_view s, std::string& sTexto) {
  if (Contem(s, ASPAS_TRIPLAS) || s.ends_with('"') || PerdeRetornoDeCarro(s)) return false;
  Envolve(ASPAS_TRIPLAS, s, sTexto);
  return true;
}

bool EscreveNome(std::string_view sNome, std::string& sTexto) {
  if (Contem(sNome, "\n")) return false;
  if (Contem(sNome, CRASE)) return EntreAspasTriplas(sNome, sTexto);
  // Besides the delimiters and quotes, a name that the reader would trim, or take for a comment or a
  // header, keeps its form only inside quotes.
  if (ContemAlgum(sNome, "\"=:") || sNome.empty() || BrancoNasPontas(sNome) || ComecaComComentario(sNome) ||
      sNome.front() == '[') {
    return EntreCrases(sNome, sTexto);
  }
  sTexto += sNome;
  return true;
}

// Whether the reader gives back this value, written as it is, unchanged.
bool LidoComoEsta(std::string_view sValor) {
  return !sValor.ends_with('\\') && !sValor.starts_with(ASPAS_TRIPLAS) && !EntreUmParDeAspas(sValor);
}

bool EscreveValor(std::string_view sValor, std::string& sTexto) {
  if (ContemAlgum(sValor, "\n`")) return EntreAspasTriplas(sValor, sTexto) || EntreCrases(sValor, sTexto);
  if (ContemAlgum(sValor, INICIO_COMENTARIO)) return EntreCrases(sValor, sTexto);
  if (BrancoNasPontas(sValor)) {
    for (std::string_view sAspas : {"\"", "'"}) {
      if (!Contem(sValor, sAspas)) {
        Envolve(sAspas, sValor, sTexto);
        return true;
      }
    }
    return EntreCrases(sValor, sTexto);
  }
  if (!LidoComoEsta(sValor)) return EntreCrases(sValor, sTexto);
  sTexto += sValor;
  return true;
}

bool EscreveChave(const SecaoIni& secao, const ChaveIni& chave, std::string& sTexto, std::string& sErro) {
  EscreveComentarios(chave.vComentarios, sTexto);
  if (!EscreveNome(chave.sNome, sTexto)) {
    sErro = "o nome da chave \"" + chave.sNome + "\" da seção \"" + secao.Nome() + "\" não pode ser escrito";
    return false;
  }
  sTexto += '=';
  if (!EscreveValor(chave.sValor, sTexto)) {
    sErro = "o valor da chave \"" + chave.sNome + "\" da seção \"" + secao.Nome() + "\" não pode ser escrito";
    return false;
  }
  sTexto += FIM_DE_LINHA;
  return true;
}

}  // namespace

void SecaoIni::AcrescentaComentarios(std::vector<std::string> vComentarios) {
  if (m_vComentarios.empty()) {
    m_vComentarios = std::move(vComentarios);
    return;
  }
  m_vComentarios.insert(m_vComentarios.end(), std::make_move_iterator(vComentarios.begin()),
                        std::make_move_iterator(vComentarios.end()));
}

const ChaveIni* SecaoIni::Chave(std::string_view sNome) const {
  const auto it = m_mChaves.find(sNome);
  return it == m_mChaves.end() ? nullptr : &m_vChaves[it->second];
}

std::string SecaoIni::Valor(std::string_view sNome) const {
  const ChaveIni* pChave = Chave(sNome);
  return pChave ? pChave->sValor : std::string{};
}

ChaveIni& SecaoIni::Define(std::string_view sNome, std::string sValor) {
  const auto [it, bNova] = m_mChaves.try_emplace(std::string(sNome), m_vChaves.size());
  if (bNova) m_vChaves.push_back(ChaveIni{std::string(sNome), {}, {}});
  ChaveIni& chave = m_vChaves[it->second];
  chave.sValor = std::move(sValor);
  return chave;
}

DocumentoIni::DocumentoIni() { Secao(SECAO_PADRAO); }

const SecaoIni* DocumentoIni::AchaSecao(std::string_view sNome) const {
  const auto it = m_mSecoes.find(sNome);
  return it == m_mSecoes.end() ? nullptr : &m_vSecoes[it->second];
}

SecaoIni& DocumentoIni::Secao(std::string_view sNome) {
  const auto [it, bNova] = m_mSecoes.try_emplace(std::string(sNome), m_vSecoes.size());
  if (bNova) m_vSecoes.emplace_back(std::string(sNome));
  return m_vSecoes[it->second];
}

bool analisaIni(std::string_view sTexto, DocumentoIni& documento, std::string& sErro) {
  return Analisador(sTexto, documento).Analisa(sErro);
}

bool formaValorIni(std::string_view sValor, std::string& sForma) {
  sForma.clear();
  return EscreveValor(sValor, sForma);
}

bool textoIni(const DocumentoIni& documento, std::string& sTexto, std::string& sErro) {
  sTexto.clear();
  for (const SecaoIni& secao : documento.Secoes()) {
    const bool bPadrao = &secao == &documento.Padrao();
    // The default section has no header; with nothing in it, it leaves no trace in the file.
    if (bPadrao && secao.Chaves().empty() && secao.Comentarios().empty()) continue;
    EscreveComentarios(secao.Comentarios(), sTexto);
    if (!bPadrao) {
      if (secao.Nome().find('\n') != std::string::npos) {
        sErro = "o nome da seção \"" + secao.Nome() + "\" não pode ser escrito";
        return false;
      }
      sTexto += '[';
      sTexto += secao.Nome();
      sTexto += ']';
      sTexto += FIM_DE_LINHA;
    }
    for (const ChaveIni& chave : secao.Chaves()) {
      if (!EscreveChave(secao, chave, sTexto, sErro)) return false;
    }
    // Comments of a default section without keys (those above a "[DEFAULT]" header) read back as the
    // comments of what follows them: no empty line after them, so that the text written from what is
    // read back is this same text.
    if (!bPadrao || !secao.Chaves().empty()) sTexto += FIM_DE_LINHA;
  }
  EscreveComentarios(documento.vComentariosFinais, sTexto);
  return true;
}

}  // namespace instalador
