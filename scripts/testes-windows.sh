#!/usr/bin/env bash
# The Windows stage of the tests (scripts/testes.sh runs it after the Linux stages):
#   - cross-builds the 64-bit Windows programs and runs the tests of the link, the engine, the table
#     update, the profile functions, Tessaly, the installer's modules and the window programs' flows under
#     wine64, against the virtual PIN pad, which runs as a Linux program and reaches them as COM ports, and
#     the window programs' windows on an X server without a screen (Xvfb);
#   - cross-builds the 32-bit DLLs and programs, the stores' deliverables, makes their setup, and checks
#     them without running them (scripts/verificar-dlls.sh);
#   - runs ConfiguraRVEN.exe's argument mode and VerificaPortas.exe's /MSG= mode beside the Linux programs
#     against the same stand-ins (tests/configurador/windows_e2e.sh, tests/testador/windows_e2e.sh);
#   - runs InstaladorLoja.exe verb by verb beside the Linux InstaladorLoja against the same stand-ins,
#     HTTPS through the Windows certificate store included (tests/instalador/windows_e2e.sh);
#   - runs the store script of the README (docs/windows/loja.bat) by Wine's cmd with the 64-bit
#     InstaladorLoja.exe against the stand-ins (scripts/instalacao-loja-windows.sh);
#   - installs, reinstalls and uninstalls the setup (its 64-bit build) silently in a fresh prefix
#     (tests/setup/windows_setup.sh);
#   - with TEF_DEMO_WINDOWS32=1, runs the 32-bit demo sale, the store script with the 32-bit installer,
#     the 32-bit VerificaPortas.exe /MSG= and the stores' 32-bit setup once each under 32-bit Wine through
#     user-mode emulation
#     (scripts/demo-windows32.sh). Left out by default: the sale itself
#     runs in seconds, but making the 32-bit prefix under emulation is not reliable on these machines.
# Wine runs in a private prefix per run, copied from a model made once (making one takes tens of seconds):
# scripts/wine-comum.sh.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

source "$raiz/scripts/wine-comum.sh"
bash "$raiz/scripts/instalar-dependencias.sh" --windows

echo "-- compilação: Windows 64 bits (testes), Windows 32 bits (bibliotecas da loja), PIN pad virtual (Linux)"
bash "$raiz/scripts/compilar.sh" --windows64 --depuracao nenhuma
# The 32-bit build makes what ships, and the demo programs only for the 32-bit demo sale.
alvos32=(--alvo Pinvex --alvo Tessaly --alvo FonteTabelas --alvo InstaladorLoja --alvo ConfiguraRVEN
  --alvo ConfiguraHSPKG --alvo VerificaPortas)
[ "${TEF_DEMO_WINDOWS32:-0}" = 1 ] && alvos32+=(--alvo DemoVenda --alvo DemoVendaTessaly --alvo SaidaCompleta)
bash "$raiz/scripts/compilar.sh" --windows --depuracao nenhuma "${alvos32[@]}"
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" --alvo PinpadVirtual --alvo InstaladorLoja --alvo BackendSimulado \
  --alvo DriverPdv --alvo ConfiguraRVEN --alvo HostPagamento --alvo VerificaPortas

echo "-- bibliotecas, programas e setup de 32 bits"
trabalho=$(mktemp -d /tmp/tef-windows.XXXXXX)
trap 'wine_encerrar "$trabalho"' EXIT
bash "$raiz/scripts/setup-windows.sh" --32 "$trabalho/tef-loja-setup.exe"
bash "$raiz/scripts/verificar-dlls.sh" "$raiz/build-win32/bin" "$trabalho/tef-loja-setup.exe"
wine_preparar "$trabalho"
wine_pinpad_controle "$trabalho"
wine_tela "$trabalho"

wine_servidor
echo "-- testes sob o wine64 (as janelas na tela $DISPLAY)"
ctest --test-dir "$raiz/build-win64" -L windows --output-on-failure -j "$(nproc)" --timeout 300

# The script modes make no window: they run with no X server at all.
echo "-- ConfiguraRVEN.exe de 64 bits por argumentos sob o wine64 (sem tela), caso a caso como o do Linux"
env -u DISPLAY bash "$raiz/tests/configurador/windows_e2e.sh"
echo "-- VerificaPortas.exe /MSG= de 64 bits sob o wine64 (sem tela), como o do Linux"
env -u DISPLAY bash "$raiz/tests/testador/windows_e2e.sh"
echo "-- InstaladorLoja.exe de 64 bits sob o wine64, caso a caso como o do Linux"
bash "$raiz/tests/instalador/windows_e2e.sh"
echo "-- instalação de uma loja pelo loja.bat, InstaladorLoja.exe de 64 bits sob o wine64"
bash "$raiz/scripts/instalacao-loja-windows.sh"
echo "-- o setup do Windows (o de 64 bits, do mesmo script) instalado e desinstalado sob o wine64"
bash "$raiz/tests/setup/windows_setup.sh"

if [ "${TEF_DEMO_WINDOWS32:-0}" = 1 ]; then
  echo "-- venda de demonstração, 32 bits, Wine de 32 bits sob emulação"
  bash "$raiz/scripts/demo-windows32.sh"
  echo "-- instalação de uma loja pelo loja.bat, InstaladorLoja.exe de 32 bits sob emulação"
  bash "$raiz/scripts/instalacao-loja-windows.sh" --32
  echo "-- VerificaPortas.exe /MSG= de 32 bits sob emulação, como o do Linux"
  bash "$raiz/tests/testador/windows_e2e.sh" --32
  echo "-- o setup de 32 bits das lojas instalado e desinstalado sob emulação"
  bash "$raiz/tests/setup/windows_setup.sh" --32
fi
