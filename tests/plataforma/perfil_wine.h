// Where Wine's profile functions differ from Windows' own. The cases of perfil_test.cpp hold Windows'
// behaviour (PROFILE-FILES.md); under Wine, which stands in for Windows on the machines that run the
// tests, these cases are reported as skipped with the difference instead of failing, and they run on a
// real Windows. Found by running the table under Wine 8.0.
#pragma once

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace testeperfil {

struct DiferencaWine {
  const char* pcCaso;
  const char* pcDiferenca;
};

inline constexpr const char* kWineReescreve =
    "Wine rewrites the whole file on every write: CRLF line ends, blank lines dropped, a new key placed after "
    "the section's comments, blanks of the value's start dropped, names written with their spaces";

inline constexpr DiferencaWine kDiferencasWine[] = {
    {"ComentarioNaoEChave", "Wine reads a key out of a line that starts with ';' after blanks"},
    {"TextoDepoisDoColchete", "Wine does not ignore text after the ']' of a header"},
    {"CabecalhoSemColchete", "Wine takes a header without ']' for no header"},
    {"SemCaixaEmAcentos", "Wine folds the case of ASCII letters only, not of Windows-1252 accented ones"},
    {"TrocaComAcentos", "Wine folds the case of ASCII letters only, not of Windows-1252 accented ones"},
    {"TabNoNomeConta", "Wine trims tabs, not only spaces, around the names passed in"},
    {"PadraoGuardaAspas", "Wine removes the quotes of the default value"},
    {"MarcaUtf8NaoReconhecida", "Wine recognises a UTF-8 byte-order mark"},
    {"SecaoNovaNaoAchaMarcaUtf8", "Wine recognises a UTF-8 byte-order mark"},
    {"ListaDeSecoes", "Wine lists a section name as often as it occurs"},
    {"ListaDeChaves", "Wine lists a key name as often as it occurs"},
    {"ListaCortada", "Wine ends a list cut short with one NUL, not two"},
    {"ListaCortadaNoFimDeUmNome", "Wine ends a list cut short with one NUL, not two"},
    {"ListaQueCabeJusta", "Wine counts a list that fills the buffer as cut short"},
    {"ListaDeSecaoQueFalta", "Wine gives the default value for the key list of a missing section"},
    {"ListaSemArquivo", "Wine ends the empty list of a missing file with one NUL, not two"},
    {"HexadecimalMaiusculo", "Wine reads \"0X\" (capital X) as 0"},
    {"TudoNuloNaoMudaNada", "Wine fails the write whose section, key and value are all null"},
    {"SecaoNovaDepoisDeLinhaEmBranco", kWineReescreve},
    {"ChaveNovaDepoisDaUltima", kWineReescreve},
    {"ChaveNovaEmSecaoSemChaves", kWineReescreve},
    {"ChaveNovaDepoisDeUltimaLinhaSemFim", kWineReescreve},
    {"ChaveNovaEmArquivoLF", kWineReescreve},
    {"NomesSemEspacos", kWineReescreve},
    {"TrocaGuardaOFimDaLinha", kWineReescreve},
    {"ValorComEspacos", kWineReescreve},
    {"ApagaSecaoGuardaComentarios", kWineReescreve},
    {"OutrasLinhasIntactas", kWineReescreve},
};

// True when the program runs under Wine (its ntdll exports wine_get_version).
inline bool SobWine() {
#if defined(_WIN32)
  const HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
  return hNtdll != nullptr && GetProcAddress(hNtdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// How Wine differs from Windows in this case, when the program runs under Wine and it does; null otherwise.
inline const char* DiferencaDoWine(const char* pcCaso) {
  if (!SobWine()) return nullptr;
  for (const auto& stDiferenca : kDiferencasWine)
    if (std::strcmp(stDiferenca.pcCaso, pcCaso) == 0) return stDiferenca.pcDiferenca;
  return nullptr;
}

}  // namespace testeperfil

// At the start of a case of the table: skips it, saying why, where Wine differs from Windows.
#define PERFIL_PULAR_DIFERENCA_WINE(pcCaso)                                         \
  if (const char* pcDiferencaWine = ::testeperfil::DiferencaDoWine(pcCaso)) {       \
    GTEST_SKIP() << "Wine differs from Windows here: " << pcDiferencaWine;          \
  }
