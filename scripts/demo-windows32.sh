#!/usr/bin/env bash
# A smoke run of the stores' build: the 32-bit demo sale (DemoVendaTessaly.exe over Tessaly.dll and
# Pinvex.dll of build-win32) once under 32-bit Wine, against the virtual PIN pad on COM1, within a time
# bound. The machines that run the tests run no 32-bit Linux program natively: 32-bit Wine runs there
# through qemu-i386-static, registered by hand for i386 programs in binfmt_misc (with the F flag, so that
# the interpreter is opened at once and works inside any mount namespace), with Wine's preloader. Slow
# (seconds to start): its time says nothing of a store's machine.
#   scripts/demo-windows32.sh     (after scripts/compilar.sh --windows; root, for binfmt_misc)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
limite=${TEF_LIMITE_DEMO32:-300}
binfmt=/proc/sys/fs/binfmt_misc
source "$raiz/scripts/wine-comum.sh"
bash "$raiz/scripts/instalar-dependencias.sh" qemu-user-static wine32:i386 wine32-preloader:i386

# i386 ELF programs to qemu-i386-static; Debian registers none for i386 on amd64.
if [ ! -e "$binfmt/register" ]; then mount -t binfmt_misc binfmt_misc "$binfmt"; fi
if [ ! -e "$binfmt/qemu-i386" ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    > "$binfmt/register"
fi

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
