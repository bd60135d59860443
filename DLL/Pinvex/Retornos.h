// ABECS return codes that the library produces itself; any other status of the PIN pad is passed through.
#pragma once

namespace pinvex {

inline constexpr int RET_OK = 0;
inline constexpr int RET_PROCESSANDO = 1;        // a poll found no answer yet
inline constexpr int RET_NOTIFICACAO = 2;        // a poll found a notification
inline constexpr int RET_NAO_PERMITIDO = 10;     // a start/poll command is in progress, or the call does not fit
inline constexpr int RET_ENTRADA_LONGA = 11;     // the input makes a block longer than its length field
inline constexpr int RET_JA_ABERTA = 14;
inline constexpr int RET_NAO_ABERTA = 15;
inline constexpr int RET_TABELAS_DESATUALIZADAS = 20;  // the PIN pad's tables are out of date
inline constexpr int RET_FALHA_ATUALIZACAO = 21;     // the table update failed; a reading gets it only when
                                                    // the PIN pad keeps refusing tables it was given
inline constexpr int RET_ERRO_PORTA = 30;        // the port did not open or did not take its settings
inline constexpr int RET_FALHA_COMUNICACAO = 31;  // no ACK, no EOT, or no answer in time

}  // namespace pinvex
