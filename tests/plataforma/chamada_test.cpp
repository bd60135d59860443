// Calling an export whose calling convention is not known: functions of the standard convention of
// exports and of the C one, called many times through the same path, give their results and leave the
// caller's stack as it was (on 32-bit Windows a stack left unbalanced by one convention would move a
// little with every call and soon break the loop's own variables).
#include "plataforma/chamada.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "plataforma/exportacao.h"

namespace {

#if defined(_WIN32)
#define CONVENCAO_C __cdecl
#else
#define CONVENCAO_C
#endif

extern "C" std::int32_t TEF_CHAMADA DiferencaPadrao(const char* a, const char* b) {
  return static_cast<std::int32_t>(a - b);
}
extern "C" std::int32_t CONVENCAO_C DiferencaC(const char* a, const char* b) {
  return static_cast<std::int32_t>(a - b);
}
extern "C" std::int32_t TEF_CHAMADA Primeiro(const char* a) { return *a; }
extern "C" std::int32_t CONVENCAO_C Quatro(const char* a, const char* b, const char* c, const char* d) {
  return *a + *b + *c + *d;
}

TEST(ChamarExportacao, AsDuasConvencoesDaoOResultadoEGuardamAPilha) {
  const char acTexto[] = "abcdefgh";
  std::int64_t iSoma = 0;
  for (int i = 0; i < 100000; ++i) {
    iSoma += plataforma::ChamarExportacao(reinterpret_cast<void*>(&DiferencaPadrao), {acTexto + 5, acTexto + 2});
    iSoma += plataforma::ChamarExportacao(reinterpret_cast<void*>(&DiferencaC), {acTexto + 7, acTexto + 3});
  }
  EXPECT_EQ(iSoma, 100000 * (3 + 4));
  EXPECT_EQ(plataforma::ChamarExportacao(reinterpret_cast<void*>(&Primeiro), {acTexto + 1}), 'b');
  EXPECT_EQ(plataforma::ChamarExportacao(reinterpret_cast<void*>(&Quatro), {acTexto, acTexto, acTexto + 1, acTexto}),
            'a' * 3 + 'b');
  EXPECT_THROW(plataforma::ChamarExportacao(reinterpret_cast<void*>(&Quatro),
                                            {acTexto, acTexto, acTexto, acTexto, acTexto}),
               std::invalid_argument);
}

}  // namespace
