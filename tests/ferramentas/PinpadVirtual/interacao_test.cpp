// The commands that wait for the person: what each answers by default and with the scenario's key,
// PIN, chip result and event, and the notifications that come while they run.
#include <functional>

#include "pinpad_teste.h"

namespace testes {
namespace {

using pinpadvirtual::Cartao;
using pinpadvirtual::Evento;
using pinpadvirtual::PinpadVirtual;
using pinpadvirtual::ResultadoChip;
using pinpadvirtual::Tecla;
using pinpadvirtual::TipoCartao;

// PIN capture input: mode, master key, working key, PAN, then iEntradas entries of 36 characters
// under a count that says iDeclaradas.
std::string ComandoSenha(char cModo, int iEntradas, int iDeclaradas) {
  // The count is written without padding, so iDeclaradas has to be a single digit for the part
  // before the entries to keep its 57 characters. With one entry of 36 the block has 93, and Bloco
  // puts 093 in front.
  std::string sBloco = std::string(1, cModo) + "01" + std::string(32, '0') + "16" + "5499990000000025   " +
                       std::to_string(iDeclaradas);
  for (int i = 0; i < iEntradas; ++i) sBloco += "0412" + std::string("DIGITE A SENHA") + std::string(18, ' ');
  return "GPN" + Bloco(sBloco);
}

// Chip step input of 86 characters (no acquirer data) with the PIN asked or not, and the tag lists.
std::string ComandoChip(char cPedeSenha, const std::string& sTags = "0029F26") {
  // The amount, 12345 in twelve digits, comes first and is looked for again in field 55 by the
  // Chip test. cPedeSenha lands at offset 26, after 12 + 12 + 2 characters.
  const std::string sBloco = std::string("000000012345") + "000000000000" + "00" + cPedeSenha + "3" + "01" +
                             std::string(32, '0') + "1" + "00000000" + "00" + "00000000" + "00" + "000";
  // The three blocks are 086, 007 and 003 characters long. The default tag list says 002 for the
  // two bytes of 9F26; a list of 0039F26 announces three bytes but holds two, and is refused.
  return "GOC" + Bloco(sBloco) + Bloco(sTags) + Bloco("000");
}

Cartao CartaoDe(TipoCartao eTipo) {
  Cartao stCartao;
  stCartao.eTipo = eTipo;
  return stCartao;
}

// Each track is its real length and then its padded field: 2 + 76, 2 + 37 and 3 + 104 make 224
// characters, and the event digit in front brings the data to the 225 in the answer's header. The
// third track is empty, so its length is 000.
const std::string kTrilhasPadrao = "51" "B4999990000000015^CLIENTE/VIRTUAL^30121010000000000" + std::string(25, ' ') +
                                   "34" "4999990000000015=30121010000000000" + std::string(3, ' ') +
                                   "000" + std::string(104, ' ');

struct CasoInteracao {
  const char* pcNome;
  std::function<void(PinpadVirtual&)> preparar;
  std::string sComando;
  std::string sResposta;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure instead of a dump of the struct's bytes.
void PrintTo(const CasoInteracao& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// Stands for a case without setup. The test calls preparar unconditionally, and an empty
// std::function would throw std::bad_function_call.
void Nada(PinpadVirtual&) {}

class Interacao : public PinpadTeste, public ::testing::WithParamInterface<CasoInteracao> {};

TEST_P(Interacao, RespondeOQueAPessoaFez) {
  GetParam().preparar(*m_pPinpad);
  EXPECT_EQ(Payload(Trocar(GetParam().sComando)), GetParam().sResposta);
}

// An answer here is the mnemonic, three status digits and, when the status is 000, three length
// digits and that much data; a refusal such as GPN011 ends after the status. A CKE request has one
// digit per watched source, in the order key, magnetic, chip, contactless, and its answer starts
// with the event digit. So 1100 with a chip card gives the key event, because the third digit is
// 0.
INSTANTIATE_TEST_SUITE_P(
    Interacao, Interacao,
    ::testing::Values(
        CasoInteracao{"tecla_padrao", Nada, "GKY", "GKY000000"},
        CasoInteracao{"tecla_anula", [](PinpadVirtual& p) { p.DefinirTecla(Tecla::Anula); }, "GKY000", "GKY013"},
        CasoInteracao{"tecla_f2", [](PinpadVirtual& p) { p.DefinirTecla(Tecla::F2); }, "GKY", "GKY005"},
        CasoInteracao{"senha_chave_mestra", Nada, ComandoSenha('0', 1, 1),
                      "GPN000036A1B2C3D4E5F60718" + std::string(20, ' ')},
        CasoInteracao{"senha_dukpt_do_cenario", [](PinpadVirtual& p) { p.DefinirSenha("0011223344556677", ""); },
                      ComandoSenha('3', 2, 2), "GPN0000360011223344556677FFFF9876543210E00001"},
        CasoInteracao{"senha_ksn_do_cenario",
                      [](PinpadVirtual& p) { p.DefinirSenha("0011223344556677", "FFFF0000000000200002"); },
                      ComandoSenha('1', 0, 0), "GPN0000360011223344556677FFFF0000000000200002"},
        CasoInteracao{"senha_entradas_a_menos", Nada, ComandoSenha('0', 1, 2), "GPN011"},
        CasoInteracao{"remocao", Nada, "RMC" + Bloco("RETIRE O CARTAO" + std::string(17, ' ')), "RMC000000"},
        CasoInteracao{"evento_tecla", Nada, "CKE" + Bloco("100"), "CKE0000030" "00"},
        CasoInteracao{"evento_tecla_do_cenario", [](PinpadVirtual& p) { p.DefinirTecla(Tecla::F1); },
                      "CKE" + Bloco("1000"), "CKE0000030" "04"},
        CasoInteracao{"evento_cartao_magnetico", Nada, "CKE" + Bloco("111"), "CKE000225" "1" + kTrilhasPadrao},
        CasoInteracao{"evento_cartao_chip", [](PinpadVirtual& p) { p.DefinirCartao(CartaoDe(TipoCartao::Chip)); },
                      "CKE" + Bloco("1110"), "CKE000002" "21"},
        CasoInteracao{"evento_chip_nao_vigiado_da_tecla",
                      [](PinpadVirtual& p) { p.DefinirCartao(CartaoDe(TipoCartao::Chip)); }, "CKE" + Bloco("1100"),
                      "CKE0000030" "00"},
        CasoInteracao{"evento_do_cenario", [](PinpadVirtual& p) { p.DefinirEvento(Evento::SemContato); },
                      "CKE" + Bloco("0001"), "CKE000002" "31"},
        CasoInteracao{"evento_nada_vigiado", Nada, "CKE" + Bloco("000"), "CKE011"},
        CasoInteracao{"generico_ecoa", Nada, "GEN" + Bloco("00" "005" "K1ABC"), "GEN000008" "005K1ABC"},
        CasoInteracao{"generico_tamanho_errado", Nada, "GEN" + Bloco("00" "009" "K1"), "GEN011"},
        CasoInteracao{"status_do_cenario_mantido", [](PinpadVirtual& p) { p.DefinirResposta("GPN", {13, "", 0}); },
                      ComandoSenha('0', 1, 1), "GPN013"},
        CasoInteracao{"chip_do_cenario",
                      [](PinpadVirtual& p) {
                        // With no online PIN, the PIN block and serial number are 36 blanks. The
                        // field 55 set here has 8 hex digits, so its length is written as 004
                        // bytes, and 6 + 36 + 3 + 8 + 3 gives the 56 in the header.
                        ResultadoChip stChip;
                        stChip.sDecisao = "0";
                        stChip.sSenhaOnline = "0";
                        stChip.sCampo55 = "9F270140";
                        p.DefinirResultadoChip(stChip);
                      },
                      ComandoChip('1'), "GOC000056" "000000" + std::string(36, ' ') + "004" "9F270140" "000"},
        CasoInteracao{"chip_lista_de_tags_errada", Nada, ComandoChip('1', "0039F26"), "GOC011"},
        CasoInteracao{"fim_chip_negado_pelo_host", Nada, "FNC" + Bloco("0005" "000" "000") + Bloco("000"),
                      "FNC000050" "1022" "9F270100" "9F26088170F6E5D4C3B2A1" "95050000008000" "00"},
        CasoInteracao{"fim_chip_decisao_do_cenario",
                      [](PinpadVirtual& p) {
                        // The request carries 0000 and not the 0005 of the refused case above, yet
                        // the answer is the same: sDecisaoFinal overrides the host's result. In
                        // 1022 the 1 is the decision and 022 the bytes of tags, 44 hex digits.
                        ResultadoChip stChip;
                        stChip.sDecisaoFinal = "1";
                        p.DefinirResultadoChip(stChip);
                      },
                      "FNC" + Bloco("0000" "001" "AB" "000") + Bloco("000"),
                      "FNC000050" "1022" "9F270100" "9F26088170F6E5D4C3B2A1" "95050000008000" "00"},
        CasoInteracao{"fim_chip_com_scripts_do_emissor",
                      [](PinpadVirtual& p) {
                        ResultadoChip stChip;
                        // Ten hex digits are five bytes, so 05 goes in front of them and the data
                        // grows from 50 to 60 characters.
                        stChip.sScriptsEmissor = "2000000000";
                        p.DefinirResultadoChip(stChip);
                      },
                      "FNC" + Bloco("0000" "000" "000") + Bloco("000"),
                      "FNC000060" "0022" "9F270140" "9F26088170F6E5D4C3B2A1" "95050000008000" "05" "2000000000"},
        CasoInteracao{"cifra", Nada, "ENB" + Bloco("301" + std::string(32, 'W') + "0123456789ABCDEF"),
                      "ENB000016" "3A7F0C91D25B6E48"},
        CasoInteracao{"cifra_entrada_curta", Nada, "ENB" + Bloco("301"), "ENB011"},
        CasoInteracao{"dukpt", Nada, "GDU" + Bloco("301"), "GDU000020" "FFFF9876543210E00001"},
        CasoInteracao{"dukpt_senha_do_cenario", [](PinpadVirtual& p) { p.DefinirSenha("0011223344556677", "KSN00000000000000042"); },
                      "GDU" + Bloco("101"), "GDU000020" "KSN00000000000000042"},
        CasoInteracao{"dukpt_modo_sem_ksn", Nada, "GDU" + Bloco("201"), "GDU000020" + std::string(20, ' ')},
        CasoInteracao{"chave_de_trabalho", Nada, "DWK" + Bloco("1301" + std::string(32, 'K')), "DWK000000"},
        CasoInteracao{"chave_de_trabalho_outra_modalidade", Nada, "DWK" + Bloco("2" + std::string(262, ' ')), "DWK000000"},
        CasoInteracao{"chave_de_trabalho_tamanho_errado", Nada, "DWK" + Bloco("1301"), "DWK011"},
        CasoInteracao{"chip_direto_comando", Nada, "CHP" + Bloco("12002AABB"), "CHP000007" "002" "9000"},
        CasoInteracao{"chip_direto_liga_o_cartao", Nada, "CHP" + Bloco("11000"), "CHP000003" "000"}),
    [](const auto& info) { return std::string(info.param.pcNome); });

class Chip : public PinpadTeste {};

TEST_F(Chip, DecisaoPadraoVaiAoHostComSenhaOnlineECampo55DoValor) {
  const std::string sResposta = Payload(Trocar(ComandoChip('1')));
  // This has to be fatal: a refused command answers six characters, and the substr(9) that follows
  // would throw std::out_of_range on them.
  ASSERT_EQ(sResposta.substr(0, 6), "GOC000") << sResposta;
  const std::string sDados = sResposta.substr(9);
  // to_string adds no leading zeros, so this matches the three-digit length only for data of 100
  // to 999 characters.
  EXPECT_EQ(sResposta.substr(6, 3), std::to_string(sDados.size()));
  EXPECT_EQ(sDados.substr(0, 42), "200001" "A1B2C3D4E5F60718" "FFFF9876543210E00001");
  const std::size_t iBytes = std::stoul(sDados.substr(42, 3));
  // The length of field 55 counts bytes, and each byte takes two characters. The 45 is the 42
  // already compared plus the three length digits. The check is fatal because the slices below
  // rely on this size.
  ASSERT_EQ(sDados.size(), 45 + 2 * iBytes + 3) << "field 55, then an empty acquirer block";
  const std::string sCampo55 = sDados.substr(45, 2 * iBytes);
  EXPECT_NE(sCampo55.find("9F0206000000012345"), std::string::npos) << "the amount of the request: " << sCampo55;
  EXPECT_NE(sCampo55.find("9F2701" "80"), std::string::npos) << "a request for authorization";
  EXPECT_NE(sCampo55.find("9F3403" "420300"), std::string::npos) << "online PIN as the verification";
  EXPECT_EQ(sDados.substr(sDados.size() - 3), "000");

  // The same pad runs a second command in which only the PIN flag differs: the last of the six
  // digits turns to 0 and the 36 characters after it are blank.
  const std::string sSemSenha = Payload(Trocar(ComandoChip('0'))).substr(9);
  EXPECT_EQ(sSemSenha.substr(0, 42), "200000" + std::string(36, ' ')) << "no PIN asked: no PIN block";
}

TEST(InteracaoValores, ValoresQueNaoCabemSaoRecusados) {
  const auto pasta = PastaTemporaria("pinpad-interacao");
  PinpadVirtual pinpad({(pasta / "COM1").string(), "", false});
  // One reason per call: too few digits, sixteen characters that are not all hex, and a serial
  // number shorter than twenty.
  EXPECT_THROW(pinpad.DefinirSenha("0011", ""), std::invalid_argument);
  EXPECT_THROW(pinpad.DefinirSenha("00112233445566GG", ""), std::invalid_argument);
  EXPECT_THROW(pinpad.DefinirSenha("0011223344556677", "CURTO"), std::invalid_argument);
  ResultadoChip stChip;
  stChip.sDecisao = "22";
  EXPECT_THROW(pinpad.DefinirResultadoChip(stChip), std::invalid_argument);
  // Without this reset the bad sDecisao would remain, and the next call could throw for it instead
  // of for the odd number of hex digits.
  stChip = ResultadoChip{};
  stChip.sCampo55 = "9F2";
  EXPECT_THROW(pinpad.DefinirResultadoChip(stChip), std::invalid_argument);
  std::filesystem::remove_all(pasta);
}

// The blocking commands whose prompts the host shows: notifications before the answer, gone on CAN.
struct CasoNotificado {
  const char* pcNome;
  std::string sMnemonico;
  std::string sComando;
};
void PrintTo(const CasoNotificado& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class Notificado : public PinpadTeste, public ::testing::WithParamInterface<CasoNotificado> {};

TEST_P(Notificado, NotificacoesAntesDaRespostaFinal) {
  m_pPinpad->DefinirNotificacoes(GetParam().sMnemonico, {"PRIMEIRA", "SEGUNDA"}, 20);
  // LerAteQuadro stops at the end of one frame, so the exchange returns the ACK with the first
  // notification only, and each later frame needs its own read. The text is padded to 32
  // characters: 8 + 24 here, 7 + 25 below.
  EXPECT_EQ(Trocar(GetParam().sComando), kAck + Quadro("NTM000032PRIMEIRA" + std::string(24, ' ')));
  EXPECT_EQ(m_pHost->LerAteQuadro(), Quadro("NTM000032SEGUNDA" + std::string(25, ' ')));
  EXPECT_EQ(Payload(m_pHost->LerAteQuadro()).substr(0, 6), GetParam().sMnemonico + "000");
}

TEST_P(Notificado, CanDerrubaAsNotificacoesPendentes) {
  // The 400, against 20 in the test above, leaves time for CAN to arrive before the first
  // notification; otherwise that frame would come ahead of the EOT.
  m_pPinpad->DefinirNotificacoes(GetParam().sMnemonico, {"PRIMEIRA", "SEGUNDA"}, 400);
  m_pHost->Enviar(Quadro(GetParam().sComando));
  // Taking the ACK first makes sure the command was accepted before CAN is sent, and leaves EOT as
  // the next byte expected.
  EXPECT_EQ(m_pHost->Ler(1), kAck);
  m_pHost->Enviar(kCan);
  EXPECT_EQ(m_pHost->Ler(1), kEot);
  EXPECT_EQ(m_pHost->LerAteSilencio(600), "") << "no notification and no answer after the cancel";
}

INSTANTIATE_TEST_SUITE_P(Interacao, Notificado,
                         ::testing::Values(CasoNotificado{"leitura", "GCR", ComandoLeitura()},
                                           CasoNotificado{"senha", "GPN", ComandoSenha('0', 1, 1)},
                                           CasoNotificado{"chip", "GOC", ComandoChip('1')},
                                           CasoNotificado{"generico", "GEN", "GEN" + Bloco("00" "002" "K3")}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
}  // namespace testes
