#!/usr/bin/env bash
# A smoke run of the stores' build: the 32-bit demo sale (DemoVendaTessaly.exe over Tessaly.dll and
# Pinvex.dll of build-win32) once under 32-bit Wine, against the virtual PIN pad on COM1, within a time
# bound. 32-bit Wine runs here under user-mode emulation (scripts/wine-emulacao32.sh).
#   scripts/demo-windows32.sh     (after scripts/compilar.sh --windows; root, for binfmt_misc)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
limite=${TEF_LIMITE_DEMO32:-300}
source "$raiz/scripts/wine-comum.sh"
source "$raiz/scripts/wine-emulacao32.sh"

trabalho=$(mktemp -d /tmp/tef-demo32.XXXXXX)
trap 'wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho" 32
# The table source of network 01 in Pinvex.ini of the Windows directory, as scripts/demo.sh sets it.
printf '[TEF01]\r\nLibs=FonteTabelas.dll\r\n' > "$WINEPREFIX/drive_c/windows/Pinvex.ini"

mkfifo "$trabalho/pinpad.saida"
"$raiz/build/bin/PinpadVirtual" --porta "$trabalho/portas/COM1" \
  --cenario "$raiz/ferramentas/PinpadVirtual/cenarios/demo-chip.cenario" > "$trabalho/pinpad.saida" &
wine_pid_pinpad=$!
read -r -t 30 linha < "$trabalho/pinpad.saida"
echo "$linha"

inicio=$SECONDS
cd "$raiz/build-win32/bin"
FONTE_TABELAS="$raiz/ferramentas/FonteTabelas/tabelas-demo.txt" \
  timeout "$limite" "$WINE32" DemoVendaTessaly.exe 1 --trace "Z:$trabalho/trace"
echo "venda de 32 bits sob emulação: $((SECONDS - inicio)) s"
