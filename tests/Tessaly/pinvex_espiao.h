// A stand-in for Pinvex that the PIN pad object loads by path: it exports the same PP_ functions, records
// every call with the bytes each argument held (as many as Pinvex itself would read), and answers with
// what the test queued. The test reaches its state through EspiaoPinvex() of the same loaded library.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace testetessaly {

struct ChamadaEspiao {
  std::string sFuncao;
  std::vector<std::string> vsArgumentos;
};

struct RespostaEspiao {
  int iRetorno = 0;
  std::string sSaida;        // copied into the output area as it is (no terminator), as Pinvex does
  std::string sNotificacao;  // with iRetorno 2: the 32 characters of the notification area
};

struct EstadoEspiao {
  std::vector<ChamadaEspiao> vChamadas;
  // The answers of the next calls of each function; with none queued a call returns 0 and writes nothing.
  std::map<std::string, std::deque<RespostaEspiao>> mRespostas;

  void Limpar() {
    vChamadas.clear();
    mRespostas.clear();
  }
  void Responder(const std::string& sFuncao, const RespostaEspiao& stResposta) { mRespostas[sFuncao].push_back(stResposta); }
  std::vector<ChamadaEspiao> Chamadas(const std::string& sFuncao) const {
    std::vector<ChamadaEspiao> v;
    for (const auto& c : vChamadas)
      if (c.sFuncao == sFuncao) v.push_back(c);
    return v;
  }
};

using FuncaoEstadoEspiao = EstadoEspiao* (*)();
inline constexpr const char* NOME_ESTADO_ESPIAO = "EspiaoPinvex";

}  // namespace testetessaly
