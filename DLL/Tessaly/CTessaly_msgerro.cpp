// The texts of the return codes: one for the PIN pad's display (32 characters, two lines of 16) and one
// for the check-out.
#include <array>

#include "DLL/Tessaly/CTessaly.h"
#include "DLL/Tessaly/Campos.h"
#include "DLL/Tessaly/OperacoesTessaly.h"

namespace tessaly {
namespace {

// A row pairs a return code with its two texts. The display text must be padded to 32 characters,
// while the check-out text is stored without padding and without the code, which MsgErro puts in
// front.
struct MensagemErro {
  int iCodErro;
  const char* sMsgErroPinpad;
  const char* sMsgErroCheckOut;
};

// A row with this text still counts as found: MsgErro returns true and hands over 32 blanks for
// the display, so only the check-out gets words to show.
constexpr const char* SEM_TEXTO_PINPAD = "                                ";
constexpr const char* ERRO_PINPAD = "ERRO PINPAD";
constexpr const char* SAM = "PROBL.MOD.SAM - LIGUE HELP DESK";
// The trailing blank matters: the words take 31 characters and the display needs 32. They break by
// themselves at column 16, into "CARTAO COM ERRO " and "OU MAL INSERIDO ".
constexpr const char* MAL_INSERIDO = "CARTAO COM ERRO OU MAL INSERIDO ";
constexpr const char* MAL_INSERIDO_CHECKOUT = "CARTAO COM ERRO OU MAL INSERIDO";
// 15 characters of text and 17 blanks: one to fill the first display line and 16 for the empty
// second one.
constexpr const char* INVALIDO = "CARTAO INVALIDO                 ";
constexpr const char* INVALIDO_CHECKOUT = "CARTAO INVALIDO";

// The size is tied to the rows. An extra row does not compile, and a missing one would leave an
// entry with null texts, on which the compile-time length check also fails. Each code may stand
// here once, because MsgErro stops at the first match and would never reach a second row.
constexpr std::array<MensagemErro, 49> MensagensErroTessa = {{
    {10, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {11, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {12, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {13, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {14, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {15, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {16, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {17, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {18, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {19, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {20, SEM_TEXTO_PINPAD, ""},
    {21, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {22, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {30, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {31, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {32, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {33, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {34, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {40, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {41, "ERRO DE LEITURA TENTE NOVAMENTE ", "ERRO DE LEITURA TENTE NOVAMENTE"},
    {42, SEM_TEXTO_PINPAD, ERRO_PINPAD},
    {43, "CARTAO REMOVIDO                 ", "CARTAO REMOVIDO"},
    {44, SEM_TEXTO_PINPAD, "PINPAD OCUPADO  TENTE NOVAMENTE"},
    {50, SEM_TEXTO_PINPAD, SAM},
    {51, SEM_TEXTO_PINPAD, SAM},
    {52, SEM_TEXTO_PINPAD, SAM},
    {60, MAL_INSERIDO, MAL_INSERIDO_CHECKOUT},
    {61, MAL_INSERIDO, MAL_INSERIDO_CHECKOUT},
    {62, INVALIDO, INVALIDO_CHECKOUT},
    {63, "CARTAO BLOQUEADO                ", "CARTAO BLOQUEADO"},
    {64, INVALIDO, INVALIDO_CHECKOUT},
    {65, "CARTAO VENCIDO                  ", "CARTAO VENCIDO"},
    {66, INVALIDO, INVALIDO_CHECKOUT},
    {67, "     CARTAO        INVALIDADO   ", "CARTAO INVALIDADO"},
    {68, INVALIDO, INVALIDO_CHECKOUT},
    {69, INVALIDO, INVALIDO_CHECKOUT},
    {70, "MODO INVALIDO   PASSE O CARTAO  ", "MODO INVALIDO, PASSE O CARTAO"},
    {71, "   CARTAO NAO        ACEITO     ", "CARTAO NAO ACEITO"},
    {72, "     SALDO        INSUFICIENTE  ", "SALDO INSUFICIENTE NO MOEDEIRO"},
    {73, "EXCEDE LIMITE   POR TRANSACAO   ", "EXCEDE LIMITE POR TRANSACAO"},
    {74, "     CARTAO        NAO EFETIVO  ", "CARTAO NAO EFETIVO"},
    {75, " CARTAO POSSUI   MOEDA INVALIDA ", "CARTAO POSSUI MOEDA INVALIDA"},
    {76, INVALIDO, INVALIDO_CHECKOUT},
    {80, "   MAIS DE UM       CARTAO      ", "MAIS DE UM CARTAO APRESENTADO"},
    {81, "ERRO COMUNICACAO  COM O CARTAO  ", "ERRO DE COMUNICACAO COM O CARTAO"},
    {82, "CART. INVALIDADO USE CHIP/TARJA ", "CARTAO INVALIDADO USE CHIP/TARJA"},
    {83, "CARTAO INVALIDO  USE CHIP/TARJA ", "CARTAO INVALIDO, USE CHIP/TARJA"},
    {84, " MODO INVALIDO   USE CHIP/TARJA ", "MODO INVALIDO, USE CHIP/TARJA"},
    {85, "   NAO ACEITO    USE CHIP/TARJA ", "NAO ACEITO, USE CHIP/TARJA"},
}};

// Measures the display column at compile time; the check-out column has no fixed length and is not
// looked at. Only the total counts: code 67 passes with 5 + 6 + 5 characters for "CARTAO" and 3 +
// 10 + 3 for "INVALIDADO", but a break in the wrong column would pass too, so place the blanks by
// hand.
constexpr bool TextosPinpadDe32() {
  for (const auto& stMensagem : MensagensErroTessa)
    if (std::char_traits<char>::length(stMensagem.sMsgErroPinpad) != 32) return false;
  return true;
}
static_assert(TextosPinpadDe32(), "every PIN pad text is two display lines of 16");

constexpr std::string_view SEPARADOR_CHECKOUT = " - ";
constexpr const char* TRACE_CODIGO = "Tessa-iCodErro       =  %d";
constexpr const char* TRACE_INDICE_MENSAGEM = "Tessa-i              =  %d";
constexpr const char* TRACE_ENTRADA = "Tessa-MensagensErroTessa[%d].iCodErro  = %d";
// The "[i]" here and in the next text is printed literally; the row number appears in the lines
// traced before it.
constexpr const char* TRACE_TEXTO_PINPAD = "Tessa-MensagensErroTessa[i].sMsgErroPinpad       = %s";
constexpr const char* TRACE_TEXTO_CHECKOUT = "Tessa-MensagensErroTessa[i].sMsgErroCheckOut     = %s";
constexpr const char* TRACE_RESULTADO_PINPAD = "Tessa-sMsgErroPinpad         = %s";
constexpr const char* TRACE_RESULTADO_CHECKOUT = "Tessa-sMsgErroCheckOut       = %s";

}  // namespace

// Returns true with both strings replaced when the code is in the table. For an unknown code it
// returns false and leaves both strings as the caller passed them, so the result must be checked
// before they are used.
bool CTessaly::MsgErro(int iCodErro, std::string& sMsgErroPinpad, std::string& sMsgErroCheckOut) {
  // Only the flow header of the frame: the last display text and the last error stay as they are, and no
  // Pinvex function is needed.
  Fluxo(OP_MSG_ERRO);
  for (std::size_t i = 0; i < MensagensErroTessa.size(); ++i) {
    const MensagemErro& stMensagem = MensagensErroTessa[i];
    if (stMensagem.iCodErro != iCodErro) continue;
    // The index is a std::size_t and the formats expect an int for %d, hence the casts.
    if (pTrace) {
      pTrace->Print(NIVEL_DADOS, TRACE_CODIGO, iCodErro);
      pTrace->Print(NIVEL_DADOS, TRACE_INDICE_MENSAGEM, static_cast<int>(i));
      pTrace->Print(NIVEL_DADOS, TRACE_ENTRADA, static_cast<int>(i), stMensagem.iCodErro);
    }
    sMsgErroPinpad = stMensagem.sMsgErroPinpad;
    // The check-out text is built from code, separator and table text, so 43 leads to "43 - CARTAO
    // REMOVIDO". The prefix comes on top of the table text, so the result can pass 32 characters,
    // as it does for code 81.
    sMsgErroCheckOut = Decimal(iCodErro, 2);
    sMsgErroCheckOut += SEPARADOR_CHECKOUT;
    sMsgErroCheckOut += stMensagem.sMsgErroCheckOut;
    if (pTrace) {
      pTrace->Print(NIVEL_DADOS, TRACE_TEXTO_PINPAD, stMensagem.sMsgErroPinpad);
      pTrace->Print(NIVEL_DADOS, TRACE_TEXTO_CHECKOUT, stMensagem.sMsgErroCheckOut);
      pTrace->Print(NIVEL_DADOS, TRACE_RESULTADO_PINPAD, sMsgErroPinpad.c_str());
      pTrace->Print(NIVEL_DADOS, TRACE_RESULTADO_CHECKOUT, sMsgErroCheckOut.c_str());
    }
    return true;
  }
  // Reached for codes in the gaps as well, such as 23, which lies between the rows for 22 and 30.
  return false;
}

}  // namespace tessaly
