#!/usr/bin/env bash
# Builds the Windows setup of the store kit (setup/tef-loja.nsi) with makensis from a build folder's
# programs and libraries, stripped, with the texts the setup carries (CR LF line ends).
#   scripts/setup-windows.sh --32|--64 SAIDA.exe
#   --32: the stores' setup, from build-win32/bin (scripts/compilar.sh --windows);
#   --64: the same setup for 64-bit Windows, from build-win64/bin, that the tests install under wine64.
# The version is the project's (CMake); the programs must have been built (scripts/pacote.sh and the
# Windows stage of the tests do it).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  --32) pasta=$raiz/build-win32; alvo=x86-unicode; strip=i686-w64-mingw32-strip ;;
  --64) pasta=$raiz/build-win64; alvo=amd64-unicode; strip=x86_64-w64-mingw32-strip ;;
  -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "uso: $0 --32|--64 SAIDA.exe" >&2; exit 2 ;;
esac
saida=${2:?"falta o arquivo do setup"}
bash "$raiz/scripts/instalar-dependencias.sh" nsis

versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$pasta/CMakeCache.txt")
[ -n "$versao" ] || { echo "sem a versão do projeto em $pasta/CMakeCache.txt" >&2; exit 1; }
# Windows' own form of the version: four numbers.
IFS=. read -r v1 v2 v3 v4 <<<"$versao"
versao_windows=${v1:-0}.${v2:-0}.${v3:-0}.${v4:-0}

origem=$(mktemp -d)
trap 'rm -rf "$origem"' EXIT
mkdir -p "$origem/exemplos"
for arquivo in InstaladorLoja.exe ConfiguraRVEN.exe ConfiguraHSPKG.exe VerificaPortas.exe Pinvex.dll Tessaly.dll \
               FonteTabelas.dll; do
  [ -f "$pasta/bin/$arquivo" ] || { echo "falta $pasta/bin/$arquivo" >&2; exit 1; }
  "$strip" --strip-debug -o "$origem/$arquivo" "$pasta/bin/$arquivo"
done
crlf() { sed 's/\r$//; s/$/\r/' "$1" > "$2"; }
crlf "$raiz/docs/windows/LEIAME.txt" "$origem/LEIAME.txt"
crlf "$raiz/ferramentas/FonteTabelas/README.md" "$origem/LEIAME-FonteTabelas.txt"
crlf "$raiz/ferramentas/FonteTabelas/tabelas-demo.txt" "$origem/tabelas-demo.txt"
cp "$raiz/docs/windows/loja.bat" "$origem/loja.bat"
cp "$raiz/setup/PinvexLocal.ini.exemplo" "$origem/PinvexLocal.ini.exemplo"
cp "$raiz/setup/Pinvex.ini" "$origem/exemplos/Pinvex.ini"

mkdir -p "$(dirname "$saida")"
makensis -V2 -INPUTCHARSET UTF8 -DVERSAO="$versao" -DVERSAO_WINDOWS="$versao_windows" -DALVO="$alvo" \
  -DORIGEM="$origem" -DSAIDA="$(cd "$(dirname "$saida")" && pwd)/$(basename "$saida")" "$raiz/setup/tef-loja.nsi"
echo "$saida ($versao, $alvo)"
