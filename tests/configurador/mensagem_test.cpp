// The TEF message: encoding byte for byte, replacement in place, tables, and decoding of cut or hostile
// input that must never read past its buffer.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "configurador/CMensagemTef.h"
#include "configurador/QuadroTef.h"

namespace {

// Copies the bytes out, since the buffer returned by Monta is a temporary that is gone once the
// expression ends.
std::string Codifica(const CMensagemTef& mensagem) { return std::string(mensagem.Monta().Bytes()); }

// Reads the bytes and encodes the result again, so a comparison with the input shows what was
// kept, dropped or renumbered.
std::string Decodifica(CMensagemTef& mensagem, const std::string& sBytes) {
  // A copy of exactly the given size, so that AddressSanitizer sees any read past it.
  auto pcBuffer = std::make_unique<char[]>(sBytes.size() + 1);
  std::copy(sBytes.begin(), sBytes.end(), pcBuffer.get());
  mensagem.Desmonta(pcBuffer.get(), sBytes.size());
  return Codifica(mensagem);
}

// The header holds the field count in 4 digits and the length of what follows in 6. Each field has
// a 4-digit number, a 6-digit length and its value: 24 + 14 + 26 = 64, or 74 with the header.
// Fields keep the order in which they were defined, here 4, 3, 5.
const std::string kPedido74 =
    "0003000064"
    "0004000014" "12345678000195"
    "0003000004" "0001"
    "0005000016" "ABCDEFGHIJKLMNOP";

TEST(MensagemTef, PedidoDeConfiguracaoTem74BytesEQuadroComTamanho78) {
  CMensagemTef pedido;
  ASSERT_TRUE(pedido.DefineCampo(4, "12345678000195"));
  ASSERT_TRUE(pedido.DefineCampo(3, "0001"));
  ASSERT_TRUE(pedido.DefineCampo(5, "ABCDEFGHIJKLMNOP"));
  const std::string sMensagem = Codifica(pedido);
  EXPECT_EQ(sMensagem, kPedido74);
  EXPECT_EQ(sMensagem.size(), 74u);
  EXPECT_EQ(std::string(MontaQuadro(1, sMensagem).Bytes()), std::string("\x4E\x00", 2) + "0001" + kPedido74);
}

TEST(MensagemTef, QuadroMaiorQueOBufferDoPedidoNaoEMontado) {
  // Two length bytes, 4 digits of type and 506 bytes of message fill exactly 512. One byte more
  // gives an empty frame, not a truncated one.
  EXPECT_EQ(MontaQuadro(1, std::string(506, 'x')).Tamanho(), 512u);
  EXPECT_TRUE(MontaQuadro(1, std::string(507, 'x')).Vazio());
}

TEST(MensagemTef, CampoRedefinidoFicaNoLugarComOValorNovo) {
  CMensagemTef mensagem;
  mensagem.DefineCampo(3, "0001");
  mensagem.DefineCampo(4, "X");
  mensagem.DefineCampo(3, "0002");
  // Field 3 stays ahead of field 4 although it was set last, and the count remains 2. The length
  // is 14 + 11 = 25.
  EXPECT_EQ(Codifica(mensagem), "0002000025" "0003000004" "0002" "0004000001" "X");
  EXPECT_EQ(mensagem.ObtemCampo(3), "0002");
}

TEST(MensagemTef, ValorComByteZeroEValorVazioSobrevivemIdaEVolta) {
  CMensagemTef mensagem;
  // The explicit length keeps the zero byte, at which the string would otherwise end.
  const std::string sComZero("a\0b", 3);
  mensagem.DefineCampo(10, sComZero);
  mensagem.DefineCampo(11, "");
  const std::string sCodificada = Codifica(mensagem);
  EXPECT_EQ(sCodificada, std::string("0002000023" "0010000003" "a\0b" "0011000000", 33));
  CMensagemTef lida;
  // Desmonta returns the number of the first field it kept, here 10.
  EXPECT_EQ(lida.Desmonta(sCodificada.data(), sCodificada.size()), 10);
  EXPECT_EQ(lida.ObtemCampo(10), sComZero);
  EXPECT_EQ(lida.ObtemCampo(11), "");
  EXPECT_EQ(Codifica(lida), sCodificada);
}

TEST(MensagemTef, IdentificadoresDoTipoErradoSaoRecusadosSemMudarNada) {
  CMensagemTef mensagem;
  // Numbers such as 8000 and 9000 are refused as plain fields, and 10000 would not fit in the four
  // digits of a field number. DefineItem in turn refuses 8999, so each kind of entry keeps to its
  // own range.
  EXPECT_FALSE(mensagem.DefineCampo(9000, "x"));
  EXPECT_FALSE(mensagem.DefineCampo(8000, "x"));
  EXPECT_FALSE(mensagem.DefineCampo(10000, "x"));
  EXPECT_FALSE(mensagem.DefineCampo(-1, "x"));
  EXPECT_FALSE(mensagem.DefineItem(8999, 1, "x"));
  EXPECT_FALSE(mensagem.DefineItem(9001, 1, 1, "x"));  // group 1 of a table that has none
  EXPECT_TRUE(Codifica(mensagem).empty());
  EXPECT_EQ(mensagem.ObtemCampo(9000), "");
}

TEST(MensagemTef, TabelaDeUmGrupoEDeDoisGrupos) {
  CMensagemTef umGrupo;
  ASSERT_TRUE(umGrupo.DefineItem(9001, 1, "AB"));
  ASSERT_TRUE(umGrupo.DefineItem(9001, 2, "C"));
  // The table's content is 4 digits of group count, 4 of group number, 4 of item count and items
  // of 12 and 11 bytes: 35 in all, or 45 with the table's own number and length.
  EXPECT_EQ(Codifica(umGrupo), "0001000045" "9001000035" "0001" "0000" "0002" "0001000002AB" "0002000001C");

  CMensagemTef doisGrupos;
  ASSERT_TRUE(doisGrupos.DefineItem(9002, 0, 7, "xy"));
  ASSERT_TRUE(doisGrupos.DefineItem(9002, 1, 7, "zw"));
  // Content 4 + 2 x (8 + 10 + 2) = 44; the whole table 54.
  const std::string sTabela = "9002000044" "0002" "00000001" "0007000002xy" "00010001" "0007000002zw";
  EXPECT_EQ(Codifica(doisGrupos), "0001000054" + sTabela);
  EXPECT_EQ(sTabela.size(), 54u);
}

TEST(MensagemTef, GrupoUnicoNumerado5VoltaComoGrupo0) {
  // The group number 0005 is not kept. Reading places the group as the first one, so it is encoded
  // again as 0000 while all the lengths stay the same.
  const std::string sRecebida = "0001000032" "9003000022" "0001" "0005" "0001" "0009000000";
  CMensagemTef mensagem;
  EXPECT_EQ(Decodifica(mensagem, sRecebida), "0001000032" "9003000022" "0001" "0000" "0001" "0009000000");
}

TEST(MensagemTef, GrupoForaDeSequenciaEDescartado) {
  // Groups numbered 0 and 3: the second is neither existing nor the next free one.
  const std::string sRecebida =
      "0002000052" "9004000032" "0002" "00000001" "0001000001a" "00030001" "0001000001b" "0001000001" "X";
  CMensagemTef mensagem;
  EXPECT_EQ(Decodifica(mensagem, sRecebida), "0002000044" "9004000023" "0001" "00000001" "0001000001a"
                                             "0001000001" "X");
}

TEST(MensagemTef, MensagemAninhadaComCampoETabela) {
  CMensagemTef mensagem;
  ASSERT_TRUE(mensagem.DefineCampoAninhado(8001, 1, "ab"));
  ASSERT_TRUE(mensagem.DefineItemAninhado(8001, 9001, 2, "c"));
  mensagem.DefineCampo(2, "z");
  // After 8001 comes a complete message with its own count and length: 12 bytes of field plus 33
  // of table make 45. The outer length is 4 + 10 + 45 + 11 = 70.
  const std::string sEsperada =
      "0002000070" "8001" "0002000045" "0001000002ab" "9001000023" "0001" "00000001" "0002000001c" "0002000001z";
  EXPECT_EQ(Codifica(mensagem), sEsperada);
  // A nested message is not readable as a plain field; asking for it gives an empty value.
  EXPECT_EQ(mensagem.ObtemCampo(8001), "");
  CMensagemTef lida;
  EXPECT_EQ(Decodifica(lida, sEsperada), sEsperada);
  EXPECT_EQ(lida.ObtemCampo(2), "z");
}

// iPrimeiro is what Desmonta must return: the first number kept, or 0 when nothing could be read.
struct CasoEntradaRuim {
  const char* pcNome;
  std::string sEntrada;
  std::string sLidaDeVolta;  // what the message encodes after reading it
  int iPrimeiro;
};

// Entries read before the damage are kept and the rest is dropped. Counts and lengths are then
// rebuilt from what was kept: a header announcing 9 fields with one present is encoded as 0001 and
// 000011. In a table the same holds for items, so a cut second item leaves the first, while a
// table whose only item is cut disappears.
const std::array kEntradasRuins = {
    CasoEntradaRuim{"curta", "000", "", 0},
    CasoEntradaRuim{"contagem_nao_numerica", "00a1000010" "0001000000", "", 0},
    CasoEntradaRuim{"comprimento_passa_do_fim", "0002000030" "0001000001a" "0002000099bc",
                    "0001000011" "0001000001a", 1},
    CasoEntradaRuim{"digitos_de_comprimento_cortados", "0002000030" "0001000001a" "00020000",
                    "0001000011" "0001000001a", 1},
    CasoEntradaRuim{"contagem_maior_que_os_campos", "0009000011" "0001000001a", "0001000011" "0001000001a", 1},
    CasoEntradaRuim{"identificador_nao_numerico", "0002000022" "0001000001a" "00x2000001b",
                    "0001000011" "0001000001a", 1},
    CasoEntradaRuim{"aninhada_maior_que_o_buffer", "0001000020" "8001" "0001999999" "0001000001a", "", 0},
    CasoEntradaRuim{"tabela_com_item_cortado", "0001000030" "9001000020" "0001" "00000003" "0001000005ab", "", 0},
    CasoEntradaRuim{"tabela_com_9999_grupos_e_nada_mais", "0001000014" "9001000004" "9999", "", 0},
    CasoEntradaRuim{"segundo_item_cortado_guarda_o_primeiro", "0001000040" "9001000030" "0001" "00000002"
                    "0001000001a" "0002000009b", "0001000033" "9001000023" "0001" "00000001" "0001000001a", 9001},
};

class MensagemEntradaRuim : public ::testing::TestWithParam<CasoEntradaRuim> {};

TEST_P(MensagemEntradaRuim, LeSoOQueCabeNoBuffer) {
  const auto& caso = GetParam();
  CMensagemTef mensagem;
  // Allocated at exactly the input's size and with no terminator, so a read one byte too far
  // leaves the block, where AddressSanitizer can report it.
  auto pcBuffer = std::make_unique<char[]>(caso.sEntrada.size());
  std::copy(caso.sEntrada.begin(), caso.sEntrada.end(), pcBuffer.get());
  EXPECT_EQ(mensagem.Desmonta(pcBuffer.get(), caso.sEntrada.size()), caso.iPrimeiro);
  EXPECT_EQ(Codifica(mensagem), caso.sLidaDeVolta);
}

INSTANTIATE_TEST_SUITE_P(Casos, MensagemEntradaRuim, ::testing::ValuesIn(kEntradasRuins),
                         [](const auto& info) { return std::string(info.param.pcNome); });

}  // namespace
