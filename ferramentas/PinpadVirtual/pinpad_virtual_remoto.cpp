// PinpadVirtual for a Windows test program under Wine: the same operations, carried out by a PIN pad that
// runs as a Linux program (PinpadVirtual --controle) on a pseudo-terminal that Wine gives this program as
// the COM port of the link's name. The control line is described in controle_remoto.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "ferramentas/PinpadVirtual/controle_remoto.h"
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "plataforma/relogio.h"

namespace pinpadvirtual {

namespace {

// Winsock must be up before the first socket call. The flag lets one start serve every
// PinpadVirtual of the process, also when several threads build them at once; a start that throws
// leaves the flag unset, so the next caller tries again.
void IniciarWinsock() {
  static std::once_flag iniciado;
  std::call_once(iniciado, [] {
    WSADATA stDados;
    if (WSAStartup(MAKEWORD(2, 2), &stDados) != 0) throw std::runtime_error("WSAStartup falhou");
  });
}

// atoi gives 0 for text that does not begin with a number, so an unset, empty or wordy variable
// fails the same range check. The check comes before the cast, which would otherwise turn 70000
// into port 4464.
std::uint16_t PortaControle() {
  const char* pcPorta = std::getenv(kVariavelControle);
  const int iPorta = pcPorta != nullptr ? std::atoi(pcPorta) : 0;
  if (iPorta < 1 || iPorta > 65535)
    throw std::runtime_error(std::string("a variável ") + kVariavelControle +
                             " deve dar a porta tcp do PinpadVirtual --controle");
  return static_cast<std::uint16_t>(iPorta);
}

}  // namespace

struct PinpadVirtual::Estado {
  SOCKET iSocket = INVALID_SOCKET;
  // Bytes received but not yet consumed as an answer; touched only in Pedir, under mMutex.
  std::string sBuffer;
  std::string sCaminhoLink;
  mutable std::mutex mMutex;  // one request at a time on the line

  // Also cleans up after a failed connection: m_pEstado already owns this object when Conectar
  // throws. On the other side the closed socket ends Atender's loop, and the PIN pad goes with it.
  ~Estado() {
    if (iSocket != INVALID_SOCKET) closesocket(iSocket);
  }

  void Conectar() {
    IniciarWinsock();
    iSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in stEndereco{};
    stEndereco.sin_family = AF_INET;
    stEndereco.sin_port = htons(PortaControle());
    stEndereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (iSocket == INVALID_SOCKET ||
        connect(iSocket, reinterpret_cast<sockaddr*>(&stEndereco), sizeof stEndereco) != 0)
      throw std::runtime_error("sem conexão com o PinpadVirtual --controle: erro " + std::to_string(WSAGetLastError()));
    // Requests are small and each waits for its answer: no delay for coalescing.
    const BOOL bSim = TRUE;
    setsockopt(iSocket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bSim), sizeof bSim);
  }

  // Sends the request and returns the answer's fields after "OK"; the PIN pad's refusals come back as the
  // exceptions it threw.
  std::string Pedir(const LinhaControle& pedido) {
    // Held for the whole exchange: answers carry no request number and are matched by order alone,
    // so two threads sending at once could take each other's answers.
    std::lock_guard<std::mutex> trava(mMutex);
    const std::string sPedido = pedido.Fim();
    // send may take only part of the bytes, so the rest is offered again until the whole line is
    // out.
    for (std::size_t iEnviados = 0; iEnviados < sPedido.size();) {
      const int iAgora = send(iSocket, sPedido.data() + iEnviados, static_cast<int>(sPedido.size() - iEnviados), 0);
      if (iAgora <= 0) throw std::runtime_error("a linha de controle do PIN pad caiu");
      iEnviados += static_cast<std::size_t>(iAgora);
    }
    std::string::size_type iFim;
    // One recv may bring part of a line or more than a line. Reading stops at the first '\n', and
    // what follows it stays in sBuffer for the next call.
    while ((iFim = sBuffer.find('\n')) == std::string::npos) {
      char acBloco[65536];
      const int iLidos = recv(iSocket, acBloco, sizeof acBloco, 0);
      if (iLidos <= 0) throw std::runtime_error("a linha de controle do PIN pad caiu");
      sBuffer.append(acBloco, static_cast<std::size_t>(iLidos));
    }
    const std::string sResposta = sBuffer.substr(0, iFim);
    sBuffer.erase(0, iFim + 1);
    LeituraControle leitura(sResposta);
    const std::string sSituacao = leitura.Palavra();
    // Skips "OK" and the one character after it. A bare "OK" has size 2 and gives an empty string,
    // which the setters ignore.
    if (sSituacao == "OK") return sResposta.size() > 3 ? sResposta.substr(3) : std::string();
    // A refusal with no text after its first word uses that word as the message. INVALIDO becomes
    // std::invalid_argument again, while any other word, ERRO included, becomes
    // std::runtime_error.
    const std::string sMotivo = leitura.Fim() ? sSituacao : leitura.Texto();
    if (sSituacao == "INVALIDO") throw std::invalid_argument(sMotivo);
    throw std::runtime_error("PIN pad remoto: " + sMotivo);
  }
};

// ABRIR has to be the first request, since Atender refuses everything else until its PIN pad
// exists. When it is refused, the exception leaves the constructor, so the destructor sends no
// FECHAR; the connection is closed by Estado's destructor.
PinpadVirtual::PinpadVirtual(const Opcoes& stOpcoes) : m_pEstado(std::make_unique<Estado>()) {
  m_pEstado->sCaminhoLink = stOpcoes.sCaminhoLink;
  m_pEstado->Conectar();
  // The link's file name is the port's name: the Linux side makes it in the folder that Wine maps COMn to.
  const std::string sPorta = std::filesystem::path(stOpcoes.sCaminhoLink).filename().string();
  // For a link path ending in "/COM5" only "COM5" is sent; the server puts its own folder in
  // front.
  m_pEstado->Pedir(LinhaControle("ABRIR").Texto(sPorta).Numero(stOpcoes.bTempoDeLinha));
}

// The PIN pad on the Linux side closes its line before it answers: when this returns, the port is
// unplugged, as when the local PIN pad's destructor returns.
PinpadVirtual::~PinpadVirtual() {
  try {
    // Sent with no fields, because the server compares the whole line with "FECHAR". The catch
    // keeps a dead line from throwing out of a destructor.
    m_pEstado->Pedir(LinhaControle("FECHAR"));
  } catch (const std::exception&) {
    // A control line already down has taken the PIN pad with it.
  }
}

// Answered here without a request: the path this program passed in, not the one the server built.
std::string PinpadVirtual::CaminhoLink() const { return m_pEstado->sCaminhoLink; }

std::string PinpadVirtual::Dispositivo() const {
  LeituraControle leitura(m_pEstado->Pedir(LinhaControle("Dispositivo")));
  return leitura.Texto();
}

// Fields have no names on the line, so their order is the contract: Executar reads mnemonic,
// status, data and delay in this same sequence. A change here needs the same change there, as in
// the other requests.
void PinpadVirtual::DefinirResposta(const std::string& sMnemonico, const Resposta& stResposta) {
  m_pEstado->Pedir(LinhaControle("DefinirResposta")
                       .Texto(sMnemonico)
                       .Numero(stResposta.iStatus)
                       .Texto(stResposta.sDados)
                       .Numero(stResposta.iAtrasoMs));
}

void PinpadVirtual::DefinirNotificacoes(const std::string& sMnemonico, const std::vector<std::string>& vsTextos,
                                        std::uint32_t iIntervaloMs) {
  LinhaControle pedido("DefinirNotificacoes");
  // The count goes ahead of the texts so that the server can size its vector before reading them.
  // Two texts travel as mnemonic, interval, 2, first text, second text.
  pedido.Texto(sMnemonico).Numero(iIntervaloMs).Numero(static_cast<std::int64_t>(vsTextos.size()));
  for (const auto& sTexto : vsTextos) pedido.Texto(sTexto);
  m_pEstado->Pedir(pedido);
}

void PinpadVirtual::DefinirAtraso(const std::string& sMnemonico, std::uint32_t iAtrasoMs) {
  m_pEstado->Pedir(LinhaControle("DefinirAtraso").Texto(sMnemonico).Numero(iAtrasoMs));
}

void PinpadVirtual::DefinirCartao(const Cartao& stCartao) {
  LinhaControle pedido("DefinirCartao");
  // Pairs with LerCartao on the server: the two must agree on the fields and their order.
  EscreverCartao(pedido, stCartao);
  m_pEstado->Pedir(pedido);
}

// The enumerator travels as its integer value, so both programs must be built with the same Tecla
// values; DefinirEvento relies on the same for Evento.
void PinpadVirtual::DefinirTecla(Tecla eTecla) {
  m_pEstado->Pedir(LinhaControle("DefinirTecla").Numero(static_cast<int>(eTecla)));
}

void PinpadVirtual::DefinirSenha(const std::string& sBlocoSenha, const std::string& sKsn) {
  m_pEstado->Pedir(LinhaControle("DefinirSenha").Texto(sBlocoSenha).Texto(sKsn));
}

void PinpadVirtual::DefinirResultadoChip(const ResultadoChip& stResultado) {
  LinhaControle pedido("DefinirResultadoChip");
  EscreverResultadoChip(pedido, stResultado);
  m_pEstado->Pedir(pedido);
}

void PinpadVirtual::DefinirEvento(Evento eEvento) {
  m_pEstado->Pedir(LinhaControle("DefinirEvento").Numero(static_cast<int>(eEvento)));
}

void PinpadVirtual::DefinirTimestampTabelas(const std::string& sTimestamp) {
  m_pEstado->Pedir(LinhaControle("DefinirTimestampTabelas").Texto(sTimestamp));
}

std::string PinpadVirtual::TimestampTabelas() const {
  LeituraControle leitura(m_pEstado->Pedir(LinhaControle("TimestampTabelas")));
  return leitura.Texto();
}

bool PinpadVirtual::LeituraSuspensa() const {
  LeituraControle leitura(m_pEstado->Pedir(LinhaControle("LeituraSuspensa")));
  return leitura.Numero() != 0;
}

void PinpadVirtual::NakNosProximos(int iQuadros) { m_pEstado->Pedir(LinhaControle("NakNosProximos").Numero(iQuadros)); }

void PinpadVirtual::SilencioNosProximos(int iQuadros) {
  m_pEstado->Pedir(LinhaControle("SilencioNosProximos").Numero(iQuadros));
}

void PinpadVirtual::SemRespostaNosProximos(int iQuadros) {
  m_pEstado->Pedir(LinhaControle("SemRespostaNosProximos").Numero(iQuadros));
}

void PinpadVirtual::CheckErradoNaProximaResposta() { m_pEstado->Pedir(LinhaControle("CheckErradoNaProximaResposta")); }

void PinpadVirtual::RuidoAntesDoProximoSyn(const std::string& sRuido) {
  m_pEstado->Pedir(LinhaControle("RuidoAntesDoProximoSyn").Texto(sRuido));
}

void PinpadVirtual::PausaDentroDaProximaResposta(std::uint32_t iMs) {
  m_pEstado->Pedir(LinhaControle("PausaDentroDaProximaResposta").Numero(iMs));
}

void PinpadVirtual::DividirProximaResposta() { m_pEstado->Pedir(LinhaControle("DividirProximaResposta")); }

void PinpadVirtual::SemEotNosProximosCancelamentos(int iCans) {
  m_pEstado->Pedir(LinhaControle("SemEotNosProximosCancelamentos").Numero(iCans));
}

// Both sides cut the stream at '\n', so the bytes must go through Texto as a field and never be
// added to the line raw.
void PinpadVirtual::EnviarBrutos(const std::string& sBytes) {
  m_pEstado->Pedir(LinhaControle("EnviarBrutos").Texto(sBytes));
}

void PinpadVirtual::EnviarQuadro(const std::string& sPayload) {
  m_pEstado->Pedir(LinhaControle("EnviarQuadro").Texto(sPayload));
}

std::vector<Recebido> PinpadVirtual::Recebidos() const {
  LeituraControle leitura(m_pEstado->Pedir(LinhaControle("Recebidos")));
  // Each process gives the helpers its own clock: the server passes its AgoraUs() when writing the
  // records, and this side passes its own readings when rebuilding them.
  return LerRecebidos(leitura, AgoraUs(), plataforma::TickMs());
}

void PinpadVirtual::LimparRegistro() { m_pEstado->Pedir(LinhaControle("LimparRegistro")); }

// The wait happens in the server, and Pedir keeps mMutex until the answer comes. Another thread's
// request on this object therefore waits too, for up to about iLimiteMs.
bool PinpadVirtual::AguardarRecebidos(std::size_t iQuantos, std::uint32_t iLimiteMs) const {
  LeituraControle leitura(m_pEstado->Pedir(
      LinhaControle("AguardarRecebidos").Numero(static_cast<std::int64_t>(iQuantos)).Numero(iLimiteMs)));
  return leitura.Numero() != 0;
}

InstanteUs PinpadVirtual::UltimaEntregaUs() const {
  LeituraControle leitura(m_pEstado->Pedir(LinhaControle("UltimaEntregaUs")));
  const std::int64_t iIdadeUs = leitura.Numero();
  // The server sends the delivery's age, or a negative number when nothing was sent. With an age
  // of 800000 and a local clock at 9000000 the result is 8200000, later than the true moment by
  // the answer's travel time.
  return iIdadeUs < 0 ? 0 : AgoraUs() - iIdadeUs;
}

// The map is a copy rebuilt from the answer; changing it does not touch the PIN pad's tables.
std::map<int, TabelasRede> PinpadVirtual::Tabelas() const {
  LeituraControle leitura(m_pEstado->Pedir(LinhaControle("Tabelas")));
  return LerTabelas(leitura);
}

}  // namespace pinpadvirtual
