// The debug trace written from two threads at once: every line reaches the file whole, in plain text
// and enciphered.
#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DLL/Pinvex/BlocoTrace.h"
#include "DLL/Pinvex/Trace.h"
#include "tests/Pinvex/trace_auxiliar.h"

namespace {

using namespace teste_trace;

constexpr int LINHAS_POR_THREAD = 1500;

struct CasoThreads {
  const char* pcNome;
  bool bTextoPlano;
  std::uintmax_t iLimite;  // small: the file is moved to its backup several times while both write
};

void PrintTo(const CasoThreads& caso, std::ostream* pSaida) { *pSaida << caso.pcNome; }

class DebugEmDuasThreads : public TraceTeste, public ::testing::WithParamInterface<CasoThreads> {};

TEST_P(DebugEmDuasThreads, LinhasInteiras) {
  const bool bTextoPlano = GetParam().bTextoPlano;
  const bool bComRotacao = GetParam().iLimite < pinvex::LIMITE_TAMANHO_TRACE;
  pinvex::DefinirTextoPlano(bTextoPlano);
  const std::string sDebug = m_pasta / "pinpad.log";
  pinvex::AbrirTraces(sDebug, m_pasta / "serial.log");
  pinvex::DefinirLimiteTamanhoTrace(GetParam().iLimite);
  const auto Escrever = [](char cThread) {
    for (int i = 0; i < LINHAS_POR_THREAD; ++i) pinvex::print_debug("thread %c linha %04d fim\n", cThread, i);
  };
  std::thread outra(Escrever, 'B');
  Escrever('A');
  // The serial trace from the port's owner, meanwhile.
  for (int i = 0; i < 100; ++i) pinvex::SerialTraceRecebido(static_cast<std::uint8_t>(i));
  outra.join();
  pinvex::FecharTraces();

  std::string sTexto;
  for (const std::string& sArquivo : {m_pasta / "pinpadAnt.log", sDebug}) {
    const std::string sConteudo = LerArquivo(sArquivo);
    sTexto += bTextoPlano ? sConteudo : TextoDecifrado(sConteudo);
  }
  // Each line whole, and each thread's lines in order. With rotations the backup keeps only the last
  // one, so only without them must every line be there.
  std::istringstream linhas(sTexto);
  std::map<char, int> ultimaLinha{{'A', -1}, {'B', -1}};
  std::map<char, int> linhasPorThread;
  for (std::string sLinha; std::getline(linhas, sLinha);) {
    if (sLinha.rfind("thread ", 0) != 0) continue;
    char cThread = 0;
    int iNumero = -1;
    char acFim[4] = {};
    ASSERT_EQ(std::sscanf(sLinha.c_str(), "thread %c linha %d %3s", &cThread, &iNumero, acFim), 3) << sLinha;
    ASSERT_STREQ(acFim, "fim") << sLinha;
    ASSERT_EQ(sLinha.size(), std::string("thread A linha 0000 fim").size()) << sLinha;
    ASSERT_TRUE(ultimaLinha.count(cThread)) << sLinha;
    EXPECT_GT(iNumero, ultimaLinha[cThread]) << sLinha;
    ultimaLinha[cThread] = iNumero;
    ++linhasPorThread[cThread];
  }
  if (bComRotacao) {
    EXPECT_TRUE(fs::exists(m_pasta / "pinpadAnt.log"));
    EXPECT_GT(linhasPorThread['A'] + linhasPorThread['B'], 0);
  } else {
    EXPECT_EQ(linhasPorThread['A'], LINHAS_POR_THREAD);
    EXPECT_EQ(linhasPorThread['B'], LINHAS_POR_THREAD);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DebugEmDuasThreads,
    ::testing::Values(CasoThreads{"TextoPlano", true, pinvex::LIMITE_TAMANHO_TRACE},
                      CasoThreads{"Cifrado", false, pinvex::LIMITE_TAMANHO_TRACE},
                      CasoThreads{"TextoPlanoComRotacao", true, 20000},
                      CasoThreads{"CifradoComRotacao", false, 60000}),
    [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
