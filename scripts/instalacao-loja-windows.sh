#!/usr/bin/env bash
# The store script of the README (docs/windows/loja.bat) as a store runs it, by Windows' own command
# interpreter (Wine's cmd), with the Windows InstaladorLoja.exe against the stand-ins: the backend stand-in
# on the Linux side's loopback and the client driver stand-in as C:\Cliente\bin\rvendrv.dll. Checks every
# step's status and every file it leaves, then that a failing step (a wrong password) stops the script,
# and the registration through a driver of the C calling convention as well as the standard one.
#   scripts/instalacao-loja-windows.sh [--32]
#   --32  the stores' 32-bit build under 32-bit Wine through user-mode emulation (slow to start; see
#         scripts/demo-windows32.sh); by default the 64-bit build under wine64.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bits=64
case "${1:-}" in
  --32) bits=32 ;;
  "") ;;
  -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "opção desconhecida: $1" >&2; exit 2 ;;
esac
source "$raiz/scripts/wine-comum.sh"
source "$raiz/scripts/backend-comum.sh"

if [ "$bits" = 32 ]; then
  build=$raiz/build-win32
  bash "$raiz/scripts/compilar.sh" --windows --depuracao nenhuma --alvo InstaladorLoja --alvo DriverPdv --alvo DriverPdvConvencaoC
  source "$raiz/scripts/wine-emulacao32.sh"
  wine=$WINE32
else
  build=$raiz/build-win64
  bash "$raiz/scripts/compilar.sh" --windows64 --depuracao nenhuma --alvo InstaladorLoja --alvo DriverPdv --alvo DriverPdvConvencaoC
  wine=$WINE64
fi
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" --alvo BackendSimulado

cnpj=12345678000199
senha=segredo
trabalho=$(mktemp -d /tmp/tef-loja-windows.XXXXXX)
trap 'backend_parar; wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho" "$bits" >/dev/null
wine_servidor
c=$WINEPREFIX/drive_c

mkdir -p "$trabalho/servidos"
printf 'Pacote do PDV da loja %s\r\n' "$cnpj" >"$trabalho/servidos/pacote.txt"
backend_iniciar "$raiz/build/bin/BackendSimulado" "$trabalho" --pasta "$trabalho/servidos" --loja "$cnpj:$senha"
url=$backend_url

# The store's machine: the installer beside its settings and the script, the point-of-sale client with
# its driver, the folder of the downloads, and the deployment file issued today in the folder of all
# users (MD5 of the CNPJ followed by the date as DDMMYYYY).
mkdir -p "$c/Instalador" "$c/Cliente/bin" "$c/Instalacao"
cp "$build/bin/InstaladorLoja.exe" "$raiz/docs/windows/loja.bat" "$c/Instalador/"
cp "$build/bin/rvendrv.dll" "$c/Cliente/bin/"
printf '{"UrlBackendInstaladorTef":"%s/api/"}' "${url%/}" >"$c/Instalador/appsettings.json"
variavel() { "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
caminho_unix() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
todos=$(caminho_unix "$(variavel ALLUSERSPROFILE)")
temp=$(caminho_unix "$(variavel TEMP)")
windir=$(caminho_unix "$(variavel windir)")
dados=$(caminho_unix "$(variavel ProgramData)")
validador=$(printf '%s%s' "$cnpj" "$(date +%d%m%Y)" | md5sum | cut -d' ' -f1)
printf '[IMPLANTACAO]\r\ncnpj=%s\r\nvalidador=%s\r\n' "$cnpj" "$validador" >"$todos/implantacao.ini"
export DRIVER_PDV_REGISTRO='C:\chamadas-driver.txt'
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

falhas=0
confere() {  # descrição, condição
  if eval "$2"; then echo "ok: $1"; else echo "FALHA: $1" >&2; falhas=$((falhas + 1)); fi
}

echo "-- loja.bat (Wine de $bits bits), backend em $url"
status=0
"$wine" cmd /c 'C:\Instalador\loja.bat' "$senha" || status=$?
confere "loja.bat termina com 0 (status $status)" '[ "$status" = 0 ]'
confere "cookies.txt ao lado do instalador" '[ -s "$c/Instalador/cookies.txt" ]'
confere "pacote.txt baixado como o backend o serve" 'cmp -s "$trabalho/servidos/pacote.txt" "$c/Instalacao/pacote.txt"'
confere "RVEN.INI no diretório do Windows" 'grep -q "^Numero PDV=7" "$windir/RVEN.INI"'
confere "rven_gh.ini no diretório do Windows" 'grep -q "^NUMEROSERVIDORES=2" "$windir/rven_gh.ini"'
confere "equip.tmp em %TEMP%" 'grep -q "^CNPJ=$cnpj" "$temp/equip.tmp"'
confere "clientcompartilhado.cfg em C:\\Cliente\\bin" 'grep -q "^\[COMUNICACAO K-PAG\]" "$c/Cliente/bin/clientcompartilhado.cfg"'
confere "pasta do certificado em %ProgramData%" '[ -d "$dados/Corvina/certificado" ]'
confere "o driver registrou o CNPJ e pediu o certificado" \
  'grep -q "^ConfiguraCNPJEstabelecimento \[$cnpj\]" "$c/chamadas-driver.txt" && grep -q "^BuscaCertificado \[" "$c/chamadas-driver.txt"'

echo "-- loja.bat com a senha errada: o login falha e nada depois dele roda"
rm -f "$c/chamadas-driver.txt" "$c/Instalacao/pacote.txt"
status=0
"$wine" cmd /c 'C:\Instalador\loja.bat' errada || status=$?
confere "loja.bat termina com 1 (status $status)" '[ "$status" = 1 ]'
confere "nada foi baixado nem registrado" '[ ! -e "$c/Instalacao/pacote.txt" ] && [ ! -e "$c/chamadas-driver.txt" ]'

echo "-- configurapdv com um driver da convenção C (a pilha volta como estava com as duas convenções)"
cp "$build/bin/rvendrv_convencao_c.dll" "$c/Cliente/bin/rvendrv.dll"
rm -f "$c/chamadas-driver.txt"
status=0
(cd "$c/Instalador" && "$wine" InstaladorLoja.exe configurapdv "$cnpj" 'C:\Cliente') || status=$?
confere "configurapdv termina com 0 (status $status)" '[ "$status" = 0 ]'
confere "o driver da convenção C registrou o CNPJ e pediu o certificado" \
  'grep -q "^ConfiguraCNPJEstabelecimento \[$cnpj\]" "$c/chamadas-driver.txt" && grep -q "^BuscaCertificado \[" "$c/chamadas-driver.txt"'

[ "$falhas" = 0 ] || { echo "$falhas verificação(ões) falharam" >&2; exit 1; }
echo "instalação da loja pelo loja.bat sob o Wine de $bits bits: tudo como esperado"
