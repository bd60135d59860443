// The tester's flow in this process: the port test against real devices of the system (pseudo-terminals,
// a port held open, missing ports), and the PIN pad search and table erase through the real object
// library and Pinvex against virtual PIN pads.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testador/biblioteca_objetos.h"
#include "testador/informacoes_pinpad.h"
#include "testador/modo_mensagem.h"
#include "testador/operacoes_pinpad.h"
#include "testador/portas.h"
#include "testador/verifica_portas.h"
#include "tests/testador/auxiliar_testador.h"
#include "tests/testador/portas_de_teste.h"

namespace testador_teste {
namespace {

using ::testing::AnyOf;
using ::testing::Eq;

// A port that does not exist here: no entry in the test's folder and no device of the machine behind it.
int PortaInexistente(const PortasDeTeste& portas) {
  // Both places must be empty: with no entry in the folder but a device behind the number, the
  // result could be that device's. Zero means that no number qualifies, and the caller must check
  // for it.
  for (int iPorta = testador::kUltimaPorta; iPorta >= testador::kPrimeiraPorta; --iPorta) {
    std::error_code erro;
    if (!std::filesystem::exists(portas.Pasta() / ("COM" + std::to_string(iPorta)), erro) &&
        !std::filesystem::exists("/dev/ttyS" + std::to_string(iPorta - 1), erro))
      return iPorta;
  }
  return 0;
}

// A port held by another program: the open is refused by the lock (root) or by the terminal's exclusive
// mode (anyone else).
::testing::Matcher<std::string> LinhaOcupada(int iPorta) {
  const std::string sPorta = "COM" + std::to_string(iPorta) + ": Erro ";
  return AnyOf(Eq(sPorta + "(11) Resource temporarily unavailable"), Eq(sPorta + "(16) Device or resource busy"));
}

// Four ports cover the four outcomes of one open: free, held, not a terminal, and missing. The
// error numbers and texts are those of Linux.
TEST(TestaPorta, LinhaDeCadaTipoDePorta) {
  PortasDeTeste portas;
  portas.Pinpad(4);
  portas.Ocupada(6);
  portas.NaoSerial(9);
  // Asked for only after the other ports have entries, so the number returned cannot be 4, 6 or 9.
  const int iInexistente = PortaInexistente(portas);
  ASSERT_NE(iInexistente, 0) << "this machine has a device for every port";

  const auto stLivre = testador::TestaPorta(4);
  EXPECT_EQ(stLivre.sLinha, "COM4: Ok");
  EXPECT_TRUE(stLivre.bAbriu);

  const auto stOcupada = testador::TestaPorta(6);
  EXPECT_THAT(stOcupada.sLinha, LinhaOcupada(6));
  EXPECT_FALSE(stOcupada.bAbriu);

  const auto stNaoSerial = testador::TestaPorta(9);
  EXPECT_EQ(stNaoSerial.sLinha, "COM9: Erro (25) Inappropriate ioctl for device");
  EXPECT_FALSE(stNaoSerial.bAbriu);

  const auto stInexistente = testador::TestaPorta(iInexistente);
  EXPECT_EQ(stInexistente.sLinha, "COM" + std::to_string(iInexistente) + ": Erro (2) No such file or directory");
  EXPECT_FALSE(stInexistente.bAbriu);

  // The test closed what it opened: the free port opens again.
  EXPECT_TRUE(testador::TestaPorta(4).bAbriu);
}

TEST(TestaPortas, UmaLinhaPorPortaDeCom1ACom32) {
  PortasDeTeste portas;
  portas.Pinpad(1);
  portas.Ocupada(3);
  portas.CobrePortasDaMaquina();
  const std::string sTexto = testador::TestaPortas();

  std::vector<std::string> vsLinhas;
  std::size_t iInicio = 0;
  // Splits at CR LF and leaves iInicio just past the last one found. For "COM1: Ok\r\n", iFim is 8
  // and iInicio becomes 10, the text's size; anything left after the final CR LF would make the
  // two differ.
  for (std::size_t iFim; (iFim = sTexto.find("\r\n", iInicio)) != std::string::npos; iInicio = iFim + 2)
    vsLinhas.push_back(sTexto.substr(iInicio, iFim - iInicio));
  EXPECT_EQ(iInicio, sTexto.size()) << "the text ends with the last line's CR LF";
  // The loop below indexes up to 31, so a shorter list must stop the test here.
  ASSERT_EQ(vsLinhas.size(), 32u);
  EXPECT_EQ(vsLinhas[0], "COM1: Ok");
  EXPECT_THAT(vsLinhas[2], LinhaOcupada(3));
  for (int iPorta = 2; iPorta <= 32; ++iPorta) {
    if (iPorta == 3) continue;
    const std::string sPorta = "COM" + std::to_string(iPorta) + ": ";
    // COM<n> is at index n - 1. A covered port is a plain file and gives error 25; a port with
    // neither entry nor device gives error 2, so the expected line depends on the machine running
    // the test.
    EXPECT_EQ(vsLinhas[iPorta - 1], portas.Cobertas().count(iPorta)
                                        ? sPorta + "Erro (25) Inappropriate ioctl for device"
                                        : sPorta + "Erro (2) No such file or directory");
  }
}

TEST(Informacoes, CamposSemBrancosFabricanteEmMaiusculas) {
  // The pieces are fixed-width fields of 20, 19, 1, 20, 4, 16 and 20 characters, 100 in all.
  // Changing a value means adjusting its blanks too, or the fields after it shift.
  PP_GETINFO_PARAM stInfo = RegistroDoTexto<PP_GETINFO_PARAM>(
      "  gertec ppc        " "  PPC-930          " "C" " 1.2.3              " "1.08" " APP 2.0        "
      "  SERIE 77          ");
  const auto stInformacoes = testador::LeInformacoes(stInfo);
  EXPECT_EQ(stInformacoes.sTexto,
            "Fabricante: GERTEC PPC\nModelo: PPC-930\nSem Contato (C=sim): C\nVers\xE3o Firmware: 1.2.3\n"
            "Vers\xE3o Especifica\xE7\xE3o: 1.08\nVers\xE3o Aplica\xE7\xE3o B\xE1sica: APP 2.0\n"
            "N\xFAmero S\xE9rie Pinpad: SERIE 77");
  // "gertec" is lower case here and has "ppc" after it, yet gives code 2: the lookup works on the
  // upper-case name and accepts a name inside a longer one.
  EXPECT_EQ(stInformacoes.iFabricante, 2);

  // Fields all blank give their labels alone.
  stInfo = RegistroDoTexto<PP_GETINFO_PARAM>("");
  EXPECT_EQ(testador::LeInformacoes(stInfo).sTexto,
            "Fabricante: \nModelo: \nSem Contato (C=sim): \nVers\xE3o Firmware: \nVers\xE3o Especifica\xE7\xE3o: \n"
            "Vers\xE3o Aplica\xE7\xE3o B\xE1sica: \nN\xFAmero S\xE9rie Pinpad: ");
}

struct CasoFabricante {
  const char* pcNome;
  int iCodigo;
};

// The order of the list decides, not the place in the text: "GERTEC E VERIFONE" gives 1, though
// GERTEC is written first. A name matches inside a word too, so "XDIONEX" gives 3, and a maker not
// listed or an empty name gives 0.
TEST(CodigoFabricante, PrimeiroNomeDaListaQueONomeContem) {
  constexpr std::array kCasos = {
      CasoFabricante{"VERIFONE", 1},          CasoFabricante{"GERTEC", 2},
      CasoFabricante{"DIONE", 3},             CasoFabricante{"INGENICO GROUP", 4},
      CasoFabricante{"SCHLUMBERGER", 5},      CasoFabricante{"AXALTO", 6},
      CasoFabricante{"HYPERCOM CORP", 7},     CasoFabricante{"GERTEC E VERIFONE", 1},
      CasoFabricante{"XDIONEX", 3},           CasoFabricante{"VIRTUAL PINPAD", 0},
      CasoFabricante{"", 0},
  };
  for (const auto& caso : kCasos) EXPECT_EQ(testador::CodigoFabricante(caso.pcNome), caso.iCodigo) << caso.pcNome;
}

struct CasoArgumento {
  const char* pcArgumento;
  std::optional<std::string> sMensagem;  // nothing: the window opens
};

// The message is what follows the "=" of "/MSG=", so in "x/MSG=a=b" the leading x is dropped and
// the second "=" kept. "/MSG=" gives an empty message, which is not the same as nothing: only the
// latter opens the window.
TEST(MensagemDoArgumento, OpcaoEmQualquerCaixaTextoComoDigitado) {
  const std::array kCasos = {
      CasoArgumento{"/MSG=OLA", "OLA"},
      CasoArgumento{"/msg=abc", "abc"},
      CasoArgumento{"/Msg=Caixa 3 livre", "Caixa 3 livre"},
      CasoArgumento{"/MSG=", ""},
      CasoArgumento{"x/MSG=a=b", "a=b"},
      CasoArgumento{"/MSG", std::nullopt},
      CasoArgumento{"-msg=OLA", std::nullopt},
      CasoArgumento{"", std::nullopt},
  };
  for (const auto& caso : kCasos)
    EXPECT_EQ(testador::MensagemDoArgumento(caso.pcArgumento), caso.sMensagem) << caso.pcArgumento;
}

// Two objects from the same library count as one library and two objects. Destroying the first
// leaves the library loaded, since the second still runs its code; destroying the second brings
// both counts to zero.
TEST(BibliotecaObjetos, CarregadaUmaVezDescarregadaComOUltimoObjeto) {
  testador::CBibliotecaObjetos objetos;
  VTessaly* pPrimeiro = objetos.CriaObjeto("tessaly.dll");
  VTessaly* pSegundo = objetos.CriaObjeto("tessaly.dll");
  ASSERT_NE(pPrimeiro, nullptr);
  ASSERT_NE(pSegundo, nullptr);
  EXPECT_NE(pPrimeiro, pSegundo);
  EXPECT_EQ(objetos.QuantasBibliotecas(), 1u);
  EXPECT_EQ(objetos.QuantosObjetos(), 2u);

  int iOutro = 0;
  // The pointer leads to a plain int, so a virtual call through it would be undefined behaviour.
  // Objects must be recognised by address before they are used.
  objetos.DestroiObjeto(reinterpret_cast<VTessaly*>(&iOutro));  // not one of its objects: left alone
  EXPECT_EQ(objetos.QuantosObjetos(), 2u);

  objetos.DestroiObjeto(pPrimeiro);
  EXPECT_EQ(objetos.QuantasBibliotecas(), 1u);
  EXPECT_EQ(objetos.QuantosObjetos(), 1u);
  objetos.DestroiObjeto(pSegundo);
  EXPECT_EQ(objetos.QuantasBibliotecas(), 0u);
  EXPECT_EQ(objetos.QuantosObjetos(), 0u);
}

// The two failures leave different counts: a library that cannot be loaded is not listed, while
// one that loads but creates no object stays listed with zero objects.
TEST(BibliotecaObjetos, SemBibliotecaOuSemExportacaoNaoHaObjeto) {
  testador::CBibliotecaObjetos objetos;
  EXPECT_EQ(objetos.CriaObjeto("naoexiste.dll"), nullptr);
  EXPECT_EQ(objetos.QuantasBibliotecas(), 0u);
  // Pinvex loads but makes no objects; it stays loaded, as the list says.
  EXPECT_EQ(objetos.CriaObjeto("pinvex.dll"), nullptr);
  EXPECT_EQ(objetos.QuantasBibliotecas(), 1u);
  EXPECT_EQ(objetos.QuantosObjetos(), 0u);
}

// Exactly 32 characters, the length of the display text in the DSP and CLO frames, so it is
// expected there without added blanks.
constexpr char kTeste[] = "*   TESTE OK   **   TESTE OK   *";

// m_pinpad takes m_objetos, which must therefore be declared before it. The ports come first, so
// they are still there while the other two are destroyed.
class PinpadPeloTessaly : public ::testing::Test {
 protected:
  PortasDeTeste m_portas;
  testador::CBibliotecaObjetos m_objetos;
  testador::COperacoesPinpad m_pinpad{m_objetos};
};

// Three ports in the way of a plain hit: COM2 cannot be opened, COM4 opens but answers the display
// command with status 31, and COM7 accepts everything. The result must be 7, with the information
// of COM7 and nothing kept from COM4.
TEST_F(PinpadPeloTessaly, ProcuraPulaPortasOcupadasEPinpadQueRecusaODisplay) {
  m_portas.Ocupada(2);
  pinpadvirtual::Resposta stRecusa;
  stRecusa.iStatus = 31;
  m_portas.Pinpad(4).DefinirResposta("DSP", stRecusa);
  DefinirFabricante(m_portas.Pinpad(7), "ingenico");
  m_portas.CobrePortasDaMaquina();

  testador::InformacoesPinpad stInformacoes;
  EXPECT_EQ(m_pinpad.ProcuraPinpad("OLA", stInformacoes), 7);
  EXPECT_EQ(stInformacoes.iFabricante, 4);
  EXPECT_EQ(stInformacoes.sTexto, TextoInformacoes("INGENICO"));
  // The one that refused the display was asked, and closed with the text as given.
  const auto vsRecusou = m_portas.Quadros(4);
  // back() on an empty vector is undefined, so the test must stop here if COM4 was not asked.
  ASSERT_FALSE(vsRecusou.empty());
  EXPECT_EQ(vsRecusou.back().substr(0, 3), "CLO");
  // The PIN pad found shows the text, blanks to 32 characters, and keeps it after the close.
  std::vector<std::string> vsMnemonicos;
  // A payload starts with a three-letter command, and the three digits after it give the length of
  // what follows: "DSP032" comes before 32 characters. The order matters as well as the set,
  // because the checks below pick DSP and CLO by index 2 and 3.
  for (const auto& sQuadro : m_portas.Quadros(7)) vsMnemonicos.push_back(sQuadro.substr(0, 3));
  EXPECT_EQ(vsMnemonicos, (std::vector<std::string>{"OPN", "GIN", "DSP", "CLO"}));
  const std::string sOla = "OLA" + std::string(29, ' ');
  EXPECT_EQ(m_portas.Quadros(7)[2], "DSP032" + sOla);
  EXPECT_EQ(m_portas.Quadros(7)[3], "CLO032" + sOla);
  // Zero libraries after the search means that the objects made for it were all destroyed, for the
  // refused ports as well as for the one found.
  EXPECT_EQ(m_objetos.QuantasBibliotecas(), 0u);
}

TEST_F(PinpadPeloTessaly, SemPinpadNaoAcha) {
  m_portas.CobrePortasDaMaquina();
  testador::InformacoesPinpad stInformacoes;
  // Not found is -1, and the library loaded for the attempts is released all the same.
  EXPECT_EQ(m_pinpad.ProcuraPinpad(kTeste, stInformacoes), -1);
  EXPECT_EQ(m_objetos.QuantasBibliotecas(), 0u);
}

// Follows a whole erase through the frames the PIN pad received: open, one TLI, the records, one
// TLE, close. The counts catch a missing or repeated frame, and the indexes below pin the order.
TEST_F(PinpadPeloTessaly, ApagaTabelasComUmTliCentoEVinteEOitoTlrEUmTle) {
  m_portas.Pinpad(5);
  ASSERT_TRUE(m_pinpad.ApagaTabelasPinpad(5));
  const auto vsQuadros = m_portas.Quadros(5);
  std::map<std::string, int> quantos;
  for (const auto& sQuadro : vsQuadros) ++quantos[sQuadro.substr(0, 3)];
  EXPECT_EQ(quantos, (std::map<std::string, int>{{"OPN", 1}, {"TLI", 1}, {"TLR", 128}, {"TLE", 1}, {"CLO", 1}}));
  // 1 + 1 + 128 + 1 + 1 = 132. The TLR frames take indexes 2 to 129, which puts TLE at 130 and CLO
  // at 131; a change in the number of records moves all of these.
  ASSERT_EQ(vsQuadros.size(), 132u);
  EXPECT_EQ(vsQuadros[1], "TLI012000101200001");
  // Network 1 first, network 4 last, each record 284 characters of zeros after its header.
  EXPECT_EQ(vsQuadros[2], "TLR28601" "284101" "0107" + std::string(274, '0'));
  // The 286 counts the characters after it: "01" and a record of 284. The record opens with its
  // own length, and its first 10 characters plus 274 zeros make the 284.
  EXPECT_EQ(vsQuadros[129], "TLR28601" "284104" "0107" + std::string(274, '0'));
  EXPECT_EQ(vsQuadros[130], "TLE000");
  EXPECT_EQ(vsQuadros[131], "CLO032LIMPEZA TABELAS                 ");
}

// Only the TLR answer is replaced, so the open and the TLI go through and the first record is
// refused. One TLR frame, not 128, shows that the load stops there, and the closing frame must
// still be the last one sent.
TEST_F(PinpadPeloTessaly, RecordRecusadoParaACargaEFechaComLimpeza) {
  pinpadvirtual::Resposta stRecusa;
  stRecusa.iStatus = 11;
  m_portas.Pinpad(5).DefinirResposta("TLR", stRecusa);
  EXPECT_FALSE(m_pinpad.ApagaTabelasPinpad(5));
  const auto vsQuadros = m_portas.Quadros(5);
  // rfind with position 0 looks only at the start of the string, so this counts the payloads that
  // begin with TLR.
  EXPECT_EQ(std::count_if(vsQuadros.begin(), vsQuadros.end(), [](const std::string& s) { return s.rfind("TLR", 0) == 0; }), 1);
  ASSERT_FALSE(vsQuadros.empty());
  EXPECT_EQ(vsQuadros.back(), "CLO032LIMPEZA TABELAS                 ");
  EXPECT_EQ(m_objetos.QuantasBibliotecas(), 0u);
}

// Here the failure comes before any frame, as the entry is a plain file. The erase must return
// false and still release the library.
TEST_F(PinpadPeloTessaly, PortaSemPinpadNaoApaga) {
  m_portas.NaoSerial(5);
  EXPECT_FALSE(m_pinpad.ApagaTabelasPinpad(5));
  EXPECT_EQ(m_objetos.QuantasBibliotecas(), 0u);
}

// The buttons of the window, through the flow and a message box double.
class Botoes : public ::testing::Test {
 protected:
  PortasDeTeste m_portas;
  MensagensGuardadas m_mensagens;
  testador::CVerificaPortas m_fluxo{m_mensagens};
};

// No maker is set, so the text shows the virtual PIN pad's own name. Comparing the whole vector
// also checks that one click gives one message box.
TEST_F(Botoes, ProcurarDizAPortaEOQueOPinpadInforma) {
  m_portas.Pinpad(3);
  m_portas.CobrePortasDaMaquina();
  m_fluxo.btnProcurarPinPadClick();
  EXPECT_EQ(m_mensagens.vsTextos,
            std::vector<std::string>{"Pinpad est\xE1 conectado na porta COM3\n" + TextoInformacoes("VIRTUAL PINPAD")});
  // Index 2 is the display frame, after OPN and GIN.
  EXPECT_EQ(m_portas.Quadros(3)[2], std::string("DSP032") + kTeste);
}

// The button searches first and then erases on the port it found; both results go into a single
// message, with the erase result as the last line.
TEST_F(Botoes, ApagarDizAPortaEQueAsTabelasForamApagadas) {
  m_portas.Pinpad(3);
  m_portas.CobrePortasDaMaquina();
  m_fluxo.btnApagaTabelasPinPadClick();
  EXPECT_EQ(m_mensagens.vsTextos, std::vector<std::string>{"Pin Pad encontrado na porta COM3\n" +
                                                           TextoInformacoes("VIRTUAL PINPAD") + "\nTabelas apagadas"});
}

// The refusal comes at TLE, after the records were accepted, and still counts as a failed erase.
// The port and the PIN pad's information are shown as in the successful case; only the last line
// changes.
TEST_F(Botoes, ApagarQueFalhaDizQueHouveErro) {
  pinpadvirtual::Resposta stRecusa;
  stRecusa.iStatus = 11;
  m_portas.Pinpad(3).DefinirResposta("TLE", stRecusa);
  m_portas.CobrePortasDaMaquina();
  m_fluxo.btnApagaTabelasPinPadClick();
  EXPECT_EQ(m_mensagens.vsTextos,
            std::vector<std::string>{"Pin Pad encontrado na porta COM3\n" + TextoInformacoes("VIRTUAL PINPAD") +
                                     "\nHouve um erro ao apagar as tabelas do PinPad"});
}

// Both clicks end in the same failed search, but each button has its own text. The order in the
// vector is the order of the clicks.
TEST_F(Botoes, SemPinpadCadaBotaoComSuaMensagem) {
  m_portas.CobrePortasDaMaquina();
  m_fluxo.btnProcurarPinPadClick();
  m_fluxo.btnApagaTabelasPinPadClick();
  EXPECT_EQ(m_mensagens.vsTextos, (std::vector<std::string>{"N\xE3o h\xE1 pinpad conectado", "Pin Pad n\xE3o encontrado"}));
}

// The result goes to the list the flow keeps, not to a message box. "COM1: Ok" and its CR LF are
// 10 characters, hence the length compared.
TEST_F(Botoes, TestarGuardaALista) {
  m_portas.Pinpad(1);
  m_portas.CobrePortasDaMaquina();
  m_fluxo.btnTestarClick();
  EXPECT_EQ(m_fluxo.Mensagens().substr(0, 10), "COM1: Ok\r\n");
  EXPECT_TRUE(m_mensagens.vsTextos.empty());
}

}  // namespace
}  // namespace testador_teste
