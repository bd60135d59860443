#include "testador/portas.h"

#include "plataforma/erro_sistema.h"
#include "plataforma/serial.h"
#include "testador/texto.h"

namespace testador {
namespace {

constexpr char kPrefixoPorta[] = "COM";
constexpr char kSeparador[] = ": ";
constexpr char kOk[] = "Ok";
constexpr char kErroAntes[] = "Erro (";
constexpr char kErroDepois[] = ") ";

}  // namespace

ResultadoPorta TestaPorta(int iPorta) {
  const std::string sNome = kPrefixoPorta + std::to_string(iPorta);
  ResultadoPorta stResultado;
  stResultado.sLinha = sNome + kSeparador;
  int iErro = 0;
  // The port is closed again as soon as it is known to open: the test only asks whether it could be used.
  if (plataforma::PortaSerial::Abrir(sNome, plataforma::ParametrosSerial{}, iErro)) {
    stResultado.sLinha += kOk;
    stResultado.bAbriu = true;
  } else {
    stResultado.sLinha += kErroAntes + std::to_string(iErro) + kErroDepois + plataforma::TextoErroSistema(iErro);
  }
  return stResultado;
}

std::string TestaPortas() {
  std::string sTexto;
  for (int iPorta = kPrimeiraPorta; iPorta <= kUltimaPorta; ++iPorta) {
    const std::string sLinha = TestaPorta(iPorta).sLinha;
    sTexto += sLinha;
    // A system text may bring its own line end.
    if (sLinha.find('\n') == std::string::npos) sTexto += kFimLinha;
  }
  return sTexto;
}

}  // namespace testador
