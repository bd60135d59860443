#include "ambiente_configurador.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "Comum/Cseguranca.h"
#include "plataforma/relogio.h"

namespace teste_configurador {
namespace {

constexpr const char* kChave = "5160438215093627";

// The shortest block has 20 bytes, hence 40 digits: a port such as 2001 is too short and stays as
// it is. Lowercase digits do not count.
bool EhHexadecimal(const std::string& sTexto) {
  if (sTexto.size() < 40 || sTexto.size() % 2 != 0) return false;
  for (const char c : sTexto)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string Decifra(const std::string& sHexa) {
  const std::string sBloco = Cseguranca::HexaParaBin(sHexa);
  std::vector<char> vcPlano(sBloco.size() + 1);
  int iTam = 0;
  // The block of an empty value (20 bytes) carries no plain text, and reads back as empty.
  if (Cseguranca::DecriptaAes(static_cast<int>(sBloco.size()), sBloco.data(), kChave, iTam, vcPlano.data()) != 1)
    return sBloco.size() == 20 ? "" : "?";
  return std::string(vcPlano.data(), static_cast<std::size_t>(iTam));
}

}  // namespace

PastaTeste::PastaTeste() {
  static int iContador = 0;
  m_sRaiz = std::filesystem::temp_directory_path() /
            ("configurador-" + std::to_string(plataforma::IdProcesso()) + "-" + std::to_string(++iContador));
  std::filesystem::remove_all(m_sRaiz);
  std::filesystem::create_directories(Programa());
  // What an earlier run may have left in the system's Windows directory goes first.
  for (const char* pcNome : {"RVEN.INI", "RVENH.INI"}) std::filesystem::remove(m_windows.Arquivo(pcNome));
}

PastaTeste::~PastaTeste() {
  std::error_code erro;
  std::filesystem::remove_all(m_sRaiz, erro);
}

std::string LeArquivo(const std::filesystem::path& sCaminho) {
  std::ifstream arquivo(sCaminho, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << arquivo.rdbuf();
  return conteudo.str();
}

void GravaArquivo(const std::filesystem::path& sCaminho, const std::string& sConteudo) {
  std::ofstream arquivo(sCaminho, std::ios::binary | std::ios::trunc);
  arquivo << sConteudo;
}

std::string ComValoresDecifrados(const std::string& sConteudo) {
  std::string sSaida;
  std::size_t iInicio = 0;
  while (iInicio < sConteudo.size()) {
    std::size_t iFim = sConteudo.find("\r\n", iInicio);
    if (iFim == std::string::npos) iFim = sConteudo.size();
    std::string sLinha = sConteudo.substr(iInicio, iFim - iInicio);
    const auto iIgual = sLinha.find('=');
    if (iIgual != std::string::npos && EhHexadecimal(sLinha.substr(iIgual + 1)))
      sLinha = sLinha.substr(0, iIgual + 1) + "{" + Decifra(sLinha.substr(iIgual + 1)) + "}";
    sSaida += sLinha;
    if (iFim < sConteudo.size()) sSaida += "\r\n";
    // Steps over the two bytes of the line break; after a last line without one this passes the
    // end and stops the loop.
    iInicio = iFim + 2;
  }
  return sSaida;
}

std::string Cifra(const std::string& sValor) {
  std::vector<char> vcBloco(sValor.size() + 20);
  int iTam = 0;
  Cseguranca::EncriptaAes(static_cast<int>(sValor.size()), sValor.data(), kChave, iTam, vcBloco.data());
  return Cseguranca::BinParaHexa(std::string_view(vcBloco.data(), static_cast<std::size_t>(iTam)));
}

}  // namespace teste_configurador
