# 32-bit Wine on machines that run no 32-bit Linux program natively (sourced, not run; root, for
# binfmt_misc): its packages, and qemu-i386-static registered by hand for i386 programs in binfmt_misc
# with the F flag, so that the interpreter is opened at once and works inside any mount namespace. Wine's
# driver host and debugger are left out (WINE.md): without them a start takes seconds and a crash ends the
# program instead of waiting in the debugger. Programs start slowly: their times say nothing of a store's
# machine.
# shellcheck shell=bash
bash "$(dirname "${BASH_SOURCE[0]}")/instalar-dependencias.sh" qemu-user-static wine32:i386 wine32-preloader:i386
emulacao_binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$emulacao_binfmt/register" ]; then mount -t binfmt_misc binfmt_misc "$emulacao_binfmt"; fi
if [ ! -e "$emulacao_binfmt/qemu-i386" ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    > "$emulacao_binfmt/register"
fi
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedevice.exe=d;winedbg.exe=d"
