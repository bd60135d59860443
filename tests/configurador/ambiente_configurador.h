// What the configurator's tests share: a folder of their own with a Windows directory inside, files read
// whole, and the encrypted values of RVENH.INI shown in the clear.
#pragma once

#include <filesystem>
#include <string>

namespace teste_configurador {

// A fresh folder per test: "bin" stands for the program's folder. The Windows directory is a folder
// "windows" beside it, which WINDIR names while the object lives; on Windows, where the Windows directory
// cannot be moved, the system's own, from which the configurator's files are removed before and after.
class PastaTeste {
 public:
  PastaTeste();
  ~PastaTeste();
  PastaTeste(const PastaTeste&) = delete;
  PastaTeste& operator=(const PastaTeste&) = delete;

  const std::filesystem::path& Raiz() const { return m_sRaiz; }
  std::filesystem::path Programa() const { return m_sRaiz / "bin"; }
  const std::filesystem::path& Windows() const { return m_sWindows; }

 private:
  void ApagaArquivosDoConfigurador() const;

  std::filesystem::path m_sRaiz;
  std::filesystem::path m_sWindows;
  std::string m_sWindirAnterior;
  bool m_bTinhaWindir = false;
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
