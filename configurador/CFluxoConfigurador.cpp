#include "configurador/CFluxoConfigurador.h"

#include "configurador/Configuracoes.h"
#include "configurador/Identificacao.h"
#include "plataforma/caminhos.h"
#include "plataforma/relogio.h"

namespace {

// Texts shown in the window (Windows-1252).
constexpr const char* kTextoNaoConectado = "N\xC3O Conectado ao Host";
constexpr const char* kTextoConectandoAoHost = "Conectando ao Host: ";
constexpr const char* kTextoConectadoAoHost = "Conectado ao Host: ";
constexpr const char* kTextoConectandoAguarde = "Conectando, aguarde...";
constexpr const char* kTextoErroConexao = "Erro ao tentar conex\xE3o no Host...";
constexpr const char* kTextoAguarde = "Aguarde...";
constexpr const char* kTextoAguardeContagem = "Aguarde... ";
constexpr const char* kTextoIpInvalido = "Endere\xE7o IP Inv\xE1lido! ";
constexpr const char* kTextoCnpjInvalido = "CNPJ Inv\xE1lido!";
constexpr const char* kTextoSenhaInvalida = "Senha Inv\xE1lida!";
constexpr const char* kTextoPdvInvalido = "N\xFAmero do PDV Inv\xE1lido!";
constexpr const char* kTextoSemConexao = "N\xE3o foi poss\xEDvel estabelecer conex\xE3o com o Host";
constexpr const char* kTextoParametrosLocais =
    "Atualiza\xE7\xE3o executada com par\xE2metros locais - Reinicie o R-VEN.";

// The host until one is loaded, given or typed, and again after a typed address is refused.
constexpr const char* kHostInicial = "127.0.0.1";
constexpr std::size_t kMaiorEndereco = 150;

// What the TCP kit takes as a host: a name or address of letters, digits, ".", "-", "_" and ":" (IPv6).
bool EnderecoAceito(const std::string& sEndereco) {
  // An address of 150 characters passes and one of 151 does not; the empty text is refused as
  // well.
  if (sEndereco.empty() || sEndereco.size() > kMaiorEndereco) return false;
  for (const char c : sEndereco) {
    const bool bAceito = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                         c == '-' || c == '_' || c == ':';
    if (!bAceito) return false;
  }
  return true;
}

}  // namespace

CFluxoConfigurador::CFluxoConfigurador(OpcoesFluxo stOpcoes)
    : m_stOpcoes(std::move(stOpcoes)), m_sHost(kHostInicial), m_iPorta(kPortaPadrao), m_iContagem(m_stOpcoes.iContagem) {
  if (m_stOpcoes.sPastaPrograma.empty()) m_stOpcoes.sPastaPrograma = plataforma::PastaDoPrograma();
  m_pCliente = std::make_unique<CConfiguraClient>(m_stOpcoes.sPastaPrograma);
  m_pCliente->DefineMostrador([this](const std::string& sTexto) { Mostra(sTexto); });
  m_estado.sStatus = kTextoNaoConectado;
  m_estado.sAguarde = kTextoAguarde;

  tmTimerGeral = plataforma::NovoTemporizador([this] { TickGeral(); });
  TimerArgumentos = plataforma::NovoTemporizador([this] { TickArgumentos(); });
  plataforma::ConexaoTcp::Eventos eventos;
  // A failed attempt is the kit's "connected" event with a non-zero status.
  eventos.fnAoConectar = [this](int iStatus) { AoConectar(iStatus); };
  eventos.fnAoReceber = [this](std::string_view sDados) { AoReceber(sDados); };
  eventos.fnAoErro = [this](int) { AoErro(); };
  eventos.fnAoDesconectar = [this] { AoDesconectar(); };
  ipwIPPort1 = plataforma::NovaConexaoTcp(std::move(eventos));
}

CFluxoConfigurador::~CFluxoConfigurador() {
  m_bTerminado = true;
  tmTimerGeral->Para();
  TimerArgumentos->Para();
  ipwIPPort1->Aborta();
}

void CFluxoConfigurador::DefineMostrador(Mostrador fnMostrador) { m_fnMostrador = std::move(fnMostrador); }
void CFluxoConfigurador::DefineAoMudar(AoMudar fnAoMudar) { m_fnAoMudar = std::move(fnAoMudar); }
void CFluxoConfigurador::DefineAoTerminar(AoTerminar fnAoTerminar) { m_fnAoTerminar = std::move(fnAoTerminar); }

void CFluxoConfigurador::DefineTextoIp(std::string sTexto) { m_estado.sIp = std::move(sTexto); }
void CFluxoConfigurador::DefineTextoCnpj(std::string sDigitos) { m_estado.sCnpj = std::move(sDigitos); }
void CFluxoConfigurador::DefineTextoSenha(std::string sTexto) { m_estado.sSenha = std::move(sTexto); }
void CFluxoConfigurador::DefineTextoPdv(std::string sTexto) { m_estado.sPdv = std::move(sTexto); }

bool CFluxoConfigurador::Conectado() const { return ipwIPPort1->Conectada(); }

void CFluxoConfigurador::Mostra(const std::string& sTexto) {
  if (!m_bSilencioso && m_fnMostrador) m_fnMostrador(sTexto);
}

void CFluxoConfigurador::Notifica() {
  if (m_fnAoMudar) m_fnAoMudar();
}

void CFluxoConfigurador::Termina(int iCodigo) {
  if (m_bTerminado) return;
  m_bTerminado = true;
  tmTimerGeral->Para();
  TimerArgumentos->Para();
  Notifica();
  if (m_fnAoTerminar) m_fnAoTerminar(iCodigo);
}

void CFluxoConfigurador::Conecta() {
  ipwIPPort1->Conecta(m_sHost, m_iPorta);
}

void CFluxoConfigurador::EscondeIdentificacao() {
  m_estado.bIdentificacaoVisivel = false;
  m_estado.bConfiguraVisivel = false;
}

void CFluxoConfigurador::Inicia(const LinhaComando& linha) {
  m_bSeguro = linha.bSeguro;
  m_bAtualizacao = linha.bAtualizacao;
  if (linha.bPorArgumentos) {
    m_estado.bJanelaHabilitada = false;
    m_estado.bAguardeVisivel = true;
    m_bSilencioso = true;
    if (m_bSeguro) {
      if (m_pCliente->CarregaConfiguracaoLocal()) {
        m_bParametrosLocais = true;
        PreparaArgumentos(Origem::ConfiguracaoSegura);
      } else {
        m_pCliente->GravaConfigOK(false);
      }
    } else if (m_bAtualizacao) {
      m_bParametrosLocais = true;
      PreparaArgumentos(Origem::ArquivoPlano);
      m_pCliente->GravaConfigOK(false);
    } else {
      m_estado.sCnpj = linha.Argumento(1);
      m_sHost = linha.Argumento(2);
      m_estado.sIp = m_sHost;
      m_iPorta = PortaOuPadrao(linha.Argumento(3));
      m_estado.sSenha = linha.Argumento(4);
      m_estado.sPdv = linha.Argumento(5);
      PreparaArgumentos(Origem::Argumentos);
    }
    TimerArgumentos->Inicia(m_stOpcoes.iIntervaloMs);
  } else {
    CarregaIdentificacao();
    m_estado.bIdentificacaoHabilitada = false;
    tmTimerGeral->Inicia(m_stOpcoes.iIntervaloMs);
    if (m_pCliente->CarregaConfiguracaoLocal())
      m_bParametrosLocais = true;
    else
      m_pCliente->GravaConfigOK(false);
  }
  Notifica();
}

// Three cases for the host: stored with a value, it is used at once; stored empty, the user is
// asked for it, and the first TickGeral enables the field; not stored, the user is asked and the
// identification is hidden until there is a connection. Stored values that are empty do not
// replace what the state already holds.
void CFluxoConfigurador::CarregaIdentificacao() {
  m_iPorta = kPortaPadrao;
  const IdentificacaoGuardada stGuardada = m_pCliente->LeIdentificacao();
  if (stGuardada.bTemEnderecoHost) {
    if (!stGuardada.sEnderecoHost.empty()) {
      m_sHost = stGuardada.sEnderecoHost;
      m_estado.sIp = m_sHost;
    } else {
      m_bPrecisaEndereco = true;
    }
  } else {
    m_bPrecisaEndereco = true;
    m_estado.bIpHabilitado = true;
    m_estado.bIpOkHabilitado = true;
    EscondeIdentificacao();
  }
  if (!stGuardada.sCnpj.empty()) m_estado.sCnpj = stGuardada.sCnpj;
  if (!stGuardada.sSenha.empty()) m_estado.sSenha = stGuardada.sSenha;
  if (!stGuardada.sPdv.empty()) m_estado.sPdv = stGuardada.sPdv;
}

// Fills the host, port and identification from the chosen source and only then connects, since
// Conecta uses m_sHost and m_iPorta as they stand.
void CFluxoConfigurador::PreparaArgumentos(Origem eOrigem) {
  switch (eOrigem) {
    case Origem::Argumentos:
      break;  // the values were taken from the command line
    case Origem::ConfiguracaoSegura: {
      const DadosConexaoSegura stDados = m_pCliente->DadosModoSeguro();
      m_estado.sCnpj = stDados.sCnpj;
      m_sHost = stDados.sHost;
      m_iPorta = PortaOuPadrao(stDados.sPorta);
      m_estado.sSenha = stDados.sSenha;
      m_estado.sPdv = stDados.sPdv;
      break;
    }
    case Origem::ArquivoPlano: {
      // The plain file gives no password, so the password is optional in the update mode when
      // PedidoPorArgumentos validates.
      const IdentificacaoGuardada stLoja = m_pCliente->LeIdentificacaoDoArquivoPlano();
      m_estado.sCnpj = stLoja.sCnpj;
      m_sHost = HostAtualizacao();
      m_estado.sIp = m_sHost;
      m_iPorta = kPortaPadrao;
      m_estado.sPdv = stLoja.sPdv;
      break;
    }
  }
  Conecta();
  m_estado.sStatus = kTextoConectandoAoHost + m_sHost;
  m_bPrecisaEndereco = false;
  EscondeIdentificacao();
}

void CFluxoConfigurador::TickGeral() {
  tmTimerGeral->Para();
  if (m_bTerminado) return;
  if (m_bConcluido) {
    Termina(0);
    return;
  }
  if (m_bPrecisaEndereco) {
    if (!m_estado.sIp.empty() && m_bEnderecoConfirmado) {
      if (EnderecoAceito(m_estado.sIp)) {
        m_sHost = m_estado.sIp;
        m_estado.sStatus = kTextoConectandoAguarde;
        m_bPrecisaEndereco = false;
      } else {
        Mostra(kTextoIpInvalido);
        m_sHost = kHostInicial;
        m_estado.bIpHabilitado = true;
        m_estado.bIpOkHabilitado = true;
      }
      m_bEnderecoConfirmado = false;
    } else {
      m_estado.bIpHabilitado = true;
      m_estado.bIpOkHabilitado = true;
    }
  } else if (Conectado()) {
    EnviaPedido();
    m_estado.sStatus = (m_bConectando ? kTextoConectandoAoHost : kTextoConectadoAoHost) + m_sHost;
  } else {
    if (!m_bConectando) Conecta();
    m_bConectando = true;
  }
  Notifica();
  tmTimerGeral->Inicia(m_stOpcoes.iIntervaloMs);
}

// Only records the confirmation and locks the field; the next TickGeral examines the address.
void CFluxoConfigurador::ConfirmaEndereco() {
  m_bEnderecoConfirmado = true;
  m_estado.bIpHabilitado = false;
  m_estado.bIpOkHabilitado = false;
  Notifica();
}

// Checks the CNPJ, password and point-of-sale number in that order; the first failure sets the
// text and the exit code. Each value goes to the client as soon as it passes, so after a failure
// the client may already hold the new CNPJ. It also sets the message type, which MontaPedido
// needs.
int CFluxoConfigurador::ValidaIdentificacao(bool bSenhaOpcional, std::string& sTexto) {
  m_iTipoMensagem = kTipoConfiguracao;
  if (m_estado.sCnpj.size() != kTamanhoCnpj || !ValidaCnpj(m_estado.sCnpj)) {
    sTexto = kTextoCnpjInvalido;
    return kSaidaCnpjInvalido;
  }
  m_pCliente->DefineCnpj(m_estado.sCnpj);
  // When the password is optional, one of the wrong length is not an error: it is just not passed
  // on, and the client keeps what it had.
  if (m_estado.sSenha.size() == kTamanhoSenha) {
    m_pCliente->DefineSenha(m_estado.sSenha);
  } else if (!bSenhaOpcional) {
    sTexto = kTextoSenhaInvalida;
    return kSaidaSenhaInvalida;
  }
  const auto sPdv = PdvFormatado(m_estado.sPdv);
  if (!sPdv) {
    sTexto = kTextoPdvInvalido;
    return kSaidaPdvInvalido;
  }
  m_pCliente->DefinePdv(*sPdv);
  return 0;
}

void CFluxoConfigurador::GravaIdentificacao() {
  // The update takes no password: the stored one stays.
  m_pCliente->GravaIdentificacao(m_sHost, m_estado.sCnpj,
                                 m_bAtualizacao ? std::nullopt : std::optional<std::string>(m_estado.sSenha));
}

namespace {

// The request mode: the update option wins over the secure one.
int ModoPedido(bool bSeguro, bool bAtualizacao) {
  // With both options set, the request carries the update mark and no password, while the reply is
  // written through the secure mode's keys.
  if (bAtualizacao) return kModoAtualizacao;
  return bSeguro ? kModoSeguro : kModoNormal;
}

// The mode of the reply and of the files: the secure option wins over the update one.
int ModoGravacao(bool bSeguro, bool bAtualizacao) {
  if (bSeguro) return kModoSeguro;
  return bAtualizacao ? kModoAtualizacao : kModoNormal;
}

}  // namespace

void CFluxoConfigurador::Configura() {
  if (m_bTerminado) return;
  std::string sTexto;
  if (ValidaIdentificacao(false, sTexto) != 0) {
    Mostra(sTexto);
    return;
  }
  if (Conectado()) {
    GravaIdentificacao();
    m_pCliente->MontaPedido(m_iTipoMensagem, ModoPedido(m_bSeguro, m_bAtualizacao));
    m_bPedidoPendente = true;
  } else {
    Mostra(kTextoSemConexao);
    if (m_bParametrosLocais) {
      GravaIdentificacao();
      if (m_pCliente->GravaConfiguracao(ModoGravacao(m_bSeguro, m_bAtualizacao)) != 0) {
        Mostra(kTextoFalhaGravacao);
      } else {
        Mostra(kTextoParametrosLocais);
        m_bConcluido = true;
      }
    }
  }
  Notifica();
}

void CFluxoConfigurador::EnviaPedido() {
  if (!m_bPedidoPendente) return;
  m_bConectando = false;
  const ValorApagavel pedido = m_pCliente->PedidoCodificado();
  const ValorApagavel quadro = MontaQuadro(m_iTipoMensagem, pedido.Bytes());
  m_receptor.Rearma();
  if (!quadro.Vazio()) ipwIPPort1->Escreve(std::string_view(quadro.Dados(), quadro.Tamanho()));
  m_bPedidoPendente = false;
}

// Nothing is saved or queued unless the whole identification passes; otherwise the failure's code
// becomes the program's exit code.
int CFluxoConfigurador::PedidoPorArgumentos() {
  std::string sTexto;
  if (const int iFalha = ValidaIdentificacao(m_bAtualizacao, sTexto); iFalha != 0) return iFalha;
  GravaIdentificacao();
  m_pCliente->MontaPedido(m_iTipoMensagem, ModoPedido(m_bSeguro, m_bAtualizacao));
  m_bPedidoPendente = true;
  return 0;
}

// True means "carry on", also when there is no connection yet; false means Termina has already run
// and the caller must return at once. Both AoConectar and TickArgumentos call it, and
// m_bPedidoEnviado keeps the request to one per run, even if the connection drops and reopens.
bool CFluxoConfigurador::EnviaPorArgumentos() {
  if (m_bPedidoEnviado || !Conectado()) return true;
  if (const int iFalha = PedidoPorArgumentos(); iFalha != 0) {
    Termina(iFalha);
    return false;
  }
  EnviaPedido();
  m_bPedidoEnviado = true;
  return true;
}

void CFluxoConfigurador::TickArgumentos() {
  TimerArgumentos->Para();
  if (m_bTerminado) return;
  if (!Conectado()) {
    Conecta();
  } else if (!EnviaPorArgumentos()) {
    return;
  }
  if (m_iResultado != 0) {
    Termina(m_iResultado);
    return;
  }
  if (m_bConcluido) {
    Termina(0);
    return;
  }
  m_estado.sAguarde = kTextoAguardeContagem + std::to_string(m_iContagem);
  Notifica();
  if (m_iContagem == 0) {
    Termina(kSaidaSemConfiguracao);
    return;
  }
  --m_iContagem;
  TimerArgumentos->Inicia(m_stOpcoes.iIntervaloMs);
}

// Status 0 is an open connection and anything else a failed attempt. Success unlocks the window
// or, in silent mode, sends the request at once. Failure goes back to asking for the address.
void CFluxoConfigurador::AoConectar(int iStatus) {
  if (m_bTerminado) return;
  m_bConectando = false;
  if (iStatus == 0) {
    m_bSessaoAberta = true;
    m_estado.sStatus = kTextoConectadoAoHost + m_sHost;
    if (!m_bSilencioso) {
      m_estado.bIdentificacaoVisivel = true;
      m_estado.bIdentificacaoHabilitada = true;
      m_estado.bConfiguraVisivel = true;
      m_estado.bConfiguraHabilitado = true;
    } else if (!EnviaPorArgumentos()) {
      // The request leaves as soon as the connection opens, not a tick later: a setup script waits on it.
      return;
    }
  } else {
    m_estado.sStatus = kTextoErroConexao;
    // With local parameters the button stays usable, because Configura can then write the files
    // without the host.
    if (m_bParametrosLocais) m_estado.bConfiguraHabilitado = true;
    m_estado.bIpHabilitado = true;
    m_estado.bIpOkHabilitado = true;
    // The flow stops retrying by itself in the window mode: TickGeral now waits until the user
    // confirms an address again.
    m_bPrecisaEndereco = true;
    m_bEnderecoConfirmado = false;
  }
  Notifica();
}

void CFluxoConfigurador::AoReceber(std::string_view sDados) {
  if (m_bTerminado) return;
  const auto resposta = m_receptor.Recebe(sDados, plataforma::TickMs());
  if (resposta) TrataRecebida(*resposta);
}

bool CFluxoConfigurador::TrataRecebida(const RespostaRecebida& resposta) {
  m_iResultado = m_pCliente->TrataResposta(resposta.iTipo, resposta.sCorpo, m_bSilencioso,
                                           ModoGravacao(m_bSeguro, m_bAtualizacao));
  if (m_iResultado == 0) m_bConcluido = true;
  if (m_bSilencioso) {
    // The argument mode ends as soon as the reply is handled.
    Termina(m_iResultado);
    return true;
  }
  Notifica();
  return false;
}

void CFluxoConfigurador::AoDesconectar() {
  if (m_bTerminado) return;
  m_bSessaoAberta = false;
  // A host that closes after a reply shorter than its header says has said all it will.
  if (const auto resposta = m_receptor.Encerra(); resposta && TrataRecebida(*resposta)) return;
  m_bConectando = false;
  if (!ipwIPPort1->Fechada()) ipwIPPort1->Aborta();
  if (!m_bParametrosLocais) m_estado.bConfiguraHabilitado = false;
  m_estado.bIdentificacaoHabilitada = m_estado.bConfiguraHabilitado;
  Notifica();
  plataforma::Dormir(static_cast<std::uint32_t>(m_stOpcoes.iEsperaDesconexaoMs));
}

void CFluxoConfigurador::AoErro() {
  if (m_bTerminado) return;
  if (Conectado()) ipwIPPort1->Aborta();
  m_estado.bConfiguraHabilitado = m_bParametrosLocais;
  Notifica();
}
