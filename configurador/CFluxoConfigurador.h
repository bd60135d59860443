// What the configurator does, event by event, without a widget: the start in either mode, the two
// timers, the connection to the payment host and what each of its events does. The window shows the
// state kept here and hands back what the user types and presses; tests drive this class directly.
//
// Interactive mode: the general timer connects (asking for the host address first when none is stored),
// a connection enables the identification, Configura prepares the request and the next tick sends it.
// Argument mode: the argument timer retries the connection every tick, the request goes out as soon as
// the connection opens, and the process ends with the result as soon as the reply is handled, or with
// -6 when the countdown runs out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "configurador/CConfiguraClient.h"
#include "configurador/LinhaComando.h"
#include "configurador/QuadroTef.h"
#include "plataforma/eventos.h"

// Exit codes of the argument mode besides those of the reply handling.
inline constexpr int kSaidaCnpjInvalido = -3;
inline constexpr int kSaidaSenhaInvalida = -4;
inline constexpr int kSaidaPdvInvalido = -5;
inline constexpr int kSaidaSemConfiguracao = -6;

// What the window shows: the state of its controls and the texts of its edits.
struct EstadoJanela {
  bool bJanelaHabilitada = true;
  bool bIpHabilitado = false;              // edtIP
  bool bIpOkHabilitado = false;            // btIPOK
  bool bIdentificacaoVisivel = true;       // the CNPJ, password and point-of-sale edits and labels
  bool bIdentificacaoHabilitada = true;    // the three edits
  bool bConfiguraVisivel = true;           // btConfigura
  bool bConfiguraHabilitado = false;
  bool bAguardeVisivel = false;            // lbAguarde
  std::string sAguarde;
  std::string sStatus;
  std::string sIp;
  std::string sCnpj;  // the 14 digits, without punctuation
  std::string sSenha;
  std::string sPdv;
};

struct OpcoesFluxo {
  std::string sPastaPrograma;       // where "RVENLOCAL.INI" may be; empty: the running program's folder
  int iIntervaloMs = 1000;          // both timers
  int iContagem = 30;               // ticks of the argument mode before -6
  int iEsperaDesconexaoMs = 500;    // pause after the host closes the connection
};

class CFluxoConfigurador {
 public:
  using Mostrador = std::function<void(const std::string& sTexto)>;
  using AoMudar = std::function<void()>;
  using AoTerminar = std::function<void(int iCodigo)>;

  explicit CFluxoConfigurador(OpcoesFluxo stOpcoes = {});
  ~CFluxoConfigurador();
  CFluxoConfigurador(const CFluxoConfigurador&) = delete;
  CFluxoConfigurador& operator=(const CFluxoConfigurador&) = delete;

  // Message boxes (never called in the argument mode), state changes, and the end of the program with
  // its exit code (0 in the interactive mode).
  void DefineMostrador(Mostrador fnMostrador);
  void DefineAoMudar(AoMudar fnAoMudar);
  void DefineAoTerminar(AoTerminar fnAoTerminar);

  // The start of the program in the mode the command line chooses.
  void Inicia(const LinhaComando& linha);

  // What the user does in the window.
  void DefineTextoIp(std::string sTexto);
  void DefineTextoCnpj(std::string sDigitos);
  void DefineTextoSenha(std::string sTexto);
  void DefineTextoPdv(std::string sTexto);
  void ConfirmaEndereco();  // btIPOK
  void Configura();         // btConfigura

  const EstadoJanela& Estado() const { return m_estado; }
  const std::string& HostRemoto() const { return m_sHost; }
  std::uint16_t PortaRemota() const { return m_iPorta; }
  bool Conectado() const;
  CConfiguraClient& Cliente() { return *m_pCliente; }

 private:
  enum class Origem { Argumentos, ConfiguracaoSegura, ArquivoPlano };

  void CarregaIdentificacao();
  void PreparaArgumentos(Origem eOrigem);
  void Conecta();
  void EscondeIdentificacao();

  void TickGeral();
  void TickArgumentos();
  // Step of the argument mode that sends the request once connected; false when the program ended.
  bool EnviaPorArgumentos();
  int PedidoPorArgumentos();
  // 0, or the exit code of the first check that fails, with its text.
  int ValidaIdentificacao(bool bSenhaOpcional, std::string& sTexto);
  void GravaIdentificacao();
  void EnviaPedido();

  void AoConectar(int iStatus);
  void AoReceber(std::string_view sDados);
  // Handles a whole reply; true when that ended the run (the argument mode).
  bool TrataRecebida(const RespostaRecebida& resposta);
  void AoDesconectar();
  void AoErro();

  void Mostra(const std::string& sTexto);
  void Notifica();
  void Termina(int iCodigo);

  OpcoesFluxo m_stOpcoes;
  std::unique_ptr<CConfiguraClient> m_pCliente;
  // The TCP client and the two timers, named as the window's components were.
  std::unique_ptr<plataforma::ConexaoTcp> ipwIPPort1;
  std::unique_ptr<plataforma::Temporizador> tmTimerGeral;     // interactive mode
  std::unique_ptr<plataforma::Temporizador> TimerArgumentos;  // argument mode
  ReceptorResposta m_receptor;
  EstadoJanela m_estado;

  std::string m_sHost;
  std::uint16_t m_iPorta;
  int m_iTipoMensagem = 0;
  int m_iContagem;
  bool m_bConectando = false;
  bool m_bSessaoAberta = false;  // a connection was made and has not closed yet
  bool m_bConcluido = false;
  bool m_bPedidoPendente = false;
  bool m_bParametrosLocais = false;
  bool m_bPrecisaEndereco = false;
  bool m_bEnderecoConfirmado = false;
  bool m_bSilencioso = false;
  bool m_bPedidoEnviado = false;
  bool m_bTerminado = false;
  int m_iResultado = 0;
  bool m_bSeguro = false;
  bool m_bAtualizacao = false;

  Mostrador m_fnMostrador;
  AoMudar m_fnAoMudar;
  AoTerminar m_fnAoTerminar;
};
