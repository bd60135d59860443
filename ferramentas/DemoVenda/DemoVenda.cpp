// DemoVenda <porta>: talks to the PIN pad on COM<porta> the way a point-of-sale client does: loads
// "Pinvex.dll" by name, finds each PP_ function by name, opens, asks for the PIN pad's information, shows a
// text, reads a card (start, then polls that print the PIN pad's notifications) and closes, printing each
// call and what the PIN pad answered.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "ferramentas/PinvexCarregada/pinvex_carregada.h"

namespace {

constexpr const char* NOME_BIBLIOTECA = "Pinvex.dll";
constexpr const char* TEXTO_DISPLAY = "VENDA DEMO      TOTAL R$ 12,34  ";  // two lines of 16
constexpr const char* TEXTO_FECHAMENTO = "    OBRIGADO    ";                  // padded to 32 below
constexpr std::size_t TAM_MENSAGEM = 32;
constexpr std::size_t TAM_RESPOSTA = 1024;

// The card reading: network 01, credit (99), R$ 12,34, the sale's date and time, the timestamp of the
// tables the sale expects (the PIN pad asks for them when it holds others), no table entries.
constexpr const char* ENTRADA_LEITURA = "01" "99" "000000001234" "261214" "153000" "2612140001" "00";
// Handed by the library to the table source, which only records it.
constexpr std::intptr_t CONTEXTO_LEITURA = 1;
constexpr int PARAMETRO_TABELAS = 0;
// A person takes seconds to present a card; a poll every 50 ms is plenty.
constexpr auto INTERVALO_CONSULTA = std::chrono::milliseconds(50);
constexpr int RET_PROCESSANDO = 1;
constexpr int RET_NOTIFICACAO = 2;

using pinvexcarregada::FuncoesPinvex;

std::string Mensagem(const char* pcTexto) {
  std::string s(pcTexto);
  s.resize(TAM_MENSAGEM, ' ');
  return s;
}

void Mostrar(const char* pcChamada, int iRetorno) { std::printf("%-28s -> %d\n", pcChamada, iRetorno); }

// Starts the card reading and polls it to its end, printing each notification; returns the final result.
int LerCartao(const FuncoesPinvex& stPP) {
  int iRetorno = stPP.PP_StartGetCard(CONTEXTO_LEITURA, ENTRADA_LEITURA);
  Mostrar("PP_StartGetCard", iRetorno);
  if (iRetorno != 0) return iRetorno;

  char acCartao[TAM_RESPOSTA + 1] = {};
  char acNotificacao[TAM_MENSAGEM + 1] = {};
  int iConsultas = 0;
  for (;;) {
    iRetorno = stPP.PP_GetCard(acCartao, PARAMETRO_TABELAS, acNotificacao);
    ++iConsultas;
    if (iRetorno == RET_NOTIFICACAO) {
      std::printf("  aviso do PIN pad: \"%.32s\"\n", acNotificacao);
      continue;
    }
    if (iRetorno != RET_PROCESSANDO) break;
    std::this_thread::sleep_for(INTERVALO_CONSULTA);
  }
  std::printf("%-28s -> %d (%d consultas)\n", "PP_GetCard", iRetorno, iConsultas);
  if (iRetorno == 0) {
    std::printf("  resposta (%zu caracteres): \"%s\"\n", std::strlen(acCartao), acCartao);
    std::printf("  tipo do cartão: %.2s\n", acCartao);
  }
  return iRetorno;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: DemoVenda <porta>   (1 para COM1)\n");
    return 2;
  }
  const int iPorta = std::atoi(argv[1]);
  if (iPorta < 1 || iPorta > 99) {
    std::fprintf(stderr, "porta inválida: %s (1 a 99)\n", argv[1]);
    return 2;
  }

  std::string sErro;
  const auto pPinvex = pinvexcarregada::PinvexCarregada::Carregar(sErro, NOME_BIBLIOTECA);
  if (!pPinvex) {
    std::fprintf(stderr, "%s\n", sErro.c_str());
    return 1;
  }
  const FuncoesPinvex& stPP = pPinvex->pp;

  // Plain open request: the port as two digits and a NUL.
  char acRequisicao[3];
  std::snprintf(acRequisicao, sizeof acRequisicao, "%02d", iPorta);
  int iRetorno = stPP.PP_Open(acRequisicao);
  Mostrar(("PP_Open(\"" + std::string(acRequisicao) + "\")").c_str(), iRetorno);
  if (iRetorno != 0) {
    std::fprintf(stderr, "o PIN pad em COM%d não abriu (retorno %d)\n", iPorta, iRetorno);
    return 1;
  }

  char acInfo[TAM_RESPOSTA + 1] = {};
  iRetorno = stPP.PP_GetInfo("00", acInfo);
  Mostrar("PP_GetInfo(\"00\")", iRetorno);
  if (iRetorno == 0) std::printf("  informações do PIN pad: \"%s\"\n", acInfo);

  const std::string sDisplay = Mensagem(TEXTO_DISPLAY);
  iRetorno = stPP.PP_Display(sDisplay.c_str());
  Mostrar("PP_Display", iRetorno);
  std::printf("  texto mostrado: \"%s\"\n", sDisplay.c_str());

  const int iLeitura = LerCartao(stPP);

  const std::string sFechamento = Mensagem(TEXTO_FECHAMENTO);
  iRetorno = stPP.PP_Close(sFechamento.c_str());
  Mostrar("PP_Close", iRetorno);
  return iRetorno == 0 && iLeitura == 0 ? 0 : 1;
}
