// The store's configuration record, fetched from the backend with the cookies of the last login.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "instalador/execucao.h"

namespace instalador {

inline constexpr const char* COMANDO_CONFIG = "Config";
inline constexpr const char* ERRO_BUSCANDO_CONFIGURACAO = "Erro buscando configuração";
inline constexpr std::chrono::seconds LIMITE_CONFIG{10};

// Texts are UTF-8. A field whose member is absent or null keeps its zero value.
struct respostaAPIConfiguracao {
  std::int32_t CodigoEmpresa = 0;
  std::int32_t CodigoLoja = 0;
  std::string EnderecoKpag8Ssl;
  std::int32_t PortaKpag8Ssl = 0;
  std::string EnderecoKpag8Ssl2;
  std::int32_t PortaKpag8Ssl2 = 0;
  std::string NomeEmpresa;
  std::string NomeLoja;
  std::string EnderecoWebservice;
  std::string EnderecoIPKpag;
  std::string EnderecoAtualizacaoAut;
  std::int32_t PortaAtualizacaoAut = 0;
  std::int32_t CodigoVM = 0;
  std::string SiteWeb;
};

// The record from the reply body: one JSON object whose members fill the fields of the same name, an
// exact name first, else one that differs only in letter case. An int field takes only a JSON integer
// of 32 bits, a text field only a string. False, with the reason in sErro, for any other body.
bool decodificaConfiguracao(std::string_view sCorpo, respostaAPIConfiguracao& stRegistro, std::string& sErro);

// GET "Config" with the stored cookies and a limit of 10 seconds. A status other than 200 is the failure
// "Erro buscando configuração". Cookies that the reply sets are not saved.
Resultado dadosConfiguracao(const Execucao& stExecucao, respostaAPIConfiguracao& stRegistro);

}  // namespace instalador
