// The stand-in for Pinvex (pinvex_espiao.h). Built twice: whole, and without the key functions
// (ESPIAO_SEM_TECLAS) to stand for a Pinvex that lacks some of its exports.
#include "tests/Tessaly/pinvex_espiao.h"

#include <cstring>

#include "DLL/Pinvex/Pinvex.h"

using namespace testetessaly;

namespace {

// Answers each exported PP_ function from a script and keeps a log of the calls, so a test can
// check what was passed without a real PIN pad. An export turns its input into strings and hands
// them to Registra, which logs the call and then plays the oldest answer queued under that
// function's name. Log and queues live in one static object, built on first use and shared by all
// exports. A test has to queue its answers before the call that should receive them.
EstadoEspiao& Estado() {
  static EstadoEspiao stEstado;
  return stEstado;
}

// Does no checking: the characters must be iDigitos decimal digits. "012" with 3 goes 0, 1, 12.
int Numero(const char* pc, int iDigitos) {
  int i = 0;
  for (int k = 0; k < iDigitos; ++k) i = i * 10 + (pc[k] - '0');
  return i;
}

// Keeps zero bytes inside the area, so all iTam bytes must be readable. The marker tells a null
// pointer from an empty text.
std::string Bytes(const char* pc, std::size_t iTam) { return pc ? std::string(pc, iTam) : std::string("<nulo>"); }
std::string Texto(const char* pc) { return pc ? std::string(pc) : std::string("<nulo>"); }

int Registra(const char* pcFuncao, std::vector<std::string> vsArgumentos, char* pcSaida = nullptr,
             char* pcNotificacao = nullptr) {
  auto& stEstado = Estado();
  // Logged before the queue is looked at, so a call with no answer waiting is still seen by the
  // test.
  stEstado.vChamadas.push_back({pcFuncao, std::move(vsArgumentos)});
  auto& fila = stEstado.mRespostas[pcFuncao];
  if (fila.empty()) return 0;
  // A copy, because pop_front destroys the element and the fields are read after it.
  const RespostaEspiao stResposta = fila.front();
  fila.pop_front();
  // The length comes from the queued text, so the caller's area must hold at least that much;
  // bytes beyond it stay as they were.
  if (pcSaida) std::memcpy(pcSaida, stResposta.sSaida.data(), stResposta.sSaida.size());
  if (pcNotificacao && stResposta.iRetorno == 2) {
    std::string s = stResposta.sNotificacao;
    // Brings the text to exactly 32 characters: 6 gain 26 blanks, and 40 lose the last 8.
    s.resize(32, ' ');
    std::memcpy(pcNotificacao, s.data(), 32);
  }
  return stResposta.iRetorno;
}

}  // namespace

// The unmangled name is what lets a lookup by NOME_ESTADO_ESPIAO find it. The pointer is to the
// library's own static, so the caller must not delete it.
extern "C" __attribute__((visibility("default"))) EstadoEspiao* EspiaoPinvex() { return &Estado(); }

TEF_EXPORTA int TEF_CHAMADA PP_Open(const char* pc) { return Registra("PP_Open", {Bytes(pc, 805)}); }
TEF_EXPORTA int TEF_CHAMADA PP_Close(const char* pc) { return Registra("PP_Close", {Bytes(pc, 32)}); }
TEF_EXPORTA int TEF_CHAMADA PP_Abort() { return Registra("PP_Abort", {}); }
TEF_EXPORTA int TEF_CHAMADA PP_Display(const char* pc) { return Registra("PP_Display", {Bytes(pc, 32)}); }
TEF_EXPORTA int TEF_CHAMADA PP_EncryptBuffer(const char* pc, char* pcSaida) {
  return Registra("PP_EncryptBuffer", {Bytes(pc, 51)}, pcSaida);
}
TEF_EXPORTA int TEF_CHAMADA PP_GetDUKPT(const char* pc, char* pcSaida) { return Registra("PP_GetDUKPT", {Bytes(pc, 3)}, pcSaida); }
TEF_EXPORTA int TEF_CHAMADA PP_FinishChip(const char* pc, const char* pcTags, char* pcSaida) {
  return Registra("PP_FinishChip", {Texto(pc), Texto(pcTags)}, pcSaida);
}
TEF_EXPORTA int TEF_CHAMADA PP_ChangeParameter(const char* pc) {
  // The two leading digits count pairs of characters: "03" gives 2 + 2 * 3 = 8 bytes logged.
  return Registra("PP_ChangeParameter", {Bytes(pc, 2 + 2 * Numero(pc, 2))});
}
TEF_EXPORTA int TEF_CHAMADA PP_DefineWKPAN(const char* pc, char* pcSaida) {
  // The first character picks the request's length, so pc must not be null.
  return Registra("PP_DefineWKPAN", {Bytes(pc, pc[0] == '1' ? 36 : 263)}, pcSaida);
}
// The request text, then what stands where Pinvex reads the PIN block format and the display message.
TEF_EXPORTA int TEF_CHAMADA PP_ChipDirect(const char* pc, char* pcSaida) {
  // The fixed offsets need an area of at least 2038 bytes, however short the text at its start.
  return Registra("PP_ChipDirect", {Texto(pc), Bytes(pc + 2005, 1), Bytes(pc + 2006, 32)}, pcSaida);
}
TEF_EXPORTA int TEF_CHAMADA PP_GetInfo(const char* pc, char* pcSaida) { return Registra("PP_GetInfo", {Bytes(pc, 2)}, pcSaida); }
TEF_EXPORTA int TEF_CHAMADA PP_DisplayEx(const char* pc) { return Registra("PP_DisplayEx", {Texto(pc)}); }
TEF_EXPORTA int TEF_CHAMADA PP_TableLoadInit(const char* pc) { return Registra("PP_TableLoadInit", {Bytes(pc, 12)}); }
TEF_EXPORTA int TEF_CHAMADA PP_TableLoadRec(const char* pc) { return Registra("PP_TableLoadRec", {Texto(pc)}); }
TEF_EXPORTA int TEF_CHAMADA PP_TableLoadEnd() { return Registra("PP_TableLoadEnd", {}); }
TEF_EXPORTA int TEF_CHAMADA PP_GetTimeStamp(const char* pc, char* pcSaida) {
  return Registra("PP_GetTimeStamp", {Texto(pc)}, pcSaida);
}
#ifndef ESPIAO_SEM_TECLAS
TEF_EXPORTA int TEF_CHAMADA PP_StartGetKey() { return Registra("PP_StartGetKey", {}); }
TEF_EXPORTA int TEF_CHAMADA PP_GetKey() { return Registra("PP_GetKey", {}); }
#endif
TEF_EXPORTA int TEF_CHAMADA PP_StartGetPIN(const char* pc) { return Registra("PP_StartGetPIN", {Bytes(pc, 381)}); }
TEF_EXPORTA int TEF_CHAMADA PP_GetPIN(char* pcSaida, char* pcNotificacao) {
  return Registra("PP_GetPIN", {}, pcSaida, pcNotificacao);
}
TEF_EXPORTA int TEF_CHAMADA PP_StartRemoveCard(const char* pc) { return Registra("PP_StartRemoveCard", {Bytes(pc, 32)}); }
TEF_EXPORTA int TEF_CHAMADA PP_RemoveCard() { return Registra("PP_RemoveCard", {}); }
// The context is the host's pointer to its connection parameters.
TEF_EXPORTA int TEF_CHAMADA PP_StartGetCard(std::intptr_t iContexto, const char* pc) {
  // A zero context is logged as the null marker; any other value must be the address of a
  // zero-terminated text.
  return Registra("PP_StartGetCard", {Texto(reinterpret_cast<const char*>(iContexto)), Texto(pc)});
}
TEF_EXPORTA int TEF_CHAMADA PP_GetCard(char* pcSaida, int iParametro, char* pcNotificacao) {
  return Registra("PP_GetCard", {std::to_string(iParametro)}, pcSaida, pcNotificacao);
}
TEF_EXPORTA int TEF_CHAMADA PP_ResumeGetCard() { return Registra("PP_ResumeGetCard", {}); }
TEF_EXPORTA int TEF_CHAMADA PP_StartGoOnChip(const char* pc, const char* pcTags1, const char* pcTags2) {
  return Registra("PP_StartGoOnChip", {Bytes(pc, 1085), Texto(pcTags1), Texto(pcTags2)});
}
TEF_EXPORTA int TEF_CHAMADA PP_GoOnChip(char* pcSaida, char* pcNotificacao) {
  return Registra("PP_GoOnChip", {}, pcSaida, pcNotificacao);
}
TEF_EXPORTA int TEF_CHAMADA PP_StartCheckEvent(const char* pc) { return Registra("PP_StartCheckEvent", {Bytes(pc, 4)}); }
// Has no notification area, so an answer of 2 leaves its sNotificacao unused.
TEF_EXPORTA int TEF_CHAMADA PP_CheckEvent(char* pcSaida) { return Registra("PP_CheckEvent", {}, pcSaida); }
TEF_EXPORTA int TEF_CHAMADA PP_StartGenericCmd(const char* pc) {
  // Three digits at offset 2 give the data length after a 5-character header: "012" there logs 17
  // bytes.
  return Registra("PP_StartGenericCmd", {Bytes(pc, 5 + Numero(pc + 2, 3))});
}
TEF_EXPORTA int TEF_CHAMADA PP_GenericCmd(char* pcSaida, char* pcNotificacao) {
  return Registra("PP_GenericCmd", {}, pcSaida, pcNotificacao);
}
