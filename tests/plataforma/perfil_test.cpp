/*
 * Pins down, byte for byte, how the profile functions read texts, name lists and integers from an
 * ini file and how they rewrite it. Three constexpr tables feed three parameterised tests; each
 * puts a case's starting bytes in m_sArquivo, makes one call and compares the result with the
 * table. The case name is also the test's name and the key by which PERFIL_PULAR_DIFERENCA_WINE
 * finds the cases to skip under Wine, so a case renamed here must be renamed in perfil_wine.h too.
 * The tests after the tables cover what one call on one file cannot show: changes by other
 * writers, long values, missing folders and series of writes.
 */
#include "tests/plataforma/perfil_fixture.h"
#include "tests/plataforma/perfil_wine.h"

using namespace std::string_view_literals;
namespace fs = std::filesystem;
using namespace testeperfil;

namespace {

// ---------------------------------------------------------------------------------------------------
// Reading texts and lists. sEsperado is what the buffer holds up to and including its last NUL.

constexpr std::uint32_t kBufferGrande = 64;

// One read through the buffer form of LerPerfilTexto. The file and the expected bytes are string
// views because both may matter beyond a NUL: a list result holds NULs inside, where a plain C
// string would end at the first one.
struct CasoLeitura {
  const char* pcCaso;
  // No value and an empty view differ: the first leaves the file missing, the second would make a
  // file of zero bytes.
  std::optional<std::string_view> sArquivo;  // no file when empty
  // Null asks for the list of section names, and the key is then ignored, as ListaDeSecoes shows
  // by passing "k".
  const char* pcSecao;
  // Null, with a section given, asks for the list of that section's key names.
  const char* pcChave;
  // Null counts as an empty default. Trailing spaces are dropped but leading ones and quotes stay:
  // " x  " comes back as " x". Lists ignore the default and come back empty instead.
  const char* pcPadrao;
  // The size told to the function, which may be 0. It must not exceed the test's real buffer of
  // kBufferGrande + 8 bytes.
  std::uint32_t iTamanho;
  std::string_view sEsperado;
  // Characters copied without the last NUL; in a list the NUL after each name counts. "alpha" and
  // "beta" need 6 + 5 + 1 = 12 bytes: a size of 12 returns 11, while a cut list returns the size
  // less two, so 9 gives 7 ("alpha", NUL, "b") and 8 gives 6. A single value of "abcdef" in 3
  // bytes leaves "ab" and returns 2.
  std::uint32_t iRetorno;
};

// The rules that are easy to break: the first of repeated keys wins, and a repeated section is not
// searched, so j under the second [S] is not found. One matching pair of outer quotes is removed
// and no more, so "a"b" in quotes gives a"b. A key with an empty value gives the empty text, not
// the default. Names passed in lose spaces but not tabs. The literals need the sv suffix, which
// keeps the written "\0" inside the length.
constexpr std::array kCasosLeitura{
    // Line ends
    CasoLeitura{"FimCRLF", "[s]\r\na=1\r\nb=2\r\n"sv, "s", "b", "", kBufferGrande, "2\0"sv, 1},
    CasoLeitura{"FimLF", "[s]\na=1\nb=2\n"sv, "s", "b", "", kBufferGrande, "2\0"sv, 1},
    CasoLeitura{"FimCR", "[s]\ra=1\rb=2\r"sv, "s", "b", "", kBufferGrande, "2\0"sv, 1},
    CasoLeitura{"FimMisturado", "[s]\ra=1\nb=2\r\nc=3"sv, "s", "c", "", kBufferGrande, "3\0"sv, 1},
    // Blanks around lines, keys and values
    CasoLeitura{"BrancosNaLinha", "   [s]  \r\n  key  =v\r\n"sv, "s", "key", "", kBufferGrande, "v\0"sv, 1},
    CasoLeitura{"TabsNaLinha", "\t[s]\t\r\n\tk\t=\t v \t\r\n"sv, "s", "k", "", kBufferGrande, "v\0"sv, 1},
    CasoLeitura{"PrimeiroIgualSepara", "[s]\r\nk = a = b \r\n"sv, "s", "k", "", kBufferGrande, "a = b\0"sv, 5},
    // Outer quotes
    CasoLeitura{"AspasDuplas", "[s]\r\nk=  \"  v  \"  \r\n"sv, "s", "k", "", kBufferGrande, "  v  \0"sv, 5},
    CasoLeitura{"AspasSimples", "[s]\r\nk='x'\r\n"sv, "s", "k", "", kBufferGrande, "x\0"sv, 1},
    CasoLeitura{"AspasTrocadas", "[s]\r\nk=\"x'\r\n"sv, "s", "k", "", kBufferGrande, "\"x'\0"sv, 3},
    CasoLeitura{"AspaSozinha", "[s]\r\nk=\"\r\n"sv, "s", "k", "d", kBufferGrande, "\"\0"sv, 1},
    CasoLeitura{"SoUmParDeAspas", "[s]\r\nk=\"a\"b\"\r\n"sv, "s", "k", "", kBufferGrande, "a\"b\0"sv, 3},
    CasoLeitura{"AspasVazias", "[s]\r\nk=\"\"\r\n"sv, "s", "k", "d", kBufferGrande, "\0"sv, 0},
    // Comments
    CasoLeitura{"ComentarioNaoEChave", "[s]\r\n;k=1\r\n"sv, "s", ";k", "d", kBufferGrande, "d\0"sv, 1},
    CasoLeitura{"ComentarioIndentado", "[s]\r\n  ;k=1\r\n"sv, "s", "k", "d", kBufferGrande, "d\0"sv, 1},
    CasoLeitura{"PontoEVirgulaNoValor", "[s]\r\nk=v ;x\r\n"sv, "s", "k", "", kBufferGrande, "v ;x\0"sv, 4},
    CasoLeitura{"CerquilhaEDado", "[s]\r\n#k=1\r\n"sv, "s", "#k", "", kBufferGrande, "1\0"sv, 1},
    // Lines before the first section
    CasoLeitura{"AntesDaPrimeiraSecao", "k=1\r\n[s]\r\n"sv, "s", "k", "d", kBufferGrande, "d\0"sv, 1},
    // Headers
    CasoLeitura{"TextoDepoisDoColchete", "[s] resto]\r\nk=1\r\n"sv, "s", "k", "", kBufferGrande, "1\0"sv, 1},
    CasoLeitura{"CabecalhoSemColchete", "[s\r\nk=1\r\n"sv, "s", "k", "", kBufferGrande, "1\0"sv, 1},
    CasoLeitura{"BrancosNoCabecalho", "[ s \t]\r\nk=1\r\n"sv, "s", "k", "", kBufferGrande, "1\0"sv, 1},
    // Lines that are not keys
    CasoLeitura{"LinhaSemIgual", "[s]\r\nk\r\n"sv, "s", "k", "d", kBufferGrande, "d\0"sv, 1},
    CasoLeitura{"ChaveVazia", "[s]\r\nk=\r\n"sv, "s", "k", "d", kBufferGrande, "\0"sv, 0},
    // Duplicates
    CasoLeitura{"ChaveRepetida", "[s]\r\nk=1\r\nk=2\r\n"sv, "s", "k", "", kBufferGrande, "1\0"sv, 1},
    CasoLeitura{"SecaoRepetida", "[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n"sv, "s", "j", "d", kBufferGrande, "d\0"sv, 1},
    // Case and spaces of the names passed in
    CasoLeitura{"SemCaixa", "[SeC]\r\nKey=Valor\r\n"sv, "sec", "KEY", "", kBufferGrande, "Valor\0"sv, 5},
    CasoLeitura{"SemCaixaEmAcentos", "[A\xC7\xC3O]\r\nk=1\r\n"sv, "a\xE7\xE3o", "k", "", kBufferGrande, "1\0"sv, 1},
    CasoLeitura{"EspacosNosNomes", "[s]\r\nk=1\r\n"sv, "  s ", " k  ", "", kBufferGrande, "1\0"sv, 1},
    CasoLeitura{"TabNoNomeConta", "[s]\r\nk=1\r\n"sv, "\ts", "k", "d", kBufferGrande, "d\0"sv, 1},
    // Defaults
    CasoLeitura{"SemArquivo", std::nullopt, "s", "k", "padrao", kBufferGrande, "padrao\0"sv, 6},
    CasoLeitura{"SemSecao", "[t]\r\nk=1\r\n"sv, "s", "k", "padrao", kBufferGrande, "padrao\0"sv, 6},
    CasoLeitura{"SemChave", "[s]\r\nj=1\r\n"sv, "s", "k", "padrao", kBufferGrande, "padrao\0"sv, 6},
    CasoLeitura{"PadraoNulo", "[s]\r\n"sv, "s", "k", nullptr, kBufferGrande, "\0"sv, 0},
    CasoLeitura{"PadraoPerdeEspacosFinais", "[s]\r\n"sv, "s", "k", " x  ", kBufferGrande, " x\0"sv, 2},
    CasoLeitura{"PadraoGuardaAspas", "[s]\r\n"sv, "s", "k", "\"x\"", kBufferGrande, "\"x\"\0"sv, 3},
    // Buffer sizes
    CasoLeitura{"ValorCortado", "[s]\r\nk=abcdef\r\n"sv, "s", "k", "", 3, "ab\0"sv, 2},
    CasoLeitura{"PadraoCortado", "[s]\r\n"sv, "s", "k", "abcdef", 4, "abc\0"sv, 3},
    CasoLeitura{"BufferDeUm", "[s]\r\nk=abc\r\n"sv, "s", "k", "", 1, "\0"sv, 0},
    CasoLeitura{"BufferVazio", "[s]\r\nk=abc\r\n"sv, "s", "k", "", 0, ""sv, 0},
    // Bytes as they are: no code page conversion, no byte-order mark
    CasoLeitura{"Windows1252", "[s]\r\nk=Jo\xE3o\r\n"sv, "s", "k", "", kBufferGrande, "Jo\xE3o\0"sv, 4},
    CasoLeitura{"MarcaUtf8NaoReconhecida", "\xEF\xBB\xBF[s]\r\nk=1\r\n"sv, "s", "k", "d", kBufferGrande, "d\0"sv, 1},
    // Lists of sections and of keys
    CasoLeitura{"ListaDeSecoes", "k=0\r\n[a]\r\nk=1\r\n[b]\r\n;[c]\r\n[A]\r\n"sv, nullptr, "k", "d", kBufferGrande,
                "a\0b\0\0"sv, 4},
    CasoLeitura{"ListaDeChaves", "[a]\r\nk=1\r\n;c=2\r\nj\r\nm=\r\nK=3\r\n[b]\r\nx=1\r\n"sv, "a", nullptr, "d",
                kBufferGrande, "k\0m\0\0"sv, 4},
    CasoLeitura{"ListaCortada", "[alpha]\r\n[beta]\r\n"sv, nullptr, nullptr, "", 9, "alpha\0b\0\0"sv, 7},
    CasoLeitura{"ListaCortadaNoFimDeUmNome", "[alpha]\r\n[beta]\r\n"sv, nullptr, nullptr, "", 8, "alpha\0\0\0"sv, 6},
    CasoLeitura{"ListaQueCabeJusta", "[alpha]\r\n[beta]\r\n"sv, nullptr, nullptr, "", 12, "alpha\0beta\0\0"sv, 11},
    CasoLeitura{"ListaDeSecaoQueFalta", "[a]\r\nk=1\r\n"sv, "b", nullptr, "d", kBufferGrande, "\0\0"sv, 0},
    CasoLeitura{"ListaSemArquivo", std::nullopt, nullptr, nullptr, "d", kBufferGrande, "\0\0"sv, 0},
};

// GoogleTest finds this by argument lookup and shows the case name in messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const CasoLeitura& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcCaso; }

class LeituraDeTexto : public PastaDeTeste, public ::testing::WithParamInterface<CasoLeitura> {};

TEST_P(LeituraDeTexto, CopiaOValorComoOWindows) {
  const CasoLeitura& stCaso = GetParam();
  // The macro expands to GTEST_SKIP, which returns from the function it stands in. It has to stay
  // in the test body: inside a helper it would leave only the helper and the case would go on.
  PERFIL_PULAR_DIFERENCA_WINE(stCaso.pcCaso);
  if (stCaso.sArquivo) Escrever(m_sArquivo, *stCaso.sArquivo);

  // Eight bytes more than the largest size in the table, so that an overrun lands in memory the
  // test owns and can look at.
  std::array<char, kBufferGrande + 8> acBuffer;
  // None of the expected results contains '#', so a byte that changed past the given size was
  // written by the call.
  acBuffer.fill('#');
  const std::uint32_t iRetorno = plataforma::LerPerfilTexto(stCaso.pcSecao, stCaso.pcChave, stCaso.pcPadrao,
                                                            acBuffer.data(), stCaso.iTamanho, m_sArquivo.c_str());
  EXPECT_EQ(iRetorno, stCaso.iRetorno);
  // Compared by length, not as a C string, so that NULs between and after the names of a list
  // count. For BufferVazio the length is 0, and the check that follows requires all 72 bytes to be
  // untouched.
  EXPECT_EQ(std::string_view(acBuffer.data(), stCaso.sEsperado.size()), stCaso.sEsperado);
  // Nothing written past what the caller said the buffer holds.
  for (std::size_t i = stCaso.iTamanho; i < acBuffer.size(); ++i) ASSERT_EQ(acBuffer[i], '#') << "byte " << i;
}

// The last argument gives test names such as Casos/LeituraDeTexto.CopiaOValorComoOWindows/FimCRLF.
// GoogleTest accepts only letters, digits and underscores there, and each name once per suite.
INSTANTIATE_TEST_SUITE_P(Casos, LeituraDeTexto, ::testing::ValuesIn(kCasosLeitura),
                         [](const auto& info) { return std::string(info.param.pcCaso); });

// ---------------------------------------------------------------------------------------------------
// Reading integers

struct CasoInteiro {
  const char* pcCaso;
  // The test asks for section s and key k in every case, so SemSecao and SemChave get their effect
  // from the file's text alone.
  std::optional<std::string_view> sArquivo;
  // Signed, while the result is unsigned: a default of -1 comes back as 4294967295.
  std::int32_t iPadrao;
  // The value modulo 2 to the 32nd: -5 is 4294967296 - 5 = 4294967291, and 4294967297 wraps round
  // to 1.
  std::uint32_t iEsperado;
};

// The default of 7 differs from the results of the cases that do parse a number, so it shows which
// path was taken. A missing or empty value gives 7, but a text without digits, such as "abc", "-"
// or "0x", gives 0. Reading stops at the first character that is no digit, so "12abc" is 12 and "1
// 2" is 1. Only the 0x prefix changes the base: "010" is 10, not 8.
constexpr std::array kCasosInteiro{
    CasoInteiro{"Decimal", "[s]\r\nk=123\r\n"sv, 7, 123},
    CasoInteiro{"DigitosAteOutroCaractere", "[s]\r\nk=12abc\r\n"sv, 7, 12},
    CasoInteiro{"BrancosDentroDasAspas", "[s]\r\nk=\"  12\"\r\n"sv, 7, 12},
    CasoInteiro{"Negativo", "[s]\r\nk=-5\r\n"sv, 7, 4294967291u},
    CasoInteiro{"Positivo", "[s]\r\nk=+1\r\n"sv, 7, 1},
    CasoInteiro{"Hexadecimal", "[s]\r\nk=0x10\r\n"sv, 7, 16},
    CasoInteiro{"HexadecimalMaiusculo", "[s]\r\nk=0XfF\r\n"sv, 7, 255},
    CasoInteiro{"HexadecimalNegativo", "[s]\r\nk=-0x10\r\n"sv, 7, 0xFFFFFFF0u},
    CasoInteiro{"SoPrefixo", "[s]\r\nk=0x\r\n"sv, 7, 0},
    CasoInteiro{"ZeroAEsquerdaEDecimal", "[s]\r\nk=010\r\n"sv, 7, 10},
    CasoInteiro{"SemDigitos", "[s]\r\nk=abc\r\n"sv, 7, 0},
    CasoInteiro{"SinalSozinho", "[s]\r\nk=-\r\n"sv, 7, 0},
    CasoInteiro{"ParaNoEspaco", "[s]\r\nk=1 2\r\n"sv, 7, 1},
    CasoInteiro{"Modulo2a32", "[s]\r\nk=4294967297\r\n"sv, 7, 1},
    CasoInteiro{"MaiorSemSinal", "[s]\r\nk=4294967295\r\n"sv, 7, 4294967295u},
    CasoInteiro{"ValorVazioDaOPadrao", "[s]\r\nk=\r\n"sv, 7, 7},
    CasoInteiro{"AspasVaziasDaoOPadrao", "[s]\r\nk=\"\"\r\n"sv, 7, 7},
    CasoInteiro{"SemChave", "[s]\r\nj=1\r\n"sv, 7, 7},
    CasoInteiro{"SemSecao", "[t]\r\nk=1\r\n"sv, 7, 7},
    CasoInteiro{"SemArquivo", std::nullopt, 7, 7},
    CasoInteiro{"PadraoNegativo", std::nullopt, -1, 4294967295u},
};

void PrintTo(const CasoInteiro& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcCaso; }

class LeituraDeInteiro : public PastaDeTeste, public ::testing::WithParamInterface<CasoInteiro> {};

TEST_P(LeituraDeInteiro, InterpretaComoOWindows) {
  const CasoInteiro& stCaso = GetParam();
  PERFIL_PULAR_DIFERENCA_WINE(stCaso.pcCaso);
  if (stCaso.sArquivo) Escrever(m_sArquivo, *stCaso.sArquivo);
  // The call has no way to report failure, so a missing file shows only as the default, converted
  // to unsigned.
  EXPECT_EQ(plataforma::LerPerfilInteiro("s", "k", stCaso.iPadrao, m_sArquivo.c_str()), stCaso.iEsperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, LeituraDeInteiro, ::testing::ValuesIn(kCasosInteiro),
                         [](const auto& info) { return std::string(info.param.pcCaso); });

// ---------------------------------------------------------------------------------------------------
// Writing: the file's bytes after the call, exactly.

struct CasoGravacao {
  const char* pcCaso;
  // As in the reading table, a missing file and an empty one are separate cases; for writing a key
  // both must end with the same bytes.
  std::optional<std::string_view> sAntes;  // no file when empty
  // Null makes the write fail, except when key and value are null as well: that call succeeds and
  // leaves the file alone.
  const char* pcSecao;
  // Null deletes the section, whatever the value is.
  const char* pcChave;
  // Null deletes the key. An empty string does not: it writes "k=" with nothing after it.
  const char* pcValor;
  // Deleting something that is not there, even from a missing file, counts as success.
  bool bResultado;
  // Where nothing was to change this repeats sAntes to the byte, even a last line without an end:
  // ApagaChaveQueFalta must not gain a line end.
  std::optional<std::string_view> sDepois;  // no file when empty
};

// A new key goes after the last key of the first section of that name, ahead of trailing comments
// and blank lines: in ChaveNovaDepoisDaUltima n=2 lands between k=1 and ;c. New lines end in CRLF
// even in an LF file, but a replaced line keeps its own end, and a last line without one gains
// CRLF. A replaced key keeps the file's spelling and loses its blanks, so "  KEY = old " becomes
// "KEY=new". Deleting a section removes its header and keys but leaves its comments, which then
// stand wherever the section was.
constexpr std::array kCasosGravacao{
    // A missing file
    CasoGravacao{"CriaArquivo", std::nullopt, "App", "key", "string", true, "[App]\r\nkey=string\r\n"sv},
    CasoGravacao{"ArquivoVazio", ""sv, "App", "key", "string", true, "[App]\r\nkey=string\r\n"sv},
    CasoGravacao{"ApagarChaveSemArquivo", std::nullopt, "App", "key", nullptr, true, std::nullopt},
    CasoGravacao{"ApagarSecaoSemArquivo", std::nullopt, "App", nullptr, nullptr, true, std::nullopt},
    // New sections
    CasoGravacao{"SecaoNovaNoFim", "[a]\r\nk=1\r\n"sv, "b", "j", "2", true, "[a]\r\nk=1\r\n[b]\r\nj=2\r\n"sv},
    CasoGravacao{"SecaoNovaDepoisDeLinhaEmBranco", "[a]\r\nk=1\r\n\r\n"sv, "b", "j", "2", true,
                 "[a]\r\nk=1\r\n\r\n[b]\r\nj=2\r\n"sv},
    CasoGravacao{"SecaoNovaSemFimNaUltimaLinha", "[a]\r\nk=1"sv, "b", "j", "2", true, "[a]\r\nk=1\r\n[b]\r\nj=2\r\n"sv},
    CasoGravacao{"SecaoNovaNaoAchaMarcaUtf8", "\xEF\xBB\xBF[s]\r\nk=1\r\n"sv, "s", "k", "2", true,
                 "\xEF\xBB\xBF[s]\r\nk=1\r\n[s]\r\nk=2\r\n"sv},
    // New keys
    CasoGravacao{"ChaveNovaDepoisDaUltima", "[a]\r\nk=1\r\n;c\r\n\r\n[b]\r\nx=1\r\n"sv, "a", "n", "2", true,
                 "[a]\r\nk=1\r\nn=2\r\n;c\r\n\r\n[b]\r\nx=1\r\n"sv},
    CasoGravacao{"ChaveNovaEmSecaoSemChaves", "[a]\r\n;c\r\n[b]\r\n"sv, "a", "n", "2", true,
                 "[a]\r\nn=2\r\n;c\r\n[b]\r\n"sv},
    CasoGravacao{"ChaveNovaDepoisDeUltimaLinhaSemFim", "[a]\nk=1"sv, "a", "n", "2", true, "[a]\nk=1\r\nn=2\r\n"sv},
    CasoGravacao{"ChaveNovaDepoisDeCabecalhoSemFim", "[a]"sv, "a", "n", "2", true, "[a]\r\nn=2\r\n"sv},
    CasoGravacao{"ChaveNovaEmArquivoLF", "[a]\nk=1\n[b]\n"sv, "a", "n", "2", true, "[a]\nk=1\nn=2\r\n[b]\n"sv},
    CasoGravacao{"ChaveAntesDaPrimeiraSecaoNaoConta", "k=0\r\n[a]\r\n"sv, "a", "k", "1", true,
                 "k=0\r\n[a]\r\nk=1\r\n"sv},
    CasoGravacao{"ChaveNovaNaPrimeiraSecaoRepetida", "[a]\r\nk=1\r\n[b]\r\n[A]\r\nj=1\r\n"sv, "a", "n", "2", true,
                 "[a]\r\nk=1\r\nn=2\r\n[b]\r\n[A]\r\nj=1\r\n"sv},
    CasoGravacao{"NomesSemEspacos", std::nullopt, "  App ", " key  ", "v", true, "[App]\r\nkey=v\r\n"sv},
    // Changed values
    CasoGravacao{"TrocaNoLugarComAGrafiaDoArquivo", "[Sec]\r\n  KEY = old \r\nj=1\r\n"sv, "sec", "key", "new", true,
                 "[Sec]\r\nKEY=new\r\nj=1\r\n"sv},
    CasoGravacao{"TrocaGuardaOFimDaLinha", "[s]\nk=1\nj=2\n"sv, "s", "k", "9", true, "[s]\nk=9\nj=2\n"sv},
    CasoGravacao{"TrocaNaUltimaLinhaSemFim", "[s]\r\nk=1"sv, "s", "k", "9", true, "[s]\r\nk=9\r\n"sv},
    CasoGravacao{"TrocaSoAPrimeiraRepetida", "[s]\r\nk=1\r\nk=2\r\n"sv, "s", "k", "9", true, "[s]\r\nk=9\r\nk=2\r\n"sv},
    CasoGravacao{"TrocaComAcentos", "[A\xC7\xC3O]\r\nk=1\r\n"sv, "a\xE7\xE3o", "K", "Jo\xE3o", true,
                 "[A\xC7\xC3O]\r\nk=Jo\xE3o\r\n"sv},
    // Values verbatim
    CasoGravacao{"ValorComEspacos", std::nullopt, "s", "k", " value ", true, "[s]\r\nk= value \r\n"sv},
    CasoGravacao{"ValorComPontoEVirgula", std::nullopt, "s", "k", ";x", true, "[s]\r\nk=;x\r\n"sv},
    CasoGravacao{"ValorComAspas", std::nullopt, "s", "k", "\"q\"", true, "[s]\r\nk=\"q\"\r\n"sv},
    CasoGravacao{"ValorVazio", std::nullopt, "s", "k", "", true, "[s]\r\nk=\r\n"sv},
    // Deleting
    CasoGravacao{"ApagaChave", "[s]\r\nk=1\r\nj=2\r\n"sv, "S", "K", nullptr, true, "[s]\r\nj=2\r\n"sv},
    CasoGravacao{"ApagaUltimaChaveSemFim", "[s]\r\nk=1\r\nj=2"sv, "s", "j", nullptr, true, "[s]\r\nk=1\r\n"sv},
    CasoGravacao{"ApagaSecaoGuardaComentarios", "[a]\r\nk=1\r\n;c\r\nj=2\r\n[b]\r\nx=1\r\n"sv, "a", nullptr, nullptr,
                 true, ";c\r\n[b]\r\nx=1\r\n"sv},
    CasoGravacao{"ApagaSecaoComValorIgnorado", "[a]\r\nk=1\r\n[b]\r\n"sv, "a", nullptr, "x", true, "[b]\r\n"sv},
    CasoGravacao{"ApagaChaveQueFalta", "[s]\r\nk=1"sv, "s", "j", nullptr, true, "[s]\r\nk=1"sv},
    CasoGravacao{"ApagaSecaoQueFalta", "[s]\r\nk=1"sv, "t", nullptr, nullptr, true, "[s]\r\nk=1"sv},
    // Bytes the write does not change
    CasoGravacao{"OutrasLinhasIntactas", "; topo\r\n  [a]  \r\n k = 1 \r\n#x\r\n[b]\rz=\xE9\r"sv, "b", "n", "1", true,
                 "; topo\r\n  [a]  \r\n k = 1 \r\n#x\r\n[b]\rz=\xE9\rn=1\r\n"sv},
    // Null section
    CasoGravacao{"SecaoNulaFalha", "[s]\r\nk=1\r\n"sv, nullptr, "k", "2", false, "[s]\r\nk=1\r\n"sv},
    CasoGravacao{"TudoNuloNaoMudaNada", "[s]\r\nk=1\r\n"sv, nullptr, nullptr, nullptr, true, "[s]\r\nk=1\r\n"sv},
};

void PrintTo(const CasoGravacao& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcCaso; }

class Gravacao : public PastaDeTeste, public ::testing::WithParamInterface<CasoGravacao> {};

TEST_P(Gravacao, DeixaOArquivoComoOWindows) {
  const CasoGravacao& stCaso = GetParam();
  // Has to come before the file is made or the function called, so that a skipped case checks
  // nothing.
  PERFIL_PULAR_DIFERENCA_WINE(stCaso.pcCaso);
  if (stCaso.sAntes) Escrever(m_sArquivo, *stCaso.sAntes);
  EXPECT_EQ(plataforma::GravarPerfilTexto(stCaso.pcSecao, stCaso.pcChave, stCaso.pcValor, m_sArquivo.c_str()),
            stCaso.bResultado);
  // Both sides can stand for a missing file, so the cases that delete from no file also prove that
  // none was created.
  EXPECT_EQ(Conteudo(m_sArquivo), stCaso.sDepois);
  // The new file replaced the old one: nothing of the write is left beside it.
  std::size_t iArquivos = 0;
  for ([[maybe_unused]] const auto& entrada : fs::directory_iterator(m_pasta)) ++iArquivos;
  // The folder holds the ini file or nothing, so a leftover temporary file would raise the count
  // to 2, or to 1 where no file is expected.
  EXPECT_EQ(iArquivos, stCaso.sDepois ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Casos, Gravacao, ::testing::ValuesIn(kCasosGravacao),
                         [](const auto& info) { return std::string(info.param.pcCaso); });

// Other writers, missing folders, long values, several writes at once

TEST_F(Perfil, PastaQueFaltaFazAGravacaoFalhar) {
  const fs::path arquivo = m_pasta / "falta" / "x.ini";
  EXPECT_FALSE(plataforma::GravarPerfilTexto("s", "k", "v", arquivo.string().c_str()));
  // The write must not make the missing folder on its way to failing; only the default Windows
  // folder is made on demand.
  EXPECT_FALSE(fs::exists(arquivo.parent_path()));
}

TEST_F(Perfil, LeituraVeAMudancaFeitaPorOutroProcesso) {
  Escrever(m_sArquivo, "[s]\r\nk=1\r\n");
  EXPECT_EQ(Ler("s", "k", "", m_sArquivo), "1");
  EXPECT_EQ(plataforma::LerPerfilInteiro("s", "k", 0, m_sArquivo.c_str()), 1u);
  // The file is changed behind the functions' back straight after a read. A text kept in memory
  // from the first read would still give 1, for the text and the integer form alike.
  Escrever(m_sArquivo, "[s]\r\nk=22\r\n");
  EXPECT_EQ(Ler("s", "k", "", m_sArquivo), "22");
  EXPECT_EQ(plataforma::LerPerfilInteiro("s", "k", 0, m_sArquivo.c_str()), 22u);
  // With the file gone the value must go too: the read falls back to the default instead of the
  // last value seen.
  fs::remove(m_sArquivo);
  EXPECT_EQ(Ler("s", "k", "d", m_sArquivo), "d");
}

TEST_F(Perfil, GravacaoParteDoQueOutroProcessoDeixou) {
  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", "1", m_sArquivo.c_str()));
  // Between the two writes the file gains a section the functions never wrote. The second write
  // must read it afresh, or [outro] would be lost when the file is replaced.
  Escrever(m_sArquivo, "[s]\r\nk=1\r\n[outro]\r\nx=9\r\n");
  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "j", "2", m_sArquivo.c_str()));
  EXPECT_EQ(Conteudo(m_sArquivo), "[s]\r\nk=1\r\nj=2\r\n[outro]\r\nx=9\r\n");
}

TEST_F(Perfil, ArquivoQueNaoSeLeNaoEGravado) {
  // A folder where the file should be: it cannot be read, so writing over it would lose what it holds.
  fs::create_directories(m_sArquivo);
  EXPECT_FALSE(plataforma::GravarPerfilTexto("s", "k", "v", m_sArquivo.c_str()));
  EXPECT_TRUE(fs::is_directory(m_sArquivo));
  // A file that cannot be read acts like a missing one when reading, although it makes the write
  // fail.
  EXPECT_EQ(Ler("s", "k", "d", m_sArquivo), "d");
}

TEST_F(Perfil, LeituraEmTextoDevolveOValorInteiro) {
  // Far longer than the 64 bytes used in the table: this form takes no size from the caller, so it
  // must return all 1000 characters uncut.
  const std::string sLongo(1000, 'x');
  ASSERT_TRUE(plataforma::GravarPerfilTexto("s", "k", sLongo.c_str(), m_sArquivo.c_str()));
  EXPECT_EQ(plataforma::LerPerfilTexto("s", "k", "", m_sArquivo), sLongo);
  // The default goes through the same trimming as in the buffer form: "pad  " becomes "pad".
  EXPECT_EQ(plataforma::LerPerfilTexto("s", "falta", "pad  ", m_sArquivo), "pad");
  EXPECT_EQ(plataforma::LerPerfilTexto("s", "falta", "", m_sArquivo + ".nao"), "");
}

TEST_F(Perfil, SequenciaDeGravacoesComoAsDoSeletorDePacotes) {
  // One call per entry, sections added in order, an existing one updated where it is.
  Escrever(m_sArquivo, "[OUTRO]\r\nX=1\r\n[PKG2]\r\nSTATUS=ON\r\n");
  // PKG2 is already in the file and is changed in place, while PKG1 and PKG3 are appended in call
  // order. The sections therefore end as OUTRO, PKG2, PKG1, PKG3, not sorted by name.
  for (const char* pcSecao : {"PKG1", "PKG2", "PKG3"})
    ASSERT_TRUE(plataforma::GravarPerfilTexto(pcSecao, "STATUS", "OFF", m_sArquivo.c_str()));
  EXPECT_EQ(Conteudo(m_sArquivo),
            "[OUTRO]\r\nX=1\r\n[PKG2]\r\nSTATUS=OFF\r\n[PKG1]\r\nSTATUS=OFF\r\n[PKG3]\r\nSTATUS=OFF\r\n");
}

TEST_F(Perfil, GravacoesEmLoteDeixamOArquivoComoUmaAUma) {
  // The last line has no line end on purpose: adding y=2 to [a] must first close x=1, or the two
  // would run together.
  const std::string sInicial = "[b]\r\n; nota\r\nk=0\r\n[a]\r\nx=1";
  // Each entry uses another rule, and their order matters: y is added to [a] before x there is
  // changed. " B " and "K" match [b] and k in spite of spaces and case, c makes a new section at
  // the end, and the empty value writes "j=" because a std::string cannot be null and so cannot
  // ask for a deletion.
  const std::vector<plataforma::GravacaoPerfil> vGravacoes = {
      {"a", "y", "2"}, {" B ", "K", "novo"}, {"c", "z", "3"}, {"a", "x", "9"}, {"b", "j", ""}};
  const fs::path umaAUma = m_pasta / "uma.ini";
  Escrever(umaAUma, sInicial);
  for (const auto& stGravacao : vGravacoes)
    ASSERT_TRUE(plataforma::GravarPerfilTexto(stGravacao.sSecao.c_str(), stGravacao.sChave.c_str(),
                                              stGravacao.sValor.c_str(), umaAUma.string().c_str()));
  Escrever(m_sArquivo, sInicial);
  // One call must give what five separate writes gave, including the keys' places and the spelling
  // found in the file.
  ASSERT_TRUE(plataforma::GravarPerfilTextos(vGravacoes, m_sArquivo.c_str()));
  EXPECT_EQ(Conteudo(m_sArquivo), Conteudo(umaAUma));
  // The literal text is checked too, since comparing the two files alone would pass if both ways
  // were wrong alike.
  EXPECT_EQ(Conteudo(m_sArquivo), "[b]\r\n; nota\r\nk=novo\r\nj=\r\n[a]\r\nx=9\r\ny=2\r\n[c]\r\nz=3\r\n");
}

}  // namespace
