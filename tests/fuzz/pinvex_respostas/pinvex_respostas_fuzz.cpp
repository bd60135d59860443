// The PIN pad's answers cut into the caller's areas by every export that returns data, blocking ones and
// start/poll pairs alike; and the records that the table update takes from a table source.
//
// The library runs whole, its I/O thread included, on a pseudo-terminal whose reads and writes go through
// the replaceable system call table to a PIN pad made here: it acknowledges every frame, confirms every
// cancel, and answers with the responses that the input gives. The caller's areas are heap areas of exactly
// the size each export promises to stay within (the documented size of its area, at most the 999
// characters a three-digit length can say; 32 for a notification), filled with a mark, so that ASan sees a
// write past them and the mark shows any write beyond what the answer brought.
//
// Input: byte 0 picks the export (or the table source); byte 1 is the integer of PP_GetCard; the rest is
// a list of responses separated by 0xFF, each led by one byte that makes it an answer to the export's own
// mnemonic (0), a notification (1) or leaves it as it is (2). A blocking export's last response is always
// its own (it would otherwise wait for it until its time limit).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "DLL/Pinvex/Atualizatabelas.h"
#include "DLL/Pinvex/Enquadramento.h"
#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/EstadoLink.h"
#include "DLL/Pinvex/Execucao.h"
#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Pinvex/Registro.h"
#include "DLL/Pinvex/Retornos.h"
#include "plataforma/chamadas_sistema.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

constexpr std::size_t kTamNotificacao = 32;
constexpr std::uint8_t kMarca = 0xA5;
constexpr std::size_t kMaxRespostas = 8;  // fewer than the queue's slots
constexpr std::size_t kPosStatus = 3;
constexpr std::size_t kPosTamanho = 6;
constexpr std::size_t kPosDados = 9;

// ---- The PIN pad on the other side of the line -------------------------------------------------------

struct Linha {
  std::mutex mutex;
  std::string sCaminho;               // the port's link; the descriptor opened on it is the line
  int iDescritor = -1;
  std::deque<std::uint8_t> dBytes;    // what the PIN pad sent and the library did not read yet
  std::vector<std::string> vsAuto;    // responses sent after the ACK of the next frame
  int iMestre = -1;
  std::string sPasta;
};

Linha& LinhaFalsa() {
  static Linha stLinha;
  return stLinha;
}

plataforma::ChamadasSistema g_stOriginais;

std::string Quadro(const std::string& sPayload) {
  std::vector<std::uint8_t> ac(sPayload.begin(), sPayload.end());
  ac.resize(sPayload.size() + pinvex::TAM_MOLDURA);
  const std::size_t iTam = pinvex::EnquadrarRegistro(ac.data(), sPayload.size());
  return std::string(ac.begin(), ac.begin() + static_cast<long>(iTam));
}

void Enviar(Linha& l, const std::string& sBytes) { l.dBytes.insert(l.dBytes.end(), sBytes.begin(), sBytes.end()); }

int Abrir(const char* pcCaminho, int iModo, unsigned iPermissoes) {
  const int iDescritor = g_stOriginais.pAbrir(pcCaminho, iModo, iPermissoes);
  auto& l = LinhaFalsa();
  std::lock_guard trava(l.mutex);
  if (iDescritor >= 0 && l.sCaminho == pcCaminho) l.iDescritor = iDescritor;
  return iDescritor;
}

long Ler(int iDescritor, void* pDestino, std::size_t iMax) {
  auto& l = LinhaFalsa();
  {
    std::lock_guard trava(l.mutex);
    if (iDescritor == l.iDescritor) {
      std::size_t i = 0;
      for (; i < iMax && !l.dBytes.empty(); ++i) {
        static_cast<std::uint8_t*>(pDestino)[i] = l.dBytes.front();
        l.dBytes.pop_front();
      }
      return static_cast<long>(i);
    }
  }
  return g_stOriginais.pLer(iDescritor, pDestino, iMax);
}

long Escrever(int iDescritor, const void* pOrigem, std::size_t iTamanho) {
  auto& l = LinhaFalsa();
  {
    std::lock_guard trava(l.mutex);
    if (iDescritor == l.iDescritor) {
      const auto* pc = static_cast<const std::uint8_t*>(pOrigem);
      if (iTamanho == 1 && pc[0] == pinvex::CAN) {
        Enviar(l, std::string(1, static_cast<char>(pinvex::EOT)));
      } else if (iTamanho > 0 && pc[0] == pinvex::SYN) {
        Enviar(l, std::string(1, static_cast<char>(pinvex::ACK)));
        for (const auto& s : l.vsAuto) Enviar(l, Quadro(s));
        l.vsAuto.clear();
      }
      return static_cast<long>(iTamanho);
    }
  }
  return g_stOriginais.pEscrever(iDescritor, pOrigem, iTamanho);
}

// Waits until the I/O thread has queued the next response the PIN pad sent. The PIN pad puts its bytes on
// the line only while the I/O thread writes to it, and the thread reads them all before it waits on the
// line again, so a response is always on its way.
void AguardarNaFila() {
  auto& stLink = pinvex::Link();
  TEF_FUZZ_VERIFICA(stLink.sinalChamador.AguardarPor([&] { return !stLink.fila.Vazia(); }, 2000),
                    "a good frame never reached the response queue");
}

void Encerrar() {
  LinhaFalsa().vsAuto = {"CLO000000"};
  PP_Close("                                ");
  auto& l = LinhaFalsa();
  if (l.iMestre >= 0) close(l.iMestre);
  std::error_code erro;
  if (!l.sPasta.empty()) std::filesystem::remove_all(l.sPasta, erro);
  plataforma::RestaurarChamadas();
}

void Preparar() {
  auto& l = LinhaFalsa();
  char acPasta[] = "/tmp/fuzz_pinvex_XXXXXX";
  TEF_FUZZ_VERIFICA(mkdtemp(acPasta) != nullptr, "no temporary folder");
  l.sPasta = acPasta;
  l.iMestre = posix_openpt(O_RDWR | O_NOCTTY);
  TEF_FUZZ_VERIFICA(l.iMestre >= 0 && grantpt(l.iMestre) == 0 && unlockpt(l.iMestre) == 0, "no pseudo-terminal");
  l.sCaminho = l.sPasta + "/COM1";
  TEF_FUZZ_VERIFICA(symlink(ptsname(l.iMestre), l.sCaminho.c_str()) == 0, "no link to the pseudo-terminal");
  setenv("PORTAS_SERIAIS", l.sPasta.c_str(), 1);
  setenv("WINDIR", l.sPasta.c_str(), 1);  // no Pinvex.ini: no table source, the default time limits

  g_stOriginais = plataforma::ChamadasOriginais();
  plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pAbrir, &Abrir);
  plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pLer, &Ler);
  plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pEscrever, &Escrever);
  LinhaFalsa().vsAuto = {"OPN000000"};
  const char acPlano[3] = {'0', '1', '\0'};
  TEF_FUZZ_VERIFICA(PP_Open(acPlano) == pinvex::RET_OK, "PP_Open failed on the fake line");
  std::atexit(Encerrar);
}

// ---- The caller's areas --------------------------------------------------------------------------------

struct Area {
  explicit Area(std::size_t iTam) : iTamanho(iTam), pc(std::make_unique<char[]>(iTam)) {
    std::memset(pc.get(), kMarca, iTam);
  }
  bool Intacta(std::size_t iDe = 0) const {
    return std::all_of(pc.get() + iDe, pc.get() + iTamanho, [](char c) { return static_cast<std::uint8_t>(c) == kMarca; });
  }
  std::size_t iTamanho;
  std::unique_ptr<char[]> pc;
};

// The byte at iPos of a response as the library reads it from its zero-filled command buffer.
char Byte(const std::string& s, std::size_t iPos) { return iPos < s.size() ? s[iPos] : '\0'; }
std::string Trecho(const std::string& s, std::size_t iPos, std::size_t iTam) {
  std::string r;
  for (std::size_t i = 0; i < iTam; ++i) r += Byte(s, iPos + i);
  return r;
}
int Numero(const std::string& s, std::size_t iPos) { return pinvex::LerNumero(Trecho(s, iPos, 3).data(), 3); }

// How many characters of the answer's data the caller's area gets: what the length field says, as far
// as it arrived and as far as the area goes.
std::size_t TamanhoCopiado(const std::string& sResposta, const Area& area) {
  const std::size_t iChegou = sResposta.size() > kPosDados ? sResposta.size() - kPosDados : 0;
  return std::min({static_cast<std::size_t>(std::clamp(Numero(sResposta, kPosTamanho), 0, 999)), iChegou,
                   area.iTamanho});
}

// After status 0 the area holds those characters, and nothing after them changed.
void VerificaDados(const std::string& sResposta, const Area& area) {
  const std::size_t iTam = TamanhoCopiado(sResposta, area);
  TEF_FUZZ_VERIFICA(std::memcmp(area.pc.get(), Trecho(sResposta, kPosDados, iTam).data(), iTam) == 0,
                    "output area does not hold the answer's data");
  TEF_FUZZ_VERIFICA(area.Intacta(iTam), "output area written past the answer's data");
}

// A notification fills exactly the 32 characters: its text, then blanks.
void VerificaNotificacao(const std::string& sResposta, const Area& area) {
  const std::size_t iTam = static_cast<std::size_t>(std::clamp(Numero(sResposta, kPosTamanho), 0, 32));
  std::string sEsperado = Trecho(sResposta, kPosDados, iTam);
  sEsperado.resize(kTamNotificacao, ' ');
  TEF_FUZZ_VERIFICA(std::memcmp(area.pc.get(), sEsperado.data(), kTamNotificacao) == 0,
                    "notification area not filled as the notification says");
}

bool EhDoMnemonico(const std::string& s, std::string_view sMnemonico) {
  return s.size() >= 6 && s.compare(0, 3, sMnemonico) == 0;
}

// ---- The exports ---------------------------------------------------------------------------------------

// Inputs that the commands take, each within the limits of a good caller.
const char kMensagem[] = "                                ";
const std::string kEntradaGetPin = std::string(56, '0') + "0";
const std::string kEntradaGetCard = "0199000000001234261214153000" "2612140001" "00";
const std::string kEntradaGoOnChip = std::string(83, '0') + "000";
const char kTagsVazias[] = "000";
const std::string kEntradaFinishChip = "0000000000";
const std::string kEntradaEncrypt(51, '0');
const std::string kEntradaWkpan = "1" + std::string(35, '0');
const std::string kEntradaChipDirect = "01" + std::string(2100, '0');

struct Bloqueante {
  const char* pcMnemonico;
  std::function<int(char*)> fChamar;
};

const std::vector<Bloqueante>& Bloqueantes() {
  static const std::vector<Bloqueante> v = {
      {"ENB", [](char* p) { return PP_EncryptBuffer(kEntradaEncrypt.c_str(), p); }},
      {"GDU", [](char* p) { return PP_GetDUKPT("000", p); }},
      {"FNC", [](char* p) { return PP_FinishChip(kEntradaFinishChip.c_str(), kTagsVazias, p); }},
      {"DWK", [](char* p) { return PP_DefineWKPAN(kEntradaWkpan.c_str(), p); }},
      {"CHP", [](char* p) { return PP_ChipDirect(kEntradaChipDirect.c_str(), p); }},
      {"GIN", [](char* p) { return PP_GetInfo("00", p); }},
      {"GTS", [](char* p) { return PP_GetTimeStamp("00", p); }},
  };
  return v;
}

struct Consulta {
  const char* pcMnemonico;
  std::function<int()> fIniciar;
  // Output area and notification area; either may go unused (null).
  std::function<int(char*, int, char*)> fConsultar;
  bool bSaida;
  bool bNotificacao;
};

const std::vector<Consulta>& Consultas() {
  static const std::vector<Consulta> v = {
      {"GKY", [] { return PP_StartGetKey(); }, [](char*, int, char*) { return PP_GetKey(); }, false, false},
      {"GPN", [] { return PP_StartGetPIN(kEntradaGetPin.c_str()); },
       [](char* s, int, char* n) { return PP_GetPIN(s, n); }, true, true},
      {"RMC", [] { return PP_StartRemoveCard(kMensagem); }, [](char*, int, char*) { return PP_RemoveCard(); }, false,
       false},
      {"GCR", [] { return PP_StartGetCard(1, kEntradaGetCard.c_str()); },
       [](char* s, int i, char* n) { return PP_GetCard(s, i, n); }, true, true},
      {"GOC", [] { return PP_StartGoOnChip(kEntradaGoOnChip.c_str(), kTagsVazias, kTagsVazias); },
       [](char* s, int, char* n) { return PP_GoOnChip(s, n); }, true, true},
      {"CKE", [] { return PP_StartCheckEvent("000"); }, [](char* s, int, char*) { return PP_CheckEvent(s); }, true,
       false},
      {"GEN", [] { return PP_StartGenericCmd("00000"); }, [](char* s, int, char* n) { return PP_GenericCmd(s, n); },
       true, true},
  };
  return v;
}

// The responses of the input, each made into an answer to sMnemonico, a notification or left as it is.
std::vector<std::string> Respostas(const std::uint8_t* pDados, std::size_t iTam, std::string_view sMnemonico,
                                   bool bUltimaPropria) {
  std::vector<std::string> vs;
  const std::uint8_t* p = pDados;
  const std::uint8_t* pFim = pDados + iTam;
  while (p < pFim && vs.size() < kMaxRespostas) {
    const std::uint8_t* pSeparador = std::find(p, pFim, 0xFF);
    std::string s(p, pSeparador);
    p = pSeparador == pFim ? pFim : pSeparador + 1;
    int iForma = 2;
    if (!s.empty()) {
      iForma = static_cast<std::uint8_t>(s[0]) % 3;
      s.erase(0, 1);
    }
    if (iForma == 0) s.insert(0, sMnemonico);
    if (iForma == 1) s.insert(0, "NTM");
    vs.push_back(std::move(s));
    // A blocking export ends at its own answer: nothing after it would be taken.
    if (bUltimaPropria && EhDoMnemonico(vs.back(), sMnemonico)) break;
  }
  if (bUltimaPropria && (vs.empty() || !EhDoMnemonico(vs.back(), sMnemonico))) {
    if (vs.size() == kMaxRespostas) vs.pop_back();
    vs.push_back(std::string(sMnemonico));
  }
  for (auto& s : vs) {
    // The PIN pad's payloads are printable (an ETB would end the frame early) and fit a queue slot.
    std::replace(s.begin(), s.end(), static_cast<char>(pinvex::ETB), '?');
    s.resize(std::min(s.size(), std::size_t{4096}));
  }
  if (bUltimaPropria && vs.back().size() < 6) vs.back().resize(6, '0');
  return vs;
}

void FuzzBloqueante(const Bloqueante& b, const std::uint8_t* pDados, std::size_t iTam) {
  const auto vsRespostas = Respostas(pDados, iTam, b.pcMnemonico, true);
  {
    auto& l = LinhaFalsa();
    std::lock_guard trava(l.mutex);
    l.vsAuto = vsRespostas;
  }
  auto& acInfo = pinvex::Biblioteca().acInfoPinpad;
  std::memcpy(acInfo.data(), "ANTERIOR", 9);
  const auto acInfoAntes = acInfo;

  Area saida(pinvex::TamanhoMaximoSaida(b.pcMnemonico));
  const int iRet = b.fChamar(saida.pc.get());
  const std::string& sPropria = vsRespostas.back();
  const int iStatus = Numero(sPropria, kPosStatus);
  TEF_FUZZ_VERIFICA(iRet == iStatus, "blocking export did not return the PIN pad's status");
  TEF_FUZZ_VERIFICA(pinvex::Link().fila.Vazia(), "responses left in the queue");
  if (iRet != pinvex::RET_OK) {
    TEF_FUZZ_VERIFICA(saida.Intacta(), "output area written after a status other than 0");
    TEF_FUZZ_VERIFICA(acInfo == acInfoAntes, "PIN pad information changed by a failed PP_GetInfo");
    return;
  }
  VerificaDados(sPropria, saida);
  if (std::string_view(b.pcMnemonico) == "GIN") {
    if (TamanhoCopiado(sPropria, saida) > pinvex::TAM_INFO_PINPAD) {
      TEF_FUZZ_VERIFICA(std::memcmp(acInfo.data(), saida.pc.get(), pinvex::TAM_INFO_PINPAD) == 0 &&
                            acInfo[pinvex::TAM_INFO_PINPAD] == '\0',
                        "PIN pad information is not the answer's first 20 characters");
    } else {
      TEF_FUZZ_VERIFICA(acInfo == acInfoAntes, "PIN pad information changed by a short answer");
    }
  }
}

void FuzzConsulta(const Consulta& c, int iParametro, const std::uint8_t* pDados, std::size_t iTam) {
  const auto vsRespostas = Respostas(pDados, iTam, c.pcMnemonico, false);
  {
    auto& l = LinhaFalsa();
    std::lock_guard trava(l.mutex);
    l.vsAuto = vsRespostas;
  }
  TEF_FUZZ_VERIFICA(c.fIniciar() == pinvex::RET_OK, "start refused on an idle library");
  bool bEmAndamento = true;
  std::size_t iTomadas = 0;
  for (const auto& sResposta : vsRespostas) {
    AguardarNaFila();
    ++iTomadas;
    Area saida(pinvex::TamanhoMaximoSaida(c.pcMnemonico));
    Area notificacao(kTamNotificacao);
    const int iRet =
        c.fConsultar(c.bSaida ? saida.pc.get() : nullptr, iParametro, c.bNotificacao ? notificacao.pc.get() : nullptr);
    if (EhDoMnemonico(sResposta, c.pcMnemonico)) {
      const int iStatus = Numero(sResposta, kPosStatus);
      TEF_FUZZ_VERIFICA(iRet == iStatus, "poll did not return the PIN pad's status");
      if (iRet == pinvex::RET_OK && c.bSaida)
        VerificaDados(sResposta, saida);
      else
        TEF_FUZZ_VERIFICA(saida.Intacta(), "output area written after a status other than 0");
      TEF_FUZZ_VERIFICA(notificacao.Intacta(), "notification area written by an answer");
    } else if (c.bNotificacao && sResposta.compare(0, 3, "NTM") == 0) {
      TEF_FUZZ_VERIFICA(iRet == pinvex::RET_NOTIFICACAO, "notification not reported");
      VerificaNotificacao(sResposta, notificacao);
      TEF_FUZZ_VERIFICA(saida.Intacta(), "output area written by a notification");
    } else {
      TEF_FUZZ_VERIFICA(iRet == pinvex::RET_PROCESSANDO, "a foreign response was not dropped");
      TEF_FUZZ_VERIFICA(saida.Intacta() && notificacao.Intacta(), "areas written by a foreign response");
    }
    bEmAndamento = iRet == pinvex::RET_PROCESSANDO || iRet == pinvex::RET_NOTIFICACAO;
    TEF_FUZZ_VERIFICA(pinvex::Biblioteca().bComandoEmAndamento == bEmAndamento, "command state after the poll");
    if (!bEmAndamento) break;
  }
  // The responses after the final one are taken off the queue, as the next command's wait would drop them.
  std::vector<std::uint8_t> acResto(pinvex::FilaRespostas::TAM_POSICAO);
  for (; iTomadas < vsRespostas.size(); ++iTomadas) {
    AguardarNaFila();
    pinvex::Link().fila.Retirar(acResto.data());
  }
  TEF_FUZZ_VERIFICA(pinvex::Link().fila.Vazia(), "more responses queued than the PIN pad sent");
  if (bEmAndamento) TEF_FUZZ_VERIFICA(PP_Abort() == pinvex::RET_OK, "abort not confirmed");
}

// ---- The table source ----------------------------------------------------------------------------------

struct FonteTabelas {
  std::string sTimestamp;
  std::vector<std::string> vsRegistros;  // 0xFE first: end of the table; 0xFD first: failure
  std::size_t iProximo = 0;
  std::vector<std::string> vsPostos;     // records placed, as placed
  bool bFalhou = false;
};
FonteTabelas* g_pFonte = nullptr;

constexpr std::size_t kTamAreaFonte = 10240;

std::int32_t TEF_CHAMADA GetTable(std::uintptr_t, const char* pcPedido, char* pcResposta, std::int32_t) {
  auto& f = *g_pFonte;
  TEF_FUZZ_VERIFICA(std::string_view(pcPedido, 12) == "00" + f.sTimestamp && pcPedido[17] == '\0',
                    "table request is not network 00, the timestamp and five characters");
  if (f.iProximo >= f.vsRegistros.size()) return 0;
  const std::string& s = f.vsRegistros[f.iProximo++];
  if (!s.empty() && static_cast<std::uint8_t>(s[0]) == 0xFE) return 0;
  if (!s.empty() && static_cast<std::uint8_t>(s[0]) == 0xFD) {
    f.bFalhou = true;
    return -1;
  }
  const std::size_t iTam = std::min(s.size(), kTamAreaFonte);
  std::memcpy(pcResposta, s.data(), iTam);
  f.vsPostos.emplace_back(s.substr(0, iTam));
  return 1;
}

// Every record kept is whole: as long as its length field says (three digits and more), without a zero
// byte, the start of what the source placed; a broken record or a failure refuses the lot.
void FuzzTabelas(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < pinvex::TAM_TIMESTAMP) return;
  const std::string sTimestamp(pDados, pDados + pinvex::TAM_TIMESTAMP);
  FonteTabelas fonte;
  fonte.sTimestamp = sTimestamp;
  const std::uint8_t* p = pDados + pinvex::TAM_TIMESTAMP;
  const std::uint8_t* pFim = pDados + iTam;
  while (p < pFim) {
    const std::uint8_t* pSeparador = std::find(p, pFim, 0xFF);
    fonte.vsRegistros.emplace_back(p, pSeparador);
    p = pSeparador == pFim ? pFim : pSeparador + 1;
  }
  g_pFonte = &fonte;
  std::vector<std::string> vsRegistros;
  const bool bOk = pinvex::BuscarRegistros(&GetTable, sTimestamp, 0, 0, vsRegistros);
  g_pFonte = nullptr;
  if (fonte.bFalhou) TEF_FUZZ_VERIFICA(!bOk, "a failing source was taken");
  if (!bOk) return;
  TEF_FUZZ_VERIFICA(vsRegistros.size() == fonte.vsPostos.size(), "a record placed was lost");
  for (std::size_t i = 0; i < vsRegistros.size(); ++i) {
    const std::string& r = vsRegistros[i];
    TEF_FUZZ_VERIFICA(r.size() >= 3 && static_cast<int>(r.size()) == pinvex::LerNumero(r.data(), 3),
                      "record not as long as its length field");
    TEF_FUZZ_VERIFICA(r.find('\0') == std::string::npos, "record with a zero byte");
    TEF_FUZZ_VERIFICA(fonte.vsPostos[i].compare(0, r.size(), r) == 0, "record is not what the source placed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Preparar();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < 2) return 0;
  const auto& vBloqueantes = Bloqueantes();
  const auto& vConsultas = Consultas();
  const std::size_t iEscolha = pDados[0] % (vBloqueantes.size() + vConsultas.size() + 1);
  const int iParametro = static_cast<std::int8_t>(pDados[1]);
  if (iEscolha < vBloqueantes.size())
    FuzzBloqueante(vBloqueantes[iEscolha], pDados + 2, iTam - 2);
  else if (iEscolha < vBloqueantes.size() + vConsultas.size())
    FuzzConsulta(vConsultas[iEscolha - vBloqueantes.size()], iParametro, pDados + 2, iTam - 2);
  else
    FuzzTabelas(pDados + 2, iTam - 2);
  return 0;
}
