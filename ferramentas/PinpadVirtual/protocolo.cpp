/*
 * Builds and takes apart the link's records, keeping no state between calls. MontarResposta writes
 * the record, MontarNotificacao feeds it a text of fixed width, and Enquadrar wraps a payload for
 * the line. LerBlocos works the other way, on what follows a command's mnemonic.
 */
#include "ferramentas/PinpadVirtual/protocolo.h"

#include <cstdio>

#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "ferramentas/PinpadVirtual/texto.h"

namespace pinpadvirtual {

namespace {

std::string TresDigitos(int iValor) {
  char acTexto[8];
  std::snprintf(acTexto, sizeof acTexto, "%03d", iValor);
  return acTexto;
}

}  // namespace

std::uint16_t Crc16(const std::string& sBytes) {
  std::uint16_t iCrc = 0;
  // Bits go in from the highest, with nothing inverted: byte 0x01 gives 0x0100, seven shifts make
  // 0x8000, and the eighth gives 0x1021.
  for (unsigned char c : sBytes) {
    iCrc ^= static_cast<std::uint16_t>(c << 8);
    for (int iBit = 0; iBit < 8; ++iBit)
      iCrc = (iCrc & 0x8000) ? static_cast<std::uint16_t>((iCrc << 1) ^ 0x1021) : static_cast<std::uint16_t>(iCrc << 1);
  }
  return iCrc;
}

std::string Enquadrar(const std::string& sPayload) {
  // The CRC covers the ETB but not the SYN, and is sent high byte first.
  std::string sCoberto = sPayload + kEtb;
  const std::uint16_t iCrc = Crc16(sCoberto);
  std::string sQuadro;
  sQuadro.reserve(sCoberto.size() + 3);
  sQuadro += kSyn;
  sQuadro += sCoberto;
  sQuadro += static_cast<char>(iCrc >> 8);
  sQuadro += static_cast<char>(iCrc & 0xFF);
  return sQuadro;
}

std::string MontarResposta(std::string_view sMnemonico, int iStatus, std::string_view sDados) {
  std::string sRegistro(sMnemonico);
  sRegistro += TresDigitos(iStatus);
  if (iStatus != kStatusOk) return sRegistro;
  // Data must stay within kMaxDados, or a fourth digit shifts the fields.
  sRegistro += TresDigitos(static_cast<int>(sDados.size()));
  sRegistro += sDados;
  return sRegistro;
}

std::string MontarNotificacao(std::string_view sTexto) {
  std::string sPreenchido(sTexto.substr(0, kTamNotificacao));
  sPreenchido.resize(kTamNotificacao, ' ');
  return MontarResposta(kMnemonicoNotificacao, kStatusOk, sPreenchido);
}

std::optional<std::vector<std::string>> LerBlocos(std::string_view sResto) {
  std::vector<std::string> vsBlocos;
  while (!sResto.empty()) {
    // "003ABC000" gives "ABC" and an empty block; "005AB" gives nullopt. Digits are checked first
    // because std::stoi throws on other text.
    if (sResto.size() < 3 || !SoDigitos(sResto.substr(0, 3))) return std::nullopt;
    const std::size_t iTam = static_cast<std::size_t>(std::stoi(std::string(sResto.substr(0, 3))));
    if (sResto.size() < 3 + iTam) return std::nullopt;
    vsBlocos.emplace_back(sResto.substr(3, iTam));
    sResto.remove_prefix(3 + iTam);
  }
  return vsBlocos;
}

bool MnemonicoValido(std::string_view sMnemonico) {
  if (sMnemonico.size() != 3) return false;
  for (char c : sMnemonico)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

}  // namespace pinpadvirtual
