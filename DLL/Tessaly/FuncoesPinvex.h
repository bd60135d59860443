// The Pinvex functions that the PIN pad object hands to a host that wants to call Pinvex itself
// (VTessaly::ObtemFuncoes): 29 pointers in this fixed order. PP_DefineWKPAN and PP_ChangeParameter are not
// in it, and PP_ChipDirect comes last. A pointer is null when the loaded Pinvex lacks that function.
#pragma once

#include "DLL/Pinvex/Pinvex.h"

struct FuncoesPinvex {
  decltype(&PP_Open) pPP_Open;
  decltype(&PP_Close) pPP_Close;
  decltype(&PP_Abort) pPP_Abort;
  decltype(&PP_Display) pPP_Display;
  decltype(&PP_StartGetKey) pPP_StartGetKey;
  decltype(&PP_GetKey) pPP_GetKey;
  decltype(&PP_StartGetPIN) pPP_StartGetPIN;
  decltype(&PP_GetPIN) pPP_GetPIN;
  decltype(&PP_EncryptBuffer) pPP_EncryptBuffer;
  decltype(&PP_GetDUKPT) pPP_GetDUKPT;
  decltype(&PP_StartRemoveCard) pPP_StartRemoveCard;
  decltype(&PP_RemoveCard) pPP_RemoveCard;
  decltype(&PP_StartGetCard) pPP_StartGetCard;
  decltype(&PP_GetCard) pPP_GetCard;
  decltype(&PP_ResumeGetCard) pPP_ResumeGetCard;
  decltype(&PP_StartGoOnChip) pPP_StartGoOnChip;
  decltype(&PP_GoOnChip) pPP_GoOnChip;
  decltype(&PP_FinishChip) pPP_FinishChip;
  decltype(&PP_GetInfo) pPP_GetInfo;
  decltype(&PP_DisplayEx) pPP_DisplayEx;
  decltype(&PP_StartCheckEvent) pPP_StartCheckEvent;
  decltype(&PP_CheckEvent) pPP_CheckEvent;
  decltype(&PP_TableLoadInit) pPP_TableLoadInit;
  decltype(&PP_TableLoadRec) pPP_TableLoadRec;
  decltype(&PP_TableLoadEnd) pPP_TableLoadEnd;
  decltype(&PP_GetTimeStamp) pPP_GetTimeStamp;
  decltype(&PP_StartGenericCmd) pPP_StartGenericCmd;
  decltype(&PP_GenericCmd) pPP_GenericCmd;
  decltype(&PP_ChipDirect) pPP_ChipDirect;
};
static_assert(sizeof(FuncoesPinvex) == 29 * sizeof(void*));
