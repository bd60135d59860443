#include "driver_pdv.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "plataforma/caminhos.h"

namespace {

constexpr const char* VARIAVEL_REGISTRO = "DRIVER_PDV_REGISTRO";
constexpr const char* NOTA_CERTIFICADO = "certificado-pedido.txt";
constexpr const char* TEXTO_NULO = "(nulo)";

std::string Texto(const char* pcTexto) { return pcTexto ? pcTexto : TEXTO_NULO; }

// One line per call, appended to the file named by DRIVER_PDV_REGISTRO: the export's name and each text
// between "[" and "]", so that an empty text and blanks at the ends show.
void RegistraChamada(const std::string& sLinha) {
  const char* pcArquivo = std::getenv(VARIAVEL_REGISTRO);
  if (pcArquivo == nullptr || *pcArquivo == '\0') return;
  std::ofstream saida(plataforma::CaminhoNativo(pcArquivo), std::ios::binary | std::ios::app);
  saida << sLinha << '\n';
  saida.flush();
  if (!saida) std::cerr << "DriverPdv: não foi possível registrar a chamada em " << pcArquivo << '\n';
}

}  // namespace

std::int32_t ConfiguraCNPJEstabelecimento(const char* pcCnpj) {
  RegistraChamada(std::string("ConfiguraCNPJEstabelecimento [") + Texto(pcCnpj) + "]");
  return 0;
}

#ifndef DRIVER_PDV_SEM_BUSCA_CERTIFICADO
std::int32_t BuscaCertificado(const char* pcEndereco, const char* pcDirCert) {
  RegistraChamada("BuscaCertificado [" + Texto(pcEndereco) + "] [" + Texto(pcDirCert) + "]");
  if (pcEndereco && pcDirCert) {
    std::ofstream nota(plataforma::CaminhoNativo(std::string(pcDirCert) + "/" + NOTA_CERTIFICADO), std::ios::binary);
    nota << pcEndereco << '\n';
  }
  return 0;
}
#endif
