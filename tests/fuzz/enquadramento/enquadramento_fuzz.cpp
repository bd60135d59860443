// The frames that the PIN pad sends, assembled one byte at a time from any bytes in any order, with pauses
// on the line; and a record framed by the library (and alike by the virtual PIN pad) read back by the
// assembly.
//
// Input: byte 0 picks the form.
//  - Even: a stream of steps of two bytes (byte, timing). Timing bit 7: the line was quiet for longer than
//    the assembly waits inside a frame; bit 6: the byte comes 64 x (bits 0-5) times in a row (over-long
//    frames); otherwise bits 0-5 are the milliseconds since the byte before.
//  - Odd: noise (up to the first 0xFF), a quiet line, then a record framed by the library, repeated
//    (byte 0 >> 1) times (so that it can outgrow the assembly buffer), and a short frame right after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DLL/Pinvex/Enquadramento.h"
#include "DLL/Pinvex/FilaRespostas.h"
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

using pinvex::MontagemQuadro;
using Resultado = MontagemQuadro::Resultado;

constexpr std::uint32_t kPausaLonga = MontagemQuadro::PAUSA_MAXIMA_MS + 1;

// Feeds bytes to the assembly and checks each frame it reports against the bytes that went in: a frame
// ends with ETB and two check bytes, its payload is what came between the SYN and that ETB, holds no ETB
// (the first ETB ends a frame), fits the buffer, and is good exactly when its check value matches. A good
// frame goes through the response queue into an area of the slot's size, as the I/O thread hands it on.
class Alimentador {
 public:
  Resultado Receber(std::uint8_t cByte, std::uint32_t iTick) {
    m_acRecebidos.push_back(cByte);
    const Resultado eResultado = m_montagem.Receber(cByte, iTick);
    if (eResultado == Resultado::Incompleto) return eResultado;

    const std::size_t iFim = m_acRecebidos.size();
    TEF_FUZZ_VERIFICA(iFim >= pinvex::TAM_MOLDURA && m_acRecebidos[iFim - 3] == pinvex::ETB,
                      "a frame ended without ETB and two check bytes");
    if (eResultado == Resultado::QuadroRuim) return eResultado;

    const std::size_t iTam = m_montagem.TamPayload();
    TEF_FUZZ_VERIFICA(iTam + pinvex::TAM_MOLDURA <= pinvex::TAM_BUFFER_QUADRO, "payload longer than the buffer");
    TEF_FUZZ_VERIFICA(iFim >= iTam + pinvex::TAM_MOLDURA, "payload longer than what was received");
    const std::uint8_t* pcPayload = m_montagem.Payload();
    TEF_FUZZ_VERIFICA(m_acRecebidos[iFim - 4 - iTam] == pinvex::SYN, "payload not led by SYN");
    TEF_FUZZ_VERIFICA(std::memcmp(pcPayload, m_acRecebidos.data() + iFim - 3 - iTam, iTam) == 0,
                      "payload differs from the bytes received");
    TEF_FUZZ_VERIFICA(std::find(pcPayload, pcPayload + iTam, pinvex::ETB) == pcPayload + iTam,
                      "an ETB inside a good payload");
    const std::uint16_t iCrc = pinvex::PinpadCrc16(m_acRecebidos.data() + iFim - 3 - iTam, iTam + 1);
    TEF_FUZZ_VERIFICA(iCrc == ((m_acRecebidos[iFim - 2] << 8) | m_acRecebidos[iFim - 1]),
                      "good frame with a wrong check value");
    Enfileirar(pcPayload, iTam);
    m_vsBons.emplace_back(reinterpret_cast<const char*>(pcPayload), iTam);
    return eResultado;
  }

  const std::vector<std::string>& Bons() const { return m_vsBons; }

 private:
  void Enfileirar(const std::uint8_t* pcPayload, std::size_t iTam) {
    const bool bCabe = iTam <= pinvex::FilaRespostas::TAM_POSICAO;
    TEF_FUZZ_VERIFICA(m_fila->Colocar(pcPayload, iTam) == bCabe, "queue took a payload longer than a slot");
    if (!bCabe) return;
    // Exactly the slot's size, so that a copy past it shows.
    auto pcArea = std::make_unique<std::uint8_t[]>(pinvex::FilaRespostas::TAM_POSICAO);
    const auto iRetirado = m_fila->Retirar(pcArea.get());
    TEF_FUZZ_VERIFICA(iRetirado && *iRetirado == iTam && std::memcmp(pcArea.get(), pcPayload, iTam) == 0,
                      "queue changed the payload");
  }

  MontagemQuadro m_montagem;
  std::unique_ptr<pinvex::FilaRespostas> m_fila = std::make_unique<pinvex::FilaRespostas>();
  std::vector<std::uint8_t> m_acRecebidos;
  std::vector<std::string> m_vsBons;
};

void Fluxo(const std::uint8_t* pDados, std::size_t iTam) {
  auto pAlimentador = std::make_unique<Alimentador>();
  std::uint32_t iTick = 0;
  // Runs of one byte make frames too long for the buffer; two buffers' worth per input is enough.
  std::size_t iRepetidos = 0;
  for (std::size_t i = 0; i + 1 < iTam; i += 2) {
    const std::uint8_t cByte = pDados[i];
    const std::uint8_t cTempo = pDados[i + 1];
    iTick += (cTempo & 0x80) ? kPausaLonga : 0;
    if (cTempo & 0x40) {
      const std::size_t iVezes = std::min<std::size_t>(64u * (cTempo & 0x3F), 2 * pinvex::TAM_BUFFER_QUADRO - iRepetidos);
      iRepetidos += iVezes;
      for (std::size_t k = 0; k < iVezes; ++k) pAlimentador->Receber(cByte, iTick);
    } else {
      iTick += cTempo & 0x3F;
      pAlimentador->Receber(cByte, iTick);
    }
  }
}

// Noise, a quiet line, a framed record and a short frame after it: exactly the record (unless it is too
// long for the buffer: then it is dropped whole) and the short frame come out, each at its last byte.
void IdaEVolta(std::uint8_t cRepeticoes, const std::uint8_t* pDados, std::size_t iTam) {
  const std::uint8_t* pFimRuido = std::find(pDados, pDados + iTam, 0xFF);
  const std::vector<std::uint8_t> acRuido(pDados, pFimRuido);
  std::vector<std::uint8_t> acRegistro;
  if (pFimRuido != pDados + iTam) {
    // Repeated until it just outgrows the buffer at most: enough for the over-long case, no slower.
    for (unsigned r = 0; r < std::max<unsigned>(1, cRepeticoes) && acRegistro.size() <= pinvex::TAM_BUFFER_QUADRO; ++r)
      acRegistro.insert(acRegistro.end(), pFimRuido + 1, pDados + iTam);
  }
  // The PIN pad's payloads are printable; an ETB in one would end its frame early.
  std::replace(acRegistro.begin(), acRegistro.end(), pinvex::ETB, std::uint8_t{'?'});

  // Framed in place, in a heap area of exactly the record and the frame's four bytes.
  const std::size_t iTamQuadro = acRegistro.size() + pinvex::TAM_MOLDURA;
  auto pcQuadro = std::make_unique<std::uint8_t[]>(iTamQuadro);
  std::copy(acRegistro.begin(), acRegistro.end(), pcQuadro.get());
  TEF_FUZZ_VERIFICA(pinvex::EnquadrarRegistro(pcQuadro.get(), acRegistro.size()) == iTamQuadro,
                    "frame size is not the record's and four");
  // The virtual PIN pad frames its responses with code of its own: the same record gives the same bytes.
  TEF_FUZZ_VERIFICA(pinpadvirtual::Enquadrar(std::string(acRegistro.begin(), acRegistro.end())) ==
                        std::string(pcQuadro.get(), pcQuadro.get() + iTamQuadro),
                    "the PIN pad and the library frame a record differently");
  constexpr std::string_view kCurto = "OPN000000";
  std::uint8_t acCurto[kCurto.size() + pinvex::TAM_MOLDURA];
  std::memcpy(acCurto, kCurto.data(), kCurto.size());
  pinvex::EnquadrarRegistro(acCurto, kCurto.size());

  auto pAlimentador = std::make_unique<Alimentador>();
  std::uint32_t iTick = 5;
  for (std::uint8_t c : acRuido) pAlimentador->Receber(c, iTick);
  iTick += kPausaLonga;
  // Good frames among the noise count for the checks of the stream, not here.
  const std::size_t iBonsNoRuido = pAlimentador->Bons().size();
  const bool bCabe = acRegistro.size() <= pinvex::TAM_MAX_REGISTRO;
  for (std::size_t i = 0; i < iTamQuadro; ++i) {
    const Resultado e = pAlimentador->Receber(pcQuadro[i], iTick);
    const bool bUltimo = i + 1 == iTamQuadro;
    TEF_FUZZ_VERIFICA(e == ((bUltimo && bCabe) ? Resultado::QuadroBom : Resultado::Incompleto),
                      "framed record not read back at its last byte alone");
  }
  for (std::size_t i = 0; i < sizeof acCurto; ++i) {
    const Resultado e = pAlimentador->Receber(acCurto[i], iTick);
    TEF_FUZZ_VERIFICA(e == (i + 1 == sizeof acCurto ? Resultado::QuadroBom : Resultado::Incompleto),
                      "the frame after the record was not read");
  }
  const std::vector<std::string> vsBons(pAlimentador->Bons().begin() + static_cast<long>(iBonsNoRuido),
                                       pAlimentador->Bons().end());
  const std::size_t iEsperados = bCabe ? 2 : 1;
  TEF_FUZZ_VERIFICA(vsBons.size() == iEsperados, "wrong number of frames");
  if (bCabe)
    TEF_FUZZ_VERIFICA(vsBons[0] == std::string(acRegistro.begin(), acRegistro.end()),
                      "round trip changed the record");
  TEF_FUZZ_VERIFICA(vsBons.back() == kCurto, "round trip changed the short frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 1) return 0;
  if (pDados[0] % 2 == 0)
    Fluxo(pDados + 1, iTam - 1);
  else
    IdaEVolta(pDados[0] >> 1, pDados + 1, iTam - 1);
  return 0;
}
