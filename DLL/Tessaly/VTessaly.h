// The PIN pad object as a host sees it: 40 operations, one per ABECS PP_ function plus a few of its own.
//
// Hosts built elsewhere call the object by the position of each operation in the table of virtual
// functions. So VTessaly declares exactly these operations, in this order, and nothing else virtual: no
// virtual destructor (the object is destroyed with _DeleteInstance, Tessaly.h), no helper. Adding,
// removing or reordering a virtual function here breaks every host already shipped.
//
// Return codes are the ABECS codes of Pinvex: 0 done, 1 still processing (poll again), 2 a notification
// text stands in psMsgNotify (poll again), 15 Pinvex not open, or not loaded, or lacking the function the
// operation needs (then nothing is called), other values errors whose texts MsgErro gives.
//
// Buffers: records passed by pointer are the caller's and are written at most to their size. A
// notification buffer (psMsgNotify) holds at least 33 characters: 32 of text and a terminator. Texts the
// object allocates for the host (the char** out arguments of PP_GoOnChip and PP_FinishChip) are
// terminated and released with _LiberaTexto of this library, never with the host's own allocator.
#pragma once

#include <string>
#include <vector>

#include "Comum/VPrintDeb.h"
#include "DLL/Tessaly/FuncoesPinvex.h"
#include "DLL/Tessaly/RegistrosTessaly.h"
#include "DLL/Tessaly/VGravadorPinpad.h"

class VTessaly {
 public:
  // 0: psPorta is the port as two digits ("01"), optionally followed by a PP_OPEN_PARAM.
  virtual int PP_Open(const char* psPorta) = 0;
  // 1: psMsgIdle is the text the PIN pad shows once closed (up to 32 characters).
  virtual int PP_Close(const char* psMsgIdle) = 0;
  virtual int PP_Abort() = 0;
  // 3: 32 characters, two lines of 16. The same text twice in a row reaches the PIN pad once.
  virtual int PP_Display(const char* psMsg) = 0;
  virtual int PP_StartGetKey() = 0;
  virtual int PP_GetKey() = 0;
  virtual int PP_StartGetPIN(PP_STARTGETPIN_PARAM stInput) = 0;
  virtual int PP_GetPIN(PP_GETPIN_PARAM* stOutput, char* psMsgNotify) = 0;
  // 8: psOutput receives the PIN pad's answer (16 characters).
  virtual int PP_EncryptBuffer(PP_ENCRYPTBUFFER_PARAM stInput, char* psOutput) = 0;
  // 9: psOutput receives the PIN pad's answer (the key serial number, 20 characters).
  virtual int PP_GetDUKPT(PP_GETDUKPT_PARAM stInput, char* psOutput) = 0;
  // 10: psMsg may be null (32 blanks are shown).
  virtual int PP_StartRemoveCard(const char* psMsg) = 0;
  virtual int PP_RemoveCard() = 0;
  // 12: psSrvConPar goes to Pinvex for the table update it may run; oListaIdRede_IndTab (null allowed)
  // holds 4-character entries of network and table index.
  virtual int PP_StartGetCard(const char* psSrvConPar, PP_STARTGETCARD_PARAM stInput, int iQtdEntradasLista,
                              const std::vector<std::string>* oListaIdRede_IndTab) = 0;
  // 13: pcDadosRedeAdquirente holds at least 999 characters.
  virtual int PP_GetCard(PP_GETCARD_PARAM* stOutput, int* iTamDadosRedeAdquirente, char* pcDadosRedeAdquirente,
                         int iParametroAtualizacao, char* psMsgNotify) = 0;
  virtual int PP_ResumeGetCard() = 0;
  virtual int PP_StartGoOnChip(PP_STARTGOONCHIP_PARAM stParamInput) = 0;
  // 16: on 0, *pcBit55 is a new text of *iTamBit55 characters (release it with _LiberaTexto);
  // *iTamDadosRedeAdquirente is 0 and *pcDadosRedeAdquirente is not written.
  virtual int PP_GoOnChip(PP_GOONCHIP_PARAM* stParamOutput, int* iTamBit55, char** pcBit55,
                          int* iTamDadosRedeAdquirente, char** pcDadosRedeAdquirente, char* psMsgNotify) = 0;
  // 17: lengths in bytes (texts of twice as many hexadecimal characters). On 0, *pcDadosReq and
  // *pcIssuerScriptResults are new texts (release them with _LiberaTexto), or null when empty.
  virtual int PP_FinishChip(PP_FINISHCHIP_PARAM psInput, int iTamBit55, const char* pcBit55,
                            int iTamDadosRedeAdquirente, const char* pcDadosRedeAdquirente, int iTamTags,
                            const char* pcTags, int* DecisaoTomada, int* iTamDadosReq, char** pcDadosReq,
                            int* iTamIssuerScriptResults, char** pcIssuerScriptResults) = 0;
  virtual int PP_StartGenericCmd(PP_STARTGENERICCMD stInput) = 0;
  virtual int PP_GenericCmd(PP_GENERICCMD* psOutput, char* psMsgNotify) = 0;
  // 20: psInput is the information index, 2 characters ("00" general, else an acquirer network).
  virtual int PP_GetInfo(const char* psInput, PP_GETINFO_PARAM* stOutput) = 0;
  virtual int PP_DisplayEx(int iTam, const char* psMsg) = 0;
  // 22: true when the code has texts: the PIN pad's (32 characters) and the check-out's.
  virtual bool MsgErro(int iCodErro, std::string& sMsgErroPinpad, std::string& sMsgErroCheckOut) = 0;
  virtual int PP_StartCheckEvent(PP_STARTCHECKEVENT_PARAM stInput) = 0;
  virtual int PP_CheckEvent(PP_CHECKEVENT_PARAM* psOutput) = 0;
  // 25: psOutput holds at least TAM_SAIDA_DEFINEWKPAN characters.
  virtual int PP_DefineWKPAN(PP_DEFINEWKPAN_PARAM stInput, char* psOutput) = 0;
  // 26: psOutput receives the PIN pad's answer (up to 1018 characters).
  virtual int PP_ChipDirect(PP_CHIPDIRECT_PARAM stInput, char* psOutput) = 0;
  virtual int PP_ChangeParameter(PP_CHANGEPARAMETER_PARAM stInput) = 0;
  virtual int PP_TableLoadInit(PP_TABLELOADINIT_PARAM stInput) = 0;
  virtual int PP_TableLoadRec(int iQtdRegistros, int iTam, const char* psRegistros) = 0;
  virtual int PP_TableLoadEnd() = 0;
  // 31: psTimeStamp receives the 10-character time stamp.
  virtual int PP_GetTimeStamp(int iIdRede, char* psTimeStamp) = 0;
  // 32: the Pinvex functions for a host that calls Pinvex itself, and the object's own handle of the
  // loaded Pinvex (opaque; null when Pinvex did not load).
  virtual void ObtemFuncoes(FuncoesPinvex* pFuncoes, void** phPinvex) = 0;
  virtual bool PinpadAberto() = 0;
  virtual int UltimoErro() = 0;
  // 35: true when the last card read or seen is a contact chip card (types "01" to "04").
  virtual bool CartaoChipContato() = 0;
  // 36: the PIN pad's maker from the last PP_GetInfo "00": 3 VERIFONE, 2 INGENICO, 1 GERTEC, 0 other.
  virtual int FabricantePinpad() = 0;
  // 37: the host's trace object and recorder (either may be null) must outlive the object. Returns 0.
  virtual int Configura(std::string sDiretorio, VPrintDeb* pTrace, VGravadorPinpad* pGravador, char cOpcao) = 0;
  virtual int Configura2(std::string sDiretorio, VPrintDeb* pTrace, VGravadorPinpad* pGravador, char cOpcao) = 0;
  virtual int Reservado() = 0;

 protected:
  VTessaly() = default;
  VTessaly(const VTessaly&) = default;
  VTessaly& operator=(const VTessaly&) = default;
  ~VTessaly() = default;
};
