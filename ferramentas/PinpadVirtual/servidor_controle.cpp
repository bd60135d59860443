/*
 * Serves PIN pads to other programs over loopback TCP, one per connection. Servir accepts and
 * starts a detached thread in Atender, which reads a line, has Executar turn it into a call on its
 * PinpadVirtual, and sends one line back. ABRIR has to come first and creates the PIN pad; FECHAR
 * or a lost connection destroys it. Exceptions become INVALIDO or ERRO answers, and the connection
 * goes on after them.
 */
#include "ferramentas/PinpadVirtual/servidor_controle.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

#include "ferramentas/PinpadVirtual/controle_remoto.h"
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace pinpadvirtual {

namespace {

// One connection: lines in, lines out.
class Conexao {
 public:
  // Takes over the descriptor: the destructor closes it, so the caller must not.
  explicit Conexao(int iSocket) : m_iSocket(iSocket) {}
  ~Conexao() { close(m_iSocket); }

  // The next line without its end; false when the other side closed.
  bool LerLinha(std::string& sLinha) {
    for (;;) {
      // The buffer is searched before the socket is read, so lines that arrived together are
      // handed out one by one without blocking in recv.
      if (const auto iFim = m_sBuffer.find('\n'); iFim != std::string::npos) {
        sLinha = m_sBuffer.substr(0, iFim);
        m_sBuffer.erase(0, iFim + 1);
        return true;
      }
      char acBloco[4096];
      const ssize_t iLidos = recv(m_iSocket, acBloco, sizeof acBloco, 0);
      if (iLidos < 0 && errno == EINTR) continue;
      // An unfinished last line is dropped, so a request cut off by a lost connection is not
      // carried out.
      if (iLidos <= 0) return false;
      m_sBuffer.append(acBloco, static_cast<std::size_t>(iLidos));
    }
  }

  void Enviar(const std::string& sLinha) {
    for (std::size_t iEnviados = 0; iEnviados < sLinha.size();) {
      // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, whose default
      // action ends the whole process and every other connection's PIN pad.
      const ssize_t iAgora = send(m_iSocket, sLinha.data() + iEnviados, sLinha.size() - iEnviados, MSG_NOSIGNAL);
      if (iAgora < 0 && errno == EINTR) continue;
      // Gives up without a report; the loss shows in the next LerLinha, which ends Atender.
      if (iAgora <= 0) return;
      iEnviados += static_cast<std::size_t>(iAgora);
    }
  }

 private:
  int m_iSocket;
  std::string m_sBuffer;
};

// Carries out one request on the PIN pad; the answer's fields after "OK".
LinhaControle Executar(PinpadVirtual& pinpad, LeituraControle& pedido) {
  const std::string sOperacao = pedido.Palavra();
  LinhaControle resposta("OK");
  if (sOperacao == "DefinirResposta") {
    const std::string sMnemonico = pedido.Texto();
    Resposta stResposta;
    stResposta.iStatus = static_cast<int>(pedido.Numero());
    stResposta.sDados = pedido.Texto();
    stResposta.iAtrasoMs = static_cast<std::uint32_t>(pedido.Numero());
    pinpad.DefinirResposta(sMnemonico, stResposta);
  } else if (sOperacao == "DefinirNotificacoes") {
    const std::string sMnemonico = pedido.Texto();
    const auto iIntervaloMs = static_cast<std::uint32_t>(pedido.Numero());
    // The count must be read before the texts, in the order the client's DefinirNotificacoes
    // writes them.
    std::vector<std::string> vsTextos(static_cast<std::size_t>(pedido.Numero()));
    for (auto& sTexto : vsTextos) sTexto = pedido.Texto();
    pinpad.DefinirNotificacoes(sMnemonico, vsTextos, iIntervaloMs);
  } else if (sOperacao == "DefinirAtraso") {
    const std::string sMnemonico = pedido.Texto();
    pinpad.DefinirAtraso(sMnemonico, static_cast<std::uint32_t>(pedido.Numero()));
  } else if (sOperacao == "DefinirCartao") {
    pinpad.DefinirCartao(LerCartao(pedido));
  } else if (sOperacao == "DefinirTecla") {
    pinpad.DefinirTecla(static_cast<Tecla>(pedido.Numero()));
  } else if (sOperacao == "DefinirSenha") {
    // Read into a variable first: C++ does not fix the order in which arguments are evaluated, and
    // each read moves the request forward. Other requests with several fields do the same.
    const std::string sBloco = pedido.Texto();
    pinpad.DefinirSenha(sBloco, pedido.Texto());
  } else if (sOperacao == "DefinirResultadoChip") {
    pinpad.DefinirResultadoChip(LerResultadoChip(pedido));
  } else if (sOperacao == "DefinirEvento") {
    pinpad.DefinirEvento(static_cast<Evento>(pedido.Numero()));
  } else if (sOperacao == "DefinirTimestampTabelas") {
    pinpad.DefinirTimestampTabelas(pedido.Texto());
  } else if (sOperacao == "TimestampTabelas") {
    resposta.Texto(pinpad.TimestampTabelas());
  } else if (sOperacao == "LeituraSuspensa") {
    resposta.Numero(pinpad.LeituraSuspensa());
  } else if (sOperacao == "NakNosProximos") {
    pinpad.NakNosProximos(static_cast<int>(pedido.Numero()));
  } else if (sOperacao == "SilencioNosProximos") {
    pinpad.SilencioNosProximos(static_cast<int>(pedido.Numero()));
  } else if (sOperacao == "SemRespostaNosProximos") {
    pinpad.SemRespostaNosProximos(static_cast<int>(pedido.Numero()));
  } else if (sOperacao == "CheckErradoNaProximaResposta") {
    pinpad.CheckErradoNaProximaResposta();
  } else if (sOperacao == "RuidoAntesDoProximoSyn") {
    pinpad.RuidoAntesDoProximoSyn(pedido.Texto());
  } else if (sOperacao == "PausaDentroDaProximaResposta") {
    pinpad.PausaDentroDaProximaResposta(static_cast<std::uint32_t>(pedido.Numero()));
  } else if (sOperacao == "DividirProximaResposta") {
    pinpad.DividirProximaResposta();
  } else if (sOperacao == "SemEotNosProximosCancelamentos") {
    pinpad.SemEotNosProximosCancelamentos(static_cast<int>(pedido.Numero()));
  } else if (sOperacao == "EnviarBrutos") {
    pinpad.EnviarBrutos(pedido.Texto());
  } else if (sOperacao == "EnviarQuadro") {
    pinpad.EnviarQuadro(pedido.Texto());
  } else if (sOperacao == "Recebidos") {
    EscreverRecebidos(resposta, pinpad.Recebidos(), AgoraUs());
  } else if (sOperacao == "LimparRegistro") {
    pinpad.LimparRegistro();
  } else if (sOperacao == "AguardarRecebidos") {
    const auto iQuantos = static_cast<std::size_t>(pedido.Numero());
    resposta.Numero(pinpad.AguardarRecebidos(iQuantos, static_cast<std::uint32_t>(pedido.Numero())));
  } else if (sOperacao == "UltimaEntregaUs") {
    // -1 marks "nothing sent", so that an age of 0, a delivery at this very moment, keeps its own
    // meaning. The client turns the mark back into 0.
    const InstanteUs iEntrega = pinpad.UltimaEntregaUs();
    // 0 (nothing sent yet) stays 0; a moment travels as its age.
    resposta.Numero(iEntrega == 0 ? -1 : AgoraUs() - iEntrega);
  } else if (sOperacao == "Tabelas") {
    EscreverTabelas(resposta, pinpad.Tabelas());
  } else if (sOperacao == "Dispositivo") {
    resposta.Texto(pinpad.Dispositivo());
  } else {
    // Atender answers this with ERRO and keeps the connection and the PIN pad.
    throw std::runtime_error("operação desconhecida: " + sOperacao);
  }
  return resposta;
}

// Runs in a thread of its own, so the folder name is taken by value. pPinpad is declared after
// conexao and is therefore destroyed first: when the client sees the connection close, the PIN pad
// is already gone.
void Atender(int iSocket, std::string sPastaPortas) {
  Conexao conexao(iSocket);
  std::string sLinha;
  std::unique_ptr<PinpadVirtual> pPinpad;
  while (conexao.LerLinha(sLinha)) {
    // The try sits inside the loop so that a refused request costs only its own answer. After a
    // failed ABRIR pPinpad is still null, and the client may send ABRIR again.
    try {
      LeituraControle pedido(sLinha);
      if (!pPinpad) {
        if (pedido.Palavra() != "ABRIR") throw std::runtime_error("o primeiro pedido é ABRIR");
        PinpadVirtual::Opcoes stOpcoes;
        const std::string sPorta = pedido.Texto();
        // The name must be a single path component: with a folder "/portas", "COM5" makes the link
        // "/portas/COM5", while a '/' could lead elsewhere.
        if (sPorta.empty() || sPorta.find('/') != std::string::npos) throw std::runtime_error("porta inválida");
        stOpcoes.sCaminhoLink = sPastaPortas + "/" + sPorta;
        stOpcoes.bTempoDeLinha = pedido.Numero() != 0;
        pPinpad = std::make_unique<PinpadVirtual>(stOpcoes);
        conexao.Enviar(LinhaControle("OK").Fim());
        continue;
      }
      if (sLinha == "FECHAR") {
        // Destroyed before the answer goes out, because the client takes the "OK" as the sign that
        // the port is unplugged.
        pPinpad.reset();
        conexao.Enviar(LinhaControle("OK").Fim());
        return;
      }
      conexao.Enviar(Executar(*pPinpad, pedido).Fim());
    } catch (const std::invalid_argument& erro) {
      // This handler must stay ahead of the next one: std::exception is a base class of
      // std::invalid_argument and would take these too, and the client would then throw the wrong
      // type.
      conexao.Enviar(LinhaControle("INVALIDO").Texto(erro.what()).Fim());
    } catch (const std::exception& erro) {
      conexao.Enviar(LinhaControle("ERRO").Texto(erro.what()).Fim());
    }
  }
}

}  // namespace

ServidorControle::ServidorControle(std::uint16_t iPorta, std::string sPastaPortas)
    : m_iEscuta(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), m_sPastaPortas(std::move(sPastaPortas)) {
  const int iSim = 1;
  // Lets a restarted server bind its port again while old connections still linger in TIME_WAIT.
  setsockopt(m_iEscuta, SOL_SOCKET, SO_REUSEADDR, &iSim, sizeof iSim);
  sockaddr_in stEndereco{};
  stEndereco.sin_family = AF_INET;
  stEndereco.sin_port = htons(iPorta);
  stEndereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (m_iEscuta < 0 || bind(m_iEscuta, reinterpret_cast<sockaddr*>(&stEndereco), sizeof stEndereco) != 0 ||
      listen(m_iEscuta, 16) != 0) {
    // Copied before close, which may change errno.
    const std::string sMotivo = std::strerror(errno);
    if (m_iEscuta >= 0) close(m_iEscuta);
    throw std::runtime_error("escutar em 127.0.0.1:" + std::to_string(iPorta) + ": " + sMotivo);
  }
}

ServidorControle::~ServidorControle() { close(m_iEscuta); }

// Asks the socket rather than remembering iPorta: with 0 the system picks a free port at bind, and
// only getsockname tells which.
std::uint16_t ServidorControle::Porta() const {
  sockaddr_in stEndereco{};
  socklen_t iTamanho = sizeof stEndereco;
  getsockname(m_iEscuta, reinterpret_cast<sockaddr*>(&stEndereco), &iTamanho);
  return ntohs(stEndereco.sin_port);
}

// Leaves only by exception. A signal, or a client that gave up before being accepted, says nothing
// about the listening socket, so the loop goes on.
void ServidorControle::Servir() {
  for (;;) {
    const int iSocket = accept4(m_iEscuta, nullptr, nullptr, SOCK_CLOEXEC);
    if (iSocket < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      throw std::runtime_error(std::string("aceitar conexão: ") + std::strerror(errno));
    }
    // Detached, so a connection blocked in a long wait does not hold up new ones; nothing joins
    // these threads.
    std::thread(Atender, iSocket, m_sPastaPortas).detach();
  }
}

}  // namespace pinpadvirtual
