// CriarDiretorio, and the folders that opening the debug trace makes.
#include <ostream>
#include <string>

#include "DLL/Pinvex/Trace.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;

struct CasoDiretorio {
  const char* pcNome;
  std::string sRelativo;  // under the scratch folder
  const char* pcDeveExistir;
};

void PrintTo(const CasoDiretorio& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class CriarDiretorioValido : public TraceTeste, public ::testing::WithParamInterface<CasoDiretorio> {};

TEST_P(CriarDiretorioValido, CriaCadaPastaQueFalta) {
  EXPECT_TRUE(pinvex::CriarDiretorio(m_pasta.Caminho().string() + GetParam().sRelativo));
  EXPECT_TRUE(fs::is_directory(m_pasta / GetParam().pcDeveExistir));
}

INSTANTIATE_TEST_SUITE_P(Casos, CriarDiretorioValido,
                         ::testing::Values(CasoDiretorio{"Aninhadas", "/a/b/c", "a/b/c"},
                                           CasoDiretorio{"ComSeparadorNoFim", "/a/b/", "a/b"},
                                           CasoDiretorio{"ComBarraInvertida", "\\win\\trace\\", "win/trace"},
                                           CasoDiretorio{"JaExistente", "", "."}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(TraceTeste, CriarDiretorioFalhaComCaminhoVazio) { EXPECT_FALSE(pinvex::CriarDiretorio("")); }

TEST_F(TraceTeste, CriarDiretorioFalhaComArquivoNoCaminho) {
  GravarArquivo(m_pasta / "arquivo", "x");
  EXPECT_FALSE(pinvex::CriarDiretorio(m_pasta / "arquivo/sub"));
  EXPECT_TRUE(fs::is_regular_file(m_pasta / "arquivo"));
  EXPECT_FALSE(pinvex::CriarDiretorio(m_pasta / "arquivo"));
}

TEST_F(TraceTeste, CriarDiretorioFalhaQuandoAPastaNaoPodeSerCriada) {
  fs::create_directory(m_pasta / "fechada");
  fs::permissions(m_pasta / "fechada", fs::perms::owner_read | fs::perms::owner_exec);
  const bool bRoot = fs::is_directory(m_pasta / "fechada") && [&] {
    std::error_code erro;
    return fs::create_directory(m_pasta / "fechada/teste", erro);
  }();
  if (bRoot) GTEST_SKIP() << "the permissions do not hold for this user";
  EXPECT_FALSE(pinvex::CriarDiretorio(m_pasta / "fechada/sub/x"));
  fs::permissions(m_pasta / "fechada", fs::perms::owner_all);
}

TEST_F(TraceTeste, AberturaCriaAsPastasDoTraceDebug) {
  const std::string sDebug = m_pasta / "TEF/Log/pinpad.log";
  pinvex::AbrirTraces(sDebug, "");
  EXPECT_TRUE(pinvex::DebugTraceAberto());
  EXPECT_EQ(SemHorario(LerArquivo(sDebug)), BANNER_ABERTURA);
}

TEST_F(TraceTeste, CaminhoDoTraceComoOWindowsOEscreve) {
  pinvex::AbrirTraces(m_pasta.Caminho().string() + "\\TEF\\pinpad.log", "");
  EXPECT_TRUE(fs::is_regular_file(m_pasta / "TEF/pinpad.log"));
}

}  // namespace
