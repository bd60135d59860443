// The card data of the records that the serial trace shows: each command's and each answer's fields
// hidden where its format places them, everything else (mnemonics, statuses, lengths) as it went.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DLL/Pinvex/MascaraSerial.h"

namespace {

// Feeds serial records to the masking routine and compares the whole result with the text expected
// in the trace. Each case holds a test name, the record, its direction and the expected text.
// Constants shared by the cases give every clear value a masked twin of the same length, so both
// sides of a case are built with the same layout. The direction matters because a command has a
// length after its mnemonic, as in FNC035, while an answer has a status before it, as in
// FNC000034.
struct CasoMascara {
  const char* pcNome;
  std::string sRegistro;
  bool bDoPinpad;
  std::string sEsperado;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the struct's
// namespace; failures then show the case name.
void PrintTo(const CasoMascara& c, std::ostream* os) { *os << c.pcNome; }

// Masking works in place on a byte copy, so the record keeps its length and the caller's string
// stays untouched.
std::string Mascarado(std::string sRegistro, bool bDoPinpad) {
  std::vector<std::uint8_t> ac(sRegistro.begin(), sRegistro.end());
  pinvex::MascararRegistro(ac.data(), ac.size(), bDoPinpad);
  return std::string(ac.begin(), ac.end());
}

// The text must not be longer than the field: the unsigned subtraction would wrap and the string
// constructor would throw.
std::string Campo(const std::string& s, std::size_t iLargura) { return s + std::string(iLargura - s.size(), ' '); }

const std::string PAN = "5234560000000001";
const std::string PAN_MASCARADO = "523456******0001";
const std::string TRILHA2 = "5234560000000001=29072061234";
// The separator stays and the 11 characters after it are hidden, which keeps the track at 28
// characters.
const std::string TRILHA2_MASCARADA = "523456******0001=" + std::string(11, '*');
const std::string TRILHA1 = "B5234560000000001^FULANO DE TAL^29072061234";
// Letters of the name become Z while its spaces and both carets stay, so the track still measures
// 43 characters.
const std::string TRILHA1_MASCARADA = "B523456******0001^ZZZZZZ ZZ ZZZ^" + std::string(11, '*');

// The card reading's answer: the fixed fields of a card record up to the acquirer's data.
std::string CartaoLido(const std::string& sTrilha1, const std::string& sTrilha2, const std::string& sPan,
                       const std::string& sServico, const std::string& sNome, const std::string& sValidade) {
  // The track lengths 43 and 28 are literals, so any track passed in must have those lengths. The
  // card number starts at offset 235: 9 + 2 + 76 + 2 + 37 + 3 + 104 + 2.
  return "03" "0" "01" "01" "01" + Campo("43", 2) + Campo(sTrilha1, 76) + "28" + Campo(sTrilha2, 37) + "000" +
         std::string(104, ' ') + "16" + Campo(sPan, 19) + "00" + Campo("CREDITO", 16) + sServico + Campo(sNome, 26) +
         sValidade + "00" + std::string(19, ' ') + "00000000" + "076" + "000";
}

// Built from the constants above during initialization, which runs top to bottom, so it must stay
// below them.
const std::string CARTAO = CartaoLido(TRILHA1, TRILHA2, PAN, "206", "FULANO DE TAL", "290731");
// Unlike the name inside track 1, the separate name field is starred across all 26 positions,
// padding included.
const std::string CARTAO_MASCARADO =
    CartaoLido(TRILHA1_MASCARADA, TRILHA2_MASCARADA, PAN_MASCARADO, "***", std::string(26, '*'), "******");

// The 28 hex characters are 14 bytes, hence the 014 written before this field in the records.
const std::string CAMPO55 = "9F2701805A085234560000000001";
const std::string CAMPO55_MASCARADO = "9F2701805A08523456******0001";
const std::string CHAVE(32, 'K');
const std::string OCULTA(32, '*');

class MascaraSerial : public ::testing::TestWithParam<CasoMascara> {};

// Comparing the entire record also catches masking that spills into neighbouring fields.
TEST_P(MascaraSerial, EscondeSoOsCamposDoCartao) {
  EXPECT_EQ(Mascarado(GetParam().sRegistro, GetParam().bDoPinpad), GetParam().sEsperado);
}

// The cut reading keeps 241 characters, 235 before the card number plus its first 6 digits; those
// are hidden although a complete number shows them. The key press, the display text and the
// generic command without a key must come out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Casos, MascaraSerial,
    ::testing::Values(
        CasoMascara{"Leitura", "GCR000341" + CARTAO, true, "GCR000341" + CARTAO_MASCARADO},
        // Cut short in the card number: what came of it is hidden whole.
        CasoMascara{"LeituraCortada", "GCR000341" + CARTAO.substr(0, 241), true,
                    "GCR000341" + CARTAO_MASCARADO.substr(0, 235) + "******"},
        CasoMascara{"PedidoDeSenha", "GPN093" "1" "01" + CHAVE + "16" + Campo(PAN, 19) + "0", false,
                    "GPN093" "1" "01" + OCULTA + "16" + Campo(PAN_MASCARADO, 19) + "0"},
        CasoMascara{"Senha", "GPN000036" "A1B2C3D4E5F60718" "FFFF9876543210E00001", true,
                    "GPN000036" + std::string(16, '*') + "FFFF9876543210E00001"},
        CasoMascara{"DecisaoDoChip", "GOC000073" "200001" "A1B2C3D4E5F60718" "FFFF9876543210E00001" "014" + CAMPO55,
                    true, "GOC000073" "200001" + std::string(16, '*') + "FFFF9876543210E00001" "014" + CAMPO55_MASCARADO},
        CasoMascara{"PedidoDoChip", "GOC088" + std::string(30, '0') + CHAVE + std::string(24, '0') + "000", false,
                    "GOC088" + std::string(30, '0') + OCULTA + std::string(24, '0') + "000"},
        CasoMascara{"FimDoChipPedido", "FNC035" "0000" "014" + CAMPO55 + "000" "003000", false,
                    "FNC035" "0000" "014" + CAMPO55_MASCARADO + "000" "003000"},
        CasoMascara{"FimDoChipResposta", "FNC000034" "1" "014" + CAMPO55 + "00", true,
                    "FNC000034" "1" "014" + CAMPO55_MASCARADO + "00"},
        CasoMascara{"ComandoDireto", "CHP000028" "700A5A085234560000000001" "9000", true,
                    "CHP000028" "700A5A08523456******0001" "9000"},
        CasoMascara{"Cifra", "ENB051" "1" "01" + CHAVE + "0123456789ABCDEF", false,
                    "ENB051" "1" "01" + OCULTA + std::string(16, '*')},
        CasoMascara{"ChaveDeTrabalho", "DWK036" "1" "1" "01" + CHAVE, false, "DWK036" "1" "1" "01" + OCULTA},
        CasoMascara{"ChaveDeTrabalhoOutraForma", "DWK263" "2" + std::string(262, 'k'), false,
                    "DWK263" "2" + std::string(262, '*')},
        CasoMascara{"GenericoComChave", "GEN067" "01062" "K1" + std::string(20, 'S') + CHAVE + "CHECKVAL", false,
                    "GEN067" "01062" "K1" + std::string(20, 'S') + OCULTA + "CHECKVAL"},
        CasoMascara{"GenericoSemChave", "GEN013" "01008" "K3" "1" "1" "0102", false, "GEN013" "01008" "K3" "1" "1" "0102"},
        CasoMascara{"EventoMagnetico", "CKE000225" "1" "43" + Campo(TRILHA1, 76) + "28" + Campo(TRILHA2, 37) + "000" +
                                           std::string(104, ' '),
                    true,
                    "CKE000225" "1" "43" + Campo(TRILHA1_MASCARADA, 76) + "28" + Campo(TRILHA2_MASCARADA, 37) + "000" +
                        std::string(104, ' ')},
        CasoMascara{"EventoDeTecla", "CKE000003" "013", true, "CKE000003" "013"},
        CasoMascara{"SemDadosDoCartao", "DSP032" + Campo("5234560000000001", 32), false,
                    "DSP032" + Campo("5234560000000001", 32)}),
    [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
