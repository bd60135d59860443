/*
 * Builds the names of a day's trace files, probes the disk to see how far its numbered files have
 * got, and deletes expired ones. NomeNumerado is the one source of numbered names, so NumeroEmUso
 * and ProximoNumeroLivre probe for the same names the writer opens. Nothing is remembered between
 * calls: each answer reflects the folder at that moment.
 */
#include "Comum/ArquivosTrace.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "plataforma/arquivo.h"
#include "plataforma/caminhos.h"

namespace fs = std::filesystem;

namespace ArquivosTrace {

namespace {

// Compressed copies of main and error traces are old files too.
constexpr std::array<std::string_view, 5> kMascarasLimpeza = {".err", ".dbg", ".sql", ".err.7z", ".dbg.7z"};

char Minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IguaisSemCaixa(std::string_view sA, std::string_view sB) {
  if (sA.size() != sB.size()) return false;
  for (std::size_t i = 0; i < sA.size(); ++i)
    if (Minuscula(sA[i]) != Minuscula(sB[i])) return false;
  return true;
}

// prefix + "*" + extension, compared without regard to case as the stores' file system does.
bool CasaMascara(std::string_view sNome, std::string_view sPrefixo, std::string_view sExtensao) {
  // The length test keeps prefix and extension from sharing characters: the name "a.dbg" fails
  // prefix "a.dbg" with extension ".dbg" because 5 < 9.
  if (sNome.size() < sPrefixo.size() + sExtensao.size()) return false;
  return IguaisSemCaixa(sNome.substr(0, sPrefixo.size()), sPrefixo) &&
         IguaisSemCaixa(sNome.substr(sNome.size() - sExtensao.size()), sExtensao);
}

bool EhSeparador(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string PastaComSeparador(std::string_view sDiretorio) {
  std::string sPasta(sDiretorio);
  if (sPasta.empty() || !EhSeparador(sPasta.back())) sPasta += static_cast<char>(fs::path::preferred_separator);
  return sPasta;
}

std::string NomeBase(const std::string& sPasta, const std::string& sPrefixo, int iAno, int iMes, int iDia) {
  char acData[16];
  std::snprintf(acData, sizeof acData, "%04d%02d%02d", iAno, iMes, iDia);
  return sPasta + sPrefixo + acData;
}

std::string NomeNumerado(const std::string& sBase, int iNumero) {
  char acNumero[16];
  std::snprintf(acNumero, sizeof acNumero, "_%03d", iNumero);
  std::string sNome = sBase + acNumero;
  sNome += kExtensaoPrincipal;
  return sNome;
}

bool Existe(const std::string& sNome) {
  if (sNome.empty()) return false;
  std::error_code ec;
  // A query that fails counts as absent, so the numbering loops stop instead of running on.
  return fs::exists(plataforma::CaminhoDoSistema(plataforma::CaminhoNativo(sNome)), ec);
}

int NumeroEmUso(const std::string& sBase) {
  if (!Existe(NomeNumerado(sBase, 1))) return 0;
  // A gap ends the run: with _001, _002 and _004 on disk the answer is 2.
  int iNumero = 1;
  while (Existe(NomeNumerado(sBase, iNumero + 1))) ++iNumero;
  return iNumero;
}

int ProximoNumeroLivre(const std::string& sBase, int iAtual) {
  // Numbers already taken beyond a gap are stepped over: from 3, with _004 present, the result is
  // 5.
  int iNumero = iAtual + 1;
  while (Existe(NomeNumerado(sBase, iNumero))) ++iNumero;
  return iNumero;
}

void ApagaAntigos(const std::string& sPasta, const std::string& sPrefixo, std::int64_t iLimiteMs) {
  const fs::path caminhoPasta = plataforma::CaminhoDoSistema(plataforma::CaminhoNativo(sPasta));
  const auto limite = std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(iLimiteMs));
  for (std::string_view sExtensao : kMascarasLimpeza) {
    std::error_code ec;
    fs::directory_iterator it(caminhoPasta, ec);
    // A listing that fails ends this mask's turn; the next mask tries again.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path& caminho = it->path();
      if (!CasaMascara(caminho.filename().string(), sPrefixo, sExtensao)) continue;
      // Kept apart from ec, because a failure on one entry must not end the whole listing.
      std::error_code ecEntrada;
      if (it->is_directory(ecEntrada)) continue;
      const auto momento = fs::last_write_time(caminho, ecEntrada);
      // The comparison is strict, so a file stamped exactly at the limit stays.
      const bool bAntigo =
          ecEntrada || std::chrono::file_clock::to_sys(momento) < limite;
      if (bAntigo) fs::remove(caminho, ecEntrada);
    }
  }
}

}  // namespace ArquivosTrace
