// Each operation's place in the flow list of the trace (the line the flow header names) and its name.
#pragma once

#include "DLL/Tessaly/CTessaly.h"

namespace tessaly {

// The numbers rise down the list, so an entry's place here follows the flow list and not the order
// of VTessaly or of the Pinvex table. Code refers to an entry by its constant, so the number
// serves the trace and selects no function.
inline constexpr Operacao OP_OPEN{150, "PP_Open"};
inline constexpr Operacao OP_CLOSE{265, "PP_Close"};
inline constexpr Operacao OP_ABORT{304, "PP_Abort"};
inline constexpr Operacao OP_DISPLAY{316, "PP_Display"};
inline constexpr Operacao OP_START_GET_KEY{353, "PP_StartGetKey"};
inline constexpr Operacao OP_GET_KEY{364, "PP_GetKey"};
inline constexpr Operacao OP_START_GET_PIN{390, "PP_StartGetPIN"};
inline constexpr Operacao OP_GET_PIN{448, "PP_GetPIN"};
inline constexpr Operacao OP_ENCRYPT_BUFFER{479, "PP_EncryptBuffer"};
inline constexpr Operacao OP_GET_DUKPT{520, "PP_GetDUKPT"};
inline constexpr Operacao OP_START_REMOVE_CARD{547, "PP_StartRemoveCard"};
inline constexpr Operacao OP_REMOVE_CARD{568, "PP_RemoveCard"};
inline constexpr Operacao OP_START_GET_CARD{599, "PP_StartGetCard"};
inline constexpr Operacao OP_GET_CARD{703, "PP_GetCard"};
inline constexpr Operacao OP_RESUME_GET_CARD{869, "PP_ResumeGetCard"};
inline constexpr Operacao OP_START_GO_ON_CHIP{908, "PP_StartGoOnChip"};
inline constexpr Operacao OP_GO_ON_CHIP{1017, "PP_GoOnChip"};
inline constexpr Operacao OP_FINISH_CHIP{1120, "PP_FinishChip"};
inline constexpr Operacao OP_GET_INFO{1285, "PP_GetInfo"};
inline constexpr Operacao OP_DISPLAY_EX{1426, "PP_DisplayEx"};
inline constexpr Operacao OP_START_CHECK_EVENT{1462, "PP_StartCheckEvent"};
inline constexpr Operacao OP_CHECK_EVENT{1516, "PP_CheckEvent"};
// The table load is split in this list: its start stands here, while the record and end steps come
// after PP_ChangeParameter.
inline constexpr Operacao OP_TABLE_LOAD_INIT{1573, "PP_TableLoadInit"};
inline constexpr Operacao OP_DEFINE_WKPAN{1592, "PP_DefineWKPAN"};
inline constexpr Operacao OP_CHIP_DIRECT{1657, "PP_ChipDirect"};
inline constexpr Operacao OP_CHANGE_PARAMETER{1710, "PP_ChangeParameter"};
inline constexpr Operacao OP_TABLE_LOAD_REC{1732, "PP_TableLoadRec"};
inline constexpr Operacao OP_TABLE_LOAD_END{1761, "PP_TableLoadEnd"};
inline constexpr Operacao OP_GET_TIME_STAMP{1775, "PP_GetTimeStamp"};
// The one entry without a PP_ function behind it; the other 31 match the functions in
// TESSALY_FUNCOES_PINVEX.
inline constexpr Operacao OP_MSG_ERRO{1789, "MsgErro"};
inline constexpr Operacao OP_START_GENERIC_CMD{1847, "PP_StartGenericCmd"};
inline constexpr Operacao OP_GENERIC_CMD{1880, "PP_GenericCmd"};

// Whether an operation resets the last display text before it calls Pinvex.
inline constexpr bool REINICIA_DISPLAY = true;
// Keeping the last text matters because PP_Display sends the same text twice in a row only once:
// after an operation that keeps it, a repeat still counts as a repeat.
inline constexpr bool MANTEM_DISPLAY = false;

}  // namespace tessaly
