// The settings read from the ini files: which file gives TimeoutFinishChip, its range, and the table
// source of each network.
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "DLL/Pinvex/ConfiguracaoPinvex.h"
#include "plataforma/biblioteca.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using teste_trace::GravarArquivo;
using teste_trace::PastaTemporaria;
namespace fs = std::filesystem;

// A Windows directory and a library folder of their own for each test.
class Configuracao : public ::testing::Test {
 protected:
  // Remembers the current WINDIR, then points it at this test's own empty folder, so a Pinvex.ini
  // on the machine cannot change a result. The optional stays empty when the variable was not set.
  void SetUp() override {
    if (const char* pcWindir = std::getenv("WINDIR")) m_sWindirAnterior = pcWindir;
    fs::create_directories(m_pasta / "windows");
    fs::create_directories(m_pasta / "biblioteca");
    setenv("WINDIR", (m_pasta / "windows").c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was absent is removed again, not left as an empty string.
    if (m_sWindirAnterior)
      setenv("WINDIR", m_sWindirAnterior->c_str(), 1);
    else
      unsetenv("WINDIR");
  }

  void PinvexIni(const std::string& sConteudo) { GravarArquivo(m_pasta / "windows/Pinvex.ini", sConteudo); }
  void PinvexLocalIni(const std::string& sConteudo) {
    GravarArquivo(m_pasta / "biblioteca/PinvexLocal.ini", sConteudo);
  }
  // Passes the library folder explicitly, with the trailing slash that PastaDaBiblioteca also
  // returns, so a test decides whether PinvexLocal.ini exists there.
  int Timeout() { return pinvex::TimeoutFinishChip(m_pasta.Caminho().string() + "/biblioteca/"); }

  PastaTemporaria m_pasta;
  std::optional<std::string> m_sWindirAnterior;
};

// An absent optional means that the file is never created, which differs from a file that exists
// without the key.
struct CasoTimeout {
  const char* pcNome;
  std::optional<std::string> sLocal;    // PinvexLocal.ini beside the library, when present
  std::optional<std::string> sWindows;  // Pinvex.ini in the Windows directory, when present
  int iEsperado;
};

void PrintTo(const CasoTimeout& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class TimeoutFinishChip : public Configuracao, public ::testing::WithParamInterface<CasoTimeout> {};

TEST_P(TimeoutFinishChip, ArquivoEFaixa) {
  if (GetParam().sLocal) PinvexLocalIni(*GetParam().sLocal);
  if (GetParam().sWindows) PinvexIni(*GetParam().sWindows);
  EXPECT_EQ(Timeout(), GetParam().iEsperado);
}

// Takes the value as text so that cases can also write something that is not a number.
std::string Secao(const std::string& sValor) { return "[PinvexVisanet]\r\nTimeoutFinishChip=" + sValor + "\r\n"; }

// Values from 1 to 60 are used as they are; others are replaced by 15, not clamped to the nearest
// limit: 60 gives 60, but 61, 0 and -5 give 15.
INSTANTIATE_TEST_SUITE_P(
    Casos, TimeoutFinishChip,
    ::testing::Values(CasoTimeout{"NenhumArquivo", std::nullopt, std::nullopt, 15},
                      CasoTimeout{"LocalVenceODoWindows", Secao("30"), Secao("45"), 30},
                      CasoTimeout{"SemLocalValeODoWindows", std::nullopt, Secao("45"), 45},
                      // The local file counts once it exists, even without the key.
                      CasoTimeout{"LocalSemAChaveDa15", "[Outra]\r\nx=1\r\n", Secao("45"), 15},
                      CasoTimeout{"Zero", Secao("0"), std::nullopt, 15},
                      CasoTimeout{"Um", Secao("1"), std::nullopt, 1},
                      CasoTimeout{"Sessenta", Secao("60"), std::nullopt, 60},
                      CasoTimeout{"SessentaEUm", std::nullopt, Secao("61"), 15},
                      CasoTimeout{"Negativo", Secao("-5"), std::nullopt, 15},
                      CasoTimeout{"NaoNumerico", Secao("abc"), std::nullopt, 15},
                      CasoTimeout{"SecaoEChaveSemCaixa", "[pinvexvisanet]\r\ntimeoutfinishchip=20\r\n",
                                  std::nullopt, 20}),
    [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Configuracao, PastaDaBibliotecaEADoArquivoQueTemOCodigo) {
  // Here the library's code is linked into the test program.
  const std::string sPasta = pinvex::PastaDaBiblioteca();
  // Stops here on an empty string, because back() on it would be undefined.
  ASSERT_FALSE(sPasta.empty());
  EXPECT_EQ(sPasta.back(), '/');
  const std::string sModulo = plataforma::CaminhoDoModulo(reinterpret_cast<const void*>(&pinvex::PastaDaBiblioteca));
  // The + 1 keeps the slash: "/a/b/prog" becomes "/a/b/".
  EXPECT_EQ(sPasta, sModulo.substr(0, sModulo.rfind('/') + 1));
  EXPECT_TRUE(fs::is_directory(sPasta));
}

TEST_F(Configuracao, SemPinvexLocalOLimiteVemDoPinvexIniDoWindows) {
  PinvexIni(Secao("42"));
  // Unless a PinvexLocal.ini happens to sit beside the test program, the Windows directory's file counts.
  if (fs::exists(pinvex::PastaDaBiblioteca() + "PinvexLocal.ini")) GTEST_SKIP() << "PinvexLocal.ini beside the tests";
  EXPECT_EQ(pinvex::TimeoutFinishChip(), 42);
  // The same setting in milliseconds: 42 seconds become 42000.
  EXPECT_EQ(pinvex::LimiteFinishChipMs(), 42000u);
}

struct CasoLibs {
  int iRede;
  const char* pcEsperado;
};

void PrintTo(const CasoLibs& caso, std::ostream* pSaida) { *pSaida << "rede " << caso.iRede; }

class LibsDaRede : public Configuracao, public ::testing::WithParamInterface<CasoLibs> {};

TEST_P(LibsDaRede, SecaoTEFComODoisDigitosDaRede) {
  // The network number is padded to two digits, so network 1 must read [TEF01]; [TEF1] is a decoy
  // that would return "errada". The spaces around the TEF12 value must be trimmed, and the
  // backslashes in the TEF01 path must survive. Network 2 has no section and gives an empty
  // string.
  PinvexIni("[TEF01]\r\nLibs=C:\\TEF\\tabelas01.dll\r\n[TEF12]\r\nLibs = tabelas12.dll \r\n[TEF1]\r\nLibs=errada\r\n");
  EXPECT_EQ(pinvex::LibsDaRede(GetParam().iRede), GetParam().pcEsperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, LibsDaRede,
                         ::testing::Values(CasoLibs{1, "C:\\TEF\\tabelas01.dll"}, CasoLibs{12, "tabelas12.dll"},
                                           CasoLibs{2, ""}));

// SetUp leaves the Windows folder without any file, so this covers a missing Pinvex.ini, not a
// missing section.
TEST_F(Configuracao, LibsSemPinvexIniEVazio) { EXPECT_EQ(pinvex::LibsDaRede(1), ""); }

}  // namespace
