#include "ferramentas/PinpadVirtual/cenario.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ferramentas/PinpadVirtual/protocolo.h"

namespace pinpadvirtual {

namespace {

constexpr std::string_view kRegraResposta = "resposta";
constexpr std::string_view kRegraStatus = "status";
constexpr std::string_view kRegraAtraso = "atraso";
constexpr std::string_view kRegraNotificacoes = "notificacoes";
constexpr char kSeparadorNotificacoes = '|';
constexpr char kComentario = '#';

// Takes the next word (up to a blank) off the front of the line.
std::string_view ProximaPalavra(std::string_view& sResto) {
  const std::size_t iInicio = sResto.find_first_not_of(' ');
  if (iInicio == std::string_view::npos) {
    sResto = {};
    return {};
  }
  sResto.remove_prefix(iInicio);
  const std::size_t iFim = std::min(sResto.find(' '), sResto.size());
  const std::string_view sPalavra = sResto.substr(0, iFim);
  sResto.remove_prefix(iFim);
  return sPalavra;
}

std::uint32_t LerNumero(std::string_view sTexto, const char* pcDoQue) {
  std::uint32_t iValor = 0;
  const auto [pcParou, erro] = std::from_chars(sTexto.data(), sTexto.data() + sTexto.size(), iValor);
  if (sTexto.empty() || erro != std::errc() || pcParou != sTexto.data() + sTexto.size())
    throw std::invalid_argument(std::string(pcDoQue) + " inválido: '" + std::string(sTexto) + "'");
  return iValor;
}

int LerStatus(std::string_view sTexto) {
  if (sTexto.size() != 3) throw std::invalid_argument("status deve ter três dígitos: '" + std::string(sTexto) + "'");
  return static_cast<int>(LerNumero(sTexto, "status"));
}

void ExigirFim(std::string_view sResto) {
  if (sResto.find_first_not_of(' ') != std::string_view::npos)
    throw std::invalid_argument("texto a mais no fim da linha: '" + std::string(sResto) + "'");
}

void InterpretarLinha(std::string_view sLinha, Cenario& cenario) {
  std::string_view sResto = sLinha;
  const std::string_view sRegra = ProximaPalavra(sResto);
  const std::string sMnemonico(ProximaPalavra(sResto));
  if (sRegra != kRegraResposta && sRegra != kRegraStatus && sRegra != kRegraAtraso && sRegra != kRegraNotificacoes)
    throw std::invalid_argument("regra desconhecida '" + std::string(sRegra) +
                                "' (esperada resposta, status, atraso ou notificacoes)");
  ValidarMnemonico(sMnemonico);
  const std::string_view sValor = ProximaPalavra(sResto);
  if (sValor.empty()) throw std::invalid_argument("falta o valor da regra " + std::string(sRegra));

  if (sRegra == kRegraStatus) {
    ExigirFim(sResto);
    cenario.mRegras[sMnemonico].iStatus = LerStatus(sValor);
  } else if (sRegra == kRegraAtraso) {
    ExigirFim(sResto);
    cenario.mRegras[sMnemonico].iAtrasoMs = LerNumero(sValor, "atraso");
  } else if (sRegra == kRegraResposta) {
    const int iStatus = LerStatus(sValor);
    // The data is everything after the one blank that follows the status, blanks included.
    const std::string sDados(sResto.empty() ? std::string_view() : sResto.substr(1));
    if (iStatus != kStatusOk && !sDados.empty())
      throw std::invalid_argument("uma resposta com status diferente de 000 não leva dados");
    ValidarDados(sDados);
    RegraComando& regra = cenario.mRegras[sMnemonico];
    regra.iStatus = iStatus;
    regra.sDados = sDados;
  } else {
    NotificacoesComando notificacoes;
    notificacoes.iIntervaloMs = LerNumero(sValor, "intervalo");
    const std::string_view sTextos = sResto.empty() ? std::string_view() : sResto.substr(1);
    if (sTextos.empty()) throw std::invalid_argument("faltam os textos das notificações");
    std::size_t iInicio = 0;
    for (;;) {
      const std::size_t iFim = sTextos.find(kSeparadorNotificacoes, iInicio);
      notificacoes.vsTextos.emplace_back(sTextos.substr(iInicio, iFim - iInicio));
      if (iFim == std::string_view::npos) break;
      iInicio = iFim + 1;
    }
    ValidarNotificacoes(notificacoes.vsTextos);
    cenario.mNotificacoes[sMnemonico] = std::move(notificacoes);
  }
}

}  // namespace

void ValidarMnemonico(const std::string& sMnemonico) {
  if (!MnemonicoValido(sMnemonico))
    throw std::invalid_argument("mnemônico inválido '" + sMnemonico + "' (três letras maiúsculas)");
}

void ValidarDados(const std::string& sDados) {
  if (sDados.size() > kMaxDados)
    throw std::invalid_argument("dados com " + std::to_string(sDados.size()) + " caracteres (máximo " +
                                std::to_string(kMaxDados) + ")");
  for (unsigned char c : sDados)
    if (c < 0x20 || c > 0x7E) throw std::invalid_argument("os dados só levam caracteres imprimíveis");
}

void ValidarNotificacoes(const std::vector<std::string>& vsTextos) {
  for (const std::string& sTexto : vsTextos) {
    if (sTexto.size() > kTamNotificacao)
      throw std::invalid_argument("notificação com mais de 32 caracteres: '" + sTexto + "'");
    ValidarDados(sTexto);
  }
}

Cenario LerCenario(std::istream& entrada, const std::string& sNomeOrigem) {
  Cenario cenario;
  std::string sLinha;
  for (int iLinha = 1; std::getline(entrada, sLinha); ++iLinha) {
    if (!sLinha.empty() && sLinha.back() == '\r') sLinha.pop_back();
    const std::size_t iPrimeiro = sLinha.find_first_not_of(" \t");
    if (iPrimeiro == std::string::npos || sLinha[iPrimeiro] == kComentario) continue;
    try {
      InterpretarLinha(sLinha, cenario);
    } catch (const std::invalid_argument& erro) {
      throw std::runtime_error(sNomeOrigem + ":" + std::to_string(iLinha) + ": " + erro.what());
    }
  }
  return cenario;
}

Cenario LerArquivoCenario(const std::string& sArquivo) {
  std::ifstream arquivo(sArquivo, std::ios::binary);
  if (!arquivo) throw std::runtime_error("não foi possível abrir o cenário " + sArquivo);
  return LerCenario(arquivo, sArquivo);
}

}  // namespace pinpadvirtual
