// Backend addresses and the two ways the installer joins path parts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace instalador {

// A URL reference parsed by the rules of RFC 3986.
class Url {
 public:
  Url();
  ~Url();
  Url(Url&&) noexcept;
  Url& operator=(Url&&) noexcept;

  // False (and the reason in sErro) when sTexto is not a well-formed URL reference.
  bool Analisa(std::string_view sTexto, std::string& sErro);

  bool Vazia() const;
  const std::string& Texto() const;

  // The reference sReferencia resolved against this URL (RFC 3986, section 5.2). False, with the reason
  // in sErro, when the reference is not well formed or this URL is not absolute.
  bool Resolve(std::string_view sReferencia, std::string& sResultado, std::string& sErro) const;

 private:
  struct Estado;
  std::unique_ptr<Estado> m_pEstado;
};

// Parts joined with "/" and cleaned as a slash-separated path: empty parts are skipped, runs of "/" become
// one, "." goes, ".." takes the element before it (dropped at the start of a rooted path), no trailing
// "/" but on "/" itself, "." when nothing is left. A backslash is an ordinary character here.
std::string juntaBarra(const std::vector<std::string_view>& vPartes);

// The platform's own join of a folder and a file name.
std::string juntaSistema(std::string_view sPasta, std::string_view sNome);

}  // namespace instalador
