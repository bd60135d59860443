// Check value, framing of command records and assembly of the frames that arrive byte by byte.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DLL/Pinvex/Enquadramento.h"

namespace {

using pinvex::MontagemQuadro;

std::uint16_t Crc(const std::string& s) {
  return pinvex::PinpadCrc16(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The frame of a payload, built by hand from the check value (SYN, payload, ETB, high byte, low byte).
std::string Quadro(const std::string& sPayload) {
  const std::uint16_t iCrc = Crc(sPayload + "\x17");
  return "\x16" + sPayload + "\x17" + static_cast<char>(iCrc >> 8) + static_cast<char>(iCrc & 0xFF);
}

TEST(PinpadCrc16, FormaXmodem) {
  EXPECT_EQ(Crc("123456789"), 0x31C3);
  EXPECT_EQ(Crc(""), 0x0000);
  EXPECT_EQ(Crc("A"), 0x58E5);
}

TEST(EnquadrarRegistro, OpnVaiComoOsDezBytesDoProtocolo) {
  std::array<std::uint8_t, 16> acBuffer{'O', 'P', 'N', '0', '0', '0'};
  ASSERT_EQ(pinvex::EnquadrarRegistro(acBuffer.data(), 6), 10u);
  const std::array<std::uint8_t, 10> acEsperado{0x16, 0x4F, 0x50, 0x4E, 0x30, 0x30, 0x30, 0x17, 0x77, 0x5E};
  EXPECT_TRUE(std::equal(acEsperado.begin(), acEsperado.end(), acBuffer.begin()));
}

// What the assembly made of a stream of bytes.
struct Montado {
  std::vector<std::string> vsBons;
  int iRuins = 0;
};

// Feeds the bytes one by one, the tick advancing iPassoMs per byte from iTick.
void Alimentar(MontagemQuadro& montagem, const std::string& sBytes, Montado& stSaida, std::uint32_t& iTick,
               std::uint32_t iPassoMs = 1) {
  for (char c : sBytes) {
    switch (montagem.Receber(static_cast<std::uint8_t>(c), iTick)) {
      case MontagemQuadro::Resultado::QuadroBom:
        stSaida.vsBons.emplace_back(reinterpret_cast<const char*>(montagem.Payload()), montagem.TamPayload());
        break;
      case MontagemQuadro::Resultado::QuadroRuim:
        ++stSaida.iRuins;
        break;
      case MontagemQuadro::Resultado::Incompleto:
        break;
    }
    iTick += iPassoMs;
  }
}

struct CasoFluxo {
  const char* pcNome;
  std::string sBytes;
  std::vector<std::string> vsBons;
  int iRuins;
};

void PrintTo(const CasoFluxo& c, std::ostream* os) { *os << c.pcNome; }


std::string ComCheckErrado(std::string sQuadro) {
  sQuadro.back() = static_cast<char>(sQuadro.back() ^ 0x01);
  return sQuadro;
}

class FluxoDeBytes : public ::testing::TestWithParam<CasoFluxo> {};

TEST_P(FluxoDeBytes, ViraOsQuadrosEsperados) {
  MontagemQuadro montagem;
  Montado stSaida;
  std::uint32_t iTick = 5000;
  Alimentar(montagem, GetParam().sBytes, stSaida, iTick);
  EXPECT_EQ(stSaida.vsBons, GetParam().vsBons);
  EXPECT_EQ(stSaida.iRuins, GetParam().iRuins);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FluxoDeBytes,
    ::testing::Values(
        CasoFluxo{"UmQuadro", Quadro("GIN000003abc"), {"GIN000003abc"}, 0},
        CasoFluxo{"PayloadVazio", Quadro(""), {""}, 0},
        CasoFluxo{"RuidoEAckAntesDoSyn", std::string("\x06xyz\x15\x17", 6) + Quadro("DSP000"), {"DSP000"}, 0},
        CasoFluxo{"DoisSeguidos", Quadro("OPN000") + Quadro("NTM000005oi   "), {"OPN000", "NTM000005oi   "}, 0},
        CasoFluxo{"CheckErrado", ComCheckErrado(Quadro("GIN000")), {}, 1},
        CasoFluxo{"CheckErradoEDepoisACopiaBoa", ComCheckErrado(Quadro("GIN000")) + Quadro("GIN000"), {"GIN000"}, 1}),
    [](const auto& info) { return info.param.pcNome; });

struct CasoPausa {
  std::uint32_t iPausaMs;
  bool bPrimeiroQuadroInteiro;
};

void PrintTo(const CasoPausa& c, std::ostream* os) { *os << c.iPausaMs << " ms"; }


class PausaNoMeioDoQuadro : public ::testing::TestWithParam<CasoPausa> {};

// A pause of more than a second inside a frame throws away what came before it, without a NAK; the next
// frame arrives whole either way.
TEST_P(PausaNoMeioDoQuadro, DescartaSoAcimaDeUmSegundo) {
  MontagemQuadro montagem;
  Montado stSaida;
  std::uint32_t iTick = 100;
  const std::string sQuadro = Quadro("GIN000010abcdefghij");
  Alimentar(montagem, sQuadro.substr(0, 8), stSaida, iTick);
  iTick += GetParam().iPausaMs - 1;
  Alimentar(montagem, sQuadro.substr(8), stSaida, iTick);
  Alimentar(montagem, Quadro("DSP000"), stSaida, iTick);

  std::vector<std::string> vsEsperados;
  if (GetParam().bPrimeiroQuadroInteiro) vsEsperados.push_back("GIN000010abcdefghij");
  vsEsperados.push_back("DSP000");
  EXPECT_EQ(stSaida.vsBons, vsEsperados);
  EXPECT_EQ(stSaida.iRuins, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, PausaNoMeioDoQuadro,
                         ::testing::Values(CasoPausa{999, true}, CasoPausa{1000, true}, CasoPausa{1001, false},
                                           CasoPausa{5000, false}));

TEST(PausaNoMeioDoQuadro, ContaPelaDiferencaQueAtravessaAVoltaDoRelogio) {
  MontagemQuadro montagem;
  Montado stSaida;
  std::uint32_t iTick = 0xFFFFFFF0u;  // the 32-bit tick wraps inside the frame
  Alimentar(montagem, Quadro("GIN000010abcdefghij"), stSaida, iTick);
  EXPECT_EQ(stSaida.vsBons, std::vector<std::string>{"GIN000010abcdefghij"});
}

class QuadroLongo : public ::testing::TestWithParam<std::size_t> {};

// A frame longer than the 10240-byte buffer is dropped whole, nothing is written past the buffer, no NAK
// goes out, and the frame after it is taken.
TEST_P(QuadroLongo, EDescartadoEOSeguinteChega) {
  const std::size_t iTamQuadro = GetParam();
  MontagemQuadro montagem;
  Montado stSaida;
  std::uint32_t iTick = 0;
  Alimentar(montagem, Quadro(std::string(iTamQuadro - pinvex::TAM_MOLDURA, 'A')), stSaida, iTick, 0);
  Alimentar(montagem, Quadro("GIN000"), stSaida, iTick, 0);

  std::vector<std::string> vsEsperados;
  if (iTamQuadro <= pinvex::TAM_BUFFER_QUADRO) vsEsperados.push_back(std::string(iTamQuadro - 4, 'A'));
  vsEsperados.push_back("GIN000");
  EXPECT_EQ(stSaida.vsBons, vsEsperados);
  EXPECT_EQ(stSaida.iRuins, 0);
}

INSTANTIATE_TEST_SUITE_P(Tamanhos, QuadroLongo, ::testing::Values(10239, 10240, 10241, 10242, 10243, 30000));

}  // namespace
