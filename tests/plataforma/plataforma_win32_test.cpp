// The Win32 side of the platform layer on its own terms: names as Windows gives them, the COM port against
// the virtual PIN pad (which runs on Linux and reaches this program through Wine's COM port), paths in
// the stores' code page.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "ferramentas/PinpadVirtual/pinpad_na_porta.h"
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "plataforma/ambiente.h"
#include "plataforma/arquivo.h"
#include "plataforma/biblioteca.h"
#include "plataforma/caminhos.h"
#include "plataforma/erro_sistema.h"
#include "plataforma/relogio.h"
#include "plataforma/serial.h"

namespace {

namespace fs = std::filesystem;

TEST(BibliotecaWin32, CarregaPeloNomeEAchaAFuncao) {
  EXPECT_EQ(plataforma::BibliotecaDinamica::NomeArquivo("Pinvex.dll"), "Pinvex.dll");
  std::string sErro;
  auto pLib = plataforma::BibliotecaDinamica::Carregar("kernel32.dll", sErro);
  ASSERT_NE(pLib, nullptr) << sErro;
  auto pTick = reinterpret_cast<DWORD(WINAPI*)()>(pLib->Funcao("GetTickCount"));
  ASSERT_NE(pTick, nullptr);
  EXPECT_GT(pTick(), 0u);
  EXPECT_EQ(pLib->Funcao("NaoExisteAqui", sErro), nullptr);
  EXPECT_NE(sErro.find("NaoExisteAqui"), std::string::npos) << sErro;
  std::string sCaminho = pLib->Caminho();
  for (char& c : sCaminho) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(sCaminho.find("\\kernel32.dll"), std::string::npos) << sCaminho;
}

// A name without a folder is found where the system looks (the Windows folder, the folders of PATH), as
// the stores install a table source, but never in the current directory, where anyone could plant one.
// The library used is FonteTabelas.dll of the program's folder, copied under names of its own.
TEST(BibliotecaWin32, BuscaDoSistemaSemAPastaAtual) {
  wchar_t acPrograma[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, acPrograma, MAX_PATH), 0u);
  const fs::path original = fs::path(acPrograma).parent_path() / "FonteTabelas.dll";
  ASSERT_TRUE(fs::exists(original));
  wchar_t acWindows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryW(acWindows, MAX_PATH), 0u);
  const fs::path pastaPath = fs::temp_directory_path() / ("tef-busca-path-" + std::to_string(GetCurrentProcessId()));
  const fs::path pastaAtual = fs::temp_directory_path() / ("tef-busca-atual-" + std::to_string(GetCurrentProcessId()));
  fs::create_directories(pastaPath);
  fs::create_directories(pastaAtual);
  const fs::path naWindows = fs::path(acWindows) / "TefBuscaWindows.dll";
  fs::copy_file(original, naWindows, fs::copy_options::overwrite_existing);
  fs::copy_file(original, pastaPath / "TefBuscaPath.dll", fs::copy_options::overwrite_existing);
  fs::copy_file(original, pastaAtual / "TefBuscaAtual.dll", fs::copy_options::overwrite_existing);
  const char* pcPath = std::getenv("PATH");
  const std::string sPathAntes = pcPath ? pcPath : "";
  plataforma::DefinirVariavelAmbiente("PATH", pastaPath.string() + ";" + sPathAntes);
  const fs::path atualAntes = fs::current_path();
  fs::current_path(pastaAtual);

  std::string sErro;
  auto pWindows = plataforma::BibliotecaDinamica::Carregar("TefBuscaWindows.dll", sErro);
  EXPECT_NE(pWindows, nullptr) << sErro;
  auto pPath = plataforma::BibliotecaDinamica::Carregar("TefBuscaPath.dll", sErro);
  EXPECT_NE(pPath, nullptr) << sErro;
  EXPECT_EQ(plataforma::BibliotecaDinamica::Carregar("TefBuscaAtual.dll", sErro), nullptr) << "the current directory";
  pWindows.reset();
  pPath.reset();

  fs::current_path(atualAntes);
  plataforma::DefinirVariavelAmbiente("PATH", sPathAntes);
  std::error_code erro;
  fs::remove(naWindows, erro);
  fs::remove_all(pastaPath, erro);
  fs::remove_all(pastaAtual, erro);
}

TEST(BibliotecaWin32, FalhaComOTextoDoSistema) {
  std::string sErro;
  EXPECT_EQ(plataforma::BibliotecaDinamica::Carregar("NaoExiste.dll", sErro), nullptr);
  EXPECT_NE(sErro.find("NaoExiste.dll"), std::string::npos) << sErro;
  EXPECT_GT(sErro.size(), std::string("NaoExiste.dll: ").size()) << "the system's reason follows the name";
}

TEST(CaminhosWin32, ModuloDoProgramaFicaNaPastaDoPrograma) {
  const std::string sModulo = plataforma::CaminhoDoModulo(reinterpret_cast<const void*>(&plataforma::PastaDoPrograma));
  const std::string sPasta = plataforma::PastaDoPrograma();
  ASSERT_FALSE(sPasta.empty());
  EXPECT_EQ(sModulo.rfind(sPasta + "\\", 0), 0u) << sModulo << " not in " << sPasta;
  EXPECT_EQ(plataforma::CaminhoNativo(".\\x\\y.ini"), ".\\x\\y.ini") << "Windows paths stay as given";
}

TEST(ErroSistemaWin32, TextoDoSistemaSemFimDeLinha) {
  const std::string sTexto = plataforma::TextoErroSistema(ERROR_FILE_NOT_FOUND);
  ASSERT_FALSE(sTexto.empty());
  EXPECT_NE(sTexto.back(), '\n');
  EXPECT_NE(sTexto.back(), '\r');
}

TEST(RelogioWin32, CadaThreadTemSeuNumero) {
  std::uint32_t iOutra = 0;
  std::thread([&] { iOutra = plataforma::IdThread(); }).join();
  EXPECT_NE(iOutra, 0u);
  EXPECT_NE(iOutra, plataforma::IdThread());
  // Measured on the fine clock: the tick of Windows moves in steps of about 16 ms.
  const auto tAntes = std::chrono::steady_clock::now();
  plataforma::Dormir(20);
  EXPECT_GE(std::chrono::steady_clock::now() - tAntes, std::chrono::milliseconds(20));
}

TEST(AmbienteWin32, OQueSeDefineOCRuntimeLe) {
  plataforma::DefinirVariavelAmbiente("TEF_TESTE_AMBIENTE", "valor");
  ASSERT_NE(std::getenv("TEF_TESTE_AMBIENTE"), nullptr);
  EXPECT_STREQ(std::getenv("TEF_TESTE_AMBIENTE"), "valor");
  plataforma::ApagarVariavelAmbiente("TEF_TESTE_AMBIENTE");
  EXPECT_EQ(std::getenv("TEF_TESTE_AMBIENTE"), nullptr);
}

// A folder named in Windows-1252, as an ini file gives it: made, written into and found by the system
// under its real (wide) name.
TEST(ArquivoWin32, CaminhoEmWindows1252ChegaAoSistema) {
  const std::string sBase = plataforma::TextoDoCaminho(fs::temp_directory_path() /
                                                       ("tef-" + std::to_string(plataforma::IdProcesso())));
  const std::string sPasta = sBase + "\\Instala\xE7\xE3o";
  int iErro = 0;
  ASSERT_TRUE(plataforma::CriarPasta(sBase, iErro)) << plataforma::TextoErroSistema(iErro);
  ASSERT_TRUE(plataforma::CriarPasta(sPasta, iErro)) << plataforma::TextoErroSistema(iErro);
  std::FILE* pArquivo = plataforma::AbrirArquivo(sPasta + "\\trava", "wb");
  ASSERT_NE(pArquivo, nullptr);
  std::fclose(pArquivo);
  EXPECT_TRUE(fs::exists(plataforma::CaminhoDoSistema(sBase) / L"Instala\u00E7\u00E3o" / L"trava"));
  EXPECT_EQ(plataforma::TextoDoCaminho(plataforma::CaminhoDoSistema(sPasta)), sPasta);

  // The lock's file under the same name.
  plataforma::TravaDeArquivo trava;
  EXPECT_EQ(trava.Tentar(sPasta + "\\trava.lock", iErro), plataforma::TravaDeArquivo::Tentativa::Tomada);
  EXPECT_TRUE(fs::exists(plataforma::CaminhoDoSistema(sBase) / L"Instala\u00E7\u00E3o" / L"trava.lock"));
  trava.Liberar();
  EXPECT_EQ(trava.Tentar(sPasta + "\\falta\\x", iErro), plataforma::TravaDeArquivo::Tentativa::Erro);
  EXPECT_EQ(iErro, ERROR_PATH_NOT_FOUND);
  std::error_code erro;
  fs::remove_all(plataforma::CaminhoDoSistema(sBase), erro);
}

// The COM port against the virtual PIN pad.
constexpr int kPorta = 17;

class PortaSerialWin32 : public ::testing::Test {
 protected:
  std::unique_ptr<pinpadvirtual::PinpadNaPorta> m_pPinpad = std::make_unique<pinpadvirtual::PinpadNaPorta>(kPorta);
};

TEST_F(PortaSerialWin32, NomeDaPortaEODispositivoDoWindows) {
  EXPECT_EQ(plataforma::PortaSerial::CaminhoDispositivo("COM17"), "\\\\.\\COM17");
  EXPECT_EQ(plataforma::PortaSerial::CaminhoDispositivo("COM12"), "\\\\.\\COM12");
}

TEST_F(PortaSerialWin32, TrocaBytesComOPinpadSemEsperarNaLeitura) {
  int iErro = -1;
  auto pPorta = plataforma::PortaSerial::Abrir("COM17", {}, iErro);
  ASSERT_NE(pPorta, nullptr) << plataforma::TextoErroSistema(iErro);
  EXPECT_EQ(iErro, 0);
  std::uint8_t acBuffer[64];
  EXPECT_EQ(pPorta->Ler(acBuffer, sizeof acBuffer), 0) << "a read with nothing waiting returns at once";

  const std::string sQuadro = pinpadvirtual::Enquadrar("OPN000");
  EXPECT_EQ(pPorta->Escrever(reinterpret_cast<const std::uint8_t*>(sQuadro.data()), sQuadro.size()),
            static_cast<long>(sQuadro.size()));
  ASSERT_TRUE((*m_pPinpad)->AguardarRecebidos(1, 5000));
  EXPECT_EQ(m_pPinpad->Quadros(), std::vector<std::string>{"OPN000"});

  // The PIN pad acknowledges, then answers with a frame of its own.
  ASSERT_TRUE(pPorta->AguardarLeitura(5000));
  std::string sRecebido;
  while (sRecebido.find('\x17') == std::string::npos || sRecebido.size() < sRecebido.find('\x17') + 3) {
    const long iLidos = pPorta->Ler(acBuffer, sizeof acBuffer);
    ASSERT_GE(iLidos, 0);
    sRecebido.append(reinterpret_cast<const char*>(acBuffer), static_cast<std::size_t>(iLidos));
    if (iLidos == 0) {
      ASSERT_TRUE(pPorta->AguardarLeitura(5000)) << "received so far: " << sRecebido.size();
    }
  }
  EXPECT_EQ(sRecebido[0], '\x06');
  EXPECT_EQ(sRecebido.substr(1, 4), "\x16OPN");
}

TEST_F(PortaSerialWin32, PortaInexistenteDevolveOErroDoSistema) {
  int iErro = 0;
  EXPECT_EQ(plataforma::PortaSerial::Abrir("COM99", {}, iErro), nullptr);
  EXPECT_EQ(iErro, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(plataforma::TextoErroSistema(iErro).empty());
}

TEST_F(PortaSerialWin32, VelocidadeQueOLinkNaoUsaERecusada) {
  int iErro = 0;
  EXPECT_EQ(plataforma::PortaSerial::Abrir("COM17", {12345}, iErro), nullptr);
  EXPECT_EQ(iErro, ERROR_INVALID_PARAMETER);
}

TEST_F(PortaSerialWin32, EsperaTerminaPeloTempoOuPorDespertar) {
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM17", {}, iErro);
  ASSERT_NE(pPorta, nullptr) << plataforma::TextoErroSistema(iErro);
  EXPECT_FALSE(pPorta->AguardarLeitura(50)) << "nothing arrives";
  std::thread despertador([&] { pPorta->Despertar(); });
  // Without the wake-up this wait would last a minute and the test would time out.
  EXPECT_FALSE(pPorta->AguardarLeitura(60000));
  despertador.join();
  EXPECT_FALSE(pPorta->Desligada());
}

// The device went away (here the PIN pad's pseudo-terminal closed): the wait ends without a byte, the port
// knows it, and later waits end only by Despertar.
TEST_F(PortaSerialWin32, LinhaDesligadaNaoAcordaAEspera) {
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM17", {}, iErro);
  ASSERT_NE(pPorta, nullptr) << plataforma::TextoErroSistema(iErro);
  m_pPinpad.reset();
  EXPECT_FALSE(pPorta->AguardarLeitura(60000)) << "the hang-up is no byte";
  EXPECT_TRUE(pPorta->Desligada());
  std::thread despertador([&] { pPorta->Despertar(); });
  EXPECT_FALSE(pPorta->AguardarLeitura(60000));
  despertador.join();
  std::uint8_t acBuffer[4];
  EXPECT_EQ(pPorta->Ler(acBuffer, sizeof acBuffer), 0);
}

}  // namespace
