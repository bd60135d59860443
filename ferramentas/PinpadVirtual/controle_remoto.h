// The control line of a virtual PIN pad that runs in another process: a Windows test program under Wine
// drives, through it, the PIN pad that runs as a Linux program (PinpadVirtual --controle) on the
// pseudo-terminal that Wine gives it as a COM port.
//
// One TCP connection on the loopback per PIN pad. Each request and each answer is one line of fields
// separated by single spaces; a text field is its bytes in hexadecimal ("-" when empty), a number is
// decimal. The first request is "ABRIR <port name> <wire timing 0|1>"; the PIN pad lives until "FECHAR",
// answered once its line is closed (so that the other side sees a PIN pad unplugged when the answer
// arrives), or until the connection closes. Every other request is the name of a PinpadVirtual operation with its arguments; the
// answer is "OK" with the results, "INVALIDO <text>" for a value the PIN pad refused
// (std::invalid_argument) or "ERRO <text>" for any other failure. Moments travel as ages (microseconds
// before the answer), since the two processes do not share a clock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"

namespace pinpadvirtual {

// The environment variable that gives a Windows test program the TCP port of the control server.
inline constexpr const char* kVariavelControle = "PINPAD_VIRTUAL_CONTROLE";

// A line being written.
class LinhaControle {
 public:
  explicit LinhaControle(std::string_view sPrimeiro) : m_sLinha(sPrimeiro) {}
  LinhaControle& Texto(std::string_view sTexto);
  LinhaControle& Numero(std::int64_t iNumero);
  // The line with its end.
  std::string Fim() const { return m_sLinha + "\n"; }

 private:
  std::string m_sLinha;
};

// A line being read, field by field. Throws std::runtime_error when a field is missing or malformed.
class LeituraControle {
 public:
  // Keeps its own copy of the line.
  explicit LeituraControle(std::string sLinha) : m_sLinha(std::move(sLinha)), m_sResto(m_sLinha) {}
  LeituraControle(const LeituraControle&) = delete;
  LeituraControle& operator=(const LeituraControle&) = delete;
  std::string Palavra();  // a field as it is (the request's name, "OK")
  std::string Texto();
  std::int64_t Numero();
  bool Fim() const { return m_sResto.empty(); }

 private:
  std::string m_sLinha;
  std::string_view m_sResto;
};

// The records that cross the line, written and read in one order by both ends.
void EscreverCartao(LinhaControle& linha, const Cartao& stCartao);
Cartao LerCartao(LeituraControle& leitura);
void EscreverResultadoChip(LinhaControle& linha, const ResultadoChip& stResultado);
ResultadoChip LerResultadoChip(LeituraControle& leitura);
// iAgoraUs: the writer's clock now, from which each moment is written as its age; the reader puts the
// ages back on its own clock (iAgoraUs and iAgoraMs of the reader).
void EscreverRecebidos(LinhaControle& linha, const std::vector<Recebido>& vRecebidos, InstanteUs iAgoraUs);
std::vector<Recebido> LerRecebidos(LeituraControle& leitura, InstanteUs iAgoraUs, std::uint32_t iAgoraMs);
void EscreverTabelas(LinhaControle& linha, const std::map<int, TabelasRede>& mTabelas);
std::map<int, TabelasRede> LerTabelas(LeituraControle& leitura);

}  // namespace pinpadvirtual
