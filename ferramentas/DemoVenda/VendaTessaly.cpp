#include "ferramentas/DemoVenda/VendaTessaly.h"

#include <cstdarg>
#include <cstring>
#include <memory>

#include "plataforma/relogio.h"

namespace demovenda {
namespace {

constexpr int RET_OK = 0;
constexpr int RET_PROCESSANDO = 1;
constexpr int RET_NOTIFICACAO = 2;
// The bound only keeps a PIN pad that never answers from holding the demo forever (a minute at 50 ms).
constexpr int MAX_CONSULTAS = 1200;

constexpr const char* TEXTO_VENDA = "VENDA DEMO      TOTAL R$ 12,34  ";
constexpr const char* TEXTO_RETIRADA = "RETIRE O CARTAO";
constexpr const char* TEXTO_FECHAMENTO = "    OBRIGADO    ";
// The payment host's parameters that Pinvex hands to the table source when it updates the tables.
constexpr const char* PARAMETROS_SERVIDOR = "demo";
// Network 01, credit (99), R$ 12,34, the sale's date and time, the tables the sale expects.
constexpr const char* ENTRADA_LEITURA = "01" "99" "000000001234" "261214" "153000" "2612140001";
const std::vector<std::string> LISTA_REDES = {"0101"};
constexpr int PARAMETRO_TABELAS = 0;
// Chip: amount, no cash, online, PIN asked, DUKPT mode 3, master key 01, no working key, risk managed.
constexpr const char* ENTRADA_CHIP = "000000001234" "000000000000" "0" "1" "1" "3" "01"
                                     "00000000000000000000000000000000" "1" "00000000" "00" "00000000" "00" "000";
constexpr const char* TAGS_CHIP = "9F269F279F10";
// The working key: modality 1, DUKPT mode 3, master key 01.
constexpr const char* CHAVE_TRABALHO = "1" "3" "01" "0123456789ABCDEF0123456789ABCDEF";
// The payment host approves: it answered (0), issuer type 0, response code 00.
constexpr const char* RESPOSTA_HOST = "0" "0" "00";
// The PIN pad's own PIN entry for a card without chip: DUKPT mode 3, master key 01, one entry of 4 to 12.
constexpr const char* ENTRADA_SENHA_FIXA = "3" "01" "00000000000000000000000000000000";
constexpr const char* ENTRADA_SENHA_DIGITOS = "1" "04" "12" "DIGITE A SENHA                  ";

// A text the PIN pad object allocated, released through the library when it goes away.
class TextoDaBiblioteca {
 public:
  TextoDaBiblioteca(char* pcTexto, decltype(&_LiberaTexto) pLiberar) : m_pcTexto(pcTexto), m_pLiberar(pLiberar) {}
  ~TextoDaBiblioteca() {
    if (m_pcTexto && m_pLiberar) m_pLiberar(m_pcTexto);
  }
  TextoDaBiblioteca(const TextoDaBiblioteca&) = delete;
  TextoDaBiblioteca& operator=(const TextoDaBiblioteca&) = delete;

 private:
  char* m_pcTexto;
  decltype(&_LiberaTexto) m_pLiberar;
};

// The last four characters of a card number field, never the rest.
std::string UltimosQuatro(std::string_view sCampo) {
  const auto iFim = sCampo.find_last_not_of(' ');
  if (iFim == std::string_view::npos || iFim < 3) return std::string();
  return std::string(sCampo.substr(iFim - 3, 4));
}


class Venda {
 public:
  Venda(VTessaly& pinpad, const OpcoesVenda& stOpcoes, std::FILE* pSaida)
      : m_pinpad(pinpad), m_stOpcoes(stOpcoes), m_pSaida(pSaida) {}

  ResultadoVenda Executar();

 private:
  void Imprime(const char* pcFormato, ...) __attribute__((format(printf, 2, 3)));
  // Notes one call; prints MsgErro's texts when it failed.
  int Passo(const char* pcOperacao, int iRetorno);
  // Polls until the answer is final, printing the notifications.
  template <class Consulta>
  int Consultar(const char* pcOperacao, char* pcAviso, Consulta consulta);
  bool Abrir();
  void Informacoes();
  void ChaveDeTrabalho();
  bool LerCartao();
  bool ProcessarChip();
  bool CapturarSenha();
  void RetirarCartao();
  void Fechar();

  VTessaly& m_pinpad;
  const OpcoesVenda& m_stOpcoes;
  std::FILE* m_pSaida;
  ResultadoVenda m_stResultado;
};

void Venda::Imprime(const char* pcFormato, ...) {
  if (!m_pSaida) return;
  va_list args;
  va_start(args, pcFormato);
  std::vfprintf(m_pSaida, pcFormato, args);
  va_end(args);
}

int Venda::Passo(const char* pcOperacao, int iRetorno) {
  m_stResultado.vPassos.push_back({pcOperacao, iRetorno});
  Imprime("%-20s -> %d\n", pcOperacao, iRetorno);
  std::string sPinpad, sCheckOut;
  if (iRetorno != RET_OK && iRetorno != RET_PROCESSANDO && iRetorno != RET_NOTIFICACAO &&
      m_pinpad.MsgErro(iRetorno, sPinpad, sCheckOut))
    Imprime("  PIN pad: \"%s\"  caixa: \"%s\"\n", sPinpad.c_str(), sCheckOut.c_str());
  return iRetorno;
}

template <class Consulta>
int Venda::Consultar(const char* pcOperacao, char* pcAviso, Consulta consulta) {
  for (int i = 0; i < MAX_CONSULTAS; ++i) {
    if (pcAviso) pcAviso[0] = '\0';
    const int iRetorno = consulta();
    if (iRetorno == RET_NOTIFICACAO) {
      Imprime("  aviso do PIN pad: \"%s\"\n", pcAviso ? pcAviso : "");
      m_stResultado.vPassos.push_back({pcOperacao, iRetorno});
      continue;
    }
    if (iRetorno != RET_PROCESSANDO) return Passo(pcOperacao, iRetorno);
    plataforma::Dormir(m_stOpcoes.iIntervaloConsultaMs);
  }
  return Passo(pcOperacao, RET_PROCESSANDO);
}

bool Venda::Abrir() { return Passo("PP_Open", m_pinpad.PP_Open(m_stOpcoes.sPorta.c_str())) == RET_OK; }

void Venda::Informacoes() {
  PP_GETINFO_PARAM stInfo;
  std::memset(&stInfo, ' ', sizeof stInfo);
  if (Passo("PP_GetInfo", m_pinpad.PP_GetInfo("00", &stInfo)) != RET_OK) return;
  m_stResultado.sFabricante.assign(stInfo.InfoGerais.NomeFabricantePinpad, sizeof stInfo.InfoGerais.NomeFabricantePinpad);
  Imprime("  fabricante \"%s\" modelo \"%.19s\" série \"%.20s\" (código de fabricante %d)\n",
          m_stResultado.sFabricante.c_str(), stInfo.InfoGerais.ModeloPinpad, stInfo.InfoGerais.NumeroSeriePinpad,
          m_pinpad.FabricantePinpad());
}

void Venda::ChaveDeTrabalho() {
  char acSaida[TAM_SAIDA_DEFINEWKPAN] = {};
  Passo("PP_DefineWKPAN", m_pinpad.PP_DefineWKPAN(RegistroDoTexto<PP_DEFINEWKPAN_PARAM>(CHAVE_TRABALHO), acSaida));
}

bool Venda::LerCartao() {
  if (Passo("PP_StartGetCard", m_pinpad.PP_StartGetCard(PARAMETROS_SERVIDOR, RegistroDoTexto<PP_STARTGETCARD_PARAM>(ENTRADA_LEITURA),
                                                       static_cast<int>(LISTA_REDES.size()), &LISTA_REDES)) != RET_OK)
    return false;
  PP_GETCARD_PARAM stCartao;
  int iTamDados = 0;
  char acDados[999];
  char acAviso[33];
  if (Consultar("PP_GetCard", acAviso, [&] {
        return m_pinpad.PP_GetCard(&stCartao, &iTamDados, acDados, PARAMETRO_TABELAS, acAviso);
      }) != RET_OK)
    return false;
  m_stResultado.sTipoCartao.assign(stCartao.TipoCartao, 2);
  // The card number goes to the screen masked, as to the trace: the first six and the last four digits.
  Imprime("  cartão tipo %s, %.16s, final %s, %s\n", m_stResultado.sTipoCartao.c_str(), stCartao.ApplicationLabel,
          UltimosQuatro(std::string_view(stCartao.PAN, sizeof stCartao.PAN)).c_str(),
          m_pinpad.CartaoChipContato() ? "chip com contato" : "sem chip de contato");
  return true;
}

bool Venda::ProcessarChip() {
  PP_STARTGOONCHIP_PARAM stEntrada = RegistroDoTexto<PP_STARTGOONCHIP_PARAM>(ENTRADA_CHIP);
  stEntrada.iTamTags = static_cast<int>(std::strlen(TAGS_CHIP) / 2);
  stEntrada.Tags = TAGS_CHIP;
  stEntrada.iTamTagsOpt = 0;
  stEntrada.TagsOptAux = nullptr;
  if (Passo("PP_StartGoOnChip", m_pinpad.PP_StartGoOnChip(stEntrada)) != RET_OK) return false;

  PP_GOONCHIP_PARAM stDecisao;
  int iTam55 = 0, iTamDados = 0;
  char* pc55 = nullptr;
  char* pcDados = nullptr;
  char acAviso[33];
  if (Consultar("PP_GoOnChip", acAviso, [&] {
        return m_pinpad.PP_GoOnChip(&stDecisao, &iTam55, &pc55, &iTamDados, &pcDados, acAviso);
      }) != RET_OK)
    return false;
  const TextoDaBiblioteca campo55(pc55, m_stOpcoes.pLiberaTexto);
  Imprime("  decisão do chip %c, senha online %c, campo 55 com %d caracteres\n", stDecisao.DecisaoTomada[0],
          stDecisao.VerificarSenhaOnline[0], iTam55);

  // The payment host approves; its answer goes back to the card with field 55.
  int iDecisao = -1, iTamReq = 0, iTamScripts = 0;
  char* pcReq = nullptr;
  char* pcScripts = nullptr;
  const int iRetorno = Passo("PP_FinishChip", m_pinpad.PP_FinishChip(RegistroDoTexto<PP_FINISHCHIP_PARAM>(RESPOSTA_HOST), iTam55 / 2,
                                                                    pc55, 0, nullptr, 0, nullptr, &iDecisao, &iTamReq,
                                                                    &pcReq, &iTamScripts, &pcScripts));
  const TextoDaBiblioteca dadosReq(pcReq, m_stOpcoes.pLiberaTexto);
  const TextoDaBiblioteca scripts(pcScripts, m_stOpcoes.pLiberaTexto);
  if (iRetorno != RET_OK) return false;
  Imprime("  decisão final %d (%s), %d bytes para o host, %d bytes de scripts do emissor\n", iDecisao,
          iDecisao == 0 ? "aprovada" : "negada", iTamReq, iTamScripts);
  return iDecisao == 0;
}

bool Venda::CapturarSenha() {
  const std::string sEntrada = std::string(ENTRADA_SENHA_FIXA) + "00" + std::string(19, ' ') + ENTRADA_SENHA_DIGITOS;
  if (Passo("PP_StartGetPIN", m_pinpad.PP_StartGetPIN(RegistroDoTexto<PP_STARTGETPIN_PARAM>(sEntrada))) != RET_OK) return false;
  PP_GETPIN_PARAM stSenha;
  char acAviso[33];
  if (Consultar("PP_GetPIN", acAviso, [&] { return m_pinpad.PP_GetPIN(&stSenha, acAviso); }) != RET_OK) return false;
  Imprime("  senha capturada (bloco cifrado, KSN %.20s)\n", stSenha.KeySerialNumberAndCounter);
  return true;
}

void Venda::RetirarCartao() {
  if (Passo("PP_StartRemoveCard", m_pinpad.PP_StartRemoveCard(TEXTO_RETIRADA)) != RET_OK) return;
  Consultar("PP_RemoveCard", nullptr, [&] { return m_pinpad.PP_RemoveCard(); });
}

void Venda::Fechar() { Passo("PP_Close", m_pinpad.PP_Close(TEXTO_FECHAMENTO)); }

ResultadoVenda Venda::Executar() {
  if (!Abrir()) return m_stResultado;
  Informacoes();
  ChaveDeTrabalho();
  Passo("PP_Display", m_pinpad.PP_Display(TEXTO_VENDA));
  if (LerCartao()) {
    if (m_stOpcoes.bReproducao) {
      Imprime("  (reprodução: chip, senha e retirada do cartão não são gravados; pulados)\n");
      m_stResultado.bAprovada = true;
    } else if (m_pinpad.CartaoChipContato()) {
      m_stResultado.bAprovada = ProcessarChip();
      RetirarCartao();
    } else {
      m_stResultado.bAprovada = CapturarSenha();
    }
  }
  Fechar();
  Imprime("venda %s\n", m_stResultado.bAprovada ? "aprovada" : "não concluída");
  return m_stResultado;
}

}  // namespace

ResultadoVenda ExecutarVenda(VTessaly& pinpad, const OpcoesVenda& stOpcoes, std::FILE* pSaida) {
  return Venda(pinpad, stOpcoes, pSaida).Executar();
}

}  // namespace demovenda
