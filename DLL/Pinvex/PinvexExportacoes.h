// The 31 exports of Pinvex with the ordinals of Pinvex.def, as one list for hosts that bind them all by
// name: PINVEX_EXPORTACOES(X) expands X(name, ordinal) once per function, in ordinal order.
#pragma once

#define PINVEX_EXPORTACOES(X) \
  X(PP_Open, 1)               \
  X(PP_Close, 2)              \
  X(PP_Abort, 3)              \
  X(PP_Display, 4)            \
  X(PP_StartGetKey, 5)        \
  X(PP_GetKey, 6)             \
  X(PP_StartGetPIN, 7)        \
  X(PP_GetPIN, 8)             \
  X(PP_EncryptBuffer, 9)      \
  X(PP_GetDUKPT, 10)          \
  X(PP_StartRemoveCard, 11)   \
  X(PP_RemoveCard, 12)        \
  X(PP_StartGetCard, 13)      \
  X(PP_GetCard, 14)           \
  X(PP_ResumeGetCard, 15)     \
  X(PP_StartGoOnChip, 16)     \
  X(PP_GoOnChip, 17)          \
  X(PP_FinishChip, 18)        \
  X(PP_ChangeParameter, 19)   \
  X(PP_DefineWKPAN, 20)       \
  X(PP_ChipDirect, 21)        \
  X(PP_GetInfo, 22)           \
  X(PP_DisplayEx, 23)         \
  X(PP_StartCheckEvent, 24)   \
  X(PP_CheckEvent, 25)        \
  X(PP_TableLoadInit, 26)     \
  X(PP_TableLoadRec, 27)      \
  X(PP_TableLoadEnd, 28)      \
  X(PP_GetTimeStamp, 29)      \
  X(PP_StartGenericCmd, 30)   \
  X(PP_GenericCmd, 31)
