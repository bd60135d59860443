// The PIN pad object: each operation turns the host's records into the ABECS areas of Pinvex, calls the
// Pinvex function of the same name, cuts the answer back into the host's records, traces the call through
// the host's trace object (card data masked) and keeps the last error. The calls that matter to a sale go
// through the host's call recorder, which can replay a recorded sale with no PIN pad.
//
// The operations are spread over files by what they deal with: CTessaly.cpp (binding, frame, open, close,
// display, accessors), CTessaly_cartao.cpp, CTessaly_chip.cpp, CTessaly_senha.cpp, CTessaly_msgerro.cpp and
// CTessaly_diversos.cpp.
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "DLL/Tessaly/VTessaly.h"
#include "plataforma/biblioteca.h"

namespace tessaly {

class CargaPinvex;

// Where an operation stands in the flow list: its line and its name.
struct Operacao {
  int iLinha;
  const char* pcNome;  // the PP_ function's name, also the recorder's function name
};

// ABECS return codes that the object itself produces or looks at.
inline constexpr int RET_OK = 0;
inline constexpr int RET_PROCESSANDO = 1;
inline constexpr int RET_NOTIFICACAO = 2;
inline constexpr int RET_PINVEX_AUSENTE = 15;

// Trace levels: a line is written when its level is at most the trace object's level.
inline constexpr int NIVEL_FLUXO = 8;
inline constexpr int NIVEL_DADOS = 5;
inline constexpr int NIVEL_DIRETORIO = 1;

// Size of the areas that Pinvex writes answers into: its response queue slots are 4096 bytes, so no
// answer it hands over is longer.
inline constexpr std::size_t TAM_AREA_RESPOSTA = 4096;
inline constexpr std::size_t TAM_NOTIFICACAO = 32;
// What the trace shows in place of a PIN block, an expiry date or a key, which it never shows.
inline constexpr const char* DADO_OCULTO = "******";

// Stands in sUltimoDisplay after a reset: 37 characters, never equal to a 32-character display text.
inline constexpr std::string_view MARCA_DISPLAY_REINICIADO = "!@#$%^&*()@#$%^&*()@#$%^&*()@#$%^&*()";

class CTessaly final : public VTessaly {
 public:
  // Loads Pinvex by that name ("Pinvex.dll" for hosts; tests give a path).
  explicit CTessaly(std::string_view sNomePinvex);
  ~CTessaly();
  CTessaly(const CTessaly&) = delete;
  CTessaly& operator=(const CTessaly&) = delete;

  int PP_Open(const char* psPorta) override;
  int PP_Close(const char* psMsgIdle) override;
  int PP_Abort() override;
  int PP_Display(const char* psMsg) override;
  int PP_StartGetKey() override;
  int PP_GetKey() override;
  int PP_StartGetPIN(PP_STARTGETPIN_PARAM stInput) override;
  int PP_GetPIN(PP_GETPIN_PARAM* stOutput, char* psMsgNotify) override;
  int PP_EncryptBuffer(PP_ENCRYPTBUFFER_PARAM stInput, char* psOutput) override;
  int PP_GetDUKPT(PP_GETDUKPT_PARAM stInput, char* psOutput) override;
  int PP_StartRemoveCard(const char* psMsg) override;
  int PP_RemoveCard() override;
  int PP_StartGetCard(const char* psSrvConPar, PP_STARTGETCARD_PARAM stInput, int iQtdEntradasLista,
                      const std::vector<std::string>* oListaIdRede_IndTab) override;
  int PP_GetCard(PP_GETCARD_PARAM* stOutput, int* iTamDadosRedeAdquirente, char* pcDadosRedeAdquirente,
                 int iParametroAtualizacao, char* psMsgNotify) override;
  int PP_ResumeGetCard() override;
  int PP_StartGoOnChip(PP_STARTGOONCHIP_PARAM stParamInput) override;
  int PP_GoOnChip(PP_GOONCHIP_PARAM* stParamOutput, int* iTamBit55, char** pcBit55, int* iTamDadosRedeAdquirente,
                  char** pcDadosRedeAdquirente, char* psMsgNotify) override;
  int PP_FinishChip(PP_FINISHCHIP_PARAM psInput, int iTamBit55, const char* pcBit55, int iTamDadosRedeAdquirente,
                    const char* pcDadosRedeAdquirente, int iTamTags, const char* pcTags, int* DecisaoTomada,
                    int* iTamDadosReq, char** pcDadosReq, int* iTamIssuerScriptResults,
                    char** pcIssuerScriptResults) override;
  int PP_StartGenericCmd(PP_STARTGENERICCMD stInput) override;
  int PP_GenericCmd(PP_GENERICCMD* psOutput, char* psMsgNotify) override;
  int PP_GetInfo(const char* psInput, PP_GETINFO_PARAM* stOutput) override;
  int PP_DisplayEx(int iTam, const char* psMsg) override;
  bool MsgErro(int iCodErro, std::string& sMsgErroPinpad, std::string& sMsgErroCheckOut) override;
  int PP_StartCheckEvent(PP_STARTCHECKEVENT_PARAM stInput) override;
  int PP_CheckEvent(PP_CHECKEVENT_PARAM* psOutput) override;
  int PP_DefineWKPAN(PP_DEFINEWKPAN_PARAM stInput, char* psOutput) override;
  int PP_ChipDirect(PP_CHIPDIRECT_PARAM stInput, char* psOutput) override;
  int PP_ChangeParameter(PP_CHANGEPARAMETER_PARAM stInput) override;
  int PP_TableLoadInit(PP_TABLELOADINIT_PARAM stInput) override;
  int PP_TableLoadRec(int iQtdRegistros, int iTam, const char* psRegistros) override;
  int PP_TableLoadEnd() override;
  int PP_GetTimeStamp(int iIdRede, char* psTimeStamp) override;
  void ObtemFuncoes(FuncoesPinvex* pFuncoes, void** phPinvex) override;
  bool PinpadAberto() override;
  int UltimoErro() override;
  bool CartaoChipContato() override;
  int FabricantePinpad() override;
  int Configura(std::string sDiretorio, VPrintDeb* pTrace, VGravadorPinpad* pGravador, char cOpcao) override;
  int Configura2(std::string sDiretorio, VPrintDeb* pTrace, VGravadorPinpad* pGravador, char cOpcao) override;
  int Reservado() override;

 private:
  // The start of every PP_ operation: the flow header, the reset of the last display text when the
  // operation resets it, and the check that Pinvex offers the function the operation calls. False when it
  // does not: 15 is then the last error and nothing else happens.
  bool Inicia(const Operacao& stOperacao, bool bReiniciaDisplay, const void* pFuncaoPinvex);
  // The flow header alone: "Fluxo " + source + ":" + line + ":" + "CTessaly::" + name + " ", at level 8.
  void Fluxo(const Operacao& stOperacao);
  // The end of every PP_ operation: a non-zero result becomes the last error.
  int Conclui(int iRetorno);
  // Terminates a notification that Pinvex left in the host's buffer (it fills exactly 32 characters).
  static void TerminaNotificacao(int iRetorno, char* psMsgNotify);
  // Calls fChamada with a work area of the size Pinvex may fill instead of the host's area, and hands the
  // host at most the iTamanho characters its area is documented to hold; what the answer does not reach
  // stays as the host left it. A PIN pad that answers more than its command's format cannot write past
  // the host's area, whatever Pinvex copies. psSaida may be null.
  template <class Chamada>
  static int PelaAreaDeTrabalho(char* psSaida, std::size_t iTamanho, Chamada fChamada);

  void TraceLeituraCartao(const PP_GETCARD_PARAM& stCartao);
  void TraceGoOnChip(const PP_STARTGOONCHIP_PARAM& stEntrada);
  void TraceSaidaGoOnChip(const PP_GOONCHIP_PARAM& stSaida, const std::string& sBit55);
  void TraceStartGetPIN(const PP_STARTGETPIN_PARAM& stEntrada);
  void TraceGenericCmd(const PP_STARTGENERICCMD& stEntrada);
  void TraceInfo(const char* psInput, const PP_GETINFO_PARAM& stInfo);
  void TraceEvento(const PP_CHECKEVENT_PARAM& stEvento);
  int ChamaGetInfo(const char* psInput, PP_GETINFO_PARAM* stOutput);

  int iUltimoErro = 0;
  char sTipoCartao[3] = {' ', ' ', '\0'};
  std::string sFabricante;
  std::string sUltimoDisplay{MARCA_DISPLAY_REINICIADO};
  bool bAberto = false;
  std::string sDiretorio;
  char cOpcao = 0;
  VPrintDeb* pTrace = nullptr;
  VGravadorPinpad* pGravador = nullptr;
  std::unique_ptr<CargaPinvex> hPinvex;
};

template <class Chamada>
int CTessaly::PelaAreaDeTrabalho(char* psSaida, std::size_t iTamanho, Chamada fChamada) {
  std::array<char, TAM_AREA_RESPOSTA> acTrabalho{};
  if (psSaida) std::memcpy(acTrabalho.data(), psSaida, iTamanho);
  const int iRetorno = fChamada(acTrabalho.data());
  if (psSaida) std::memcpy(psSaida, acTrabalho.data(), iTamanho);
  return iRetorno;
}

}  // namespace tessaly
