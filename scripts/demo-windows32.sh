#!/usr/bin/env bash
# A smoke run of the stores' build: the 32-bit demo sale (DemoVendaTessaly.exe over Tessaly.dll and
# Pinvex.dll of build-win32) once under 32-bit Wine, against the virtual PIN pad on COM1, within a time
# bound. The machines that run the tests run no 32-bit Linux program natively: 32-bit Wine runs there
# through qemu-i386-static, registered by hand for i386 programs in binfmt_misc (with the F flag, so that
# the interpreter is opened at once and works inside any mount namespace). Slow (seconds to start): its
# time says nothing of a store's machine.
#   scripts/demo-windows32.sh     (after scripts/compilar.sh --windows; needs root for binfmt_misc)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bin32=$raiz/build-win32/bin
limite=${TEF_LIMITE_DEMO32:-300}
modelo=${TEF_WINE_MODELO:-${XDG_CACHE_HOME:-$HOME/.cache}/tef/wine-modelo}
binfmt=/proc/sys/fs/binfmt_misc
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# i386 ELF programs to qemu-i386-static; Debian registers none for i386 on amd64.
if [ ! -e "$binfmt/register" ]; then mount -t binfmt_misc binfmt_misc "$binfmt"; fi
if [ ! -e "$binfmt/qemu-i386" ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    > "$binfmt/register"
fi

trabalho=$(mktemp -d /tmp/tef-demo32.XXXXXX)
pid_pinpad=""
encerrar() {
  WINEPREFIX=$trabalho/prefixo /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$pid_pinpad" ] && kill "$pid_pinpad" 2>/dev/null && wait "$pid_pinpad" 2>/dev/null
  rm -rf "$trabalho"
}
trap encerrar EXIT

export WINEPREFIX=$trabalho/prefixo
cp -al "$modelo" "$WINEPREFIX"
for reg in "$modelo"/*.reg; do cp --remove-destination "$reg" "$WINEPREFIX/"; done
mkdir "$trabalho/portas"
printf '\n[Software\\\\Wine\\\\Ports] %s\n"COM1"="%s/COM1"\n' "$(date +%s)" "$trabalho/portas" >> "$WINEPREFIX/system.reg"
# The table source of network 01 in Pinvex.ini of the Windows directory, as scripts/demo.sh sets it.
printf '[TEF01]\r\nLibs=FonteTabelas.dll\r\n' > "$WINEPREFIX/drive_c/windows/Pinvex.ini"

mkfifo "$trabalho/pinpad.saida"
"$raiz/build/bin/PinpadVirtual" --porta "$trabalho/portas/COM1" \
  --cenario "$raiz/ferramentas/PinpadVirtual/cenarios/demo-chip.cenario" > "$trabalho/pinpad.saida" &
pid_pinpad=$!
read -r -t 30 linha < "$trabalho/pinpad.saida"
echo "$linha"

inicio=$SECONDS
cd "$bin32"
FONTE_TABELAS="$raiz/ferramentas/FonteTabelas/tabelas-demo.txt" \
  timeout "$limite" /usr/lib/wine/wine DemoVendaTessaly.exe 1 --trace "Z:$trabalho/trace"
echo "venda de 32 bits sob emulação: $((SECONDS - inicio)) s"
