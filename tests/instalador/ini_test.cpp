// The installer's own ini text: how each kind of line reads, what makes a text unreadable, and that every
// value and name the writer lays out reads back as it was.
#include "instalador/ini.h"

#include <gtest/gtest.h>

#include <array>

namespace instalador {
namespace {

// Each case of a table is named by its pcNome.
constexpr auto NomeDoCaso = [](const auto& info) { return std::string(info.param.pcNome); };

// The text and the value are string_views into literals, so they stay valid for the whole run
// without being copied.
struct CasoLeitura {
  const char* pcNome;
  std::string_view sTexto;
  const char* pcSecao;
  const char* pcChave;
  std::string_view sValor;
};

class LeituraIni : public ::testing::TestWithParam<CasoLeitura> {};

// The section and the key are asserted before use because both searches return a null pointer when
// nothing matches.
TEST_P(LeituraIni, ValorLido) {
  const auto& stCaso = GetParam();
  DocumentoIni documento;
  std::string sErro;
  ASSERT_TRUE(analisaIni(stCaso.sTexto, documento, sErro)) << sErro;
  const SecaoIni* pSecao = documento.AchaSecao(stCaso.pcSecao);
  ASSERT_NE(pSecao, nullptr);
  const ChaveIni* pChave = pSecao->Chave(stCaso.pcChave);
  ASSERT_NE(pChave, nullptr);
  EXPECT_EQ(pChave->sValor, stCaso.sValor);
}

// In "LinhaContinuada" the blanks before a backslash stay and those that open the next line go: "a
// ", "b  " and "c" join as "a b  c". Only a matching outer pair of quotes is removed, and not when
// the same quote also occurs inside. After a closing backquote the rest of the line is ignored, as
// " resto" shows. Inside triple quotes a CR LF is read as a single LF and other blanks are kept. A
// section name is not trimmed and runs to the last "]" before the comment, so "[a]b] ; nota" is
// "a]b".
INSTANTIATE_TEST_SUITE_P(
    Regras, LeituraIni,
    ::testing::Values(
        CasoLeitura{"BrancosEFimCrLf", "  [s]\r\n   k  =   v w  \r\n", "s", "k", "v w"},
        CasoLeitura{"DoisPontosDelimitam", "[s]\nk: v=1", "s", "k", "v=1"},
        CasoLeitura{"NomeEntreAspas", "[s]\n\"a=b\" = v", "s", "a=b", "v"},
        CasoLeitura{"NomeEntreCrases", "[s]\n`a:b`:v", "s", "a:b", "v"},
        CasoLeitura{"NomeEntreAspasTriplas", "[s]\n\"\"\"a`b\"\"\" = v", "s", "a`b", "v"},
        CasoLeitura{"ComentarioNaLinhaComCerquilha", "[s]\nk = v # nota", "s", "k", "v"},
        CasoLeitura{"ComentarioNaLinhaComPontoEVirgula", "[s]\nk=v;nota", "s", "k", "v"},
        CasoLeitura{"LinhaContinuada", "[s]\nk = a \\\n    b  \\\n c\n", "s", "k", "a b  c"},
        CasoLeitura{"AspasDuplasSaem", "[s]\nk =  \"  v  \"  ", "s", "k", "  v  "},
        CasoLeitura{"AspasSimplesSaem", "[s]\nk='v'", "s", "k", "v"},
        CasoLeitura{"AspasDiferentesFicam", "[s]\nk=\"v'", "s", "k", "\"v'"},
        CasoLeitura{"AspasNoMeioFicam", "[s]\nk=\"a\"b\"", "s", "k", "\"a\"b\""},
        CasoLeitura{"CraseLiteral", "[s]\nk = `a#b; c ` resto", "s", "k", "a#b; c "},
        CasoLeitura{"AspasTriplasEmVariasLinhas", "[s]\r\nk=\"\"\"a \r\n b`\"\"\"\r\n", "s", "k", "a \n b`"},
        CasoLeitura{"ChaveAntesDaPrimeiraSecao", "k=v\n[s]\n", "DEFAULT", "k", "v"},
        CasoLeitura{"CabecalhoDefault", "[s]\n[DEFAULT]\nk=v\n", "DEFAULT", "k", "v"},
        CasoLeitura{"NomeDaSecaoSemAparar", "[ a ]\nk=v", " a ", "k", "v"},
        CasoLeitura{"NomeDaSecaoAteOUltimoColchete", "[a]b] ; nota\nk=v", "a]b", "k", "v"},
        CasoLeitura{"SecaoRepetidaContinua", "[s]\na=1\n[t]\n[s]\nk=v", "s", "k", "v"},
        CasoLeitura{"ChaveRepetidaFicaComOUltimoValor", "[s]\nk=1\nk=2", "s", "k", "2"},
        CasoLeitura{"ValorVazio", "[s]\nk=", "s", "k", ""},
        CasoLeitura{"Windows1252JaDecodificado", "[s]\nk=Jo\xC3\xA3o", "s", "k", "Jo\xC3\xA3o"}),
    NomeDoCaso);

struct CasoFalha {
  const char* pcNome;
  std::string_view sTexto;
  const char* pcErro;
};

class TextoIlegivel : public ::testing::TestWithParam<CasoFalha> {};

// The whole message is compared, so the line number and the wording are both fixed; changing
// either in the parser means changing this table.
TEST_P(TextoIlegivel, AnaliseFalhaNaLinha) {
  DocumentoIni documento;
  std::string sErro;
  EXPECT_FALSE(analisaIni(GetParam().sTexto, documento, sErro));
  EXPECT_EQ(sErro, GetParam().pcErro);
}

INSTANTIATE_TEST_SUITE_P(
    Regras, TextoIlegivel,
    ::testing::Values(CasoFalha{"CabecalhoSemColchete", "[s]\nk=v\n[t\n", "linha 3: seção sem \"]\""},
                      CasoFalha{"LinhaSemDelimitador", "[s]\r\nk=v\r\nsolta\r\n", "linha 3: linha sem \"=\" nem \":\""},
                      CasoFalha{"CraseSemFechar", "[s]\nk=`abc\nj=1\n", "linha 3: valor sem aspas de fechamento"},
                      CasoFalha{"AspasTriplasSemFechar", "[s]\nk=\"\"\"abc", "linha 2: valor sem aspas de fechamento"},
                      CasoFalha{"NomeSemFecharAspas", "[s]\n\"k=v\n", "linha 2: nome de chave sem aspas de fechamento"}),
    NomeDoCaso);

// The second "k" replaces the value but not the place: "k" stays before "j", with 3 instead of 1.
// The comment written above the repeated line goes to the same key.
TEST(DocumentoIni, ChaveRepetidaFicaNoPrimeiroLugar) {
  DocumentoIni documento;
  std::string sErro;
  ASSERT_TRUE(analisaIni("[s]\nk=1\nj=2\n# de novo\nk=3\n", documento, sErro)) << sErro;
  const auto& vChaves = documento.AchaSecao("s")->Chaves();
  ASSERT_EQ(vChaves.size(), 2u);
  EXPECT_EQ(vChaves[0].sNome, "k");
  EXPECT_EQ(vChaves[0].sValor, "3");
  EXPECT_EQ(vChaves[0].vComentarios, std::vector<std::string>{"# de novo"});
  EXPECT_EQ(vChaves[1].sNome, "j");
}

// Sections and keys alike are case-sensitive, so "[S]" is not found as "s", nor "K" as "k".
TEST(DocumentoIni, NomesComparamComCaixa) {
  DocumentoIni documento;
  std::string sErro;
  ASSERT_TRUE(analisaIni("[S]\nK=1\n", documento, sErro)) << sErro;
  EXPECT_EQ(documento.AchaSecao("s"), nullptr);
  EXPECT_EQ(documento.AchaSecao("S")->Chave("k"), nullptr);
}

// Comments are kept with what follows them and written back normalised, and the default section shows
// only its keys, without a header.
TEST(EscritaIni, ComentariosNormalizadosESecaoPadraoSemCabecalho) {
  // The input mixes the places a comment can stand in: above a key, beside a header, and after the
  // last section with nothing below it.
  const std::string_view sEntrada =
      ";topo\n"
      "solta = 1\n"
      "[DEFAULT]\n"
      "[Loja] #  da loja   \n"
      "#sem branco\n"
      ";   com brancos   \n"
      "k = v\n"
      "[Vazia]\n"
      "# no fim\n";
  DocumentoIni documento;
  std::string sErro, sTexto;
  ASSERT_TRUE(analisaIni(sEntrada, documento, sErro)) << sErro;
  // Secao creates the section when it does not exist, unlike AchaSecao, which returns a null
  // pointer. The new section goes after those that were read.
  documento.Secao("Nova").Define("NUMEROSERVIDORES", "2");
  ASSERT_TRUE(textoIni(documento, sTexto, sErro)) << sErro;
  // A comment keeps its own sign, "#" or ";", gets one blank after it and loses the blanks at its
  // end. The one beside "[Loja]" moves to the line above the header. "# no fim" stays last of all,
  // even after the added "[Nova]", because it belongs to the end of the document and not to
  // "[Vazia]".
  EXPECT_EQ(sTexto,
            "; topo\r\n"
            "solta=1\r\n"
            "\r\n"
            "# da loja\r\n"
            "[Loja]\r\n"
            "# sem branco\r\n"
            "; com brancos\r\n"
            "k=v\r\n"
            "\r\n"
            "[Vazia]\r\n"
            "\r\n"
            "[Nova]\r\n"
            "NUMEROSERVIDORES=2\r\n"
            "\r\n"
            "# no fim\r\n");
}

// Comments above a "[DEFAULT]" header that has no keys are kept, and the file written from what is read
// back is the same file: a second run of a verb leaves the bytes of the first.
TEST(EscritaIni, ComentariosDaSecaoPadraoSemChavesVoltamIguais) {
  // In the first text nothing follows the default header. In the second a section does, and the
  // comment could be taken for that section's when the written text is read again.
  for (const std::string_view sEntrada : {"# c\n[DEFAULT]\n", "# c\n[DEFAULT]\n[s]\nk=v\n"}) {
    DocumentoIni documento;
    std::string sErro, sPrimeiro, sSegundo;
    ASSERT_TRUE(analisaIni(sEntrada, documento, sErro)) << sErro;
    ASSERT_TRUE(textoIni(documento, sPrimeiro, sErro)) << sErro;
    EXPECT_TRUE(sPrimeiro.starts_with("# c\r\n")) << sPrimeiro;
    // The second reading uses a fresh document, so nothing kept from the first can hide a loss in
    // the written text.
    DocumentoIni lido;
    ASSERT_TRUE(analisaIni(sPrimeiro, lido, sErro)) << sErro;
    ASSERT_TRUE(textoIni(lido, sSegundo, sErro)) << sErro;
    EXPECT_EQ(sSegundo, sPrimeiro) << sEntrada;
  }
}

// The expected text also fixes the layout: lines end in CR LF, there are no blanks around "=", and
// one empty line closes the section.
TEST(EscritaIni, SecaoPadraoVaziaNaoEscrita) {
  DocumentoIni documento;
  documento.Secao("s").Define("k", "v");
  std::string sTexto, sErro;
  ASSERT_TRUE(textoIni(documento, sTexto, sErro)) << sErro;
  EXPECT_EQ(sTexto, "[s]\r\nk=v\r\n\r\n");
}

struct CasoForma {
  const char* pcNome;
  std::string_view sValor;
  std::string_view sLinha;  // as written, without the line end
};

// Each value is written in a form that reads back as it is: the quoting rules, and the values that the
// plain form would change (a trailing backslash joins the next line, a pair of quotes is taken away).
class FormaDoValor : public ::testing::TestWithParam<CasoForma> {};

// The written form is checked before the reading, so a change that still reads back correctly but
// alters the file is caught as well.
TEST_P(FormaDoValor, EscritoELidoDeVolta) {
  const auto& stCaso = GetParam();
  DocumentoIni documento;
  documento.Secao("s").Define("k", std::string(stCaso.sValor));
  // A second key follows to show a value that runs into the next line. Written plainly,
  // "C:\Cliente\" would join it and read as "C:\Clientedepois=1", and "depois" would be gone.
  documento.Secao("s").Define("depois", "1");
  std::string sTexto, sErro;
  ASSERT_TRUE(textoIni(documento, sTexto, sErro)) << sErro;
  EXPECT_EQ(sTexto, "[s]\r\n" + std::string(stCaso.sLinha) + "\r\ndepois=1\r\n\r\n");

  DocumentoIni lido;
  ASSERT_TRUE(analisaIni(sTexto, lido, sErro)) << sErro;
  EXPECT_EQ(lido.AchaSecao("s")->Valor("k"), stCaso.sValor);
  EXPECT_EQ(lido.AchaSecao("s")->Valor("depois"), "1");
}

// The plain form is used when it survives reading. Blanks at the ends call for double quotes,
// single ones if the value has a double quote, and backquotes if it has both. A "#", a ";", a
// trailing backslash or an outer pair of quotes also calls for backquotes. A line break or a
// backquote calls for triple quotes, except when the value ends in a quote, which would run into
// the closing three: "a\n\"b\"" is therefore backquoted. Line breaks are written as CR LF and read
// back as LF.
INSTANTIATE_TEST_SUITE_P(
    Regras, FormaDoValor,
    ::testing::Values(CasoForma{"Simples", "https://www.exemplo.test/", "k=https://www.exemplo.test/"},
                      CasoForma{"Cerquilha", "https://loja.test/#inicio", "k=`https://loja.test/#inicio`"},
                      CasoForma{"PontoEVirgula", "a;b", "k=`a;b`"},
                      CasoForma{"BrancosNasPontas", "  Loja Centro ", "k=\"  Loja Centro \""},
                      CasoForma{"BrancosEAspas", " a\"b ", "k=' a\"b '"},
                      CasoForma{"BrancosEAsDuasAspas", " a\"b'c ", "k=` a\"b'c `"},
                      CasoForma{"QuebraDeLinha", "a\nb", "k=\"\"\"a\r\nb\"\"\""},
                      CasoForma{"Crase", "a`b", "k=\"\"\"a`b\"\"\""},
                      CasoForma{"QuebraETerminaEmAspas", "a\n\"b\"", "k=`a\r\n\"b\"`"},
                      CasoForma{"BarraNoFim", "C:\\Cliente\\", "k=`C:\\Cliente\\`"},
                      CasoForma{"ParDeAspas", "\"x\"", "k=`\"x\"`"},
                      CasoForma{"ParDeAspasSimples", "'x'", "k=`'x'`"},
                      CasoForma{"ComecaComAspasTriplas", "\"\"\"x", "k=`\"\"\"x`"},
                      CasoForma{"Vazio", "", "k="}),
    NomeDoCaso);

struct CasoNome {
  const char* pcNome;
  std::string_view sChave;
  std::string_view sLinha;
};

class FormaDoNome : public ::testing::TestWithParam<CasoNome> {};

// The count of keys is asserted first, since a name split at the wrong sign or read as a comment
// or a header could change it.
TEST_P(FormaDoNome, EscritoELidoDeVolta) {
  const auto& stCaso = GetParam();
  DocumentoIni documento;
  documento.Secao("s").Define(stCaso.sChave, "v");
  std::string sTexto, sErro;
  ASSERT_TRUE(textoIni(documento, sTexto, sErro)) << sErro;
  EXPECT_EQ(sTexto, "[s]\r\n" + std::string(stCaso.sLinha) + "\r\n\r\n");
  DocumentoIni lido;
  ASSERT_TRUE(analisaIni(sTexto, lido, sErro)) << sErro;
  ASSERT_EQ(lido.AchaSecao("s")->Chaves().size(), 1u);
  EXPECT_EQ(lido.AchaSecao("s")->Chaves()[0].sNome, stCaso.sChave);
}

// A blank inside a name needs no quoting, but blanks at its ends would be trimmed. Backquotes
// protect a delimiter, a double quote, or a start that looks like a comment or a header: "#k"
// written plainly would be read as a comment. A name that itself holds a backquote takes triple
// quotes instead.
INSTANTIATE_TEST_SUITE_P(Regras, FormaDoNome,
                         ::testing::Values(CasoNome{"ComBranco", "Numero PDV", "Numero PDV=v"},
                                           CasoNome{"ComIgual", "a=b", "`a=b`=v"},
                                           CasoNome{"ComDoisPontos", "a:b", "`a:b`=v"},
                                           CasoNome{"ComAspas", "a\"b", "`a\"b`=v"},
                                           CasoNome{"ComCrase", "a`b", "\"\"\"a`b\"\"\"=v"},
                                           CasoNome{"ComCraseEIgual", "a`=b", "\"\"\"a`=b\"\"\"=v"},
                                           CasoNome{"ComecaComoComentario", "#k", "`#k`=v"},
                                           CasoNome{"ComecaComoCabecalho", "[k]", "`[k]`=v"},
                                           CasoNome{"BrancoNasPontas", " k ", "` k `=v"}),
                         NomeDoCaso);

// Text that no form reads back whole is refused rather than written changed.
TEST(EscritaIni, ValorSemFormaFiel) {
  // The first value holds both a backquote and three double quotes, so either quoted form would
  // close too early. The second would read back as "a\nb", because reading turns CR LF into LF.
  for (std::string_view sValor : {"a`b\"\"\"c", "a\r\nb"}) {
    DocumentoIni documento;
    documento.Secao("s").Define("k", std::string(sValor));
    std::string sTexto, sErro;
    EXPECT_FALSE(textoIni(documento, sTexto, sErro)) << sValor;
    // The message names the key and the section, so the value at fault can be found in a long
    // document.
    EXPECT_EQ(sErro, "o valor da chave \"k\" da seção \"s\" não pode ser escrito");
  }
}

}  // namespace
}  // namespace instalador
