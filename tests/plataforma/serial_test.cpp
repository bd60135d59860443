// The serial port service against a pseudo-terminal that stands for the device.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "plataforma/chamadas_sistema.h"
#include "plataforma/erro_sistema.h"
#include "plataforma/serial.h"

namespace {

class PortaSerialTeste : public ::testing::Test {
 protected:
  void SetUp() override {
    m_iMestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(m_iMestre, 0);
    ASSERT_EQ(grantpt(m_iMestre), 0);
    ASSERT_EQ(unlockpt(m_iMestre), 0);
    m_pasta = std::filesystem::temp_directory_path() / ("portas-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_pasta);
    std::filesystem::create_symlink(ptsname(m_iMestre), m_pasta / "COM7");
    setenv("PORTAS_SERIAIS", m_pasta.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PORTAS_SERIAIS");
    std::filesystem::remove_all(m_pasta);
    if (m_iMestre >= 0) close(m_iMestre);
  }
  int m_iMestre = -1;
  std::filesystem::path m_pasta;
};

// With the folder named, its entries are the only ports: a port missing there never opens the machine's
// own serial port of that number. Without it, COMn is /dev/ttyS<n-1>.
TEST_F(PortaSerialTeste, NomeDaPortaSegueOLinkDaPastaOuCaiNaTtyS) {
  EXPECT_EQ(plataforma::PortaSerial::CaminhoDispositivo("COM7"), (m_pasta / "COM7").string());
  EXPECT_EQ(plataforma::PortaSerial::CaminhoDispositivo("COM1"), (m_pasta / "COM1").string());
  int iErro = 0;
  EXPECT_EQ(plataforma::PortaSerial::Abrir("COM1", {}, iErro), nullptr);
  EXPECT_EQ(iErro, ENOENT);
  unsetenv("PORTAS_SERIAIS");
  EXPECT_EQ(plataforma::PortaSerial::CaminhoDispositivo("COM1"), "/dev/ttyS0");
  EXPECT_EQ(plataforma::PortaSerial::CaminhoDispositivo("COM12"), "/dev/ttyS11");
}

TEST_F(PortaSerialTeste, TrocaBytesComODispositivoSemEsperarNaLeitura) {
  int iErro = -1;
  auto pPorta = plataforma::PortaSerial::Abrir("COM7", {}, iErro);
  ASSERT_NE(pPorta, nullptr) << plataforma::TextoErroSistema(iErro);
  EXPECT_EQ(iErro, 0);
  EXPECT_FALSE(pPorta->Desligada());

  std::uint8_t acBuffer[16];
  EXPECT_EQ(pPorta->Ler(acBuffer, sizeof acBuffer), 0) << "a read with nothing waiting returns at once";

  const std::uint8_t acEnviado[] = {0x16, 'O', 'P', 'N', 0x17};
  EXPECT_EQ(pPorta->Escrever(acEnviado, sizeof acEnviado), 5);
  std::uint8_t acRecebido[8] = {};
  ASSERT_EQ(read(m_iMestre, acRecebido, sizeof acRecebido), 5);
  EXPECT_EQ(0, memcmp(acRecebido, acEnviado, 5)) << "raw mode must pass every byte unchanged";

  const std::uint8_t acResposta[] = {0x06, 0x0D, 0x0A, 0x11};
  ASSERT_EQ(write(m_iMestre, acResposta, sizeof acResposta), 4);
  ASSERT_TRUE(pPorta->AguardarLeitura(1000));
  std::size_t iTotal = 0;
  while (iTotal < 4 && pPorta->AguardarLeitura(1000)) iTotal += pPorta->Ler(acBuffer + iTotal, 4 - iTotal);
  ASSERT_EQ(iTotal, 4u);
  EXPECT_EQ(0, memcmp(acBuffer, acResposta, 4));
}

// The link reads byte by byte: a burst that arrived together costs one read of the system, not one per
// byte.
int g_iLeiturasDoSistema = 0;
plataforma::ChamadasSistema g_stOriginais;
long LerContando(int iDescritor, void* pDestino, std::size_t iMax) {
  ++g_iLeiturasDoSistema;
  return g_stOriginais.pLer(iDescritor, pDestino, iMax);
}

TEST_F(PortaSerialTeste, RajadaLidaByteAByteCustaUmaLeituraDoSistema) {
  int iErro = -1;
  auto pPorta = plataforma::PortaSerial::Abrir("COM7", {}, iErro);
  ASSERT_NE(pPorta, nullptr) << plataforma::TextoErroSistema(iErro);
  const std::string sRajada = "\x16GIN000100VIRTUAL PINPAD  \x17\x12\x34";
  ASSERT_EQ(write(m_iMestre, sRajada.data(), sRajada.size()), static_cast<ssize_t>(sRajada.size()));
  ASSERT_TRUE(pPorta->AguardarLeitura(1000));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the whole burst is on the line

  g_stOriginais = plataforma::ChamadasOriginais();
  plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pLer, &LerContando);
  g_iLeiturasDoSistema = 0;
  std::string sLido;
  std::uint8_t cByte = 0;
  while (pPorta->Ler(&cByte, 1) == 1) sLido += static_cast<char>(cByte);
  plataforma::RestaurarChamadas();
  EXPECT_EQ(sLido, sRajada);
  EXPECT_LE(g_iLeiturasDoSistema, 2) << "one read for the burst, one that finds the line empty";
}

TEST_F(PortaSerialTeste, SegundaAberturaDaMesmaPortaFalha) {
  int iErro = 0;
  auto pPrimeira = plataforma::PortaSerial::Abrir("COM7", {}, iErro);
  ASSERT_NE(pPrimeira, nullptr);
  auto pSegunda = plataforma::PortaSerial::Abrir("COM7", {}, iErro);
  EXPECT_EQ(pSegunda, nullptr);
  EXPECT_NE(iErro, 0);
}

TEST_F(PortaSerialTeste, PortaInexistenteDevolveOErroDoSistema) {
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM99", {}, iErro);
  EXPECT_EQ(pPorta, nullptr);
  EXPECT_NE(iErro, 0);
  EXPECT_FALSE(plataforma::TextoErroSistema(iErro).empty());
}

TEST_F(PortaSerialTeste, DespertarEncerraAEsperaDeOutraThread) {
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM7", {}, iErro);
  ASSERT_NE(pPorta, nullptr);
  std::thread despertador([&] { pPorta->Despertar(); });
  // Without the wake-up this wait would last a minute and the test would time out.
  EXPECT_FALSE(pPorta->AguardarLeitura(60000));
  despertador.join();
}

// The device went away (the other side of the pseudo-terminal closed, as a USB device pulled out): poll
// reports the line ready at once, for ever, with nothing to read. The wait must not take that for a byte,
// or its user spins; it then sleeps until Despertar, and writes fail instead of waiting out their limit.
TEST_F(PortaSerialTeste, LinhaDesligadaNaoAcordaAEsperaEFalhaAEscrita) {
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM7", {}, iErro);
  ASSERT_NE(pPorta, nullptr);
  close(m_iMestre);
  m_iMestre = -1;

  EXPECT_FALSE(pPorta->AguardarLeitura(60000)) << "the hang-up is no byte";
  EXPECT_TRUE(pPorta->Desligada());
  std::thread despertador([&] { pPorta->Despertar(); });
  // Without the wake-up this wait would last a minute; before, it returned at once, as "a byte".
  EXPECT_FALSE(pPorta->AguardarLeitura(60000));
  despertador.join();

  std::uint8_t acBuffer[4];
  EXPECT_EQ(pPorta->Ler(acBuffer, sizeof acBuffer), 0);
  const std::uint8_t acEnviado[] = {0x18};
  EXPECT_EQ(pPorta->Escrever(acEnviado, sizeof acEnviado), -1);
  EXPECT_TRUE(pPorta->Desligada());
}

// The settings the port asks of the terminal, caught on their way through the platform's table of system
// calls: a pseudo-terminal forces 8 bits without parity whatever it is asked, so only what was asked
// shows a wrong character size or parity.
termios g_stPedido{};
int ConfigurarECapturar(int iDescritor, int iQuando, const termios* pstTermios) {
  g_stPedido = *pstTermios;
  return plataforma::ChamadasOriginais().pConfigurarTerminal(iDescritor, iQuando, pstTermios);
}

struct CasoConfiguracao {
  const char* pcNome;
  plataforma::ParametrosSerial stParametros;
  speed_t iVelocidade;
  tcflag_t iBitsDados;
  tcflag_t iParidade;  // PARENB and PARODD as asked
  bool bDoisBitsParada;
};

void PrintTo(const CasoConfiguracao& c, std::ostream* os) { *os << c.pcNome; }

class ConfiguracaoDaPorta : public PortaSerialTeste, public ::testing::WithParamInterface<CasoConfiguracao> {
 protected:
  void TearDown() override {
    plataforma::RestaurarChamadas();
    PortaSerialTeste::TearDown();
  }
};

TEST_P(ConfiguracaoDaPorta, PedeOQueOsParametrosDizemEmModoCruSemControleDeFluxo) {
  const auto& caso = GetParam();
  plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pConfigurarTerminal, &ConfigurarECapturar);
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM7", caso.stParametros, iErro);
  ASSERT_NE(pPorta, nullptr) << plataforma::TextoErroSistema(iErro);

  const termios& st = g_stPedido;
  EXPECT_EQ(cfgetispeed(&st), caso.iVelocidade);
  EXPECT_EQ(cfgetospeed(&st), caso.iVelocidade);
  EXPECT_EQ(st.c_cflag & CSIZE, caso.iBitsDados);
  EXPECT_EQ(st.c_cflag & (PARENB | PARODD), caso.iParidade);
  EXPECT_EQ((st.c_cflag & CSTOPB) != 0, caso.bDoisBitsParada);
  EXPECT_EQ(st.c_cflag & CRTSCTS, 0u) << "no hardware flow control";
  EXPECT_EQ(st.c_iflag & (IXON | IXOFF | IXANY), 0u) << "no software flow control";
  EXPECT_EQ(st.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  EXPECT_EQ(st.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << "raw: no line editing, echo or signals";
  EXPECT_EQ(st.c_oflag & OPOST, 0u) << "raw: bytes go out unchanged";
  EXPECT_EQ(st.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u) << "raw: bytes come in unchanged";
  EXPECT_EQ(st.c_cc[VMIN], 0);
  EXPECT_EQ(st.c_cc[VTIME], 0);

  // And what the terminal holds now (the master side reads the settings of its slave): a fresh
  // pseudo-terminal starts at 38400 baud in line mode with software flow control, so these show that
  // the settings took.
  termios stEmVigor{};
  ASSERT_EQ(tcgetattr(m_iMestre, &stEmVigor), 0);
  EXPECT_EQ(cfgetospeed(&stEmVigor), caso.iVelocidade);
  EXPECT_EQ(stEmVigor.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(stEmVigor.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(stEmVigor.c_cflag & CRTSCTS, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConfiguracaoDaPorta,
    ::testing::Values(
        // What the PIN pad's link asks: 19200 baud, 8 bits, no parity, one stop bit.
        CasoConfiguracao{"PinpadOitoNUm", {}, B19200, CS8, 0, false},
        CasoConfiguracao{"SeteParDois",
                         {9600, 7, plataforma::Paridade::Par, plataforma::BitsParada::Dois},
                         B9600, CS7, PARENB, true},
        CasoConfiguracao{"OitoImparUm", {115200, 8, plataforma::Paridade::Impar, plataforma::BitsParada::Um},
                         B115200, CS8, PARENB | PARODD, false}),
    [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
