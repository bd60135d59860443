// The LeitorTrace program as a support technician runs it: help, the text on standard output or in a
// file, and a clear refusal with its exit status.
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ferramentas/LeitorTrace/LeitorTrace.h"
#include "tests/ferramentas/LeitorTrace/leitor_auxiliar.h"

namespace {

using namespace teste_leitor;

struct Execucao {
  // Stays -1 when the program did not end by itself, for example when a signal killed it; no
  // expected status has that value.
  int iStatus = -1;
  std::string sSaida;
  std::string sErros;
};

class Programa : public LeitorTeste {
 protected:
  // Runs the program with the arguments (each quoted for the shell) and collects what it printed.
  Execucao Rodar(const std::vector<std::string>& vsArgs) {
    // Single quotes keep blanks and other special characters from the shell. An argument must not
    // itself contain a single quote, which would end the quoting.
    std::string sComando = std::string("'") + PROGRAMA_LEITOR_TRACE + "'";
    for (const std::string& sArg : vsArgs) sComando += " '" + sArg + "'";
    const fs::path saida = m_pasta / "stdout";
    const fs::path erros = m_pasta / "stderr";
    // The two outputs go to separate files, so a test can require one of them to be empty.
    sComando += " >'" + saida.string() + "' 2>'" + erros.string() + "'";
    const int iRetorno = std::system(sComando.c_str());
    Execucao execucao;
    // std::system returns a wait status, not the exit code, which has to be extracted. If the
    // shell cannot find the program, the result is 127.
    execucao.iStatus = WIFEXITED(iRetorno) ? WEXITSTATUS(iRetorno) : -1;
    execucao.sSaida = LerArquivo(saida);
    execucao.sErros = LerArquivo(erros);
    return execucao;
  }
};

TEST_F(Programa, AjudaDizOUsoESaiComZero) {
  for (const char* pcOpcao : {"--help", "-h"}) {
    const Execucao execucao = Rodar({pcOpcao});
    EXPECT_EQ(execucao.iStatus, 0);
    // rfind with position 0 can match only at the start, so this checks that the help begins with
    // the usage line.
    EXPECT_EQ(execucao.sSaida.rfind("Uso: LeitorTrace", 0), 0u) << execucao.sSaida;
    EXPECT_NE(execucao.sSaida.find("--tipo"), std::string::npos);
    EXPECT_NE(execucao.sSaida.find("--saida"), std::string::npos);
  }
}

TEST_F(Programa, TextoNaSaidaPadrao) {
  const fs::path cifrado = TracePinvex(false);
  const Execucao execucao = Rodar({cifrado.string()});
  EXPECT_EQ(execucao.iStatus, 0) << execucao.sErros;
  // The program must print exactly what the library reads from the same file, with nothing added
  // before or after.
  EXPECT_EQ(execucao.sSaida, leitortrace::LerTracePinvex(LerArquivo(cifrado)).sTexto);
  EXPECT_NE(execucao.sSaida.find("Erro em SerialOpen da porta COM3\n"), std::string::npos);
  EXPECT_TRUE(execucao.sErros.empty());
}

TEST_F(Programa, TextoNumArquivo) {
  const fs::path embaralhado = TracePrintDeb(false);
  const fs::path texto = m_pasta / "texto.txt";
  // The output file already exists with other text, so the test also shows that it is replaced and
  // not appended to.
  GravarArquivo(texto, "conteudo anterior");
  const Execucao execucao = Rodar({"--tipo", "printdeb", "-o", texto.string(), embaralhado.string()});
  EXPECT_EQ(execucao.iStatus, 0) << execucao.sErros;
  EXPECT_TRUE(execucao.sSaida.empty());
  EXPECT_EQ(LerArquivo(texto), leitortrace::LerTracePrintDeb(LerArquivo(embaralhado)).sTexto);
  // No file with the added ".tmp" ending may be left beside the finished one.
  EXPECT_FALSE(fs::exists(texto.string() + ".tmp"));
}

TEST_F(Programa, ArquivoQueNaoETraceSaiComUmENaoGravaASaida) {
  const fs::path falso = m_pasta / "falso.log";
  // The text is 31 bytes long, and the message expected below depends on that. With a length that
  // divides by 8 the refusal would give another reason.
  GravarArquivo(falso, "texto qualquer que nao e trace\n");
  const fs::path texto = m_pasta / "texto.txt";
  const Execucao execucao = Rodar({"-o", texto.string(), falso.string()});
  EXPECT_EQ(execucao.iStatus, 1);
  EXPECT_NE(execucao.sErros.find("falso.log"), std::string::npos) << execucao.sErros;
  EXPECT_NE(execucao.sErros.find("nao e multiplo de 8"), std::string::npos) << execucao.sErros;
  // The output must not be created for a refused trace, not even empty.
  EXPECT_FALSE(fs::exists(texto));
}

struct CasoUso {
  const char* pcNome;
  std::vector<std::string> vsArgs;
  int iStatus;
  const char* pcMensagem;
};

void PrintTo(const CasoUso& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

// Gets Test through Programa, so the parameter comes from WithParamInterface.
class UsoErrado : public Programa, public ::testing::WithParamInterface<CasoUso> {};

TEST_P(UsoErrado, MensagemEStatus) {
  const Execucao execucao = Rodar(GetParam().vsArgs);
  EXPECT_EQ(execucao.iStatus, GetParam().iStatus);
  EXPECT_NE(execucao.sErros.find(GetParam().pcMensagem), std::string::npos) << execucao.sErros;
  // Messages belong on standard error; standard output stays empty so that redirected text is
  // never mixed with them.
  EXPECT_TRUE(execucao.sSaida.empty());
}

// Status 2 is for wrong arguments and 1 for a file that cannot be read. The tests create no a.log,
// so the status 2 cases also show that the arguments are judged before a file is opened. "/" is
// there because Linux lets a folder be opened and fails only on reading it.
INSTANTIATE_TEST_SUITE_P(
    Casos, UsoErrado,
    ::testing::Values(CasoUso{"SemArquivo", {}, 2, "falta o arquivo de trace"},
                      CasoUso{"TipoDesconhecido", {"--tipo", "xml", "a.log"}, 2, "--tipo pede"},
                      CasoUso{"TipoSemValor", {"a.log", "--tipo"}, 2, "--tipo pede"},
                      CasoUso{"SaidaSemValor", {"a.log", "-o"}, 2, "--saida pede"},
                      CasoUso{"OpcaoDesconhecida", {"--chave", "a.log"}, 2, "opcao desconhecida: --chave"},
                      CasoUso{"DoisArquivos", {"a.log", "b.log"}, 2, "um arquivo de trace por vez"},
                      CasoUso{"ArquivoInexistente", {"/nao/existe.log"}, 1, "nao foi possivel ler /nao/existe.log"},
                      CasoUso{"PastaEmVezDeArquivo", {"/"}, 1, "nao foi possivel ler /: "}),
    [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
