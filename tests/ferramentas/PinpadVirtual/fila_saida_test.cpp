// The output queue on a made-up clock: order of what goes out, the pace of the wire, a full line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ferramentas/PinpadVirtual/fila_saida.h"

namespace {

using pinpadvirtual::FilaDeSaida;
using pinpadvirtual::Saida;

// A line that takes up to iEspaco bytes a call (all when negative) and keeps what it took.
struct LinhaFalsa {
  std::string sRecebido;
  long iEspaco = -1;
  FilaDeSaida::Escritor Escritor() {
    return [this](const char* pBytes, std::size_t iTam) {
      const std::size_t iToma = iEspaco < 0 ? iTam : std::min(iTam, static_cast<std::size_t>(iEspaco));
      sRecebido.append(pBytes, iToma);
      return static_cast<long>(iToma);
    };
  }
};

constexpr pinpadvirtual::InstanteUs kT0 = 5'000'000'000;  // microseconds of the clock

TEST(FilaDeSaida, SaiPorOrdemDeHoraEUmAtrasadoNaoSeguraOsOutros) {
  FilaDeSaida fila(false);
  LinhaFalsa linha;
  fila.Inserir({"resposta", kT0 + 500'000, 7, {}});
  fila.Inserir({"A", kT0, 0, {}});
  fila.Inserir({"B", kT0, 0, {}});
  EXPECT_TRUE(fila.Escoar(kT0, linha.Escritor()));
  EXPECT_EQ(linha.sRecebido, "AB");
  EXPECT_EQ(fila.Espera(kT0), 500'000);
  EXPECT_TRUE(fila.Escoar(kT0 + 499'999, linha.Escritor()));
  EXPECT_EQ(linha.sRecebido, "AB");
  EXPECT_TRUE(fila.Escoar(kT0 + 500'000, linha.Escritor()));
  EXPECT_EQ(linha.sRecebido, "ABresposta");
  EXPECT_EQ(fila.UltimaEntregaUs(), kT0 + 500'000);
  EXPECT_EQ(fila.Espera(kT0 + 500'000), -1);
}

TEST(FilaDeSaida, DescartarDoComandoPoupaOQueJaComecouASair) {
  FilaDeSaida fila(false);
  LinhaFalsa linha;
  linha.iEspaco = 3;
  fila.Inserir({"123456", kT0, 7, "quadro"});
  fila.Inserir({"depois", kT0 + 100'000, 7, {}});
  fila.Inserir({"outro", kT0 + 100'000, 8, {}});
  EXPECT_FALSE(fila.Escoar(kT0, linha.Escritor())) << "the line took only part: wait for room";
  fila.DescartarDoComando(7);
  linha.iEspaco = -1;
  EXPECT_TRUE(fila.Escoar(kT0 + 100'000, linha.Escritor()));
  EXPECT_EQ(linha.sRecebido, "123456outro");
  EXPECT_EQ(fila.UltimoQuadro(), "quadro") << "the frame that went out whole is the one to repeat";
}

TEST(FilaDeSaida, LimparLevaTambemORestoDoQueEstaSaindo) {
  FilaDeSaida fila(false);
  LinhaFalsa linha;
  linha.iEspaco = 2;
  fila.Inserir({"123456", kT0, 0, "123456"});
  EXPECT_FALSE(fila.Escoar(kT0, linha.Escritor()));
  fila.Limpar();
  EXPECT_TRUE(fila.Vazia());
  EXPECT_TRUE(fila.UltimoQuadro().empty()) << "a frame cut short is no response to repeat";
}

// 100 bytes at 19200 baud take 52,084 us: byte k reaches the host when it has crossed the wire, at
// (k + 1) / 1920 s, never before; the last one exactly then; the next item starts right behind it, as an
// ACK and its response follow each other on a real line. Driven as the PIN pad's thread drives it: sleep
// for what Espera says, then hand over.
TEST(FilaDeSaida, TempoDeLinhaEntregaCadaByteQuandoAtravessouOFio) {
  FilaDeSaida fila(true);
  LinhaFalsa linha;
  const std::string sQuadro(100, 'x');
  fila.Inserir({sQuadro, kT0, 0, {}});
  fila.Inserir({"!", kT0, 0, {}});
  pinpadvirtual::InstanteUs iAgora = kT0;
  int iDespertares = 0;
  while (!fila.Vazia()) {
    iAgora += fila.Espera(iAgora);
    fila.Escoar(iAgora, linha.Escritor());
    ++iDespertares;
    const auto iAtravessados = static_cast<std::size_t>((iAgora - kT0) * 1920 / 1'000'000);
    EXPECT_LE(linha.sRecebido.size(), iAtravessados) << "at " << iAgora - kT0 << " us";
    if (linha.sRecebido.size() == 100) {
      EXPECT_EQ(iAgora - kT0, 52'084) << "the last byte, on its time";
    }
  }
  EXPECT_EQ(iAgora - kT0, 52'084 + 521) << "the next item starts when the wire is free, not later";
  EXPECT_EQ(fila.UltimaEntregaUs(), iAgora);
  EXPECT_EQ(linha.sRecebido, sQuadro + "!");
  EXPECT_LE(iDespertares, 16) << "bytes go out by chunks, not one wake-up per byte";
  EXPECT_EQ(FilaDeSaida::DuracaoUs(100), 52'084);
  EXPECT_EQ(FilaDeSaida::DuracaoUs(1), 521);
}

}  // namespace
