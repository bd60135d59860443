// What the configurator's tests share: a folder of their own with a Windows directory inside, files read
// whole, and the encrypted values of RVENH.INI shown in the clear.
#pragma once

#include <filesystem>
#include <string>

#include "tests/comum/diretorio_windows_de_teste.h"

namespace teste_configurador {

// A fresh folder per test: "bin" stands for the program's folder. The Windows directory is the tests' own
// (tests/comum/diretorio_windows_de_teste.h): a folder of its own here, the system's on Windows, from
// which the configurator's files are removed before and after the test.
class PastaTeste {
 public:
  PastaTeste();
  ~PastaTeste();
  PastaTeste(const PastaTeste&) = delete;
  PastaTeste& operator=(const PastaTeste&) = delete;

  const std::filesystem::path& Raiz() const { return m_sRaiz; }
  std::filesystem::path Programa() const { return m_sRaiz / "bin"; }
  const std::filesystem::path& Windows() const { return m_windows.Pasta(); }

 private:
  std::filesystem::path m_sRaiz;
  teste_windows::DiretorioWindowsDeTeste m_windows{"configurador-windows"};
};

// The whole file; empty when it is missing.
std::string LeArquivo(const std::filesystem::path& sCaminho);
void GravaArquivo(const std::filesystem::path& sCaminho, const std::string& sConteudo);

// The file with every value that is the hexadecimal text of a cipher block (with the key the build uses by
// default) replaced by "{" + its plain text + "}", so that a test can compare it with literal bytes.
std::string ComValoresDecifrados(const std::string& sConteudo);

// A cipher block's text for sValor, as RVENH.INI keeps it.
std::string Cifra(const std::string& sValor);

}  // namespace teste_configurador
