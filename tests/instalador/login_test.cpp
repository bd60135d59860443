// The point-of-sale number and the login body.
#include <gtest/gtest.h>

#include "instalador/login.h"

namespace instalador {
namespace {

TEST(LePdv, NumerosAceitos) {
  // The lowest value is written as a subtraction because the literal 2147483648 is typed before
  // the minus applies, and it does not fit in an int.
  for (const auto& [sTexto, iEsperado] :
       {std::pair<const char*, std::int32_t>{"7", 7}, {"+7", 7}, {"-7", -7}, {"007", 7}, {"-0", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}}) {
    const auto iPdv = lePdv(sTexto);
    ASSERT_TRUE(iPdv) << sTexto;
    EXPECT_EQ(*iPdv, iEsperado) << sTexto;
  }
}

// The whole text must be one decimal number with at most one sign. The two long values lie just
// outside the 32-bit range, one on each side.
TEST(LePdv, TextosRecusados) {
  for (const char* pcTexto : {"", "+", "-", "12a", " 7", "7 ", "+-7", "--7", "0x10", "1e3", "2147483648",
                              "-2147483649", "7.0"}) {
    EXPECT_FALSE(lePdv(pcTexto)) << '"' << pcTexto << '"';
  }
}

TEST(CorpoLogin, OrdemSemBrancosENumeroSemAspas) {
  EXPECT_EQ(corpoLogin("123", 7, "x"), R"({"cnpj":"123","pdv":7,"senha":"x"})");
}

TEST(CorpoLogin, EscapesExtrasSoDentroDosTextos) {
  EXPECT_EQ(corpoLogin("<&>", -1, "\xE2\x80\xA8|\xE2\x80\xA9\x01\n"),
            "{\"cnpj\":\"\\u003c\\u0026\\u003e\",\"pdv\":-1,\"senha\":\"\\u2028|\\u2029\\u0001\\n\"}");
}

TEST(CorpoLogin, BytesQueNaoSaoUtf8ViramSubstituto) {
  // The literals are split because a hexadecimal escape takes every hex digit that follows, and b
  // is one. The lone FF byte becomes U+FFFD, which is EF BF BD.
  EXPECT_EQ(corpoLogin("1", 1, "a\xFF" "b"), "{\"cnpj\":\"1\",\"pdv\":1,\"senha\":\"a\xEF\xBF\xBD" "b\"}");
}

}  // namespace
}  // namespace instalador
