// The ring of ten response slots.
#include <array>
#include <string>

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

}  // namespace
