// The card reading: checked against the version of the tables the PIN pad holds, stopped with 20 and
// resumed by "GCR" alone after a load, and the fixed-width answer of each kind of card.
#include <array>

#include "pinpad_teste.h"

namespace testes {
namespace {

using pinpadvirtual::Cartao;
using pinpadvirtual::TipoCartao;

constexpr const char* kTimestampAparelho = "2612140001";
constexpr const char* kTimestampNovo = "2612149999";

class Leitura : public PinpadTeste {
 protected:
  // The base SetUp comes first because it creates m_pPinpad. The version set here is what a
  // reading is compared with, so requests with kTimestampAparelho are not stopped.
  void SetUp() override {
    PinpadTeste::SetUp();
    m_pPinpad->DefinirTimestampTabelas(kTimestampAparelho);
  }

  void Apresentar(TipoCartao eTipo) {
    Cartao stCartao;
    stCartao.eTipo = eTipo;
    m_pPinpad->DefinirCartao(stCartao);
  }

  // Loads one record for network 01 under that timestamp, as the host does after a 20.
  void CarregarTabelas(const std::string& sTimestamp) {
    // The 020 answers an offered version that differs from the one held, and the load goes on from
    // there: TLR for the record, TLE to close it. These checks are not fatal, so a failed step is
    // reported and the calling test continues.
    EXPECT_EQ(Trocar("TLI" + Bloco("01" + sTimestamp)), kAck + Quadro("TLI020"));
    EXPECT_EQ(Trocar("TLR" + Bloco("01" "010101ABCD")), kAck + Quadro("TLR000000"));
    EXPECT_EQ(Trocar("TLE000"), kAck + Quadro("TLE000000"));
  }
};

struct CasoVersao {
  TipoCartao eTipo;
  const char* pcTimestamp;
  // Compared only when the reading goes on; the stopped cases expect the fixed GCR020 frame.
  const char* pcStatus;  // status and length that start the answer
  bool bSuspensa;
};
void PrintTo(const CasoVersao& caso, std::ostream* pSaida) {
  *pSaida << static_cast<int>(caso.eTipo) << " " << caso.pcTimestamp;
}

class LeituraVersao : public Leitura, public ::testing::WithParamInterface<CasoVersao> {};

TEST_P(LeituraVersao, TabelasDeOutraVersaoParamAntesDoCartaoMenosSemContato) {
  Apresentar(GetParam().eTipo);
  // The prompt of a reading that stops at once is kept for the reading that goes on.
  m_pPinpad->DefinirNotificacoes("GCR", {"INSIRA O CARTAO"}, 10);
  // One exchange returns only the first frame: GCR020 when the reading stops, or the prompt when
  // it goes on, which leaves the card's answer for a second read.
  const std::string sRecebido = Trocar(ComandoLeitura(GetParam().pcTimestamp));
  if (GetParam().bSuspensa) {
    EXPECT_EQ(sRecebido, kAck + Quadro("GCR020"));
  } else {
    EXPECT_EQ(sRecebido, kAck + Quadro("NTM000032INSIRA O CARTAO                 "));
    EXPECT_EQ(Payload(m_pHost->LerAteQuadro()).substr(0, 9), GetParam().pcStatus);
  }
  EXPECT_EQ(m_pPinpad->LeituraSuspensa(), GetParam().bSuspensa);
}

// A request with 0000000000 stops just like one with a later version, so what counts is the
// difference and not which is newer. Both contactless kinds go on despite the mismatch. 342 is the
// data length without network data.
INSTANTIATE_TEST_SUITE_P(
    Leitura, LeituraVersao,
    ::testing::Values(CasoVersao{TipoCartao::Magnetico, kTimestampAparelho, "GCR000342", false},
                      CasoVersao{TipoCartao::Chip, kTimestampAparelho, "GCR000342", false},
                      CasoVersao{TipoCartao::Magnetico, kTimestampNovo, "GCR020", true},
                      CasoVersao{TipoCartao::Chip, kTimestampNovo, "GCR020", true},
                      CasoVersao{TipoCartao::Magnetico, "0000000000", "GCR020", true},
                      CasoVersao{TipoCartao::SemContato, kTimestampNovo, "GCR000342", false},
                      CasoVersao{TipoCartao::SemContatoTarja, kTimestampNovo, "GCR000342", false}));

TEST_F(Leitura, RetomadaDepoisDaCargaLeOCartaoDoPedidoGuardado) {
  EXPECT_EQ(Trocar("GCR"), kAck + Quadro("GCR010")) << "nothing to resume yet";
  m_pPinpad->DefinirNotificacoes("GCR", {"PASSE O CARTAO"}, 10);
  // This request is what a bare GCR resumes, so entry 0305 is given here to be recognised in the
  // answer later. The first attempt comes before the load, gets 020 again and keeps the request.
  EXPECT_EQ(Trocar(ComandoLeitura(kTimestampNovo, "0305")), kAck + Quadro("GCR020"));
  EXPECT_EQ(Trocar("GCR"), kAck + Quadro("GCR020")) << "resumed before the load: still out of date";
  EXPECT_TRUE(m_pPinpad->LeituraSuspensa());

  CarregarTabelas(kTimestampNovo);
  EXPECT_EQ(m_pPinpad->TimestampTabelas(), kTimestampNovo);
  EXPECT_TRUE(m_pPinpad->LeituraSuspensa()) << "the table commands do not drop the stopped reading";

  // GCR000, with an empty block, resumes just as the bare GCR does. The prompt set before the stop
  // comes now, since neither 020 answer used it up.
  EXPECT_EQ(Trocar("GCR000"), kAck + Quadro("NTM000032PASSE O CARTAO                  "));
  const std::string sResposta = Payload(m_pHost->LerAteQuadro());
  ASSERT_EQ(sResposta.size(), 9u + 342u) << sResposta;
  // Nine header characters, then five of data, come before the network and index. 03 and 05 can
  // only be from the request the pad kept, as the resuming command carries no entries.
  EXPECT_EQ(sResposta.substr(9 + 5, 4), "0305") << "network and table index of the reading that stopped";
  EXPECT_FALSE(m_pPinpad->LeituraSuspensa());
  EXPECT_EQ(Trocar("GCR"), kAck + Quadro("GCR010")) << "a reading is resumed once";
  EXPECT_EQ(Payload(Trocar(ComandoLeitura(kTimestampNovo))).substr(0, 9), "GCR000342")
      << "the version loaded is the one readings are checked against";
}

TEST_F(Leitura, CargaSemRegistrosTambemDaAVersaoENovaLeituraSubstituiASuspensa) {
  EXPECT_EQ(Trocar(ComandoLeitura(kTimestampNovo, "0101")), kAck + Quadro("GCR020"));
  // Only the ACK is compared, but Trocar waits for a whole frame, so the reading has answered by
  // the time its state is checked.
  EXPECT_EQ(Trocar(ComandoLeitura(kTimestampAparelho, "0202")).substr(0, 1), kAck);
  EXPECT_FALSE(m_pPinpad->LeituraSuspensa()) << "a reading read drops the stopped one";

  // A second stopped reading, followed by a load with TLI and TLE and no TLR between them: closing
  // the load is enough for the pad to take the new version and let the bare GCR go on.
  EXPECT_EQ(Trocar(ComandoLeitura(kTimestampNovo)), kAck + Quadro("GCR020"));
  EXPECT_EQ(Trocar("TLI" + Bloco("16" + std::string(kTimestampNovo))), kAck + Quadro("TLI020"));
  EXPECT_EQ(Trocar("TLE000"), kAck + Quadro("TLE000000"));
  EXPECT_EQ(m_pPinpad->TimestampTabelas(), kTimestampNovo) << "the last network of a load has no records";
  EXPECT_EQ(Payload(Trocar("GCR")).substr(0, 9), "GCR000342");
}

struct CasoEntradaRuim {
  const char* pcNome;
  std::string sComando;
};
void PrintTo(const CasoEntradaRuim& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class LeituraEntradaRuim : public Leitura, public ::testing::WithParamInterface<CasoEntradaRuim> {};

TEST_P(LeituraEntradaRuim, RecusadaComOnzeSemSuspender) {
  EXPECT_EQ(Trocar(GetParam().sComando), kAck + Quadro("GCR011"));
  EXPECT_FALSE(m_pPinpad->LeituraSuspensa());
}

// The request is broken by a block that ends after 16 characters, a count of 01 with no entry
// behind it, a count that is not a number, and a second block after a good one. The names may hold
// spaces because they are only printed; names given to GoogleTest by a generator may not.
INSTANTIATE_TEST_SUITE_P(
    Leitura, LeituraEntradaRuim,
    ::testing::Values(CasoEntradaRuim{"curta", "GCR" + Bloco("0102000000012345")},
                      CasoEntradaRuim{"contagem sem entrada",
                                      "GCR" + Bloco("0102000000012345261214101500" + std::string(kTimestampAparelho) + "01")},
                      CasoEntradaRuim{"contagem nao numerica",
                                      "GCR" + Bloco("0102000000012345261214101500" + std::string(kTimestampAparelho) + "X1")},
                      CasoEntradaRuim{"dois blocos", ComandoLeitura(kTimestampAparelho) + Bloco("0101")}));

// Offsets and widths of the answer's fields.
struct Campo {
  // Counted from the first data character, after the nine of mnemonic, status and length.
  std::size_t iPos;
  std::size_t iTam;
  std::string sValor;
};

// sEntradas goes into the request, four characters an entry. Positions left out of vCampos are not
// checked, such as the 19 characters from offset 309 in the default magnetic case.
struct CasoCartao {
  const char* pcNome;
  Cartao stCartao;
  std::string sEntradas;
  std::vector<Campo> vCampos;
};
void PrintTo(const CasoCartao& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

Cartao CartaoDe(TipoCartao eTipo) {
  Cartao stCartao;
  stCartao.eTipo = eTipo;
  return stCartao;
}

// Only the tracks are set, and the PAN, name, expiry and service code of the answer follow from
// them: 2802 becomes 280229, the last day of a leap-year February, and the 101 after it is the
// service code.
Cartao MagneticoDasTrilhas() {
  Cartao stCartao;
  stCartao.sTrilha1 = "B5234560000000001^SOUZA/MARIA^28021010000000000";
  stCartao.sTrilha2 = "5234560000000001=28021010000000000";
  return stCartao;
}

// The reverse of the magnetic case: the separate fields are given and track 2 is built from them,
// with the 2906 of 290630 after the PAN and the equals sign. ABC123 comes back at offset 339
// behind its length, 006.
Cartao ChipComDados() {
  Cartao stCartao = CartaoDe(TipoCartao::Chip);
  stCartao.sPan = "6011000000000004";
  stCartao.sRotulo = "DEBITO";
  stCartao.sNomePortador = "LIMA/JOSE";
  stCartao.sValidade = "290630";
  stCartao.sDadosRede = "ABC123";
  return stCartao;
}

const std::string kTrilha1Padrao = "B4999990000000015^CLIENTE/VIRTUAL^30121010000000000";

std::string Brancos(std::size_t iTam) { return std::string(iTam, ' '); }

class LeituraCartao : public Leitura, public ::testing::WithParamInterface<CasoCartao> {};

TEST_P(LeituraCartao, RespostaComCamposDeLarguraFixa) {
  m_pPinpad->DefinirCartao(GetParam().stCartao);
  const std::string sResposta = Payload(Trocar(ComandoLeitura(kTimestampAparelho, GetParam().sEntradas)));
  ASSERT_EQ(sResposta.substr(0, 6), "GCR000") << sResposta;
  const std::string sDados = sResposta.substr(9);
  EXPECT_EQ(sResposta.substr(6, 3), std::to_string(sDados.size()));
  for (const Campo& campo : GetParam().vCampos) {
    SCOPED_TRACE(campo.iPos);
    EXPECT_EQ(sDados.substr(campo.iPos, campo.iTam), campo.sValor);
  }
}

// Offsets follow from the widths before them: the track field at 11 is 76 wide, so the next length
// is at 87 and its field at 89. Track lengths leave out the padding, as 47 for a track followed by
// 29 blanks. Without entries the network is the 01 of the request and the index 00; entry 0207
// gives 02 and 07.
INSTANTIATE_TEST_SUITE_P(
    Leitura, LeituraCartao,
    ::testing::Values(
        CasoCartao{"magnetico_padrao", Cartao{}, "",
                   {{0, 2, "00"}, {2, 1, "0"}, {3, 2, "02"}, {5, 2, "01"}, {7, 2, "00"}, {9, 2, "51"},
                    {11, 76, kTrilha1Padrao + Brancos(25)}, {87, 2, "34"}, {89, 37, "4999990000000015=30121010000000000   "},
                    {126, 3, "000"}, {129, 104, Brancos(104)}, {233, 2, "16"}, {235, 19, "4999990000000015   "}, {254, 2, "00"},
                    {256, 16, "                "}, {272, 3, "101"}, {275, 26, "CLIENTE/VIRTUAL           "},
                    {301, 6, "301231"}, {307, 2, "00"}, {328, 8, "00000000"}, {336, 3, "000"},
                    {339, 3, "000"}}},
        CasoCartao{"magnetico_das_trilhas", MagneticoDasTrilhas(), "0207",
                   {{5, 2, "02"}, {7, 2, "07"}, {9, 2, "47"},
                    {11, 76, MagneticoDasTrilhas().sTrilha1 + Brancos(29)},
                    {235, 19, "5234560000000001   "}, {272, 3, "101"}, {275, 26, "SOUZA/MARIA               "},
                    {301, 6, "280229"}}},
        CasoCartao{"chip_padrao", CartaoDe(TipoCartao::Chip), "0103",
                   {{0, 2, "03"}, {7, 2, "03"}, {87, 2, "34"}, {89, 37, "5499990000000025=30122010000000000   "},
                    {254, 2, "01"}, {256, 16, "CREDITO         "}, {272, 3, "201"}, {336, 3, "076"}}},
        CasoCartao{"chip_com_dados", ChipComDados(), "0103",
                   {{89, 37, "6011000000000004=29062010000000000   "}, {256, 16, "DEBITO          "},
                    {275, 26, "LIMA/JOSE                 "}, {301, 6, "290630"}, {339, 9, "006ABC123"}}},
        CasoCartao{"sem_contato", CartaoDe(TipoCartao::SemContato), "", {{0, 2, "06"}, {272, 3, "201"}}},
        CasoCartao{"sem_contato_tarja", CartaoDe(TipoCartao::SemContatoTarja), "",
                   {{0, 2, "05"}, {235, 19, "6369990000000038   "}}}),
    [](const auto& info) { return std::string(info.param.pcNome); });

TEST(LeituraCartaoRuim, CampoQueNaoCabeERecusado) {
  const auto pasta = PastaTemporaria("pinpad-cartao");
  pinpadvirtual::PinpadVirtual pinpad({(pasta / "COM1").string(), "", false});
  Cartao stCartao;
  stCartao.sNomePortador = std::string(27, 'A');
  EXPECT_THROW(pinpad.DefinirCartao(stCartao), std::invalid_argument);
  stCartao = Cartao{};
  stCartao.sPan = "12345X";
  EXPECT_THROW(pinpad.DefinirCartao(stCartao), std::invalid_argument);
  stCartao = Cartao{};
  // Without network data an answer has 342 characters, and 342 + 658 = 1000 no longer fits the
  // three-digit length; 657 would give 999.
  stCartao.sDadosRede = std::string(658, 'D');
  EXPECT_THROW(pinpad.DefinirCartao(stCartao), std::invalid_argument) << "the answer would pass 999 characters";
  EXPECT_THROW(pinpad.DefinirTimestampTabelas("123"), std::invalid_argument);
  std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace testes
