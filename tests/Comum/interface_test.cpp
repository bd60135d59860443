// Hosts built elsewhere call the trace object by the position of each operation in its table of virtual
// functions; these checks keep the positions where the hosts expect them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Comum/CPrintDeb.h"
#include "Comum/VPrintDeb.h"

namespace {

static_assert(std::is_abstract_v<VPrintDeb>);
static_assert(!std::has_virtual_destructor_v<VPrintDeb>, "a virtual destructor would take table slots");
static_assert(!std::is_destructible_v<VPrintDeb>, "only the owner destroys the object, not a host");
static_assert(sizeof(VPrintDeb) == sizeof(void*), "the interface holds nothing but its table pointer");
static_assert(!std::has_virtual_destructor_v<VLoja>);
static_assert(std::is_base_of_v<VPrintDeb, CPrintDeb>);

#if defined(__GNUC__) && !defined(_MSC_VER)
// In the Itanium C++ ABI (GCC, Clang, MinGW) a pointer to a virtual member function holds one more than
// the byte offset of its slot in the table.
template <typename PonteiroMembro>
std::size_t Posicao(PonteiroMembro pMembro) {
  static_assert(sizeof(pMembro) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t aiPartes[2];
  std::memcpy(aiPartes, &pMembro, sizeof pMembro);
  EXPECT_EQ(aiPartes[0] % sizeof(void*), 1u) << "not a virtual function";
  return (aiPartes[0] - 1) / sizeof(void*);
}

TEST(VPrintDeb, OperacoesNasPosicoesCombinadas) {
  EXPECT_EQ(Posicao(&VPrintDeb::Inicializa), 0u);
  EXPECT_EQ(Posicao(&VPrintDeb::Fecha), 1u);
  EXPECT_EQ(Posicao(&VPrintDeb::StackTrace), 2u);
  EXPECT_EQ(Posicao(&VPrintDeb::StackTraceLoja), 3u);
  EXPECT_EQ(Posicao(&VPrintDeb::DumpStackTrace), 4u);
  EXPECT_EQ(Posicao(&VPrintDeb::Print), 5u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintPrefixo), 6u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintLoja), 7u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintPrefixoLoja), 8u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintErro), 9u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintErroLoja), 10u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintErroTexto), 11u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintErroLojaTexto), 12u);
  EXPECT_EQ(Posicao(&VPrintDeb::PrintSql), 13u);
  EXPECT_EQ(Posicao(&VPrintDeb::DiretorioBase), 14u);
}

TEST(VLoja, EmpresaNaPrimeiraELojaNaTerceira) {
  EXPECT_EQ(Posicao(&VLoja::Empresa), 0u);
  EXPECT_EQ(Posicao(&VLoja::Loja), 2u);
}
#endif

}  // namespace
