// The ini text that the installer reads and writes itself (not the Windows profile functions): sections
// of keys, each with the comment lines that stood before it, a default section for the keys above the
// first header, quoted names and values, continued lines and inline comments.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace instalador {

// The section of the keys that stand before any header; a header with this name is the same section.
inline constexpr const char* SECAO_PADRAO = "DEFAULT";

struct ChaveIni {
  std::string sNome;
  std::string sValor;
  std::vector<std::string> vComentarios;  // as read: a line from its "#" or ";" on
};

// Names compare exactly (case counts); lookups by name take constant time, so that reading and writing
// a file grows with its size and not with the square of its keys.
struct HashTexto {
  using is_transparent = void;
  std::size_t operator()(std::string_view sTexto) const { return std::hash<std::string_view>{}(sTexto); }
};
using IndicePorNome = std::unordered_map<std::string, std::size_t, HashTexto, std::equal_to<>>;

class SecaoIni {
 public:
  explicit SecaoIni(std::string sNome) : m_sNome(std::move(sNome)) {}

  const std::string& Nome() const { return m_sNome; }
  const std::vector<ChaveIni>& Chaves() const { return m_vChaves; }
  const std::vector<std::string>& Comentarios() const { return m_vComentarios; }
  void AcrescentaComentarios(std::vector<std::string> vComentarios);

  // The key of that name, or null.
  const ChaveIni* Chave(std::string_view sNome) const;
  // Its value; empty text when the key is absent.
  std::string Valor(std::string_view sNome) const;
  // An existing key takes the new value in its place; a new key goes to the end of the section.
  ChaveIni& Define(std::string_view sNome, std::string sValor);

 private:
  std::string m_sNome;
  std::vector<std::string> m_vComentarios;
  std::vector<ChaveIni> m_vChaves;
  IndicePorNome m_mChaves;
};

class DocumentoIni {
 public:
  DocumentoIni();

  const std::vector<SecaoIni>& Secoes() const { return m_vSecoes; }
  const SecaoIni& Padrao() const { return m_vSecoes.front(); }
  // The section of that name ("DEFAULT" is the default section), or null.
  const SecaoIni* AchaSecao(std::string_view sNome) const;
  // The section of that name, appended to the document when it is new.
  SecaoIni& Secao(std::string_view sNome);

  // Comment lines after the last key: they belong to nothing that follows, and are kept at the end.
  std::vector<std::string> vComentariosFinais;

 private:
  std::vector<SecaoIni> m_vSecoes;
  IndicePorNome m_mSecoes;
};

// Reads ini text (already decoded). False, with the line number and the reason in sErro, for a header
// without "]", a line that is neither a comment, a header nor a key with "=" or ":", or a quote that is
// never closed; documento is then left incomplete.
bool analisaIni(std::string_view sTexto, DocumentoIni& documento, std::string& sErro);

// The document as text, every line ending in CR LF, comments normalised, names and values quoted so that
// they read back as they are. False, naming the key, when a name or value has no written form that does
// (a value with a line feed or a backquote and also three double quotes, say).
bool textoIni(const DocumentoIni& documento, std::string& sTexto, std::string& sErro);

// A value in the form that textoIni gives it (after the "="). False when it has none that reads back
// whole.
bool formaValorIni(std::string_view sValor, std::string& sForma);

}  // namespace instalador
