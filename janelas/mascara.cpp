#include "janelas/mascara.h"

namespace janelas {

namespace {
bool Digito(char c) { return c >= '0' && c <= '9'; }
}  // namespace

Mascara::Mascara(std::string_view sMascara) {
  const std::size_t iSeparador = sMascara.find(';');
  m_sModelo = std::string(sMascara.substr(0, iSeparador));
  if (iSeparador != std::string_view::npos && iSeparador + 1 < sMascara.size()) m_cVazio = sMascara[iSeparador + 1];
  for (const char c : m_sModelo)
    if (c == '9') ++m_iVagas;
}

std::string Mascara::Mostra(std::string_view sDigitos) const {
  const std::string sSo = Digitos(sDigitos);
  std::string sTexto;
  std::size_t iProximo = 0;
  for (const char c : m_sModelo) {
    if (c != '9')
      sTexto += c;
    else
      sTexto += iProximo < sSo.size() ? sSo[iProximo++] : m_cVazio;
  }
  return sTexto;
}

std::string Mascara::Digitos(std::string_view sTexto) const {
  std::string sDigitos;
  for (const char c : sTexto)
    if (Digito(c) && sDigitos.size() < m_iVagas) sDigitos += c;
  return sDigitos;
}

std::size_t Mascara::PosicaoApos(std::size_t iDigitos) const {
  std::size_t iVistos = 0;
  for (std::size_t i = 0; i < m_sModelo.size(); ++i) {
    if (m_sModelo[i] != '9') continue;
    if (iVistos == iDigitos) return i;
    ++iVistos;
  }
  return m_sModelo.size();
}

}  // namespace janelas
