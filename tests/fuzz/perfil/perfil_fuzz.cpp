// The profile (ini) service over any existing file: a value, the section and key lists and an integer
// read into areas of any size, then a key written (or a key or section deleted) and the file read again.
//
// Input: bytes 0-2 are the lengths of the section name, the key name and the value that follow them;
// byte 3 the size of the caller's area for the reads; byte 4 what to write (a value, or delete the key or
// the section); the rest is the file as it stands before the write.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plataforma/chamadas_sistema.h"
#include "plataforma/perfil.h"
#include "tests/fuzz/comum/verificacao.h"

namespace {

constexpr std::size_t kCabecalho = 5;
constexpr std::uint32_t kTamLista = 1 << 16;

std::string g_sPasta;
std::string g_sArquivo;

// The writes reach the disk through fsync; here only their content matters, and a run is thousands of them.
int SemSincronizar(int) { return 0; }

void Apagar() {
  std::error_code erro;
  std::filesystem::remove_all(g_sPasta, erro);
}

bool EhBranco(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string SemBrancosNasPontas(std::string s) {
  while (!s.empty() && EhBranco(s.front())) s.erase(0, 1);
  while (!s.empty() && EhBranco(s.back())) s.pop_back();
  return s;
}

std::string Sem(std::string s, std::string_view sTirar) {
  s.erase(std::remove_if(s.begin(), s.end(), [&](char c) { return sTirar.find(c) != std::string_view::npos; }),
          s.end());
  return s;
}

// Names and a value that read back as they were written: one line each (no line end, no NUL), no blanks
// at their ends, a key that is neither a comment nor a header and holds no "=", a section name without
// "]", a value without a pair of outer quotes that reading would take off.
std::string NomeSecao(std::string s) {
  s = SemBrancosNasPontas(Sem(std::move(s), std::string_view("\r\n]\0", 4)));
  return s.empty() ? "s" : s;
}
std::string NomeChave(std::string s) {
  s = SemBrancosNasPontas(Sem(std::move(s), std::string_view("\r\n=\0", 4)));
  if (s.empty() || s.front() == ';' || s.front() == '[') s.insert(0, "k");
  return s;
}
std::string Valor(std::string s) {
  s = SemBrancosNasPontas(Sem(std::move(s), std::string_view("\r\n\0", 3)));
  while (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = SemBrancosNasPontas(s.substr(0, s.size() - 1));
  return s;
}

// Whether two section names may be the same one to the service: equal but for spaces around them (a name
// passed in loses them), the case of ASCII letters, and any two bytes above 0x7F taken as possibly the same
// letter in two cases.
bool TalvezMesmaSecao(std::string_view a, std::string_view b) {
  while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto ux = static_cast<unsigned char>(x), uy = static_cast<unsigned char>(y);
    return (ux >= 0x80 && uy >= 0x80) || std::tolower(ux) == std::tolower(uy);
  });
}

// A list read into an area of exactly iTamanho bytes: within it, and ending in two NULs.
std::vector<std::string> Lista(const char* pcSecao, std::uint32_t iTamanho) {
  // The large area of the snapshots is kept from call to call: a fresh one each time costs more than
  // the service itself.
  static std::vector<char> acGrande(kTamLista);
  std::unique_ptr<char[]> pcPequena;
  if (iTamanho != kTamLista) pcPequena = std::make_unique<char[]>(std::max<std::uint32_t>(iTamanho, 1));
  char* const pcArea = iTamanho == kTamLista ? acGrande.data() : pcPequena.get();
  const std::uint32_t iRet = plataforma::LerPerfilTexto(pcSecao, nullptr, nullptr, pcArea, iTamanho, g_sArquivo.c_str());
  std::vector<std::string> vs;
  if (iTamanho == 0) {
    TEF_FUZZ_VERIFICA(iRet == 0, "a list copied into no area");
    return vs;
  }
  TEF_FUZZ_VERIFICA(iRet < iTamanho && pcArea[iRet] == '\0', "list count out of the area");
  // The last name's NUL and the list's own: two NULs at the end, also for an empty list.
  if (iTamanho >= 2)
    TEF_FUZZ_VERIFICA((iRet > 0 && pcArea[iRet - 1] == '\0') || (iRet + 1 < iTamanho && pcArea[iRet + 1] == '\0'),
                      "list without its two NULs");
  for (std::uint32_t i = 0; i < iRet;) {
    const std::size_t iTam = std::strlen(pcArea + i);
    vs.emplace_back(pcArea + i, iTam);
    i += static_cast<std::uint32_t>(iTam) + 1;
  }
  return vs;
}

// The keys of the sections, as the service reads them: those of the first kMaxSecoes sections, at most
// kMaxValores, as each list and each value costs a read of the whole file.
constexpr std::size_t kMaxSecoes = 16;
constexpr std::size_t kMaxValores = 64;
std::map<std::pair<std::string, std::string>, std::string> Valores() {
  std::map<std::pair<std::string, std::string>, std::string> m;
  auto vsSecoes = Lista(nullptr, kTamLista);
  std::sort(vsSecoes.begin(), vsSecoes.end());
  vsSecoes.erase(std::unique(vsSecoes.begin(), vsSecoes.end()), vsSecoes.end());
  vsSecoes.resize(std::min(vsSecoes.size(), kMaxSecoes));
  for (const auto& sSecao : vsSecoes)
    for (const auto& sChave : Lista(sSecao.c_str(), kTamLista)) {
      // Names with a NUL come out of the list cut in pieces, often the same piece many times.
      if (m.size() == kMaxValores) return m;
      if (m.count({sSecao, sChave}) != 0) continue;
      m[{sSecao, sChave}] = plataforma::LerPerfilTexto(sSecao, sChave, "\x01", g_sArquivo);
    }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where the machine has it: the service reads and replaces the file several times per input.
  char acPasta[] = "/dev/shm/fuzz_perfil_XXXXXX";
  if (access("/dev/shm", W_OK) != 0) std::memcpy(acPasta, "/tmp/fuzz_perfil_XXXXXX", sizeof "/tmp/fuzz_perfil_XXXXXX");
  TEF_FUZZ_VERIFICA(mkdtemp(acPasta) != nullptr, "no temporary folder");
  g_sPasta = acPasta;
  g_sArquivo = g_sPasta + "/perfil.ini";
  plataforma::SubstituirChamada(&plataforma::ChamadasSistema::pSincronizar, &SemSincronizar);
  std::atexit(Apagar);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pDados, std::size_t iTam) {
  if (iTam < kCabecalho) return 0;
  const std::size_t iTamSecao = pDados[0], iTamChave = pDados[1], iTamValor = pDados[2];
  const std::uint32_t iTamArea = pDados[3];
  const std::uint8_t cGravacao = pDados[4];
  if (iTam < kCabecalho + iTamSecao + iTamChave + iTamValor) return 0;
  const char* pc = reinterpret_cast<const char*>(pDados) + kCabecalho;
  const std::string sSecaoBruta(pc, iTamSecao);
  const std::string sChaveBruta(pc + iTamSecao, iTamChave);
  const std::string sValorBruto(pc + iTamSecao + iTamChave, iTamValor);
  const std::string sArquivo(pc + iTamSecao + iTamChave + iTamValor, reinterpret_cast<const char*>(pDados) + iTam);
  {
    std::FILE* pArquivo = std::fopen(g_sArquivo.c_str(), "wb");
    TEF_FUZZ_VERIFICA(pArquivo != nullptr, "the file could not be made");
    std::fwrite(sArquivo.data(), 1, sArquivo.size(), pArquivo);
    std::fclose(pArquivo);
  }

  // Reads with the names as they come, into areas of exactly the size given.
  {
    auto pcArea = std::make_unique<char[]>(std::max<std::uint32_t>(iTamArea, 1));
    const std::uint32_t iRet = plataforma::LerPerfilTexto(sSecaoBruta.c_str(), sChaveBruta.c_str(), sValorBruto.c_str(),
                                                          pcArea.get(), iTamArea, g_sArquivo.c_str());
    if (iTamArea == 0)
      TEF_FUZZ_VERIFICA(iRet == 0, "a value copied into no area");
    else
      TEF_FUZZ_VERIFICA(iRet < iTamArea && pcArea[iRet] == '\0', "value count out of the area");
    Lista(nullptr, iTamArea);
    Lista(sSecaoBruta.c_str(), iTamArea);
    plataforma::LerPerfilInteiro(sSecaoBruta.c_str(), sChaveBruta.c_str(), 7, g_sArquivo.c_str());
  }

  // A write, then every other section's keys as they were, and a written value read back as written.
  const std::string sSecao = NomeSecao(sSecaoBruta);
  const std::string sChave = NomeChave(sChaveBruta);
  const std::string sValor = Valor(sValorBruto);
  const auto mAntes = Valores();
  bool bOk = false;
  switch (cGravacao % 4) {
    case 0: bOk = plataforma::GravarPerfilTexto(sSecao.c_str(), sChave.c_str(), nullptr, g_sArquivo.c_str()); break;
    case 1: bOk = plataforma::GravarPerfilTexto(sSecao.c_str(), nullptr, nullptr, g_sArquivo.c_str()); break;
    default: bOk = plataforma::GravarPerfilTexto(sSecao.c_str(), sChave.c_str(), sValor.c_str(), g_sArquivo.c_str()); break;
  }
  TEF_FUZZ_VERIFICA(bOk, "a write over an existing file failed");
  if (cGravacao % 4 >= 2)
    TEF_FUZZ_VERIFICA(plataforma::LerPerfilTexto(sSecao, sChave, "\x01", g_sArquivo) == sValor,
                      "the written value does not read back");
  for (const auto& [chave, sValorAntes] : mAntes) {
    if (TalvezMesmaSecao(chave.first, sSecao)) continue;
    TEF_FUZZ_VERIFICA(plataforma::LerPerfilTexto(chave.first, chave.second, "\x01", g_sArquivo) == sValorAntes,
                      "a key of another section changed");
  }
  return 0;
}
