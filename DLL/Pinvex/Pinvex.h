// The ABECS shared-library interface that Pinvex offers: 31 functions named PP_, each taking character
// areas with fields at fixed offsets and returning an ABECS return code. Hosts load "Pinvex.dll" at run
// time and find each function by its name; these declarations give the types to bind them with
// (decltype(&PP_Open), say).
#pragma once

#include <cstdint>

#include "plataforma/exportacao.h"

// Open, close and abort.
TEF_EXPORTA int TEF_CHAMADA PP_Open(const char* pcRequisicao);
TEF_EXPORTA int TEF_CHAMADA PP_Close(const char* pcMensagem);
TEF_EXPORTA int TEF_CHAMADA PP_Abort();

// Commands that run to their end in one call.
TEF_EXPORTA int TEF_CHAMADA PP_Display(const char* pcMensagem);
TEF_EXPORTA int TEF_CHAMADA PP_EncryptBuffer(const char* pcEntrada, char* pcSaida);
TEF_EXPORTA int TEF_CHAMADA PP_GetDUKPT(const char* pcEntrada, char* pcSaida);
TEF_EXPORTA int TEF_CHAMADA PP_FinishChip(const char* pcEntrada, const char* pcTags, char* pcSaida);
TEF_EXPORTA int TEF_CHAMADA PP_ChangeParameter(const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_DefineWKPAN(const char* pcEntrada, char* pcSaida);
TEF_EXPORTA int TEF_CHAMADA PP_ChipDirect(const char* pcEntrada, char* pcSaida);
TEF_EXPORTA int TEF_CHAMADA PP_GetInfo(const char* pcEntrada, char* pcSaida);
TEF_EXPORTA int TEF_CHAMADA PP_DisplayEx(const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_TableLoadInit(const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_TableLoadRec(const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_TableLoadEnd();
TEF_EXPORTA int TEF_CHAMADA PP_GetTimeStamp(const char* pcEntrada, char* pcSaida);

// Start and poll pairs. pcNotificacao is a 32-character area for the PIN pad's texts; iContexto is the
// caller's value handed on to the table update (a pointer to its connection parameters, or 0).
TEF_EXPORTA int TEF_CHAMADA PP_StartGetKey();
TEF_EXPORTA int TEF_CHAMADA PP_GetKey();
TEF_EXPORTA int TEF_CHAMADA PP_StartGetPIN(const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_GetPIN(char* pcSaida, char* pcNotificacao);
TEF_EXPORTA int TEF_CHAMADA PP_StartRemoveCard(const char* pcMensagem);
TEF_EXPORTA int TEF_CHAMADA PP_RemoveCard();
TEF_EXPORTA int TEF_CHAMADA PP_StartGetCard(std::intptr_t iContexto, const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_GetCard(char* pcSaida, int iParametro, char* pcNotificacao);
TEF_EXPORTA int TEF_CHAMADA PP_ResumeGetCard();
TEF_EXPORTA int TEF_CHAMADA PP_StartGoOnChip(const char* pcEntrada, const char* pcTags1, const char* pcTags2);
TEF_EXPORTA int TEF_CHAMADA PP_GoOnChip(char* pcSaida, char* pcNotificacao);
TEF_EXPORTA int TEF_CHAMADA PP_StartCheckEvent(const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_CheckEvent(char* pcSaida);
TEF_EXPORTA int TEF_CHAMADA PP_StartGenericCmd(const char* pcEntrada);
TEF_EXPORTA int TEF_CHAMADA PP_GenericCmd(char* pcSaida, char* pcNotificacao);
