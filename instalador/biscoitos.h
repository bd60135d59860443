// The cookie store that lets one run of the installer use the login of an earlier run: records kept in
// the JSON file "cookies.txt", guarded by a lock file, merged on saving so that two runs lose nothing.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace instalador {

// A moment in UTC with nanoseconds, wide enough for the year 9999 that marks session cookies.
struct Instante {
  std::int64_t iSegundos = 0;  // since 1970-01-01T00:00:00Z
  std::uint32_t iNanos = 0;
  auto operator<=>(const Instante&) const = default;

  static Instante Agora();
};

// RFC 3339 text in UTC ("Z"), with the fraction of a second only when it is not zero.
std::string formataRfc3339(Instante tMomento);
// Reads RFC 3339 text with "Z" or an offset and up to nine digits of fraction.
std::optional<Instante> leRfc3339(std::string_view sTexto);

// The expiry written for a cookie the server gave none.
inline constexpr Instante EXPIRA_SESSAO{253402300799, 0};  // 9999-12-31T23:59:59Z

struct Biscoito {
  std::string sNome;
  std::string sValor;
  std::string sDominio;
  std::string sCaminho;
  bool bSeguro = false;
  bool bHttpOnly = false;
  bool bPersistente = false;
  bool bSoHost = false;
  Instante tExpira;
  Instante tCriacao;
  Instante tUltimoAcesso;
  Instante tAtualizado;
  std::string sHostCanonico;

  bool Expirado(Instante tAgora) const { return bPersistente && tExpira <= tAgora; }
  // Two records are the same cookie when these agree.
  bool MesmoBiscoito(const Biscoito& outro) const {
    return sDominio == outro.sDominio && sCaminho == outro.sCaminho && sNome == outro.sNome;
  }
};

// The line that loads a cookie into the HTTP client's cookie engine (the tab-separated Netscape form),
// or nothing when it cannot be carried: a field holds a tab or a line end, or a cookie for its own host
// only names a domain that begins with "#" (the engine would take the line for a comment, or for the
// HttpOnly mark of another domain).
std::optional<std::string> linhaNetscape(const Biscoito& stBiscoito);
// A cookie as the HTTP client's cookie engine lists it; the times of the record are left to the caller.
std::optional<Biscoito> biscoitoDeLinhaNetscape(std::string_view sLinha);

// Writes a warning line to oAvisos, led by the local date and time.
void escreveAviso(std::ostream& oAvisos, std::string_view sTexto);

class ArmazemBiscoitos {
 public:
  explicit ArmazemBiscoitos(std::string sArquivo = {});

  const std::string& Arquivo() const { return m_sArquivo; }
  const std::vector<Biscoito>& Biscoitos() const { return m_vBiscoitos; }

  // Loads the file under its lock. Text that is not JSON is an error (the text says why); JSON of the
  // wrong shape gives a warning and an empty store. Expired cookies are dropped.
  std::optional<std::string> Abre(std::ostream& oAvisos);

  void Limpa() { m_vBiscoitos.clear(); }

  // Takes what the HTTP client now holds: a cookie that changed is stamped tAgora; one the client no
  // longer has (the server removed it or let it expire) is marked expired, so that the merge of Salva
  // does not bring it back from the file.
  void Absorve(const std::vector<Biscoito>& vDoCliente, Instante tAgora);

  // Merges what the file holds now (the newer record wins), drops expired cookies and replaces the file,
  // all under its lock.
  std::optional<std::string> Salva(std::ostream& oAvisos);

  // Merges records into the store: one the store lacks is added, one it has is replaced only when the
  // incoming record was updated later.
  void Mescla(const std::vector<Biscoito>& vRegistros);

  // The whole store as the file holds it: one JSON array in one line, then a line feed.
  std::string TextoArquivo() const;

 private:
  void RemoveExpirados(Instante tAgora);

  std::string m_sArquivo;
  std::vector<Biscoito> m_vBiscoitos;
};

// Records of a cookie file's text. std::nullopt with sErroJson set: not JSON; with sErroForma set: JSON
// of the wrong shape. Records without a canonical host are skipped.
struct LeituraBiscoitos {
  std::vector<Biscoito> vRegistros;
  std::string sErroJson;
  std::string sErroForma;
};
LeituraBiscoitos leTextoBiscoitos(std::string_view sTexto);

}  // namespace instalador
