// CriarDiretorio, and the folders that opening the debug trace makes.
#include <cerrno>
#include <ostream>
#include <string>

#include "DLL/Pinvex/Trace.h"
#include "plataforma/chamadas_sistema.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;

// sRelativo is added to the scratch folder's path as it stands, while pcDeveExistir is the folder
// looked for afterwards, written with forward slashes.
struct CasoDiretorio {
  const char* pcNome;
  std::string sRelativo;  // under the scratch folder
  const char* pcDeveExistir;
};

void PrintTo(const CasoDiretorio& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class CriarDiretorioValido : public TraceTeste, public ::testing::WithParamInterface<CasoDiretorio> {};

TEST_P(CriarDiretorioValido, CriaCadaPastaQueFalta) {
  // The path is joined as plain text, so that trailing separators and backslashes reach
  // CriarDiretorio unchanged.
  EXPECT_TRUE(pinvex::CriarDiretorio(m_pasta.Caminho().string() + GetParam().sRelativo));
  EXPECT_TRUE(fs::is_directory(m_pasta / GetParam().pcDeveExistir));
}

// Backslashes count as separators, so "\\win\\trace\\" makes win and then trace inside it. The
// empty path names the scratch folder itself, and a folder that already exists counts as success.
INSTANTIATE_TEST_SUITE_P(Casos, CriarDiretorioValido,
                         ::testing::Values(CasoDiretorio{"Aninhadas", "/a/b/c", "a/b/c"},
                                           CasoDiretorio{"ComSeparadorNoFim", "/a/b/", "a/b"},
                                           CasoDiretorio{"ComBarraInvertida", "\\win\\trace\\", "win/trace"},
                                           CasoDiretorio{"JaExistente", "", "."}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(TraceTeste, CriarDiretorioFalhaComCaminhoVazio) { EXPECT_FALSE(pinvex::CriarDiretorio("")); }

// A plain file blocks the path both as a parent and as the last part. In the second case the path
// does exist, but it is no folder, so the answer is still false.
TEST_F(TraceTeste, CriarDiretorioFalhaComArquivoNoCaminho) {
  GravarArquivo(m_pasta / "arquivo", "x");
  EXPECT_FALSE(pinvex::CriarDiretorio(m_pasta / "arquivo/sub"));
  EXPECT_TRUE(fs::is_regular_file(m_pasta / "arquivo"));
  EXPECT_FALSE(pinvex::CriarDiretorio(m_pasta / "arquivo"));
}

// The system refuses the folder (as in a folder the user may not write in, which root always may): the
// refusal comes through the platform's table of system calls, so the test holds for every user.
int CriarPastaSemPermissao(const char*, unsigned) {
  // Fails as mkdir does, with -1 and the reason in errno, which the trace line then reports.
  errno = EACCES;
  return -1;
}

TEST_F(TraceTeste, CriarDiretorioFalhaQuandoAPastaNaoPodeSerCriadaEODebugDizPorque) {
  // The trace has to be open before the call is replaced and before CriarDiretorio runs, as the
  // message checked below is written to it.
  pinvex::AbrirTraces(m_pasta / "pinpad.log", "");
  fs::create_directory(m_pasta / "fechada");
  const auto pAnterior =
      plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pCriarPasta, &CriarPastaSemPermissao);
  const bool bCriou = pinvex::CriarDiretorio(m_pasta / "fechada/sub/x");
  // The real call is put back before any check, so the replacement does not stay in place for
  // later code.
  plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pCriarPasta, pAnterior);
  EXPECT_FALSE(bCriou);
  EXPECT_FALSE(fs::exists(m_pasta / "fechada/sub"));
  pinvex::FecharTraces();
  const std::string sDebug = LerArquivo(m_pasta / "pinpad.log");
  // The message names the first folder that could not be made, "fechada/sub", and not the whole
  // path that was asked for. On Linux EACCES is 13.
  EXPECT_NE(sDebug.find("CriarDiretorio: Erro em mkdir de \"" + (m_pasta / "fechada/sub") + "\"\n" +
                        "                errno = 13 ==> Permission denied\n"),
            std::string::npos)
      << sDebug;
}

// Neither TEF nor Log exists yet, so both levels have to be made before the file can open.
TEST_F(TraceTeste, AberturaCriaAsPastasDoTraceDebug) {
  const std::string sDebug = m_pasta / "TEF/Log/pinpad.log";
  pinvex::AbrirTraces(sDebug, "");
  EXPECT_TRUE(pinvex::DebugTraceAberto());
  EXPECT_EQ(SemHorario(LerArquivo(sDebug)), BANNER_ABERTURA);
}

// The backslashes must become folders; otherwise Linux would take them as part of one long file
// name.
TEST_F(TraceTeste, CaminhoDoTraceComoOWindowsOEscreve) {
  pinvex::AbrirTraces(m_pasta.Caminho().string() + "\\TEF\\pinpad.log", "");
  EXPECT_TRUE(fs::is_regular_file(m_pasta / "TEF/pinpad.log"));
}

}  // namespace
