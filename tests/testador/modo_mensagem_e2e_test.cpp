// The real VerificaPortas run as a script runs it, "/MSG=<text>", against virtual PIN pads: no window and
// no display, verificaportas.dat beside the program, the exit status the script sees (port + 32 x maker,
// modulo 256 here) and the text left on the PIN pad's display.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "plataforma/relogio.h"
#include "tests/comum/processo.h"
#include "tests/testador/auxiliar_testador.h"
#include "tests/testador/portas_de_teste.h"


namespace testador_teste {
namespace {

// The program in a folder of its own with the PIN pad libraries beside it, as at the store; what it
// writes beside itself stays there.
class PastaPrograma {
 public:
  PastaPrograma() {
    static int iSequencia = 0;
    m_pasta = std::filesystem::temp_directory_path() /
              ("verificaportas-" + std::to_string(plataforma::IdProcesso()) + "-" + std::to_string(++iSequencia));
    std::filesystem::create_directories(m_pasta);
    std::filesystem::copy_file(VERIFICA_PORTAS, Programa());
    for (const char* pcBiblioteca : {TESSALY_LIB, PINVEX_LIB})
      std::filesystem::create_symlink(pcBiblioteca, m_pasta / std::filesystem::path(pcBiblioteca).filename());
  }
  ~PastaPrograma() {
    std::error_code erro;
    std::filesystem::remove_all(m_pasta, erro);
  }
  std::filesystem::path Programa() const { return m_pasta / "VerificaPortas"; }
  std::filesystem::path Resultado() const { return m_pasta / "verificaportas.dat"; }

 private:
  std::filesystem::path m_pasta;
};

// Runs the program with this first argument and no display in its environment; its exit status, or -1
// when it did not end within 20 s.
int Executa(const std::filesystem::path& programa, const std::string& sArgumento) {
  return teste_processo::Espera(teste_processo::Inicia(
      programa.string(), {sArgumento}, teste_processo::Ambiente({"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="})));
}

std::string LeBytes(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  std::ostringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

struct CasoPinpad {
  const char* pcArgumento;
  const char* pcFabricante;    // as the PIN pad answers it
  const char* pcMaiusculas;    // as the information text shows it
  int iPorta;
  int iStatus;                 // what a script on Linux sees
  const char* pcModelo;        // the file's first line
  const char* pcDisplay;       // the text left on the display
};

constexpr std::array kCasos = {
    CasoPinpad{"/MSG=OLA", "INGENICO", "INGENICO", 3, 131, "MODELO=4", "OLA"},
    CasoPinpad{"/msg=abc", "verifone", "VERIFONE", 1, 33, "MODELO=1", "abc"},
    CasoPinpad{"/MSG=PRONTO PARA VENDA", "Gertec", "GERTEC", 12, 76, "MODELO=2", "PRONTO PARA VENDA"},
    CasoPinpad{"/MSG=OLA", "VIRTUAL PINPAD", "VIRTUAL PINPAD", 5, 5, "MODELO=0", "OLA"},
    // 32 + 32 x 7 = 256: the status wraps to 0 on Linux; the file still tells the port and the maker.
    CasoPinpad{"/MSG=OLA", "HYPERCOM", "HYPERCOM", 32, 0, "MODELO=7", "OLA"},
};

class ModoMensagem : public ::testing::TestWithParam<CasoPinpad> {};

TEST_P(ModoMensagem, ArquivoCodigoEDisplay) {
  const CasoPinpad& caso = GetParam();
  PastaPrograma pasta;
  PortasDeTeste portas;
  DefinirFabricante(portas.Pinpad(caso.iPorta), caso.pcFabricante);
  portas.CobrePortasDaMaquina();

  EXPECT_EQ(Executa(pasta.Programa(), caso.pcArgumento), caso.iStatus);
  EXPECT_EQ(LeBytes(pasta.Resultado()), std::string(caso.pcModelo) + "\r\nPORTA=" + std::to_string(caso.iPorta) +
                                            "\r\nINFORMACOES=" + TextoInformacoes(caso.pcMaiusculas) + "\r\n");
  std::string sDisplay = caso.pcDisplay;
  sDisplay.resize(32, ' ');
  const auto vsQuadros = portas.Quadros(caso.iPorta);
  ASSERT_EQ(vsQuadros.size(), 4u);
  EXPECT_EQ(vsQuadros[2], "DSP032" + sDisplay);
  EXPECT_EQ(vsQuadros[3], "CLO032" + sDisplay);
}

INSTANTIATE_TEST_SUITE_P(Fabricantes, ModoMensagem, ::testing::ValuesIn(kCasos));

TEST(ModoMensagemSemPinpad, CodigoZeroEArquivoAntigoRemovido) {
  PastaPrograma pasta;
  PortasDeTeste portas;
  portas.Ocupada(2);
  portas.NaoSerial(4);
  portas.CobrePortasDaMaquina();
  std::ofstream(pasta.Resultado(), std::ios::binary) << "MODELO=4\r\nPORTA=3\r\nINFORMACOES=Fabricante: X\r\n";

  const auto tInicio = std::chrono::steady_clock::now();
  EXPECT_EQ(Executa(pasta.Programa(), "/MSG=OLA"), 0);
  // Missing ports fail at once: the whole search is far from a second per port.
  EXPECT_LT(std::chrono::steady_clock::now() - tInicio, std::chrono::seconds(10));
  EXPECT_FALSE(std::filesystem::exists(pasta.Resultado()));
}

// A PIN pad found whose result cannot be written is reported as not found (0): scripts read the file
// whenever the code says "found". A folder with something in it stands for a file that cannot be
// replaced nor removed, which the test's root cannot make otherwise.
TEST(ModoMensagemSemArquivo, PinpadAchadoSemArquivoDaZero) {
  PastaPrograma pasta;
  PortasDeTeste portas;
  DefinirFabricante(portas.Pinpad(3), "INGENICO");
  portas.CobrePortasDaMaquina();
  std::filesystem::create_directories(pasta.Resultado() / "ocupado");
  EXPECT_EQ(Executa(pasta.Programa(), "/MSG=OLA"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(pasta.Resultado() / "ocupado"));
}

TEST(ModoMensagemSemPinpad, SemABibliotecaDoPinpadNadaEAchado) {
  PastaPrograma pasta;
  PortasDeTeste portas;
  portas.Pinpad(3);
  portas.CobrePortasDaMaquina();
  std::filesystem::remove(pasta.Programa().parent_path() / std::filesystem::path(TESSALY_LIB).filename());
  EXPECT_EQ(Executa(pasta.Programa(), "/MSG=OLA"), 0);
  EXPECT_FALSE(std::filesystem::exists(pasta.Resultado()));
}

}  // namespace
}  // namespace testador_teste

namespace testador_teste {
namespace {

// The script mode starts without Qt at all: the program itself is linked to none of its libraries, only
// the window library that it loads to open the window is.
TEST(ModoMensagemSemQt, OProgramaNaoDependeDoQt) {
  const std::string sPrograma = LeBytes(VERIFICA_PORTAS);
  ASSERT_FALSE(sPrograma.empty());
  EXPECT_EQ(sPrograma.find("libQt6"), std::string::npos);
}

}  // namespace
}  // namespace testador_teste
