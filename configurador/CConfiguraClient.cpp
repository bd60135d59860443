/*
 * Carries the configurator's exchange with the host from request to INI files. MontaPedido fills
 * m_pedido from the stored identification; TrataResposta parses the reply into m_resposta, checks
 * it, copies its fields to m_asResposta and has GravaConfiguracao write them by mode in one batch.
 * Field numbers index m_asResposta throughout, and CarregaConfiguracaoLocal fills the same slots
 * from disk. The protected file m_sArquivoH takes the encrypted values and m_sArquivoL their plain
 * copies; the constructor settles both paths, along with the trace that m_pIni reports to.
 */
#include "configurador/CConfiguraClient.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include "configurador/Configuracoes.h"
#include "configurador/NumeroDecimal.h"
#include "configurador/QuadroTef.h"

namespace {

// Files.
constexpr const char* kArquivoProtegido = "RVENH.INI";
constexpr const char* kArquivoLocal = "RVENLOCAL.INI";
constexpr const char* kArquivoPlano = "RVEN.INI";

// Sections.
constexpr const char* kSecaoEquipamento = "EQUIPAMENTO";
constexpr const char* kSecaoConfiguracao = "CONFIGURACAO";
constexpr const char* kSecaoConfig = "CONFIG";
constexpr const char* kSecaoComunicacao = "COMUNICACAO K-PAG";
// Differs from kSecaoComunicacao only in letter case. The values of a reply are written under the
// upper-case spelling, while MigraServidores and CarregaConfiguracaoLocal use this one.
constexpr const char* kSecaoComunicacaoAntiga = "Comunicacao K-PAG";
constexpr const char* kSecaoVerifVersao = "VERIFVERSAO";
constexpr const char* kSecaoVerifVersaoTls = "VERIFVERSAO TLS";
constexpr const char* kSecaoRvenh = "RVENH";

// Keys.
constexpr const char* kChaveNumeroPdv = "Numero PDV";
constexpr const char* kChaveNumeroLoja = "Numero Loja";
constexpr const char* kChaveNumeroEmpresa = "Numero Empresa";
constexpr const char* kChaveCnpj = "CNPJ";
constexpr const char* kChaveSenha = "SENHA";
constexpr const char* kChaveIpDirecao = "IPDIRECAO";
constexpr const char* kChaveNomeEmpresa = "NOMEEMPRESA";
constexpr const char* kChaveNomeLoja = "NOMELOJA";
constexpr const char* kChaveCodigoVm = "CODIGOVM";
constexpr const char* kChaveWebService = "ENDERECO_WEBSERVICE";
constexpr const char* kChaveServidor = "SERVIDOR";
constexpr const char* kChavePortaVerif = "PORTA";
constexpr const char* kChaveIp = "IP";
constexpr const char* kChavePorta = "Porta";
constexpr const char* kChavePortaMaiuscula = "PORTA";
constexpr const char* kChaveIpKpag8 = "IPKPAG8";
constexpr const char* kChavePortaKpag8 = "PORTAKPAG8";
constexpr const char* kChaveSsl = "SSL";
constexpr const char* kChaveNumeroServidores = "NUMEROSERVIDORES";
constexpr const char* kChaveProtocoloSsl = "ProtocoloSSL";
constexpr const char* kChaveIpKpag5S2 = "IPKPAG5S2";
constexpr const char* kChavePortaKpag5S2 = "PORTAKPAG5S2";
constexpr const char* kChaveProtocoloSslKpag5S2 = "ProtocoloSSLKPAG5S2";
constexpr const char* kChaveIpKpag8S2 = "IPKPAG8S2";
constexpr const char* kChavePortaKpag8S2 = "PORTAKPAG8S2";
constexpr const char* kChaveSslS2 = "SSLS2";
constexpr const char* kChaveHabilitado = "HABILITADO";
constexpr const char* kChaveConfigOk = "ConfigOK";

// The old servers' keys, first to fourth.
struct ChavesServidor {
  const char* pcEndereco;
  const char* pcPorta;
  const char* pcSeguro;
};
// The position carries meaning: MigraServidores reads all four entries, takes the first one's
// defaults from the older IP and PORTA keys, and writes what it keeps to entries i + 2, the third
// and fourth. Reordering the rows would move servers to other keys.
constexpr ChavesServidor kServidores[] = {
    {kChaveIpKpag8, kChavePortaKpag8, kChaveSsl},
    {kChaveIpKpag8S2, kChavePortaKpag8S2, kChaveSslS2},
    {"IPKPAG8S3", "PORTAKPAG8S3", "SSLS3"},
    {"IPKPAG8S4", "PORTAKPAG8S4", "SSLS4"},
};

// Values.
constexpr const char* kVerdadeiro = "1";
constexpr const char* kFalso = "0";
constexpr const char* kDoisServidores = "2";
constexpr const char* kQuatroServidores = "4";
constexpr const char* kPortaConexaoSegura = "6810";
constexpr int kAcrescimoPortaVerifVersao = 1000;

// Texts shown to the user (Windows-1252).
constexpr const char* kTextoEmpresaInvalida = "C\xF3" "digo de empresa recebido inv\xE1lido: ";
// The literal is cut after \xF3 because a hexadecimal escape takes in every hexadecimal digit that
// follows it: joined up, the d of "digo" would become part of the escape. The same cut stands in
// kTextoConcluida before "da". Escapes followed by a letter such as l or o need none.
constexpr const char* kTextoLojaInvalida = "C\xF3" "digo de loja recebido inv\xE1lido: ";
constexpr const char* kTextoPdvInvalido = "C\xF3" "digo de PDV recebido inv\xE1lido: ";
constexpr const char* kTextoPortaKpag5 = "Porta K-Pag 5 recebida inv\xE1lido: ";
constexpr const char* kTextoPortaKpag8 = "Porta K-Pag 8 recebida inv\xE1lido: ";
constexpr const char* kTextoPortaKpag8Tls = "Porta K-Pag 8 TLS recebida inv\xE1lido: ";
constexpr const char* kTextoIpKpag5 = "Endere\xE7o IP K-Pag 5 recebido inv\xE1lido.";
constexpr const char* kTextoIpKpag8 = "Endere\xE7o IP K-Pag 8 recebido inv\xE1lido.";
constexpr const char* kTextoConcluida = "Atualiza\xE7\xE3o conclu\xED" "da - Reinicie o R-VEN.";
constexpr const char* kTextoErroRemoto = "Erro ao tentar configura\xE7\xE3o remota. Tente novamente.";

// Trace.
constexpr const char* kPrefixoTrace = "configclient";
constexpr int kNivelTrace = 3;
constexpr int kDiasRetencaoTrace = 30;

// The reply fields the client keeps.
constexpr int kCamposGuardados[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// Zero passes; a negative number, or a text that InteiroDecimal gives no value for, does not. The
// ports of ValidaEnderecos go through the same test, so no upper limit is applied to them here.
bool CodigoValido(const std::string& sTexto) {
  const auto iValor = InteiroDecimal(sTexto);
  return iValor && *iValor >= 0;
}

// An empty text counts as blank too. Only the space character is skipped, so a tab makes the text
// non-blank.
bool EmBranco(const std::string& sTexto) {
  for (const char c : sTexto)
    if (c != ' ') return false;
  return true;
}

bool ContemSemCaixa(std::string_view sTexto, std::string_view sTrecho) {
  // find would report an empty fragment at position 0 of any text. Ruling it out first means that
  // with no fragment no server is classed as old.
  if (sTrecho.empty()) return false;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // Windows-1252 letters above 0x7F have where char is signed.
  auto minuscula = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  std::string sA(sTexto), sB(sTrecho);
  for (char& c : sA) c = minuscula(c);
  for (char& c : sB) c = minuscula(c);
  return sA.find(sB) != std::string::npos;
}

// Accepts both path styles whatever the platform: a leading slash or backslash, or a colon in
// second place, as in "C:/rven". "../" meets neither condition and is therefore placed under the
// program's folder by the constructor.
bool CaminhoAbsoluto(const std::string& sCaminho) {
  return (!sCaminho.empty() && (sCaminho[0] == '/' || sCaminho[0] == '\\')) ||
         (sCaminho.size() > 1 && sCaminho[1] == ':');
}

}  // namespace

CConfiguraClient::CConfiguraClient(const std::string& sPastaPrograma) {
  const std::string sPasta = sPastaPrograma.empty() ? std::string(".") : sPastaPrograma;
  std::error_code erro;
  if (std::filesystem::exists(std::filesystem::path(sPasta) / kArquivoLocal, erro)) {
    m_sDiretorio = sPasta + "/";
    m_bArquivoLocal = true;
  }
  m_sArquivoH = m_sDiretorio + kArquivoProtegido;
  m_sArquivoL = m_sDiretorio + (m_bArquivoLocal ? kArquivoLocal : kArquivoPlano);

  // The trace sits one folder above the configuration. Without the local file the directory is empty,
  // and "../" would then be taken from wherever the program was started, where the clean-up of old
  // trace files has no business: a relative folder is taken from the program's own.
  std::string sPastaTrace = m_sDiretorio + "../";
  if (!CaminhoAbsoluto(sPastaTrace)) sPastaTrace = sPasta + "/" + sPastaTrace;
  m_pTrace = std::make_unique<CPrintDeb>(kPrefixoTrace);
  m_pTrace->Inicializa(kNivelTrace, sPastaTrace, kDiasRetencaoTrace, true);

  // The trace has to be running by now: the warning about the key is written to it, and m_pIni
  // receives a reference to it. That reference also means the trace object must outlive m_pIni's
  // use of it.
  std::string sAviso;
  std::string sChave = ChaveConfiguracao(sAviso);
  if (!sAviso.empty()) m_pTrace->PrintErroTexto("CConfiguraClient", sAviso);
  m_pIni = std::make_unique<IniConfiguracao>(std::move(sChave), *m_pTrace);
}

CConfiguraClient::~CConfiguraClient() = default;

void CConfiguraClient::DefineMostrador(Mostrador fnMostrador) { m_fnMostrador = std::move(fnMostrador); }

// These setters only store the value. MontaPedido copies it into the request, so a change made
// after that call has no effect on the request until it is built again. m_sCnpj is also what
// GravaChaves writes to the files, since the CNPJ is not taken from the reply.
void CConfiguraClient::DefineCnpj(std::string sCnpj) { m_sCnpj = std::move(sCnpj); }
void CConfiguraClient::DefineSenha(std::string sSenha) { m_sSenha = std::move(sSenha); }
void CConfiguraClient::DefinePdv(std::string sPdv) { m_sPdv = std::move(sPdv); }
const std::string& CConfiguraClient::ObtemCnpj() const { return m_sCnpj; }
const std::string& CConfiguraClient::ObtemSenha() const { return m_sSenha; }

// Gives a reference to a static empty string for an identifier out of range, so the caller never
// gets a dangling reference from a bad number. A valid one refers into m_asResposta and therefore
// shows the new text after the next accepted reply.
const std::string& CConfiguraClient::ValorResposta(int iId) const {
  static const std::string sVazio;
  if (iId < 0 || static_cast<std::size_t>(iId) >= m_asResposta.size()) return sVazio;
  return m_asResposta[static_cast<std::size_t>(iId)];
}

// In silent mode, or before DefineMostrador has supplied a function, the text is dropped and the
// caller has only the return code to go by.
void CConfiguraClient::Mostra(bool bSilencioso, const std::string& sTexto) const {
  if (!bSilencioso && m_fnMostrador) m_fnMostrador(sTexto);
}

// Any other type returns before Limpa and leaves the previous request as it was. For a
// configuration request the clearing matters because the modes fill different fields: update mode
// sends field 20 as "1" and no password, the others send the password in field 5, and one left
// from an earlier call would otherwise go along.
void CConfiguraClient::MontaPedido(int iTipo, int iModo) {
  if (iTipo != kTipoConfiguracao) return;
  m_pedido.Limpa();
  m_pedido.DefineCampo(4, m_sCnpj);
  m_pedido.DefineCampo(3, m_sPdv);
  if (iModo == kModoAtualizacao)
    m_pedido.DefineCampo(20, kVerdadeiro);
  else
    m_pedido.DefineCampo(5, m_sSenha);
}

ValorApagavel CConfiguraClient::PedidoCodificado() const { return m_pedido.Monta(); }

// Returns the text to show, empty when all is well. A non-zero number in field 20 skips the check
// of the company, store and PDV codes; with the field at 0 or without a number, the first bad code
// found, in that order, is reported with the value received.
std::string CConfiguraClient::ValidaCodigos() const {
  const auto iModoResposta = InteiroDecimal(m_resposta.ObtemCampo(20));
  if (iModoResposta && *iModoResposta != 0) return {};
  const std::pair<int, const char*> aCodigos[] = {
      {1, kTextoEmpresaInvalida}, {2, kTextoLojaInvalida}, {3, kTextoPdvInvalido}};
  for (const auto& [iId, pcTexto] : aCodigos) {
    const std::string sValor = m_resposta.ObtemCampo(iId);
    if (!CodigoValido(sValor)) return pcTexto + sValor;
  }
  return {};
}

// The ports are checked before the addresses, so a reply with both wrong reports the port. An
// address only has to be non-empty; its form is not examined.
std::string CConfiguraClient::ValidaEnderecos() const {
  const std::string sPorta5 = m_resposta.ObtemCampo(7);
  if (!CodigoValido(sPorta5)) return kTextoPortaKpag5 + sPorta5;
  const std::string sPorta8 = m_resposta.ObtemCampo(9);
  if (!CodigoValido(sPorta8)) return kTextoPortaKpag8 + sPorta8;
  if (m_resposta.ObtemCampo(6).empty()) return kTextoIpKpag5;
  if (m_resposta.ObtemCampo(8).empty()) return kTextoIpKpag8;
  return {};
}

// The update mode writes f13 + 1000 as the version check's port: a port that is not a number is found
// here, before anything of the reply is written.
std::string CConfiguraClient::ValidaAtualizacao() const {
  const std::string sPorta = m_resposta.ObtemCampo(13);
  if (!InteiroDecimal(sPorta)) return kTextoPortaKpag8Tls + sPorta;
  return {};
}

void CConfiguraClient::GuardaCampos() {
  for (const int iId : kCamposGuardados) m_asResposta[static_cast<std::size_t>(iId)] = m_resposta.ObtemCampo(iId);
}

// Nothing reaches m_asResposta or the files until every check has passed, so a rejected reply
// leaves the earlier fields in place, although m_resposta already holds the new one. If the
// writing fails, the new fields do stay in m_asResposta. An unexpected type returns its own code
// without showing anything.
int CConfiguraClient::TrataResposta(int iTipo, std::string_view sCorpo, bool bSilencioso, int iModo) {
  if (iTipo == kTipoConfiguracao) {
    m_resposta.Desmonta(sCorpo.data(), sCorpo.size());
    std::string sFalha = ValidaCodigos();
    // The two checks read field 20 differently. "1" skips both; "2" skips the codes in
    // ValidaCodigos but still has the addresses checked here; "0" has both checked.
    if (sFalha.empty() && m_resposta.ObtemCampo(20) != "1") sFalha = ValidaEnderecos();
    if (sFalha.empty() && iModo == kModoAtualizacao) sFalha = ValidaAtualizacao();
    if (!sFalha.empty()) {
      Mostra(bSilencioso, sFalha);
      return kRespostaInvalida;
    }
    GuardaCampos();
    if (const int iGravacao = GravaConfiguracao(iModo); iGravacao != 0) {
      Mostra(bSilencioso, kTextoFalhaGravacao);
      return iGravacao;
    }
    Mostra(bSilencioso, kTextoConcluida);
    return 0;
  }
  if (iTipo == kTipoErroHost) {
    // An error body opens with four characters holding the length of the text after them: when
    // they read as 5 and "Falha" follows, "Falha" is shown. A short body, a length that is no
    // number or not positive, or an empty text ends in the general message. The return code is the
    // same either way.
    const auto iTamanho = sCorpo.size() >= 4 ? InteiroDecimal(sCorpo.substr(0, 4)) : std::nullopt;
    std::string sTexto;
    if (iTamanho && *iTamanho > 0 && sCorpo.size() >= static_cast<std::size_t>(*iTamanho))
      sTexto.assign(sCorpo.substr(4, static_cast<std::size_t>(*iTamanho)));
    Mostra(bSilencioso, sTexto.empty() ? std::string(kTextoErroRemoto) : sTexto);
    return kRespostaErroHost;
  }
  return kRespostaTipoInesperado;
}

// The section may differ between the files, hence the two parameters: GravaChaves puts the CNPJ
// under CONFIGURACAO in the protected file and under EQUIPAMENTO in the plain one.
void CConfiguraClient::GravaPar(const char* pcSecaoH, const char* pcSecaoL, const char* pcChave,
                                const std::string& sValor) {
  // The plain copy only beside its encrypted one.
  if (m_pIni->GravaCifrado(m_sArquivoH, pcSecaoH, pcChave, sValor))
    m_pIni->GravaPlano(m_sArquivoL, pcSecaoL, pcChave, sValor);
}

void CConfiguraClient::GravaAmbosPlano(const char* pcSecao, const char* pcChave, const std::string& sValor) {
  m_pIni->GravaPlano(m_sArquivoH, pcSecao, pcChave, sValor);
  m_pIni->GravaPlano(m_sArquivoL, pcSecao, pcChave, sValor);
}

int CConfiguraClient::GravaConfiguracao(int iModo) {
  // GravaComunicacaoAtualizacao dereferences the number of field 13 without testing it, which
  // would be undefined for an empty optional. Leaving here, before the batch is opened, keeps that
  // precondition whatever the caller has checked.
  if (iModo == kModoAtualizacao && !InteiroDecimal(m_asResposta[13])) {
    m_pTrace->PrintErro("CConfiguraClient", "Porta K-Pag 8 TLS inv\xE1lida: nada gravado");
    return kRespostaInvalida;
  }
  // The old servers are read before anything is written, so the whole configuration can go out in one
  // write per file.
  m_pIni->IniciaLote();
  GravaChaves(iModo);
  // The Grava methods called by GravaChaves don't pass failures up one by one; the outcome of the
  // whole batch is taken here and becomes the code that TrataResposta returns.
  return m_pIni->AplicaLote() ? 0 : kFalhaGravacao;
}

void CConfiguraClient::GravaChaves(int iModo) {
  const auto& f = m_asResposta;
  // Update mode touches only the communication and version-check sections. The identification, the
  // names and the CNPJ already in the files stay as they are.
  if (iModo == kModoAtualizacao) {
    GravaComunicacaoAtualizacao();
    return;
  }
  GravaPar(kSecaoEquipamento, kSecaoEquipamento, kChaveNumeroPdv, f[3]);
  GravaPar(kSecaoEquipamento, kSecaoEquipamento, kChaveNumeroLoja, f[2]);
  GravaPar(kSecaoEquipamento, kSecaoEquipamento, kChaveNumeroEmpresa, f[1]);
  GravaPar(kSecaoConfiguracao, kSecaoEquipamento, kChaveCnpj, m_sCnpj);
  if (iModo == kModoSeguro)
    GravaComunicacaoSegura();
  else
    GravaComunicacao();
  GravaAmbosPlano(kSecaoConfig, kChaveNomeEmpresa, f[22]);
  GravaAmbosPlano(kSecaoConfig, kChaveNomeLoja, f[23]);
  GravaAmbosPlano(kSecaoConfig, kChaveCodigoVm, f[21]);
  m_pIni->GravaPlano(m_sArquivoL, kSecaoComunicacao, kChaveWebService, f[24]);
  // A blank server leaves the version-check keys already in the files untouched, instead of
  // overwriting them with blanks. The port goes with the server: field 19 is ignored when field 18
  // is blank.
  if (!EmBranco(f[18])) {
    GravaPar(kSecaoVerifVersao, kSecaoVerifVersao, kChaveServidor, f[18]);
    GravaPar(kSecaoVerifVersao, kSecaoVerifVersao, kChavePortaVerif, f[19]);
  }
}

void CConfiguraClient::GravaComunicacao() {
  const auto& f = m_asResposta;
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIp, f[6]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePorta, f[7]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIpKpag8, f[8]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePortaKpag8, f[9]);
  m_pIni->GravaPlano(m_sArquivoL, kSecaoComunicacao, kChaveSsl, kVerdadeiro);
}

// Uses other reply fields than GravaComunicacao: the ports come from 11 and 13 instead of 7 and 9,
// and the K-Pag 8 address from 12 instead of 8, while field 6 serves both modes. Field 20 is
// written as the protocol of both K-Pag 5 servers.
void CConfiguraClient::GravaComunicacaoSegura() {
  const auto& f = m_asResposta;
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIp, f[6]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveNumeroServidores, kDoisServidores);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePorta, f[11]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveProtocoloSsl, f[20]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIpKpag5S2, f[14]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePortaKpag5S2, f[15]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveProtocoloSslKpag5S2, f[20]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIpKpag8, f[12]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePortaKpag8, f[13]);
  GravaAmbosPlano(kSecaoComunicacao, kChaveSsl, kVerdadeiro);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIpKpag8S2, f[16]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePortaKpag8S2, f[17]);
  // The second server's flag is written only when the reply brings a port for it. With field 17
  // empty, an SSLS2 already in the files is not changed.
  if (!f[17].empty()) GravaAmbosPlano(kSecaoComunicacao, kChaveSslS2, kVerdadeiro);
}

void CConfiguraClient::GravaComunicacaoAtualizacao() {
  const auto& f = m_asResposta;
  // Must come before the writes below, which replace the first and second servers that it has to
  // read.
  MigraServidores();
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveNumeroServidores, kQuatroServidores);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIpKpag8, f[12]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePortaKpag8, f[13]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChaveIpKpag8S2, f[16]);
  GravaPar(kSecaoComunicacao, kSecaoComunicacao, kChavePortaKpag8S2, f[17]);
  m_pIni->GravaPlano(m_sArquivoL, kSecaoComunicacao, kChaveSslS2, kVerdadeiro);
  m_pIni->GravaPlano(m_sArquivoL, kSecaoComunicacao, kChaveSsl, kVerdadeiro);
  m_pIni->GravaPlano(m_sArquivoL, kSecaoVerifVersaoTls, kChaveIpKpag8, f[12]);
  // A field 13 of 8443 gives 9443 here. The sum is made in 64 bits so that a value near the limit
  // of a narrower integer does not overflow when the 1000 is added.
  m_pIni->GravaPlano(m_sArquivoL, kSecaoVerifVersaoTls, kChavePortaKpag8,
                     std::to_string(static_cast<std::int64_t>(*InteiroDecimal(f[13])) + kAcrescimoPortaVerifVersao));
  m_pIni->GravaPlano(m_sArquivoL, kSecaoVerifVersaoTls, kChaveHabilitado, kVerdadeiro);
}

// The servers already configured are kept as the third and fourth: the new ones overwrite the first and
// second right after. Servers whose names carry the old hosts' fragment go last, so that a current
// server is kept in preference to an old one.
void CConfiguraClient::MigraServidores() {
  // The bare name is used whatever the constructor chose, so the old servers are read from
  // RVEN.INI, and the kept ones written there, even when m_sArquivoL is RVENLOCAL.INI.
  const std::string sArquivo = kArquivoPlano;
  const std::string sIp = m_pIni->LePlano(sArquivo, kSecaoComunicacaoAntiga, kChaveIp);
  const std::string sPorta = m_pIni->LePlano(sArquivo, kSecaoComunicacaoAntiga, kChavePortaMaiuscula);
  std::vector<st_Struct_Enderecos> vServidores;
  // All four servers are collected before any is written, because the third and fourth entries are
  // both sources and targets. A port that is not a number becomes 0, and a missing or non-numeric
  // flag means not secure.
  for (std::size_t i = 0; i < std::size(kServidores); ++i) {
    const auto& chaves = kServidores[i];
    const bool bPrimeiro = i == 0;
    st_Struct_Enderecos stServidor;
    stServidor.sEndereco = m_pIni->LePlano(sArquivo, kSecaoComunicacaoAntiga, chaves.pcEndereco,
                                           bPrimeiro ? sIp.c_str() : "");
    stServidor.iPorta = InteiroDecimal(m_pIni->LePlano(sArquivo, kSecaoComunicacaoAntiga, chaves.pcPorta,
                                                       bPrimeiro ? sPorta.c_str() : ""))
                            .value_or(0);
    const auto iSeguro = InteiroDecimal(m_pIni->LePlano(sArquivo, kSecaoComunicacaoAntiga, chaves.pcSeguro, kFalso));
    stServidor.bSeguro = iSeguro && *iSeguro != 0;
    vServidores.push_back(std::move(stServidor));
  }

  const std::string sFragmento = FragmentoServidoresAntigos();
  std::vector<st_Struct_Enderecos> vOrdenados;
  // Two passes over the same list, current servers first and old ones second, each keeping the
  // order of the file; those without an address drop out. With A old, B current, C empty and D
  // current the result is B, D, A.
  for (const bool bAntigos : {false, true})
    for (const auto& stServidor : vServidores)
      if (!stServidor.sEndereco.empty() && ContemSemCaixa(stServidor.sEndereco, sFragmento) == bAntigos)
        vOrdenados.push_back(stServidor);

  // At most two are kept: from B, D, A, B becomes the third server, D the fourth, and A is
  // dropped. With a single server only the third entry is written, and the fourth keeps what it
  // had.
  for (std::size_t i = 0; i < vOrdenados.size() && i < 2; ++i) {
    const auto& chaves = kServidores[i + 2];
    const auto& stServidor = vOrdenados[i];
    m_pIni->GravaPlano(sArquivo, kSecaoComunicacaoAntiga, chaves.pcEndereco, stServidor.sEndereco);
    m_pIni->GravaPlano(sArquivo, kSecaoComunicacaoAntiga, chaves.pcPorta, std::to_string(stServidor.iPorta));
    m_pIni->GravaPlano(sArquivo, kSecaoComunicacaoAntiga, chaves.pcSeguro, stServidor.bSeguro ? kVerdadeiro : kFalso);
  }
}

// Returns false, with no member changed, unless all seven required keys exist in the protected
// file. Only their presence is tested, not their values. The CNPJ, the password, the names and the
// host address are not required and are read with whatever the file gives.
bool CConfiguraClient::CarregaConfiguracaoLocal() {
  const std::pair<const char*, const char*> aExigidas[] = {
      {kSecaoEquipamento, kChaveNumeroPdv},         {kSecaoEquipamento, kChaveNumeroLoja},
      {kSecaoEquipamento, kChaveNumeroEmpresa},     {kSecaoComunicacaoAntiga, kChaveIp},
      {kSecaoComunicacaoAntiga, kChaveIpKpag8},     {kSecaoComunicacaoAntiga, kChavePortaMaiuscula},
      {kSecaoComunicacaoAntiga, kChavePortaKpag8}};
  for (const auto& [pcSecao, pcChave] : aExigidas)
    if (!IniConfiguracao::TemChave(m_sArquivoH, pcSecao, pcChave)) return false;

  auto& f = m_asResposta;
  f[3] = m_pIni->LeCifrado(m_sArquivoH, kSecaoEquipamento, kChaveNumeroPdv);
  f[2] = m_pIni->LeCifrado(m_sArquivoH, kSecaoEquipamento, kChaveNumeroLoja);
  f[1] = m_pIni->LeCifrado(m_sArquivoH, kSecaoEquipamento, kChaveNumeroEmpresa);
  f[6] = m_pIni->LeCifrado(m_sArquivoH, kSecaoComunicacaoAntiga, kChaveIp);
  f[7] = m_pIni->LeCifrado(m_sArquivoH, kSecaoComunicacaoAntiga, kChavePortaMaiuscula);
  f[8] = m_pIni->LeCifrado(m_sArquivoH, kSecaoComunicacaoAntiga, kChaveIpKpag8);
  f[9] = m_pIni->LeCifrado(m_sArquivoH, kSecaoComunicacaoAntiga, kChavePortaKpag8);
  m_sCnpj = m_pIni->LeCifrado(m_sArquivoH, kSecaoConfiguracao, kChaveCnpj);
  m_sSenha = m_pIni->LeCifrado(m_sArquivoH, kSecaoConfiguracao, kChaveSenha);
  f[22] = m_pIni->LePlano(m_sArquivoH, kSecaoConfig, kChaveNomeEmpresa, " ");
  f[23] = m_pIni->LePlano(m_sArquivoH, kSecaoConfig, kChaveNomeLoja, " ");
  f[21] = m_pIni->LePlano(m_sArquivoH, kSecaoConfig, kChaveCodigoVm);
  m_sEnderecoHost = m_pIni->LePlano(m_sArquivoH, kSecaoConfiguracao, kChaveIpDirecao);
  // The file read here supplies none of the fields 10 to 20, so what an earlier reply left in them
  // is cleared; otherwise TLS addresses and ports of that reply would stand beside the values just
  // loaded.
  for (int iId = 10; iId <= 20; ++iId) f[static_cast<std::size_t>(iId)].clear();
  return true;
}

void CConfiguraClient::GravaConfigOK(bool bOk) {
  m_pIni->GravaPlano(m_sArquivoL, kSecaoRvenh, kChaveConfigOk, bOk ? kVerdadeiro : kFalso);
}

// The PDV comes from slot 3 of m_asResposta, not from DefinePdv, and the host address from
// m_sEnderecoHost, which CarregaConfiguracaoLocal fills. That load therefore has to succeed before
// this data is of use.
DadosConexaoSegura CConfiguraClient::DadosModoSeguro() const {
  return {m_sCnpj, m_asResposta[3], m_sSenha, m_sEnderecoHost, kPortaConexaoSegura};
}

// Without a password (nullopt) the stored one is kept, whereas an empty string is a value and is
// written. Only the files change: m_sCnpj, m_sSenha and m_sEnderecoHost keep their contents until
// they are set or loaded again.
void CConfiguraClient::GravaIdentificacao(const std::string& sEnderecoHost, const std::string& sCnpj,
                                          const std::optional<std::string>& sSenha) {
  m_pIni->IniciaLote();
  m_pIni->GravaPlano(m_sArquivoH, kSecaoConfiguracao, kChaveIpDirecao, sEnderecoHost);
  m_pIni->GravaCifrado(m_sArquivoH, kSecaoConfiguracao, kChaveCnpj, sCnpj);
  if (sSenha) m_pIni->GravaCifrado(m_sArquivoH, kSecaoConfiguracao, kChaveSenha, *sSenha);
  m_pIni->AplicaLote();
}

IdentificacaoGuardada CConfiguraClient::LeIdentificacao() const {
  IdentificacaoGuardada stGuardada;
  // The presence of the key is reported apart from its value, so that the caller can tell an
  // address never stored from one stored empty.
  stGuardada.bTemEnderecoHost = IniConfiguracao::TemChave(m_sArquivoH, kSecaoConfiguracao, kChaveIpDirecao);
  stGuardada.sEnderecoHost = m_pIni->LePlano(m_sArquivoH, kSecaoConfiguracao, kChaveIpDirecao);
  stGuardada.sCnpj = m_pIni->LeCifrado(m_sArquivoH, kSecaoConfiguracao, kChaveCnpj);
  stGuardada.sSenha = m_pIni->LeCifrado(m_sArquivoH, kSecaoConfiguracao, kChaveSenha);
  stGuardada.sPdv = m_pIni->LeCifrado(m_sArquivoH, kSecaoEquipamento, kChaveNumeroPdv);
  return stGuardada;
}

IdentificacaoGuardada CConfiguraClient::LeIdentificacaoDoArquivoPlano() const {
  IdentificacaoGuardada stLoja;
  // Both values are read under EQUIPAMENTO, the section where GravaPar leaves the plain copy of
  // the CNPJ. The other members of the result keep their initial values.
  stLoja.sCnpj = m_pIni->LePlano(kArquivoPlano, kSecaoEquipamento, kChaveCnpj);
  stLoja.sPdv = m_pIni->LePlano(kArquivoPlano, kSecaoEquipamento, kChaveNumeroPdv);
  return stLoja;
}
