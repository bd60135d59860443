// The calls of a sale through the host's call recorder: every PIN pad call is recorded going in ("E") and
// coming out ("S"), and while the recorder replays a recording its answers stand in for the PIN pad.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DLL/Tessaly/VGravadorPinpad.h"

namespace tessaly {

// Joins the parts of a data text: three section signs, byte 0xA7 in Windows-1252.
inline constexpr std::string_view SEPARADOR_GRAVACAO = "\xA7\xA7\xA7";

// Cuts a data text at each separator. An empty part between two separators is an empty item; a
// separator at the very end gives no empty last item; an empty text gives no item.
std::vector<std::string> Split(std::string_view sTexto);

// The recorder of one object; null means no recording and never replaying.
class Gravacao {
 public:
  explicit Gravacao(VGravadorPinpad* pGravador) : m_pGravador(pGravador) {}

  // Records the call going in; true when its answer is to come from the recording.
  bool Entrada(const char* pcFuncao, const std::string& sDados);
  // The recorded answer: its data in sDados and its return code (0 when the text is not a number). A
  // recording that has no answer for the call is a PIN pad that did not answer: the host hears of it
  // through FalhaReproducao, sDados is empty and the code is 31, never a success.
  int Reproduz(const char* pcFuncao, std::string& sDados);
  // Records the call coming out.
  void Saida(const char* pcFuncao, const std::string& sRetorno, const std::string& sDados);
  bool Ativa() const { return m_pGravador != nullptr; }

 private:
  VGravadorPinpad* m_pGravador;
};

}  // namespace tessaly
