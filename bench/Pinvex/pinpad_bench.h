// What the benchmarks of Pinvex share: a virtual PIN pad on a pseudo-terminal reachable as COM<n>, and the
// library loaded by name as a host loads it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "DLL/Pinvex/Pinvex.h"
#include "ferramentas/PinpadVirtual/pinpad_virtual.h"
#include "plataforma/biblioteca.h"
#include "plataforma/relogio.h"

namespace benchpinvex {

class PinpadNaPorta {
 public:
  PinpadNaPorta(int iPorta, bool bTempoDeLinha) {
    m_pasta = std::filesystem::temp_directory_path() /
              ("pinvex-bench-" + std::to_string(plataforma::IdProcesso()) + "-" + std::to_string(iPorta));
    std::filesystem::create_directories(m_pasta);
    setenv("PORTAS_SERIAIS", m_pasta.c_str(), 1);
    pinpadvirtual::PinpadVirtual::Opcoes stOpcoes;
    stOpcoes.sCaminhoLink = (m_pasta / ("COM" + std::to_string(iPorta))).string();
    stOpcoes.bTempoDeLinha = bTempoDeLinha;
    m_pPinpad = std::make_unique<pinpadvirtual::PinpadVirtual>(stOpcoes);
  }
  ~PinpadNaPorta() {
    m_pPinpad.reset();
    std::error_code erro;
    std::filesystem::remove_all(m_pasta, erro);
  }
  pinpadvirtual::PinpadVirtual* operator->() { return m_pPinpad.get(); }

 private:
  std::filesystem::path m_pasta;
  std::unique_ptr<pinpadvirtual::PinpadVirtual> m_pPinpad;
};

struct Pinvex {
  std::unique_ptr<plataforma::BibliotecaDinamica> pBiblioteca;
  decltype(&PP_Open) pOpen = nullptr;
  decltype(&PP_Close) pClose = nullptr;
  decltype(&PP_GetInfo) pGetInfo = nullptr;
  decltype(&PP_Display) pDisplay = nullptr;
  decltype(&PP_StartGetCard) pStartGetCard = nullptr;
  decltype(&PP_GetCard) pGetCard = nullptr;

  Pinvex() {
    std::string sErro;
    pBiblioteca = plataforma::BibliotecaDinamica::Carregar("Pinvex.dll", sErro);
    if (!pBiblioteca) throw std::runtime_error("Pinvex.dll: " + sErro);
    Ligar("PP_Open", pOpen);
    Ligar("PP_Close", pClose);
    Ligar("PP_GetInfo", pGetInfo);
    Ligar("PP_Display", pDisplay);
    Ligar("PP_StartGetCard", pStartGetCard);
    Ligar("PP_GetCard", pGetCard);
  }

 private:
  template <class Funcao>
  void Ligar(const char* pcNome, Funcao& pFuncao) {
    pFuncao = reinterpret_cast<Funcao>(pBiblioteca->Funcao(pcNome));
    if (pFuncao == nullptr) throw std::runtime_error(std::string("Pinvex.dll sem ") + pcNome);
  }
};

// Time that n bytes take on the wire at 19200 baud, 10 bits per byte (start, 8 data, stop), in ms.
inline double TempoDeFioMs(std::size_t iBytes) { return static_cast<double>(iBytes) * 10.0 * 1000.0 / 19200.0; }

// Size on the wire of the frame of a payload: SYN, payload, ETB, two check bytes.
inline std::size_t TamQuadro(std::size_t iPayload) { return iPayload + 4; }

}  // namespace benchpinvex
