// The table source library as the PIN pad library uses it: loaded by name, TEF_GetTable found by name,
// called table by table and record by record until each table answers 0.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plataforma/biblioteca.h"

namespace {

namespace fs = std::filesystem;

using FuncaoGetTable = std::int32_t (*)(std::uintptr_t, const char*, char*, std::int32_t);

// Both the size of the answer area in Chamar and the yardstick for the over-long record in
// kCasosFalha, so a change here moves the two together.
constexpr std::size_t kTamanhoResposta = 10240;
// Extra bytes laid after the answer area; a call that writes up to 64 bytes too far lands here and
// is noticed instead of corrupting the heap.
constexpr std::size_t kGuarda = 64;
// It must differ from the '\0' that fills the area itself, or a stray zero written past the end
// would go unseen.
constexpr char kByteGuarda = 'G';
// Table numbers start at 1 and Tabelas at 0, so table n is kept at index n - 1. Pedido writes the
// table as one character, which bounds this at 9.
constexpr int kTabelas = 3;

using Tabelas = std::array<std::vector<std::string>, kTabelas>;

// Sets an environment variable (or removes it) for the life of the object.
class VariavelAmbiente {
 public:
  // The old value is copied into a string before Definir runs, because getenv returns a pointer
  // into the environment that setenv may invalidate. When the variable was not set, m_sAntigo
  // stays empty and the destructor removes the variable again.
  VariavelAmbiente(const char* pcNome, const std::optional<std::string>& sValor) : m_pcNome(pcNome) {
    if (const char* pcAntigo = std::getenv(pcNome)) m_sAntigo = pcAntigo;
    Definir(sValor);
  }
  // Two objects for the same variable must end in reverse order of creation. A local one inside a
  // test does so: it gives back the fixture's value before TearDown gives back the one from
  // outside.
  ~VariavelAmbiente() { Definir(m_sAntigo); }
  VariavelAmbiente(const VariavelAmbiente&) = delete;
  VariavelAmbiente& operator=(const VariavelAmbiente&) = delete;

 private:
  void Definir(const std::optional<std::string>& sValor) {
    // The 1 makes setenv replace a value that is already there. An empty string still defines the
    // variable; only nullopt removes it.
    if (sValor) setenv(m_pcNome, sValor->c_str(), 1);
    else unsetenv(m_pcNome);
  }
  // Not copied, so the name must outlive the object; the callers here pass string literals.
  const char* m_pcNome;
  std::optional<std::string> m_sAntigo;
};

// One answer of TEF_GetTable. sRegistro stays empty when iResultado is 0 or negative.
struct Resposta {
  std::int32_t iResultado = 0;
  std::string sRegistro;  // the first iResultado characters of the area
};

// What one update fetched: every call as "<table>/<record>:<result>" and the records of each table.
struct Atualizacao {
  std::vector<std::string> vsChamadas;
  Tabelas avsRegistros;
};

// Builds the 17 characters of a request: 12 fixed ones, the table digit, two record digits and
// "01". Pedido(1, 3) gives "00261214153010301". The table must be 0 to 9 and the record 0 to 99,
// since a larger number would yield a character that is not a digit.
std::string Pedido(int iTabela, int iRegistro) {
  char acNumero[3];
  acNumero[0] = static_cast<char>('0' + iRegistro / 10);
  acNumero[1] = static_cast<char>('0' + iRegistro % 10);
  acNumero[2] = '\0';
  // The first operand is a std::string so that the + signs join text; the table digit is a char
  // and is appended as one character.
  return std::string("00") + "2612141530" + static_cast<char>('0' + iTabela) + acNumero + "01";
}

// Pads the record to two digits so that the expected lists read evenly: table 1, record 4, result
// 0 becomes "1/04:0".
std::string Chamada(int iTabela, int iRegistro, std::int32_t iResultado) {
  return std::to_string(iTabela) + "/" + (iRegistro < 10 ? "0" : "") + std::to_string(iRegistro) + ":" +
         std::to_string(iResultado);
}

// A file that is not there yields an empty vector, so a comparison with the expected lines then
// fails without an exception. Binary mode keeps a '\r' visible in the line.
std::vector<std::string> LinhasDoArquivo(const fs::path& caminho) {
  std::ifstream entrada(caminho, std::ios::binary);
  std::vector<std::string> vsLinhas;
  for (std::string sLinha; std::getline(entrada, sLinha);) vsLinhas.push_back(sLinha);
  return vsLinhas;
}

class FonteTabelas : public ::testing::Test {
 protected:
  // The environment is prepared before the library is loaded. If an ASSERT here fails, the test
  // body is skipped but TearDown still runs, so the variables are restored.
  void SetUp() override {
    const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string sNome = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();
    for (char& c : sNome) {
      // Parameterised tests have '/' in their suite and test names; left in, it would turn one
      // folder name into nested folders.
      if (c == '/') c = '_';
    }
    m_pasta = fs::temp_directory_path() / ("fonte_tabelas_" + sNome);
    // The folder name is the same from run to run, so whatever an interrupted run left must go
    // first; an old tabelas.txt would otherwise spoil the tests that expect no file.
    fs::remove_all(m_pasta);
    fs::create_directories(m_pasta);
    m_arquivo = m_pasta / "tabelas.txt";
    // The file itself is not created here: a test that writes none works with a missing file.
    // emplace builds the object in place because it can be neither copied nor assigned.
    m_pArquivoVar.emplace("FONTE_TABELAS", m_arquivo.string());
    // Removed so that a value inherited from the shell does not make the tests write to somebody's
    // record of calls.
    m_pRegistroVar.emplace("FONTE_TABELAS_REGISTRO", std::nullopt);

    std::string sErro;
    m_pBiblioteca = plataforma::BibliotecaDinamica::Carregar("FonteTabelas.dll", sErro);
    ASSERT_NE(m_pBiblioteca, nullptr) << sErro;
    // The cast checks nothing: FuncaoGetTable has to match the exported function's signature by
    // hand.
    m_pGetTable = reinterpret_cast<FuncaoGetTable>(m_pBiblioteca->Funcao("TEF_GetTable"));
    ASSERT_NE(m_pGetTable, nullptr);
  }

  void TearDown() override {
    // The variables are restored in reverse order of their setting. The error_code form of
    // remove_all follows, so a folder that cannot be deleted does not throw out of TearDown.
    m_pRegistroVar.reset();
    m_pArquivoVar.reset();
    std::error_code erro;
    fs::remove_all(m_pasta, erro);
  }

  // Replaces the whole file. Binary mode writes "\r\n" and "\n" just as the case gives them, which
  // the line ending case depends on. The function returns void because ASSERT_TRUE needs that, and
  // a failure leaves only this function, not the test.
  void EscreverTabelas(const std::string& sTexto) const {
    std::ofstream saida(m_arquivo, std::ios::binary | std::ios::trunc);
    saida << sTexto;
    ASSERT_TRUE(saida.good());
  }

  // One call with a cleared answer area, as the PIN pad library makes it; the bytes after the area must
  // stay as they were.
  Resposta Chamar(FuncaoGetTable pGetTable, int iTabela, int iRegistro, std::uint32_t uiContexto = 0,
                  std::int32_t iValor = 0) const {
    // The vector starts full of guard bytes and then its first 10240 are zeroed, leaving 64 guard
    // bytes behind the area.
    std::vector<char> vcArea(kTamanhoResposta + kGuarda, kByteGuarda);
    std::fill_n(vcArea.begin(), kTamanhoResposta, '\0');
    const std::string sPedido = Pedido(iTabela, iRegistro);
    Resposta stResposta;
    stResposta.iResultado = pGetTable(uiContexto, sPedido.data(), vcArea.data(), iValor);
    EXPECT_EQ(std::string(vcArea.begin() + kTamanhoResposta, vcArea.end()), std::string(kGuarda, kByteGuarda))
        << "escreveu além da área de resposta";
    if (stResposta.iResultado > 0) {
      // A result larger than the area is cut to the area's size, so that the copy does not take in
      // guard bytes or run past the vector.
      const auto iTamanho = std::min<std::size_t>(stResposta.iResultado, kTamanhoResposta);
      stResposta.sRegistro.assign(vcArea.data(), iTamanho);
    } else {
      // Zero and negative results share this check: with no record to deliver, not one byte of the
      // area may change.
      EXPECT_EQ(std::string(vcArea.data(), kTamanhoResposta), std::string(kTamanhoResposta, '\0'))
          << "sem registro, a área deve ficar como estava";
    }
    return stResposta;
  }
  // The usual form, which calls the library loaded in SetUp; the other one takes the function, for
  // the test that loads a second copy.
  Resposta Chamar(int iTabela, int iRegistro, std::uint32_t uiContexto = 0, std::int32_t iValor = 0) const {
    return Chamar(m_pGetTable, iTabela, iRegistro, uiContexto, iValor);
  }

  // The fetch of a table update: tables 1 to 3, records from 01 while the answer is above 0; a negative
  // answer ends it all.
  Atualizacao Atualizar(std::uint32_t uiContexto = 0, std::int32_t iValor = 0) const {
    Atualizacao stAtualizacao;
    for (int iTabela = 1; iTabela <= kTabelas; ++iTabela) {
      // A request has two digits for the record, so 99 is the last one that can be asked for.
      for (int iRegistro = 1; iRegistro <= 99; ++iRegistro) {
        const Resposta stResposta = Chamar(iTabela, iRegistro, uiContexto, iValor);
        // Noted before the result is judged, so the list also holds the closing 0 of a table and
        // the negative answer that ended the fetch.
        stAtualizacao.vsChamadas.push_back(Chamada(iTabela, iRegistro, stResposta.iResultado));
        if (stResposta.iResultado < 0) return stAtualizacao;
        if (stResposta.iResultado == 0) break;
        stAtualizacao.avsRegistros[iTabela - 1].push_back(stResposta.sRegistro);
      }
    }
    return stAtualizacao;
  }

  fs::path m_pasta;
  fs::path m_arquivo;
  std::optional<VariavelAmbiente> m_pArquivoVar;
  std::optional<VariavelAmbiente> m_pRegistroVar;
  std::unique_ptr<plataforma::BibliotecaDinamica> m_pBiblioteca;
  // Valid only while m_pBiblioteca keeps the library loaded.
  FuncaoGetTable m_pGetTable = nullptr;
};

// --- Files that serve ---------------------------------------------------------------------------------

struct CasoArquivo {
  // Also becomes part of the test's name, so it may hold letters, digits and underscores only and
  // must be unique in the list. The same goes for the other case lists.
  const char* pcNome;
  std::string sTexto;
  Tabelas avsEsperados;
};

// Makes a record that states its own length in its first three digits, then "101", then '7' up to
// the size: 9 gives "009101777". The size must be from 6 to 999; below that the head is cut, and
// with four digits the count of zeros, 3 - size, wraps around.
std::string RegistroDeTamanho(std::size_t iTamanho) {
  std::string sRegistro = std::to_string(iTamanho);
  sRegistro.insert(0, 3 - sRegistro.size(), '0');
  sRegistro += "101";
  sRegistro.resize(iTamanho, '7');
  return sRegistro;
}

// The longest record that three digits can announce. It must stay above kCasosArquivo, which
// copies it during static initialisation, in order of definition.
const std::string kRegistroMaximo = RegistroDeTamanho(999);

// A line is a table number, blanks or tabs, and the record; the record's first three digits count
// the whole record, themselves included, so "009101ABC" has 9 characters. The blanks after the
// table number are dropped but those inside a record count: "010102 A B" has 10. A '\r' at the end
// is not part of the record.
const CasoArquivo kCasosArquivo[] = {
    {"UmPorTabela",
     "1 009101ABC\n2 008201XY\n3 006301\n",
     {{{"009101ABC"}, {"008201XY"}, {"006301"}}}},
    {"OrdemDoArquivoDentroDaTabela",
     "3 007302C\n1 007101A\n2 007201B\n1 007102D\n3 007303E\n1 007103F\n",
     {{{"007101A", "007102D", "007103F"}, {"007201B"}, {"007302C", "007303E"}}}},
    {"ComentariosLinhasEmBrancoECRLF",
     "# tabelas de teste\r\n\r\n1 009101ABC\r\n   \r\n#2 005xx\r\n1\t  010102 A B\r\n",
     {{{"009101ABC", "010102 A B"}, {}, {}}}},
    {"SoComentarios", "# nada ainda\n", {}},
    {"ArquivoVazio", "", {}},
    {"RegistroDeNoveCentosENoventaENove", "2 " + kRegistroMaximo + "\n", {{{}, {kRegistroMaximo}, {}}}},
};

// Found by GoogleTest through the argument's namespace, so failures show the case's name and not a
// dump of the struct.
void PrintTo(const CasoArquivo& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcNome; }

// WithParamInterface and not TestWithParam, since FonteTabelas already derives from Test and a
// second Test base would be ambiguous.
class ArquivoServido : public FonteTabelas, public ::testing::WithParamInterface<CasoArquivo> {};

// The expected calls are worked out from the expected records: one call per record with its size
// as the result, then one more that answers 0. An empty file therefore gives "1/01:0", "2/01:0"
// and "3/01:0".
TEST_P(ArquivoServido, TabelaPorTabelaComZeroNoFimDeCada) {
  const CasoArquivo& stCaso = GetParam();
  EscreverTabelas(stCaso.sTexto);
  std::vector<std::string> vsEsperadas;
  for (int iTabela = 1; iTabela <= kTabelas; ++iTabela) {
    const auto& vsRegistros = stCaso.avsEsperados[iTabela - 1];
    for (std::size_t i = 0; i < vsRegistros.size(); ++i)
      vsEsperadas.push_back(Chamada(iTabela, static_cast<int>(i + 1), static_cast<std::int32_t>(vsRegistros[i].size())));
    vsEsperadas.push_back(Chamada(iTabela, static_cast<int>(vsRegistros.size() + 1), 0));
  }

  const Atualizacao stAtualizacao = Atualizar();
  EXPECT_EQ(stAtualizacao.vsChamadas, vsEsperadas);
  EXPECT_EQ(stAtualizacao.avsRegistros, stCaso.avsEsperados);
}

INSTANTIATE_TEST_SUITE_P(Casos, ArquivoServido, ::testing::ValuesIn(kCasosArquivo),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// Three records and their closing 0 make 4 calls for table 1, the empty table 2 takes 1, and the
// single record of table 3 takes 2.
TEST_F(FonteTabelas, TresRegistrosNenhumEUmSaoSeteChamadas) {
  EscreverTabelas("1 009101AAA\n1 010101BBBB\n1 006102\n3 008301ZZ\n");
  const Atualizacao stAtualizacao = Atualizar();
  EXPECT_EQ(stAtualizacao.vsChamadas,
            (std::vector<std::string>{"1/01:9", "1/02:10", "1/03:6", "1/04:0", "2/01:0", "3/01:8", "3/02:0"}));
  EXPECT_EQ(stAtualizacao.avsRegistros,
            (Tabelas{{{"009101AAA", "010101BBBB", "006102"}, {}, {"008301ZZ"}}}));
}

// The file that the demo ships: every record served, each in the table of its type, for networks 01 and 02.
TEST_F(FonteTabelas, TabelasDaDemonstracaoSaoServidas) {
  // Covers the fixture's value until the test ends. The library is already loaded by now, so this
  // works only because it looks the variable up when an update starts.
  VariavelAmbiente demo("FONTE_TABELAS", TABELAS_DEMO);
  const Atualizacao stAtualizacao = Atualizar();
  ASSERT_FALSE(stAtualizacao.vsChamadas.empty());
  // A failure would end the fetch early; a whole one ends with table 3 answering 0.
  const std::string& sUltima = stAtualizacao.vsChamadas.back();
  EXPECT_TRUE(sUltima.starts_with("3/") && sUltima.ends_with(":0")) << sUltima;
  for (int iTabela = 1; iTabela <= kTabelas; ++iTabela) {
    const auto& vsRegistros = stAtualizacao.avsRegistros[iTabela - 1];
    EXPECT_FALSE(vsRegistros.empty()) << "tabela " << iTabela;
    for (const std::string& sRegistro : vsRegistros) {
      // In "009101ABC" the character at index 3 is the table and the two after it are the network,
      // "01".
      EXPECT_EQ(sRegistro[3], '0' + iTabela) << sRegistro;
      const std::string sRede = sRegistro.substr(4, 2);
      EXPECT_TRUE(sRede == "01" || sRede == "02") << sRegistro;
    }
  }
}

// --- Files and requests that fail ---------------------------------------------------------------------

struct CasoFalha {
  const char* pcNome;
  std::optional<std::string> sTexto;  // none: no file at all
  // In these cases -3 stands for contents that are refused and -2 for a file that cannot be read.
  std::int32_t iResultado;
};

// Each refused text breaks the line format somewhere: "009101AB" announces 9 characters and has 8,
// "009101ABCD" has 10, and "09" is too short for a length. In LinhaRuimDepoisDeBoas the good first
// line does not help, so the file is checked whole before a record is served. The over-long record
// is 3 + 10238 = 10241 characters, one more than the area.
const CasoFalha kCasosFalha[] = {
    {"TamanhoMaiorQueORegistro", "1 009101AB\n", -3},
    {"TamanhoMenorQueORegistro", "1 009101ABCD\n", -3},
    {"TamanhoSemDigitos", "1 0x9101ABC\n", -3},
    {"RegistroCurtoDemais", "1 09\n", -3},
    {"TabelaZero", "0 009101ABC\n", -3},
    {"TabelaQuatro", "4 009101ABC\n", -3},
    {"SemEspacoDepoisDaTabela", "1009101ABC\n", -3},
    {"SemRegistro", "1\n", -3},
    {"SoEspacoDepoisDaTabela", "1 \n", -3},
    {"LinhaRuimDepoisDeBoas", "1 009101ABC\n3 006301\n2 008201X\n", -3},
    {"RegistroMaiorQueAArea", "1 999" + std::string(kTamanhoResposta - 2, '1') + "\n", -3},
    {"SemArquivo", std::nullopt, -2},
};

void PrintTo(const CasoFalha& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcNome; }

class ArquivoRecusado : public FonteTabelas, public ::testing::WithParamInterface<CasoFalha> {};

// A good file served first: a bad one that replaces it must not leave its records behind.
TEST_P(ArquivoRecusado, FalhaNoInicioDaAtualizacaoSemServirONadaDoAnterior) {
  EscreverTabelas("1 009101OLD\n1 009102OLD\n");
  // Proves that the library holds the good file's records; without this the checks below could
  // pass for the wrong reason.
  ASSERT_EQ(Chamar(1, 1).iResultado, 9);

  const CasoFalha& stCaso = GetParam();
  if (stCaso.sTexto) EscreverTabelas(*stCaso.sTexto);
  else fs::remove(m_arquivo);
  // Asking for table 1, record 01 starts a new update and so reads the file again.
  EXPECT_EQ(Chamar(1, 1).iResultado, stCaso.iResultado);
  // Record 02 existed in the good file. It must fail now, and not answer 9 from old records nor 0
  // as if the table had simply ended.
  EXPECT_LT(Chamar(1, 2).iResultado, 0);
  EXPECT_LT(Chamar(3, 1).iResultado, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, ArquivoRecusado, ::testing::ValuesIn(kCasosFalha),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// On Linux a folder can be opened for reading and only the read fails. It must count as an
// unreadable file, -2, and not as an empty one, which would answer 0.
TEST_F(FonteTabelas, PastaNoLugarDoArquivoFalha) {
  fs::create_directories(m_arquivo);
  EXPECT_EQ(Chamar(1, 1).iResultado, -2);
}

struct CasoPedido {
  const char* pcNome;
  const char* pcPedido;
};

// The table is the character at index 12 and the record the two at 13 and 14; the last case has
// "A1" there. The rest of each request is the same as Pedido writes.
const CasoPedido kCasosPedido[] = {
    {"TabelaZero", "00261214153000101"},
    {"TabelaQuatro", "00261214153040101"},
    {"RegistroZero", "00261214153010001"},
    {"RegistroNaoNumerico", "0026121415301A101"},
};

void PrintTo(const CasoPedido& stCaso, std::ostream* pSaida) { *pSaida << stCaso.pcNome; }

class PedidoRecusado : public FonteTabelas, public ::testing::WithParamInterface<CasoPedido> {};

TEST_P(PedidoRecusado, FalhaSemTocarNaArea) {
  // All three tables have a record 01, so a refusal can come only from the request and not from an
  // empty table.
  EscreverTabelas("1 009101ABC\n2 009201ABC\n3 009301ABC\n");
  std::vector<char> vcArea(kTamanhoResposta, '\0');
  // -1 marks a bad request, apart from the -2 and -3 of a bad file.
  EXPECT_EQ(m_pGetTable(0, GetParam().pcPedido, vcArea.data(), 0), -1);
  EXPECT_EQ(std::string(vcArea.data(), vcArea.size()), std::string(kTamanhoResposta, '\0'));
}

INSTANTIATE_TEST_SUITE_P(Casos, PedidoRecusado, ::testing::ValuesIn(kCasosPedido),
                         [](const auto& info) { return std::string(info.param.pcNome); });

// Each call leaves out just one of the two pointers and passes a good value for the other, so that
// both checks are exercised on their own.
TEST_F(FonteTabelas, AreasAusentesFalham) {
  EscreverTabelas("1 009101ABC\n");
  const std::string sPedido = Pedido(1, 1);
  std::vector<char> vcArea(kTamanhoResposta, '\0');
  EXPECT_EQ(m_pGetTable(0, nullptr, vcArea.data(), 0), -1);
  EXPECT_EQ(m_pGetTable(0, sPedido.data(), nullptr, 0), -1);
}

// --- One file per update ------------------------------------------------------------------------------

TEST_F(FonteTabelas, ArquivoLidoNoInicioDaAtualizacaoValeAteAProxima) {
  EscreverTabelas("1 007101A\n1 007102B\n");
  EXPECT_EQ(Chamar(1, 1).sRegistro, "007101A");
  EscreverTabelas("1 007101N\n1 007102O\n1 007103P\n2 007201Q\n");
  // Still the old record: only table 1, record 01 reads the file, so an update never mixes two
  // versions of it.
  EXPECT_EQ(Chamar(1, 2).sRegistro, "007102B");
  // The new file has a third record and a table 2, but the update in progress ends where the old
  // file does.
  EXPECT_EQ(Chamar(1, 3).iResultado, 0);
  EXPECT_EQ(Chamar(2, 1).iResultado, 0);

  EXPECT_EQ(Chamar(1, 1).sRegistro, "007101N");
  // Record 02 is skipped on purpose: within an update a record is found by its number, not by the
  // order of the calls.
  EXPECT_EQ(Chamar(1, 3).sRegistro, "007103P");
  EXPECT_EQ(Chamar(2, 1).sRegistro, "007201Q");
}

// Without FONTE_TABELAS the file is FonteTabelas.txt beside the library, wherever it was loaded from.
TEST_F(FonteTabelas, SemVariavelUsaOArquivoAoLadoDaBiblioteca) {
  const fs::path pastaCopia = m_pasta / "loja";
  fs::create_directories(pastaCopia);
  // The copy is stored under the Linux name and loaded below as FonteTabelas.dll, a name the
  // loader translates. Being another file, it is loaded as a library of its own, with its own
  // folder to look in.
  fs::copy_file(m_pBiblioteca->Caminho(), pastaCopia / "libfontetabelas.so");
  {
    // The inner block closes the stream, so the text is on disk before the library reads it.
    std::ofstream saida(pastaCopia / "FonteTabelas.txt", std::ios::binary);
    saida << "1 009101LOJ\n";
  }
  // The fixture's variable has to go, because it would take precedence over the file beside the
  // library.
  VariavelAmbiente semArquivo("FONTE_TABELAS", std::nullopt);
  std::string sErro;
  auto pCopia = plataforma::BibliotecaDinamica::Carregar((pastaCopia / "FonteTabelas.dll").string(), sErro);
  ASSERT_NE(pCopia, nullptr) << sErro;
  auto pGetTable = reinterpret_cast<FuncaoGetTable>(pCopia->Funcao("TEF_GetTable"));
  ASSERT_NE(pGetTable, nullptr);

  EXPECT_EQ(Chamar(pGetTable, 1, 1).sRegistro, "009101LOJ");
  EXPECT_EQ(Chamar(pGetTable, 1, 2).iResultado, 0);
}

// --- Record of calls ----------------------------------------------------------------------------------

TEST_F(FonteTabelas, RegistraCadaChamadaNumaLinhaAoFimDoArquivo) {
  const fs::path registro = m_pasta / "chamadas.txt";
  {
    std::ofstream saida(registro, std::ios::binary);
    // A line from before, which shows that calls are added at the end and the file is not started
    // anew.
    saida << "anterior\n";
  }
  VariavelAmbiente comRegistro("FONTE_TABELAS_REGISTRO", registro.string());
  EscreverTabelas("1 009101AAA\n1 010101BBBB\n1 006102\n3 008301ZZ\n");

  // The context is above the largest signed 32-bit number, so a signed print would show
  // -294967296; the negative value checks that the other number is printed as signed.
  Atualizar(4000000000u, -7);
  std::vector<char> vcArea(kTamanhoResposta, '\0');
  m_pGetTable(12, nullptr, vcArea.data(), 5);
  const std::string sComControle = std::string("00261214\n\t3010101");
  m_pGetTable(13, sComControle.data(), vcArea.data(), 6);

  // A line holds the request, the context, the value and the result, with a blank between them. A
  // null request is written as "(nulo)".
  EXPECT_EQ(LinhasDoArquivo(registro), (std::vector<std::string>{
                                           "anterior",
                                           "00261214153010101 4000000000 -7 9",
                                           "00261214153010201 4000000000 -7 10",
                                           "00261214153010301 4000000000 -7 6",
                                           "00261214153010401 4000000000 -7 0",
                                           "00261214153020101 4000000000 -7 0",
                                           "00261214153030101 4000000000 -7 8",
                                           "00261214153030201 4000000000 -7 0",
                                           "(nulo) 12 5 -1",
                                           "00261214??3010101 13 6 9",
                                       }));
}

// Here the record file does not exist beforehand, so the library has to create it as well as note
// the -2.
TEST_F(FonteTabelas, FalhaTambemERegistrada) {
  const fs::path registro = m_pasta / "chamadas.txt";
  VariavelAmbiente comRegistro("FONTE_TABELAS_REGISTRO", registro.string());
  fs::remove(m_arquivo);
  Chamar(1, 1, 1, 2);
  EXPECT_EQ(LinhasDoArquivo(registro), (std::vector<std::string>{"00261214153010101 1 2 -2"}));
}

}  // namespace
