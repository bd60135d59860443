/*
 * Holds one serial port in the link state and moves bytes between it and the PIN pad, copying the
 * traffic to the serial trace. The reading, writing and waiting routines use the port without
 * checking that it exists, so they need a successful SerialOpen before them and no SerialClose
 * since. SerialClose, SerialAberta and SerialDespertar also work with no port open.
 */
#include "DLL/Pinvex/Serial.h"

#include "DLL/Pinvex/EstadoLink.h"
#include "DLL/Pinvex/Trace.h"
#include "plataforma/erro_sistema.h"
#include "plataforma/relogio.h"

namespace pinvex {

namespace {

constexpr const char* TRACE_ABERTURA_ERRO = "<%s OPEN> Erro: %s - %s";
constexpr const char* TRACE_ABERTURA = "<%s OPEN> %s,%d,%d,%s,%s\n";
constexpr const char* TRACE_FECHAMENTO = "<%s CLOSE>\n";

constexpr std::size_t BLOCO_QUADRO = 64;
constexpr std::uint32_t PAUSA_ULTIMO_BYTE_MS = 100;

// A value outside 0 to 2 is traced as "?", while Paridade maps it to no parity.
const char* TextoParidade(int iParidade) {
  switch (iParidade) {
    case 0: return "N";
    case 1: return "I";
    case 2: return "P";
    default: return "?";
  }
}

const char* TextoBitsParada(int iBitsParada) {
  switch (iBitsParada) {
    case 0: return "1";
    case 1: return "1.5";
    case 2: return "2";
    default: return "?";
  }
}

plataforma::Paridade Paridade(int iParidade) {
  switch (iParidade) {
    case 1: return plataforma::Paridade::Impar;
    case 2: return plataforma::Paridade::Par;
    default: return plataforma::Paridade::Nenhuma;
  }
}

plataforma::BitsParada BitsParada(int iBitsParada) {
  switch (iBitsParada) {
    case 1: return plataforma::BitsParada::UmEMeio;
    case 2: return plataforma::BitsParada::Dois;
    default: return plataforma::BitsParada::Um;
  }
}

}  // namespace

int SerialOpen(const std::string& sPorta, std::uint32_t iBaud, int iBitsDados, int iParidade, int iBitsParada) {
  // Runs before the new attempt, so a failed open leaves the link with no port rather than the
  // previous one.
  SerialClose();
  plataforma::ParametrosSerial stParametros;
  stParametros.iBaud = iBaud;
  stParametros.iBitsDados = iBitsDados;
  stParametros.eParidade = Paridade(iParidade);
  stParametros.eBitsParada = BitsParada(iBitsParada);
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir(sPorta, stParametros, iErro);
  if (!pPorta) {
    SerialTraceEvento(TRACE_ABERTURA_ERRO, HoraTrace().c_str(), sPorta.c_str(),
                      plataforma::TextoErroSistema(iErro).c_str());
    return -1;
  }
  SerialTraceEvento(TRACE_ABERTURA, HoraTrace().c_str(), sPorta.c_str(), static_cast<int>(iBaud), iBitsDados,
                    TextoParidade(iParidade), TextoBitsParada(iBitsParada));
  Link().pPorta = std::move(pPorta);
  return 0;
}

void SerialClose() {
  auto& pPorta = Link().pPorta;
  // Without a port no CLOSE line is traced, so a first SerialOpen or a repeated close adds
  // nothing.
  if (!pPorta) return;
  pPorta.reset();
  SerialTraceEvento(TRACE_FECHAMENTO, HoraTrace().c_str());
}

bool SerialAberta() { return Link().pPorta != nullptr; }

std::optional<std::uint8_t> SerialReadByte() {
  std::uint8_t cByte = 0;
  // A read that fails gives the same empty result as no byte waiting.
  if (Link().pPorta->Ler(&cByte, 1) != 1) return std::nullopt;
  SerialTraceRecebido(cByte);
  return cByte;
}

bool SerialWriteByte(std::uint8_t cByte, bool bTrace) {
  const bool bEscrito = Link().pPorta->Escrever(&cByte, 1) == 1;
  if (bEscrito && bTrace) SerialTraceEnviado(&cByte, 1);
  return bEscrito;
}

bool SerialWriteFrame(const std::uint8_t* pcQuadro, std::size_t iTamanho) {
  auto& porta = *Link().pPorta;
  // A frame of 128 bytes goes out as 127, the pause, then 1. Zero is also a multiple of 64 and is
  // kept out, as iTamanho - 1 would wrap round.
  if (iTamanho > 0 && iTamanho % BLOCO_QUADRO == 0) {
    const std::size_t iAntesDoUltimo = iTamanho - 1;
    if (porta.Escrever(pcQuadro, iAntesDoUltimo) != static_cast<long>(iAntesDoUltimo)) return false;
    plataforma::Dormir(PAUSA_ULTIMO_BYTE_MS);
    if (porta.Escrever(pcQuadro + iAntesDoUltimo, 1) != 1) return false;
  } else if (porta.Escrever(pcQuadro, iTamanho) != static_cast<long>(iTamanho)) {
    return false;
  }
  // Traced in one piece after the last write, so the frame's card data can be masked as a whole; a
  // frame that failed partway is not traced.
  SerialTraceEnviado(pcQuadro, iTamanho);
  return true;
}

bool SerialAguardarByte(std::uint32_t iMs) { return Link().pPorta->AguardarLeitura(iMs); }

bool SerialDesligada() { return Link().pPorta->Desligada(); }

void SerialDespertar() {
  // Does nothing when no port is open.
  if (auto& pPorta = Link().pPorta) pPorta->Despertar();
}

}  // namespace pinvex
