// What the selector's tests share: a folder of their own to play the program's folder, and message boxes
// that only remember what they were asked to show.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "plataforma/relogio.h"
#include "seletor/mensagens.h"
#include "seletor/selecao_pacotes.h"

namespace seletor_teste {

namespace fs = std::filesystem;

// Named after the running test and the process: ctest runs the tests of one program side by side.
class PastaPrograma {
 public:
  PastaPrograma() {
    const auto* pstTeste = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string sNome = std::string(pstTeste->test_suite_name()) + "-" + pstTeste->name();
    for (char& c : sNome)
      if (c == '/') c = '_';
    m_caminho = fs::temp_directory_path() / ("seletor-" + std::to_string(plataforma::IdProcesso()) + "-" + sNome);
    fs::remove_all(m_caminho);
    fs::create_directories(m_caminho);
  }
  ~PastaPrograma() {
    std::error_code erro;
    fs::remove_all(m_caminho, erro);
  }
  PastaPrograma(const PastaPrograma&) = delete;
  PastaPrograma& operator=(const PastaPrograma&) = delete;

  std::string Caminho() const { return m_caminho.string(); }
  std::string Arquivo() const { return (m_caminho / "hspkg.ini").string(); }

  std::optional<std::string> Conteudo() const {
    if (!fs::is_regular_file(Arquivo())) return std::nullopt;
    std::ifstream arquivo(Arquivo(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(arquivo), {});
  }
  void Escrever(std::string_view sBytes) const {
    std::ofstream arquivo(Arquivo(), std::ios::binary | std::ios::trunc);
    arquivo.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
  }

 private:
  fs::path m_caminho;
};

class MensagensGuardadas final : public seletor::VMensagens {
 public:
  void Informar(const std::string& sTexto) override { m_informados.push_back(sTexto); }
  void Erro(const std::string& sTexto) override { m_erros.push_back(sTexto); }

  std::vector<std::string> m_informados;
  std::vector<std::string> m_erros;
};

// Clicks written as letters, one per click: 5, 8, G (R-VEN 8 GP), Z (TEF ZIM), S (SSL/TLS) for the boxes,
// P for the standard-set button.
inline void Clicar(seletor::CSelecaoPacotes& fluxo, std::string_view sCliques) {
  for (const char cClique : sCliques) {
    switch (cClique) {
      case '5': fluxo.ClicarCaixa(seletor::Caixa::RVEN5); break;
      case '8': fluxo.ClicarCaixa(seletor::Caixa::RVEN8); break;
      case 'G': fluxo.ClicarCaixa(seletor::Caixa::RVEN8GP); break;
      case 'Z': fluxo.ClicarCaixa(seletor::Caixa::TEFZIM); break;
      case 'S': fluxo.ClicarCaixa(seletor::Caixa::SSL); break;
      case 'P': fluxo.btnMarcarPadraoClick(); break;
      default: ADD_FAILURE() << "unknown click " << cClique;
    }
  }
}

}  // namespace seletor_teste
