#!/usr/bin/env bash
# VerificaPortas.exe's "/MSG=" mode end to end, under Wine, beside the Linux VerificaPortas: a virtual PIN
# pad (the Linux program) on a port of the folder that both the Linux side's PORTAS_SERIAIS and the Wine
# prefix's COM ports point into; both programs must end with the same result (the Windows one read whole,
# as a 32-bit number, through SaidaCompleta.exe: port + 32 x maker, 256 for HYPERCOM on COM32) and write
# the same verificaportas.dat beside themselves, byte for byte. The Windows program loads Tessaly.dll and
# Pinvex.dll from beside it.
#   tests/testador/windows_e2e.sh [--32]   (after scripts/compilar.sh --windows64 and the Linux build;
#                                           --32: the stores' 32-bit build under emulated 32-bit Wine,
#                                           after scripts/compilar.sh --windows)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
source "$raiz/scripts/wine-comum.sh"
bits=64
windows=$raiz/build-win64/bin
if [ "${1:-}" = --32 ]; then
  bits=32
  windows=$raiz/build-win32/bin
  source "$raiz/scripts/wine-emulacao32.sh"
fi
linux=$raiz/build/bin
for programa in "$linux/VerificaPortas" "$linux/libtessaly.so" "$linux/libpinvex.so" "$linux/PinpadVirtual" \
                "$windows/VerificaPortas.exe" "$windows/Tessaly.dll" "$windows/Pinvex.dll" "$windows/SaidaCompleta.exe"; do
  [ -e "$programa" ] || { echo "falta $programa" >&2; exit 1; }
done

trabalho=$(mktemp -d /tmp/tef-testador-windows.XXXXXX)
trap 'wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho" "$bits" >/dev/null
wine_servidor
wine=$wine_programa
pasta_windows=$WINEPREFIX/drive_c/Testador
mkdir -p "$pasta_windows" "$trabalho/linux"
cp "$windows/VerificaPortas.exe" "$windows/Tessaly.dll" "$windows/Pinvex.dll" "$windows/SaidaCompleta.exe" "$pasta_windows/"
cp "$linux/VerificaPortas" "$linux/libtessaly.so" "$linux/libpinvex.so" "$trabalho/linux/"

falhas=0
caso() {  # name, expected result
  local nome=$1 esperado=$2 linux_saida windows_saida problema=""
  rm -f "$trabalho/linux/verificaportas.dat" "$pasta_windows/verificaportas.dat"
  linux_saida=0
  PORTAS_SERIAIS=$trabalho/portas "$trabalho/linux/VerificaPortas" "/MSG=*   TESTE OK   **   TESTE OK   *" \
    >/dev/null 2>&1 || linux_saida=$?
  windows_saida=$("$wine" 'C:\Testador\SaidaCompleta.exe' 'C:\Testador\VerificaPortas.exe' \
    "/MSG=*   TESTE OK   **   TESTE OK   *" 2>/dev/null | tr -d '\r')
  [ "$windows_saida" = "$esperado" ] || problema+=" Windows terminou com $windows_saida, não $esperado;"
  [ "$linux_saida" = $(( esperado & 255 )) ] || problema+=" Linux terminou com $linux_saida;"
  if [ -e "$trabalho/linux/verificaportas.dat" ] || [ -e "$pasta_windows/verificaportas.dat" ]; then
    cmp -s "$trabalho/linux/verificaportas.dat" "$pasta_windows/verificaportas.dat" || problema+=" verificaportas.dat difere;"
  fi
  if [ "$esperado" != 0 ] && [ ! -s "$pasta_windows/verificaportas.dat" ]; then problema+=" sem verificaportas.dat;"; fi
  if [ -n "$problema" ]; then
    echo "FALHA $nome:$problema" >&2
    falhas=$((falhas + 1))
  else
    echo "ok   $nome ($esperado)"
  fi
}

caso sem_pinpad 0
wine_pinpad_na_porta "$trabalho" 32 HYPERCOM
caso hypercom_na_com32 256
wine_pinpad_na_porta "$trabalho" 3 GERTEC
caso gertec_na_com3 $((3 + 32 * 2))

if [ "$falhas" -gt 0 ]; then
  echo "$falhas caso(s) do VerificaPortas.exe de $bits bits diferem do VerificaPortas do Linux" >&2
  exit 1
fi
echo "VerificaPortas.exe de $bits bits: os mesmos resultados e arquivos que o VerificaPortas do Linux"
