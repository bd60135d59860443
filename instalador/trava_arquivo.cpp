#include "instalador/trava_arquivo.h"

#include <thread>

#include "plataforma/erro_sistema.h"

namespace instalador {

std::optional<std::string> TravaArquivo::Toma(const std::string& sCaminho, std::chrono::milliseconds tLimite) {
  using namespace std::chrono;
  m_trava.Liberar();
  const auto tInicio = steady_clock::now();
  duration<double, std::micro> tPausa(100);
  const duration<double, std::micro> tPausaMaxima = milliseconds(100);
  for (;;) {
    int iErro = 0;
    const auto eTentativa = m_trava.Tentar(sCaminho, iErro);
    if (eTentativa == plataforma::TravaDeArquivo::Tentativa::Tomada) return std::nullopt;
    if (eTentativa == plataforma::TravaDeArquivo::Tentativa::Erro) return plataforma::TextoErroSistema(iErro);
    if (steady_clock::now() - tInicio >= tLimite) {
      return "file locked for too long; giving up: " + plataforma::TextoErroSistema(iErro);
    }
    std::this_thread::sleep_for(duration_cast<microseconds>(tPausa));
    tPausa = std::min(tPausa * 1.5, tPausaMaxima);
  }
}

void TravaArquivo::Libera() { m_trava.Liberar(); }

}  // namespace instalador
