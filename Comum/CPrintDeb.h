// The trace log: dated text files in one folder, a new file each day and whenever the main file passes
// the size limit, and the clean-up of files older than the retention.
//
//   main trace  prefix + "yyyymmdd" + ".dbg" (then "_001.dbg", ...)  lines up to the object's level
//   error trace prefix + "yyyymmdd" + ".err"                         PrintErro..., whatever the level
//   SQL trace   prefix + "yyyymmdd" + ".sql"                         PrintSql, from level 3 up
//
// The files stay open between lines and every line is flushed at once, so a crash loses nothing already
// written. The object takes no lock: callers that share one between threads serialise their calls.
// Until Inicializa names the folder, lines are dropped (only the flow list is kept).
#pragma once

#include <chrono>
#include <cstdarg>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "Comum/VPrintDeb.h"
#include "plataforma/hora_local.h"

class CPrintDeb final : public VPrintDeb {
 public:
  using Relogio = std::function<std::chrono::system_clock::time_point()>;

  static constexpr int kLimitePadraoMb = 200;
  static constexpr std::size_t kMaximoFluxo = 25;

  // An empty prefix, or one of blanks only, becomes "kpag".
  explicit CPrintDeb(std::string sPrefixo);
  // The same, with the clock and the size limit of the main file (in bytes) chosen by the caller.
  CPrintDeb(std::string sPrefixo, Relogio fnRelogio, std::uint64_t iLimiteBytes);
  ~CPrintDeb();
  CPrintDeb(const CPrintDeb&) = delete;
  CPrintDeb& operator=(const CPrintDeb&) = delete;

  int Inicializa(int iNivel, std::string sDiretorio, int iDiasRetencao, bool bTextoPlano) override;
  void Fecha() override;
  void StackTrace(int iNivel, std::string sTexto) override;
  void StackTraceLoja(int iNivel, VLoja* oLoja, std::string sTexto) override;
  void DumpStackTrace() override;
  void Print(int iNivel, const char* pcFormato, ...) override TEF_FORMATO_PRINTF(3, 4);
  void PrintPrefixo(int iNivel, std::string sPrefixo, const char* pcFormato, ...) override
      TEF_FORMATO_PRINTF(4, 5);
  void PrintLoja(int iNivel, VLoja* oLoja, const char* pcFormato, ...) override TEF_FORMATO_PRINTF(4, 5);
  void PrintPrefixoLoja(int iNivel, std::string sPrefixo, VLoja* oLoja, const char* pcFormato, ...) override
      TEF_FORMATO_PRINTF(5, 6);
  void PrintErro(const char* pcOrigem, const char* pcFormato, ...) override TEF_FORMATO_PRINTF(3, 4);
  void PrintErroLoja(const char* pcOrigem, VLoja* oLoja, const char* pcFormato, ...) override
      TEF_FORMATO_PRINTF(4, 5);
  void PrintErroTexto(std::string sOrigem, std::string sTexto) override;
  void PrintErroLojaTexto(std::string sOrigem, VLoja* oLoja, std::string sTexto) override;
  void PrintSql(std::string sTexto) override;
  std::string DiretorioBase() override;

 private:
  // One reading of the clock, in the local time of the machine.
  struct Instante {
    std::int64_t iSegundos = 0;  // since 1970-01-01 UTC
    int iMilissegundos = 0;
    plataforma::DataHoraLocal stLocal;
    std::int32_t iDia = 0;  // local calendar day, counted from 1970-01-01
  };

  Instante Agora();
  void PreparaArquivos(const Instante& stAgora);
  void NomeiaArquivosDoDia(const Instante& stAgora);
  void ApagaArquivosAntigos(const Instante& stAgora);
  void AbreSeFechado(std::FILE*& pArquivo, const std::string& sNome);
  void AbrePrincipalSeFechado();
  void IniciaLinha(const Instante& stAgora, bool bComIdentidade);
  void TerminaLinha();
  template <typename FnCorpo>
  void LinhaPrincipal(FnCorpo&& fnCorpo);
  void Grava(std::FILE* pArquivo);
  void DescarregaTodos();
  void AcrescentaAoFluxo(std::string sTexto);

  // No day yet: the first preparation always sees a new day.
  static constexpr std::int32_t kSemDia = INT32_MIN;

  std::int32_t m_iDiaAtual = kSemDia;
  int m_iNivel = 0;
  std::string m_sDiretorio;
  int m_iDiasRetencao = 30;
  bool m_bTextoPlano = true;
  std::string m_sPrefixo;
  std::uint64_t m_iLimiteBytes;
  int m_iIndiceRotacao = 0;
  std::string m_sArquivoPrincipal;
  std::string m_sArquivoErro;
  std::string m_sArquivoSql;
  std::FILE* m_pPrincipal = nullptr;
  std::FILE* m_pErro = nullptr;
  std::FILE* m_pSql = nullptr;
  std::deque<std::string> m_lstFluxo;
  std::string m_sIdentidade;

  bool m_bInicializado = false;
  Relogio m_fnRelogio;
  // Base of the day's names (folder + prefix + "yyyymmdd"), for the rotation within the day.
  std::string m_sBaseDoDia;
  // Write position of the open main file, kept here so that the size test costs no system call.
  std::uint64_t m_iTamanhoPrincipal = 0;
  // The local time of the last second converted: lines within one second skip the conversion.
  std::int64_t m_iSegundoConvertido = -1;
  plataforma::DataHoraLocal m_stLocalConvertido;
  std::int32_t m_iDiaConvertido = 0;
  // The line being built, kept to reuse its memory.
  std::string m_sLinha;
};
