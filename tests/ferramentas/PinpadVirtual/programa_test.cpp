// The program as the demo runs it: the line it prints, the answers, the stop on a signal, bad options.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "pinpad_teste.h"

// Declared outside the namespaces because the name has to be the C library's own variable. Through
// it the child gets the test's environment.
extern char** environ;

namespace testes {
namespace {

// The program running in a child process, its standard output and error on pipes.
class Programa {
 public:
  explicit Programa(const std::vector<std::string>& vsArgumentos) {
    int aiSaida[2], aiErro[2];
    // O_CLOEXEC closes the original pipe ends in the child at exec; the copies dup2 makes onto
    // descriptors 1 and 2 do not inherit the flag and stay open.
    if (pipe2(aiSaida, O_CLOEXEC) != 0 || pipe2(aiErro, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
    posix_spawn_file_actions_t stAcoes;
    posix_spawn_file_actions_init(&stAcoes);
    posix_spawn_file_actions_adddup2(&stAcoes, aiSaida[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&stAcoes, aiErro[1], STDERR_FILENO);
    std::vector<char*> vpcArgv{const_cast<char*>(PROGRAMA_PINPAD_VIRTUAL)};
    for (const std::string& s : vsArgumentos) vpcArgv.push_back(const_cast<char*>(s.c_str()));
    vpcArgv.push_back(nullptr);
    const int iErro = posix_spawn(&m_iPid, PROGRAMA_PINPAD_VIRTUAL, &stAcoes, nullptr, vpcArgv.data(), environ);
    posix_spawn_file_actions_destroy(&stAcoes);
    // The parent must drop its write ends, or reading the output to its end would block even after
    // the child has exited.
    close(aiSaida[1]);
    close(aiErro[1]);
    m_iSaida = aiSaida[0];
    m_iErro = aiErro[0];
    if (iErro != 0) throw std::runtime_error("posix_spawn");
  }
  ~Programa() {
    // Covers a test that ends before calling Aguardar. The check on m_iPid also matters because
    // kill with -1 addresses every process the user may signal.
    if (m_iPid > 0) {
      kill(m_iPid, SIGKILL);
      waitpid(m_iPid, nullptr, 0);
    }
    close(m_iSaida);
    close(m_iErro);
  }

  // One line of standard output, without its end; empty when the program closed it first.
  std::string LinhaDaSaida() {
    std::string sLinha;
    // One byte at a time, so nothing past the newline is taken from the pipe and SaidaRestante can
    // still return it.
    char c;
    while (read(m_iSaida, &c, 1) == 1 && c != '\n') sLinha += c;
    return sLinha;
  }
  std::string Tudo(int iDescritor) {
    std::string sTexto;
    char acBytes[512];
    // Blocks until the write end is closed, so it suits a program that has ended or is about to.
    for (ssize_t i; (i = read(iDescritor, acBytes, sizeof acBytes)) > 0;) sTexto.append(acBytes, static_cast<std::size_t>(i));
    return sTexto;
  }
  std::string SaidaRestante() { return Tudo(m_iSaida); }
  std::string Erros() { return Tudo(m_iErro); }

  void Sinal(int iSinal) { kill(m_iPid, iSinal); }
  // Waits for the end; the exit status, or -1 when a signal ended it.
  int Aguardar() {
    int iEstado = 0;
    waitpid(m_iPid, &iEstado, 0);
    // The child has been reaped and its number may be reused, so the destructor must not kill it.
    // Sinal has to be called before this point.
    m_iPid = -1;
    return WIFEXITED(iEstado) ? WEXITSTATUS(iEstado) : -1;
  }

 private:
  pid_t m_iPid = -1;
  int m_iSaida = -1;
  int m_iErro = -1;
};

class ProgramaTeste : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { m_pasta = PastaTemporaria("pinpad-programa"); }
  void TearDown() override { std::filesystem::remove_all(m_pasta); }
  std::filesystem::path m_pasta;
};

TEST_P(ProgramaTeste, CriaOLinkRespondeComOCenarioESaiNoSinal) {
  const std::string sLink = (m_pasta / "COM1").string();
  const std::string sCenario = (m_pasta / "demo.cenario").string();
  // The temporary stream closes at the end of the statement, so the scenario file is complete
  // before the program starts.
  std::ofstream(sCenario) << "# display quebrado\nstatus DSP 031\n";

  Programa programa({"--porta", sLink, "--cenario", sCenario});
  // Waiting for this line is what orders the test: the link is expected to exist once the program
  // has printed it, and read_symlink throws if it does not.
  const std::string sLinha = programa.LinhaDaSaida();
  const std::string sDispositivo = std::filesystem::read_symlink(sLink).string();
  EXPECT_EQ(sLinha, "PinpadVirtual: " + sDispositivo + " em " + sLink);
  EXPECT_EQ(sDispositivo.rfind("/dev/pts/", 0), 0u);
  {
    HostCru host(sLink);
    host.Enviar(Quadro("DSP000"));
    EXPECT_EQ(host.LerAteQuadro(), kAck + Quadro("DSP031"));
    host.Enviar(Quadro("OPN000"));
    EXPECT_EQ(host.LerAteQuadro(), kAck + Quadro("OPN000000"));
  }
  programa.Sinal(GetParam());
  EXPECT_EQ(programa.Aguardar(), 0);
  // symlink_status looks at the link itself; a plain exists follows it and would also be false for
  // a leftover link whose device is gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sLink))) << "the link goes on stopping";
}

INSTANTIATE_TEST_SUITE_P(Programa, ProgramaTeste, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Sigterm" : "Sigint"; });

struct CasoOpcoesRuins {
  const char* pcNome;
  std::vector<std::string> vsArgumentos;  // "@" stands for the test's folder
  int iSaida;
  const char* pcMotivo;
};
void PrintTo(const CasoOpcoesRuins& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class ProgramaOpcoesRuins : public ::testing::TestWithParam<CasoOpcoesRuins> {};

TEST_P(ProgramaOpcoesRuins, SaiComErroClaroSemCriarNada) {
  const auto pasta = PastaTemporaria("pinpad-opcoes");
  std::ofstream(pasta / "ruim.cenario") << "atraso GIN muito\n";
  std::vector<std::string> vsArgumentos;
  for (std::string s : GetParam().vsArgumentos) {
    if (const auto i = s.find('@'); i != std::string::npos) s.replace(i, 1, pasta.string());
    vsArgumentos.push_back(s);
  }
  Programa programa(vsArgumentos);
  // The messages wait in the pipe until Erros reads them, so the program can end first.
  EXPECT_EQ(programa.Aguardar(), GetParam().iSaida);
  const std::string sErros = programa.Erros();
  EXPECT_NE(sErros.find(GetParam().pcMotivo), std::string::npos) << sErros;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(pasta / "COM1")));
  std::filesystem::remove_all(pasta);
}

// Status 2 goes with a wrong command line, and 1 with a well-formed one whose scenario or link
// fails. The 1 in ruim.cenario:1: is the line of the bad entry.
INSTANTIATE_TEST_SUITE_P(
    Programa, ProgramaOpcoesRuins,
    ::testing::Values(
        CasoOpcoesRuins{"SemPorta", {}, 2, "falta --porta"},
        CasoOpcoesRuins{"PortaSemValor", {"--porta"}, 2, "falta o valor de --porta"},
        CasoOpcoesRuins{"OpcaoDesconhecida", {"--porta", "@/COM1", "--velocidade"}, 2, "opção desconhecida: --velocidade"},
        CasoOpcoesRuins{"CenarioRuim", {"--porta", "@/COM1", "--cenario", "@/ruim.cenario"}, 1, "ruim.cenario:1: "},
        CasoOpcoesRuins{"PastaInexistente", {"--porta", "@/nao/COM1"}, 1, "não foi possível criar o link"}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// Help needs no port: it goes to standard output and counts as success.
TEST(Programa, AjudaMostraOUso) {
  Programa programa({"--help"});
  EXPECT_EQ(programa.Aguardar(), 0);
  EXPECT_NE(programa.SaidaRestante().find("uso: PinpadVirtual --porta"), std::string::npos);
}

}  // namespace
}  // namespace testes
