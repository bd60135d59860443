/*
 * Runs the selector's click flow against a real hspkg.ini in a temporary folder, then compares the
 * file's bytes and the messages that were kept. Tests first click boxes as letters, then call
 * btnGerarArquivoClick, then read the folder, since ticking alone writes nothing. Expected files
 * come from one list of section names matched by index with nine ON or OFF values, or are spelled
 * out where the layout itself is under test. The failure tests block the file, remove its folder
 * or put in a writer that refuses one section, and expect one error and no success message.
 */
#include <array>
#include <ostream>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "seletor/gravacao_perfil.h"
#include "seletor/selecao_pacotes.h"
#include "tests/plataforma/perfil_wine.h"
#include "tests/seletor/auxiliar_seletor.h"

namespace {

using namespace seletor_teste;

// The order is part of the contract: values are matched to these names by index, and the refusal
// test uses an index as the point where writing stops.
constexpr std::array<std::string_view, 9> kSecoes = {"ST_RVEN5",   "ST_RVEN8",         "ST_CERTIFICADOS",
                                                     "ST_RVEN8GP", "ST_TEFZIM",        "ST_VPNCLIENT",
                                                     "ST_GTCP",    "ST_VPNANYCONNECT", "ST_RECONEXAOVPN"};

// The file as the setup reads it, from the nine values in the order of its sections.
std::string ArquivoPacotes(const std::array<std::string_view, 9>& aValores) {
  // Conteudo reads in binary, so the line ends must be CR LF here too, with no blank line between
  // sections. A first value of ON gives "[ST_RVEN5]\r\nSTATUS=ON\r\n".
  std::string sArquivo;
  for (std::size_t i = 0; i < kSecoes.size(); ++i)
    sArquivo += "[" + std::string(kSecoes[i]) + "]\r\nSTATUS=" + std::string(aValores[i]) + "\r\n";
  return sArquivo;
}

// Passes every write to the system, except the one for the section it was told to refuse.
class GravacaoRecusada final : public seletor::VGravacaoPerfil {
 public:
  explicit GravacaoRecusada(std::string sSecaoRecusada) : m_sSecaoRecusada(std::move(sSecaoRecusada)) {}
  bool GravarTexto(const std::string& sSecao, const std::string& sChave, const std::string& sValor,
                   const std::string& sArquivo) override {
    // Returns before reaching the system, so the file holds just what the accepted writes put
    // there.
    if (sSecao == m_sSecaoRecusada) return false;
    return m_sistema.GravarTexto(sSecao, sChave, sValor, sArquivo);
  }

 private:
  std::string m_sSecaoRecusada;
  seletor::CGravacaoPerfilSistema m_sistema;
};

// Each test gets a new fixture, hence an emptied folder, unticked boxes and no kept messages.
class ArquivoGerado : public ::testing::Test {
 protected:
  std::string MensagemGerado() const { return "Arquivo gerado em [ " + m_pasta.Arquivo() + " ]"; }

  PastaPrograma m_pasta;
  seletor::CGravacaoPerfilSistema m_gravacao;
  MensagensGuardadas m_mensagens;
  // Must stay last: members are initialised in the order they are declared, and this one is built
  // from the three above.
  seletor::CSelecaoPacotes m_fluxo{m_pasta.Caminho(), m_gravacao, m_mensagens};
};

TEST_F(ArquivoGerado, NothingTickedWritesNineSectionsOff) {
  m_fluxo.btnGerarArquivoClick();
  // Written out in full rather than through ArquivoPacotes, so that a mistake in the helper or in
  // the order of kSecoes shows up here.
  EXPECT_EQ(m_pasta.Conteudo(),
            "[ST_RVEN5]\r\nSTATUS=OFF\r\n"
            "[ST_RVEN8]\r\nSTATUS=OFF\r\n"
            "[ST_CERTIFICADOS]\r\nSTATUS=OFF\r\n"
            "[ST_RVEN8GP]\r\nSTATUS=OFF\r\n"
            "[ST_TEFZIM]\r\nSTATUS=OFF\r\n"
            "[ST_VPNCLIENT]\r\nSTATUS=OFF\r\n"
            "[ST_GTCP]\r\nSTATUS=OFF\r\n"
            "[ST_VPNANYCONNECT]\r\nSTATUS=OFF\r\n"
            "[ST_RECONEXAOVPN]\r\nSTATUS=OFF\r\n");
  // Comparing the whole list also proves that the message came once, not once per section.
  EXPECT_EQ(m_mensagens.m_informados, std::vector<std::string>{MensagemGerado()});
  EXPECT_TRUE(m_mensagens.m_erros.empty());
}

struct CasoArquivo {
  // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* pcNome;
  std::string_view sCliques;  // as in Clicar
  // Same order as kSecoes. "ZS" turns on the fifth value for TEF ZIM and the third,
  // ST_CERTIFICADOS, for the SSL box.
  std::array<std::string_view, 9> aValores;
};

// Test names in ctest show the case, not its bytes.
void PrintTo(const CasoArquivo& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// A box counts by its tick, enabled or not; the four packages without a box are always off.
constexpr std::array kCasosArquivo = {
    CasoArquivo{"standard_set", "P", {"ON", "ON", "ON", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"}},
    CasoArquivo{"standard_set_over_TEFZIM", "ZP", {"ON", "ON", "ON", "OFF", "ON", "OFF", "OFF", "OFF", "OFF"}},
    CasoArquivo{"standard_set_unticked", "PP", {"OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"}},
    CasoArquivo{"RVEN8GP", "G", {"OFF", "OFF", "OFF", "ON", "OFF", "OFF", "OFF", "OFF", "OFF"}},
    CasoArquivo{"RVEN8GP_unticked", "GG", {"OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"}},
    CasoArquivo{"TEFZIM_and_SSL", "ZS", {"OFF", "OFF", "ON", "OFF", "ON", "OFF", "OFF", "OFF", "OFF"}},
    CasoArquivo{"RVEN5_and_RVEN8", "58", {"ON", "ON", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"}},
};

// Takes the parameter through WithParamInterface because ArquivoGerado already brings in
// ::testing::Test.
class ArquivoPorCaso : public ArquivoGerado, public ::testing::WithParamInterface<CasoArquivo> {};

TEST_P(ArquivoPorCaso, HoldsTheTickedPackages) {
  Clicar(m_fluxo, GetParam().sCliques);
  m_fluxo.btnGerarArquivoClick();
  EXPECT_EQ(m_pasta.Conteudo(), ArquivoPacotes(GetParam().aValores));
  EXPECT_EQ(m_mensagens.m_informados, std::vector<std::string>{MensagemGerado()});
}

INSTANTIATE_TEST_SUITE_P(ArquivoGerado, ArquivoPorCaso, ::testing::ValuesIn(kCasosArquivo),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(ArquivoGerado, WrittenAgainAfterAChangeTakesTheNewTicks) {
  Clicar(m_fluxo, "G");
  m_fluxo.btnGerarArquivoClick();
  // Clicks add to the earlier ones: this G unticks R-VEN 8 GP, which enables TEF ZIM again, and
  // only then can Z tick it. Z alone would fall on a disabled box.
  Clicar(m_fluxo, "GZ");
  m_fluxo.btnGerarArquivoClick();
  EXPECT_EQ(m_pasta.Conteudo(), ArquivoPacotes({"OFF", "OFF", "OFF", "OFF", "ON", "OFF", "OFF", "OFF", "OFF"}));
}

TEST_F(ArquivoGerado, TwiceGivesTheSameFile) {
  Clicar(m_fluxo, "P");
  m_fluxo.btnGerarArquivoClick();
  const auto sPrimeiro = m_pasta.Conteudo();
  m_fluxo.btnGerarArquivoClick();
  EXPECT_EQ(m_pasta.Conteudo(), sPrimeiro);
  // Two missing files would also compare equal above, so the content is checked against the full
  // text as well.
  EXPECT_EQ(m_pasta.Conteudo(), ArquivoPacotes({"ON", "ON", "ON", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"}));
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(m_mensagens.m_informados, (std::vector<std::string>{MensagemGerado(), MensagemGerado()}));
}

// An existing file keeps its other sections, comments and spelling: the nine sections change in place
// where they are, and the missing ones go at the end.
TEST_F(ArquivoGerado, AnExistingFileKeepsItsOtherContent) {
  if (testeperfil::SobWine()) GTEST_SKIP() << "Wine differs from Windows here: " << testeperfil::kWineReescreve;
  // Section and key names differ in case from the ones the flow writes, and two sections start as
  // ON. Only R-VEN 5 is ticked, so both must turn OFF without a second copy of either section.
  m_pasta.Escrever(
      "; pacotes da loja 12\r\n"
      "[GERAL]\r\nversao=3\r\n"
      "[st_rven8]\r\nStatus=ON\r\nobs=manual\r\n"
      "[ST_TEFZIM]\r\nSTATUS=ON\r\n; escolhido na loja\r\n"
      "[OUTRO]\r\nchave = valor com espacos \r\n");
  Clicar(m_fluxo, "5");
  m_fluxo.btnGerarArquivoClick();
  // The space at the end of the "chave" line must survive too. The seven missing sections follow
  // in the order of kSecoes.
  EXPECT_EQ(m_pasta.Conteudo(),
            "; pacotes da loja 12\r\n"
            "[GERAL]\r\nversao=3\r\n"
            "[st_rven8]\r\nStatus=OFF\r\nobs=manual\r\n"
            "[ST_TEFZIM]\r\nSTATUS=OFF\r\n; escolhido na loja\r\n"
            "[OUTRO]\r\nchave = valor com espacos \r\n"
            "[ST_RVEN5]\r\nSTATUS=ON\r\n"
            "[ST_CERTIFICADOS]\r\nSTATUS=OFF\r\n"
            "[ST_RVEN8GP]\r\nSTATUS=OFF\r\n"
            "[ST_VPNCLIENT]\r\nSTATUS=OFF\r\n"
            "[ST_GTCP]\r\nSTATUS=OFF\r\n"
            "[ST_VPNANYCONNECT]\r\nSTATUS=OFF\r\n"
            "[ST_RECONEXAOVPN]\r\nSTATUS=OFF\r\n");
}

// Root writes through any permission, so the file cannot be written because a folder holds its name.
TEST_F(ArquivoGerado, AFileThatCannotBeWrittenIsNamedAndNothingIsClaimed) {
  std::filesystem::create_directory(m_pasta.Arquivo());
  Clicar(m_fluxo, "P");
  m_fluxo.btnGerarArquivoClick();
  EXPECT_EQ(m_mensagens.m_erros, std::vector<std::string>{"Unable to write to " + m_pasta.Arquivo()});
  EXPECT_TRUE(m_mensagens.m_informados.empty());
  // The folder must still be there: a failed write may not remove or replace what holds the name.
  EXPECT_TRUE(std::filesystem::is_directory(m_pasta.Arquivo()));
}

TEST_F(ArquivoGerado, AMissingProgramFolderIsAWriteRefused) {
  // This call deletes only an empty folder, which it is as long as nothing has been written yet.
  std::filesystem::remove(m_pasta.Caminho());
  m_fluxo.btnGerarArquivoClick();
  EXPECT_EQ(m_mensagens.m_erros, std::vector<std::string>{"Unable to write to " + m_pasta.Arquivo()});
  EXPECT_TRUE(m_mensagens.m_informados.empty());
}

// The sections before a refused one are in the file, the refused one and those after it are not.
class GravacaoInterrompida : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GravacaoInterrompida, StopsAtTheRefusedSection) {
  const std::size_t iRecusada = GetParam();
  // Builds its own objects instead of using ArquivoGerado, because the writer needs the refused
  // section when it is made.
  PastaPrograma pasta;
  GravacaoRecusada gravacao{std::string(kSecoes[iRecusada])};
  MensagensGuardadas mensagens;
  seletor::CSelecaoPacotes fluxo(pasta.Caminho(), gravacao, mensagens);
  Clicar(fluxo, "P");
  fluxo.btnGerarArquivoClick();

  const std::string sCompleto = ArquivoPacotes({"ON", "ON", "ON", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF"});
  // Cuts the full file where the refused section opens; index 2 leaves ST_RVEN5 and ST_RVEN8. The
  // search text has no closing bracket, so "[ST_RVEN8" matches "[ST_RVEN8GP" as well, and the
  // first match is right because ST_RVEN8 comes earlier.
  const std::string sAteARecusada = sCompleto.substr(0, sCompleto.find("[" + std::string(kSecoes[iRecusada])));
  // With the first section refused nothing reaches the system, so there is no file at all, which
  // Conteudo tells apart from an empty one.
  if (iRecusada == 0) EXPECT_FALSE(pasta.Conteudo());
  else EXPECT_EQ(pasta.Conteudo(), sAteARecusada);
  EXPECT_EQ(mensagens.m_erros, std::vector<std::string>{"Unable to write to " + pasta.Arquivo()});
  EXPECT_TRUE(mensagens.m_informados.empty());
}

// The end is excluded, giving 0 to 8, one index for each name in kSecoes. A change in that list's
// length has to be made here too.
INSTANTIATE_TEST_SUITE_P(ArquivoGerado, GravacaoInterrompida, ::testing::Range<std::size_t>(0, 9));

}  // namespace
