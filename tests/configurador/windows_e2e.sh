#!/usr/bin/env bash
# ConfiguraRVEN.exe's argument mode end to end, under wine64, beside the Linux ConfiguraRVEN against the
# same payment host stand-in: case by case both run with the same arguments and must end with the same
# result (the Windows one read whole, as a 32-bit number, through SaidaCompleta.exe) and write the same
# RVEN.INI byte for byte and the same RVENH.INI (its enciphered values compared by length: each carries a
# random IV). The Linux program's behaviour is what tests/configurador checks; here the Windows build,
# on the message loop and Winsock, must not differ from it.
#   tests/configurador/windows_e2e.sh     (after scripts/compilar.sh --windows64 and the Linux build)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
source "$raiz/scripts/wine-comum.sh"
source "$raiz/scripts/backend-comum.sh"
linux=$raiz/build/bin
windows=$raiz/build-win64/bin
for programa in "$linux/ConfiguraRVEN" "$linux/HostPagamento" "$windows/ConfiguraRVEN.exe" "$windows/SaidaCompleta.exe"; do
  [ -e "$programa" ] || { echo "falta $programa" >&2; exit 1; }
done

trabalho=$(mktemp -d /tmp/tef-configurador-windows.XXXXXX)
trap 'backend_parar; wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho" >/dev/null
wine_servidor
win_windir=$("$WINE64" winepath -u 'C:\windows' 2>/dev/null | tr -d '\r')
mkdir -p "$WINEPREFIX/drive_c/Configurador"
cp "$windows/ConfiguraRVEN.exe" "$windows/SaidaCompleta.exe" "$WINEPREFIX/drive_c/Configurador/"

# The stand-in with these options, until the next one (started after the Wine server, see backend-comum.sh).
inicia_host() {
  backend_iniciar "$linux/HostPagamento" "$trabalho" "$@"
  porta=$backend_url
}

# RVENH.INI with each enciphered value (40 or more hexadecimal digits) replaced by its length.
normaliza_h() {
  [ -e "$1" ] || return 0
  awk '{ sub(/\r$/, "") } match($0, /=[0-9A-F]+$/) && RLENGTH > 40 { $0 = substr($0, 1, RSTART) "<cifrado " RLENGTH - 1 ">" } { print }' "$1"
}

falhas=0
caso() {  # name, expected result, arguments...
  local nome=$1 esperado=$2 linux_saida windows_saida
  shift 2
  rm -rf "$trabalho/linux"
  mkdir -p "$trabalho/linux/bin" "$trabalho/linux/windows"
  cp "$linux/ConfiguraRVEN" "$trabalho/linux/bin/"
  rm -f "$win_windir/RVEN.INI" "$win_windir/RVENH.INI"
  linux_saida=0
  WINDIR=$trabalho/linux/windows "$trabalho/linux/bin/ConfiguraRVEN" "$@" >/dev/null 2>&1 || linux_saida=$?
  windows_saida=$("$WINE64" 'C:\Configurador\SaidaCompleta.exe' 'C:\Configurador\ConfiguraRVEN.exe' "$@" 2>/dev/null | tr -d '\r')
  local problema=""
  if [ "$esperado" = 0 ]; then
    [ -s "$win_windir/RVEN.INI" ] && [ -s "$win_windir/RVENH.INI" ] || problema+=" o Windows não gravou os dois arquivos;"
  fi
  # The Linux status is the result's low 8 bits.
  [ "$windows_saida" = "$esperado" ] || problema+=" Windows terminou com $windows_saida, não $esperado;"
  [ "$linux_saida" = $(( esperado & 255 )) ] || problema+=" Linux terminou com $linux_saida;"
  if [ -e "$trabalho/linux/windows/RVEN.INI" ] || [ -e "$win_windir/RVEN.INI" ]; then
    cmp -s "$trabalho/linux/windows/RVEN.INI" "$win_windir/RVEN.INI" || problema+=" RVEN.INI difere;"
  fi
  [ "$(normaliza_h "$trabalho/linux/windows/RVENH.INI")" = "$(normaliza_h "$win_windir/RVENH.INI")" ] ||
    problema+=" RVENH.INI difere;"
  if [ -n "$problema" ]; then
    echo "FALHA $nome:$problema" >&2
    diff "$trabalho/linux/windows/RVEN.INI" "$win_windir/RVEN.INI" >&2 || true
    diff <(normaliza_h "$trabalho/linux/windows/RVENH.INI") <(normaliza_h "$win_windir/RVENH.INI") >&2 || true
    falhas=$((falhas + 1))
  else
    echo "ok   $nome ($esperado)"
  fi
}

cnpj=11222333000181
senha=ABCDEFGHIJKLMNOP
campos=()
for campo in 0001=5 0002=34 0003=12 0006=10.0.0.5 0007=2001 0008=10.0.0.8 0009=2008 0011=3001 0012=10.0.1.8 \
             0013=3008 0014=10.0.1.5 0015=3005 0016=10.0.2.8 0017=3018 0020=0 0021=VM1 0022=Empresa 0023=Loja; do
  campos+=(--campo "$campo")
done

inicia_host "${campos[@]}"
caso configuracao_gravada 0 "$cnpj" 127.0.0.1 "$porta" "$senha" 12
inicia_host "${campos[@]}" --pedacos 3 --pausa 100
caso resposta_em_pedacos 0 "$cnpj" 127.0.0.1 "$porta" "$senha" 7
inicia_host --erro "Loja bloqueada"
caso erro_do_host -8 "$cnpj" 127.0.0.1 "$porta" "$senha" 12
inicia_host --campo 0001=5
caso resposta_incompleta -7 "$cnpj" 127.0.0.1 "$porta" "$senha" 12
inicia_host "${campos[@]}"
caso cnpj_invalido -3 11222333000182 127.0.0.1 "$porta" "$senha" 12
caso senha_invalida -4 "$cnpj" 127.0.0.1 "$porta" curta 12
caso pdv_invalido -5 "$cnpj" 127.0.0.1 "$porta" "$senha" 0

if [ "$falhas" -gt 0 ]; then
  echo "$falhas caso(s) do ConfiguraRVEN.exe diferem do ConfiguraRVEN do Linux" >&2
  exit 1
fi
echo "ConfiguraRVEN.exe: os mesmos resultados e arquivos que o ConfiguraRVEN do Linux"
