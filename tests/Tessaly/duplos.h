// The host's side for the tests: a trace object that keeps its lines, and a call recorder that keeps its
// records and replays queued answers.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Comum/Formatacao.h"
#include "DLL/Tessaly/VGravadorPinpad.h"
#include "Comum/VPrintDeb.h"

namespace testetessaly {

struct LinhaTrace {
  int iNivel;
  std::string sTexto;
  bool operator==(const LinhaTrace&) const = default;
};

using comum::Formata;

// Card data that no trace line may ever show: every test's card numbers, tracks, expiry dates, service
// codes and PIN blocks. Each trace double scans its own lines when it goes away, so every trace the suite
// writes is scanned.
inline const std::vector<std::string>& DadosProibidos() {
  static const std::vector<std::string> vs = {
      "4999990000000015", "5499990000000025", "5234560000000001", "4111111111111111", "6369990000000038",
      "=3012", "=2812", "^3012", "^2812", "301231", "281231", "= 101", "= 201",
      "A1B2C3D4E5F60718", "0123456789ABCDEF", "FEDCBA9876543210"};
  return vs;
}

class TraceDuplo final : public VPrintDeb {
 public:
  ~TraceDuplo() {
    for (const auto& l : vLinhas)
      for (const auto& sProibido : DadosProibidos())
        EXPECT_EQ(l.sTexto.find(sProibido), std::string::npos) << "trace mostra " << sProibido << ": " << l.sTexto;
  }
  std::vector<LinhaTrace> vLinhas;
  std::string sDiretorioBase = "C:\\TEF\\";

  std::vector<std::string> Textos(int iNivelMaximo = 99) const {
    std::vector<std::string> vs;
    for (const auto& l : vLinhas)
      if (l.iNivel <= iNivelMaximo) vs.push_back(l.sTexto);
    return vs;
  }
  // The data lines (not the flow headers).
  std::vector<std::string> Dados() const {
    std::vector<std::string> vs;
    for (const auto& l : vLinhas)
      if (l.sTexto.rfind("Fluxo ", 0) != 0) vs.push_back(l.sTexto);
    return vs;
  }

  int Inicializa(int, std::string, int, bool) override { return 0; }
  void Fecha() override {}
  void StackTrace(int iNivel, std::string sTexto) override { vLinhas.push_back({iNivel, std::move(sTexto)}); }
  void StackTraceLoja(int, VLoja*, std::string) override { ADD_FAILURE() << "StackTraceLoja"; }
  void DumpStackTrace() override { ADD_FAILURE() << "DumpStackTrace"; }
  void Print(int iNivel, const char* pcFormato, ...) override {
    va_list args;
    va_start(args, pcFormato);
    vLinhas.push_back({iNivel, Formata(pcFormato, args)});
    va_end(args);
  }
  void PrintPrefixo(int, std::string, const char*, ...) override { ADD_FAILURE() << "PrintPrefixo"; }
  void PrintLoja(int, VLoja*, const char*, ...) override { ADD_FAILURE() << "PrintLoja"; }
  void PrintPrefixoLoja(int, std::string, VLoja*, const char*, ...) override { ADD_FAILURE() << "PrintPrefixoLoja"; }
  void PrintErro(const char*, const char*, ...) override { ADD_FAILURE() << "PrintErro"; }
  void PrintErroLoja(const char*, VLoja*, const char*, ...) override { ADD_FAILURE() << "PrintErroLoja"; }
  void PrintErroTexto(std::string, std::string) override { ADD_FAILURE() << "PrintErroTexto"; }
  void PrintErroLojaTexto(std::string, VLoja*, std::string) override { ADD_FAILURE() << "PrintErroLojaTexto"; }
  void PrintSql(std::string) override { ADD_FAILURE() << "PrintSql"; }
  std::string DiretorioBase() override { return sDiretorioBase; }
};

struct RegistroGravado {
  std::string sDispositivo, sFuncao, sDirecao, sRetorno, sDados;
  bool operator==(const RegistroGravado&) const = default;
};

inline void PrintTo(const RegistroGravado& r, std::ostream* os) {
  *os << "{" << r.sDispositivo << "," << r.sFuncao << "," << r.sDirecao << "," << r.sRetorno << ",[" << r.sDados << "]}";
}

class GravadorDuplo final : public VGravadorPinpad {
 public:
  bool bReproduzindo = false;
  std::vector<RegistroGravado> vRegistros;
  // The answers replayed, in order; each is taken by the call of its function.
  std::deque<RegistroGravado> dReproducao;
  int iFalhas = 0;

  // From now on, replay the answers ("S" records) that this recorder recorded.
  void ReproduzirGravacao() {
    for (const auto& r : vRegistros)
      if (r.sDirecao == "S") dReproducao.push_back(r);
    vRegistros.clear();
    bReproduzindo = true;
  }

  bool EmReproducao() override { return bReproduzindo; }
  void FalhaReproducao() override { ++iFalhas; }
  void OperacaoDoHost() override { ADD_FAILURE() << "the object called the host's own operation"; }
  void GravaChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao, std::string sRetorno,
                    std::string sDados) override {
    vRegistros.push_back({sDispositivo, sFuncao, sDirecao, sRetorno, sDados});
  }
  int ReproduzChamada(std::string sDispositivo, std::string sFuncao, std::string sDirecao, std::string& sRetorno,
                      std::string& sDados) override {
    EXPECT_EQ(sDispositivo, "PIN");
    EXPECT_EQ(sDirecao, "S");
    if (dReproducao.empty() || dReproducao.front().sFuncao != sFuncao) return -1;
    sRetorno = dReproducao.front().sRetorno;
    sDados = dReproducao.front().sDados;
    dReproducao.pop_front();
    return 0;
  }
};

}  // namespace testetessaly
