// The bytes and records of the ABECS link as the PIN pad side sees them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinpadvirtual {

inline constexpr char kEot = 0x04;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;
inline constexpr char kSyn = 0x16;
inline constexpr char kEtb = 0x17;
inline constexpr char kCan = 0x18;

// The longest payload a PIN pad of this form takes; a longer frame is broken.
inline constexpr std::size_t kMaxPayload = 1024;
// The longest data of one block or response: its length has three digits.
inline constexpr std::size_t kMaxDados = 999;
// Width of the timestamp that versions the tables.
inline constexpr std::size_t kTamTimestamp = 10;
// Width of the text of a notification: two display lines of 16.
inline constexpr std::size_t kTamNotificacao = 32;

inline constexpr std::string_view kMnemonicoNotificacao = "NTM";
// The answer to a command that the PIN pad does not know.
inline constexpr std::string_view kRespostaComandoDesconhecido = "ERR010";

// Statuses the PIN pad answers by itself.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusChamadaInvalida = 10;   // out of order (a table record with no load begun)
inline constexpr int kStatusParametroInvalido = 11; // a block that does not parse
inline constexpr int kStatusTabelasDiferentes = 20;

// A response record: mnemonic, status, length and data; a status other than 0 goes alone.
std::string MontarResposta(std::string_view sMnemonico, int iStatus, std::string_view sDados);
// A notification record, its text padded with blanks to 32 characters (the caller keeps it within 32).
std::string MontarNotificacao(std::string_view sTexto);

// The blocks of a command record after its mnemonic (each a three-digit length and that many
// characters); no blocks for a record of the mnemonic alone. Nothing when they do not add up.
std::optional<std::vector<std::string>> LerBlocos(std::string_view sDepoisDoMnemonico);

// Three capital letters.
bool MnemonicoValido(std::string_view sMnemonico);

}  // namespace pinpadvirtual
