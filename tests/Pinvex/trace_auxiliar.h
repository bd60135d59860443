// What the trace tests share: a scratch folder, whole-file reads, and the time stamps taken out of
// banners so that files can be compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "DLL/Pinvex/BlocoTrace.h"
#include "DLL/Pinvex/Trace.h"

namespace teste_trace {

namespace fs = std::filesystem;

// A folder of its own under the system's temporary folder, removed with everything in it.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    static std::atomic<unsigned> iSequencia{0};
    std::random_device aleatorio;
    m_caminho = fs::temp_directory_path() /
                ("pinvex_trace_" + std::to_string(aleatorio()) + "_" + std::to_string(iSequencia++));
    fs::create_directories(m_caminho);
  }
  ~PastaTemporaria() {
    std::error_code erro;
    fs::remove_all(m_caminho, erro);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const fs::path& Caminho() const { return m_caminho; }
  std::string operator/(const std::string& sNome) const { return (m_caminho / sNome).string(); }

 private:
  fs::path m_caminho;
};

inline std::string LerArquivo(const std::string& sCaminho) {
  std::ifstream arquivo(sCaminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

inline void GravarArquivo(const std::string& sCaminho, const std::string& sConteudo) {
  std::ofstream(sCaminho, std::ios::binary) << sConteudo;
}

// "09/10/2014 17:06:31" -> "DD/MM/AAAA hh:mm:ss", and "17:06:31" alone -> "hh:mm:ss".
inline std::string SemHorario(const std::string& sTexto) {
  static const std::regex dataHora(R"(\d\d/\d\d/\d\d\d\d \d\d:\d\d:\d\d)");
  static const std::regex hora(R"(\d\d:\d\d:\d\d)");
  return std::regex_replace(std::regex_replace(sTexto, dataHora, "DD/MM/AAAA hh:mm:ss"), hora, "hh:mm:ss");
}

// Each test starts with both traces closed, plain text and the real size limit, and leaves them so.
class TraceTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    pinvex::FecharTraces();
    pinvex::DefinirTextoPlano(true);
    pinvex::DefinirLimiteTamanhoTrace(pinvex::LIMITE_TAMANHO_TRACE);
  }
  void TearDown() override {
    pinvex::FecharTraces();
    pinvex::DefinirLimiteTamanhoTrace(pinvex::LIMITE_TAMANHO_TRACE);
  }

  PastaTemporaria m_pasta;
};

// The banners, as the files hold them once their time stamps are taken out.
inline const std::string SEPARADOR(77, '=');
inline const std::string BANNER_ABERTURA =
    SEPARADOR + "\nDD/MM/AAAA hh:mm:ss - Instala\xE7\xE3o do print_debug efetuada\n" + SEPARADOR + "\n\n";
inline const std::string BANNER_FECHAMENTO =
    "\n\n" + SEPARADOR + "\nDD/MM/AAAA hh:mm:ss - fim_print_debug ativada\n" + SEPARADOR + "\n\n";
inline const std::string BANNER_BACKUP = "\n\n" + SEPARADOR +
                                         "\nDD/MM/AAAA hh:mm:ss - Arquivo renomeado porque atingiu o tamanho "
                                         "m\xE1ximo de 5 MB\n" +
                                         SEPARADOR + "\n\n";
inline const std::string BANNER_CONTINUACAO =
    SEPARADOR +
    "\nDD/MM/AAAA hh:mm:ss - Arquivo de trace continua\xE7\xE3o. Anterior renomeado para .ANT\n"
    "                      porque atingiu o tamanho m\xE1ximo de 5 MB\n" +
    SEPARADOR + "\n\n";

// The 805-byte request that the object library sends.
inline std::string RequisicaoEstendida(const std::string& sPorta, const std::string& sDebug, const std::string& sSerial,
                                       bool bTextoPlano) {
  std::string sRequisicao(805, '\0');
  sRequisicao.replace(0, 2, sPorta);
  sRequisicao.replace(2, 13, "Tiago17051984");
  sRequisicao.replace(20, sDebug.size(), sDebug);
  sRequisicao.replace(276, sSerial.size(), sSerial);
  sRequisicao[532] = bTextoPlano ? 1 : 0;
  return sRequisicao;
}

// The text of an enciphered file, read back with the library's own block format.
inline std::string TextoDecifrado(const std::string& sCifrado) {
  pinvex::CifraTrace cifra;
  std::string sTexto;
  for (std::size_t i = 0; i + pinvex::TAM_BLOCO_TRACE <= sCifrado.size(); i += pinvex::TAM_BLOCO_TRACE) {
    pinvex::BlocoTrace bloco;
    std::copy_n(sCifrado.data() + i, bloco.size(), bloco.begin());
    EXPECT_TRUE(cifra.Decifrar(bloco));
    const auto pedaco = pinvex::PedacoDoBloco(bloco);
    sTexto.append(pedaco.begin(), pedaco.end());
  }
  return sTexto;
}

}  // namespace teste_trace
