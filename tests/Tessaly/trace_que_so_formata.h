// A host trace object that formats every line as a trace does and keeps none: the object's own share of
// tracing, without the files' writes (benchmarks), or every format and argument gone through (fuzzing).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "Comum/VPrintDeb.h"

class TraceQueSoFormata final : public VPrintDeb {
 public:
  explicit TraceQueSoFormata(std::string sDiretorioBase = std::string()) : m_sDiretorioBase(std::move(sDiretorioBase)) {}

  int Inicializa(int, std::string, int, bool) override { return 0; }
  void Fecha() override {}
  void StackTrace(int, std::string sTexto) override { m_iBytes += sTexto.size(); }
  void StackTraceLoja(int, VLoja*, std::string) override {}
  void DumpStackTrace() override {}
  void Print(int, const char* pcFormato, ...) override {
    va_list args;
    va_start(args, pcFormato);
    const int iTam = std::vsnprintf(m_acLinha, sizeof m_acLinha, pcFormato, args);
    va_end(args);
    if (iTam > 0) m_iBytes += static_cast<std::size_t>(iTam);
  }
  void PrintPrefixo(int, std::string, const char*, ...) override {}
  void PrintLoja(int, VLoja*, const char*, ...) override {}
  void PrintPrefixoLoja(int, std::string, VLoja*, const char*, ...) override {}
  void PrintErro(const char*, const char*, ...) override {}
  void PrintErroLoja(const char*, VLoja*, const char*, ...) override {}
  void PrintErroTexto(std::string, std::string) override {}
  void PrintErroLojaTexto(std::string, VLoja*, std::string) override {}
  void PrintSql(std::string) override {}
  std::string DiretorioBase() override { return m_sDiretorioBase; }

  // Bytes formatted so far: reading it keeps the formatting from being optimised away.
  std::size_t Bytes() const { return m_iBytes; }

 private:
  std::string m_sDiretorioBase;
  std::size_t m_iBytes = 0;
  char m_acLinha[4096];
};
