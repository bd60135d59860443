// The verb "download": the address it asks, what it writes and what it leaves when it fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <random>

#include "ambiente_instalador.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;
using backend_simulado::Rota;

// The names are sorted because directory_iterator gives no fixed order, and two listings are
// compared with each other. Only the folder itself is listed, not what its subfolders hold.
std::vector<std::string> ArquivosDaPasta(const PastaInstalador& pasta) {
  std::vector<std::string> vNomes;
  for (const auto& entrada : fs::directory_iterator(pasta.Caminho())) vNomes.push_back(entrada.path().filename());
  std::sort(vNomes.begin(), vNomes.end());
  return vNomes;
}

TEST_F(InstaladorE2E, DownloadGravaOCorpo) {
  GravaArquivo(sPastaArquivos / "nota.txt", "conteúdo\r\n\x00\xff fim");
  ASSERT_EQ(pasta.Executa({"download", "nota.txt", "recebido.txt"}).iStatus, 0);
  EXPECT_EQ(LeArquivo(pasta.Arquivo("recebido.txt")), LeArquivo(sPastaArquivos / "nota.txt"));
  const auto vPedidos = RequisicoesPara("/Download/nota.txt");
  ASSERT_EQ(vPedidos.size(), 1u);
  EXPECT_EQ(vPedidos[0].sMetodo, "GET");
  EXPECT_EQ(vPedidos[0].sCaminho, "/api/Download/nota.txt");
}

// The ".." takes "sub" away before the request leaves the program: the path the backend records
// has no trace of either segment.
TEST_F(InstaladorE2E, NomeComSegmentosDePontoELimpoAntesDeResolver) {
  GravaArquivo(sPastaArquivos / "nota.txt", "x");
  ASSERT_EQ(pasta.Executa({"download", "sub/../nota.txt", "nota.txt"}).iStatus, 0);
  EXPECT_EQ(pBackend->Requisicoes().at(0).sCaminho, "/api/Download/nota.txt");
}

// A partial file whose run is gone is what a killed download left; one of a running process is not ours
// to touch. 4194305 is above the largest process number Linux gives.
TEST_F(InstaladorE2E, DownloadApagaOParcialDeUmaRodadaMorta) {
  GravaArquivo(sPastaArquivos / "nota.txt", "novo");
  const std::string sVivo = "nota.txt." + std::to_string(getpid()) + ".parcial";
  for (const std::string sNome : {"nota.txt.4194305.parcial", sVivo.c_str(), "nota.txt.x.parcial", "outra.txt.4194305.parcial"}) {
    GravaArquivo(pasta.Arquivo(sNome), "pedaço");
  }
  ASSERT_EQ(pasta.Executa({"download", "nota.txt", "nota.txt"}).iStatus, 0);
  EXPECT_EQ(LeArquivo(pasta.Arquivo("nota.txt")), "novo");
  const auto vNomes = ArquivosDaPasta(pasta);
  EXPECT_EQ(std::count(vNomes.begin(), vNomes.end(), "nota.txt.4194305.parcial"), 0);
  for (const std::string sNome : {sVivo.c_str(), "nota.txt.x.parcial", "outra.txt.4194305.parcial"}) {
    EXPECT_EQ(std::count(vNomes.begin(), vNomes.end(), sNome), 1) << sNome;
  }
}

// The destination starts with old content, so a run that skipped writing because no bytes arrived
// would leave that content and fail on the size.
TEST_F(InstaladorE2E, DownloadDeCorpoVazioCriaArquivoVazio) {
  GravaArquivo(sPastaArquivos / "vazio.bin", "");
  GravaArquivo(pasta.Arquivo("vazio.bin"), "conteúdo antigo");
  ASSERT_EQ(pasta.Executa({"download", "vazio.bin", "vazio.bin"}).iStatus, 0);
  ASSERT_TRUE(fs::exists(pasta.Arquivo("vazio.bin")));
  EXPECT_EQ(fs::file_size(pasta.Arquivo("vazio.bin")), 0u);
}

// The size is 25165831 bytes, 24 MiB plus 7, so the last piece cannot fill a buffer whose size is
// a power of two above 1. The fixed seed gives the same bytes in each run.
TEST_F(InstaladorE2E, DownloadGrandeChegaInteiro) {
  std::string sConteudo(24 * 1024 * 1024 + 7, '\0');
  std::mt19937 gerador(42);
  for (auto& c : sConteudo) c = static_cast<char>(gerador());
  GravaArquivo(sPastaArquivos / "grande.bin", sConteudo);
  ASSERT_EQ(pasta.Executa({"download", "grande.bin", "grande.bin"}).iStatus, 0);
  // The comparison is made inside EXPECT_TRUE so that a failure does not print both 24 MiB
  // strings, as EXPECT_EQ would try to do.
  EXPECT_TRUE(LeArquivo(pasta.Arquivo("grande.bin")) == sConteudo);
}

// A pcDestino containing "/" marks a destination whose folder is missing, and the test then leaves
// out its second half.
struct CasoFalha {
  const char* pcNome;
  int iStatusForcado;   // 0: the stand-in's own answer
  const char* pcArquivo;
  const char* pcDestino;
};

class DownloadFalho : public InstaladorE2E, public ::testing::WithParamInterface<CasoFalha> {};

// A failed download leaves no file and no piece of one; a destination that existed keeps its content.
TEST_P(DownloadFalho, NadaEscrito) {
  const auto& stCaso = GetParam();
  GravaArquivo(sPastaArquivos / "nota.txt", "novo conteúdo");
  if (stCaso.iStatusForcado) pBackend->ForcaStatus(Rota::Download, stCaso.iStatusForcado);
  // The listing is taken after the set-up and before the run, so a temporary file left under
  // another name is caught as well as the destination itself.
  const auto vAntes = ArquivosDaPasta(pasta);
  const auto stResultado = pasta.Executa({"download", stCaso.pcArquivo, stCaso.pcDestino});
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
  EXPECT_EQ(ArquivosDaPasta(pasta), vAntes);

  const std::string sDestino = stCaso.pcDestino;
  if (sDestino.find('/') != std::string::npos) return;  // no destination to keep
  // The second half repeats the failure with the destination already there. The download must not
  // open or truncate it before success is certain, or "antigo" would be lost.
  GravaArquivo(pasta.Arquivo(sDestino), "antigo");
  EXPECT_EQ(pasta.Executa({"download", stCaso.pcArquivo, sDestino}).iStatus, 1);
  EXPECT_EQ(LeArquivo(pasta.Arquivo(sDestino)), "antigo");
}

// For the 404 nothing is forced: "ausente.txt" is simply not in the served folder. 202 is a
// success class status in HTTP, yet it counts as a failure here. In the last case the backend has
// the file and the failure is local, since "nao/existe" was never created.
INSTANTIATE_TEST_SUITE_P(Tabela, DownloadFalho,
                         ::testing::Values(CasoFalha{"NaoEncontrado404", 0, "ausente.txt", "saida.txt"},
                                           CasoFalha{"ErroDoServidor500", 500, "nota.txt", "saida.txt"},
                                           CasoFalha{"Aceito202", 202, "nota.txt", "saida.txt"},
                                           CasoFalha{"PastaDoDestinoAusente", 0, "nota.txt", "nao/existe/saida.txt"}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

struct CasoRedirecionamento {
  int iSaltos;
  int iStatusRedirecionamento;
  int iStatusEsperado;
};

class Redirecionamentos : public InstaladorE2E, public ::testing::WithParamInterface<CasoRedirecionamento> {};

// Up to ten redirects are followed, with the cookies of the login at every step.
TEST_P(Redirecionamentos, AteDezSeguidosComBiscoitos) {
  const auto& stCaso = GetParam();
  // The login runs before the address is changed, so its cookies are already stored when the
  // redirected download starts.
  FazLogin();
  GravaArquivo(sPastaArquivos / "nota.txt", "no fim");
  pBackend->DefineStatusRedirecionamento(stCaso.iStatusRedirecionamento);
  // The number of hops travels in the address: for iSaltos 10 the base becomes "/redir/10/api/",
  // and the download name is resolved against that.
  pasta.ConfiguraUrl(pBackend->Url("/redir/" + std::to_string(stCaso.iSaltos) + "/api/"));
  const auto stResultado = pasta.Executa({"download", "nota.txt", "nota.txt"});
  EXPECT_EQ(stResultado.iStatus, stCaso.iStatusEsperado);
  EXPECT_EQ(fs::exists(pasta.Arquivo("nota.txt")), stCaso.iStatusEsperado == 0);
  const auto vPassos = RequisicoesPara("/Download/nota.txt");
  // Without this check an empty list would let the loop below pass with no cookie examined.
  ASSERT_FALSE(vPassos.empty());
  for (const auto& stPasso : vPassos) {
    EXPECT_NE(stPasso.Cabecalho("Cookie").find("Sessao=" + pBackend->SessoesEmitidas().at(0)), std::string::npos)
        << stPasso.sCaminho;
  }
}

// Ten hops is the last count that succeeds and eleven the first that fails. The statuses vary as
// well, so the limit is not tied to 302 alone.
INSTANTIATE_TEST_SUITE_P(Tabela, Redirecionamentos,
                         ::testing::Values(CasoRedirecionamento{1, 302, 0}, CasoRedirecionamento{10, 302, 0},
                                           CasoRedirecionamento{10, 307, 0}, CasoRedirecionamento{11, 302, 1},
                                           CasoRedirecionamento{11, 301, 1}));

}  // namespace
}  // namespace teste_instalador
