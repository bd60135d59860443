/*
 * Stands in for the serial ports of a machine with a temporary folder of COM<n> entries that
 * PORTAS_SERIAIS points to. Virtual PIN pads, held ports and links to one plain file fill it.
 * Because the variable belongs to the whole process, only one such object should live at a time.
 */
#include "tests/testador/portas_de_teste.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "plataforma/relogio.h"
#include "testador/portas.h"

namespace testador_teste {

PortasDeTeste::PortasDeTeste() {
  static int iSequencia = 0;
  m_pasta = std::filesystem::temp_directory_path() /
            ("testador-" + std::to_string(plataforma::IdProcesso()) + "-" + std::to_string(++iSequencia));
  std::filesystem::create_directories(m_pasta);
  std::ofstream(m_pasta / "arquivo-comum") << "nao e porta\n";
  setenv("PORTAS_SERIAIS", m_pasta.c_str(), 1);
}

PortasDeTeste::~PortasDeTeste() {
  // Held ports close before the PIN pads behind them go, and the folder is removed last.
  m_ocupadas.clear();
  m_pinpads.clear();
  unsetenv("PORTAS_SERIAIS");
  std::error_code erro;
  std::filesystem::remove_all(m_pasta, erro);
}

std::filesystem::path PortasDeTeste::Entrada(int iPorta) const { return m_pasta / ("COM" + std::to_string(iPorta)); }

pinpadvirtual::PinpadVirtual& PortasDeTeste::Pinpad(int iPorta) {
  pinpadvirtual::PinpadVirtual::Opcoes stOpcoes;
  stOpcoes.sCaminhoLink = Entrada(iPorta).string();
  auto& pPinpad = m_pinpads[iPorta];
  pPinpad = std::make_unique<pinpadvirtual::PinpadVirtual>(stOpcoes);
  return *pPinpad;
}

void PortasDeTeste::Ocupada(int iPorta) {
  Pinpad(iPorta);
  int iErro = 0;
  auto pPorta = plataforma::PortaSerial::Abrir("COM" + std::to_string(iPorta), plataforma::ParametrosSerial{}, iErro);
  if (!pPorta) throw std::runtime_error("a porta ocupada do teste não abriu: " + std::to_string(iErro));
  m_ocupadas.push_back(std::move(pPorta));
}

void PortasDeTeste::NaoSerial(int iPorta) {
  std::filesystem::create_symlink(m_pasta / "arquivo-comum", Entrada(iPorta));
}

void PortasDeTeste::CobrePortasDaMaquina() {
  for (int iPorta = testador::kPrimeiraPorta; iPorta <= testador::kUltimaPorta; ++iPorta) {
    std::error_code erro;
    // A port the test named already has an entry and is skipped, which is why the covering runs
    // last.
    if (std::filesystem::exists(Entrada(iPorta), erro)) continue;
    // Device numbers start at zero: COM1 is /dev/ttyS0.
    if (!std::filesystem::exists("/dev/ttyS" + std::to_string(iPorta - 1), erro)) continue;
    NaoSerial(iPorta);
    m_cobertas.insert(iPorta);
  }
}

std::vector<std::string> PortasDeTeste::Quadros(int iPorta) const {
  std::vector<std::string> vs;
  // at() throws std::out_of_range for a port without a virtual PIN pad.
  for (const auto& stRecebido : m_pinpads.at(iPorta)->Recebidos())
    if (stRecebido.bQuadro) vs.push_back(stRecebido.sPayload);
  return vs;
}

}  // namespace testador_teste
