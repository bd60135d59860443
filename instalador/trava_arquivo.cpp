/*
 * Holds a lock by the existence of a file: Toma creates it, Libera removes it, and m_sCaminho is
 * non-empty only while this object owns one.
 */
#include "instalador/trava_arquivo.h"

#include <filesystem>
#include <thread>

#include "plataforma/arquivo.h"
#include "plataforma/erro_sistema.h"

namespace instalador {

std::optional<std::string> TravaArquivo::Toma(const std::string& sCaminho, std::chrono::milliseconds tLimite) {
  using namespace std::chrono;
  // Taking a second path gives up the first, and taking the same path again does not wait on this
  // object's own file.
  Libera();
  const auto tInicio = steady_clock::now();
  duration<double, std::micro> tPausa(100);
  const duration<double, std::micro> tPausaMaxima = milliseconds(100);
  for (;;) {
    // The file is created here or not at all; the lock file stays empty.
    int iErro = 0;
    const auto eCriacao = plataforma::CriarArquivoExclusivo(sCaminho, iErro);
    if (eCriacao == plataforma::CriacaoExclusiva::Criado) {
      m_sCaminho = sCaminho;
      return std::nullopt;
    }
    if (eCriacao == plataforma::CriacaoExclusiva::Erro) return plataforma::TextoErroSistema(iErro);
    // Checked after an attempt, so a limit of zero still tries once. Other errors return above
    // without waiting.
    if (steady_clock::now() - tInicio >= tLimite) {
      return "file locked for too long; giving up: " + plataforma::TextoErroSistema(iErro);
    }
    std::this_thread::sleep_for(duration_cast<microseconds>(tPausa));
    tPausa = std::min(tPausa * 1.5, tPausaMaxima);
  }
}

void TravaArquivo::Libera() {
  if (m_sCaminho.empty()) return;
  // With an error_code the removal does not throw, which matters because the destructor runs this.
  std::error_code erro;
  std::filesystem::remove(plataforma::CaminhoDoSistema(m_sCaminho), erro);
  m_sCaminho.clear();
}

}  // namespace instalador
