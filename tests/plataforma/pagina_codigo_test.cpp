// The code page conversions, the same cases on every system (iconv on Linux, the Windows API there).
#include <gtest/gtest.h>

#include "plataforma/pagina_codigo.h"

namespace {

struct CasoConversao {
  const char* pcCaso;
  std::string_view sUtf8;
  std::string_view s1252;
};

constexpr CasoConversao kCasosConversao[] = {
    {"Ascii", "PIN pad 123", "PIN pad 123"},
    {"Acentos", "Instala\xC3\xA7\xC3\xA3o", "Instala\xE7\xE3o"},
    {"EuroEAspas", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", "\x80 \x93x\x94"},
    {"Vazio", "", ""},
};

class ConversaoIdaEVolta : public ::testing::TestWithParam<CasoConversao> {};

TEST_P(ConversaoIdaEVolta, NosDoisSentidos) {
  std::string sSaida;
  std::string sErro;
  ASSERT_TRUE(plataforma::Utf8ParaWindows1252(GetParam().sUtf8, sSaida, sErro)) << sErro;
  EXPECT_EQ(sSaida, GetParam().s1252);
  ASSERT_TRUE(plataforma::Windows1252ParaUtf8(GetParam().s1252, sSaida, sErro)) << sErro;
  EXPECT_EQ(sSaida, GetParam().sUtf8);
}

INSTANTIATE_TEST_SUITE_P(Casos, ConversaoIdaEVolta, ::testing::ValuesIn(kCasosConversao),
                         [](const auto& info) { return std::string(info.param.pcCaso); });

TEST(Conversao, CaractereSemEquivalenteFalhaDizendoOByte) {
  std::string sSaida;
  std::string sErro;
  // U+014B has no byte in Windows-1252; it starts at byte 2.
  EXPECT_FALSE(plataforma::Utf8ParaWindows1252("ab\xC5\x8B", sSaida, sErro));
  EXPECT_NE(sErro.find("byte 2"), std::string::npos) << sErro;
  // One of the five bytes that Windows-1252 leaves undefined, at byte 1.
  EXPECT_FALSE(plataforma::Windows1252ParaUtf8("a\x81", sSaida, sErro));
  EXPECT_NE(sErro.find("byte 1"), std::string::npos) << sErro;
  // Not UTF-8 at all.
  EXPECT_FALSE(plataforma::Utf8ParaWindows1252("a\xE7", sSaida, sErro));
}

}  // namespace
