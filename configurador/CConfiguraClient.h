// The configurator's model: the store's identification, the request, the checks of the payment host's
// reply, and the two ini files that the point-of-sale client reads.
//
//   H  the protected file "RVENH.INI", most values encrypted
//   L  the plain file: "RVENLOCAL.INI" beside the program when that file exists there, otherwise
//      "RVEN.INI"; without the local file both live in the Windows directory
//
// The client never touches the connection: the flow hands it the replies and sends its requests.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Comum/CPrintDeb.h"
#include "configurador/CMensagemTef.h"
#include "configurador/IniConfiguracao.h"
#include "configurador/ValorApagavel.h"

inline constexpr int kModoNormal = 0;
inline constexpr int kModoSeguro = 1;
inline constexpr int kModoAtualizacao = 2;

// Result codes of the reply handling (also the program's exit codes).
inline constexpr int kRespostaTipoInesperado = -1;
inline constexpr int kRespostaInvalida = -7;
inline constexpr int kRespostaErroHost = -8;
// The reply was good, but the ini files could not be written (a value refused, a file that cannot be
// written): nothing of it was written.
inline constexpr int kFalhaGravacao = -9;
inline constexpr const char* kTextoFalhaGravacao =
    "N\xE3o foi poss\xEDvel gravar a configura\xE7\xE3o nos arquivos ini. Nada foi gravado.";

// One payment server as the old configuration lists it.
struct st_Struct_Enderecos {
  std::string sEndereco;
  std::int32_t iPorta = 0;
  bool bSeguro = false;
};

// What the secure mode connects with.
struct DadosConexaoSegura {
  std::string sCnpj;
  std::string sPdv;
  std::string sSenha;
  std::string sHost;
  std::string sPorta;
};

// What the window shows at start, from H.
struct IdentificacaoGuardada {
  bool bTemEnderecoHost = false;  // "IPDIRECAO" is present (it may be empty)
  std::string sEnderecoHost;
  std::string sCnpj;
  std::string sSenha;
  std::string sPdv;
};

class CConfiguraClient {
 public:
  // Shows a text to the user (a message box with an OK button).
  using Mostrador = std::function<void(const std::string& sTexto)>;

  // sPastaPrograma: the folder of the running program, where "RVENLOCAL.INI" may be.
  explicit CConfiguraClient(const std::string& sPastaPrograma);
  ~CConfiguraClient();
  CConfiguraClient(const CConfiguraClient&) = delete;
  CConfiguraClient& operator=(const CConfiguraClient&) = delete;

  void DefineMostrador(Mostrador fnMostrador);

  void DefineCnpj(std::string sCnpj);
  void DefineSenha(std::string sSenha);
  void DefinePdv(std::string sPdv);
  const std::string& ObtemCnpj() const;
  const std::string& ObtemSenha() const;

  // Fills the request; nothing happens unless iTipo is 1.
  void MontaPedido(int iTipo, int iModo);
  ValorApagavel PedidoCodificado() const;

  // 0 when the reply was checked and written; -7 a check failed, -8 the host's error text, -1 another
  // type. Texts are shown unless bSilencioso.
  int TrataResposta(int iTipo, std::string_view sCorpo, bool bSilencioso, int iModo);
  // Writes the ini files from the values held. 0; -7 when the update mode's port cannot be read (nothing
  // is written then).
  int GravaConfiguracao(int iModo);
  // Loads a configuration stored in H; false, and nothing changes, when H lacks one.
  bool CarregaConfiguracaoLocal();
  void GravaConfigOK(bool bOk);
  DadosConexaoSegura DadosModoSeguro() const;

  // The identification that the window keeps in H between runs.
  // A password not given (nullopt) leaves the stored one as it is.
  void GravaIdentificacao(const std::string& sEnderecoHost, const std::string& sCnpj,
                          const std::optional<std::string>& sSenha);
  IdentificacaoGuardada LeIdentificacao() const;
  // The store as the point-of-sale client's own "RVEN.INI" of the Windows directory knows it (CNPJ and
  // point-of-sale number), for the update mode.
  IdentificacaoGuardada LeIdentificacaoDoArquivoPlano() const;

  const std::string& ArquivoProtegido() const { return m_sArquivoH; }
  const std::string& ArquivoPlano() const { return m_sArquivoL; }
  bool ArquivoLocal() const { return m_bArquivoLocal; }
  // A value of the reply kept by the client (identifiers 1 to 24).
  const std::string& ValorResposta(int iId) const;

 private:
  std::string ValidaCodigos() const;
  std::string ValidaEnderecos() const;
  std::string ValidaAtualizacao() const;
  void GuardaCampos();
  void GravaChaves(int iModo);
  void Mostra(bool bSilencioso, const std::string& sTexto) const;

  // Both files: H encrypted, then L plain.
  void GravaPar(const char* pcSecaoH, const char* pcSecaoL, const char* pcChave, const std::string& sValor);
  void GravaAmbosPlano(const char* pcSecao, const char* pcChave, const std::string& sValor);
  void GravaComunicacao();
  void GravaComunicacaoSegura();
  void GravaComunicacaoAtualizacao();
  void MigraServidores();

  std::unique_ptr<CPrintDeb> m_pTrace;
  std::string m_sCnpj;
  std::string m_sSenha;
  std::string m_sPdv;
  // The reply's values by identifier; 4 and 5 are never read from a reply.
  std::array<std::string, 25> m_asResposta;
  CMensagemTef m_pedido;
  CMensagemTef m_resposta;
  std::string m_sEnderecoHost;
  std::string m_sDiretorio;
  bool m_bArquivoLocal = false;
  std::string m_sArquivoH;
  std::string m_sArquivoL;
  std::unique_ptr<IniConfiguracao> m_pIni;
  Mostrador m_fnMostrador;
};
