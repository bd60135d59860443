#!/usr/bin/env bash
# A whole store installation as a store's setup runs it, one InstaladorLoja run per step, against the
# stand-ins: the backend stand-in on loopback (BackendSimulado) and the client driver stand-in (DriverPdv).
# Prints each step's exit status, then every file the installation left and the ini files' text.
#   scripts/instalacao-loja.sh [--build DIR] [--manter]
# --manter keeps the store's folder (its path is printed) instead of removing it at the end.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build="$raiz/build"
manter=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --manter) manter=1; shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  bash "$raiz/scripts/instalar-dependencias.sh"
  cmake -S "$raiz" -B "$build" -G Ninja >/dev/null
fi
ninja -C "$build" InstaladorLoja BackendSimulado DriverPdv >/dev/null

cnpj=12345678000199
senha=segredo
pdv=7
loja=$(mktemp -d)
source "$raiz/scripts/backend-comum.sh"
encerra() {
  backend_parar
  if [ "$manter" = 1 ]; then echo "pasta da loja mantida: $loja"; else rm -rf "$loja"; fi
}
trap encerra EXIT

# The machine of the store: the installer beside its settings, the Windows and temporary folders, the
# folder of all users (where the deployment process leaves implantacao.ini), ProgramData, and the
# point-of-sale client installed with its driver in bin.
mkdir -p "$loja/instalador" "$loja/windows" "$loja/temp" "$loja/todos" "$loja/ProgramData" "$loja/cliente/bin" \
  "$loja/servidos" "$loja/baixados"
cp "$build/bin/InstaladorLoja" "$loja/instalador/"
cp "$build/bin/librvendrv.so" "$loja/cliente/bin/"
printf 'Pacote do PDV da loja %s\r\n' "$cnpj" >"$loja/servidos/pacote.txt"

backend_iniciar "$build/bin/BackendSimulado" "$loja" --pasta "$loja/servidos" --loja "$cnpj:$senha"
url=$backend_url
printf '{"UrlBackendInstaladorTef":"%s/api/"}' "${url%/}" >"$loja/instalador/appsettings.json"

# The deployment file issued today for this store: MD5 of the CNPJ followed by the date as DDMMYYYY.
validador=$(printf '%s%s' "$cnpj" "$(date +%d%m%Y)" | md5sum | cut -d' ' -f1)
printf '[IMPLANTACAO]\r\ncnpj=%s\r\nvalidador=%s\r\n' "$cnpj" "$validador" >"$loja/todos/implantacao.ini"

export WINDIR="$loja/windows" TEMP="$loja/temp" ALLUSERSPROFILE="$loja/todos" ProgramData="$loja/ProgramData"
export DRIVER_PDV_REGISTRO="$loja/driver-chamadas.txt"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

falhas=0
passo() {
  local status=0
  (cd "$loja/instalador" && ./InstaladorLoja "$@") || status=$?
  printf '%-70s status %s\n' "InstaladorLoja $*" "$status"
  [ "$status" = 0 ] || falhas=$((falhas + 1))
}
echo "backend: $url"
passo validacoesini "$cnpj"
passo login "$cnpj" "$senha" "$pdv"
passo download pacote.txt "$loja/baixados/pacote.txt"
passo configurarvenini "$cnpj" "$pdv"
passo configuraclientcfg "$cnpj" "$pdv" "$loja/cliente"
passo configurapdv "$cnpj" "$loja/cliente"

echo
echo "arquivos deixados (fora o próprio instalador e os substitutos):"
(cd "$loja" && find . -type f ! -name InstaladorLoja ! -name librvendrv.so ! -name url-backend \
  ! -path './servidos/*' | sort)
for arquivo in windows/RVEN.INI windows/rven_gh.ini temp/equip.tmp cliente/bin/clientcompartilhado.cfg; do
  echo
  echo "== $arquivo (Windows-1252, CR LF; mostrado em UTF-8)"
  iconv -f WINDOWS-1252 -t UTF-8 "$loja/$arquivo" | sed 's/\r$//'
done
echo
echo "== chamadas recebidas pelo driver"
cat "$DRIVER_PDV_REGISTRO"
[ "$falhas" = 0 ] || { echo "$falhas passo(s) falharam" >&2; exit 1; }
