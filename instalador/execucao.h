// What one run of the installer carries from its entry to the verb it runs, and how a step reports failure.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "instalador/url.h"

namespace instalador {

// A failed step. Most failures end the run with the one general line of the dispatcher; a few end it
// at once with a text and a status of their own (a rejected login, a cookie file that cannot be used).
struct Erro {
  std::string sTexto;
  bool bEncerra = false;  // true: write sTexto (when not empty) and end with iStatus
  int iStatus = 1;

  static Erro Falha(std::string sTexto) { return Erro{std::move(sTexto), false, 1}; }
  static Erro Encerra(int iStatus, std::string sTexto) { return Erro{std::move(sTexto), true, iStatus}; }
};

// Empty when the step succeeded.
using Resultado = std::optional<Erro>;

struct Execucao {
  std::vector<std::string> vArgumentos;  // as the program received them; [1] is the verb
  std::string sDiretorioExecutavel;      // where the settings and the cookie file live
  Url urlBase;                           // set once from the settings, before the verb runs
  std::ostream& oErros;                  // warnings and the run's error lines

  // Argument iPosicao of the command line (1 is the verb); the dispatcher has checked that it exists.
  const std::string& Argumento(std::size_t iPosicao) const { return vArgumentos.at(iPosicao); }
};

}  // namespace instalador
