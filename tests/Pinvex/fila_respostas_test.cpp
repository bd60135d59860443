// The ring of ten response slots.
#include <array>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "DLL/Pinvex/FilaRespostas.h"

namespace {

using pinvex::FilaRespostas;

bool Colocar(FilaRespostas& fila, const std::string& s) {
  return fila.Colocar(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

std::optional<std::string> Retirar(FilaRespostas& fila) {
  static std::array<std::uint8_t, FilaRespostas::TAM_POSICAO> acDestino;
  const auto iTamanho = fila.Retirar(acDestino.data());
  if (!iTamanho) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(acDestino.data()), *iTamanho);
}

TEST(FilaRespostas, EntregaNaOrdemAtravessandoOFimDoAnel) {
  FilaRespostas fila;
  // Three at a time, so the indexes go round the ten slots several times.
  int iProxima = 0;
  int iEsperada = 0;
  for (int iRodada = 0; iRodada < 12; ++iRodada) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Colocar(fila, "R" + std::to_string(iProxima++)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Retirar(fila), "R" + std::to_string(iEsperada++));
  }
  EXPECT_TRUE(fila.Vazia());
  EXPECT_EQ(Retirar(fila), std::nullopt);
}

TEST(FilaRespostas, ADecimaPrimeiraSemNinguemRetirarSePerde) {
  FilaRespostas fila;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Colocar(fila, "R" + std::to_string(i)));
  EXPECT_FALSE(Colocar(fila, "R10"));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Retirar(fila), "R" + std::to_string(i));
  EXPECT_EQ(Retirar(fila), std::nullopt) << "the eleventh must not have overwritten a slot";
  EXPECT_TRUE(Colocar(fila, "depois")) << "a slot taken is free again";
  EXPECT_EQ(Retirar(fila), "depois");
}

TEST(FilaRespostas, PayloadMaiorQueAPosicaoEDescartado) {
  FilaRespostas fila;
  EXPECT_TRUE(Colocar(fila, std::string(FilaRespostas::TAM_POSICAO, 'x')));
  EXPECT_FALSE(Colocar(fila, std::string(FilaRespostas::TAM_POSICAO + 1, 'y')));
  EXPECT_EQ(Retirar(fila), std::string(FilaRespostas::TAM_POSICAO, 'x'));
  EXPECT_EQ(Retirar(fila), std::nullopt);
}

TEST(FilaRespostas, EsvaziarJogaForaOQueEstavaNaFila) {
  FilaRespostas fila;
  ASSERT_TRUE(Colocar(fila, "velha"));
  ASSERT_TRUE(Colocar(fila, "outra"));
  fila.Esvaziar();
  EXPECT_TRUE(fila.Vazia());
  ASSERT_TRUE(Colocar(fila, "nova"));
  EXPECT_EQ(Retirar(fila), "nova");
}

// The one structure that the I/O thread and the caller's thread share without a lock, used by a producer
// and a consumer thread as the library uses it: every payload arrives once, in order, whole, through
// thousands of turns round the ten slots, with the queue now full, now empty. Payloads differ in length
// and contents, so a slot read before its copy was complete or after it was reused shows. Run under
// ThreadSanitizer (label "threads"), a missing release/acquire pair shows as a race too.
std::string PayloadDaVez(int iVez) {
  std::string s(1 + static_cast<std::size_t>(iVez * 37 % 300), '\0');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((iVez + static_cast<int>(i)) % 251);
  return s;
}

TEST(FilaRespostas, ProdutorEConsumidorEmDuasThreadsRecebemTudoNaOrdem) {
  constexpr int NUM_PAYLOADS = 3000;  // three hundred turns round the ring
  FilaRespostas fila;
  std::thread produtor([&] {
    for (int iVez = 0; iVez < NUM_PAYLOADS; ++iVez) {
      const std::string s = PayloadDaVez(iVez);
      while (!Colocar(fila, s)) std::this_thread::yield();  // full: the consumer is behind
    }
  });
  std::vector<std::uint8_t> acDestino(FilaRespostas::TAM_POSICAO);
  int iErros = 0;
  for (int iVez = 0; iVez < NUM_PAYLOADS && iErros < 5;) {
    const auto iTamanho = fila.Retirar(acDestino.data());
    if (!iTamanho) {
      std::this_thread::yield();
      continue;
    }
    const std::string sRecebido(reinterpret_cast<const char*>(acDestino.data()), *iTamanho);
    if (sRecebido != PayloadDaVez(iVez)) {
      ADD_FAILURE() << "payload " << iVez << " arrived changed or out of order";
      ++iErros;
    }
    ++iVez;
  }
  produtor.join();
  EXPECT_EQ(iErros, 0);
  EXPECT_TRUE(fila.Vazia());
}

}  // namespace
