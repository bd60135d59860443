#!/usr/bin/env bash
# Checks the Windows libraries of a build folder as a store's 32-bit Windows will load them, without
# running them: each one a PE for the i386 machine, exporting exactly the names (and ordinals, where the
# module-definition file gives them) of its .def file, importing only DLLs that every Windows has or that
# ship beside it. Programs (.exe) get the machine and import checks; those that ship, their subsystem too,
# and they import Windows' own DLLs only (the tester loads the PIN pad libraries by name at run time).
#   scripts/verificar-dlls.sh [pasta [setup.exe]]    (default: build-win32/bin)
# With a setup: it too is an i386 program of the GUI subsystem importing only Windows' own DLLs. Every
# file that ships, the setup too, carries the project's version (of the build folder's CMake cache) in its
# version resource.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
pasta=${1:-$raiz/build-win32/bin}
setup=${2:-}
objdump=i686-w64-mingw32-objdump

# The DLLs and the module-definition file each one follows.
declare -A defs=(
  [Pinvex.dll]=$raiz/DLL/Pinvex/Pinvex.def
  [Tessaly.dll]=$raiz/DLL/Tessaly/Tessaly.def
  [FonteTabelas.dll]=$raiz/ferramentas/FonteTabelas/FonteTabelas.def
)
# The programs that ship, with the subsystem each one is linked for.
declare -A programas=(
  [InstaladorLoja.exe]="Windows CUI"
  [ConfiguraRVEN.exe]="Windows GUI"
  [ConfiguraHSPKG.exe]="Windows GUI"
  [VerificaPortas.exe]="Windows GUI"
)
# Libraries of Windows itself (names compared in lower case).
sistema=" kernel32.dll user32.dll advapi32.dll ws2_32.dll msvcrt.dll ntdll.dll gdi32.dll shell32.dll ole32.dll
          oleaut32.dll bcrypt.dll crypt32.dll rpcrt4.dll shlwapi.dll version.dll winmm.dll comctl32.dll "
# One blank between names, the line break included, for the matches below.
# shellcheck disable=SC2086  # split on purpose
sistema=" $(echo $sistema) "

falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$pasta/../CMakeCache.txt" 2>/dev/null || true)

# The "ProductVersion" text of the file's version resource (UTF-16 in the file).
verificar_versao() {
  local arquivo=$1 achada
  [ -n "$versao" ] || return 0
  achada=$(strings -el -n 2 "$arquivo" | grep -A1 -x ProductVersion | sed -n 2p)
  [ "$achada" = "$versao" ] || falha "$(basename "$arquivo"): versão \"$achada\" no recurso de versão, não $versao"
}

# "nome ordinal" per export of the DLL, sorted.
exportacoes() {
  "$objdump" -p "$1" | awk '
    /^Ordinal Base/ { base = $3 }
    /^\[Ordinal\/Name Pointer\] Table|^\[Name Pointer\/Ordinal\] Table/ { tabela = 1; next }
    tabela && /^\t\[ *[0-9]+\] / { gsub(/[][]/, " "); print $2, $1 + base; next }
    tabela && !/^\t\[/ { tabela = 0 }' | sort
}

# The same from the .def: "nome ordinal", or "nome -" where it gives no ordinal.
esperadas() {
  awk '/^EXPORTS/ { e = 1; next } e && NF { o = "-"; for (i = 2; i <= NF; i++) if ($i ~ /^@/) o = substr($i, 2); print $1, o }' "$1" | tr -d '\r' | sort
}

# verificar_pe ARQUIVO [so-sistema]: with so-sistema, a DLL beside it does not count.
verificar_pe() {
  local arquivo=$1 so_sistema=${2:-} nome
  nome=$(basename "$arquivo")
  "$objdump" -f "$arquivo" | grep -q 'architecture: i386' || falha "$nome: não é um PE i386"
  while read -r dll; do
    [[ "$sistema" == *" ${dll,,} "* ]] && continue
    if [ -n "$so_sistema" ]; then
      falha "$nome importa $dll, que não é do Windows"
    elif [ ! -e "$(dirname "$arquivo")/$dll" ]; then
      falha "$nome importa $dll, que nem é do Windows nem vai ao lado"
    fi
  done < <("$objdump" -p "$arquivo" | sed -n 's/^\tDLL Name: //p')
}

for nome in "${!defs[@]}"; do
  arquivo=$pasta/$nome
  [ -f "$arquivo" ] || { falha "$nome não está em $pasta"; continue; }
  verificar_pe "$arquivo"
  verificar_versao "$arquivo"
  reais=$(exportacoes "$arquivo")
  # Names: exactly those of the .def. Ordinals: the .def's, where it gives one.
  if [ "$(cut -d' ' -f1 <<<"$reais")" != "$(esperadas "${defs[$nome]}" | cut -d' ' -f1)" ]; then
    falha "$nome exporta nomes diferentes dos de $(basename "${defs[$nome]}"):"
    diff <(esperadas "${defs[$nome]}" | cut -d' ' -f1) <(cut -d' ' -f1 <<<"$reais") >&2 || true
  fi
  while read -r exportado ordinal; do
    [ "$ordinal" = - ] && continue
    grep -qx "$exportado $ordinal" <<<"$reais" || falha "$nome: $exportado não tem o ordinal $ordinal"
  done < <(esperadas "${defs[$nome]}")
done
for nome in "${!programas[@]}"; do
  [ -f "$pasta/$nome" ] || { falha "$nome não está em $pasta"; continue; }
  subsistema=$("$objdump" -p "$pasta/$nome" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p')
  [ "$subsistema" = "${programas[$nome]}" ] || falha "$nome: subsistema $subsistema, não ${programas[$nome]}"
  verificar_pe "$pasta/$nome" so-sistema
  verificar_versao "$pasta/$nome"
done
for programa in "$pasta"/*.exe; do
  [ -e "$programa" ] && [ -z "${programas[$(basename "$programa")]:-}" ] && verificar_pe "$programa"
done
if [ -n "$setup" ]; then
  subsistema=$("$objdump" -p "$setup" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p')
  [ "$subsistema" = "Windows GUI" ] || falha "$(basename "$setup"): subsistema $subsistema, não Windows GUI"
  verificar_pe "$setup" so-sistema
  verificar_versao "$setup"
fi

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s) nas bibliotecas de $pasta" >&2
  exit 1
fi
echo "bibliotecas e programas de $pasta${setup:+ e o setup}: i386, exportações e ordinais como nos .def, subsistemas, só DLLs do Windows (ou ao lado, das bibliotecas), versão ${versao:-?}"
