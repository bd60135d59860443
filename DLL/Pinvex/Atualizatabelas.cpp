#include "DLL/Pinvex/Atualizatabelas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>

#include "DLL/Pinvex/ConfiguracaoPinvex.h"
#include "DLL/Pinvex/EstadoBiblioteca.h"
#include "DLL/Pinvex/Pinvex.h"
#include "DLL/Pinvex/Registro.h"
#include "DLL/Pinvex/Retornos.h"
#include "DLL/Pinvex/Trace.h"
#include "plataforma/biblioteca.h"

namespace pinvex {
namespace {

constexpr const char* FUNCAO_GET_TABLE = "TEF_GetTable";

constexpr const char* TEXTO_VERIFONE = "VERIFONE";
constexpr const char* TEXTO_INGENICO = "INGENICO";
constexpr const char* TEXTO_GERTEC = "GERTEC";

// Request to TEF_GetTable: network "00", timestamp, table number, record number, "01".
constexpr std::string_view REDE_PEDIDO = "00";
constexpr std::string_view SUFIXO_PEDIDO = "01";
constexpr int PRIMEIRA_TABELA = 1;
constexpr int ULTIMA_TABELA = 3;
// The record number has two digits in the request.
constexpr int MAX_REGISTROS_TABELA = 99;

constexpr std::size_t TAM_AREA_RESPOSTA = 10240;
constexpr std::size_t POS_REDE_REGISTRO = 4;

// A table export's status that, like 11, only says the PIN pad did not take that part: the load goes on.
constexpr int STATUS_TABELA_NAO_ACEITA = 22;

// Networks 00 to 16, one load each when the PIN pad takes its tables per network.
constexpr int PRIMEIRA_REDE = 0;
constexpr int ULTIMA_REDE = 16;

// The record count of a PP_TableLoadRec input that carries one record.
constexpr std::string_view UM_REGISTRO = "01";
// A network without records gets, on PIN pads that need one, this type 1 record with every field zero.
constexpr std::string_view INICIO_REGISTRO_VAZIO = "1211";
constexpr std::size_t ZEROS_REGISTRO_VAZIO = 115;

constexpr const char* TRACE_SEM_FONTE = "Atualizacao de tabelas: sem fonte de tabelas para a rede %02d\n";
constexpr const char* TRACE_FONTE_NAO_CARREGOU = "Atualizacao de tabelas: %s nao carregou: %s\n";
constexpr const char* TRACE_SEM_GET_TABLE = "Atualizacao de tabelas: %s sem TEF_GetTable\n";
constexpr const char* TRACE_GET_TABLE_FALHOU = "Atualizacao de tabelas: TEF_GetTable falhou\n";

// Numbers 0 to 99 (tables, records, networks); the buffer holds any int so that no number is cut unseen.
std::string DoisDigitos(int iNumero) {
  char acNumero[12];
  std::snprintf(acNumero, sizeof acNumero, "%02d", iNumero);
  return acNumero;
}

// The network index of a record (offsets 4 and 5); -1 when they are not a number.
int RedeDoRegistro(const std::string& sRegistro) {
  if (sRegistro.size() < POS_REDE_REGISTRO + TAM_REDE) return -1;
  const char* pcRede = sRegistro.data() + POS_REDE_REGISTRO;
  if (!std::isdigit(static_cast<unsigned char>(pcRede[0])) || !std::isdigit(static_cast<unsigned char>(pcRede[1])))
    return -1;
  return LerNumero(pcRede, TAM_REDE);
}

// The length of the record in the answer area (cleared before each call), or 0 when the record is not as
// long as its own length field says. A shorter one says a broken source: the area's zeros after it would
// go to the PIN pad as table data.
std::size_t TamanhoRegistroInteiro(const char* pcRegistro) {
  const int iTamanho = LerNumero(pcRegistro, TAM_CAMPO_TAMANHO);
  if (iTamanho < static_cast<int>(TAM_CAMPO_TAMANHO)) return 0;
  const char* pcFim = pcRegistro + iTamanho;
  return std::find(pcRegistro, pcFim, '\0') == pcFim ? static_cast<std::size_t>(iTamanho) : 0;
}

int InicioDeCarga(const std::string& sRede, std::string_view sTimestamp) {
  const std::string sEntrada = sRede + std::string(sTimestamp);
  return PP_TableLoadInit(sEntrada.c_str());
}

int CarregarRegistro(std::string_view sRegistro) {
  const std::string sEntrada = std::string(UM_REGISTRO) + std::string(sRegistro);
  return PP_TableLoadRec(sEntrada.c_str());
}

// One load of every record, under network "00".
int CarregarTudo(const std::vector<std::string>& vsRegistros, std::string_view sTimestamp) {
  if (const int iRet = InicioDeCarga(std::string(REDE_PEDIDO), sTimestamp);
      iRet != RET_OK && iRet != RET_TABELAS_DESATUALIZADAS)
    return iRet;
  for (const auto& sRegistro : vsRegistros) {
    const int iRet = CarregarRegistro(sRegistro);
    if (iRet != RET_OK && iRet != RET_ENTRADA_LONGA && iRet != STATUS_TABELA_NAO_ACEITA) return iRet;
  }
  const int iRet = PP_TableLoadEnd();
  return iRet == RET_OK || iRet == RET_TABELAS_DESATUALIZADAS ? RET_OK : iRet;
}

// One load per network, each with the records of that network.
int CarregarPorRede(const std::vector<std::string>& vsRegistros, std::string_view sTimestamp, bool bComVazio) {
  for (int iRede = PRIMEIRA_REDE; iRede <= ULTIMA_REDE; ++iRede) {
    const std::string sRede = DoisDigitos(iRede);
    const int iInicio = InicioDeCarga(sRede, sTimestamp);
    // 11 and 22: the PIN pad takes no tables for this network.
    if (iInicio == RET_ENTRADA_LONGA || iInicio == STATUS_TABELA_NAO_ACEITA) continue;
    if (iInicio != RET_OK && iInicio != RET_TABELAS_DESATUALIZADAS) return iInicio;

    bool bAlgum = false;
    for (const auto& sRegistro : vsRegistros) {
      if (RedeDoRegistro(sRegistro) != iRede) continue;
      bAlgum = true;
      const int iRet = CarregarRegistro(sRegistro);
      if (iRet != RET_OK && iRet != RET_ENTRADA_LONGA && iRet != STATUS_TABELA_NAO_ACEITA) return iRet;
    }
    if (bComVazio && !bAlgum) {
      const std::string sVazio =
          std::string(INICIO_REGISTRO_VAZIO) + sRede + std::string(ZEROS_REGISTRO_VAZIO, '0');
      CarregarRegistro(sVazio);  // the PIN pad's opinion of the filler does not stop the load
    }

    const int iFim = PP_TableLoadEnd();
    if (iFim != RET_OK && iFim != RET_ENTRADA_LONGA && iFim != RET_TABELAS_DESATUALIZADAS && iFim != STATUS_TABELA_NAO_ACEITA)
      return iFim;
  }
  return RET_OK;
}

}  // namespace

CodigoFabricante FabricanteDaInformacao(std::string_view sInformacao) {
  std::string sTexto(sInformacao.substr(0, sInformacao.find('\0')));
  std::transform(sTexto.begin(), sTexto.end(), sTexto.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // Blanks around the text would not change what it contains; only the contents decide.
  if (sTexto.find(TEXTO_VERIFONE) != std::string::npos) return CodigoFabricante::Verifone;
  if (sTexto.find(TEXTO_INGENICO) != std::string::npos) return CodigoFabricante::Ingenico;
  if (sTexto.find(TEXTO_GERTEC) != std::string::npos) return CodigoFabricante::Gertec;
  return CodigoFabricante::Outro;
}

bool BuscarRegistros(FuncaoGetTable pGetTable, std::string_view sTimestamp, std::uintptr_t uiContexto,
                     std::int32_t iValor, std::vector<std::string>& vsRegistros) {
  vsRegistros.clear();
  auto pResposta = std::make_unique<std::array<char, TAM_AREA_RESPOSTA>>();
  std::string sPedido;
  for (int iTabela = PRIMEIRA_TABELA; iTabela <= ULTIMA_TABELA; ++iTabela) {
    for (int iRegistro = 1; iRegistro <= MAX_REGISTROS_TABELA; ++iRegistro) {
      pResposta->fill('\0');
      sPedido.assign(REDE_PEDIDO);
      sPedido.append(sTimestamp);
      sPedido.push_back(static_cast<char>('0' + iTabela));
      sPedido.append(DoisDigitos(iRegistro));
      sPedido.append(SUFIXO_PEDIDO);
      const std::int32_t iRet = pGetTable(uiContexto, sPedido.data(), pResposta->data(), iValor);
      if (iRet < 0) return false;
      if (iRet == 0) break;
      const std::size_t iTamanho = TamanhoRegistroInteiro(pResposta->data());
      if (iTamanho == 0) return false;
      vsRegistros.emplace_back(pResposta->data(), iTamanho);
    }
  }
  return true;
}

int CarregarTabelas(const std::vector<std::string>& vsRegistros, std::string_view sTimestamp,
                    CodigoFabricante eFabricante) {
  if (eFabricante == CodigoFabricante::Verifone) return CarregarTudo(vsRegistros, sTimestamp);
  return CarregarPorRede(vsRegistros, sTimestamp, eFabricante == CodigoFabricante::Ingenico);
}

int AtualizarTabelas(std::string_view sRede, std::string_view sTimestamp, std::intptr_t iContexto, int iValor) {
  const int iRede = LerNumero(sRede.data(), sRede.size());
  const std::string sFonte = LibsDaRede(iRede);
  if (sFonte.empty()) {
    print_debug(TRACE_SEM_FONTE, iRede);
    return RET_FALHA_ATUALIZACAO;
  }
  std::string sErro;
  const auto pFonte = plataforma::BibliotecaDinamica::Carregar(sFonte, sErro);
  if (!pFonte) {
    print_debug(TRACE_FONTE_NAO_CARREGOU, sFonte.c_str(), sErro.c_str());
    return RET_FALHA_ATUALIZACAO;
  }
  const auto pGetTable = reinterpret_cast<FuncaoGetTable>(pFonte->Funcao(FUNCAO_GET_TABLE));
  if (pGetTable == nullptr) {
    print_debug(TRACE_SEM_GET_TABLE, sFonte.c_str());
    return RET_FALHA_ATUALIZACAO;
  }
  std::vector<std::string> vsRegistros;
  if (!BuscarRegistros(pGetTable, sTimestamp, static_cast<std::uintptr_t>(iContexto), iValor, vsRegistros)) {
    print_debug("%s", TRACE_GET_TABLE_FALHOU);
    return RET_FALHA_ATUALIZACAO;
  }
  const auto& acInfo = Biblioteca().acInfoPinpad;
  return CarregarTabelas(vsRegistros, sTimestamp, FabricanteDaInformacao(std::string_view(acInfo.data(), TAM_INFO_PINPAD)));
}

}  // namespace pinvex
