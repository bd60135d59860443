// The profile functions where only this system's own implementation can be looked at: the Windows
// directory taken from WINDIR, permissions and links kept, and the system's failures injected.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>

#include "plataforma/chamadas_sistema.h"
#include "tests/plataforma/perfil_fixture.h"

using namespace std::string_view_literals;
namespace fs = std::filesystem;
using namespace testeperfil;

namespace {

// A bare file name goes to the folder WINDIR names, so the variable is set before the first call.
// The last read reaches the same file by its full path joined with a backslash: if that character
// were not taken as a folder separator, the read would look for another file and give the empty
// default.
TEST_F(Perfil, NomeSemPastaFicaNoDiretorioDoWindowsDeWINDIR) {
  const fs::path windows = m_pasta / "Windows";
  fs::create_directories(windows);
  setenv("WINDIR", windows.c_str(), 1);
  EXPECT_EQ(plataforma::DiretorioWindows(), windows.string());

  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", "v", "RVEN.INI"));
  EXPECT_EQ(Conteudo(windows / "RVEN.INI"), "[s]\r\nk=v\r\n");
  EXPECT_EQ(Ler("s", "k", "", "RVEN.INI"), "v");
  // The same file named with its folder, in the Windows way.
  EXPECT_EQ(Ler("s", "k", "", windows.string() + "\\RVEN.INI"), "v");
}

TEST_F(Perfil, WINDIRComBarraInvertidaEBarraFinal) {
  fs::create_directories(m_pasta / "win");
  setenv("WINDIR", (m_pasta.string() + "\\win\\").c_str(), 1);
  EXPECT_EQ(plataforma::DiretorioWindows(), (m_pasta / "win").string());
}

// A folder given by WINDIR has to be there already. The write fails instead of making it, unlike
// the default folder under HOME in the next test.
TEST_F(Perfil, WINDIRQueNaoExisteNaoECriado) {
  const fs::path windows = m_pasta / "NaoExiste";
  setenv("WINDIR", windows.c_str(), 1);
  EXPECT_FALSE(plataforma::GravarPerfilTexto("s", "k", "v", "RVEN.INI"));
  EXPECT_FALSE(fs::exists(windows));
}

TEST_F(Perfil, SemWINDIROPadraoFicaNaCasaEECriadoNaPrimeiraGravacao) {
  unsetenv("WINDIR");
  setenv("HOME", m_pasta.c_str(), 1);
  const fs::path windows = m_pasta / ".tef" / "windows";
  EXPECT_EQ(plataforma::DiretorioWindows(), windows.string());
  // The read comes before the write on purpose: it must give the default and leave the folder
  // unmade, so that the write below has both .tef and windows to create.
  EXPECT_EQ(Ler("s", "k", "d", "Pinvex.ini"), "d");
  EXPECT_FALSE(fs::exists(windows)) << "reading makes nothing";

  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", "v", "Pinvex.ini"));
  EXPECT_EQ(Conteudo(windows / "Pinvex.ini"), "[s]\r\nk=v\r\n");
}

TEST_F(Perfil, NomeRelativoComPastaParteDaPastaAtual) {
  fs::create_directories(m_pasta / "sub");
  // WINDIR points elsewhere, so a relative path wrongly resolved against it would not produce the
  // files checked under m_pasta.
  setenv("WINDIR", (m_pasta / "win").c_str(), 1);
  fs::current_path(m_pasta);
  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", "v", ".\\sub\\x.ini"));
  EXPECT_EQ(Conteudo(m_pasta / "sub" / "x.ini"), "[s]\r\nk=v\r\n");
  EXPECT_EQ(Ler("s", "k", "", "./sub/x.ini"), "v");
  // Here the only folder is the dot itself. It still makes the name relative to the current
  // folder; without it, y.ini would be a bare name and go to WINDIR.
  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", "w", ".\\y.ini"));
  EXPECT_EQ(Conteudo(m_pasta / "y.ini"), "[s]\r\nk=w\r\n");
}

TEST_F(Perfil, GravacaoGuardaAsPermissoesDoArquivo) {
  Escrever(m_sArquivo, "[s]\r\nk=1\r\n");
  // Mode 0640 is neither the 0644 that a usual umask of 022 leaves nor the 0600 of a private
  // temporary file, so a replacement file that did not copy the old mode would be noticed.
  fs::permissions(m_sArquivo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", "2", m_sArquivo.c_str()));
  EXPECT_EQ(fs::status(m_sArquivo).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Perfil, GravacaoPorLigacaoMudaOArquivoApontado) {
  const fs::path alvo = m_pasta / "alvo.ini";
  const fs::path ligacao = m_pasta / "ligacao.ini";
  Escrever(alvo, "[s]\r\nk=1\r\n");
  fs::create_symlink(alvo, ligacao);
  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", "2", ligacao.c_str()));
  // A rename onto the link's own path would put a plain file in its place and leave alvo.ini with
  // k=1. The link and the target's text are therefore checked together.
  EXPECT_TRUE(fs::is_symlink(ligacao));
  EXPECT_EQ(Conteudo(alvo), "[s]\r\nk=2\r\n");
}

// Failures of the system at each step of replacing the file, injected through the platform's table of
// system calls (a folder that refuses the new file, a full disk, a disk error, a refused rename): the
// file keeps its text and no new file is left beside it. Permissions could not show this as root.
int AbrirSemCriar(const char* pcCaminho, int iModo, unsigned iPermissoes) {
  if ((iModo & O_CREAT) != 0) {
    errno = EACCES;
    return -1;
  }
  return plataforma::ChamadasOriginais().pAbrir(pcCaminho, iModo, iPermissoes);
}
long EscreverSemEspaco(int, const void*, std::size_t) {
  errno = ENOSPC;
  return -1;
}
int SincronizarComErro(int) {
  errno = EIO;
  return -1;
}
int RenomearSemPermissao(const char*, const char*) {
  errno = EACCES;
  return -1;
}
int ArquivoSomenteLeitura(const char*) {
  errno = EACCES;
  return -1;
}

struct CasoFalhaGravacao {
  const char* pcNome;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*pInjetar)();
};

void PrintTo(const CasoFalhaGravacao& c, std::ostream* os) { *os << c.pcNome; }

class FalhaAoGravar : public Perfil, public ::testing::WithParamInterface<CasoFalhaGravacao> {
 protected:
  // The table of calls is shared by the whole process, so it is restored here even when the body
  // ends early, and before the base class cleans up, which then runs with the real calls.
  void TearDown() override {
    plataforma::RestaurarChamadas();
    Perfil::TearDown();
  }
};

TEST_P(FalhaAoGravar, DeixaOArquivoComoEstava) {
  Escrever(m_sArquivo, "[s]\r\nk=1\r\n");
  // Injected once the starting file is in place and undone right after the write, so the fault
  // covers GravarPerfilTexto alone.
  GetParam().pInjetar();
  EXPECT_FALSE(plataforma::GravarPerfilTexto("s", "k", "2", m_sArquivo.c_str()));
  plataforma::RestaurarChamadas();
  EXPECT_EQ(Conteudo(m_sArquivo), "[s]\r\nk=1\r\n");
  std::size_t iArquivos = 0;
  for ([[maybe_unused]] const auto& entrada : fs::directory_iterator(m_pasta)) ++iArquivos;
  EXPECT_EQ(iArquivos, 1u) << "the unfinished new file is removed";
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaAoGravar,
    ::testing::Values(
        CasoFalhaGravacao{"PastaRecusaONovoArquivo",
                          [] { plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pAbrir, &AbrirSemCriar); }},
        CasoFalhaGravacao{"DiscoCheio",
                          [] {
                            plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pEscrever, &EscreverSemEspaco);
                          }},
        CasoFalhaGravacao{"ErroAoSincronizar",
                          [] {
                            plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pSincronizar,
                                                          &SincronizarComErro);
                          }},
        CasoFalhaGravacao{"RenomeRecusado",
                          [] {
                            plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pRenomear,
                                                          &RenomearSemPermissao);
                          }},
        // The folder takes a new file, but the file itself may not be written (as root the test
        // cannot make that real): replacing it by a rename would ignore that.
        CasoFalhaGravacao{"ArquivoSomenteLeitura",
                          [] {
                            plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pPodeGravar,
                                                          &ArquivoSomenteLeitura);
                          }}),
    [](const auto& info) { return std::string(info.param.pcNome); });

TEST_F(Perfil, GravacaoQueNaoCabeNoDiscoDeixaOArquivoComoEstava) {
  // A file size limit stands in for a full disk: the new text cannot be written whole.
  Escrever(m_sArquivo, "[s]\r\nk=1\r\n");
  rlimit stAntes{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &stAntes), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with EFBIG instead.
  signal(SIGXFSZ, SIG_IGN);
  rlimit stLimite = stAntes;
  // Only the soft limit is lowered, so the process may raise it again without privileges. The new
  // text takes 4105 bytes (5 for the header line, 2 for "k=", 4096 for the value, 2 for the line
  // end), so it breaks off after 1024.
  stLimite.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &stLimite), 0);
  const std::string sGrande(4096, 'x');
  const bool bGravou = plataforma::GravarPerfilTexto("s", "k", sGrande.c_str(), m_sArquivo.c_str());
  // Put back before the checks, because the limit holds for any file the process writes, its own
  // redirected output included.
  setrlimit(RLIMIT_FSIZE, &stAntes);
  signal(SIGXFSZ, SIG_DFL);

  EXPECT_FALSE(bGravou);
  EXPECT_EQ(Conteudo(m_sArquivo), "[s]\r\nk=1\r\n");
  std::size_t iArquivos = 0;
  for ([[maybe_unused]] const auto& entrada : fs::directory_iterator(m_pasta)) ++iArquivos;
  EXPECT_EQ(iArquivos, 1u) << "the unfinished new file is removed";
}

}  // namespace
