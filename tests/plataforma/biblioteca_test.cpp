/*
 * Checks how a Windows library name becomes a Linux file name, then loads a real library through
 * that same mapping and calls a function found in it. The failure case reads the error text, and
 * the last test covers the program's own paths.
 */
#include <gtest/gtest.h>

#include "plataforma/biblioteca.h"
#include "plataforma/caminhos.h"

namespace {

struct CasoNome {
  const char* pcNome;
  const char* pcArquivo;
};

class NomeArquivoBiblioteca : public ::testing::TestWithParam<CasoNome> {};

TEST_P(NomeArquivoBiblioteca, MapeiaONomeDoWindows) {
  EXPECT_EQ(plataforma::BibliotecaDinamica::NomeArquivo(GetParam().pcNome), GetParam().pcArquivo);
}

// The file name is put in lower case, gets "lib" in front and trades .dll for .so, while the
// folder keeps its case and only has its backslashes turned. Names that do not end in .dll stay as
// they are.
INSTANTIATE_TEST_SUITE_P(Casos, NomeArquivoBiblioteca,
                         ::testing::Values(CasoNome{"Pinvex.dll", "libpinvex.so"},
                                           CasoNome{"TESSALY.DLL", "libtessaly.so"},
                                           CasoNome{"C:\\TEF\\Rede01.dll", "C:/TEF/librede01.so"},
                                           CasoNome{"/opt/tef/Tabelas.Dll", "/opt/tef/libtabelas.so"},
                                           CasoNome{"/opt/tef/libx.so", "/opt/tef/libx.so"},
                                           CasoNome{"libm.so.6", "libm.so.6"}));

TEST(BibliotecaDinamica, CarregaEAchaFuncaoPorNome) {
  std::string sErro;
  auto pLib = plataforma::BibliotecaDinamica::Carregar("libm.so.6", sErro);
  ASSERT_NE(pLib, nullptr) << sErro;
  // Funcao gives an untyped address, so the cast must match the real signature of cos.
  auto pCosseno = reinterpret_cast<double (*)(double)>(pLib->Funcao("cos"));
  ASSERT_NE(pCosseno, nullptr);
  EXPECT_DOUBLE_EQ(pCosseno(0.0), 1.0);
  EXPECT_EQ(pLib->Funcao("nao_existe_aqui"), nullptr);
  EXPECT_NE(pLib->Caminho().find("libm"), std::string::npos);
}

TEST(BibliotecaDinamica, FalhaComMensagemDoCarregador) {
  std::string sErro;
  EXPECT_EQ(plataforma::BibliotecaDinamica::Carregar("NaoExiste.dll", sErro), nullptr);
  // The message names the mapped file, so Carregar itself does the mapping before it asks the
  // loader.
  EXPECT_NE(sErro.find("libnaoexiste.so"), std::string::npos) << sErro;
}

TEST(Caminhos, ModuloDoProgramaFicaNaPastaDoPrograma) {
  const std::string sModulo = plataforma::CaminhoDoModulo(reinterpret_cast<const void*>(&plataforma::PastaDoPrograma));
  const std::string sPasta = plataforma::PastaDoPrograma();
  // An empty folder would turn the prefix below into "/", which every absolute path starts with.
  ASSERT_FALSE(sPasta.empty());
  // Searching backwards from position 0 can match only at the start. The added slash keeps /a/b
  // from matching /a/bc.
  EXPECT_EQ(sModulo.rfind(sPasta + "/", 0), 0u) << sModulo << " not in " << sPasta;
  EXPECT_EQ(plataforma::CaminhoNativo(".\\x\\y.ini"), "./x/y.ini");
}

}  // namespace
