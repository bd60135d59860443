// The serial port service against a pseudo-terminal that stands for the device.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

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

TEST_F(PortaSerialTeste, NomeDaPortaSegueOLinkDaPastaOuCaiNaTtyS) {
  EXPECT_EQ(plataforma::PortaSerial::CaminhoDispositivo("COM7"), (m_pasta / "COM7").string());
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

}  // namespace
