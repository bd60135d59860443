// The security unit: values kept as the hexadecimal text of an AES-128 cipher block, and the masking of
// card data before it reaches a trace. Pure functions; nothing is kept between calls.
//
// Cipher block of a plain text of n bytes (always n + 20 bytes):
//   bytes 0-3  L = n + 16 as 8 decimal digits, two per byte, most significant first (30 -> 00 00 00 30)
//   then       n >= 16: the 16-byte initialisation vector, then n bytes of AES-128-CBC with ciphertext
//                       stealing (the CS2 order: the last full block only changes place when the text
//                       does not end on a block boundary)
//              n < 16:  the first n bytes of the vector, then one AES block of the rest of the vector
//                       and the plain text combined with the vector's first n bytes
#pragma once

#include <string>
#include <string_view>

namespace Cseguranca {

inline constexpr int kTamanhoChave = 16;
inline constexpr int kTamanhoCabecalho = 4;
inline constexpr int kTamanhoVetor = 16;
// L = n + 16 must fit in 8 decimal digits.
inline constexpr int kMaximoTextoPlano = 99999983;

// Enciphers the iTam bytes at pcPlano with the 16 bytes at pcChave (used as they are, no derivation) into
// pcSaida, which holds iTam + 20 bytes. Sets iTamSaida to iTam + 20 and returns 1; returns -1 with
// iTamSaida 0 when iTam is negative or above kMaximoTextoPlano, or the cipher library fails.
int EncriptaAes(int iTam, const char* pcPlano, const char* pcChave, int& iTamSaida, char* pcSaida);

// Deciphers the cipher block of iTam bytes at pcBloco into pcSaida and sets iTamSaida to the plain
// length L - 16. Returns 1, or -1 with iTamSaida 0 when the header is 0, under 16 or longer than the
// block, or the block carries no plain text. Nothing past the iTam bytes is read, whatever the header
// says; a pcSaida of iTam bytes is always enough. A wrong key or altered block is not detected.
int DecriptaAes(int iTam, const char* pcBloco, const char* pcChave, int& iTamSaida, char* pcSaida);

// Two capital hexadecimal digits per byte, high half first.
std::string BinParaHexa(std::string_view sBytes);

// The value of a hexadecimal digit (either case), or -1 for any other character.
int DigitoHexa(char c);

// One byte per pair of characters; any character other than 0-9, A-F, a-f counts as 0 and a last odd
// character is ignored.
std::string HexaParaBin(std::string_view sTexto);

// "0"-"9" -> "*", "A"-"Z" -> "Z", "a"-"z" -> "z"; every other byte is kept.
char MascaraCaractere(char c);

// Hides the card number of a text but for its first six and last four digits, and everything after the
// number (the separator itself stays). A text that JaMascarado accepts comes back as it is, so masking
// twice changes nothing.
std::string MascaraCartao(std::string_view sTexto);

// As many "*" as the text has bytes.
std::string MascaraTotal(std::string_view sTexto);

// True for texts of 10 bytes or fewer, and for longer ones whose bytes from the 7th to the 5th from the
// end are all "*".
bool JaMascarado(std::string_view sTexto);

// EMV data as hexadecimal text (BER-TLV objects, in templates too) with the card data hidden: the values of
// the card number (5A) and of the track 2 tags (57, 9F6B) as MascaraCartao hides a card number; the
// values of track 1 (56), its and track 2's discretionary data (9F1F, 9F20), the holder's name (5F20) and
// the expiry (5F24) whole. Tags, lengths and every other value stay as they are. From an object that does
// not parse on, everything is hidden.
std::string MascaraEmv(std::string_view sHexa);

// A card's answer to a command (hexadecimal text): its EMV data as MascaraEmv shows it (a READ RECORD
// brings the card number and track 2), the status word at its end (four characters) as it is.
std::string MascaraRespostaCartao(std::string_view sHexa);

}  // namespace Cseguranca
