/*
 * Reads the text of a scenario, one rule a line, into a Cenario. LerArquivoCenario opens the file
 * and LerCenario walks its lines, giving each rule to InterpretarLinha, which first offers it to
 * InterpretarPessoa and otherwise reads it as a rule about a mnemonic. The helpers take words and
 * fields off the front of a view of the line, so the order of their calls is the order of the
 * format. A fault is thrown as std::invalid_argument and becomes a std::runtime_error with source
 * and line number in LerCenario, which ends the reading.
 */
#include "ferramentas/PinpadVirtual/cenario.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <stdexcept>

#include "ferramentas/PinpadVirtual/cartao.h"
#include "ferramentas/PinpadVirtual/protocolo.h"
#include "ferramentas/PinpadVirtual/texto.h"

namespace pinpadvirtual {

namespace {

constexpr std::string_view kRegraResposta = "resposta";
constexpr std::string_view kRegraStatus = "status";
constexpr std::string_view kRegraAtraso = "atraso";
constexpr std::string_view kRegraNotificacoes = "notificacoes";
constexpr std::string_view kRegraCartao = "cartao";
constexpr std::string_view kRegraTecla = "tecla";
constexpr std::string_view kRegraSenha = "senha";
constexpr std::string_view kRegraChip = "chip";
constexpr std::string_view kRegraEvento = "evento";
constexpr std::string_view kRegraTabelas = "tabelas";
constexpr char kSeparadorNotificacoes = '|';
// A field's value cannot hold this character, as there is no escape for it; the same goes for the
// text of a notification.
constexpr char kSeparadorCampos = '|';
constexpr char kAtribuicao = '=';

struct NomeTipoCartao {
  std::string_view sNome;
  TipoCartao eTipo;
};
// "chip" is a card type here, an event in kEventos and a rule of its own. The words do not clash
// because each is looked up only where the line expects it.
constexpr NomeTipoCartao kTiposCartao[] = {{"magnetico", TipoCartao::Magnetico},
                                           {"chip", TipoCartao::Chip},
                                           {"sem-contato", TipoCartao::SemContato},
                                           {"sem-contato-tarja", TipoCartao::SemContatoTarja}};

struct NomeTecla {
  std::string_view sNome;
  Tecla eTecla;
};
constexpr NomeTecla kTeclas[] = {{"ENTRA", Tecla::Entra}, {"F1", Tecla::F1},       {"F2", Tecla::F2},
                                 {"F3", Tecla::F3},       {"F4", Tecla::F4},       {"LIMPA", Tecla::Limpa},
                                 {"ANULA", Tecla::Anula}};

struct NomeEvento {
  std::string_view sNome;
  Evento eEvento;
};
constexpr NomeEvento kEventos[] = {{"tecla", Evento::Tecla},
                                   {"magnetico", Evento::Magnetico},
                                   {"chip", Evento::Chip},
                                   {"sem-contato", Evento::SemContato}};

// Takes the next word (up to a blank) off the front of the line.
std::string_view ProximaPalavra(std::string_view& sResto) {
  // Only the blank separates words; a tab is part of one. From " status GCR 012" this returns
  // "status" and leaves " GCR 012": the blank after the word stays, and Resto counts on it to tell
  // the separator from blanks that belong to the data.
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
  // from_chars takes no sign or leading blank for an unsigned type and reports overflow, so "-1"
  // and "4294967296" are refused. It stops quietly at the first other character, so the end is
  // compared too: "12a" would otherwise pass as 12.
  const auto [pcParou, erro] = std::from_chars(sTexto.data(), sTexto.data() + sTexto.size(), iValor);
  if (sTexto.empty() || erro != std::errc() || pcParou != sTexto.data() + sTexto.size())
    throw std::invalid_argument(std::string(pcDoQue) + " inválido: '" + std::string(sTexto) + "'");
  return iValor;
}

int LerStatus(std::string_view sTexto) {
  // With the size fixed at three and only digits accepted, the result lies between 0 and 999:
  // "012" gives 12.
  if (sTexto.size() != 3) throw std::invalid_argument("status deve ter três dígitos: '" + std::string(sTexto) + "'");
  return static_cast<int>(LerNumero(sTexto, "status"));
}

void ExigirFim(std::string_view sResto) {
  if (sResto.find_first_not_of(' ') != std::string_view::npos)
    throw std::invalid_argument("texto a mais no fim da linha: '" + std::string(sResto) + "'");
}

// The value of a name in one of the tables above; the error lists the names it knows.
template <typename Item, std::size_t N>
auto Procurar(const Item (&aItens)[N], std::string_view sNome, const char* pcDesconhecido) {
  // The list of names grows while searching, so it is complete exactly when the loop ends without
  // a match and the error needs it.
  std::string sConhecidos;
  for (const Item& item : aItens) {
    if (item.sNome == sNome) return item;
    sConhecidos += (sConhecidos.empty() ? "" : ", ") + std::string(item.sNome);
  }
  throw std::invalid_argument(std::string(pcDesconhecido) + " '" + std::string(sNome) + "' (" + sConhecidos + ")");
}

// Fields "nome=valor" separated by '|', each value as written (blanks included), each name once.
std::map<std::string, std::string> LerCampos(std::string_view sCampos) {
  std::map<std::string, std::string> mCampos;
  // No text at all means no fields, which lets a rule stand without them. An empty piece further
  // on is an error for lack of '=', so a '|' at the end of the line is refused.
  if (sCampos.empty()) return mCampos;
  for (;;) {
    const std::size_t iFim = std::min(sCampos.find(kSeparadorCampos), sCampos.size());
    const std::string_view sCampo = sCampos.substr(0, iFim);
    // The first '=' divides the field, so a value may contain more of them: "nome=A=B" gives
    // "A=B". Blanks before it belong to the name, and "pan =1" ends up as an unknown field.
    const std::size_t iIgual = sCampo.find(kAtribuicao);
    if (iIgual == std::string_view::npos)
      throw std::invalid_argument("campo sem '=': '" + std::string(sCampo) + "'");
    // emplace leaves an existing entry alone and returns false in second, which is how a repeated
    // name shows.
    if (!mCampos.emplace(std::string(sCampo.substr(0, iIgual)), std::string(sCampo.substr(iIgual + 1))).second)
      throw std::invalid_argument("campo repetido '" + std::string(sCampo.substr(0, iIgual)) + "'");
    if (iFim == sCampos.size()) break;
    sCampos.remove_prefix(iFim + 1);
  }
  return mCampos;
}

// Moves each field to the text its name names; a name not listed is an error.
void AtribuirCampos(std::map<std::string, std::string> mCampos,
                    std::initializer_list<std::pair<std::string_view, std::string*>> destinos) {
  // The map came by value, so its texts can be moved out. A target whose name is absent keeps what
  // it had.
  for (auto& [sNome, sValor] : mCampos) {
    std::string* pDestino = nullptr;
    std::string sConhecidos;
    for (const auto& [sConhecido, pTexto] : destinos) {
      if (sConhecido == sNome) pDestino = pTexto;
      sConhecidos += (sConhecidos.empty() ? "" : ", ") + std::string(sConhecido);
    }
    if (pDestino == nullptr) throw std::invalid_argument("campo desconhecido '" + sNome + "' (" + sConhecidos + ")");
    *pDestino = std::move(sValor);
  }
}

// The rest of the line after the one blank that follows the last word read.
std::string_view Resto(std::string_view sResto) { return sResto.empty() ? sResto : sResto.substr(1); }

Cartao LerCartao(std::string_view sTipo, std::string_view sCampos) {
  Cartao stCartao;
  // The type is set before the fields are completed, because CompletarCartao picks its defaults by
  // it. A field written as "pan=" is empty and gets filled like one left out.
  stCartao.eTipo = Procurar(kTiposCartao, sTipo, "tipo de cartão desconhecido").eTipo;
  AtribuirCampos(LerCampos(sCampos), {{"trilha1", &stCartao.sTrilha1},
                                      {"trilha2", &stCartao.sTrilha2},
                                      {"trilha3", &stCartao.sTrilha3},
                                      {"pan", &stCartao.sPan},
                                      {"sequencia", &stCartao.sSequenciaPan},
                                      {"rotulo", &stCartao.sRotulo},
                                      {"servico", &stCartao.sCodigoServico},
                                      {"nome", &stCartao.sNomePortador},
                                      {"validade", &stCartao.sValidade},
                                      {"externo", &stCartao.sNumeroExterno},
                                      {"saldo", &stCartao.sSaldo},
                                      {"pais", &stCartao.sPaisEmissor},
                                      {"rede", &stCartao.sRede},
                                      {"aid", &stCartao.sIndiceAid},
                                      {"aplicacao", &stCartao.sTipoAplicacao},
                                      {"dadosrede", &stCartao.sDadosRede}});
  return CompletarCartao(stCartao);
}

ResultadoChip LerResultadoChip(std::string_view sCampos) {
  ResultadoChip stResultado;
  AtribuirCampos(LerCampos(sCampos), {{"decisao", &stResultado.sDecisao},
                                      {"assinatura", &stResultado.sAssinatura},
                                      {"senha-offline", &stResultado.sSenhaOffline},
                                      {"tentativas", &stResultado.sTentativasInvalidas},
                                      {"senha-bloqueada", &stResultado.sSenhaBloqueada},
                                      {"senha-online", &stResultado.sSenhaOnline},
                                      {"campo55", &stResultado.sCampo55},
                                      {"final", &stResultado.sDecisaoFinal},
                                      {"scripts", &stResultado.sScriptsEmissor}});
  ValidarResultadoChip(stResultado);
  return stResultado;
}

// The rules about the person and the device, which name no mnemonic. False when the word is none of them.
bool InterpretarPessoa(std::string_view sRegra, std::string_view sResto, Cenario& cenario) {
  // sResto is a copy, so words taken here are not lost to the caller: when this returns false,
  // InterpretarLinha still finds the mnemonic next. Each rule assigns its value whole, so a later
  // line of the same kind replaces the earlier one instead of adding to it.
  if (sRegra == kRegraCartao) {
    const std::string_view sTipo = ProximaPalavra(sResto);
    if (sTipo.empty()) throw std::invalid_argument("falta o tipo do cartão");
    cenario.pessoa.cartao = LerCartao(sTipo, Resto(sResto));
  } else if (sRegra == kRegraChip) {
    cenario.pessoa.chip = LerResultadoChip(Resto(sResto));
  } else if (sRegra == kRegraTecla) {
    const std::string_view sNome = ProximaPalavra(sResto);
    ExigirFim(sResto);
    cenario.pessoa.tecla = Procurar(kTeclas, sNome, "tecla desconhecida").eTecla;
  } else if (sRegra == kRegraEvento) {
    const std::string_view sNome = ProximaPalavra(sResto);
    ExigirFim(sResto);
    cenario.pessoa.evento = Procurar(kEventos, sNome, "evento desconhecido").eEvento;
  } else if (sRegra == kRegraSenha) {
    SenhaDigitada stSenha;
    // Two separate statements, since each call consumes a word and the block comes before the KSN.
    // A missing word gives an empty text, and ValidarSenha judges the pair.
    stSenha.sBloco = ProximaPalavra(sResto);
    stSenha.sKsn = ProximaPalavra(sResto);
    ExigirFim(sResto);
    ValidarSenha(stSenha);
    cenario.pessoa.senha = stSenha;
  } else if (sRegra == kRegraTabelas) {
    const std::string sTimestamp(ProximaPalavra(sResto));
    ExigirFim(sResto);
    ValidarTimestamp(sTimestamp);
    cenario.sTimestampTabelas = sTimestamp;
  } else {
    return false;
  }
  return true;
}
constexpr char kComentario = '#';

void InterpretarLinha(std::string_view sLinha, Cenario& cenario) {
  std::string_view sResto = sLinha;
  const std::string_view sRegra = ProximaPalavra(sResto);
  // The person's rules go first because the word after them is not a mnemonic: in "tecla F1" it
  // would fail the check below.
  if (InterpretarPessoa(sRegra, sResto, cenario)) return;
  const std::string sMnemonico(ProximaPalavra(sResto));
  // Tested before the mnemonic is validated, so a misspelt rule is reported as such and not as a
  // bad mnemonic.
  if (sRegra != kRegraResposta && sRegra != kRegraStatus && sRegra != kRegraAtraso && sRegra != kRegraNotificacoes)
    throw std::invalid_argument("regra desconhecida '" + std::string(sRegra) +
                                "' (esperada resposta, status, atraso, notificacoes, cartao, chip, tecla, "
                                "evento, senha ou tabelas)");
  ValidarMnemonico(sMnemonico);
  const std::string_view sValor = ProximaPalavra(sResto);
  if (sValor.empty()) throw std::invalid_argument("falta o valor da regra " + std::string(sRegra));

  if (sRegra == kRegraStatus) {
    ExigirFim(sResto);
    // The entry is created on first use and shared by the rules for the mnemonic: "status GCR 012"
    // and "atraso GCR 500" together give status 12 after 500 ms. Data set by an earlier "resposta"
    // stays.
    cenario.mRegras[sMnemonico].iStatus = LerStatus(sValor);
  } else if (sRegra == kRegraAtraso) {
    ExigirFim(sResto);
    cenario.mRegras[sMnemonico].iAtrasoMs = LerNumero(sValor, "atraso");
  } else if (sRegra == kRegraResposta) {
    const int iStatus = LerStatus(sValor);
    // The data is everything after the one blank that follows the status, blanks included.
    const std::string sDados(sResto.empty() ? std::string_view() : sResto.substr(1));
    // Checked before the entry is touched. "resposta GCR 000" with nothing after it is accepted
    // and sets empty data, which differs from "status GCR 000", where sDados is left unset.
    if (iStatus != kStatusOk && !sDados.empty())
      throw std::invalid_argument("uma resposta com status diferente de 000 não leva dados");
    ValidarDados(sDados);
    RegraComando& regra = cenario.mRegras[sMnemonico];
    // Status and data are replaced together, while a delay set by another line is kept.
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
      // "A||B" gives "A", an empty text and "B". For the last piece iFim is npos and the count is
      // huge, but substr stops at the end of the text.
      notificacoes.vsTextos.emplace_back(sTextos.substr(iInicio, iFim - iInicio));
      if (iFim == std::string_view::npos) break;
      iInicio = iFim + 1;
    }
    ValidarNotificacoes(notificacoes.vsTextos);
    // Replaces the earlier notifications of this mnemonic, texts and interval alike.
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
  if (!Imprimivel(sDados)) throw std::invalid_argument("os dados só levam caracteres imprimíveis");
}

void ValidarTimestamp(const std::string& sTimestamp) {
  // Only size and printable characters are checked, so the text need not be a real date.
  if (sTimestamp.size() != kTamTimestamp || !Imprimivel(sTimestamp))
    throw std::invalid_argument("timestamp das tabelas deve ter 10 caracteres: '" + sTimestamp + "'");
}

void ValidarNotificacoes(const std::vector<std::string>& vsTextos) {
  for (const std::string& sTexto : vsTextos) {
    // The tighter limit comes first so that its own message is given; ValidarDados then adds the
    // check for printable characters. Shorter texts pass as they are.
    if (sTexto.size() > kTamNotificacao)
      throw std::invalid_argument("notificação com mais de 32 caracteres: '" + sTexto + "'");
    ValidarDados(sTexto);
  }
}

Cenario LerCenario(std::istream& entrada, const std::string& sNomeOrigem) {
  Cenario cenario;
  std::string sLinha;
  // Skipped lines are counted too, since the increment belongs to the loop, so the number in an
  // error matches the file.
  for (int iLinha = 1; std::getline(entrada, sLinha); ++iLinha) {
    // getline removes only the '\n'. With a '\r' left on, "status GCR 000" would end in a
    // four-character status and be refused.
    if (!sLinha.empty() && sLinha.back() == '\r') sLinha.pop_back();
    const std::size_t iPrimeiro = sLinha.find_first_not_of(" \t");
    // A '#' opens a comment only as the first visible character; further along it is part of the
    // rule's text.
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
  // Binary mode keeps line ends as stored on each platform, and LerCenario deals with the '\r'
  // itself.
  std::ifstream arquivo(sArquivo, std::ios::binary);
  if (!arquivo) throw std::runtime_error("não foi possível abrir o cenário " + sArquivo);
  return LerCenario(arquivo, sArquivo);
}

}  // namespace pinpadvirtual
