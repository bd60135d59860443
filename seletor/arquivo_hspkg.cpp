#include "seletor/arquivo_hspkg.h"

#include <optional>

#include "plataforma/caminhos.h"

namespace seletor {
namespace {

constexpr char kNomeArquivo[] = "hspkg.ini";
constexpr char kChaveStatus[] = "STATUS";
constexpr char kLigado[] = "ON";
constexpr char kDesligado[] = "OFF";

// A section and the box it follows; the packages without a box are always written off, so that the setup
// finds every section it looks for.
struct SecaoPacote {
  const char* pcSecao;
  std::optional<Caixa> caixa;
};

constexpr SecaoPacote kSecoes[] = {
    {"ST_RVEN5", Caixa::RVEN5},
    {"ST_RVEN8", Caixa::RVEN8},
    {"ST_CERTIFICADOS", Caixa::SSL},
    {"ST_RVEN8GP", Caixa::RVEN8GP},
    {"ST_TEFZIM", Caixa::TEFZIM},
    {"ST_VPNCLIENT", std::nullopt},
    {"ST_GTCP", std::nullopt},
    {"ST_VPNANYCONNECT", std::nullopt},
    {"ST_RECONEXAOVPN", std::nullopt},
};

}  // namespace

std::string CaminhoArquivoHspkg(const std::string& sPastaPrograma) {
  return plataforma::CaminhoNativo(sPastaPrograma + "\\" + kNomeArquivo);
}

bool GravarArquivoHspkg(VGravacaoPerfil& gravacao, const std::string& sCaminho, const MarcacaoCaixas& marcadas) {
  for (const SecaoPacote& secao : kSecoes) {
    const bool bLigado = secao.caixa && marcadas[Indice(*secao.caixa)];
    if (!gravacao.GravarTexto(secao.pcSecao, kChaveStatus, bLigado ? kLigado : kDesligado, sCaminho)) return false;
  }
  return true;
}

}  // namespace seletor
