// The debug trace: its banners, its lines and its move to the backup name at 5 MB.
#include <array>
#include <ostream>
#include <string>

#include "DLL/Pinvex/Trace.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;

// An empty sConteudoAnterior means that no file is made before the trace opens, not that an empty
// one is.
struct CasoAbertura {
  const char* pcNome;
  std::string sConteudoAnterior;
  std::string sEsperado;
};

// GoogleTest finds this overload through the argument's namespace and shows the case's name in a
// failure message instead of its raw bytes.
void PrintTo(const CasoAbertura& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class AberturaDebug : public TraceTeste, public ::testing::WithParamInterface<CasoAbertura> {};

// The two blank line ends before the banner belong only to a file that already holds text:
// "antes\n" gains "\n\n" and then the banner, while a new file starts with the banner itself.
TEST_P(AberturaDebug, BannerDeAberturaSeparadoDoQueJaHaviaNoArquivo) {
  const std::string sDebug = m_pasta / "pinpad.log";
  if (!GetParam().sConteudoAnterior.empty()) GravarArquivo(sDebug, GetParam().sConteudoAnterior);
  // The empty second path leaves the serial trace off, so only the debug file is written.
  pinvex::AbrirTraces(sDebug, "");
  EXPECT_TRUE(pinvex::DebugTraceAberto());
  // The banner carries the clock time, which differs on each run, so SemHorario evens it out
  // before the comparison.
  EXPECT_EQ(SemHorario(LerArquivo(sDebug)), GetParam().sEsperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AberturaDebug,
    ::testing::Values(CasoAbertura{"ArquivoNovo", "", BANNER_ABERTURA},
                      CasoAbertura{"ArquivoComTexto", "antes\n", "antes\n\n\n" + BANNER_ABERTURA}),
    [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(TraceTeste, LinhasEntreOsBannersDeAberturaEFechamento) {
  const std::string sDebug = m_pasta / "pinpad.log";
  pinvex::AbrirTraces(sDebug, "");
  pinvex::print_debug("Erro em SerialOpen da porta %s\n", "COM7");
  pinvex::print_debug("%d linhas\r\n", 2);
  // The closing banner is written here, so the file has to be read after this call.
  pinvex::FecharTraces();
  EXPECT_FALSE(pinvex::DebugTraceAberto());
  // Line ends are kept exactly as written.
  EXPECT_EQ(SemHorario(LerArquivo(sDebug)),
            BANNER_ABERTURA + "Erro em SerialOpen da porta COM7\n2 linhas\r\n" + BANNER_FECHAMENTO);
}

// Both a line and a second FecharTraces come after the close, and neither may add a byte. The raw
// contents can be compared without SemHorario because both readings are of the same written text.
TEST_F(TraceTeste, ComOTraceFechadoNadaEEscrito) {
  const std::string sDebug = m_pasta / "pinpad.log";
  pinvex::AbrirTraces(sDebug, "");
  pinvex::FecharTraces();
  const std::string sAntes = LerArquivo(sDebug);
  pinvex::print_debug("depois de fechado\n");
  pinvex::FecharTraces();
  EXPECT_EQ(LerArquivo(sDebug), sAntes);
}

// While a debug trace is open, another AbrirTraces is ignored: it makes no second file, and the
// first file gets no second opening banner before "linha".
TEST_F(TraceTeste, OutroCaminhoComOTraceAbertoNaoMudaNada) {
  const std::string sDebug = m_pasta / "pinpad.log";
  const std::string sOutro = m_pasta / "outro.log";
  pinvex::AbrirTraces(sDebug, "");
  pinvex::AbrirTraces(sOutro, "");
  pinvex::print_debug("linha\n");
  EXPECT_FALSE(fs::exists(sOutro));
  EXPECT_EQ(SemHorario(LerArquivo(sDebug)), BANNER_ABERTURA + "linha\n");
}

TEST_F(TraceTeste, CaminhoQueNaoPodeSerAbertoDeixaOTraceDesligado) {
  // A folder stands where the file should be.
  const std::string sDebug = m_pasta / "pasta.log";
  fs::create_directory(sDebug);
  pinvex::AbrirTraces(sDebug, "");
  EXPECT_FALSE(pinvex::DebugTraceAberto());
  // Nothing is checked after this call; it is here to show that writing with the trace off returns
  // normally.
  pinvex::print_debug("linha\n");
}

// The file already holds one byte less than the limit: the opening banner still goes to it, and the next
// line finds the file over the limit.
class RotacaoDebug : public TraceTeste {
 protected:
  void SetUp() override {
    TraceTeste::SetUp();
    // resize_file needs an existing file, so an empty one is made first. Growing it fills the new
    // space with zero bytes, and the tests below count on those zeros.
    GravarArquivo(m_sDebug, "");
    fs::resize_file(m_sDebug, pinvex::LIMITE_TAMANHO_TRACE - 1);
  }
  // m_pasta belongs to the base class and is built before these members, so their initialisers may
  // use it.
  const std::string m_sDebug = m_pasta / "pinpad.log";
  const std::string m_sBackup = m_pasta / "pinpadAnt.log";
};

// The size is looked at before a write, not after it: limit - 1 is still under the limit, so the
// banner goes in and carries the file past it without a move.
TEST_F(RotacaoDebug, AbaixoDoLimiteOArquivoContinua) {
  pinvex::AbrirTraces(m_sDebug, "");
  EXPECT_FALSE(fs::exists(m_sBackup));
  const std::string sConteudo = LerArquivo(m_sDebug);
  // Skips the limit - 1 zero bytes, leaving only what the trace itself wrote.
  EXPECT_EQ(SemHorario(sConteudo.substr(pinvex::LIMITE_TAMANHO_TRACE - 1)), "\n\n" + BANNER_ABERTURA);
}

TEST_F(RotacaoDebug, No5MBOArquivoViraBackupComBannerEONovoComecaPelaContinuacao) {
  // An older backup is in the way, so the move has to replace it rather than fail or append to it.
  GravarArquivo(m_sBackup, "backup antigo");
  pinvex::AbrirTraces(m_sDebug, "");
  // This line finds the file over the limit. The old file gets the backup banner and is renamed,
  // and the line itself goes to the new file.
  pinvex::print_debug("linha %d\n", 1);

  const std::string sBackup = LerArquivo(m_sBackup);
  ASSERT_GT(sBackup.size(), pinvex::LIMITE_TAMANHO_TRACE);
  // "backup antigo" is 13 bytes long. The moved file starts with the zeros from SetUp, so 13 zeros
  // show that nothing of the older backup is left at its start.
  EXPECT_EQ(sBackup.substr(0, 13), std::string(13, '\0')) << "the older backup was not deleted first";
  EXPECT_EQ(SemHorario(sBackup.substr(pinvex::LIMITE_TAMANHO_TRACE - 1)),
            "\n\n" + BANNER_ABERTURA + BANNER_BACKUP);
  EXPECT_EQ(SemHorario(LerArquivo(m_sDebug)), BANNER_CONTINUACAO + "linha 1\n");
}

TEST_F(RotacaoDebug, BackupQueNaoPodeSerApagadoMantemOTraceNoMesmoArquivo) {
  // A folder with something in it cannot be deleted as a file can, so the backup name stays taken
  // and the rename cannot go ahead. The line must then still reach the old file, with no backup or
  // continuation banner.
  fs::create_directories(fs::path(m_sBackup) / "ocupado");
  pinvex::AbrirTraces(m_sDebug, "");
  pinvex::print_debug("linha\n");
  EXPECT_TRUE(fs::is_directory(m_sBackup));
  const std::string sConteudo = LerArquivo(m_sDebug);
  EXPECT_EQ(SemHorario(sConteudo.substr(pinvex::LIMITE_TAMANHO_TRACE - 1)), "\n\n" + BANNER_ABERTURA + "linha\n");
}

// A file of exactly the limit is already full, so the move comes before the opening banner. The
// name has no extension, so "trace" becomes "traceAnt".
TEST_F(TraceTeste, ArquivoJaNoLimiteERenomeadoAoAbrir) {
  const std::string sDebug = m_pasta / "trace";
  GravarArquivo(sDebug, "");
  fs::resize_file(sDebug, pinvex::LIMITE_TAMANHO_TRACE);
  pinvex::AbrirTraces(sDebug, "");
  // The exact size shows that only the backup banner was added to the old file, and not the
  // opening banner.
  EXPECT_EQ(fs::file_size(m_pasta / "traceAnt"), pinvex::LIMITE_TAMANHO_TRACE + BANNER_BACKUP.size());
  // The continuation banner makes the new file non-empty, which is why the opening banner is set
  // off by two line ends even here.
  EXPECT_EQ(SemHorario(LerArquivo(sDebug)), BANNER_CONTINUACAO + "\n\n" + BANNER_ABERTURA);
}

struct CasoBackup {
  const char* pcCaminho;
  const char* pcBackup;
};

void PrintTo(const CasoBackup& caso, std::ostream* pSaida) { *pSaida << caso.pcCaminho; }

class NomeBackup : public ::testing::TestWithParam<CasoBackup> {};

// "Ant" goes before the last dot of the file name, so "trace.2024.log" gives "trace.2024Ant.log".
// A dot in a folder's name does not count, after either kind of separator: "pasta.d/trace" gives
// "pasta.d/traceAnt".
TEST_P(NomeBackup, AntAntesDaExtensaoDoNomeDoArquivo) {
  EXPECT_EQ(pinvex::NomeBackupTrace(GetParam().pcCaminho), GetParam().pcBackup);
}

INSTANTIATE_TEST_SUITE_P(Casos, NomeBackup,
                         ::testing::Values(CasoBackup{"/tmp/pinpad.log", "/tmp/pinpadAnt.log"},
                                           CasoBackup{"pinpad.log", "pinpadAnt.log"},
                                           CasoBackup{"/tmp/trace.2024.log", "/tmp/trace.2024Ant.log"},
                                           CasoBackup{"/tmp/pasta.d/trace", "/tmp/pasta.d/traceAnt"},
                                           CasoBackup{"C:\\TEF.D\\serial", "C:\\TEF.D\\serialAnt"},
                                           CasoBackup{"C:\\TEF\\serial.txt", "C:\\TEF\\serialAnt.txt"}));

}  // namespace
