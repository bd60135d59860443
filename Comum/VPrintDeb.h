// The trace log as the PIN pad object library and the configurator see it.
//
// This header is given to hosts built elsewhere, and they call these objects by the position of each
// operation in the table of virtual functions. So each class below declares exactly its operations, in
// this order, and nothing else virtual: no virtual destructor (the owner destroys its own objects), no
// helper. Adding, removing or reordering a virtual function here breaks every host already shipped.
#pragma once

#include <string>

#if defined(__MINGW32__)
// MinGW's C++ formats through its own printf (%zu and the rest of C99), not the system's.
#define TEF_FORMATO_PRINTF(iFormato, iPrimeiro) __attribute__((format(gnu_printf, iFormato, iPrimeiro)))
#elif defined(__GNUC__)
#define TEF_FORMATO_PRINTF(iFormato, iPrimeiro) __attribute__((format(printf, iFormato, iPrimeiro)))
#else
#define TEF_FORMATO_PRINTF(iFormato, iPrimeiro)
#endif

// A store of the host. The trace uses only its first operation (company number) and its third (store
// number); the second belongs to the host and is declared only to keep the third in its place.
class VLoja {
 public:
  virtual int Empresa() = 0;
  virtual void OperacaoDoHost() = 0;
  virtual int Loja() = 0;

 protected:
  ~VLoja() = default;
};

// Levels: a line is written when its level is at most the object's level. Texts handed over ready
// (StackTrace, the ...Texto operations, PrintSql) are written as they stand; a "%" in them is not
// expanded. Format arguments follow printf.
class VPrintDeb {
 public:
  virtual int Inicializa(int iNivel, std::string sDiretorio, int iDiasRetencao, bool bTextoPlano) = 0;
  virtual void Fecha() = 0;
  virtual void StackTrace(int iNivel, std::string sTexto) = 0;
  virtual void StackTraceLoja(int iNivel, VLoja* oLoja, std::string sTexto) = 0;
  virtual void DumpStackTrace() = 0;
  virtual void Print(int iNivel, const char* pcFormato, ...) TEF_FORMATO_PRINTF(3, 4) = 0;
  virtual void PrintPrefixo(int iNivel, std::string sPrefixo, const char* pcFormato, ...)
      TEF_FORMATO_PRINTF(4, 5) = 0;
  virtual void PrintLoja(int iNivel, VLoja* oLoja, const char* pcFormato, ...) TEF_FORMATO_PRINTF(4, 5) = 0;
  virtual void PrintPrefixoLoja(int iNivel, std::string sPrefixo, VLoja* oLoja, const char* pcFormato, ...)
      TEF_FORMATO_PRINTF(5, 6) = 0;
  virtual void PrintErro(const char* pcOrigem, const char* pcFormato, ...) TEF_FORMATO_PRINTF(3, 4) = 0;
  virtual void PrintErroLoja(const char* pcOrigem, VLoja* oLoja, const char* pcFormato, ...)
      TEF_FORMATO_PRINTF(4, 5) = 0;
  virtual void PrintErroTexto(std::string sOrigem, std::string sTexto) = 0;
  virtual void PrintErroLojaTexto(std::string sOrigem, VLoja* oLoja, std::string sTexto) = 0;
  virtual void PrintSql(std::string sTexto) = 0;
  virtual std::string DiretorioBase() = 0;

 protected:
  VPrintDeb() = default;
  VPrintDeb(const VPrintDeb&) = default;
  VPrintDeb& operator=(const VPrintDeb&) = default;
  ~VPrintDeb() = default;
};
