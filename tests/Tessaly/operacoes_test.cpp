// The card, chip, PIN, key, event, information and table operations against the Pinvex stand-in: the
// requests byte for byte, the answers cut into the host's records, the trace and the recorder.
#include <cstring>
#include <functional>

#include "DLL/Tessaly/Campos.h"
#include "DLL/Tessaly/Tessaly.h"
#include "tests/Tessaly/tessaly_fixture.h"

namespace testetessaly {
namespace {

// This three-byte mark separates the fields inside one recorded entry. The expected entries below
// are built with it, and the replayed ones are cut at it, so the position of a field between two
// marks carries meaning even when the field is empty.
const std::string S = "\xA7\xA7\xA7";

// Pads with blanks on the right to the fixed width of a field; "5499990000000025" in a field of 19
// gains three blanks.
std::string Campo(const std::string& s, std::size_t n) { return tessaly::CompletaComBrancos(s, n); }

// The 1341 characters of a card reading's answer.
std::string RespostaCartao(const std::string& sTipo) {
  // The widths must add up to the size of the host's record, because the tests compare the two
  // byte for byte: 342 characters of fixed fields, then 999 of acquirer data, give 1341. The
  // length fields describe what follows them: "34" for the track 2 text inside its 37 characters,
  // "16" for the card number inside its 19, and "070" for the 70 letters D inside the last 999.
  return sTipo + "0" "01" "01" "02" + "00" + Campo("", 76) + "34" + Campo("5499990000000025=30122010000000000", 37) +
         "000" + Campo("", 104) + "16" + Campo("5499990000000025", 19) + "01" + Campo("CREDITO", 16) + "201" +
         Campo("CLIENTE/VIRTUAL", 26) + "301231" + "00" + Campo("", 19) + "00000000" + "076" + "070" +
         Campo(std::string(70, 'D'), 999);
}

// The same 38 characters stand in ENTRADA_LEITURA below. The tests compare the request with that
// constant, so both must change together. They cut as 01, 99, 000000001234, 261214, 153000 and
// 2612140001, which the trace test names field by field.
PP_STARTGETCARD_PARAM EntradaLeitura() { return RegistroDoTexto<PP_STARTGETCARD_PARAM>("0199000000001234261214153000" "2612140001"); }
const std::string ENTRADA_LEITURA = "0199000000001234261214153000" "2612140001";

// The count is separate from the list on purpose: the test's list has two entries, and iQtd may
// ask for fewer or more. sEsperado is what must follow the fixed record: two digits of count, then
// four characters per entry.
struct CasoLista {
  const char* pcNome;
  int iQtd;
  bool bComLista;
  std::string sEsperado;
};

// TEST_P needs a fixture that is both a test and a parameter source, so each parameterised class
// here joins the common fixture with WithParamInterface of its own case type.
class RequisicaoLeitura : public TessalyComEspiao, public ::testing::WithParamInterface<CasoLista> {};

// The connection text travels as an argument of its own, while the record and the list are joined
// into one. The recorder gets the two arguments joined by the separator, and the same data appears
// in the entry (E) and exit (S) records because this call returns no data.
TEST_P(RequisicaoLeitura, ContagemEItensDaLista) {
  const CasoLista& c = GetParam();
  const std::vector<std::string> vsLista = {"0101", "0202"};
  const char* pcSrvConPar = "host=127.0.0.1";
  EXPECT_EQ(pinpad->PP_StartGetCard(pcSrvConPar, EntradaLeitura(), c.iQtd, c.bComLista ? &vsLista : nullptr), 0);
  const auto vChamadas = espiao->Chamadas("PP_StartGetCard");
  ASSERT_EQ(vChamadas.size(), 1u);
  EXPECT_EQ(vChamadas[0].vsArgumentos, (std::vector<std::string>{pcSrvConPar, ENTRADA_LEITURA + c.sEsperado}));
  const std::string sDados = std::string(pcSrvConPar) + S + ENTRADA_LEITURA + c.sEsperado;
  EXPECT_EQ(gravador.vRegistros, (std::vector<RegistroGravado>{{"PIN", "PP_StartGetCard", "E", "0", sDados},
                                                               {"PIN", "PP_StartGetCard", "S", "0", sDados}}));
}

// Without a list the count 5 goes out as "00", and a count of 0 drops a list that was given. With
// three asked and two given, the request is "03", eight characters of entries and four blanks.
// With 99 it is 2 + 8 + 97 * 4 = 398 characters.
INSTANTIATE_TEST_SUITE_P(Casos, RequisicaoLeitura,
                         ::testing::Values(CasoLista{"SemLista", 5, false, "00"},
                                           // Pinvex sends as many entries as the count says: the missing
                                           // ones go as blanks of this request, not as bytes behind it.
                                           CasoLista{"TresComDoisItens", 3, true, "03" "0101" "0202" "    "},
                                           CasoLista{"NoventaENoveComDoisItens", 99, true,
                                                     "99" "0101" "0202" + std::string(97 * 4, ' ')},
                                           CasoLista{"ZeroComDoisItens", 0, true, "00"}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(TessalyComEspiao, InicioDaLeituraNoTrace) {
  const std::vector<std::string> vsLista = {"0101"};
  // A prepared answer holds the return code, the data and the notification text. Several answers
  // for one function are handed out in the order they were queued, which later tests use to play a
  // pending call followed by a finished one.
  espiao->Responder("PP_StartGetCard", {10, "", ""});
  EXPECT_EQ(pinpad->PP_StartGetCard("ctx", EntradaLeitura(), 1, &vsLista), 10);
  EXPECT_EQ(trace.Dados(), (std::vector<std::string>{
                               "Tessa-PP_StartGetCard(...........)", "Tessa-psSrvConPar = ctx",
                               "Tessa-stInput.IdRedeAdquirente = 01", "Tessa-stInput.TipoAplicacao = 99",
                               "Tessa-stInput.ValorInicial = 000000001234", "Tessa-stInput.DataTransacao = 261214",
                               "Tessa-stInput.HoraTransacao = 153000", "Tessa-stInput.TimeStamp = 2612140001",
                               "Tessa-iQtdEntradasLista = 1", "Tessa-oListaIdRede_IndTab->Strings[0] = 0101",
                               "Tessa-psSrvConPar = ctx, cParametros=" + ENTRADA_LEITURA + "01" "0101",
                               "Tessa-retorno de PP_StartGetCard    = 10"}));
  // The return code 10 must reach four places unchanged: the caller, the last trace line, the exit
  // record and UltimoErro.
  EXPECT_EQ(gravador.vRegistros.back().sRetorno, "10");
  EXPECT_EQ(pinpad->UltimoErro(), 10);
}

// One successful reading checked at all its outputs: the host's record, the length and text of the
// acquirer data, the contact chip flag, the trace and the recorder.
TEST_F(TessalyComEspiao, LeituraDeChipCortaOsCamposEMascaraOTrace) {
  espiao->Responder("PP_GetCard", {0, RespostaCartao("03"), ""});
  PP_GETCARD_PARAM stCartao;
  // The starting value cannot come from the answer, so a length that was not written would show up
  // in the comparison with 70.
  int iTamDados = -1;
  char acDados[999];
  char acAviso[33] = "x";
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTamDados, acDados, 7, acAviso), 0);
  EXPECT_EQ(espiao->Chamadas("PP_GetCard").at(0).vsArgumentos[0], "7");
  // The record is compared as raw bytes over its whole size, which works only while it is made of
  // character fields that add up to 1341 without padding.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&stCartao), sizeof stCartao), RespostaCartao("03"));
  EXPECT_EQ(iTamDados, 70);
  // The text is built with an explicit length because 999 characters of data leave no room for a
  // terminator in this buffer.
  EXPECT_EQ(std::string(acDados, 70), std::string(70, 'D'));
  EXPECT_TRUE(pinpad->CartaoChipContato());
  const auto vsDados = trace.Dados();
  ASSERT_EQ(vsDados.size(), 26u);
  EXPECT_EQ(vsDados[1], "Tessa-stOutput->TipoCartao                   = 03 (EMV)");
  // Masking keeps the first six and last four digits of the card number and the '=' of track 2,
  // and replaces each digit after it. The three blanks at the end are the field's padding from 34
  // to 37, so the masked text keeps the field's width.
  EXPECT_EQ(vsDados[9], "Tessa-stOutput->Trilha2                      = 549999******0025=*****************   ");
  EXPECT_EQ(vsDados[13], "Tessa-stOutput->PAN                          = 549999******0025   ");
  EXPECT_EQ(vsDados[16], "Tessa-stOutput->ServiceCode                  = ***");
  EXPECT_EQ(vsDados[18], "Tessa-stOutput->ApplicationExpirationDate    = ******");
  // The trace shows a cut of the acquirer data, 66 of the 70 characters, while the host's buffer
  // above received all 70.
  EXPECT_EQ(vsDados[24], "Tessa-stOutput->DadosRedeAdquirente(66bytes) = " + std::string(66, 'D'));
  EXPECT_EQ(vsDados[25], "Tessa-retorno de PP_GetCard    = 0");
  // The exit record is the whole card record, then two separators with nothing behind either of
  // them. The last part is where a notification would stand, and the replay test feeds a reading
  // back in this same form.
  const std::string sGravado = RespostaCartao("03") + S + S;
  EXPECT_EQ(gravador.vRegistros, (std::vector<RegistroGravado>{{"PIN", "PP_GetCard", "E", "0", ""},
                                                               {"PIN", "PP_GetCard", "S", "0", sGravado}}));
}

struct CasoTipoCartao {
  std::string sTipo;
  std::string sNome;
  bool bChipContato;
};

class TipoCartao : public TessalyComEspiao, public ::testing::WithParamInterface<CasoTipoCartao> {};

// The two-digit type at the start of the answer decides both the name in the trace and the contact
// chip flag. The notification pointer is null here, so the call must also work without a
// notification area.
TEST_P(TipoCartao, NomeNoTraceEChipDeContato) {
  espiao->Responder("PP_GetCard", {0, RespostaCartao(GetParam().sTipo), ""});
  PP_GETCARD_PARAM stCartao;
  int iTam;
  char acDados[999];
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, nullptr), 0);
  EXPECT_EQ(trace.Dados().at(1), "Tessa-stOutput->TipoCartao                   = " + GetParam().sTipo + " (" + GetParam().sNome + ")");
  EXPECT_EQ(pinpad->CartaoChipContato(), GetParam().bChipContato);
}

// Of these codes 01, 02 and 04 count as a contact chip; 03 does too and is covered by the full
// reading above. Codes 05 and 06 name a chip but have no contact, so they give false. A code
// outside the table, numeric or not, becomes "Desconhecido" and also gives false. The escape \xE9
// is the one-byte form of the accented letter and ends before the 't', which is no hexadecimal
// digit.
INSTANTIATE_TEST_SUITE_P(Tipos, TipoCartao,
                         ::testing::Values(CasoTipoCartao{"00", "Magn\xE9tico", false},
                                           CasoTipoCartao{"01", "Moedeiro Visa Cash sobre TIBC v1", true},
                                           CasoTipoCartao{"02", "Moedeiro Visa Cash sobre TIBC v1", true},
                                           CasoTipoCartao{"04", "Easy-Entry sobre TIBC v1", true},
                                           CasoTipoCartao{"05", "Chip sem contato simulando tarja", false},
                                           CasoTipoCartao{"06", "EMV sem contato", false},
                                           CasoTipoCartao{"07", "Desconhecido", false},
                                           CasoTipoCartao{"XX", "Desconhecido", false}));

// Return code 1 means the reading is still going on. The host may poll with the same buffers many
// times, so nothing in them may change before the final answer; the markers 'k', -7 and "intacto"
// would reveal a write. The trace gets a single line, at level 8, and none of the record's fields.
TEST_F(TessalyComEspiao, LeituraEmAndamentoNaoMexeNosBuffersDoHost) {
  espiao->Responder("PP_GetCard", {1, "", ""});
  PP_GETCARD_PARAM stCartao;
  std::memset(&stCartao, 'k', sizeof stCartao);
  int iTam = -7;
  char acDados[999] = "intacto";
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, nullptr), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&stCartao), sizeof stCartao), std::string(sizeof stCartao, 'k'));
  EXPECT_EQ(iTam, -7);
  EXPECT_STREQ(acDados, "intacto");
  EXPECT_EQ(trace.vLinhas.back(), (LinhaTrace{8, "Tessa-retorno de PP_GetCard    = 1"}));
  EXPECT_EQ(trace.Dados().size(), 1u);
}

// Return code 2 brings a notification and no card. The text of 24 characters is padded to 32 and
// terminated, so the host's area must hold 33 bytes.
TEST_F(TessalyComEspiao, AvisoDaLeituraTerminadoEGravado) {
  espiao->Responder("PP_GetCard", {2, "", "INSIRA OU PASSE O CARTAO"});
  PP_GETCARD_PARAM stCartao;
  int iTam;
  char acDados[999];
  char acAviso[40];
  // Filling all 40 bytes with 'k' makes the terminator visible: if byte 32 were not set to zero,
  // the text read back would run on into the k's.
  std::memset(acAviso, 'k', sizeof acAviso);
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, acAviso), 2);
  const std::string sAviso = Campo("INSIRA OU PASSE O CARTAO", 32);
  EXPECT_EQ(std::string(acAviso), sAviso);
  EXPECT_EQ(gravador.vRegistros.back(), (RegistroGravado{"PIN", "PP_GetCard", "S", "2", S + S + sAviso}));
}

// In a replay the notification is found by counting the parts between separators, and two layouts
// are accepted. With five parts, as in the first entry, it is the fifth; with three, as in the
// second, it is the third. The third entry splits into four parts, so the notification comes out
// empty while the return code 2 is still delivered. The last entry is a finished reading and fills
// the record as a live one would.
TEST_F(TessalyComEspiao, LeituraReproduzidaComEComSeuAviso) {
  gravador.bReproduzindo = true;
  gravador.dReproducao = {{"PIN", "PP_GetCard", "S", "2", S + S + "x" + S + "y" + S + "PROCESSANDO"},
                          {"PIN", "PP_GetCard", "S", "2", S + S + "GRAVADO AQUI"},
                          {"PIN", "PP_GetCard", "S", "2", S + "x" + S + "y" + S},
                          {"PIN", "PP_GetCard", "S", "0", RespostaCartao("06") + S + S}};
  PP_GETCARD_PARAM stCartao;
  int iTam;
  char acDados[999];
  char acAviso[33];
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, acAviso), 2);
  EXPECT_STREQ(acAviso, "PROCESSANDO");
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, acAviso), 2);
  EXPECT_STREQ(acAviso, "GRAVADO AQUI") << "as this library records a notification";
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, acAviso), 2);
  EXPECT_STREQ(acAviso, "") << "neither layout";
  EXPECT_EQ(pinpad->PP_GetCard(&stCartao, &iTam, acDados, 0, acAviso), 0);
  EXPECT_EQ(std::string(stCartao.TipoCartao, 2), "06");
  EXPECT_EQ(iTam, 70);
  EXPECT_FALSE(pinpad->CartaoChipContato());
  // A replayed call must not touch Pinvex at all, and the recorder must have found an entry for
  // each of the four calls.
  EXPECT_TRUE(espiao->vChamadas.empty());
  EXPECT_EQ(gravador.iFalhas, 0);
}

// Builds the chip input in two steps: the fixed fields come from 86 characters of text, and the
// two tag lists are set as a size and a pointer. The record keeps only the pointers, so the texts
// must outlive it; the callers pass literals or null.
PP_STARTGOONCHIP_PARAM EntradaChip(int iTamTags, const char* pcTags, int iTamOpc, const char* pcOpc) {
  auto s = RegistroDoTexto<PP_STARTGOONCHIP_PARAM>("000000001234" "000000000000" "0" "1" "1" "3" "01" +
                                             std::string(32, 'C') + "1" "00000000" "00" "00000000" "00" "000");
  s.iTamTags = iTamTags;
  s.Tags = pcTags;
  s.iTamTagsOpt = iTamOpc;
  s.TagsOptAux = pcOpc;
  return s;
}

// The size of a tag list counts bytes, and each byte is two hexadecimal characters. Size 2
// therefore takes "9F27" from "9F279F26EXTRA" and sends "0029F27"; what lies behind is ignored, in
// the trace as well. An empty list with a null pointer goes as "000".
TEST_F(TessalyComEspiao, InicioDoChipMandaAsListasComSeusTamanhos) {
  const auto stEntrada = EntradaChip(2, "9F279F26EXTRA", 0, nullptr);
  EXPECT_EQ(pinpad->PP_StartGoOnChip(stEntrada), 0);
  const auto vChamadas = espiao->Chamadas("PP_StartGoOnChip");
  ASSERT_EQ(vChamadas.size(), 1u);
  // The first argument is a fixed 1085 bytes starting at NovoValorTransacao: the 86 characters
  // that EntradaChip writes and the 999 behind them. The tag lists go as arguments of their own.
  EXPECT_EQ(vChamadas[0].vsArgumentos,
            (std::vector<std::string>{std::string(stEntrada.NovoValorTransacao, 1085), "0029F27", "000"}));
  const auto vsDados = trace.Dados();
  ASSERT_EQ(vsDados.size(), 20u);
  EXPECT_EQ(vsDados[0], "Tessa-PP_StartGoOnChip(...........)");
  EXPECT_EQ(vsDados[8], "Tessa-stParamInput->WorkingKey               = ******") << "no key reaches the trace";
  EXPECT_EQ(vsDados[14], "Tessa-stParamInput->TamDadosRedeAdquirente   = 000");
  EXPECT_EQ(vsDados[15], "Tessa-stParamInput->iTamTags                 = 2");
  EXPECT_EQ(vsDados[16], "Tessa-stParamInput->Tags                     = 9F27");
  EXPECT_EQ(vsDados[19], "Tessa-retorno de StartGoOnChip    = 0");
}

// Decision, PIN block, KSN, field 55 of 45 bytes, then acquirer data the object does not read.
const std::string RESPOSTA_GO_ON_CHIP = std::string("200001") + "A1B2C3D4E5F60718" + "FFFF9876543210E00001" + "045" +
                                        std::string(90, 'E') + "005ABCDE";

// The decision record takes the first 42 characters (6 + 16 + 20). Then "045" announces 45 bytes
// of field 55, which are 90 characters, and the reported length counts characters. The text is
// newly allocated for the host, who must give it back through _LiberaTexto.
TEST_F(TessalyComEspiao, DecisaoDoChipComCampo55EmTextoNovo) {
  espiao->Responder("PP_GoOnChip", {0, RESPOSTA_GO_ON_CHIP, ""});
  PP_GOONCHIP_PARAM stDecisao;
  int iTam55 = -1, iTamDados = -1;
  char* pc55 = nullptr;
  // The address only serves as a recognisable non-null value: an assignment of any kind, even of
  // null, would be noticed by the comparison below, although the matching length is set to 0.
  char* pcDados = reinterpret_cast<char*>(&iTam55);  // must stay as it is
  EXPECT_EQ(pinpad->PP_GoOnChip(&stDecisao, &iTam55, &pc55, &iTamDados, &pcDados, nullptr), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&stDecisao), 42), RESPOSTA_GO_ON_CHIP.substr(0, 42));
  EXPECT_EQ(iTam55, 90);
  ASSERT_NE(pc55, nullptr);
  EXPECT_EQ(std::string(pc55), std::string(90, 'E'));
  _LiberaTexto(pc55);
  EXPECT_EQ(iTamDados, 0);
  EXPECT_EQ(pcDados, reinterpret_cast<char*>(&iTam55));
  const auto vsDados = trace.Dados();
  ASSERT_EQ(vsDados.size(), 14u);
  // The PIN block reaches the host's record but is starred in the trace, while the key serial
  // number beside it is shown in full.
  EXPECT_EQ(vsDados[7], "Tessa-stParamOutput->SenhaCriptografada        = ******");
  EXPECT_EQ(vsDados[8], "Tessa-stParamOutput->KeySerialNumberAndCounter = FFFF9876543210E00001");
  EXPECT_EQ(vsDados[12], "Tessa-stParamOutput->pcDadosRedeAdquirente     =");
  EXPECT_EQ(trace.vLinhas.back(), (LinhaTrace{8, "Tessa-retorno de GoOnChip    = 0"}));
}

// A field 55 length larger than the answer carries: the host gets what arrived, not blanks behind it.
TEST_F(TessalyComEspiao, Campo55LimitadoPelaResposta) {
  // "999" would stand for 1998 characters, but only 20 follow, so the length given to the host is
  // 20. The null pointers for the record and the acquirer data show that a host may leave out the
  // outputs it does not want.
  espiao->Responder("PP_GoOnChip", {0, RESPOSTA_GO_ON_CHIP.substr(0, 42) + "999" + std::string(20, 'E'), ""});
  int iTam55 = -1;
  char* pc55 = nullptr;
  EXPECT_EQ(pinpad->PP_GoOnChip(nullptr, &iTam55, &pc55, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(iTam55, 20);
  ASSERT_NE(pc55, nullptr);
  EXPECT_EQ(std::string(pc55, 20), std::string(20, 'E'));
  _LiberaTexto(pc55);
}

// A short answer leaves blanks, not zeros, in the host's decision record.
TEST_F(TessalyComEspiao, RespostaCurtaDoChipDeixaBrancos) {
  // Four characters arrive for a record of 42, so the other 38 must be blanks. The length of field
  // 55 is missing from the answer altogether and counts as 0.
  espiao->Responder("PP_GoOnChip", {0, "2000", ""});
  PP_GOONCHIP_PARAM stDecisao;
  int iTam55 = -1;
  char* pc55 = nullptr;
  EXPECT_EQ(pinpad->PP_GoOnChip(&stDecisao, &iTam55, &pc55, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&stDecisao), 42), "2000" + std::string(38, ' '));
  EXPECT_EQ(iTam55, 0);
  _LiberaTexto(pc55);
}

// A table record whose own length runs past the request would make Pinvex send what lies behind it.
TEST_F(TessalyComEspiao, RegistroDeTabelaMaiorQueARequisicaoNaoChegaAoPinvex) {
  // The three digits at the start of a table record count themselves: "300" claims 300 characters
  // where the request has 10. In the next call "005ab" takes five of the eight characters, and
  // "004" needs four where three are left. Both are refused with 11 before Pinvex is called.
  EXPECT_EQ(pinpad->PP_TableLoadRec(1, 10, "300ABCDEFG"), 11);
  EXPECT_EQ(pinpad->PP_TableLoadRec(2, 8, "005ab004"), 11) << "the second record's length is cut off";
  EXPECT_TRUE(espiao->Chamadas("PP_TableLoadRec").empty());
  EXPECT_EQ(pinpad->UltimoErro(), 11);
  // One character more completes the second record: 5 + 4 = 9. The request is the number of
  // records in two digits followed by the records unchanged.
  EXPECT_EQ(pinpad->PP_TableLoadRec(2, 9, "005ab004c"), 0);
  const auto vChamadas = espiao->Chamadas("PP_TableLoadRec");
  ASSERT_EQ(vChamadas.size(), 1u);
  EXPECT_EQ(vChamadas[0].vsArgumentos, std::vector<std::string>{"02005ab004c"});
}

// Field 55 and the card's answers may carry the card number and track 2 when the acquirer asks for them:
// the trace hides them as it hides the card record's, and the host still gets them whole.
TEST_F(TessalyComEspiao, CamposEmvNoTraceSemDadosDoCartao) {
  // The field is a sequence of tag, length and value: 9F27 with one byte, 5A (card number) with 8
  // bytes and 57 (track 2) with 16. With tags and lengths that makes 4 + 10 + 18 = 32 bytes, hence
  // the "032" in the answers below.
  const std::string sCampo55 = "9F2701805A0854999900000000255710" "5499990000000025D26122011234567F";
  // In the masked form the tags and lengths stay readable. The card number keeps six and four
  // digits in both places; behind it in track 2 the 14 digits become stars and the letters D and F
  // become Z, so the text keeps its length.
  const std::string sMascarado = "9F2701805A08549999******00255710" "549999******0025Z**************Z";
  espiao->Responder("PP_GoOnChip", {0, RESPOSTA_GO_ON_CHIP.substr(0, 42) + "032" + sCampo55, ""});
  int iTam55 = -1;
  char* pc55 = nullptr;
  ASSERT_EQ(pinpad->PP_GoOnChip(nullptr, &iTam55, &pc55, nullptr, nullptr, nullptr), 0);
  ASSERT_NE(pc55, nullptr);
  EXPECT_EQ(std::string(pc55), sCampo55);
  _LiberaTexto(pc55);
  // The same field goes in as the chip's data for the finish and comes back as the data for the
  // host, so this one call must mask it twice.
  espiao->Responder("PP_FinishChip", {0, "1" "032" + sCampo55 + "00", ""});
  int iDecisao = -1, iTamReq = -1, iTamScripts = -1;
  char* pcReq = nullptr;
  char* pcScripts = nullptr;
  ASSERT_EQ(pinpad->PP_FinishChip(RegistroDoTexto<PP_FINISHCHIP_PARAM>("0000"), 32, sCampo55.c_str(), 0, nullptr, 0,
                                  nullptr, &iDecisao, &iTamReq, &pcReq, &iTamScripts, &pcScripts),
            0);
  ASSERT_NE(pcReq, nullptr);
  EXPECT_EQ(std::string(pcReq), sCampo55);
  _LiberaTexto(pcReq);
  // A direct chip answer has the same structure: template 70 with 10 bytes, inside it tag 5A with
  // the 8 bytes of the card number, then the status 9000. The host gets it whole, the trace
  // masked.
  espiao->Responder("PP_ChipDirect", {0, "700A5A08" "5499990000000025" "9000", ""});
  char acSaida[64] = {};
  ASSERT_EQ(pinpad->PP_ChipDirect(RegistroDoTexto<PP_CHIPDIRECT_PARAM>("01000"), acSaida), 0);
  EXPECT_STREQ(acSaida, "700A5A0854999900000000259000");

  int iLinhas55 = 0;
  for (const auto& sLinha : trace.Dados()) {
    EXPECT_EQ(sLinha.find("5499990000000025"), std::string::npos) << sLinha;
    // The start of what follows the card number in track 2 is searched for separately, because
    // masking the number alone would still leave the expiry date in the trace.
    EXPECT_EQ(sLinha.find("D2612201"), std::string::npos) << sLinha;
    if (sLinha.find(sMascarado) != std::string::npos) ++iLinhas55;
  }
  EXPECT_EQ(iLinhas55, 3) << "field 55 of the chip step, of the finish and the data for the host";
  EXPECT_EQ(trace.Dados().back(), "Tessa-psOutput de PP_ChipDirect= 700A5A08549999******00259000");
}

// The answer carries a complete decision here, yet return code 1 alone decides: nothing is cut out
// of it, the outputs keep their values and no text is allocated.
TEST_F(TessalyComEspiao, ChipEmAndamentoNaoEscreveNada) {
  espiao->Responder("PP_GoOnChip", {1, RESPOSTA_GO_ON_CHIP, ""});
  int iTam55 = -1;
  char* pc55 = nullptr;
  EXPECT_EQ(pinpad->PP_GoOnChip(nullptr, &iTam55, &pc55, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(iTam55, -1);
  EXPECT_EQ(pc55, nullptr);
  EXPECT_EQ(trace.Dados(), std::vector<std::string>{"Tessa-retorno de GoOnChip    = 1"});
}

// iTam55 and iTamTags are sizes in bytes, so each stands for twice as many characters in the text
// beside it. sRequisicao and sTags are the two arguments Pinvex must receive.
struct CasoFimChip {
  const char* pcNome;
  int iTam55;
  const char* pc55;
  int iTamTags;
  const char* pcTags;
  std::string sRequisicao;
  std::string sTags;
};

class RequisicaoFimChip : public TessalyComEspiao, public ::testing::WithParamInterface<CasoFimChip> {};

// The acquirer data is always given as 12 bytes of "ignorado", and the expected requests still end
// in "000": it is not passed on. The request is the four characters of the record, the length and
// text of field 55, and that "000"; the tag list goes as a second argument.
TEST_P(RequisicaoFimChip, RespostaDoHostCampo55ETags) {
  const CasoFimChip& c = GetParam();
  int iDecisao, iTamReq, iTamScripts;
  char* pcReq = nullptr;
  char* pcScripts = nullptr;
  EXPECT_EQ(pinpad->PP_FinishChip(RegistroDoTexto<PP_FINISHCHIP_PARAM>("0100"), c.iTam55, c.pc55, 12, "ignorado", c.iTamTags,
                                  c.pcTags, &iDecisao, &iTamReq, &pcReq, &iTamScripts, &pcScripts),
            0);
  EXPECT_EQ(espiao->Chamadas("PP_FinishChip").at(0).vsArgumentos, (std::vector<std::string>{c.sRequisicao, c.sTags}));
}

// Size 2 takes "9F27" and leaves the "XX". Size 4 would need eight characters, but the text has
// four, so the length sent is corrected to "002" rather than promising bytes that are not there.
// Null and empty texts both go as "000".
INSTANTIATE_TEST_SUITE_P(Casos, RequisicaoFimChip,
                         ::testing::Values(CasoFimChip{"Vazio", 0, "", 0, "", "0100" "000" "000", "000"},
                                           CasoFimChip{"Com55ETags", 2, "9F27XX", 1, "95", "0100" "002" "9F27" "000", "00195"},
                                           CasoFimChip{"TextoMaisCurtoQueOTamanho", 4, "9F27", 0, nullptr, "0100" "002" "9F27" "000", "000"}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(TessalyComEspiao, RespostaDoFimDoChipEmTextosNovos) {
  // The parts are the decision "0", three digits of length with 3 bytes for the host, then two
  // digits of length with 4 bytes of scripts.
  espiao->Responder("PP_FinishChip", {0, "0" "003" "9F2701" "04" "ABCDEF12", ""});
  int iDecisao = -1, iTamReq = -1, iTamScripts = -1;
  char* pcReq = nullptr;
  char* pcScripts = nullptr;
  EXPECT_EQ(pinpad->PP_FinishChip(RegistroDoTexto<PP_FINISHCHIP_PARAM>("0000"), 0, nullptr, 0, nullptr, 0, nullptr, &iDecisao,
                                  &iTamReq, &pcReq, &iTamScripts, &pcScripts),
            0);
  EXPECT_EQ(iDecisao, 0);
  // This length counts bytes, 3 for the six characters of "9F2701", unlike the length of field 55
  // in PP_GoOnChip, which counts characters.
  EXPECT_EQ(iTamReq, 3);
  ASSERT_NE(pcReq, nullptr);
  EXPECT_STREQ(pcReq, "9F2701");
  EXPECT_EQ(iTamScripts, 4);
  ASSERT_NE(pcScripts, nullptr);
  EXPECT_STREQ(pcScripts, "ABCDEF12");
  _LiberaTexto(pcReq);
  _LiberaTexto(pcScripts);

  // Zero lengths must set both pointers to null. The variables still hold the addresses released
  // just above, so a call that left them alone would hand the host a dangling pointer.
  espiao->Responder("PP_FinishChip", {0, "1" "000" "00", ""});
  EXPECT_EQ(pinpad->PP_FinishChip(RegistroDoTexto<PP_FINISHCHIP_PARAM>("0000"), 0, nullptr, 0, nullptr, 0, nullptr, &iDecisao,
                                  &iTamReq, &pcReq, &iTamScripts, &pcScripts),
            0);
  EXPECT_EQ(iDecisao, 1);
  EXPECT_EQ(iTamReq, 0);
  EXPECT_EQ(pcReq, nullptr);
  EXPECT_EQ(iTamScripts, 0);
  EXPECT_EQ(pcScripts, nullptr);
}

TEST_F(TessalyComEspiao, RespostaCurtaDoFimDoChipFicaEmBrancosSemPassarDaArea) {
  // Two bytes are announced, which are four characters, and two arrive. Here the text keeps the
  // announced size and is filled with blanks, unlike field 55 in PP_GoOnChip, which shrinks to
  // what came. The missing script length counts as 0.
  espiao->Responder("PP_FinishChip", {0, "0" "002" "9F", ""});
  int iDecisao, iTamReq, iTamScripts = -1;
  char* pcReq = nullptr;
  char* pcScripts = nullptr;
  EXPECT_EQ(pinpad->PP_FinishChip(RegistroDoTexto<PP_FINISHCHIP_PARAM>("0000"), 0, nullptr, 0, nullptr, 0, nullptr, &iDecisao,
                                  &iTamReq, &pcReq, &iTamScripts, &pcScripts),
            0);
  ASSERT_NE(pcReq, nullptr);
  EXPECT_STREQ(pcReq, "9F  ");
  EXPECT_EQ(iTamScripts, 0);
  _LiberaTexto(pcReq);
}

// The text has 57 characters before the entries, then 36 for each of three PIN entries: minimum,
// maximum and a 32-character message. All three are filled whatever cQtd says, so a count of '0'
// shows that the count, and not the content, decides what is traced.
PP_STARTGETPIN_PARAM EntradaSenha(char cQtd) {
  std::string s = "3" "01" + std::string(32, 'W') + "16" + Campo("4111111111111111", 19) + std::string(1, cQtd);
  for (int i = 0; i < 3; ++i) s += "04" "12" + Campo("SENHA " + std::to_string(i), 32);
  return RegistroDoTexto<PP_STARTGETPIN_PARAM>(s);
}

TEST_F(TessalyComEspiao, InicioDaSenhaPassaORegistroEMascaraOCartao) {
  const auto stEntrada = EntradaSenha('3');
  EXPECT_EQ(pinpad->PP_StartGetPIN(stEntrada), 0);
  // The whole record of 381 bytes is passed as it stands, including the space behind the three
  // filled entries.
  EXPECT_EQ(espiao->Chamadas("PP_StartGetPIN").at(0).vsArgumentos[0], std::string(reinterpret_cast<const char*>(&stEntrada), 381));
  const auto vsDados = trace.Dados();
  // Seven lines come first, then three for each entry, then the return code. Index 10 is therefore
  // the first line of the second entry, and index 15 the last line of the third.
  ASSERT_EQ(vsDados.size(), 7u + 9u + 1u);
  EXPECT_EQ(vsDados[5], "Tessa-stInput.PAN                  = 411111******1111   ");
  EXPECT_EQ(vsDados[10], "Tessa-CP-TamanhoMinimo         = 04");
  EXPECT_EQ(vsDados[15], "Tessa-CP-Mensagem Display      = " + Campo("SENHA 2", 32));
  EsqueceTrace();
  EXPECT_EQ(pinpad->PP_StartGetPIN(EntradaSenha('0')), 0);
  EXPECT_EQ(trace.Dados().size(), 8u);
}

// The pending call leaves one line at level 8 and none at level 5; the finished one writes its
// whole block at level 5. The encrypted PIN reaches the host's record, but its trace line holds a
// fixed row of stars. An empty notification is traced as 32 blanks.
TEST_F(TessalyComEspiao, SenhaNuncaApareceNoTrace) {
  espiao->Responder("PP_GetPIN", {1, "", ""});
  espiao->Responder("PP_GetPIN", {0, "A1B2C3D4E5F60718" "FFFF9876543210E00001", ""});
  PP_GETPIN_PARAM stSenha;
  char acAviso[33] = {};
  EXPECT_EQ(pinpad->PP_GetPIN(&stSenha, acAviso), 1);
  EXPECT_EQ(trace.vLinhas.back(), (LinhaTrace{8, "Tessa-retorno de PP_GetPIN         = 1"}));
  EXPECT_EQ(trace.Textos(5).size(), 0u);
  EXPECT_EQ(pinpad->PP_GetPIN(&stSenha, acAviso), 0);
  EXPECT_EQ(std::string(stSenha.SenhaCriptografada, 16), "A1B2C3D4E5F60718");
  const auto vsDados = trace.Textos(5);
  EXPECT_EQ(vsDados, (std::vector<std::string>{
                         "Tessa-PP_GetPIN(PP_GETPIN_PARAM *stOutput   , char * psMsgNotify",
                         "Tessa-stOutput->SenhaCriptografada            = ******",
                         "Tessa-stOutput->KeySerialNumberAndCounter     = FFFF9876543210E00001",
                         "Tessa-psMsgNotify                             = " + std::string(32, ' '),
                         "Tessa-retorno de PP_GetPIN         = 0"}));
}

// The record of 1 + 2 + 32 + 16 = 51 characters must arrive unchanged, key and data included. The
// trace names the mode and the key index, stars the working key, and has no line for the data to
// encrypt or for the result.
TEST_F(TessalyComEspiao, CriptografiaEDukptPassamORegistroSemMostrarOsDados) {
  char acSaida[64] = {};
  espiao->Responder("PP_EncryptBuffer", {0, "0123456789ABCDEF", ""});
  EXPECT_EQ(pinpad->PP_EncryptBuffer(RegistroDoTexto<PP_ENCRYPTBUFFER_PARAM>("301" + std::string(32, 'W') + "FEDCBA9876543210"), acSaida), 0);
  EXPECT_EQ(espiao->Chamadas("PP_EncryptBuffer").at(0).vsArgumentos[0], "301" + std::string(32, 'W') + "FEDCBA9876543210");
  EXPECT_STREQ(acSaida, "0123456789ABCDEF");
  EXPECT_EQ(pinpad->PP_GetDUKPT(RegistroDoTexto<PP_GETDUKPT_PARAM>("302"), acSaida), 0);
  EXPECT_EQ(espiao->Chamadas("PP_GetDUKPT").at(0).vsArgumentos[0], "302");
  EXPECT_EQ(trace.Dados(), (std::vector<std::string>{
                               "Tessa-PP_EncryptBuffer(PP_ENCRYPTBUFFER_PARAM  stInput , char * psOutput)",
                               "Tessa-stInput.ModoCriptografia = 3", "Tessa-stInput.IndiceMasterKey = 01",
                               "Tessa-stInput.WorkingKey = ******",
                               "Tessa-retorno de PP_EncryptBuffer    = 0",
                               "Tessa-PP_GetDUKPT(PP_GETDUKPT_PARAM stInput , char * psOutput)",
                               "Tessa-stInput.ModoCriptografia = 3", "Tessa-stInput.IndiceMasterKey  = 02",
                               "Tessa-retorno de PP_GetDUKPT    = 0"}));
}

// The operations whose answer goes straight to the host: an answer longer than the host's documented area
// (a PIN pad that answers unlike its format, or a Pinvex that copies all it got) fills the area and not a
// byte after it.
struct CasoAreaDoHost {
  // iTamanho is the size of the area the host provides for this answer. The call is held as a
  // plain function pointer, which the lambdas below can become because they capture nothing.
  const char* pcNome;
  const char* pcFuncao;
  std::size_t iTamanho;
  int (*pChamar)(CTessaly& pinpad, char* psSaida);
};

// Without this function GoogleTest would print the case as raw bytes, pointers included, which say
// nothing and can change from run to run. It must stay in the namespace of the case type to be
// found.
void PrintTo(const CasoAreaDoHost& c, std::ostream* os) { *os << c.pcNome; }

class AreaDoHost : public TessalyComEspiao, public ::testing::WithParamInterface<CasoAreaDoHost> {};

// The area is followed by 64 guard characters. An answer of 999 must fill exactly iTamanho
// characters and leave the guard whole, so not even a terminator may be written behind the area.
TEST_P(AreaDoHost, RespostaLongaNaoPassaDaArea) {
  const auto& caso = GetParam();
  const std::string sResposta(999, 'R');
  espiao->Responder(caso.pcFuncao, {0, sResposta, ""});
  constexpr std::size_t GUARDA = 64;
  std::string sArea(caso.iTamanho + GUARDA, '#');
  EXPECT_EQ(caso.pChamar(*pinpad, sArea.data()), 0);
  EXPECT_EQ(sArea, std::string(caso.iTamanho, 'R') + std::string(GUARDA, '#'));
}

// For the direct chip command the area is as long as the answer, 999, so that case checks only
// that nothing is added behind it. The other three cut the answer to 16, 20 and 10.
INSTANTIATE_TEST_SUITE_P(
    Casos, AreaDoHost,
    ::testing::Values(
        CasoAreaDoHost{"EncryptBuffer", "PP_EncryptBuffer", 16,
                       [](CTessaly& p, char* s) {
                         return p.PP_EncryptBuffer(RegistroDoTexto<PP_ENCRYPTBUFFER_PARAM>("301"), s);
                       }},
        CasoAreaDoHost{"GetDUKPT", "PP_GetDUKPT", 20,
                       [](CTessaly& p, char* s) { return p.PP_GetDUKPT(RegistroDoTexto<PP_GETDUKPT_PARAM>("302"), s); }},
        CasoAreaDoHost{"GetTimeStamp", "PP_GetTimeStamp", 10,
                       [](CTessaly& p, char* s) { return p.PP_GetTimeStamp(1, s); }},
        CasoAreaDoHost{"ChipDirect", "PP_ChipDirect", 999,
                       [](CTessaly& p, char* s) {
                         return p.PP_ChipDirect(RegistroDoTexto<PP_CHIPDIRECT_PARAM>("01000"), s);
                       }}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// The answer of a direct chip command carries no terminator: the trace shows the answer, not what the
// host's area held after it.
TEST_F(TessalyComEspiao, ChipDiretoMostraSoARespostaNoTrace) {
  espiao->Responder("PP_ChipDirect", {0, "9000", ""});
  char acSaida[16];
  // No byte of the area is zero, so a trace that took it for a terminated text would show the x's
  // and read on past its end.
  std::memset(acSaida, 'x', sizeof acSaida);
  EXPECT_EQ(pinpad->PP_ChipDirect(RegistroDoTexto<PP_CHIPDIRECT_PARAM>("01000"), acSaida), 0);
  EXPECT_EQ(std::string(acSaida, sizeof acSaida), "9000" + std::string(12, 'x'));
  EXPECT_EQ(trace.Dados().back(), "Tessa-psOutput de PP_ChipDirect= 9000");
}

// The recorder keeps the modality and the full 256 bytes of the output area, once before the call
// and once after it. The area must therefore be readable over that whole size even before anything
// was written to it; the dots make both states visible.
TEST_F(TessalyComEspiao, ChaveDeTrabalhoPeloGravador) {
  char acSaida[256];
  std::memset(acSaida, '.', sizeof acSaida);
  espiao->Responder("PP_DefineWKPAN", {0, "OK123", ""});
  const auto stEntrada = RegistroDoTexto<PP_DEFINEWKPAN_PARAM>("1" "3" "07" + std::string(32, 'K'));
  EXPECT_EQ(pinpad->PP_DefineWKPAN(stEntrada, acSaida), 0);
  EXPECT_EQ(espiao->Chamadas("PP_DefineWKPAN").at(0).vsArgumentos[0], "1" "3" "07" + std::string(32, 'K'));
  // The live answer is copied without a terminator: the sixth character is still the dot from
  // before the call.
  EXPECT_EQ(std::string(acSaida, 6), "OK123.");
  EXPECT_EQ(gravador.vRegistros,
            (std::vector<RegistroGravado>{{"PIN", "PP_DefineWKPAN", "E", "0", "1" + S + std::string(256, '.')},
                                          {"PIN", "PP_DefineWKPAN", "S", "0", "1" + S + "OK123" + std::string(251, '.')}}));
  EXPECT_EQ(trace.Dados(), (std::vector<std::string>{"Tessa-PP_DefineWKPAN(..........)", "Tessa-Modalidade              = 1",
                                                     "Tessa-Modo Criptografia     = 3", "Tessa-Indice da Masterkey   = 0 7",
                                                     "Tessa-retorno de DefineWKPAN  = 0"}));
  // Modality 2 sends a request of 263 characters instead of 36 and writes three trace lines
  // instead of five. The trace is emptied first so that the count covers this call alone.
  EsqueceTrace();
  EXPECT_EQ(pinpad->PP_DefineWKPAN(RegistroDoTexto<PP_DEFINEWKPAN_PARAM>("2"), acSaida), 0);
  EXPECT_EQ(espiao->Chamadas("PP_DefineWKPAN").at(1).vsArgumentos[0].size(), 263u);
  EXPECT_EQ(trace.Dados().size(), 3u);

  gravador.ReproduzirGravacao();
  gravador.dReproducao = {{"PIN", "PP_DefineWKPAN", "S", "0", "1" + S + "REPRODUZIDO"}};
  EXPECT_EQ(pinpad->PP_DefineWKPAN(stEntrada, acSaida), 0);
  // The replayed text is terminated, unlike the live answer, or the dots left in the area would
  // follow it. The count of two calls below shows that this third one did not reach Pinvex.
  EXPECT_STREQ(acSaida, "REPRODUZIDO");
  EXPECT_EQ(espiao->Chamadas("PP_DefineWKPAN").size(), 2u);
}

struct CasoGenerico {
  const char* pcNome;
  std::string sRequisicao;
  std::vector<std::string> vsCampos;
};

class ComandoGenerico : public TessalyComEspiao, public ::testing::WithParamInterface<CasoGenerico> {};

// The two letters after the length select which fields the trace names. Only lines of level 5 are
// compared with the list; the return code comes last, at level 8.
TEST_P(ComandoGenerico, CamposDoCodigoNoTrace) {
  const CasoGenerico& c = GetParam();
  espiao->Responder("PP_StartGenericCmd", {0, "", ""});
  EXPECT_EQ(pinpad->PP_StartGenericCmd(RegistroDoTexto<PP_STARTGENERICCMD>(c.sRequisicao)), 0);
  EXPECT_EQ(espiao->Chamadas("PP_StartGenericCmd").at(0).vsArgumentos[0], c.sRequisicao);
  std::vector<std::string> vsEsperadas = {"Tessa-StartGenericCmd(PP_STARTGENERICCMD stInput)"};
  vsEsperadas.insert(vsEsperadas.end(), c.vsCampos.begin(), c.vsCampos.end());
  EXPECT_EQ(trace.Textos(5), vsEsperadas);
  EXPECT_EQ(trace.vLinhas.back(), (LinhaTrace{8, "Tessa-retorno de PP_StartGenericCMD   = 0"}));
}

// The three-digit length counts everything behind it, the command code included: 2 + 2 + 2 + 1 +
// 20 + 32 + 8 = 67 for K1 and 2 + 1 + 1 + 2 + 2 = 8 for K3. The key in IPEK is starred.
INSTANTIATE_TEST_SUITE_P(
    Codigos, ComandoGenerico,
    ::testing::Values(
        CasoGenerico{"K1", "00" "067" "K1" "05" "07" "1" + std::string(20, 'S') + std::string(32, 'I') + "CHKVAL01",
                     {"Tessa-stInput->IndiceTKM            = 05", "Tessa-stInput->IndiceSlotDUKPT      = 07",
                      "Tessa-stInput->UsoChaveDUKPT        = 1",
                      "Tessa-stInput->ILKSN                = 05071" + std::string(15, 'S'),
                      "Tessa-stInput->IPEK                 = ******",
                      "Tessa-stInput->ChkVal               = IIIIICHK"}},
        CasoGenerico{"K3", "00" "008" "K3" "A" "B" "01" "09",
                     {"Tessa-stInput->Tipo de Chave        = A", "Tessa-stInput->Chave                = B",
                      "Tessa-stInput->IndiceInicial        = 01", "Tessa-stInput->IndiceFinal          = 09"}}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// A finished command without data still writes its line for the data, with nothing behind the '='.
// While pending there is only the line with the return code.
TEST_F(TessalyComEspiao, RespostaGenericaSemDados) {
  espiao->Responder("PP_GenericCmd", {1, "", ""});
  espiao->Responder("PP_GenericCmd", {0, "000", ""});
  PP_GENERICCMD stSaida;
  char acAviso[33];
  EXPECT_EQ(pinpad->PP_GenericCmd(&stSaida, acAviso), 1);
  EXPECT_EQ(trace.Dados(), std::vector<std::string>{"Tessa-retorno de PP_GenericCMD          = 1"});
  EsqueceTrace();
  EXPECT_EQ(pinpad->PP_GenericCmd(&stSaida, acAviso), 0);
  EXPECT_EQ(trace.Dados(), (std::vector<std::string>{"Tessa-GenericCmd(PP_GENERICCMD *psOutput,char *psMsgNotify)",
                                                     "Tessa-stOutput->TamanhoDados            = 000",
                                                     "Tessa-stOutput->Dados                   = "}));
}

// General information of a PIN pad whose maker is given.
std::string InfoGerais(const std::string& sFabricante) {
  // These fields fill exactly 100 characters (20 + 19 + 1 + 20 + 4 + 16 + 20). The replay test
  // reads that many back from the host's record.
  return Campo(sFabricante, 20) + Campo("MODELO", 19) + "C" + Campo("1.0", 20) + "1.08" + Campo("APP", 16) +
         Campo("SERIE1", 20);
}

// Any failed attempt is followed by another, up to four in all. Each attempt leaves its own exit
// record, but UltimoErro shows only the final 0. The maker is recognised in lower case and with
// blanks around it.
TEST_F(TessalyComEspiao, InformacaoTentaQuatroVezesEGuardaOFabricante) {
  for (int i = 0; i < 3; ++i) espiao->Responder("PP_GetInfo", {31, "", ""});
  espiao->Responder("PP_GetInfo", {0, InfoGerais("  gertec  "), ""});
  // The record must start as zeros: the answer covers 100 of its 240 bytes, and the recorded data
  // checked below expects the other 140 to be zero.
  PP_GETINFO_PARAM stInfo{};
  EXPECT_EQ(pinpad->PP_GetInfo("00", &stInfo), 0);
  EXPECT_EQ(espiao->Chamadas("PP_GetInfo").size(), 4u);
  EXPECT_EQ(pinpad->UltimoErro(), 0);
  EXPECT_EQ(pinpad->FabricantePinpad(), 1);
  const auto vsDados = trace.Dados();
  // One line opens the call, three announce attempts 2 to 4, one shows the input, eight the fields
  // and one the return code.
  ASSERT_EQ(vsDados.size(), 1u + 3u + 1u + 8u + 1u);
  EXPECT_EQ(vsDados[1], "Laco=2");
  EXPECT_EQ(vsDados[3], "Laco=4");
  EXPECT_EQ(vsDados[4], "Tessa-psInput              = 00");
  EXPECT_EQ(vsDados[11], "Tessa-stOutput->InfoGerais.NomeFabricantePinpad        = " + Campo("  gertec  ", 20));
  std::vector<std::string> vsRetornos;
  for (const auto& r : gravador.vRegistros)
    if (r.sDirecao == "S") vsRetornos.push_back(r.sRetorno);
  EXPECT_EQ(vsRetornos, (std::vector<std::string>{"31", "31", "31", "0"}));
  EXPECT_EQ(gravador.vRegistros.back().sDados, "00" + S + InfoGerais("  gertec  ") + std::string(140, '\0'));

  // A query other than "00" does not keep the maker found before: after this one the code is back
  // at 0.
  espiao->Responder("PP_GetInfo", {0, Campo("REDE 01", 240), ""});
  EXPECT_EQ(pinpad->PP_GetInfo("01", &stInfo), 0);
  EXPECT_EQ(pinpad->FabricantePinpad(), 0);
}

TEST_F(TessalyComEspiao, InformacaoQueFalhaQuatroVezesDevolveAQuarta) {
  // The last code differs from the first three so that the test can tell which one is returned:
  // the fourth, with no fifth attempt.
  for (int i : {31, 31, 31, 44}) espiao->Responder("PP_GetInfo", {i, "", ""});
  PP_GETINFO_PARAM stInfo{};
  EXPECT_EQ(pinpad->PP_GetInfo("00", &stInfo), 44);
  EXPECT_EQ(espiao->Chamadas("PP_GetInfo").size(), 4u);
  EXPECT_EQ(pinpad->UltimoErro(), 44);
  EXPECT_EQ(trace.Dados().back(), "Tessa-retorno de PP_GetInfo    = 44");
}

// The name with code 3 wins wherever it stands in the text, before or after another known one. One
// object serves all the cases, so the unknown name giving 0 also shows that the code 1 of the case
// before it is replaced.
TEST_F(TessalyComEspiao, FabricantesNaOrdemDeVerificacao) {
  const std::pair<std::string, int> aCasos[] = {
      {"VERIFONE GERTEC", 3}, {"ingenico", 2}, {"GERTEC", 1}, {"PAX", 0}, {"INGENICO VERIFONE", 3}};
  for (const auto& [sNome, iCodigo] : aCasos) {
    espiao->Responder("PP_GetInfo", {0, InfoGerais(sNome), ""});
    PP_GETINFO_PARAM stInfo{};
    ASSERT_EQ(pinpad->PP_GetInfo("00", &stInfo), 0);
    EXPECT_EQ(pinpad->FabricantePinpad(), iCodigo) << sNome;
  }
}

// The maker must be worked out from replayed data as well, since later behaviour would otherwise
// differ between a recording and its replay.
TEST_F(TessalyComEspiao, InformacaoReproduzida) {
  gravador.bReproduzindo = true;
  gravador.dReproducao = {{"PIN", "PP_GetInfo", "S", "0", "00" + S + InfoGerais("INGENICO")}};
  PP_GETINFO_PARAM stInfo{};
  EXPECT_EQ(pinpad->PP_GetInfo("00", &stInfo), 0);
  EXPECT_EQ(std::string(stInfo.Dados, 100), InfoGerais("INGENICO"));
  EXPECT_EQ(pinpad->FabricantePinpad(), 2);
  EXPECT_TRUE(espiao->vChamadas.empty());
}

struct CasoRequisicao {
  const char* pcNome;
  std::function<int(tessaly::CTessaly&)> chamar;
  const char* pcFuncao;
  std::vector<std::string> vsArgumentos;
};

class Requisicao : public TessalyComEspiao, public ::testing::WithParamInterface<CasoRequisicao> {};

// No answer is prepared, so the calls rest on the spy's default of success without data. The whole
// argument list is compared, which also catches an argument too many.
TEST_P(Requisicao, TextoQueChegaAoPinvex) {
  EXPECT_EQ(GetParam().chamar(*pinpad), 0);
  const auto vChamadas = espiao->Chamadas(GetParam().pcFuncao);
  ASSERT_EQ(vChamadas.size(), 1u);
  EXPECT_EQ(vChamadas[0].vsArgumentos, GetParam().vsArgumentos);
}

// The lambdas in the table below capture nothing and can reach only static storage, so they share
// this output area. Its content is not checked.
char g_acSaida[4096];

// Lengths follow the text: DisplayEx with size 5 sends five of eight characters, with size 9 it
// sends "003" and the three there are. A null removal message becomes 32 blanks. In a direct chip
// command the second digit is the operation: 1 sends the five fixed characters without the data, 2
// adds the data, where "002" takes "AABB" and leaves "CC". The unset PIN block format and message
// go along as zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Operacoes, Requisicao,
    ::testing::Values(
        CasoRequisicao{"DisplayEx", [](auto& p) { return p.PP_DisplayEx(5, "ABCDEFGH"); }, "PP_DisplayEx", {"005ABCDE"}},
        CasoRequisicao{"DisplayExMaiorQueOTexto", [](auto& p) { return p.PP_DisplayEx(9, "ABC"); }, "PP_DisplayEx", {"003ABC"}},
        CasoRequisicao{"TableLoadInit", [](auto& p) { return p.PP_TableLoadInit(RegistroDoTexto<PP_TABLELOADINIT_PARAM>("012612140001")); },
                       "PP_TableLoadInit", {"012612140001"}},
        CasoRequisicao{"TableLoadRec", [](auto& p) { static const std::string s = "284" + std::string(281, 'R'); return p.PP_TableLoadRec(1, 284, s.c_str()); },
                       "PP_TableLoadRec", {"01284" + std::string(281, 'R')}},
        CasoRequisicao{"GetTimeStamp", [](auto& p) { return p.PP_GetTimeStamp(3, g_acSaida); }, "PP_GetTimeStamp", {"03"}},
        CasoRequisicao{"StartRemoveCardNulo", [](auto& p) { return p.PP_StartRemoveCard(nullptr); }, "PP_StartRemoveCard", {std::string(32, ' ')}},
        CasoRequisicao{"StartRemoveCard", [](auto& p) { return p.PP_StartRemoveCard("RETIRE O CARTAO"); }, "PP_StartRemoveCard",
                       {Campo("RETIRE O CARTAO", 32)}},
        CasoRequisicao{"StartCheckEvent", [](auto& p) { return p.PP_StartCheckEvent(RegistroDoTexto<PP_STARTCHECKEVENT_PARAM>("1010")); },
                       "PP_StartCheckEvent", {"1010"}},
        CasoRequisicao{"ChangeParameter", [](auto& p) { return p.PP_ChangeParameter(RegistroDoTexto<PP_CHANGEPARAMETER_PARAM>("02ABCD")); },
                       "PP_ChangeParameter", {"02ABCD"}},
        CasoRequisicao{"ChipDirectOperacao1", [](auto& p) { return p.PP_ChipDirect(RegistroDoTexto<PP_CHIPDIRECT_PARAM>("11002AABB"), g_acSaida); },
                       "PP_ChipDirect", {"11002", std::string(1, '\0'), std::string(32, '\0')}},
        CasoRequisicao{"ChipDirectOperacao2", [](auto& p) { return p.PP_ChipDirect(RegistroDoTexto<PP_CHIPDIRECT_PARAM>("12002AABBCC"), g_acSaida); },
                       "PP_ChipDirect", {"12002AABB", std::string(1, '\0'), std::string(32, '\0')}},
        CasoRequisicao{"ChipDirectOperacao3",
                       [](auto& p) {
                         // Operation 3 adds the PIN block format and the message to the request,
                         // directly behind the two characters of its one data byte, and also sends
                         // them as arguments. They lie beyond the short text in the record and so
                         // are set by name.
                         auto s = RegistroDoTexto<PP_CHIPDIRECT_PARAM>("13001FF");
                         s.FormatoPinBlock[0] = '0';
                         // The message field takes exactly 32 characters and no terminator, so the
                         // text is padded to that size before it is copied.
                         std::memcpy(s.MensagemDisplay, Campo("DIGITE A SENHA", 32).data(), 32);
                         return p.PP_ChipDirect(s, g_acSaida);
                       },
                       "PP_ChipDirect", {"13001FF0" + Campo("DIGITE A SENHA", 32), "0", Campo("DIGITE A SENHA", 32)}}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// The first character tells the kind of event: "21" is a chip event with a card present, "1" a
// magnetic one. The magnetic event comes second to show that it clears the contact chip flag the
// first one set. Its 37 characters of track 2 fill the field, so no blanks follow the 20 stars.
TEST_F(TessalyComEspiao, EventosDeCartaoDizemOTipo) {
  const std::string sMagnetico = "1" "00" + Campo("", 76) + "37" + Campo("4999990000000015=30121010000000000000", 37) + "000" + Campo("", 104);
  espiao->Responder("PP_CheckEvent", {0, "21", ""});
  espiao->Responder("PP_CheckEvent", {0, sMagnetico, ""});
  PP_CHECKEVENT_PARAM stEvento;
  EXPECT_EQ(pinpad->PP_CheckEvent(&stEvento), 0);
  EXPECT_TRUE(pinpad->CartaoChipContato());
  EXPECT_EQ(pinpad->PP_CheckEvent(&stEvento), 0);
  EXPECT_FALSE(pinpad->CartaoChipContato());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&stEvento), sizeof stEvento), sMagnetico);
  const auto vsDados = trace.Dados();
  ASSERT_EQ(vsDados.size(), 2u + 7u);
  EXPECT_EQ(vsDados[1], "Tessa-psOutput->EventoChip.PresencaCartaoComChip = 1");
  EXPECT_EQ(vsDados[6], "Tessa-psOutput->EventoMagnetico.Trilha2    = 499999******0015=********************");
}

TEST_F(TessalyComEspiao, TeclasERetiradaNoTrace) {
  espiao->Responder("PP_GetKey", {1, "", ""});
  espiao->Responder("PP_RemoveCard", {1, "", ""});
  espiao->Responder("PP_RemoveCard", {0, "", ""});
  EXPECT_EQ(pinpad->PP_StartGetKey(), 0);
  EXPECT_EQ(pinpad->PP_GetKey(), 1);
  EXPECT_EQ(pinpad->PP_RemoveCard(), 1);
  EXPECT_EQ(pinpad->PP_RemoveCard(), 0);
  // The lines are collected with their levels because the levels differ here: a pending
  // PP_RemoveCard is traced at 8 and a finished one at 5, whereas PP_GetKey writes at 5 even while
  // pending. The prefix test leaves out whatever else the trace holds.
  std::vector<LinhaTrace> vDados;
  for (const auto& l : trace.vLinhas)
    if (l.sTexto.rfind("Tessa-", 0) == 0) vDados.push_back(l);
  EXPECT_EQ(vDados, (std::vector<LinhaTrace>{{5, "Tessa-PP_StartGetKey()"}, {5, "Tessa-PP_GetKey  retorno = 1"},
                                             {8, "Tessa-PP_RemoveCard retornou 1"}, {5, "Tessa-PP_RemoveCard retornou 0"}}));
}

}  // namespace
}  // namespace testetessaly
