/*
 * Exercises CPrintDeb, the trace writer, through the files it leaves in a folder. The fixture
 * gives each test a folder of its own and a clock held in m_agora; a test builds the object with
 * Cria, calls Inicializa with level, folder, retention in days and a flag for plain text, writes
 * lines, and reads the files back. Assigning m_agora between writes is how a test moves time or
 * changes the day. The expected file names follow from that clock: prefix, date as yyyymmdd, an
 * optional _NNN and the extension .dbg, .err or .sql.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Comum/CPrintDeb.h"
#include "Comum/MascaraTrace.h"
#include "plataforma/hora_local.h"
#include "plataforma/relogio.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Relogio = std::chrono::system_clock;

namespace {

// Timestamp, two blanks, 16 characters of identity and a blank come before the text of a line.
constexpr std::size_t kCabecalhoLinha = 25 + 16 + 1;

// Takes the wall clock fields of a moment and gives the time point that the trace must print back
// as those same fields; 2026, 3, 15, 10, 0, 0 comes out in a line as 15/03/2026 10:00:00.
Relogio::time_point HoraLocal(int iAno, int iMes, int iDia, int iHora, int iMinuto, int iSegundo) {
  const std::int64_t iSegundos = plataforma::SegundosUtc({iAno, iMes, iDia, iHora, iMinuto, iSegundo});
  return Relogio::time_point(std::chrono::seconds(iSegundos));
}

// Binary mode keeps the bytes as they are on disk, which the size checks and the masked files
// depend on. A file that does not open gives an empty string, so a missing file shows up as a
// failed comparison and not as an exception.
std::string LeArquivo(const fs::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

// Cuts at each line feed and leaves it out of the text. For "a\nb\n" iInicio goes 0, 2, 4 and ends
// equal to the size. Text after the last line feed is not returned but fails the check below the
// loop; empty content gives an empty list and passes.
std::vector<std::string> Linhas(const std::string& sConteudo) {
  std::vector<std::string> vLinhas;
  std::size_t iInicio = 0;
  for (std::size_t iFim; (iFim = sConteudo.find('\n', iInicio)) != std::string::npos; iInicio = iFim + 1)
    vLinhas.push_back(sConteudo.substr(iInicio, iFim - iInicio));
  EXPECT_EQ(iInicio, sConteudo.size()) << "the last line has no line feed";
  return vLinhas;
}

void DefineHoraArquivo(const fs::path& caminho, Relogio::time_point momento) {
  // File times run on a clock of their own, whose epoch may differ from that of system_clock, so
  // the moment has to be converted and not just copied.
  fs::last_write_time(caminho, std::chrono::file_clock::from_sys(momento));
}

// The temporary stream is closed at the end of the statement, so the two bytes are on disk when
// the function returns. The line "x" is shorter than a trace header: a file that begins with it
// must be read with Le or Linhas, since Textos would report it.
void CriaArquivo(const fs::path& caminho) { std::ofstream(caminho, std::ios::binary) << "x\n"; }

// Company and store have different numbers so that a swap of the two would show in the text.
class LojaFalsa final : public VLoja {
 public:
  int Empresa() override { return 1; }
  void OperacaoDoHost() override {}
  int Loja() override { return 2; }
};

class TraceTeste : public testing::Test {
 protected:
  void SetUp() override {
    const auto* pInfo = testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep runs side by side out of each other's folder. A folder
    // left over under the same name is removed first, because old trace files would change both
    // the appending and the numbering.
    m_pasta = fs::temp_directory_path() /
              ("comum_trace_" + std::to_string(plataforma::IdProcesso()) + "_" + pInfo->name());
    fs::remove_all(m_pasta);
    fs::create_directories(m_pasta);
    // The 123 ms make the milliseconds of the timestamp visible in the expected lines.
    m_agora = HoraLocal(2026, 3, 15, 10, 0, 0) + 123ms;
  }
  void TearDown() override { fs::remove_all(m_pasta); }

  std::unique_ptr<CPrintDeb> Cria(std::string sPrefixo = "teste",
                                  std::uint64_t iLimite = 200ull * 1024 * 1024) {
    // The lambda reads m_agora at each call, so a later assignment moves the clock of an object
    // already built. It holds the fixture's this, so the object must not outlive the fixture; a
    // local in the test body is gone before TearDown removes the folder. The default limit of 200
    // MiB is far above what a test writes, which keeps rotation out of the tests that don't ask
    // for it.
    return std::make_unique<CPrintDeb>(std::move(sPrefixo), [this] { return m_agora; }, iLimite);
  }

  // The directory as callers often give it, with its separator at the end.
  std::string Pasta() const { return m_pasta.string() + "/"; }
  std::string Le(const std::string& sNome) const { return LeArquivo(m_pasta / sNome); }
  bool Existe(const std::string& sNome) const { return fs::exists(m_pasta / sNome); }

  // The texts of a trace file's lines, each without its timestamp and identity.
  std::vector<std::string> Textos(const std::string& sNome) const {
    std::vector<std::string> vTextos;
    for (const std::string& sLinha : Linhas(Le(sNome))) {
      EXPECT_GE(sLinha.size(), kCabecalhoLinha) << sLinha;
      // A line below 42 characters is kept whole, since substr throws when its start lies past the
      // end; the check above has already recorded the failure. A line of exactly 42 gives an empty
      // text.
      vTextos.push_back(sLinha.size() >= kCabecalhoLinha ? sLinha.substr(kCabecalhoLinha) : sLinha);
    }
    return vTextos;
  }

  // Process id and thread id, eight hexadecimal digits each, of the thread that calls this. It
  // matches the trace because the tests build the object and call this on the same thread.
  static std::string Identidade() {
    char acIdentidade[24];
    std::snprintf(acIdentidade, sizeof acIdentidade, "%08X%08X", plataforma::IdProcesso(), plataforma::IdThread());
    return acIdentidade;
  }

  fs::path m_pasta;
  Relogio::time_point m_agora;
};

using Lista = std::vector<std::string>;

TEST_F(TraceTeste, LinhaPrincipalComHoraEIdentidade) {
  auto pTrace = Cria();
  ASSERT_EQ(pTrace->Inicializa(3, m_pasta.string(), 30, true), 0);
  pTrace->Print(0, "valor=%d texto=%s", 7, "abc");
  EXPECT_EQ(Le("teste20260315.dbg"), "15/03/2026 10:00:00:123  " + Identidade() + " valor=7 texto=abc\n");
  EXPECT_EQ(pTrace->DiretorioBase(), m_pasta.string());
}

// The identity names the thread that built the object, whichever thread writes the line.
TEST_F(TraceTeste, IdentidadeEDaThreadQueConstruiu) {
  auto pTrace = Cria();
  pTrace->Inicializa(3, Pasta(), 30, true);
  // The join ends the writing thread before the file is read.
  std::thread([&] { pTrace->Print(0, "de outra thread"); }).join();
  EXPECT_EQ(Le("teste20260315.dbg"), "15/03/2026 10:00:00:123  " + Identidade() + " de outra thread\n");
}

TEST_F(TraceTeste, PrefixoVazioOuEmBrancoViraKpag) {
  for (const char* pcPrefixo : {"", "   "}) {
    auto pTrace = Cria(pcPrefixo);
    pTrace->Inicializa(3, Pasta(), 30, true);
    pTrace->Print(0, "%s", "linha");
    // Both passes write to the same file, as the folder lasts for the whole test; back() looks at
    // the latest line.
    EXPECT_EQ(Textos("kpag20260315.dbg").back(), "linha") << '"' << pcPrefixo << '"';
  }
}

TEST_F(TraceTeste, NivelDaLinhaAteONivelDoObjeto) {
  auto pTrace = Cria();
  pTrace->Inicializa(3, Pasta(), 30, true);
  for (int iNivel = 0; iNivel <= 4; ++iNivel) pTrace->Print(iNivel, "nivel %d", iNivel);
  // With the object at level 3, a line of level 4 must be dropped by each of these calls too.
  pTrace->PrintPrefixo(4, "PRE", "acima");
  pTrace->PrintLoja(4, nullptr, "acima");
  pTrace->PrintPrefixoLoja(4, "PRE", nullptr, "acima");
  pTrace->StackTrace(4, "acima");
  EXPECT_EQ(Textos("teste20260315.dbg"), (Lista{"nivel 0", "nivel 1", "nivel 2", "nivel 3"}));
}

// At level 0 the level 1 line is dropped, but an error carries no level and goes in the same form
// to both .err and .dbg, with its origin before the text.
TEST_F(TraceTeste, ErroSaiNosDoisArquivosEmQualquerNivel) {
  auto pTrace = Cria();
  pTrace->Inicializa(0, Pasta(), 30, true);
  pTrace->Print(1, "fora do nivel");
  pTrace->PrintErro("CConfiguraClient::Conecta", "falha %d", 10061);
  const std::string sLinha = "15/03/2026 10:00:00:123  " + Identidade() + " CConfiguraClient::Conecta falha 10061\n";
  EXPECT_EQ(Le("teste20260315.err"), sLinha);
  EXPECT_EQ(Le("teste20260315.dbg"), sLinha);
}

TEST_F(TraceTeste, FormatosDasVariantes) {
  LojaFalsa loja;
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  pTrace->PrintPrefixo(1, "PRE", "x=%d", 1);
  pTrace->PrintLoja(1, &loja, "y%s", "!");
  pTrace->PrintPrefixoLoja(1, "PRE", &loja, "z");
  pTrace->StackTraceLoja(1, &loja, "w");
  // StackTrace and the Texto calls take finished text: the percent signs must come out untouched,
  // because there are no arguments behind them.
  pTrace->StackTrace(1, "100%d %s");
  pTrace->PrintErroLoja("org", &loja, "e%d", 1);
  pTrace->PrintErroTexto("org", "50%d");
  pTrace->PrintErroLojaTexto("org", &loja, "25%s");
  // StackTraceLoja puts a blank between the two numbers, "(1, 2)", where the others write "(1,2)".
  // The comparison is exact, so this difference is part of the format.
  EXPECT_EQ(Textos("teste20260315.dbg"), (Lista{
                                              "PRE x=1",
                                              "(emp,loja) (1,2) y!",
                                              "PRE (emp,loja) (1,2) z",
                                              "(emp,loja) (1, 2) w",
                                              "100%d %s",
                                              "org (emp,loja) (1,2) e1",
                                              "org 50%d",
                                              "org (emp,loja) (1,2) 25%s",
                                          }));
  EXPECT_EQ(Textos("teste20260315.err"),
            (Lista{"org (emp,loja) (1,2) e1", "org 50%d", "org (emp,loja) (1,2) 25%s"}));
}

TEST_F(TraceTeste, LojaNulaNaoDerrubaOHost) {
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  // With a null store this call writes its own notice in place of "entrada" and keeps nothing in
  // the flow list, which is why the dump below has nothing between its two banners. PrintLoja
  // still writes its line, with zeros for both numbers.
  pTrace->StackTraceLoja(1, nullptr, "entrada");
  pTrace->PrintLoja(1, nullptr, "linha");
  pTrace->DumpStackTrace();
  EXPECT_EQ(Textos("teste20260315.dbg"),
            (Lista{
                "Fluxo Y:\\Fontes\\Comum\\CPrintDeb:545:CPrintDeb::StackTraceLoja  Recebido objeto oLoja nulo. ",
                "(emp,loja) (0,0) linha",
                "======== Inicio do dump - comeca a partir da primeira funcao chamada =",
                "======== Fim do dump das funcoes =====================================",
            }));
}

TEST_F(TraceTeste, SqlDesdeONivel3ForaInfoKpag) {
  auto pNivel2 = Cria("nivel2");
  pNivel2->Inicializa(2, Pasta(), 30, true);
  pNivel2->PrintSql("select 1");
  // The name reads as prefix "nivel2" followed by the date 20260315.
  EXPECT_FALSE(Existe("nivel220260315.sql"));

  auto pNivel3 = Cria("nivel3");
  pNivel3->Inicializa(3, Pasta(), 30, true);
  pNivel3->PrintSql("select valor from info_kpag");
  pNivel3->PrintSql("select 2");
  // The statement that mentions info_kpag is left out. A line of the .sql file has the timestamp
  // but no identity, so Textos, which cuts 42 characters, does not suit it.
  EXPECT_EQ(Le("nivel320260315.sql"), "15/03/2026 10:00:00:123  select 2\n");
  EXPECT_FALSE(Existe("nivel320260315.dbg"));
}

TEST_F(TraceTeste, ListaDeFluxoGuardaAsUltimas25) {
  auto pTrace = Cria();
  pTrace->Inicializa(8, Pasta(), 30, true);
  // Above the object's level: not written, but kept in the list all the same.
  for (int i = 1; i <= 26; ++i) pTrace->StackTrace(9, "entrada " + std::to_string(i));
  EXPECT_FALSE(Existe("teste20260315.dbg"));
  pTrace->DumpStackTrace();
  pTrace->DumpStackTrace();  // the dump leaves the list as it was
  Lista vUmDump{"======== Inicio do dump - comeca a partir da primeira funcao chamada ="};
  // Of 26 entries the list holds the last 25, so entry 1 has dropped out and the dump runs from 2
  // to 26, oldest first.
  for (int i = 2; i <= 26; ++i) vUmDump.push_back("entrada " + std::to_string(i));
  vUmDump.push_back("======== Fim do dump das funcoes =====================================");
  Lista vEsperado = vUmDump;
  vEsperado.insert(vEsperado.end(), vUmDump.begin(), vUmDump.end());
  EXPECT_EQ(Textos("teste20260315.dbg"), vEsperado);
}

TEST_F(TraceTeste, TrocaDeDiaMudaOsArquivos) {
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  pTrace->Print(1, "dia 15");
  pTrace->PrintErro("o", "erro 15");
  // Midnight itself already belongs to the new day, and the next write switches both files without
  // another Inicializa.
  m_agora = HoraLocal(2026, 3, 16, 0, 0, 0) + 5ms;
  pTrace->Print(1, "dia 16");
  pTrace->PrintErro("o", "erro 16");
  EXPECT_EQ(Textos("teste20260315.dbg"), (Lista{"dia 15", "o erro 15"}));
  EXPECT_EQ(Textos("teste20260315.err"), (Lista{"o erro 15"}));
  EXPECT_EQ(Textos("teste20260316.dbg"), (Lista{"dia 16", "o erro 16"}));
  EXPECT_EQ(Textos("teste20260316.err"), (Lista{"o erro 16"}));
  EXPECT_EQ(Le("teste20260316.dbg").substr(0, 25), "16/03/2026 00:00:00:005  ");
}

TEST_F(TraceTeste, RotacaoPorTamanhoNumeraOsArquivos) {
  // Each line here is 50 bytes; the size is checked before a line is written.
  auto pTrace = Cria("teste", 100);
  pTrace->Inicializa(5, Pasta(), 30, true);
  // A numbered file that someone else left is skipped over.
  CriaArquivo(m_pasta / "teste20260315_002.dbg");
  for (int i = 1; i <= 7; ++i) pTrace->Print(1, "linha %d", i);
  EXPECT_EQ(Textos("teste20260315.dbg"), (Lista{"linha 1", "linha 2", "linha 3"}));
  EXPECT_EQ(Le("teste20260315.dbg").size(), 150u);
  EXPECT_EQ(Textos("teste20260315_001.dbg"), (Lista{"linha 4", "linha 5", "linha 6"}));
  EXPECT_EQ(Le("teste20260315_002.dbg"), "x\n");
  EXPECT_EQ(Textos("teste20260315_003.dbg"), (Lista{"linha 7"}));
}

// A new object on a day that already has numbered files appends to the highest one, here _002, and
// leaves the base file and _001 as they were.
TEST_F(TraceTeste, DiaJaRodadoRetomaNoMaiorNumero) {
  CriaArquivo(m_pasta / "teste20260315.dbg");
  CriaArquivo(m_pasta / "teste20260315_001.dbg");
  CriaArquivo(m_pasta / "teste20260315_002.dbg");
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  pTrace->Print(1, "retomada");
  EXPECT_EQ(Le("teste20260315.dbg"), "x\n");
  EXPECT_EQ(Le("teste20260315_001.dbg"), "x\n");
  EXPECT_EQ(Linhas(Le("teste20260315_002.dbg")).back().substr(kCabecalhoLinha), "retomada");
}

TEST_F(TraceTeste, DiaSoComArquivoBaseContinuaNele) {
  CriaArquivo(m_pasta / "teste20260315.dbg");
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  pTrace->Print(1, "continua");
  EXPECT_EQ(Linhas(Le("teste20260315.dbg")).back().substr(kCabecalhoLinha), "continua");
  EXPECT_FALSE(Existe("teste20260315_001.dbg"));
}

TEST_F(TraceTeste, LimpezaApagaOsAntigosDoPrefixo) {
  // One second on either side of the 30 day limit, counted from the test's clock.
  const auto antigo = m_agora - 24h * 30 - 1s;
  const auto recente = m_agora - 24h * 30 + 1s;
  // Deletion ignores letter case, takes .err, .dbg and .sql with or without .7z, and needs nothing
  // between prefix and extension.
  const std::vector<std::string> vApagados = {"teste1.err", "teste2.dbg", "teste3.sql", "teste4.err.7z",
                                              "teste5.dbg.7z", "TESTE6.DBG", "teste.dbg"};
  // Each name has one reason to stay: too recent, another prefix, another extension, another
  // compression suffix, or a subfolder.
  const std::vector<std::string> vMantidos = {"teste7.dbg", "outro8.dbg", "teste9.txt", "teste10.dbg.gz",
                                              "sub/teste11.dbg"};
  fs::create_directories(m_pasta / "sub");
  // A folder named like a trace file must survive as well, however old it is.
  fs::create_directories(m_pasta / "teste12.dbg");
  for (const auto& sNome : vApagados) CriaArquivo(m_pasta / sNome);
  for (const auto& sNome : vMantidos) CriaArquivo(m_pasta / sNome);
  for (const auto& sNome : vApagados) DefineHoraArquivo(m_pasta / sNome, antigo);
  for (const auto& sNome : {"outro8.dbg", "teste9.txt", "teste10.dbg.gz", "sub/teste11.dbg", "teste12.dbg"})
    DefineHoraArquivo(m_pasta / sNome, antigo);
  DefineHoraArquivo(m_pasta / "teste7.dbg", recente);

  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  for (const auto& sNome : vApagados) EXPECT_FALSE(Existe(sNome)) << sNome;
  for (const auto& sNome : vMantidos) EXPECT_TRUE(Existe(sNome)) << sNome;
  EXPECT_TRUE(Existe("teste12.dbg"));

  // A second Inicializa on the same day cleans nothing.
  CriaArquivo(m_pasta / "teste13.dbg");
  DefineHoraArquivo(m_pasta / "teste13.dbg", antigo);
  pTrace->Inicializa(5, Pasta(), 30, true);
  // By age and name this file would have gone in a cleanup, so its presence shows that none ran.
  EXPECT_TRUE(Existe("teste13.dbg"));
}

TEST_F(TraceTeste, RetencaoZeroApagaTudoAnteriorAoMomento) {
  CriaArquivo(m_pasta / "teste1.dbg");
  CriaArquivo(m_pasta / "teste2.dbg");
  DefineHoraArquivo(m_pasta / "teste1.dbg", m_agora - 1s);
  DefineHoraArquivo(m_pasta / "teste2.dbg", m_agora + 1s);
  auto pTrace = Cria();
  // With zero days the limit is the present moment of the test's clock: a file one second older
  // goes, one a second newer stays.
  pTrace->Inicializa(5, Pasta(), 0, true);
  EXPECT_FALSE(Existe("teste1.dbg"));
  EXPECT_TRUE(Existe("teste2.dbg"));
}

TEST_F(TraceTeste, LimpezaNaTrocaDeDiaSoQuandoOArquivoSumiu) {
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 1, true);
  pTrace->Print(1, "dia 15");
  CriaArquivo(m_pasta / "teste1.dbg");
  DefineHoraArquivo(m_pasta / "teste1.dbg", m_agora - 24h * 10);

  // The day's file is still there at the change of day: nothing is cleaned.
  m_agora = HoraLocal(2026, 3, 16, 9, 0, 0);
  pTrace->Print(1, "dia 16");
  EXPECT_TRUE(Existe("teste1.dbg"));

  // The file being written went away: the next change of day cleans the folder.
  pTrace->Fecha();
  // The file is closed before this, since Windows can refuse to delete a file that is still open.
  fs::remove(m_pasta / "teste20260316.dbg");
  m_agora = HoraLocal(2026, 3, 17, 9, 0, 0);
  pTrace->Print(1, "dia 17");
  EXPECT_FALSE(Existe("teste1.dbg"));
  EXPECT_EQ(Textos("teste20260317.dbg"), (Lista{"dia 17"}));
}

TEST_F(TraceTeste, OutroDiretorioSoValeNaTrocaDeDia) {
  const fs::path outra = m_pasta / "outra";
  fs::create_directories(outra);
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  pTrace->Print(1, "primeira");
  pTrace->Inicializa(5, outra.string(), 30, true);
  pTrace->Print(1, "segunda");
  // The new folder is reported at once, yet "segunda" still goes to the day's file in the old one;
  // the change of day is what moves the writing.
  EXPECT_EQ(pTrace->DiretorioBase(), outra.string());
  EXPECT_EQ(Textos("teste20260315.dbg"), (Lista{"primeira", "segunda"}));
  m_agora = HoraLocal(2026, 3, 16, 8, 0, 0);
  pTrace->Print(1, "terceira");
  EXPECT_EQ(Textos("outra/teste20260316.dbg"), (Lista{"terceira"}));
}

// A missing folder is not created by the trace. Lines written meanwhile are lost without stopping
// the caller, and the next write tries to open the file again. No error is printed after the
// folder appears, so .err never comes into being.
TEST_F(TraceTeste, ArquivoQueNaoAbrePerdeSoALinha) {
  const fs::path falta = m_pasta / "falta";
  auto pTrace = Cria();
  pTrace->Inicializa(5, falta.string(), 30, true);
  pTrace->Print(1, "perdida");
  pTrace->PrintErro("o", "perdida");
  fs::create_directories(falta);
  pTrace->Print(1, "achada");
  EXPECT_EQ(Textos("falta/teste20260315.dbg"), (Lista{"achada"}));
  EXPECT_FALSE(Existe("falta/teste20260315.err"));
}

TEST_F(TraceTeste, FechaEDepoisContinuaNoMesmoArquivo) {
  auto pTrace = Cria();
  pTrace->Inicializa(5, Pasta(), 30, true);
  pTrace->Print(1, "antes");
  pTrace->Fecha();
  pTrace->Print(1, "depois");
  EXPECT_EQ(Textos("teste20260315.dbg"), (Lista{"antes", "depois"}));
}

TEST_F(TraceTeste, ArquivoEmbaralhadoVoltaComAMascara) {
  auto pTrace = Cria();
  pTrace->Inicializa(3, Pasta(), 30, false);
  pTrace->Print(0, "segredo %d", 1);
  pTrace->PrintErro("origem", "erro");
  pTrace->PrintSql("select 3");
  const std::string sCabecalho = "15/03/2026 10:00:00:123  ";
  const std::string sPrincipal = sCabecalho + Identidade() + " segredo 1\n" + sCabecalho + Identidade() +
                                 " origem erro\n";
  const std::string sErro = sCabecalho + Identidade() + " origem erro\n";
  const std::string sSql = sCabecalho + "select 3\n";
  // sClaro is a reference to the strings above, which must therefore live as long as this array.
  const struct {
    const char* pcArquivo;
    const std::string& sClaro;
  } aCasos[] = {{"teste20260315.dbg", sPrincipal}, {"teste20260315.err", sErro}, {"teste20260315.sql", sSql}};
  for (const auto& stCaso : aCasos) {
    SCOPED_TRACE(stCaso.pcArquivo);
    const std::string sGravado = Le(stCaso.pcArquivo);
    ASSERT_EQ(sGravado.size(), stCaso.sClaro.size());
    // The line feeds are masked as well, so the raw file can't be cut into lines before the mask
    // is undone.
    EXPECT_EQ(sGravado.find('\n'), std::string::npos);
    // By hand, with the byte this build was configured with...
    std::string sDesfeito = sGravado;
    // XOR with the same byte twice gives back the original, so the operation that masks also
    // unmasks, and the length does not change.
    for (char& c : sDesfeito) c = static_cast<char>(c ^ TEF_MASCARA_TRACE_TESTE);
    EXPECT_EQ(sDesfeito, stCaso.sClaro);
    // ...and through the function that trace readers call.
    std::string sPelaFuncao = sGravado;
    AplicaMascaraTrace(sPelaFuncao.data(), sPelaFuncao.size());
    EXPECT_EQ(sPelaFuncao, stCaso.sClaro);
  }
}

TEST_F(TraceTeste, AntesDeInicializaNadaEGravado) {
  auto pTrace = Cria();
  pTrace->Print(0, "sem pasta");
  pTrace->StackTrace(0, "guardada");
  pTrace->Inicializa(0, Pasta(), 30, true);
  pTrace->DumpStackTrace();
  // "sem pasta" is lost because there was no folder yet, while "guardada" waited in the flow list,
  // which needs none. The dump comes out even with the object at level 0.
  EXPECT_EQ(Textos("teste20260315.dbg"),
            (Lista{"======== Inicio do dump - comeca a partir da primeira funcao chamada =", "guardada",
                    "======== Fim do dump das funcoes ====================================="}));
}

}  // namespace
