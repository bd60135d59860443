#!/usr/bin/env bash
# The Windows setup (setup/tef-loja.nsi) as a store's installation script runs it, under wine64 in a
# fresh prefix: the 64-bit build of the same setup, with the 64-bit programs (the stores' 32-bit one is
# the same script; 32-bit Wine only runs here under emulation: --32 installs that one there).
#   1. a silent install puts every file, the example Pinvex.ini, the Start-menu group and the uninstall
#      key in place; the installed VerificaPortas.exe /MSG= finds the virtual PIN pad; the installed
#      InstaladorLoja.exe validacoesini ends as the Linux InstaladorLoja does;
#   2. the silent uninstall leaves no file, shortcut or registry key of the setup's (what the programs
#      wrote beside themselves is the store's and stays);
#   3. installed again, with the store's own Pinvex.ini and PinvexLocal.ini, a second install keeps them,
#      and so does the uninstall;
#   4. a silent install into a folder given with /D lands there, and uninstalls from there.
#   tests/setup/windows_setup.sh [--32]   (after scripts/compilar.sh --windows64, or --windows for --32,
#                                          and the Linux build)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
source "$raiz/scripts/wine-comum.sh"
bits=64
if [ "${1:-}" = --32 ]; then
  bits=32
  source "$raiz/scripts/wine-emulacao32.sh"
fi
linux=$raiz/build/bin
for programa in "$linux/PinpadVirtual" "$linux/InstaladorLoja"; do
  [ -e "$programa" ] || { echo "falta $programa" >&2; exit 1; }
done

trabalho=$(mktemp -d /tmp/tef-setup-windows.XXXXXX)
trap 'wine_encerrar "$trabalho"' EXIT
bash "$raiz/scripts/setup-windows.sh" "--$bits" "$trabalho/tef-loja-setup.exe" >/dev/null
wine_preparar "$trabalho" "$bits" >/dev/null
wine_servidor
wine=$wine_programa
c=$WINEPREFIX/drive_c
destino="$c/Program Files/TEF da loja"
grupo="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/TEF da loja"
windir=$c/windows
arquivos=(InstaladorLoja.exe ConfiguraRVEN.exe ConfiguraHSPKG.exe VerificaPortas.exe Pinvex.dll Tessaly.dll
          FonteTabelas.dll tabelas-demo.txt LEIAME.txt LEIAME-FonteTabelas.txt loja.bat PinvexLocal.ini.exemplo
          Desinstalar.exe exemplos/Pinvex.ini)
atalhos=("Configurador do PDV (ConfiguraRVEN).lnk" "Seletor de pacotes (ConfiguraHSPKG).lnk"
         "Teste das portas e do PIN pad (VerificaPortas).lnk" "Desinstalar o TEF da loja.lnk")
chave_desinstalar='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TefLoja'

falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }
chave_existe() { "$wine" reg query "$1" >/dev/null 2>&1; }
instala() {
  "$wine" "$trabalho/tef-loja-setup.exe" /S 2>/dev/null || falha "o setup silencioso terminou com $?"
}
desinstala() {
  # The uninstaller copies itself away and runs from there: its end is the end of Desinstalar.exe.
  "$wine" "C:\\Program Files\\TEF da loja\\Desinstalar.exe" /S 2>/dev/null || falha "o desinstalador terminou com $?"
  local i
  for i in $(seq 300); do [ -e "$destino/Desinstalar.exe" ] || break; sleep 0.1; done
  sleep 0.5
}
nada_do_setup() {  # after an uninstall
  local arquivo atalho
  for arquivo in "${arquivos[@]}"; do [ ! -e "$destino/$arquivo" ] || falha "ficou $arquivo"; done
  [ ! -e "$destino/exemplos" ] || falha "ficou a pasta exemplos"
  for atalho in "${atalhos[@]}"; do [ ! -e "$grupo/$atalho" ] || falha "ficou o atalho $atalho"; done
  [ ! -e "$grupo" ] || falha "ficou o grupo do menu Iniciar"
  ! chave_existe "$chave_desinstalar" || falha "ficou a chave de desinstalação"
  ! chave_existe 'HKLM\Software\TefLoja' || falha "ficou a chave do setup"
}

echo "-- 1. instalação silenciosa"
instala
for arquivo in "${arquivos[@]}"; do [ -f "$destino/$arquivo" ] || falha "não instalou $arquivo"; done
for atalho in "${atalhos[@]}"; do [ -f "$grupo/$atalho" ] || falha "não criou o atalho $atalho"; done
cmp -s "$windir/Pinvex.ini" "$raiz/setup/Pinvex.ini" || falha "o Pinvex.ini de exemplo não está na pasta do Windows"
[ ! -e "$destino/PinvexLocal.ini" ] || falha "pôs um PinvexLocal.ini, que esconderia o Pinvex.ini"
versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$raiz/build-win$bits/CMakeCache.txt")
"$wine" reg query "$chave_desinstalar" /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q "REG_SZ *$versao$" ||
  falha "a chave de desinstalação não dá a versão $versao"
"$wine" reg query "$chave_desinstalar" /v UninstallString 2>/dev/null | grep -q 'Desinstalar.exe' ||
  falha "a chave de desinstalação não aponta o desinstalador"

echo "-- o VerificaPortas.exe instalado acha o PIN pad virtual"
wine_pinpad_na_porta "$trabalho" 5 GERTEC
saida=0
"$wine" "C:\\Program Files\\TEF da loja\\VerificaPortas.exe" "/MSG=TESTE" >/dev/null 2>&1 || saida=$?
[ "$saida" = $((5 + 32 * 2)) ] || falha "VerificaPortas.exe /MSG= terminou com $saida, não $((5 + 32 * 2))"
grep -q "^PORTA=5" "$destino/verificaportas.dat" 2>/dev/null || falha "sem verificaportas.dat da COM5"
wine_parar_pinpad_porta

echo "-- o InstaladorLoja.exe instalado confere a implantação como o do Linux"
# The store puts the backend's address beside the installer (the Linux one runs from a folder of its own).
mkdir -p "$trabalho/todos" "$trabalho/instalador"
cp "$linux/InstaladorLoja" "$trabalho/instalador/"
for pasta in "$trabalho/instalador" "$destino"; do
  printf '{"UrlBackendInstaladorTef":"http://127.0.0.1:9/api/"}' > "$pasta/appsettings.json"
done
saida_linux=0
texto_linux=$(ALLUSERSPROFILE=$trabalho/todos "$trabalho/instalador/InstaladorLoja" validacoesini 12345678000199 2>&1) ||
  saida_linux=$?
saida_windows=0
texto_windows=$("$wine" "C:\\Program Files\\TEF da loja\\InstaladorLoja.exe" validacoesini 12345678000199 2>&1 |
  tr -d '\r'; exit "${PIPESTATUS[0]}") || saida_windows=$?
[ "$saida_windows" = "$saida_linux" ] || falha "validacoesini: $saida_windows no Windows, $saida_linux no Linux"
[ "$texto_windows" = "$texto_linux" ] || falha "validacoesini: textos diferentes: [$texto_windows] [$texto_linux]"
echo "   validacoesini: status $saida_windows nos dois, \"$texto_windows\""

echo "-- 2. desinstalação silenciosa"
desinstala
nada_do_setup
[ ! -e "$windir/Pinvex.ini" ] || falha "ficou o Pinvex.ini de exemplo"
for arquivo in verificaportas.dat appsettings.json; do
  [ -f "$destino/$arquivo" ] || falha "o desinstalador apagou o $arquivo da loja"
done

echo "-- 3. a segunda instalação e a desinstalação guardam os arquivos ini da loja"
rm -rf "$destino"
instala
printf '[PinvexVisanet]\r\nTimeoutFinishChip=40\r\n[TEF01]\r\nLibs=C:\\Loja\\tabelas.dll\r\n' > "$windir/Pinvex.ini"
printf '[PinvexVisanet]\r\nTimeoutFinishChip=25\r\n' > "$destino/PinvexLocal.ini"
cp "$windir/Pinvex.ini" "$trabalho/Pinvex.ini.loja"
cp "$destino/PinvexLocal.ini" "$trabalho/PinvexLocal.ini.loja"
instala
cmp -s "$windir/Pinvex.ini" "$trabalho/Pinvex.ini.loja" || falha "a segunda instalação mudou o Pinvex.ini da loja"
cmp -s "$destino/PinvexLocal.ini" "$trabalho/PinvexLocal.ini.loja" || falha "a segunda instalação mudou o PinvexLocal.ini da loja"
desinstala
nada_do_setup
cmp -s "$windir/Pinvex.ini" "$trabalho/Pinvex.ini.loja" || falha "a desinstalação apagou ou mudou o Pinvex.ini da loja"
cmp -s "$destino/PinvexLocal.ini" "$trabalho/PinvexLocal.ini.loja" || falha "a desinstalação apagou o PinvexLocal.ini da loja"

echo "-- 4. instalação silenciosa noutra pasta (/D)"
# A folder without blanks: wine quotes an argument that has them, and the setup takes /D unquoted.
outra="$c/Loja/TEFLOJA"
"$wine" "$trabalho/tef-loja-setup.exe" /S "/D=C:\Loja\TEFLOJA" 2>/dev/null || falha "o setup com /D terminou com $?"
for arquivo in "${arquivos[@]}"; do [ -f "$outra/$arquivo" ] || falha "/D: não instalou $arquivo em C:\Loja\TEFLOJA"; done
[ ! -e "$destino/VerificaPortas.exe" ] || falha "/D: instalou também na pasta padrão"
"$wine" reg query "$chave_desinstalar" /v InstallLocation 2>/dev/null | tr -d '\r' | grep -q 'C:\\Loja\\TEFLOJA$' ||
  falha "/D: a chave de desinstalação não dá a pasta escolhida"
"$wine" "C:\\Loja\\TEFLOJA\\Desinstalar.exe" /S 2>/dev/null || falha "o desinstalador de /D terminou com $?"
for _ in $(seq 300); do [ -e "$outra/Desinstalar.exe" ] || break; sleep 0.1; done
sleep 0.5
[ ! -e "$outra" ] || falha "/D: ficou a pasta C:\Loja\TEFLOJA"
! chave_existe "$chave_desinstalar" || falha "/D: ficou a chave de desinstalação"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas falha(s) no setup do Windows" >&2
  exit 1
fi
echo "setup do Windows ($bits bits): instala, acha o PIN pad, desinstala sem deixar nada seu e guarda os ini da loja"
