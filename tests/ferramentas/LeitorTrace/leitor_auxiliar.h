// Traces written by the real writers, for the reader to read back.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "Comum/CPrintDeb.h"
#include "DLL/Pinvex/Trace.h"

namespace teste_leitor {

namespace fs = std::filesystem;

// Reads raw bytes up to the end of the file; one that cannot be opened gives an empty string, not
// an error.
inline std::string LerArquivo(const fs::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the file is complete when the
// function returns. Earlier contents are lost.
inline void GravarArquivo(const fs::path& caminho, const std::string& sConteudo) {
  std::ofstream(caminho, std::ios::binary) << sConteudo;
}

class LeitorTeste : public ::testing::Test {
 protected:
  LeitorTeste() {
    static std::atomic<unsigned> iSequencia{0};
    // The random number keeps test processes running at once apart, the counter the tests within
    // one process.
    m_pasta = fs::temp_directory_path() /
              ("leitor_trace_" + std::to_string(std::random_device()()) + "_" + std::to_string(iSequencia++));
    fs::create_directories(m_pasta);
  }
  ~LeitorTeste() override {
    // Closes a trace that a test left open, before its folder is deleted.
    pinvex::FecharTraces();
    std::error_code erro;
    fs::remove_all(m_pasta, erro);
  }

  // A debug trace of the Pinvex library with two lines, closed; enciphered unless bTextoPlano.
  fs::path TracePinvex(bool bTextoPlano) {
    const fs::path caminho = m_pasta / (bTextoPlano ? "plano.log" : "cifrado.log");
    // The mode is chosen before the trace is opened, so that the file is in one mode from its
    // first byte.
    pinvex::DefinirTextoPlano(bTextoPlano);
    pinvex::AbrirTraces(caminho.string(), "");
    pinvex::print_debug("Erro em SerialOpen da porta %s\n", "COM3");
    pinvex::print_debug("IO_Pinpad_Thread encerrando opera\xE7\xE3o\n");
    pinvex::FecharTraces();
    return caminho;
  }

  // The main file of a CPrintDeb trace with one line; scrambled unless bTextoPlano.
  fs::path TracePrintDeb(bool bTextoPlano) {
    const fs::path pasta = m_pasta / (bTextoPlano ? "plano" : "embaralhado");
    // One folder per mode, so the search below cannot pick up the file of the other.
    fs::create_directories(pasta);
    {
      CPrintDeb trace("loja");
      trace.Inicializa(9, pasta.string(), 30, bTextoPlano);
      // The literal is split because 'd' and 'a' are hexadecimal digits and would be taken into
      // the \xED escape.
      trace.Print(1, "opera\xE7\xE3o %d conclu\xED" "da", 7);
      trace.Fecha();
    }
    for (const auto& entrada : fs::directory_iterator(pasta))
      if (entrada.path().extension() == ".dbg") return entrada.path();
    // ADD_FAILURE is used because the fatal macros cannot return from a function that has a
    // result.
    ADD_FAILURE() << "CPrintDeb wrote no .dbg file in " << pasta;
    return {};
  }

  fs::path m_pasta;
};

}  // namespace teste_leitor
