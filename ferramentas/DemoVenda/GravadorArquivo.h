// The demo host's call recorder: writes every call of the PIN pad object to a file, one line each, and
// replays a file written before, answering the PIN pad object's calls from it.
//
// Line: device, function, direction, return code and data, separated by tabs. Bytes below 0x20, 0x7F and
// the backslash are written as \xHH, so that data with tabs, line ends or zero bytes stays on its line;
// everything else (the section signs of the data separator, Windows-1252 text) is written as it is.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "DLL/Tessaly/VGravadorPinpad.h"

namespace demovenda {

struct ChamadaGravada {
  std::string sDispositivo, sFuncao, sDirecao, sRetorno, sDados;
  bool operator==(const ChamadaGravada&) const = default;
};

std::string LinhaDaChamada(const ChamadaGravada& stChamada);
// False when the line does not have the five fields or an escape is broken.
bool ChamadaDaLinha(const std::string& sLinha, ChamadaGravada& stChamada);

class GravadorArquivo final : public VGravadorPinpad {
 public:
  // Records to sArquivo (created anew). False when it cannot be created.
  bool Gravar(const std::string& sArquivo);
  // Replays sArquivo: each answer recorded going out ("S") answers the next call of its function. False
  // when the file cannot be read or has a broken line.
  bool Reproduzir(const std::string& sArquivo);
  ~GravadorArquivo();

  // Calls the PIN pad object made while replaying that the recording had no answer for.
  int Falhas() const { return m_iFalhas; }
  // Answers of the recording not yet used.
  std::size_t Restantes() const { return m_dRespostas.size(); }

  bool EmReproducao() override;
  void FalhaReproducao() override;
  void OperacaoDoHost() override;
  void GravaChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao, std::string sRetorno,
                    std::string sDados) override;
  int ReproduzChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao, std::string& sRetorno,
                      std::string& sDados) override;

 private:
  std::FILE* m_pArquivo = nullptr;
  bool m_bReproduzindo = false;
  std::deque<ChamadaGravada> m_dRespostas;
  int m_iFalhas = 0;
};

}  // namespace demovenda
