#include "driver_pdv.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "plataforma/caminhos.h"
#include "plataforma/erro_sistema.h"

namespace {

constexpr const char* VARIAVEL_REGISTRO = "DRIVER_PDV_REGISTRO";
// A call named here ("ConfiguraCNPJEstabelecimento" or "BuscaCertificado") fails the way a driver reports
// it: through the system's last error, set to DRIVER_PDV_ERRO (default 31).
constexpr const char* VARIAVEL_FALHA = "DRIVER_PDV_FALHA";
constexpr const char* VARIAVEL_ERRO = "DRIVER_PDV_ERRO";
constexpr int ERRO_PADRAO = 31;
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

// The last error a call ends with: the one asked for when the call is the one to fail, else none. A
// driver that reports through it sets it on every return: the system's own calls inside a call that
// succeeded leave codes of their own there (appending to the record sets ERROR_ALREADY_EXISTS on Windows).
void TerminaChamada(std::string_view sExportacao) {
  const char* pcFalha = std::getenv(VARIAVEL_FALHA);
  const char* pcErro = std::getenv(VARIAVEL_ERRO);
  const bool bFalha = pcFalha != nullptr && sExportacao == pcFalha;
  plataforma::DefinirUltimoErroSistema(!bFalha ? 0 : pcErro && *pcErro ? std::atoi(pcErro) : ERRO_PADRAO);
}

}  // namespace

std::int32_t ConfiguraCNPJEstabelecimento(const char* pcCnpj) {
  RegistraChamada(std::string("ConfiguraCNPJEstabelecimento [") + Texto(pcCnpj) + "]");
  TerminaChamada("ConfiguraCNPJEstabelecimento");
  return 0;
}

#ifndef DRIVER_PDV_SEM_BUSCA_CERTIFICADO
std::int32_t BuscaCertificado(const char* pcEndereco, const char* pcDirCert) {
  RegistraChamada("BuscaCertificado [" + Texto(pcEndereco) + "] [" + Texto(pcDirCert) + "]");
  if (pcEndereco && pcDirCert) {
    std::ofstream nota(plataforma::CaminhoNativo(std::string(pcDirCert) + "/" + NOTA_CERTIFICADO), std::ios::binary);
    nota << pcEndereco << '\n';
  }
  TerminaChamada("BuscaCertificado");
  return 0;
}
#endif
