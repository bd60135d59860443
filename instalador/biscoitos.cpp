#include "instalador/biscoitos.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "instalador/json_limitado.h"
#include "instalador/trava_arquivo.h"
#include "plataforma/hora_local.h"

namespace instalador {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr std::int64_t SEGUNDOS_DIA = 86400;
// The dates the file can hold: four-digit years, 0000-01-01T00:00:00Z to 9999-12-31T23:59:59Z.
constexpr std::int64_t PRIMEIRO_SEGUNDO_ARQUIVO = -62167219200;
constexpr std::int64_t ULTIMO_SEGUNDO_ARQUIVO = EXPIRA_SESSAO.iSegundos;
constexpr const char* SUFIXO_TRAVA = ".lock";
constexpr const char* SUFIXO_NOVO = ".novo";

// Member names of a record in the cookie file, in the order they are written.
constexpr const char* M_NOME = "Name";
constexpr const char* M_VALOR = "Value";
constexpr const char* M_DOMINIO = "Domain";
constexpr const char* M_CAMINHO = "Path";
constexpr const char* M_SEGURO = "Secure";
constexpr const char* M_HTTPONLY = "HttpOnly";
constexpr const char* M_PERSISTENTE = "Persistent";
constexpr const char* M_SO_HOST = "HostOnly";
constexpr const char* M_EXPIRA = "Expires";
constexpr const char* M_CRIACAO = "Creation";
constexpr const char* M_ULTIMO_ACESSO = "LastAccess";
constexpr const char* M_ATUALIZADO = "Updated";
constexpr const char* M_HOST_CANONICO = "CanonicalHost";

constexpr const char* PREFIXO_HTTPONLY = "#HttpOnly_";

std::string Minusculas(std::string_view sTexto) {
  std::string sSaida(sTexto);
  std::transform(sSaida.begin(), sSaida.end(), sSaida.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return sSaida;
}

// Reads exactly iDigitos decimal digits; signs and blanks are refused. From "12:05", position 3
// and 2 digits give 5. On false iValor may hold a part of the number.
bool LeNumero(std::string_view sTexto, std::size_t iPosicao, std::size_t iDigitos, int& iValor) {
  if (iPosicao + iDigitos > sTexto.size()) return false;
  iValor = 0;
  for (std::size_t i = iPosicao; i < iPosicao + iDigitos; ++i) {
    if (sTexto[i] < '0' || sTexto[i] > '9') return false;
    iValor = iValor * 10 + (sTexto[i] - '0');
  }
  return true;
}

// Why a record is not a cookie record, or empty when it is one.
std::string LeRegistro(const json& jRegistro, Biscoito& stBiscoito) {
  if (!jRegistro.is_object()) return "a cookie record is not a JSON object";
  // The three readers share one rule: a missing or null member keeps the field's default, while a
  // member of the wrong type is an error that names it.
  auto texto = [&](const char* pcMembro, std::string& sDestino) -> std::string {
    const auto it = jRegistro.find(pcMembro);
    if (it == jRegistro.end() || it->is_null()) return {};
    if (!it->is_string()) return std::string("member \"") + pcMembro + "\" is not a string";
    sDestino = it->get<std::string>();
    return {};
  };
  auto logico = [&](const char* pcMembro, bool& bDestino) -> std::string {
    const auto it = jRegistro.find(pcMembro);
    if (it == jRegistro.end() || it->is_null()) return {};
    if (!it->is_boolean()) return std::string("member \"") + pcMembro + "\" is not a boolean";
    bDestino = it->get<bool>();
    return {};
  };
  auto momento = [&](const char* pcMembro, Instante& tDestino) -> std::string {
    const auto it = jRegistro.find(pcMembro);
    if (it == jRegistro.end() || it->is_null()) return {};
    std::string sTexto;
    if (auto sErro = texto(pcMembro, sTexto); !sErro.empty()) return sErro;
    const auto tLido = leRfc3339(sTexto);
    if (!tLido) return std::string("member \"") + pcMembro + "\" is not an RFC 3339 date-time: \"" + sTexto + "\"";
    tDestino = *tLido;
    return {};
  };
  // The list is built whole, in member order, before the loop looks at it, so all fields are tried
  // and the first error in that order is returned. After an error stBiscoito may be partly filled
  // and must not be used.
  for (const auto& sErro :
       {texto(M_NOME, stBiscoito.sNome), texto(M_VALOR, stBiscoito.sValor), texto(M_DOMINIO, stBiscoito.sDominio),
        texto(M_CAMINHO, stBiscoito.sCaminho), logico(M_SEGURO, stBiscoito.bSeguro),
        logico(M_HTTPONLY, stBiscoito.bHttpOnly), logico(M_PERSISTENTE, stBiscoito.bPersistente),
        logico(M_SO_HOST, stBiscoito.bSoHost), momento(M_EXPIRA, stBiscoito.tExpira),
        momento(M_CRIACAO, stBiscoito.tCriacao), momento(M_ULTIMO_ACESSO, stBiscoito.tUltimoAcesso),
        momento(M_ATUALIZADO, stBiscoito.tAtualizado), texto(M_HOST_CANONICO, stBiscoito.sHostCanonico)}) {
    if (!sErro.empty()) return sErro;
  }
  return {};
}

// Reads the whole file; false when it exists and cannot be read. An absent file is empty text.
bool LeArquivo(const std::string& sArquivo, std::string& sTexto, std::string& sErro) {
  std::error_code erro;
  if (!fs::exists(sArquivo, erro)) {
    sTexto.clear();
    return true;
  }
  std::ifstream arquivo(sArquivo, std::ios::binary);
  if (!arquivo) {
    sErro = "cannot open " + sArquivo;
    return false;
  }
  // An empty file gives an empty text here, which leTextoBiscoitos accepts as no cookies.
  std::ostringstream oTexto;
  oTexto << arquivo.rdbuf();
  if (arquivo.bad()) {
    sErro = "cannot read " + sArquivo;
    return false;
  }
  sTexto = std::move(oTexto).str();
  return true;
}

}  // namespace

// Splits the clock's count into whole seconds since 1970 and the rest: 1500000000 nanoseconds
// become 1 second and 500000000 nanoseconds.
Instante Instante::Agora() {
  const auto tDesdeEpoca = std::chrono::system_clock::now().time_since_epoch();
  const auto tNanos = std::chrono::duration_cast<std::chrono::nanoseconds>(tDesdeEpoca).count();
  return Instante{tNanos / 1000000000, static_cast<std::uint32_t>(tNanos % 1000000000)};
}

std::string formataRfc3339(Instante tMomento) {
  using namespace std::chrono;
  // A server may ask for an expiry far past year 9999 (a huge Max-Age), and a record read with a negative
  // offset can land past it: written as it is, the date would not read back and the next run would drop
  // every cookie of the file. The last date the format holds is as good as "never" for a cookie.
  if (tMomento.iSegundos > ULTIMO_SEGUNDO_ARQUIVO) tMomento = Instante{ULTIMO_SEGUNDO_ARQUIVO, 0};
  if (tMomento.iSegundos < PRIMEIRO_SEGUNDO_ARQUIVO) tMomento = Instante{PRIMEIRO_SEGUNDO_ARQUIVO, 0};
  std::int64_t iDias = tMomento.iSegundos / SEGUNDOS_DIA;
  std::int64_t iNoDia = tMomento.iSegundos % SEGUNDOS_DIA;
  // Division rounds toward zero, so moments before 1970 need the day moved back: for -1 second it
  // gives day 0 and rest -1, corrected to day -1 and 86399, which is 23:59:59 of the day before.
  if (iNoDia < 0) {
    iNoDia += SEGUNDOS_DIA;
    --iDias;
  }
  const year_month_day stData{sys_days{days{iDias}}};
  char acTexto[64];
  int iTam = std::snprintf(acTexto, sizeof acTexto, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(stData.year()),
                           static_cast<unsigned>(stData.month()), static_cast<unsigned>(stData.day()),
                           static_cast<int>(iNoDia / 3600), static_cast<int>(iNoDia / 60 % 60),
                           static_cast<int>(iNoDia % 60));
  std::string sTexto(acTexto, static_cast<std::size_t>(iTam));
  // Nine digits with the closing zeros cut: 500000000 is written ".5", and 1000 is written
  // ".000001". As the fraction is not zero, the cutting loop meets another digit before it reaches
  // the point.
  if (tMomento.iNanos != 0) {
    iTam = std::snprintf(acTexto, sizeof acTexto, ".%09u", tMomento.iNanos);
    std::string sFracao(acTexto, static_cast<std::size_t>(iTam));
    while (sFracao.back() == '0') sFracao.pop_back();
    sTexto += sFracao;
  }
  return sTexto + "Z";
}

// Strict reader of the form formataRfc3339 writes, with numeric offsets accepted besides "Z". The
// size check comes first: 20 characters cover the fixed part and one more, so the fixed positions
// up to 19 can be indexed without further tests.
std::optional<Instante> leRfc3339(std::string_view sTexto) {
  using namespace std::chrono;
  int iAno, iMes, iDia, iHora, iMinuto, iSegundo;
  if (sTexto.size() < 20 || !LeNumero(sTexto, 0, 4, iAno) || sTexto[4] != '-' || !LeNumero(sTexto, 5, 2, iMes) ||
      sTexto[7] != '-' || !LeNumero(sTexto, 8, 2, iDia) || sTexto[10] != 'T' || !LeNumero(sTexto, 11, 2, iHora) ||
      sTexto[13] != ':' || !LeNumero(sTexto, 14, 2, iMinuto) || sTexto[16] != ':' ||
      !LeNumero(sTexto, 17, 2, iSegundo)) {
    return std::nullopt;
  }
  const year_month_day stData{year{iAno}, month{static_cast<unsigned>(iMes)}, day{static_cast<unsigned>(iDia)}};
  // ok() refuses days the month does not have, such as 30 February. A leap second written as 60 is
  // refused too.
  if (!stData.ok() || iHora > 23 || iMinuto > 59 || iSegundo > 59) return std::nullopt;

  std::size_t iPos = 19;
  std::uint32_t iNanos = 0;
  if (sTexto[iPos] == '.') {
    ++iPos;
    std::size_t iDigitos = 0;
    while (iPos < sTexto.size() && sTexto[iPos] >= '0' && sTexto[iPos] <= '9') {
      // More than nine digits would be finer than a nanosecond, so the text is refused rather than
      // rounded.
      if (++iDigitos > 9) return std::nullopt;
      iNanos = iNanos * 10 + static_cast<std::uint32_t>(sTexto[iPos] - '0');
      ++iPos;
    }
    if (iDigitos == 0) return std::nullopt;
    // Scales the fraction to nanoseconds: ".25" reads as 25 with two digits, and seven
    // multiplications by 10 make it 250000000.
    for (; iDigitos < 9; ++iDigitos) iNanos *= 10;
  }
  std::int64_t iDeslocamento = 0;
  if (iPos < sTexto.size() && sTexto[iPos] == 'Z') {
    ++iPos;
  } else if (iPos < sTexto.size() && (sTexto[iPos] == '+' || sTexto[iPos] == '-')) {
    int iHoras, iMinutos;
    if (!LeNumero(sTexto, iPos + 1, 2, iHoras) || iPos + 3 >= sTexto.size() || sTexto[iPos + 3] != ':' ||
        !LeNumero(sTexto, iPos + 4, 2, iMinutos) || iHoras > 23 || iMinutos > 59) {
      return std::nullopt;
    }
    // The offset is how far the written time is ahead of UTC, so it is subtracted below:
    // 12:00:00+02:00 gives 7200 and becomes 10:00:00 UTC. The sign, two hour digits, colon and two
    // minute digits are the six characters skipped.
    iDeslocamento = (sTexto[iPos] == '-' ? -1 : 1) * (iHoras * 3600 + iMinutos * 60);
    iPos += 6;
  } else {
    return std::nullopt;
  }
  // Anything left after the zone makes the text invalid.
  if (iPos != sTexto.size()) return std::nullopt;
  const std::int64_t iDias = sys_days{stData}.time_since_epoch().count();
  return Instante{iDias * SEGUNDOS_DIA + iHora * 3600 + iMinuto * 60 + iSegundo - iDeslocamento, iNanos};
}

// Writes seven fields separated by tabs: domain, whether subdomains count, path, secure, expiry,
// name, value. Returns nothing for a cookie this form cannot carry. A persistent cookie whose
// expiry is 0 or earlier gets 1, so that it stays expired instead of turning into a session
// cookie.
std::optional<std::string> linhaNetscape(const Biscoito& stBiscoito) {
  // A tab or a line break inside a field would shift the fields after it or split the line.
  for (const auto* pCampo : {&stBiscoito.sNome, &stBiscoito.sValor, &stBiscoito.sDominio, &stBiscoito.sCaminho}) {
    if (pCampo->find_first_of("\t\r\n") != std::string::npos) return std::nullopt;
  }
  std::string_view sDominio = stBiscoito.sDominio;
  while (!sDominio.empty() && sDominio.front() == '.') sDominio.remove_prefix(1);
  // Without the leading dot, a host-only domain that starts with '#' could be taken for a comment
  // line; for the others the dot added below comes first.
  if (sDominio.empty() || (stBiscoito.bSoHost && sDominio.starts_with('#'))) return std::nullopt;
  std::string sLinha = stBiscoito.bHttpOnly ? PREFIXO_HTTPONLY : "";
  if (!stBiscoito.bSoHost) sLinha += '.';
  sLinha += sDominio;
  sLinha += stBiscoito.bSoHost ? "\tFALSE\t" : "\tTRUE\t";
  sLinha += stBiscoito.sCaminho.empty() ? "/" : stBiscoito.sCaminho;
  sLinha += stBiscoito.bSeguro ? "\tTRUE\t" : "\tFALSE\t";
  // The engine takes expiry 0 for a cookie that lives as long as the session.
  sLinha += std::to_string(stBiscoito.bPersistente ? std::max<std::int64_t>(stBiscoito.tExpira.iSegundos, 1) : 0);
  sLinha += '\t' + stBiscoito.sNome + '\t' + stBiscoito.sValor;
  return sLinha;
}

// The reverse of linhaNetscape. Lines starting with '#' are comments except for the HttpOnly
// prefix, which is cut off and becomes a flag. Too few fields, an empty domain or an expiry that
// is not a whole number give nothing. The three times of the record are left for Absorve to
// settle.
std::optional<Biscoito> biscoitoDeLinhaNetscape(std::string_view sLinha) {
  Biscoito stBiscoito;
  if (sLinha.starts_with(PREFIXO_HTTPONLY)) {
    stBiscoito.bHttpOnly = true;
    sLinha.remove_prefix(std::string_view(PREFIXO_HTTPONLY).size());
  } else if (sLinha.starts_with('#')) {
    return std::nullopt;
  }
  std::vector<std::string_view> vCampos;
  std::size_t iInicio = 0;
  // Six tabs end the first six fields; whatever follows is the value, even if it is empty.
  while (vCampos.size() < 6) {
    const auto iTab = sLinha.find('\t', iInicio);
    if (iTab == std::string_view::npos) return std::nullopt;
    vCampos.push_back(sLinha.substr(iInicio, iTab - iInicio));
    iInicio = iTab + 1;
  }
  vCampos.push_back(sLinha.substr(iInicio));  // the value may hold anything but a tab before it

  std::string_view sDominio = vCampos[0];
  while (!sDominio.empty() && sDominio.front() == '.') sDominio.remove_prefix(1);
  if (sDominio.empty()) return std::nullopt;
  std::int64_t iExpira = 0;
  // The number must fill the field to its end, so "12x" is refused although from_chars would read
  // 12 from it.
  const auto [pFim, eErro] = std::from_chars(vCampos[4].data(), vCampos[4].data() + vCampos[4].size(), iExpira);
  if (eErro != std::errc{} || pFim != vCampos[4].data() + vCampos[4].size()) return std::nullopt;

  stBiscoito.sDominio = sDominio;
  // The second field tells whether subdomains receive the cookie, which is the opposite of
  // host-only.
  stBiscoito.bSoHost = vCampos[1] != "TRUE";
  stBiscoito.sCaminho = vCampos[2];
  stBiscoito.bSeguro = vCampos[3] == "TRUE";
  stBiscoito.bPersistente = iExpira != 0;
  stBiscoito.tExpira = iExpira != 0 ? Instante{iExpira, 0} : EXPIRA_SESSAO;
  stBiscoito.sNome = vCampos[5];
  stBiscoito.sValor = vCampos[6];
  // Must be filled, since leTextoBiscoitos drops records without it and the cookie would be lost
  // at the next reading.
  stBiscoito.sHostCanonico = Minusculas(sDominio);
  return stBiscoito;
}

// Prefixes the text with the local date and time and flushes at once, so the warning is out even
// if the run ends abruptly.
void escreveAviso(std::ostream& oAvisos, std::string_view sTexto) {
  const auto stAgora = plataforma::HoraLocal(Instante::Agora().iSegundos);
  char acMomento[32];
  std::snprintf(acMomento, sizeof acMomento, "%04d/%02d/%02d %02d:%02d:%02d ", stAgora.iAno, stAgora.iMes,
                stAgora.iDia, stAgora.iHora, stAgora.iMinuto, stAgora.iSegundo);
  oAvisos << acMomento << sTexto << '\n';
  oAvisos.flush();
}

namespace {

// The cookie file's lock, and with it the right to remove the new text that a run killed while saving
// left behind: nobody else writes it while the lock is held.
std::optional<std::string> TomaTrava(const std::string& sArquivo, TravaArquivo& stTrava) {
  if (auto sErro = stTrava.Toma(sArquivo + SUFIXO_TRAVA)) return "cannot lock cookie file: " + *sErro;
  std::error_code erro;
  fs::remove(sArquivo + SUFIXO_NOVO, erro);
  return std::nullopt;
}

}  // namespace

LeituraBiscoitos leTextoBiscoitos(std::string_view sTexto) {
  LeituraBiscoitos stLeitura;
  if (sTexto.empty()) return stLeitura;
  json jTexto;
  // Not only syntax: a number too large for a double ("1e999"), a text too large or too deep are refused
  // here too.
  if (!leJsonLimitado(sTexto, jTexto, stLeitura.sErroJson)) return stLeitura;
  if (!jTexto.is_array()) {
    stLeitura.sErroForma = "the cookie data is not a JSON array";
    return stLeitura;
  }
  for (const auto& jRegistro : jTexto) {
    Biscoito stBiscoito;
    if (auto sErro = LeRegistro(jRegistro, stBiscoito); !sErro.empty()) {
      stLeitura.vRegistros.clear();
      stLeitura.sErroForma = std::move(sErro);
      return stLeitura;
    }
    if (!stBiscoito.sHostCanonico.empty()) stLeitura.vRegistros.push_back(std::move(stBiscoito));
  }
  return stLeitura;
}

ArmazemBiscoitos::ArmazemBiscoitos(std::string sArquivo) : m_sArquivo(std::move(sArquivo)) {}

std::optional<std::string> ArmazemBiscoitos::Abre(std::ostream& oAvisos) {
  m_vBiscoitos.clear();
  std::error_code erro;
  const auto sPasta = fs::path(m_sArquivo).parent_path();
  if (!sPasta.empty() && !fs::is_directory(sPasta, erro)) return std::nullopt;

  TravaArquivo stTrava;
  if (auto sErro = TomaTrava(m_sArquivo, stTrava)) return sErro;
  std::string sTexto, sErro;
  if (!LeArquivo(m_sArquivo, sTexto, sErro)) return "cannot read cookie file: " + sErro;
  auto stLeitura = leTextoBiscoitos(sTexto);
  stTrava.Libera();

  if (!stLeitura.sErroJson.empty()) return "cannot merge cookie data: " + stLeitura.sErroJson;
  if (!stLeitura.sErroForma.empty()) {
    escreveAviso(oAvisos, "warning: discarding cookies in invalid format (error: " + stLeitura.sErroForma + ")");
  }
  Mescla(stLeitura.vRegistros);
  RemoveExpirados(Instante::Agora());
  return std::nullopt;
}

// Expects the engine's complete list, since a stored cookie missing from it counts as deleted.
// Each cookie ends up unchanged, changed or new with tAgora as its update time, or expired as of
// tAgora.
void ArmazemBiscoitos::Absorve(const std::vector<Biscoito>& vDoCliente, Instante tAgora) {
  std::vector<Biscoito> vNovos;
  vNovos.reserve(vDoCliente.size() + m_vBiscoitos.size());
  for (const auto& stDoCliente : vDoCliente) {
    const auto itAntigo = std::find_if(m_vBiscoitos.begin(), m_vBiscoitos.end(),
                                       [&](const Biscoito& b) { return b.MesmoBiscoito(stDoCliente); });
    // Expiry is compared in whole seconds because the engine's lines carry no fraction. A stored
    // expiry with nanoseconds would otherwise look changed after each request and get a new update
    // time, which would then win over changes made by other runs.
    if (itAntigo != m_vBiscoitos.end() && itAntigo->sValor == stDoCliente.sValor &&
        itAntigo->bSeguro == stDoCliente.bSeguro && itAntigo->bHttpOnly == stDoCliente.bHttpOnly &&
        itAntigo->bSoHost == stDoCliente.bSoHost && itAntigo->bPersistente == stDoCliente.bPersistente &&
        itAntigo->tExpira.iSegundos == stDoCliente.tExpira.iSegundos) {
      vNovos.push_back(*itAntigo);  // unchanged: the record keeps its own times
      continue;
    }
    Biscoito stNovo = stDoCliente;
    // A changed cookie keeps the creation time and the canonical host of the record it replaces;
    // only a new one is created at tAgora.
    stNovo.tCriacao = itAntigo != m_vBiscoitos.end() ? itAntigo->tCriacao : tAgora;
    if (itAntigo != m_vBiscoitos.end()) stNovo.sHostCanonico = itAntigo->sHostCanonico;
    stNovo.tUltimoAcesso = tAgora;
    stNovo.tAtualizado = tAgora;
    vNovos.push_back(std::move(stNovo));
  }
  for (auto& stAntigo : m_vBiscoitos) {
    const bool bMantido = std::any_of(vNovos.begin(), vNovos.end(),
                                      [&](const Biscoito& b) { return b.MesmoBiscoito(stAntigo); });
    if (bMantido) continue;
    // A deleted cookie is not simply erased: the file may still hold it, and Salva's merge would
    // bring it back. As an expired record with a fresh update time it wins over the file's copy,
    // and RemoveExpirados can then drop it.
    stAntigo.bPersistente = true;
    stAntigo.tExpira = tAgora;
    stAntigo.tAtualizado = tAgora;
    vNovos.push_back(std::move(stAntigo));
  }
  m_vBiscoitos = std::move(vNovos);
}

// Adds unknown cookies and replaces known ones only with a strictly later update. If memory was
// updated at second 100, a record of second 90 or 100 is ignored and one of 110 replaces it.
void ArmazemBiscoitos::Mescla(const std::vector<Biscoito>& vRegistros) {
  for (const auto& stRegistro : vRegistros) {
    const auto itAtual = std::find_if(m_vBiscoitos.begin(), m_vBiscoitos.end(),
                                      [&](const Biscoito& b) { return b.MesmoBiscoito(stRegistro); });
    if (itAtual == m_vBiscoitos.end()) {
      m_vBiscoitos.push_back(stRegistro);
    } else if (stRegistro.tAtualizado > itAtual->tAtualizado) {
      *itAtual = stRegistro;
    }
  }
}

void ArmazemBiscoitos::RemoveExpirados(Instante tAgora) {
  std::erase_if(m_vBiscoitos, [&](const Biscoito& b) { return b.Expirado(tAgora); });
}

// Builds the whole file as one line of JSON. ordered_json keeps the members in the order they are
// assigned, where the plain type would sort them by name.
std::string ArmazemBiscoitos::TextoArquivo() const {
  ordered_json jLista = ordered_json::array();
  for (const auto& b : m_vBiscoitos) {
    ordered_json jRegistro;
    jRegistro[M_NOME] = b.sNome;
    jRegistro[M_VALOR] = b.sValor;
    jRegistro[M_DOMINIO] = b.sDominio;
    jRegistro[M_CAMINHO] = b.sCaminho;
    jRegistro[M_SEGURO] = b.bSeguro;
    jRegistro[M_HTTPONLY] = b.bHttpOnly;
    jRegistro[M_PERSISTENTE] = b.bPersistente;
    jRegistro[M_SO_HOST] = b.bSoHost;
    // Each record has an expiry date, so a session cookie gets the fixed far one; the Persistent
    // member is what tells the two apart when read back.
    jRegistro[M_EXPIRA] = formataRfc3339(b.bPersistente ? b.tExpira : EXPIRA_SESSAO);
    jRegistro[M_CRIACAO] = formataRfc3339(b.tCriacao);
    jRegistro[M_ULTIMO_ACESSO] = formataRfc3339(b.tUltimoAcesso);
    jRegistro[M_ATUALIZADO] = formataRfc3339(b.tAtualizado);
    jRegistro[M_HOST_CANONICO] = b.sHostCanonico;
    jLista.push_back(std::move(jRegistro));
  }
  // A cookie value is bytes from a server: what is not UTF-8 becomes U+FFFD rather than breaking the file.
  return jLista.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::optional<std::string> ArmazemBiscoitos::Salva(std::ostream& oAvisos) {
  TravaArquivo stTrava;
  if (auto sErro = TomaTrava(m_sArquivo, stTrava)) return sErro;

  std::string sTexto, sErro;
  if (!LeArquivo(m_sArquivo, sTexto, sErro)) {
    escreveAviso(oAvisos, "cannot read cookie file to merge it; ignoring it: " + sErro);
  } else {
    auto stLeitura = leTextoBiscoitos(sTexto);
    const auto& sErroLeitura = !stLeitura.sErroJson.empty() ? stLeitura.sErroJson : stLeitura.sErroForma;
    if (!sErroLeitura.empty()) {
      escreveAviso(oAvisos, "cannot read cookie file to merge it; ignoring it: " + sErroLeitura);
    } else {
      Mescla(stLeitura.vRegistros);
    }
  }
  RemoveExpirados(Instante::Agora());

  // The new text goes to a file of its own first, so that a failure half-way leaves the old cookies.
  const std::string sTemporario = m_sArquivo + SUFIXO_NOVO;
  {
    std::ofstream arquivo(sTemporario, std::ios::binary | std::ios::trunc);
    arquivo << TextoArquivo();
    arquivo.close();
    if (!arquivo) {
      std::error_code erro;
      fs::remove(sTemporario, erro);
      return "cannot write cookie file " + sTemporario;
    }
  }
  std::error_code erro;
  fs::rename(sTemporario, m_sArquivo, erro);
  if (erro) {
    const std::string sMotivo = erro.message();
    fs::remove(sTemporario, erro);
    return "cannot replace cookie file: " + sMotivo;
  }
  return std::nullopt;
}

}  // namespace instalador
