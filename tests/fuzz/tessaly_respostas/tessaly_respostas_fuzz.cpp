// The PIN pad object cutting Pinvex's answers, and the answers its call recorder replays, into the host's
// records and areas.
//
// The object is bound to the Pinvex stand-in of its unit tests, which copies into the object's areas what
// it is told to, as Pinvex does: at most 999 characters (a three-digit length), and a 32-character
// notification. Every host record and area is a heap area of exactly its documented size, so that ASan
// sees a write past it; the texts the object allocates for the host are read whole and released.
//
// Input: byte 0 picks the operation and whether the recorder replays (bit 7); byte 1 is the return code
// (0, 1, 2 or an error); the rest is the answer (up to 0xFF) and then the notification text. When the
// recorder replays, the answer is the recorded data as it is, separators included.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Comum/VPrintDeb.h"
#include "DLL/Tessaly/CTessaly.h"
#include "DLL/Tessaly/RegistrosTessaly.h"
#include "DLL/Tessaly/Tessaly.h"
#include "DLL/Tessaly/VGravadorPinpad.h"
#include "plataforma/biblioteca.h"
#include "tests/Tessaly/pinvex_espiao.h"
#include "tests/Tessaly/trace_que_so_formata.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

constexpr std::size_t kMaxPinvex = 999;
constexpr std::size_t kTamNotificacao = 33;  // 32 of text and a terminator
constexpr std::uint8_t kMarca = 0xA5;

// A recorder that records, or replays one answer given by the input.
class GravadorFuzz final : public VGravadorPinpad {
 public:
  bool EmReproducao() override { return bReproduzindo; }
  void FalhaReproducao() override {}
  void OperacaoDoHost() override {}
  void GravaChamada(std::string, std::string, std::string, std::string, std::string sDados) override {
    iBytes += sDados.size();
  }
  int ReproduzChamada(std::string, std::string, std::string, std::string& sRetorno, std::string& sDados) override {
    sRetorno = this->sRetorno;
    sDados = this->sDados;
    return 0;
  }
  bool bReproduzindo = false;
  std::string sRetorno, sDados;
  std::size_t iBytes = 0;
};

struct Ambiente {
  Ambiente() {
    std::string sErro;
    pEspiao = plataforma::BibliotecaDinamica::Carregar(PINVEX_ESPIAO, sErro);
    TEF_FUZZ_VERIFICA(pEspiao != nullptr, "the Pinvex stand-in did not load");
    auto pEstado = reinterpret_cast<testetessaly::FuncaoEstadoEspiao>(pEspiao->Funcao(testetessaly::NOME_ESTADO_ESPIAO));
    TEF_FUZZ_VERIFICA(pEstado != nullptr, "the stand-in has no state");
    pEstadoEspiao = pEstado();
    pinpad = std::make_unique<tessaly::CTessaly>(PINVEX_ESPIAO);
    pinpad->Configura("C:\\LOJA", &trace, &gravador, 0);
  }
  std::unique_ptr<plataforma::BibliotecaDinamica> pEspiao;
  testetessaly::EstadoEspiao* pEstadoEspiao = nullptr;
  TraceQueSoFormata trace{"C:\\TEF\\"};
  GravadorFuzz gravador;
  std::unique_ptr<tessaly::CTessaly> pinpad;
};

Ambiente& Amb() {
  static Ambiente stAmbiente;
  return stAmbiente;
}

// A host area of exactly iTam bytes, marked, that may be checked for writes past a length.
struct Area {
  explicit Area(std::size_t iTam, std::uint8_t cInicial = kMarca) : iTamanho(iTam), pc(std::make_unique<char[]>(iTam)) {
    std::memset(pc.get(), cInicial, iTam);
  }
  bool IntactaDesde(std::size_t iDe) const {
    return std::all_of(pc.get() + std::min(iDe, iTamanho), pc.get() + iTamanho,
                       [](char c) { return static_cast<std::uint8_t>(c) == kMarca; });
  }
  std::size_t iTamanho;
  std::unique_ptr<char[]> pc;
};

template <class Registro>
std::unique_ptr<Registro> RegistroNoHeap() {
  auto p = std::make_unique<Registro>();
  std::memset(p.get(), kMarca, sizeof(Registro));
  return p;
}

// A notification area, after any result, holds a terminated text within its 33 characters.
void VerificaNotificacao(const Area& aviso) {
  TEF_FUZZ_VERIFICA(std::memchr(aviso.pc.get(), '\0', aviso.iTamanho) != nullptr || aviso.IntactaDesde(0),
                    "notification area left without a terminator");
}

// A text handed to the host: released with the library's own function.
void VerificaTexto(char* pcTexto, int iTamanho, int iFator) {
  if (pcTexto == nullptr) return;
  TEF_FUZZ_VERIFICA(iTamanho >= 0, "negative length of a text handed over");
  // The PIN pad's bytes pass as they are (a zero among them included): the text is the characters its
  // length says and a terminator after them, all within what was allocated.
  const std::size_t iCaracteres = static_cast<std::size_t>(iTamanho) * iFator;
  const std::string sTexto(pcTexto, iCaracteres + 1);
  TEF_FUZZ_VERIFICA(sTexto.back() == '\0', "text handed over not terminated after its length");
  _LiberaTexto(pcTexto);
}

template <class Registro>
Registro RegistroDeZeros() {
  Registro r;
  std::memset(&r, '0', sizeof r);
  return r;
}

void Executar(std::uint8_t cOperacao) {
  auto& pinpad = *Amb().pinpad;
  switch (cOperacao % 12) {
    case 0: {
      auto pCartao = RegistroNoHeap<PP_GETCARD_PARAM>();
      Area dados(kMaxPinvex);
      Area aviso(kTamNotificacao);
      int iTam = -7;
      pinpad.PP_GetCard(pCartao.get(), &iTam, dados.pc.get(), 0, aviso.pc.get());
      if (iTam != -7) {
        TEF_FUZZ_VERIFICA(iTam >= 0 && iTam <= static_cast<int>(kMaxPinvex), "acquirer data length out of its area");
        TEF_FUZZ_VERIFICA(dados.IntactaDesde(static_cast<std::size_t>(iTam)), "acquirer data written past its length");
      }
      VerificaNotificacao(aviso);
      break;
    }
    case 1: {
      auto pSaida = RegistroNoHeap<PP_GOONCHIP_PARAM>();
      Area aviso(kTamNotificacao);
      int iTam55 = 0, iTamDados = 0;
      char* pc55 = nullptr;
      char* pcDados = nullptr;
      const int iRet = pinpad.PP_GoOnChip(pSaida.get(), &iTam55, &pc55, &iTamDados, &pcDados, aviso.pc.get());
      VerificaNotificacao(aviso);
      if (iRet == 0) TEF_FUZZ_VERIFICA(iTamDados == 0 && pcDados == nullptr, "acquirer data after the chip step");
      VerificaTexto(pc55, iTam55, 1);
      break;
    }
    case 2: {
      int iDecisao = 0, iTamReq = 0, iTamScripts = 0;
      char* pcReq = nullptr;
      char* pcScripts = nullptr;
      pinpad.PP_FinishChip(RegistroDeZeros<PP_FINISHCHIP_PARAM>(), 0, nullptr, 0, nullptr, 0, nullptr, &iDecisao,
                           &iTamReq, &pcReq, &iTamScripts, &pcScripts);
      VerificaTexto(pcReq, iTamReq, 2);
      VerificaTexto(pcScripts, iTamScripts, 2);
      break;
    }
    case 3: {
      auto pSenha = RegistroNoHeap<PP_GETPIN_PARAM>();
      Area aviso(kTamNotificacao);
      pinpad.PP_GetPIN(pSenha.get(), aviso.pc.get());
      VerificaNotificacao(aviso);
      break;
    }
    case 4: {
      auto pSaida = RegistroNoHeap<PP_GENERICCMD>();
      Area aviso(kTamNotificacao);
      pinpad.PP_GenericCmd(pSaida.get(), aviso.pc.get());
      VerificaNotificacao(aviso);
      break;
    }
    case 5: {
      auto pInfo = RegistroNoHeap<PP_GETINFO_PARAM>();
      pinpad.PP_GetInfo("00", pInfo.get());
      break;
    }
    case 6: {
      auto pEvento = RegistroNoHeap<PP_CHECKEVENT_PARAM>();
      pinpad.PP_CheckEvent(pEvento.get());
      break;
    }
    case 7: {
      Area saida(TAM_SAIDA_DEFINEWKPAN);
      pinpad.PP_DefineWKPAN(RegistroDeZeros<PP_DEFINEWKPAN_PARAM>(), saida.pc.get());
      break;
    }
    // The host's areas of exactly their documented size, whatever Pinvex writes into its own; the direct
    // chip command's answer, of no documented size, takes what a response can carry.
    case 8: {
      Area saida(kMaxPinvex);
      auto stPedido = RegistroDeZeros<PP_CHIPDIRECT_PARAM>();
      pinpad.PP_ChipDirect(stPedido, saida.pc.get());
      break;
    }
    case 9: {
      Area saida(TAM_SAIDA_TIMESTAMP);
      pinpad.PP_GetTimeStamp(1, saida.pc.get());
      break;
    }
    case 10: {
      Area saida(TAM_SAIDA_ENCRYPTBUFFER);
      pinpad.PP_EncryptBuffer(RegistroDeZeros<PP_ENCRYPTBUFFER_PARAM>(), saida.pc.get());
      break;
    }
    default: {
      Area saida(TAM_SAIDA_GETDUKPT);
      pinpad.PP_GetDUKPT(RegistroDeZeros<PP_GETDUKPT_PARAM>(), saida.pc.get());
      break;
    }
  }
}

const char* const kFuncoes[] = {"PP_GetCard",      "PP_GoOnChip",      "PP_FinishChip",    "PP_GetPIN",
                                "PP_GenericCmd",   "PP_GetInfo",       "PP_CheckEvent",    "PP_DefineWKPAN",
                                "PP_ChipDirect",   "PP_GetTimeStamp",  "PP_EncryptBuffer", "PP_GetDUKPT"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 2) return 0;
  auto& amb = Amb();
  const std::uint8_t cOperacao = pDados[0] & 0x7F;
  const bool bReproduz = (pDados[0] & 0x80) != 0;
  int iRetorno = pDados[1] % 4 == 3 ? 31 : pDados[1] % 4;
  // PP_GetInfo tries again after a pause when the PIN pad fails: only its success is fuzzed, to keep
  // the run free of sleeps.
  if (cOperacao % 12 == 5) iRetorno = 0;
  const std::string sResto(pDados + 2, pDados + iTam);

  amb.pEstadoEspiao->Limpar();
  amb.gravador.bReproduzindo = bReproduz;
  if (bReproduz) {
    amb.gravador.sRetorno = std::to_string(iRetorno);
    amb.gravador.sDados = sResto;
  } else {
    const std::size_t iFim = std::min(sResto.find('\xFF'), sResto.size());
    testetessaly::RespostaEspiao stResposta;
    stResposta.iRetorno = iRetorno;
    stResposta.sSaida = sResto.substr(0, std::min(iFim, kMaxPinvex));
    if (iFim < sResto.size()) stResposta.sNotificacao = sResto.substr(iFim + 1, 32);
    amb.pEstadoEspiao->Responder(kFuncoes[cOperacao % 12], stResposta);
  }
  Executar(cOperacao);
  return 0;
}
