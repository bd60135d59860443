/*
 * Turns the blank-padded fields of the PIN pad's answer into seven labelled lines and a maker's
 * number. LeInformacoes trims each field and puts the maker in capitals, then uses that same name
 * for the text and for CodigoFabricante.
 */
#include "testador/informacoes_pinpad.h"

#include <array>

#include "testador/texto.h"

namespace testador {
namespace {

constexpr char kFabricante[] = "Fabricante: ";
constexpr char kModelo[] = "Modelo: ";
constexpr char kSemContato[] = "Sem Contato (C=sim): ";
// The escapes are Windows-1252 bytes. A hex escape swallows any hex digits after it, so a letter
// from a to f must not follow one directly.
constexpr char kFirmware[] = "Vers\xE3o Firmware: ";
constexpr char kEspecificacao[] = "Vers\xE3o Especifica\xE7\xE3o: ";
constexpr char kAplicacaoBasica[] = "Vers\xE3o Aplica\xE7\xE3o B\xE1sica: ";
constexpr char kNumeroSerie[] = "N\xFAmero S\xE9rie Pinpad: ";
constexpr char kSeparadorLinhas[] = "\n";

struct Fabricante {
  std::string_view sNome;
  int iCodigo;
};

// The names must be in capitals to match. The numbers reach scripts through the exit code, port +
// 32 x maker: COM5 with maker 2 gives 69.
constexpr std::array<Fabricante, 7> kFabricantes = {{{"VERIFONE", 1},
                                                     {"GERTEC", 2},
                                                     {"DIONE", 3},
                                                     {"INGENICO", 4},
                                                     {"SCHLUMBERGER", 5},
                                                     {"AXALTO", 6},
                                                     {"HYPERCOM", 7}}};

// The fields have no closing zero, so the length comes from the array type. In a field of six, "
// AB  ", the text starts at 2, its last letter is then at 1, and 1 + 1 = 2 characters remain. A
// field of blanks alone gives an empty string.
template <std::size_t N>
std::string SemBrancos(const char (&acCampo)[N]) {
  std::string_view sCampo(acCampo, N);
  const auto iInicio = sCampo.find_first_not_of(' ');
  if (iInicio == std::string_view::npos) return {};
  sCampo = sCampo.substr(iInicio);
  return std::string(sCampo.substr(0, sCampo.find_last_not_of(' ') + 1));
}

}  // namespace

int CodigoFabricante(std::string_view sFabricante) {
  for (const Fabricante& stFabricante : kFabricantes)
    if (sFabricante.find(stFabricante.sNome) != std::string_view::npos) return stFabricante.iCodigo;
  return 0;
}

InformacoesPinpad LeInformacoes(const PP_GETINFO_PARAM& stInfo) {
  const auto& stGerais = stInfo.InfoGerais;
  const std::string sFabricante = Maiusculas(SemBrancos(stGerais.NomeFabricantePinpad));
  const std::array<std::string, 7> asLinhas = {
      kFabricante + sFabricante,
      kModelo + SemBrancos(stGerais.ModeloPinpad),
      kSemContato + SemBrancos(stGerais.SemContatoHabilitado),
      kFirmware + SemBrancos(stGerais.VersaoFirmware),
      kEspecificacao + SemBrancos(stGerais.VersaoEspecificacao),
      kAplicacaoBasica + SemBrancos(stGerais.VersaoAplicacaoBasica),
      kNumeroSerie + SemBrancos(stGerais.NumeroSeriePinpad),
  };
  InformacoesPinpad stInformacoes;
  for (const std::string& sLinha : asLinhas) {
    // Tells the first line from the rest; this works because every line starts with a label and so
    // is never empty.
    if (!stInformacoes.sTexto.empty()) stInformacoes.sTexto += kSeparadorLinhas;
    stInformacoes.sTexto += sLinha;
  }
  stInformacoes.iFabricante = CodigoFabricante(sFabricante);
  return stInformacoes;
}

}  // namespace testador
