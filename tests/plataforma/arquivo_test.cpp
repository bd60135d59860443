// The file services on their own terms, on every system: the lock between processes and the
// replacement of a whole file.
#include "plataforma/arquivo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "plataforma/erro_sistema.h"

namespace {

namespace fs = std::filesystem;

class Arquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device aleatorio;
    pasta = fs::temp_directory_path() / ("tef-arquivo-" + std::to_string(aleatorio()));
    fs::create_directories(pasta);
  }
  void TearDown() override {
    std::error_code erro;
    fs::remove_all(pasta, erro);
  }
  std::string Caminho(const std::string& sNome) const { return plataforma::TextoDoCaminho(pasta / sNome); }

  fs::path pasta;
};

// Two holders of one file (in one process, as two processes would be: each its own open file) exclude
// each other; letting go deletes the file and hands the lock on. A file left by a holder that is gone is
// no lock at all.
TEST_F(Arquivo, TravaExcluiOutroDonoEPassaAdiante) {
  using T = plataforma::TravaDeArquivo::Tentativa;
  const std::string sTrava = Caminho("cookies.txt.lock");
  {
    std::FILE* pResto = plataforma::AbrirArquivo(sTrava, "wb");  // a lock file whose run was killed
    ASSERT_NE(pResto, nullptr);
    std::fclose(pResto);
  }
  plataforma::TravaDeArquivo primeira, segunda;
  int iErro = 0;
  ASSERT_EQ(primeira.Tentar(sTrava, iErro), T::Tomada) << plataforma::TextoErroSistema(iErro);
  EXPECT_EQ(segunda.Tentar(sTrava, iErro), T::Ocupada);
  EXPECT_NE(iErro, 0);
  primeira.Liberar();
  EXPECT_FALSE(fs::exists(pasta / "cookies.txt.lock"));
  ASSERT_EQ(segunda.Tentar(sTrava, iErro), T::Tomada) << plataforma::TextoErroSistema(iErro);
  EXPECT_TRUE(fs::exists(pasta / "cookies.txt.lock"));
  EXPECT_EQ(fs::file_size(pasta / "cookies.txt.lock"), 0u);
  EXPECT_EQ(primeira.Tentar(sTrava, iErro), T::Ocupada);
  segunda.Liberar();
  EXPECT_FALSE(fs::exists(pasta / "cookies.txt.lock"));

  plataforma::TravaDeArquivo semPasta;
  EXPECT_EQ(semPasta.Tentar(Caminho("falta") + "/x.lock", iErro), T::Erro);
}

}  // namespace
