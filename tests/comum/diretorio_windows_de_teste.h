// The Windows directory that a test puts its profile files in (a library reads "Pinvex.ini" there).
//
// On Linux a folder of the test's own, made the Windows directory through WINDIR while the object lives.
// On Windows the Windows directory is the system's and cannot be moved; the tests run in a private Wine
// prefix, and the object removes at its end the files it named.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plataforma/ambiente.h"
#include "plataforma/arquivo.h"
#include "plataforma/diretorio_windows.h"
#include "plataforma/relogio.h"

namespace teste_windows {

class DiretorioWindowsDeTeste {
 public:
  explicit DiretorioWindowsDeTeste(const std::string& sNome) {
#if defined(_WIN32)
    (void)sNome;
    m_pasta = plataforma::CaminhoDoSistema(plataforma::DiretorioWindows());
#else
    m_pasta = std::filesystem::temp_directory_path() / (sNome + "-" + std::to_string(plataforma::IdProcesso()));
    std::filesystem::create_directories(m_pasta);
    plataforma::DefinirVariavelAmbiente("WINDIR", m_pasta.string());
#endif
  }

  ~DiretorioWindowsDeTeste() {
    std::error_code erro;
#if defined(_WIN32)
    for (const auto& arquivo : m_vArquivos) std::filesystem::remove(arquivo, erro);
#else
    plataforma::ApagarVariavelAmbiente("WINDIR");
    std::filesystem::remove_all(m_pasta, erro);
#endif
  }

  DiretorioWindowsDeTeste(const DiretorioWindowsDeTeste&) = delete;
  DiretorioWindowsDeTeste& operator=(const DiretorioWindowsDeTeste&) = delete;

  const std::filesystem::path& Pasta() const { return m_pasta; }

  // The path of a file in the Windows directory, removed when the object ends.
  std::filesystem::path Arquivo(const std::string& sNome) {
    m_vArquivos.push_back(m_pasta / sNome);
    return m_vArquivos.back();
  }

 private:
  std::filesystem::path m_pasta;
  std::vector<std::filesystem::path> m_vArquivos;
};

}  // namespace teste_windows
