// What the configurator's tests share: a folder of their own with a Windows directory inside, files read
// whole, and the encrypted values of RVENH.INI shown in the clear.
#pragma once

#include <filesystem>
#include <string>

namespace teste_configurador {

// A fresh folder per test: "bin" stands for the program's folder, "windows" for the Windows directory
// (WINDIR points at it while the object lives).
class PastaTeste {
 public:
  PastaTeste();
  ~PastaTeste();
  PastaTeste(const PastaTeste&) = delete;
  PastaTeste& operator=(const PastaTeste&) = delete;

  const std::filesystem::path& Raiz() const { return m_sRaiz; }
  std::filesystem::path Programa() const { return m_sRaiz / "bin"; }
  std::filesystem::path Windows() const { return m_sRaiz / "windows"; }

 private:
  std::filesystem::path m_sRaiz;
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
