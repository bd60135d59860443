// Receiving a reply: handled once, whole, whether it came in one piece or several; pieces of a reply that
// never completes are dropped two seconds later, or handed over when the connection closes; binary-length
// frames at the head are discarded.
#include <gtest/gtest.h>

#include <string>

#include "configurador/QuadroTef.h"

namespace {

const std::string kRespostaTipo1 = "0001" "0001000011" "0003000001" "7";

TEST(ReceptorResposta, RespostaInteiraDeUmaVez) {
  ReceptorResposta receptor;
  const auto resposta = receptor.Recebe(kRespostaTipo1, 1000);
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->iTipo, 1);
  EXPECT_EQ(resposta->sCorpo, "0001000011" "0003000001" "7");
}

TEST(ReceptorResposta, RespostaEmPedacosETratadaSoQuandoCompleta) {
  ReceptorResposta receptor;
  for (std::size_t i = 0; i + 1 < kRespostaTipo1.size(); ++i)
    EXPECT_FALSE(receptor.Recebe(kRespostaTipo1.substr(i, 1), 1000 + static_cast<std::uint32_t>(i) * 100))
        << "byte " << i;
  const auto resposta = receptor.Recebe(kRespostaTipo1.substr(kRespostaTipo1.size() - 1), 4000);
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->sCorpo, kRespostaTipo1.substr(4));
}

TEST(ReceptorResposta, BytesDepoisDaRespostaTratadaSaoIgnoradosAteONovoPedido) {
  ReceptorResposta receptor;
  ASSERT_TRUE(receptor.Recebe(kRespostaTipo1 + "0099", 1000));
  EXPECT_FALSE(receptor.Recebe("0004Erro", 1100));
  EXPECT_FALSE(receptor.Recebe(kRespostaTipo1, 1200));
  receptor.Rearma();
  EXPECT_TRUE(receptor.Recebe(kRespostaTipo1, 1300));
}

TEST(ReceptorResposta, PedacosDeRespostaIncompletaSaoDescartadosDoisSegundosDepois) {
  ReceptorResposta receptor;
  EXPECT_FALSE(receptor.Recebe(kRespostaTipo1.substr(0, 10), 1000));
  // 1999 ms later the piece is appended (alone it would read as a reply of type 11).
  EXPECT_FALSE(receptor.Recebe(kRespostaTipo1.substr(10, 5), 2999));
  // 2000 ms after that the 15 bytes kept are dropped and the reply sent again stands alone.
  const auto resposta = receptor.Recebe(kRespostaTipo1, 4999);
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->sCorpo, kRespostaTipo1.substr(4));
}

// A host that closes the connection has said all it will: what came is the reply, however short of its
// header (an empty type 1 reply decodes as no fields, a type 99 text as far as it came), and nothing of
// it heads the buffer afterwards.
TEST(ReceptorResposta, ConexaoFechadaEntregaOQueChegou) {
  struct Caso {
    std::string sRecebido;
    int iTipo;
    std::string sCorpo;
  };
  for (const Caso& stCaso : {Caso{"0001", 1, ""}, Caso{"0099" "0004Er", 99, "0004Er"},
                             Caso{kRespostaTipo1.substr(0, 10), 1, kRespostaTipo1.substr(4, 6)}}) {
    ReceptorResposta receptor;
    EXPECT_FALSE(receptor.Recebe(stCaso.sRecebido, 1000));
    const auto resposta = receptor.Encerra();
    ASSERT_TRUE(resposta) << stCaso.sRecebido;
    EXPECT_EQ(resposta->iTipo, stCaso.iTipo);
    EXPECT_EQ(resposta->sCorpo, stCaso.sCorpo);
    EXPECT_FALSE(receptor.Encerra());
    // Forgotten: 100 ms later a new reply stands alone.
    receptor.Rearma();
    const auto nova = receptor.Recebe(kRespostaTipo1, 1100);
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->sCorpo, kRespostaTipo1.substr(4));
  }
  ReceptorResposta receptor;
  ASSERT_TRUE(receptor.Recebe(kRespostaTipo1, 1000));
  EXPECT_FALSE(receptor.Encerra()) << "a reply already handed over is not handed over again";
  EXPECT_FALSE(ReceptorResposta().Encerra()) << "nothing came";
}

// The body length says when the reply is in; the fields are read from every byte that came, as the
// decoding does not hold that length against them.
TEST(ReceptorResposta, ComprimentoDoCorpoNaoCortaAResposta) {
  ReceptorResposta receptor;
  const auto resposta = receptor.Recebe("0001" "0001000000" "0003000001" "7", 1000);
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->sCorpo, "0001000000" "0003000001" "7");
}

struct CasoTipo {
  const char* pcNome;
  std::string sRecebido;
  int iTipo;
  std::string sCorpo;
};

const CasoTipo kCasosTipo[] = {
    {"erro_do_host", "0099" "0005Falha", 99, "0005Falha"},
    {"erro_sem_numero", "0099" "xxxx", 99, "xxxx"},
    {"tipo_desconhecido", "0042", 42, ""},
    {"tipo_nao_numerico", "ab12", 0, ""},
    {"mensagem_sem_campos", "0001" "0000", 1, "0000"},
    {"quadro_binario_na_frente_descartado", std::string("\x04\x00" "abcd", 6) + "0099" "0001X", 99, "0001X"},
};

class ReceptorTipos : public ::testing::TestWithParam<CasoTipo> {};

TEST_P(ReceptorTipos, TipoECorpo) {
  ReceptorResposta receptor;
  const auto resposta = receptor.Recebe(GetParam().sRecebido, 1000);
  ASSERT_TRUE(resposta);
  EXPECT_EQ(resposta->iTipo, GetParam().iTipo);
  EXPECT_EQ(resposta->sCorpo, GetParam().sCorpo);
}

INSTANTIATE_TEST_SUITE_P(Casos, ReceptorTipos, ::testing::ValuesIn(kCasosTipo),
                         [](const auto& info) { return std::string(info.param.pcNome); });

TEST(ReceptorResposta, QuadroBinarioSozinhoNaoEResposta) {
  ReceptorResposta receptor;
  EXPECT_FALSE(receptor.Recebe(std::string("\x04\x00" "abcd", 6), 1000));
  EXPECT_TRUE(receptor.Recebe("0099" "0002ok", 1100));
}

}  // namespace
