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

constexpr std::uint32_t kT0 = 0xFFFFFFF0u;  // close to the wrap of the 32-bit tick, on purpose

TEST(FilaDeSaida, SaiPorOrdemDeHoraEUmAtrasadoNaoSeguraOsOutros) {
  FilaDeSaida fila(false);
  LinhaFalsa linha;
  fila.Inserir({"resposta", kT0 + 500, 7, {}});
  fila.Inserir({"A", kT0, 0, {}});
  fila.Inserir({"B", kT0, 0, {}});
  EXPECT_TRUE(fila.Escoar(kT0, linha.Escritor()));
  EXPECT_EQ(linha.sRecebido, "AB");
  EXPECT_EQ(fila.Espera(kT0), 500);
  EXPECT_TRUE(fila.Escoar(kT0 + 499, linha.Escritor()));
  EXPECT_EQ(linha.sRecebido, "AB");
  EXPECT_TRUE(fila.Escoar(kT0 + 500, linha.Escritor()));
  EXPECT_EQ(linha.sRecebido, "ABresposta");
  EXPECT_EQ(fila.Espera(kT0 + 500), -1);
}

TEST(FilaDeSaida, DescartarDoComandoPoupaOQueJaComecouASair) {
  FilaDeSaida fila(false);
  LinhaFalsa linha;
  linha.iEspaco = 3;
  fila.Inserir({"123456", kT0, 7, "quadro"});
  fila.Inserir({"depois", kT0 + 100, 7, {}});
  fila.Inserir({"outro", kT0 + 100, 8, {}});
  EXPECT_FALSE(fila.Escoar(kT0, linha.Escritor())) << "the line took only part: wait for room";
  fila.DescartarDoComando(7);
  linha.iEspaco = -1;
  EXPECT_TRUE(fila.Escoar(kT0 + 100, linha.Escritor()));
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

// 100 bytes at 19200 baud take 52.08 ms: byte k may go out only from k / 1.92 ms on, and the next item
// only when the wire is through with the last one.
TEST(FilaDeSaida, TempoDeLinhaEntregaNoPassoDoFioSemAdiantar) {
  FilaDeSaida fila(true);
  LinhaFalsa linha;
  const std::string sQuadro(100, 'x');
  fila.Inserir({sQuadro, kT0, 0, {}});
  fila.Inserir({"!", kT0, 0, {}});
  std::vector<std::size_t> viEntreguesAte;
  int iDespertares = 0;
  for (std::uint32_t iMs = 0; iMs <= 60; ++iMs) {
    const int iEspera = fila.Espera(kT0 + iMs);
    if (iEspera == 0) ++iDespertares;
    fila.Escoar(kT0 + iMs, linha.Escritor());
    viEntreguesAte.push_back(linha.sRecebido.size());
    EXPECT_LE(viEntreguesAte.back(), std::min<std::size_t>(101, iMs * 1920 / 1000 + 1)) << "at " << iMs << " ms";
  }
  EXPECT_LT(viEntreguesAte[51], 100u) << "the last byte starts at 51.6 ms";
  EXPECT_EQ(viEntreguesAte[52], 100u) << "the wire is busy with it until 52.1 ms";
  EXPECT_EQ(viEntreguesAte[53], 101u);
  EXPECT_EQ(linha.sRecebido, sQuadro + "!");
  EXPECT_LE(iDespertares, 16) << "bytes go out by chunks, not one wake-up per millisecond";
  EXPECT_EQ(FilaDeSaida::DuracaoMs(100), 53u);
}

}  // namespace
