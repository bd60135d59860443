// The card data of the records that the serial trace shows. The trace keeps every byte of the link as it
// went, SYN, ETB, lengths, statuses and check values included, so that it still shows what happened on the
// line; only the characters of card numbers, tracks, expiry dates, service codes, names, PIN blocks and
// keys are replaced, field by field, as the command's format places them:
//   - card numbers and tracks keep their first six and last four digits (Cseguranca::MascaraCartao);
//   - EMV data (field 55, a card's answers) hides its card-data tags (Cseguranca::MascaraEmv);
//   - PIN blocks, keys, expiry dates, service codes and names become "*" whole.
// A record cut short is masked as far as it goes, a field it cuts short whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pinvex {

// Masks a command record (bDoPinpad false: mnemonic, then blocks each led by three digits of length) or a
// response record (true: mnemonic, status, three digits of length, data) in place.
void MascararRegistro(std::uint8_t* pcRegistro, std::size_t iTamanho, bool bDoPinpad);

}  // namespace pinvex
