#include "DLL/Pinvex/ConfiguracaoPinvex.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "plataforma/arquivo.h"
#include "plataforma/biblioteca.h"
#include "plataforma/perfil.h"

namespace pinvex {
namespace {

constexpr const char* INI_LOCAL = "PinvexLocal.ini";
constexpr const char* INI_PINVEX = "Pinvex.ini";
constexpr const char* SECAO_FINISH_CHIP = "PinvexVisanet";
constexpr const char* CHAVE_FINISH_CHIP = "TimeoutFinishChip";
constexpr const char* PREFIXO_SECAO_REDE = "TEF";
constexpr const char* CHAVE_LIBS = "Libs";

constexpr int FINISH_CHIP_PADRAO_S = 15;
constexpr std::uint32_t FINISH_CHIP_MINIMO_S = 1;
constexpr std::uint32_t FINISH_CHIP_MAXIMO_S = 60;

bool ArquivoExiste(const std::string& sCaminho) {
  std::error_code erro;
  return std::filesystem::is_regular_file(plataforma::CaminhoDoSistema(sCaminho), erro);
}

}  // namespace

std::string PastaDaBiblioteca() {
  // Any function of this file lies in the library's own code.
  std::string sCaminho = plataforma::CaminhoDoModulo(reinterpret_cast<const void*>(&PastaDaBiblioteca));
  // Windows matches file names without regard to case, so the name is not folded to lower case: on
  // systems whose names do depend on case, folding would point at a folder that does not exist.
  const auto iSeparador = sCaminho.find_last_of("\\/");
  if (iSeparador == std::string::npos) return {};
  sCaminho.resize(iSeparador + 1);
  return sCaminho;
}

int TimeoutFinishChip(const std::string& sPastaBiblioteca) {
  const std::string sLocal = sPastaBiblioteca + INI_LOCAL;
  const std::string sArquivo = !sPastaBiblioteca.empty() && ArquivoExiste(sLocal) ? sLocal : INI_PINVEX;
  // Read unsigned, so a negative value counts as out of range rather than wrapping into it.
  const std::uint32_t iSegundos =
      plataforma::LerPerfilInteiro(SECAO_FINISH_CHIP, CHAVE_FINISH_CHIP, FINISH_CHIP_PADRAO_S, sArquivo.c_str());
  if (iSegundos < FINISH_CHIP_MINIMO_S || iSegundos > FINISH_CHIP_MAXIMO_S) return FINISH_CHIP_PADRAO_S;
  return static_cast<int>(iSegundos);
}

int TimeoutFinishChip() { return TimeoutFinishChip(PastaDaBiblioteca()); }

std::uint32_t LimiteFinishChipMs() { return static_cast<std::uint32_t>(TimeoutFinishChip()) * 1000u; }

std::string LibsDaRede(int iRede) {
  char acSecao[16];
  std::snprintf(acSecao, sizeof acSecao, "%s%02d", PREFIXO_SECAO_REDE, iRede);
  return plataforma::LerPerfilTexto(acSecao, CHAVE_LIBS, "", INI_PINVEX);
}

}  // namespace pinvex
