#!/usr/bin/env bash
# The Windows stage of the tests (scripts/testes.sh runs it after the Linux stages):
#   - cross-builds the 64-bit Windows programs and runs the tests of the link, the engine, the table
#     update, the profile functions and Tessaly under wine64, against the virtual PIN pad, which runs as a
#     Linux program and reaches them as COM ports;
#   - cross-builds the 32-bit DLLs and the demo, the stores' deliverables, and checks them without running
#     them (scripts/verificar-dlls.sh);
#   - runs the 32-bit demo sale once under 32-bit Wine through user-mode emulation, when the machine
#     allows it (scripts/demo-windows32.sh).
# Wine runs in a private prefix per run, copied from a model made once (making one takes tens of seconds).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
modelo=${TEF_WINE_MODELO:-${XDG_CACHE_HOME:-$HOME/.cache}/tef/wine-modelo}
export WINEDEBUG=-all
# No .NET or HTML engine is needed; without these Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="

echo "-- compilação: Windows 64 bits (testes), Windows 32 bits (bibliotecas da loja), PIN pad virtual (Linux)"
bash "$raiz/scripts/compilar.sh" --windows64
bash "$raiz/scripts/compilar.sh" --windows --alvo Pinvex --alvo Tessaly --alvo FonteTabelas --alvo DemoVenda \
  --alvo DemoVendaTessaly
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" --alvo PinpadVirtual

echo "-- bibliotecas de 32 bits"
bash "$raiz/scripts/verificar-dlls.sh" "$raiz/build-win32/bin"

if [ ! -f "$modelo/system.reg" ]; then
  echo "-- prefixo modelo do Wine em $modelo (só desta vez)"
  rm -rf "$modelo"
  mkdir -p "$(dirname "$modelo")"
  WINEPREFIX=$modelo "$wine64" wineboot -i
  WINEPREFIX=$modelo "$wineserver" -w
fi

trabalho=$(mktemp -d /tmp/tef-windows.XXXXXX)
pid_pinpad=""
encerrar() {
  WINEPREFIX=$trabalho/prefixo "$wineserver" -k 2>/dev/null || true
  [ -n "$pid_pinpad" ] && kill "$pid_pinpad" 2>/dev/null && wait "$pid_pinpad" 2>/dev/null
  rm -rf "$trabalho"
}
trap encerrar EXIT

# The copy shares the model's files through hard links, which Wine only reads; what Wine writes in place
# (the registry, the ini files of the Windows directory) is copied for real.
export WINEPREFIX=$trabalho/prefixo
cp -al "$modelo" "$WINEPREFIX"
for reg in "$modelo"/*.reg; do cp --remove-destination "$reg" "$WINEPREFIX/"; done
for ini in "$modelo"/drive_c/windows/*.ini; do [ -e "$ini" ] && cp --remove-destination "$ini" "$WINEPREFIX/drive_c/windows/"; done

# The PIN pads are made on request of the test programs, each with its link in this folder under the COM
# port's name. Wine's mount manager may point dosdevices/comN elsewhere when it starts, so the ports are
# mapped in the registry, read at that start, before Wine runs.
mkdir "$trabalho/portas"
{
  printf '\n[Software\\\\Wine\\\\Ports] %s\n' "$(date +%s)"
  for n in $(seq 1 32); do printf '"COM%d"="%s/COM%d"\n' "$n" "$trabalho/portas" "$n"; done
} >> "$WINEPREFIX/system.reg"

mkfifo "$trabalho/pinpad.saida"
"$raiz/build/bin/PinpadVirtual" --controle 0 --pasta-portas "$trabalho/portas" > "$trabalho/pinpad.saida" &
pid_pinpad=$!
# Its first line says where it listens, once it does.
read -r -t 30 linha < "$trabalho/pinpad.saida"
export PINPAD_VIRTUAL_CONTROLE=${linha##*:}
echo "-- PIN pad virtual: $linha"

# One Wine server for every program of the run.
"$wineserver" -p >/dev/null 2>&1
echo "-- testes sob o wine64"
ctest --test-dir "$raiz/build-win64" -L windows --output-on-failure -j "$(nproc)" --timeout 300

if [ -x "$raiz/scripts/demo-windows32.sh" ]; then
  echo "-- venda de demonstração, 32 bits, Wine de 32 bits sob emulação"
  bash "$raiz/scripts/demo-windows32.sh"
fi
