#include "DLL/Pinvex/MascaraSerial.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "Comum/Cseguranca.h"
#include "DLL/Pinvex/Registro.h"

namespace pinvex {

namespace {

enum class Mascara { Cartao, Total, Emv, RespostaCartao };

// A field of a block or of a response's data: where it starts, how long it is, how it is hidden. A
// length of 0 runs to the end of the data.
struct Campo {
  std::size_t iPosicao;
  std::size_t iTamanho;
  Mascara eMascara;
};

constexpr std::size_t ATE_O_FIM = 0;

// A view of the record's characters, changed in place.
class RegistroMascarado {
 public:
  RegistroMascarado(std::uint8_t* pcDados, std::size_t iTamanho) : m_pc(reinterpret_cast<char*>(pcDados)), m_iTam(iTamanho) {}
  std::string_view Texto(std::size_t iPos, std::size_t iTam) const {
    if (iPos >= m_iTam) return {};
    return {m_pc + iPos, std::min(iTam, m_iTam - iPos)};
  }
  // The number of iDigitos characters at iPos, as the library reads its length fields (0 past the end).
  int Numero(std::size_t iPos, std::size_t iDigitos) const {
    const std::string sCampo(Texto(iPos, iDigitos));
    return LerNumero(sCampo.c_str(), sCampo.size());
  }
  // Hides the field at iPos of iTam characters (ATE_O_FIM: to the end), as far as the record goes. A field
  // that the record cuts short is hidden whole: a card number's first digits alone would pass for a text
  // too short to mask.
  void Mascarar(std::size_t iPos, std::size_t iTam, Mascara eMascara) {
    if (iPos >= m_iTam) return;
    const bool bCortado = iTam != ATE_O_FIM && iPos + iTam > m_iTam;
    const std::size_t iAte = iTam == ATE_O_FIM ? m_iTam : std::min(m_iTam, iPos + iTam);
    const std::string_view sCampo(m_pc + iPos, iAte - iPos);
    std::string sMascarado;
    switch (bCortado && eMascara == Mascara::Cartao ? Mascara::Total : eMascara) {
      case Mascara::Cartao: sMascarado = Cseguranca::MascaraCartao(sCampo); break;
      case Mascara::Total: sMascarado = Cseguranca::MascaraTotal(sCampo); break;
      case Mascara::Emv: sMascarado = Cseguranca::MascaraEmv(sCampo); break;
      case Mascara::RespostaCartao: sMascarado = Cseguranca::MascaraRespostaCartao(sCampo); break;
    }
    std::copy(sMascarado.begin(), sMascarado.end(), m_pc + iPos);
  }
  void Mascarar(std::size_t iBase, const Campo& stCampo) {
    Mascarar(iBase + stCampo.iPosicao, stCampo.iTamanho, stCampo.eMascara);
  }

 private:
  char* m_pc;
  std::size_t m_iTam;
};

constexpr std::size_t TAM_MNEMONICO = 3;
constexpr std::size_t TAM_STATUS = 3;
constexpr std::size_t POS_DADOS_RESPOSTA = TAM_MNEMONICO + TAM_STATUS + TAM_CAMPO_TAMANHO;
constexpr std::size_t TAM_CHAVE = 32;

// The card reading's answer (the 1341-character card record): tracks, number, service code, holder's
// name, expiry, the card's external number.
constexpr Campo CAMPOS_CARTAO[] = {
    {11, 76, Mascara::Cartao},  {89, 37, Mascara::Cartao},   {129, 104, Mascara::Cartao},
    {235, 19, Mascara::Cartao}, {272, 3, Mascara::Total},    {275, 26, Mascara::Total},
    {301, 6, Mascara::Total},   {309, 19, Mascara::Cartao},
};
// A magnetic card event: its three tracks.
constexpr Campo CAMPOS_EVENTO_MAGNETICO[] = {
    {3, 76, Mascara::Cartao}, {81, 37, Mascara::Cartao}, {121, 104, Mascara::Cartao}};
constexpr char EVENTO_MAGNETICO = '1';
// The PIN: its block, first in the PIN capture's answer and after six flags in the chip step's.
constexpr Campo CAMPO_BLOCO_SENHA{0, 16, Mascara::Total};
constexpr Campo CAMPO_BLOCO_SENHA_CHIP{6, 16, Mascara::Total};
// The chip step's field 55: its length in bytes at 42, its hexadecimal text from 45.
constexpr std::size_t POS_TAMANHO_55_CHIP = 42;
constexpr std::size_t POS_55_CHIP = 45;
// The chip's end: a decision digit, the length in bytes of the data for the host, the data.
constexpr std::size_t POS_TAMANHO_DADOS_FIM_CHIP = 1;
constexpr std::size_t POS_DADOS_FIM_CHIP = 4;

void MascararResposta(RegistroMascarado& r) {
  const std::string_view sMnemonico = r.Texto(0, TAM_MNEMONICO);
  const std::size_t iDados = POS_DADOS_RESPOSTA;
  if (sMnemonico == "GCR") {
    for (const Campo& stCampo : CAMPOS_CARTAO) r.Mascarar(iDados, stCampo);
  } else if (sMnemonico == "GPN") {
    r.Mascarar(iDados, CAMPO_BLOCO_SENHA);
  } else if (sMnemonico == "GOC") {
    r.Mascarar(iDados, CAMPO_BLOCO_SENHA_CHIP);
    const auto iBytes = static_cast<std::size_t>(std::max(0, r.Numero(iDados + POS_TAMANHO_55_CHIP, 3)));
    r.Mascarar(iDados + POS_55_CHIP, 2 * iBytes, Mascara::Emv);
  } else if (sMnemonico == "FNC") {
    const auto iBytes = static_cast<std::size_t>(std::max(0, r.Numero(iDados + POS_TAMANHO_DADOS_FIM_CHIP, 3)));
    r.Mascarar(iDados + POS_DADOS_FIM_CHIP, 2 * iBytes, Mascara::Emv);
  } else if (sMnemonico == "CHP") {
    const auto iTamanho = static_cast<std::size_t>(std::max(0, r.Numero(TAM_MNEMONICO + TAM_STATUS, 3)));
    r.Mascarar(iDados, iTamanho, Mascara::RespostaCartao);
  } else if (sMnemonico == "CKE") {
    if (r.Texto(iDados, 1) == std::string_view(&EVENTO_MAGNETICO, 1))
      for (const Campo& stCampo : CAMPOS_EVENTO_MAGNETICO) r.Mascarar(iDados, stCampo);
  }
}

// The PIN capture's request: its working key and the card number.
constexpr Campo CAMPOS_PEDIDO_SENHA[] = {{3, TAM_CHAVE, Mascara::Total}, {37, 19, Mascara::Cartao}};
// Encrypting a buffer: the working key and the data to encrypt.
constexpr Campo CAMPOS_PEDIDO_CIFRA[] = {{3, TAM_CHAVE, Mascara::Total}, {35, 16, Mascara::Total}};
// The chip step's request: its working key.
constexpr Campo CAMPO_CHAVE_CHIP{30, TAM_CHAVE, Mascara::Total};
// The working key of the first form; the other forms' 262 characters, of no known layout, whole.
constexpr Campo CAMPO_CHAVE_WKPAN{4, TAM_CHAVE, Mascara::Total};
constexpr Campo CAMPO_OUTRA_WKPAN{1, ATE_O_FIM, Mascara::Total};
constexpr char FORMA_CHAVE_WKPAN = '1';
// The chip's end: field 55 after four characters and its length in bytes.
constexpr std::size_t POS_TAMANHO_55_FIM_CHIP = 4;
constexpr std::size_t POS_55_FIM_CHIP = 7;
// A generic command whose code is not "K3" carries a key (IPEK).
constexpr std::size_t POS_CODIGO_GENERICO = 5;
constexpr Campo CAMPO_IPEK{27, TAM_CHAVE, Mascara::Total};

void MascararPedido(RegistroMascarado& r) {
  const std::string_view sMnemonico = r.Texto(0, TAM_MNEMONICO);
  // The first block's data.
  const std::size_t iBloco = TAM_MNEMONICO + TAM_CAMPO_TAMANHO;
  if (sMnemonico == "GPN") {
    for (const Campo& stCampo : CAMPOS_PEDIDO_SENHA) r.Mascarar(iBloco, stCampo);
  } else if (sMnemonico == "ENB") {
    for (const Campo& stCampo : CAMPOS_PEDIDO_CIFRA) r.Mascarar(iBloco, stCampo);
  } else if (sMnemonico == "GOC") {
    r.Mascarar(iBloco, CAMPO_CHAVE_CHIP);
  } else if (sMnemonico == "DWK") {
    r.Mascarar(iBloco, r.Texto(iBloco, 1) == std::string_view(&FORMA_CHAVE_WKPAN, 1) ? CAMPO_CHAVE_WKPAN
                                                                                    : CAMPO_OUTRA_WKPAN);
  } else if (sMnemonico == "FNC") {
    const auto iBytes = static_cast<std::size_t>(std::max(0, r.Numero(iBloco + POS_TAMANHO_55_FIM_CHIP, 3)));
    r.Mascarar(iBloco + POS_55_FIM_CHIP, 2 * iBytes, Mascara::Emv);
  } else if (sMnemonico == "GEN") {
    if (r.Texto(iBloco + POS_CODIGO_GENERICO, 2) != "K3") r.Mascarar(iBloco, CAMPO_IPEK);
  }
}

}  // namespace

void MascararRegistro(std::uint8_t* pcRegistro, std::size_t iTamanho, bool bDoPinpad) {
  RegistroMascarado r(pcRegistro, iTamanho);
  if (bDoPinpad)
    MascararResposta(r);
  else
    MascararPedido(r);
}

}  // namespace pinvex
