// The records that the PIN pad object takes and fills: the ABECS fixed-width areas of the PP_ functions,
// field by field. Given to hosts built elsewhere: the sizes below are a binary contract.
//
// Every field is a run of characters at a fixed offset, without a terminator unless said otherwise. A
// record of characters only has no padding by nature; PP_STARTGOONCHIP_PARAM, which also holds integers
// and pointers, keeps the platform's natural layout (no packing directive). A record passed by value whose
// length the ABECS interface leaves open is sized for the longest content its own fields allow.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

// A record of any of the types below laid out from one text: the text's characters from the record's
// first field on, the rest of the record blanks, a longer text cut to the record's size. Records with
// integers or pointers (PP_STARTGOONCHIP_PARAM) get those set by the caller afterwards.
template <class Registro>
Registro RegistroDoTexto(std::string_view sTexto) {
  Registro stRegistro;
  std::memset(&stRegistro, ' ', sizeof stRegistro);
  std::memcpy(&stRegistro, sTexto.data(), std::min(sTexto.size(), sizeof stRegistro));
  return stRegistro;
}

// Start of a card reading: 38 characters.
struct PP_STARTGETCARD_PARAM {
  char IdRedeAdquirente[2];
  char TipoAplicacao[2];
  char ValorInicial[12];
  char DataTransacao[6];
  char HoraTransacao[6];
  char TimeStamp[10];
};
static_assert(sizeof(PP_STARTGETCARD_PARAM) == 38);

// Answer of a card reading: 1341 characters, written whole.
struct PP_GETCARD_PARAM {
  char TipoCartao[2];
  char StatusUltimaLeituraChip[1];
  char TipoAplicacaoSelecionada[2];
  char IdRedeAdquirente[2];
  char IndiceTabParametrosAID[2];
  char TamTrilha1[2];
  char Trilha1[76];
  char TamTrilha2[2];
  char Trilha2[37];
  char TamTrilha3[3];
  char Trilha3[104];
  char TamPAN[2];
  char PAN[19];
  char ApplicationPANSequenceNumber[2];
  char ApplicationLabel[16];
  char ServiceCode[3];
  char CardHolderName[26];
  char ApplicationExpirationDate[6];
  char TamNroExternoCartao[2];
  char NroExternoCartao[19];
  char Saldo[8];
  char IssuerCountryCode[3];
  char TamDadosRedeAdquirente[3];
  char DadosRedeAdquirente[999];
};
static_assert(sizeof(PP_GETCARD_PARAM) == 1341);

// Start of the chip's risk management and cardholder verification: the 1085-character ABECS request, then
// the two tag lists (iTamTags bytes as 2 x iTamTags hexadecimal characters; the same for the optional one).
struct PP_STARTGOONCHIP_PARAM {
  char NovoValorTransacao[12];
  char ValorSaque[12];
  char ResultadoDaConsulta[1];
  char ObrigatoriedadeDeConexao[1];
  char RequerimentoSenha[1];
  char ModoCriptografia[1];
  char IndiceMasterKey[2];
  char WorkingKey[32];
  char GerenciamentoRiscoEMV[1];
  char TerminalFloorLimit[8];
  char TargetPercentage[2];
  char ThresholdValue[8];
  char MaximumTarget[2];
  char TamDadosRedeAdquirente[3];
  char DadosRedeAdquirente[999];
  int iTamTags;
  const char* Tags;
  int iTamTagsOpt;
  const char* TagsOptAux;
};
inline constexpr int TAM_REQUISICAO_GOONCHIP = 1085;

// Decision of the chip: 42 characters.
struct PP_GOONCHIP_PARAM {
  char DecisaoTomada[1];
  char PedirAssinaturaEmPapel[1];
  char SenhaVerificadaOffline[1];
  char NroApresentacoesInvalidas[1];
  char SenhaBloqueada[1];
  char VerificarSenhaOnline[1];
  char SenhaCriptografada[16];
  char KeySerialNumberAndCounter[20];
};
static_assert(sizeof(PP_GOONCHIP_PARAM) == 42);

// The host's answer handed back to the card: 4 characters.
struct PP_FINISHCHIP_PARAM {
  char StatusComunicacaoComHost[1];
  char TipoEmissor[1];
  char AuthorizationResponseCode[2];
};
static_assert(sizeof(PP_FINISHCHIP_PARAM) == 4);

// One value the cardholder types (the PIN and up to eight more): 36 characters.
struct PP_DADOCAPTURA {
  char TamanhoMinimo[2];
  char TamanhoMaximo[2];
  char Mensagem[32];
};
inline constexpr int MAX_DADOS_CAPTURA = 9;  // QtdDadosParaCapturar is one decimal digit

// Start of a PIN entry: 57 + 36 x 9 = 381 characters; QtdDadosParaCapturar says how many entries count.
struct PP_STARTGETPIN_PARAM {
  char ModoCriptografia[1];
  char IndiceMasterKey[2];
  char WorkingKey[32];
  char TamPAN[2];
  char PAN[19];
  char QtdDadosParaCapturar[1];
  PP_DADOCAPTURA DadosParaCapturar[MAX_DADOS_CAPTURA];
};
static_assert(sizeof(PP_STARTGETPIN_PARAM) == 381);

// The encrypted PIN: 36 characters.
struct PP_GETPIN_PARAM {
  char SenhaCriptografada[16];
  char KeySerialNumberAndCounter[20];
};
static_assert(sizeof(PP_GETPIN_PARAM) == 36);

// 51 characters.
struct PP_ENCRYPTBUFFER_PARAM {
  char ModoCriptografia[1];
  char IndiceMasterKey[2];
  char WorkingKey[32];
  char DadosParaCriptografar[16];
};
static_assert(sizeof(PP_ENCRYPTBUFFER_PARAM) == 51);

// 3 characters.
struct PP_GETDUKPT_PARAM {
  char ModoCriptografia[1];
  char IndiceMasterKey[2];
};
static_assert(sizeof(PP_GETDUKPT_PARAM) == 3);

// Working key definition: 36 characters with Modalidade "1", 263 with any other (read by the PIN pad).
struct PP_DEFINEWKPAN_PARAM {
  char Modalidade[1];
  union {
    struct {
      char ModoCriptografia[1];
      char IndiceMasterKey[2];
      char WorkingKey[32];
    } Modalidade1;
    char Dados[262];
  };
};
static_assert(sizeof(PP_DEFINEWKPAN_PARAM) == 263);
inline constexpr int TAM_SAIDA_DEFINEWKPAN = 256;  // the output buffer holds at least this many characters
// The host's areas of the operations whose answer goes straight to it.
inline constexpr std::size_t TAM_SAIDA_ENCRYPTBUFFER = 16;  // the encrypted block
inline constexpr std::size_t TAM_SAIDA_GETDUKPT = 20;       // the key serial number and counter
inline constexpr std::size_t TAM_SAIDA_TIMESTAMP = 10;      // the tables' time stamp

// ABECS generic command: 5 + 999 = 1004 characters; the PIN pad reads TamanhoDados characters of Dados.
// Dados begins with the command code ("K1", "K3", ...).
struct PP_STARTGENERICCMD {
  char Cabecalho[2];
  char TamanhoDados[3];
  char Dados[999];
};
static_assert(sizeof(PP_STARTGENERICCMD) == 1004);

// Answer of a generic command: 3 + 999 = 1002 characters.
struct PP_GENERICCMD {
  char TamanhoDados[3];
  char Dados[999];
};
static_assert(sizeof(PP_GENERICCMD) == 1002);

// PIN pad information: 240 characters, laid out by the index asked for ("00": general, else a network).
struct PP_GETINFO_PARAM {
  union {
    struct {
      char NomeFabricantePinpad[20];
      char ModeloPinpad[19];
      char SemContatoHabilitado[1];
      char VersaoFirmware[20];
      char VersaoEspecificacao[4];
      char VersaoAplicacaoBasica[16];
      char NumeroSeriePinpad[20];
    } InfoGerais;
    struct {
      char NomeRedeAdquirente[20];
      char VersaoAplicacaoRedeAdquirente[20];
      char TamIdentificacaoSAM[2];
      char IdentificacaoSAM[198];
    } InfoRede;
    char Dados[240];
  };
};
static_assert(sizeof(PP_GETINFO_PARAM) == 240);

// What to watch for: 4 one-character flags.
struct PP_STARTCHECKEVENT_PARAM {
  char ControleDeTecla[1];
  char ControleDeCartaoMagnetico[1];
  char ControleDeCartaoComChip[1];
  char ControleDeCartaoSemContato[1];
};
static_assert(sizeof(PP_STARTCHECKEVENT_PARAM) == 4);

// The event seen: TipoEvento "0" key, "1" magnetic card, "2" chip card, "3" contactless card. 225 characters.
struct PP_CHECKEVENT_PARAM {
  char TipoEvento[1];
  union {
    struct {
      char CodigoTeclaPressionada[2];
    } EventoTeclado;
    struct {
      char TamTrilha1[2];
      char Trilha1[76];
      char TamTrilha2[2];
      char Trilha2[37];
      char TamTrilha3[3];
      char Trilha3[104];
    } EventoMagnetico;
    struct {
      char PresencaCartaoComChip[1];
    } EventoChip;
    struct {
      char PresencaCartaoComChipSemContato[1];
    } EventoChipSemContato;
  };
};
static_assert(sizeof(PP_CHECKEVENT_PARAM) == 225);

// Table load start: network (2) and time stamp (10).
struct PP_TABLELOADINIT_PARAM {
  char IdRede[2];
  char TimeStamp[10];
};
static_assert(sizeof(PP_TABLELOADINIT_PARAM) == 12);

// A command for the chip: 2037 characters.
struct PP_CHIPDIRECT_PARAM {
  char InformacaodoCartao[1];
  char Operacao[1];
  char TamanhoComando[3];
  char Comando[1999];
  char FormatoPinBlock[1];
  char MensagemDisplay[32];
};
static_assert(sizeof(PP_CHIPDIRECT_PARAM) == 2037);

// Parameter change: Tamanho bytes as 2 x Tamanho hexadecimal characters; 2 + 2 x 99 = 200 characters.
struct PP_CHANGEPARAMETER_PARAM {
  char Tamanho[2];
  char Dados[198];
};
static_assert(sizeof(PP_CHANGEPARAMETER_PARAM) == 200);

// The extended open request that may follow the two-digit port in PP_Open's argument: 803 characters.
struct PP_OPEN_PARAM {
  char CodigoAcesso[13];
  char Reservado[5];  // zero bytes; the first one terminates the access code
  char ArquivoTrace[256];
  char ArquivoTraceSerial[256];
  char TraceTexto[1];  // byte value 1: Pinvex writes its trace files as plain text; 0: encoded
  char Diretorio[256];
  char Valor16[16];
};
static_assert(sizeof(PP_OPEN_PARAM) == 803);
