// The verbs "configurarvenini" and "configuraclientcfg" end to end: the real program against the backend
// stand-in, every file compared byte for byte (Windows-1252, CR LF).
#include <gtest/gtest.h>

#include "ambiente_instalador.h"
#include "plataforma/perfil.h"

namespace teste_instalador {
namespace {

namespace fs = std::filesystem;
using backend_simulado::Rota;

// Runs the installer's two configuration verbs as a separate process and compares what they leave
// on disk. SetUp prepares the folders, gives the simulated backend this record and logs in; a verb
// then fetches "/Config" and writes its files under WINDIR, TEMP or the client's folder, which
// Ambiente and the command line point into the test's own folder. The section texts below are what
// this record must produce, and the tests join them with Junta. Failing runs are judged by
// comparing the files before and after.
constexpr const char* CONFIGURACAO =
    R"({"CodigoEmpresa":12,"CodigoLoja":345,"EnderecoKpag8Ssl":"kpag8.exemplo.test","PortaKpag8Ssl":443,)"
    R"("EnderecoKpag8Ssl2":"kpag8s2.exemplo.test","PortaKpag8Ssl2":8443,"NomeEmpresa":"Empresa Exemplo",)"
    R"("NomeLoja":"Loja S\u00e3o Jo\u00e3o","EnderecoWebservice":"https://ws.exemplo.test/",)"
    R"("EnderecoIPKpag":"10.0.0.8","EnderecoAtualizacaoAut":"atualiza.exemplo.test","PortaAtualizacaoAut":9000,)"
    R"("CodigoVM":3,"SiteWeb":"https://www.exemplo.test/"})";

// Numero PDV is the "7" given on the command line, while the store and company numbers come from
// the record.
constexpr const char* EQUIPAMENTO =
    "[EQUIPAMENTO]\r\n"
    "Numero PDV=7\r\n"
    "Numero Loja=345\r\n"
    "Numero Empresa=12\r\n"
    "CNPJ=123\r\n"
    "\r\n";
// ProtocoloSSL, SSL, SSLS2 and NUMEROSERVIDORES do not depend on the record: they have these
// values even when it names no server.
constexpr const char* COMUNICACAO =
    "[COMUNICACAO K-PAG]\r\n"
    "ProtocoloSSL=1\r\n"
    "IP=10.0.0.8\r\n"
    "IPKPAG8=kpag8.exemplo.test\r\n"
    "PORTAKPAG8=443\r\n"
    "SSL=1\r\n"
    "NUMEROSERVIDORES=2\r\n"
    "IPKPAG8S2=kpag8s2.exemplo.test\r\n"
    "PORTAKPAG8S2=8443\r\n"
    "SSLS2=1\r\n"
    "SITEWEB=https://www.exemplo.test/\r\n"
    "\r\n";
constexpr const char* CONFIG =
    "[CONFIG]\r\n"
    "NOMEEMPRESA=Empresa Exemplo\r\n"
    "NOMELOJA=Loja S\xE3o Jo\xE3o\r\n"
    "CODIGOVM=3\r\n"
    "\r\n";
// Written only when the record's update server holds something other than blanks.
constexpr const char* VERIFVERSAO =
    "[VERIFVERSAO]\r\n"
    "SERVIDOR=atualiza.exemplo.test\r\n"
    "PORTA=9000\r\n"
    "\r\n";
// The port is the record's PortaKpag8Ssl plus 1000: 443 gives 1443, and a port of 0 gives 1000.
// This section is written even when the one above is left out.
constexpr const char* VERIFVERSAO_TLS =
    "[VERIFVERSAO TLS]\r\n"
    "IPKPAG8=kpag8.exemplo.test\r\n"
    "PORTAKPAG8=1443\r\n"
    "HABILITADO=1\r\n"
    "\r\n";

std::string Junta(std::initializer_list<std::string_view> vPartes) {
  std::string sTexto;
  for (auto sParte : vPartes) sTexto += sParte;
  return sTexto;
}

// Every file in the folder, with its bytes, so that "nothing changed" covers files made or left behind.
std::map<std::string, std::string> ConteudoDaPasta(const fs::path& pasta) {
  std::map<std::string, std::string> mArquivos;
  for (const auto& entrada : fs::recursive_directory_iterator(pasta)) {
    const auto sNome = fs::relative(entrada.path(), pasta).string();
    // Folders are entered too, so an empty folder left behind also makes two snapshots differ.
    mArquivos[sNome] = entrada.is_regular_file() ? LeArquivo(entrada.path()) : "(pasta)";
  }
  return mArquivos;
}

class ConfiguraE2E : public InstaladorE2E {
 protected:
  void SetUp() override {
    // The base class goes first, since the lines below use its folder and its backend.
    InstaladorE2E::SetUp();
    sWindows = pasta.Caminho() / "windows";
    sTemp = pasta.Caminho() / "temp";
    sCliente = pasta.Caminho() / "cliente";
    sLoja = pasta.Caminho() / "loja";
    // sCliente is left out on purpose of this list: a test that needs it makes it, and the others
    // see whether the program does.
    for (const auto& sPasta : {sWindows, sTemp, sLoja}) fs::create_directories(sPasta);
    pBackend->DefineConfiguracao(CONFIGURACAO);
    // The verbs need the session of this login; their request to "/Config" must carry its
    // "Sessao=" cookie.
    FazLogin();
  }

  std::vector<std::string> Ambiente() const {
    return {"WINDIR=" + sWindows.string(), "TEMP=" + sTemp.string()};
  }
  ResultadoExecucao RvenIni() const { return pasta.Executa({"configurarvenini", CNPJ, "7"}, Ambiente()); }
  ResultadoExecucao ClientCfg() const {
    return pasta.Executa({"configuraclientcfg", CNPJ, "7", sCliente.string()}, Ambiente());
  }
  fs::path RvenIniArquivo() const { return sWindows / "RVEN.INI"; }
  fs::path ClientCfgArquivo() const { return sCliente / "bin" / "clientcompartilhado.cfg"; }

  // Every folder a verb writes in, as it stands.
  std::map<std::string, std::string> Arquivos() const {
    auto mArquivos = ConteudoDaPasta(sWindows);
    // The prefixes keep files of equal name in different folders from hiding each other in the
    // map.
    for (auto& [sNome, sTexto] : ConteudoDaPasta(sTemp)) mArquivos["temp/" + sNome] = sTexto;
    // The directory iterator throws on a folder that does not exist, and the client's folder may
    // not have been made yet.
    if (fs::exists(sCliente)) {
      for (auto& [sNome, sTexto] : ConteudoDaPasta(sCliente)) mArquivos["cliente/" + sNome] = sTexto;
    }
    return mArquivos;
  }

  fs::path sWindows, sTemp, sCliente, sLoja;
};

struct CasoRvenIni {
  const char* pcNome;
  const char* pcConfiguracao;  // null: the record above
  std::string sEsperado;
};

// ConfiguraE2E already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class RvenIniNovo : public ConfiguraE2E, public ::testing::WithParamInterface<CasoRvenIni> {};

TEST_P(RvenIniNovo, SecoesEChavesNaOrdem) {
  const auto& stCaso = GetParam();
  // Replaces the record set in SetUp, before the program asks for it.
  if (stCaso.pcConfiguracao) pBackend->DefineConfiguracao(stCaso.pcConfiguracao);
  const auto stResultado = RvenIni();
  ASSERT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  EXPECT_EQ(stResultado.sErros, "");
  EXPECT_EQ(stResultado.sSaida, "");
  EXPECT_EQ(LeArquivo(RvenIniArquivo()), stCaso.sEsperado);
  const auto vPedidos = RequisicoesPara("/Config");
  // One run makes exactly one request for the configuration, though several sections are built
  // from it.
  ASSERT_EQ(vPedidos.size(), 1u);
  EXPECT_EQ(vPedidos[0].sMetodo, "GET");
  EXPECT_NE(vPedidos[0].Cabecalho("Cookie").find("Sessao="), std::string::npos);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores. In the raw strings "\t" reaches the JSON reader as an escape, so the last case has
// an update server made of blanks and a tab, and no [VERIFVERSAO] is written.
INSTANTIATE_TEST_SUITE_P(
    Tabela, RvenIniNovo,
    ::testing::Values(
        CasoRvenIni{"RegistroCompleto", nullptr, Junta({EQUIPAMENTO, COMUNICACAO, CONFIG, VERIFVERSAO, VERIFVERSAO_TLS})},
        // A member in small letters fills its field, a missing one writes zero; blanks around the update
        // server are kept inside quotes; a "#" in the site puts it inside backquotes.
        CasoRvenIni{"NomesSemCaixaAusentesEAspas",
                    R"({"codigoempresa":-1,"CODIGOLOJA":0,"EnderecoKpag8Ssl":"h1","PortaKpag8Ssl":1,)"
                    R"("EnderecoAtualizacaoAut":" atualiza.test ","SiteWeb":"https://loja.test/#inicio"})",
                    "[EQUIPAMENTO]\r\nNumero PDV=7\r\nNumero Loja=0\r\nNumero Empresa=-1\r\nCNPJ=123\r\n\r\n"
                    "[COMUNICACAO K-PAG]\r\nProtocoloSSL=1\r\nIP=\r\nIPKPAG8=h1\r\nPORTAKPAG8=1\r\nSSL=1\r\n"
                    "NUMEROSERVIDORES=2\r\nIPKPAG8S2=\r\nPORTAKPAG8S2=0\r\nSSLS2=1\r\n"
                    "SITEWEB=`https://loja.test/#inicio`\r\n\r\n"
                    "[CONFIG]\r\nNOMEEMPRESA=\r\nNOMELOJA=\r\nCODIGOVM=0\r\n\r\n"
                    "[VERIFVERSAO]\r\nSERVIDOR=\" atualiza.test \"\r\nPORTA=0\r\n\r\n"
                    "[VERIFVERSAO TLS]\r\nIPKPAG8=h1\r\nPORTAKPAG8=1001\r\nHABILITADO=1\r\n\r\n"},
        CasoRvenIni{"SemServidorDeAtualizacao", R"({"EnderecoAtualizacaoAut":" \t "})",
                    "[EQUIPAMENTO]\r\nNumero PDV=7\r\nNumero Loja=0\r\nNumero Empresa=0\r\nCNPJ=123\r\n\r\n"
                    "[COMUNICACAO K-PAG]\r\nProtocoloSSL=1\r\nIP=\r\nIPKPAG8=\r\nPORTAKPAG8=0\r\nSSL=1\r\n"
                    "NUMEROSERVIDORES=2\r\nIPKPAG8S2=\r\nPORTAKPAG8S2=0\r\nSSLS2=1\r\nSITEWEB=\r\n\r\n"
                    "[CONFIG]\r\nNOMEEMPRESA=\r\nNOMELOJA=\r\nCODIGOVM=0\r\n\r\n"
                    "[VERIFVERSAO TLS]\r\nIPKPAG8=\r\nPORTAKPAG8=1000\r\nHABILITADO=1\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.pcNome); });

// What RVEN.INI held stays, in its order, comments normalised; the installer's keys change in place and
// its missing keys and sections are appended. Values in every quoted form come back as they were.
TEST_F(ConfiguraE2E, RvenIniExistenteAtualizadoNoLugar) {
  pBackend->DefineConfiguracao(R"({"CodigoEmpresa":12,"CodigoLoja":345,"NomeLoja":"Loja","EnderecoAtualizacaoAut":""})");
  GravaArquivo(RvenIniArquivo(),
               ";cabe\xE7" "alho do arquivo\r\n"
               "[PDV]\r\n"
               "  #sem branco\r\n"
               "Modelo = X  ; antigo\r\n"
               "Site=`https://a.test/#b`\r\n"
               "Nome=\" com brancos \"\r\n"
               "Obs=\"\"\"linha1\r\n"
               "linha2\"\"\"\r\n"
               "Crase=\"\"\"a`b\"\"\"\r\n"
               "Caminho=`C:\\PDV\\`\r\n"
               "[EQUIPAMENTO]\n"
               "Numero PDV=1\n"
               "Impressora=EPSON\n"
               "CNPJ=999\n"
               "[VERIFVERSAO]\r\n"
               "SERVIDOR=antigo.test\r\n"
               "PORTA=1\r\n"
               "; fim\r\n");
  const auto stResultado = RvenIni();
  ASSERT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  // Every line the installer does not set stays byte for byte (its own line end too); the installer's
  // keys change in place or follow the last key of their section, and its missing sections are laid out
  // after everything else.
  EXPECT_EQ(LeArquivo(RvenIniArquivo()),
            ";cabe\xE7" "alho do arquivo\r\n"
            "[PDV]\r\n"
            "  #sem branco\r\n"
            "Modelo = X  ; antigo\r\n"
            "Site=`https://a.test/#b`\r\n"
            "Nome=\" com brancos \"\r\n"
            "Obs=\"\"\"linha1\r\n"
            "linha2\"\"\"\r\n"
            "Crase=\"\"\"a`b\"\"\"\r\n"
            "Caminho=`C:\\PDV\\`\r\n"
            "[EQUIPAMENTO]\n"
            "Numero PDV=7\n"
            "Impressora=EPSON\n"
            "CNPJ=123\n"
            "Numero Loja=345\r\n"
            "Numero Empresa=12\r\n"
            "[VERIFVERSAO]\r\n"
            "SERVIDOR=antigo.test\r\n"
            "PORTA=1\r\n"
            "; fim\r\n"
            "[COMUNICACAO K-PAG]\r\n"
            "ProtocoloSSL=1\r\nIP=\r\nIPKPAG8=\r\nPORTAKPAG8=0\r\nSSL=1\r\nNUMEROSERVIDORES=2\r\n"
            "IPKPAG8S2=\r\nPORTAKPAG8S2=0\r\nSSLS2=1\r\nSITEWEB=\r\n"
            "\r\n"
            "[CONFIG]\r\n"
            "NOMEEMPRESA=\r\nNOMELOJA=Loja\r\nCODIGOVM=0\r\n"
            "\r\n"
            "[VERIFVERSAO TLS]\r\n"
            "IPKPAG8=\r\nPORTAKPAG8=1000\r\nHABILITADO=1\r\n"
            "\r\n");

  // A second run reads its own file back and changes nothing.
  const std::string sPrimeira = LeArquivo(RvenIniArquivo());
  ASSERT_EQ(RvenIni().iStatus, 0);
  EXPECT_EQ(LeArquivo(RvenIniArquivo()), sPrimeira);
}

TEST_F(ConfiguraE2E, ClientCfgEscreveOsTresArquivos) {
  // equip.tmp and rven_gh.ini are made anew: what they held goes; clientcompartilhado.cfg keeps its own.
  GravaArquivo(sTemp / "equip.tmp", "[EQUIPAMENTO]\r\nOutra=1\r\n[EXTRA]\r\nx=1\r\n");
  GravaArquivo(sWindows / "rven_gh.ini", "[ANTIGA]\r\ny=2\r\n");
  fs::create_directories(sCliente / "bin");
  // IP is changed where it stands and Extra stays behind it, so ProtocoloSSL, first in a fresh
  // section, is here appended after both.
  GravaArquivo(ClientCfgArquivo(), "[CLIENTE]\r\nPorta=9\r\n[COMUNICACAO K-PAG]\r\nIP=velho\r\nExtra=1\r\n");

  const auto stResultado = ClientCfg();
  ASSERT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  EXPECT_EQ(LeArquivo(sTemp / "equip.tmp"), EQUIPAMENTO);
  EXPECT_EQ(LeArquivo(sWindows / "rven_gh.ini"), Junta({COMUNICACAO, CONFIG}));
  EXPECT_EQ(LeArquivo(ClientCfgArquivo()),
            "[CLIENTE]\r\nPorta=9\r\n\r\n"
            "[COMUNICACAO K-PAG]\r\n"
            "IP=10.0.0.8\r\n"
            "Extra=1\r\n"
            "ProtocoloSSL=1\r\n"
            "IPKPAG8=kpag8.exemplo.test\r\n"
            "PORTAKPAG8=443\r\n"
            "SSL=1\r\n"
            "NUMEROSERVIDORES=2\r\n"
            "IPKPAG8S2=kpag8s2.exemplo.test\r\n"
            "PORTAKPAG8S2=8443\r\n"
            "SSLS2=1\r\n"
            "SITEWEB=https://www.exemplo.test/\r\n"
            "\r\n");
  // This verb writes rven_gh.ini in the Windows folder and must not make an RVEN.INI there.
  EXPECT_FALSE(fs::exists(RvenIniArquivo()));
}

TEST_F(ConfiguraE2E, ClientCfgCriaAPastaBinDoCliente) {
  // ClientCfg reads sCliente when it is called, so the change takes effect in the run below. No
  // level of this path exists yet, and the program has to make them all, "bin" included.
  sCliente = sCliente / "sub" / "pasta";
  const auto stResultado = ClientCfg();
  ASSERT_EQ(stResultado.iStatus, 0) << stResultado.sErros;
  EXPECT_EQ(LeArquivo(ClientCfgArquivo()), COMUNICACAO);
}

struct CasoFalha {
  const char* pcNome;
  int iStatusConfig;      // forced on "Config"; 0: the record below
  std::string sRegistro;  // answered by "Config" when not forced
};

// A member nested iLevels deep: "[[[...0...]]]".
std::string Aninhado(std::size_t iNiveis) { return std::string(iNiveis, '[') + "0" + std::string(iNiveis, ']'); }

// Each failure is run under both verbs, as the two write different files: five failures by two
// verbs make ten tests.
class VerboFalho : public ConfiguraE2E,
                   public ::testing::WithParamInterface<std::tuple<CasoFalha, const char*>> {};

// A fetch that fails, or a record that cannot be written in Windows-1252, touches no file.
TEST_P(VerboFalho, NenhumArquivoMuda) {
  const auto& [stCaso, pcVerbo] = GetParam();
  fs::create_directories(sCliente / "bin");
  GravaArquivo(RvenIniArquivo(), "[PDV]\r\nModelo=X\r\n");
  GravaArquivo(sWindows / "rven_gh.ini", "[ANTIGA]\r\ny=2\r\n");
  GravaArquivo(sTemp / "equip.tmp", "[EQUIPAMENTO]\r\nOutra=1\r\n");
  GravaArquivo(ClientCfgArquivo(), "[CLIENTE]\r\nPorta=9\r\n");
  if (stCaso.iStatusConfig) pBackend->ForcaStatus(Rota::Config, stCaso.iStatusConfig);
  if (!stCaso.sRegistro.empty()) pBackend->DefineConfiguracao(stCaso.sRegistro);
  const auto mAntes = Arquivos();
  const auto stResultado = std::string_view(pcVerbo) == "configurarvenini" ? RvenIni() : ClientCfg();
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
  EXPECT_EQ(Arquivos(), mAntes);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, VerboFalho,
    ::testing::Combine(
        ::testing::Values(CasoFalha{"Status500", 500, ""}, CasoFalha{"Status401", 401, ""},
                          CasoFalha{"CorpoQueNaoERegistro", 0, "[1,2]"},
                          CasoFalha{"MembroDeTipoErrado", 0, R"({"CodigoLoja":"345"})"},
                          CasoFalha{"CaractereForaDoWindows1252", 0,
                                    R"({"NomeEmpresa":"Loja \u65e5\u672c","NomeLoja":"x","CodigoLoja":1})"},
                          // A lone carriage return once became a key of its own for the clients.
                          CasoFalha{"RetornoDeCarroNoTexto", 0, R"({"CodigoLoja":1,"NomeLoja":"x\rCODIGOVM=666"})"},
                          CasoFalha{"QuebraDeLinhaNoTexto", 0, R"({"CodigoLoja":1,"SiteWeb":"a\nb"})"},
                          // Once a crash in the parse (a member nobody reads) and in the error text (a field).
                          CasoFalha{"MembroDesconhecidoMuitoFundo", 0, R"({"CodigoLoja":1,"Outro":)" + Aninhado(100000) + "}"},
                          CasoFalha{"CampoMuitoFundo", 0, R"({"CodigoLoja":)" + Aninhado(50000) + "}"},
                          CasoFalha{"CorpoGrandeDemais", 0,
                                    R"({"CodigoLoja":1,"NomeLoja":")" + std::string(2 << 20, 'x') + R"("})"}),
        ::testing::Values("configurarvenini", "configuraclientcfg")),
    [](const auto& info) { return std::string(std::get<0>(info.param).pcNome) + "_" + std::get<1>(info.param); });

// A clientcompartilhado.cfg the installer cannot read is not written over: the verb fails and the file
// stays as it was.
TEST_F(ConfiguraE2E, ArquivoIlegivelFicaComoEstava) {
  const fs::path sBin = sCliente / "bin";
  fs::create_directories(sBin);
  const std::string sConteudo = "[CLIENTE]\r\nsem delimitador\r\n";
  GravaArquivo(sBin / "clientcompartilhado.cfg", sConteudo);
  const auto stResultado = ClientCfg();
  EXPECT_EQ(stResultado.iStatus, 1);
  EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
  EXPECT_EQ(LeArquivo(sBin / "clientcompartilhado.cfg"), sConteudo);
}

// RVEN.INI is read by the profile-file rules, as the programs that share it write it: a line those rules
// ignore, a header without "]", a quote never closed or a byte Windows-1252 leaves undefined are theirs,
// and stay as they were, while the installer's keys reach the profile functions.
TEST_F(ConfiguraE2E, RvenIniDeOutrosProgramasGuardaSuasLinhas) {
  for (const std::string sConteudo : {"[PDV]\r\nModelo=X\r\nlinha solta\r\n", "[PDV\r\nModelo=X\r\n",
                                      "[PDV]\r\nObs=`sem fim\r\n", "[PDV]\r\nNome=a\x81z\r\n",
                                      "[PDV]\r\nPASTA=C:\\TEF\\\r\nLOG=1\r\nURL=http://h/p#x;y\r\n"}) {
    GravaArquivo(RvenIniArquivo(), sConteudo);
    const auto stResultado = RvenIni();
    ASSERT_EQ(stResultado.iStatus, 0) << sConteudo << stResultado.sErros;
    EXPECT_TRUE(LeArquivo(RvenIniArquivo()).starts_with(sConteudo + "[EQUIPAMENTO]\r\n")) << sConteudo;
    EXPECT_EQ(plataforma::LerPerfilTexto("EQUIPAMENTO", "Numero PDV", "", RvenIniArquivo().string()), "7");
  }
  const std::string sArquivo = RvenIniArquivo().string();
  EXPECT_EQ(plataforma::LerPerfilTexto("PDV", "PASTA", "", sArquivo), "C:\\TEF\\");
  EXPECT_EQ(plataforma::LerPerfilTexto("PDV", "LOG", "", sArquivo), "1");
  EXPECT_EQ(plataforma::LerPerfilTexto("PDV", "URL", "", sArquivo), "http://h/p#x;y");
}

// A section the client's programs wrote in other letter case is the same section to the profile functions:
// the installer's keys go there, not to a second section that nobody would read.
TEST_F(ConfiguraE2E, SecaoEmOutraCaixaRecebeAsChaves) {
  GravaArquivo(RvenIniArquivo(), "[Comunicacao K-PAG]\r\nIPKPAG8S3=antigo.test\r\nip=1.2.3.4\r\n");
  ASSERT_EQ(RvenIni().iStatus, 0);
  const std::string sTexto = LeArquivo(RvenIniArquivo());
  EXPECT_TRUE(sTexto.starts_with("[Comunicacao K-PAG]\r\nIPKPAG8S3=antigo.test\r\nip=10.0.0.8\r\n")) << sTexto;
  EXPECT_EQ(sTexto.find("[COMUNICACAO K-PAG]"), std::string::npos) << sTexto;
}

// A file that its user may not write is refused, not replaced behind its back: a rename in a folder the
// user may write in would otherwise swap it for a new file.
TEST_F(ConfiguraE2E, ArquivoSomenteLeituraFicaComoEstava) {
  const fs::path sBin = sCliente / "bin";
  fs::create_directories(sBin);
  for (const auto& sPasta : {sWindows, sTemp, sCliente, sBin}) fs::permissions(sPasta, fs::perms::all);
  fs::permissions(pasta.Arquivo("cookies.txt"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Caso {
    fs::path sArquivo;
    bool bRvenIni;
  };
  for (const auto& stCaso : {Caso{sWindows / "RVEN.INI", true}, Caso{sBin / "clientcompartilhado.cfg", false}}) {
    const std::string sConteudo = "[PDV]\r\nModelo=X\r\n";
    GravaArquivo(stCaso.sArquivo, sConteudo);
    const auto eLeitura = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(stCaso.sArquivo, eLeitura);
    const auto stResultado = stCaso.bRvenIni
                                 ? pasta.ExecutaSemPrivilegios({"configurarvenini", CNPJ, "7"}, Ambiente())
                                 : pasta.ExecutaSemPrivilegios({"configuraclientcfg", CNPJ, "7", sCliente.string()},
                                                               Ambiente());
    EXPECT_EQ(stResultado.iStatus, 1) << stCaso.sArquivo;
    EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
    EXPECT_EQ(LeArquivo(stCaso.sArquivo), sConteudo);
    EXPECT_EQ(fs::status(stCaso.sArquivo).permissions(), eLeitura);
    fs::remove(stCaso.sArquivo);
  }
}

struct CasoInterrupcao {
  const char* pcNome;
  const char* pcPreparo;  // run in the program's shell before it starts
  bool bMorto;            // the program is killed (not left to fail)
};

class GravacaoInterrompida : public ConfiguraE2E, public ::testing::WithParamInterface<CasoInterrupcao> {};

// A file size limit stops the write of the new RVEN.INI in its middle: by default the system kills the
// program there; with the signal ignored, the write fails. Either way the old file stays whole.
TEST_P(GravacaoInterrompida, ArquivoAntigoFicaInteiro) {
  const auto& stCaso = GetParam();
  std::string sAntigo;
  // The file must be well over the limit set below, which is 64 blocks: 32 or 64 KiB, as the shell
  // counts blocks of 512 or 1024 bytes. The program keeps foreign sections, so the new text is
  // also over 256 KiB and the write cannot finish. The number in each name keeps the sections
  // distinct.
  for (int i = 0; sAntigo.size() < 256 * 1024; ++i) {
    sAntigo += "[ESTRANGEIRA" + std::to_string(i) + "]\r\nchave=valor " + std::to_string(i) + "\r\n\r\n";
  }
  GravaArquivo(RvenIniArquivo(), sAntigo);
  // The old file was written by the test itself, outside the limit; the limit and the ignored
  // signal are set in the shell and pass on to the program.
  const auto stResultado = pasta.ExecutaApos(stCaso.pcPreparo, {"configurarvenini", CNPJ, "7"}, Ambiente());
  if (stCaso.bMorto) {
    // A shell reports a program ended by a signal as 128 plus the signal's number. Such a program
    // cannot tidy up, so the leftover piece is checked only in the other branch.
    EXPECT_GT(stResultado.iStatus, 128) << stResultado.sErros;
  } else {
    EXPECT_EQ(stResultado.iStatus, 1);
    EXPECT_EQ(stResultado.sErros, "Ocorreu um erro\n");
    // The piece of the new file is gone too.
    EXPECT_EQ(ConteudoDaPasta(sWindows).size(), 1u);
  }
  // The old text survives only if the new one is not written straight over it. Comparing inside
  // EXPECT_TRUE keeps a failure from printing both long texts.
  EXPECT_TRUE(LeArquivo(RvenIniArquivo()) == sAntigo);
}

// With XFSZ ignored by the trap, a write past the limit returns an error instead of ending the
// program, which can then report it and exit with 1.
INSTANTIATE_TEST_SUITE_P(Tabela, GravacaoInterrompida,
                         ::testing::Values(CasoInterrupcao{"ProgramaMorto", "ulimit -f 64", true},
                                           CasoInterrupcao{"GravacaoFalha", "trap '' XFSZ; ulimit -f 64", false}),
                         [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
}  // namespace teste_instalador
