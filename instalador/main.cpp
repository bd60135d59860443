/*
 * Sets up libcurl once for the whole process, runs executaInstalador on the arguments, and exits
 * with the status it returns.
 */
#include <curl/curl.h>

#include <iostream>

#include "instalador/InstaladorLoja.h"

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const int iStatus = instalador::executaInstalador(std::vector<std::string>(argv, argv + argc),
                                                     instalador::diretorioExecutavel(), std::cout, std::cerr);
  curl_global_cleanup();
  return iStatus;
}
