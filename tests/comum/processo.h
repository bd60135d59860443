// A program of the project run by an end-to-end test: started with its arguments in an environment the
// test makes, and waited for within a time limit, so that a program that hangs fails the test instead of
// holding it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace teste_processo {

// This process's environment without the variables whose text starts with any of vsFora (a name with
// its "=", or the start of names), followed by vsAcrescentar.
inline std::vector<std::string> Ambiente(std::initializer_list<std::string_view> vsFora,
                                         const std::vector<std::string>& vsAcrescentar = {}) {
  std::vector<std::string> vsVariaveis;
  for (char** ppc = environ; *ppc != nullptr; ++ppc) {
    const std::string_view sVariavel = *ppc;
    bool bFora = false;
    for (const std::string_view sFora : vsFora) bFora = bFora || sVariavel.starts_with(sFora);
    if (!bFora) vsVariaveis.emplace_back(sVariavel);
  }
  vsVariaveis.insert(vsVariaveis.end(), vsAcrescentar.begin(), vsAcrescentar.end());
  return vsVariaveis;
}

// Starts sPrograma with the arguments in exactly the environment vsAmbiente; its pid.
inline pid_t Inicia(std::string sPrograma, std::vector<std::string> vsArgumentos, std::vector<std::string> vsAmbiente) {
  std::vector<char*> vpcArgumentos{sPrograma.data()};
  for (auto& s : vsArgumentos) vpcArgumentos.push_back(s.data());
  vpcArgumentos.push_back(nullptr);
  std::vector<char*> vpcAmbiente;
  for (auto& s : vsAmbiente) vpcAmbiente.push_back(s.data());
  vpcAmbiente.push_back(nullptr);
  const pid_t iFilho = fork();
  if (iFilho == 0) {
    execve(vpcArgumentos[0], vpcArgumentos.data(), vpcAmbiente.data());
    _exit(127);
  }
  return iFilho;
}

// The exit status, or -1 when the program did not end within the limit (it is then killed).
inline int Espera(pid_t iFilho, std::chrono::milliseconds tLimite = std::chrono::seconds(20)) {
  const auto tFim = std::chrono::steady_clock::now() + tLimite;
  int iStatus = 0;
  while (waitpid(iFilho, &iStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > tFim) {
      kill(iFilho, SIGKILL);
      waitpid(iFilho, &iStatus, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

}  // namespace teste_processo
