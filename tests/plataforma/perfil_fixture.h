// The fixture of the profile tests: a folder of their own per test, files written and read byte for byte.
#pragma once

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "plataforma/ambiente.h"
#include "plataforma/diretorio_windows.h"
#include "plataforma/perfil.h"
#include "plataforma/relogio.h"

namespace testeperfil {

namespace fs = std::filesystem;

// A folder of its own for each test (ctest runs tests of this program in parallel processes), with the
// environment and current directory put back afterwards.
class PastaDeTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* pstTeste = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string sNome = std::string(pstTeste->test_suite_name()) + "-" + pstTeste->name();
    // Parameterised tests have slashes in their names, which would otherwise become nested
    // folders.
    for (char& c : sNome)
      if (c == '/') c = '_';
    m_pasta = fs::temp_directory_path() / ("perfil-" + std::to_string(plataforma::IdProcesso()) + "-" + sNome);
    // A process number can come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(m_pasta);
    fs::create_directories(m_pasta);
    m_sArquivo = (m_pasta / "perfil.ini").string();
    // Saved before the test body runs, since a test may change the current directory.
    m_pastaOriginal = fs::current_path();
    GuardarVariavel("WINDIR", m_sWindir);
    GuardarVariavel("HOME", m_sHome);
  }

  void TearDown() override {
    // Leaves the test's folder before it is removed; otherwise the process could be left in a
    // directory that no longer exists.
    fs::current_path(m_pastaOriginal);
    RestaurarVariavel("WINDIR", m_sWindir);
    RestaurarVariavel("HOME", m_sHome);
    std::error_code erro;
    // A test may have taken rights away from the folder, and without them its contents could not
    // be removed. Errors go into erro, so cleaning up does not throw.
    fs::permissions(m_pasta, fs::perms::owner_all, fs::perm_options::add, erro);
    fs::remove_all(m_pasta, erro);
  }

  // An unset variable leaves sValor empty, which is not the same as a variable set to "": the
  // first is deleted again on restoring, the second is set back. The text is copied at once
  // because later changes to the environment can invalidate the pointer.
  static void GuardarVariavel(const char* pcNome, std::optional<std::string>& sValor) {
    if (const char* pc = getenv(pcNome)) sValor = pc;
  }
  static void RestaurarVariavel(const char* pcNome, const std::optional<std::string>& sValor) {
    if (sValor) plataforma::DefinirVariavelAmbiente(pcNome, *sValor);
    else plataforma::ApagarVariavelAmbiente(pcNome);
  }

  static void Escrever(const fs::path& caminho, std::string_view sBytes) {
    // Binary mode keeps CR and LF as given, so a test decides the exact line endings.
    std::ofstream arquivo(caminho, std::ios::binary | std::ios::trunc);
    arquivo.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
  }

  // A missing file gives nullopt and an empty one gives "", so tests can tell whether a file was
  // created.
  static std::optional<std::string> Conteudo(const fs::path& caminho) {
    if (!fs::exists(caminho)) return std::nullopt;
    std::ifstream arquivo(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(arquivo), {});
  }

  std::string Ler(const char* pcSecao, const char* pcChave, const char* pcPadrao, const std::string& sArquivo) {
    char acBuffer[256];
    const auto iLidos =
        plataforma::LerPerfilTexto(pcSecao, pcChave, pcPadrao, acBuffer, sizeof acBuffer, sArquivo.c_str());
    // Built from the returned count and not up to the first NUL, so a wrong count shows in the
    // comparison.
    return std::string(acBuffer, iLidos);
  }

  fs::path m_pasta;
  fs::path m_pastaOriginal;
  std::string m_sArquivo;
  std::optional<std::string> m_sWindir;
  std::optional<std::string> m_sHome;
};

using Perfil = PastaDeTeste;

}  // namespace testeperfil
