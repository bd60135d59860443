#!/usr/bin/env bash
# Whole-process timings of InstaladorLoja against the backend stand-in on loopback, side by side with
# the curl command line doing the same request: a "login", a "download" of a 10 MB file, and a
# "configurarvenini" (the "Config" request and RVEN.INI written) beside curl fetching the same record.
#   bench/instalador/bench_instalador.sh [--build DIR] [--vezes N] [--windir DIR]
# --windir: the folder of RVEN.INI (default: a new folder beside the others); a folder on tmpfs such as
# /dev/shm shows the time without the disk flush of the new file.
# Prints the median and the best time of each, in milliseconds, and the ratio InstaladorLoja / curl.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build="$raiz/build"
vezes=30
windir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --vezes) vezes="$2"; shift 2 ;;
    --windir) windir="$2"; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
for programa in "$build/bin/InstaladorLoja" "$build/bin/BackendSimulado"; do
  [ -x "$programa" ] || { echo "falta $programa (compile antes: scripts/compilar.sh)" >&2; exit 1; }
done
command -v curl >/dev/null || { echo "falta o comando curl" >&2; exit 1; }

pasta=$(mktemp -d)
backend_pid=""
encerra() {
  exec 3>&- 2>/dev/null || true
  [ -n "$backend_pid" ] && wait "$backend_pid" 2>/dev/null || true
  rm -rf "$pasta"
}
trap encerra EXIT

[ -n "$windir" ] || windir="$pasta/windows"
mkdir -p "$pasta/servidos" "$pasta/instalador" "$windir"
head -c $((10 * 1024 * 1024)) /dev/urandom >"$pasta/servidos/grande.bin"
cp "$build/bin/InstaladorLoja" "$pasta/instalador/"

# The stand-in runs until its standard input closes.
mkfifo "$pasta/entrada"
"$build/bin/BackendSimulado" --pasta "$pasta/servidos" --loja 123:segredo <"$pasta/entrada" >"$pasta/url" &
backend_pid=$!
exec 3>"$pasta/entrada"
for _ in $(seq 100); do [ -s "$pasta/url" ] && break; sleep 0.05; done
url=$(head -1 "$pasta/url")
api="${url%/}/api/"
printf '{"UrlBackendInstaladorTef":"%s"}' "$api" >"$pasta/instalador/appsettings.json"

corpo='{"cnpj":"123","pdv":7,"senha":"segredo"}'
cd "$pasta/instalador"
comando_instalador_login=(env -u http_proxy -u https_proxy ./InstaladorLoja login 123 segredo 7)
comando_curl_login=(env -u http_proxy -u https_proxy curl -sf -o /dev/null -X POST -H 'Content-Type: application/json'
  --data-binary "$corpo" -c "$pasta/cookies-curl.txt" "${api}Login")
comando_instalador_download=(env -u http_proxy -u https_proxy ./InstaladorLoja download grande.bin grande.bin)
comando_curl_download=(env -u http_proxy -u https_proxy curl -sf -b "$pasta/cookies-curl.txt" -o grande-curl.bin
  "${api}Download/grande.bin")
comando_instalador_config=(env -u http_proxy -u https_proxy WINDIR="$windir" ./InstaladorLoja configurarvenini
  123 7)
comando_curl_config=(env -u http_proxy -u https_proxy curl -sf -b "$pasta/cookies-curl.txt" -o config-curl.json
  "${api}Config")

# Runs one command and appends its wall time in nanoseconds to a file.
mede() {
  local arquivo=$1; shift
  local inicio fim
  inicio=$(date +%s%N)
  "$@" >/dev/null
  fim=$(date +%s%N)
  echo $((fim - inicio)) >>"$arquivo"
}

"${comando_instalador_login[@]}"; "${comando_curl_login[@]}"   # warm-up, and the cookies for downloads
for _ in $(seq "$vezes"); do
  mede "$pasta/t_inst_login" "${comando_instalador_login[@]}"
  mede "$pasta/t_curl_login" "${comando_curl_login[@]}"
  mede "$pasta/t_inst_download" "${comando_instalador_download[@]}"
  mede "$pasta/t_curl_download" "${comando_curl_download[@]}"
  mede "$pasta/t_inst_config" "${comando_instalador_config[@]}"
  mede "$pasta/t_curl_config" "${comando_curl_config[@]}"
done
cmp -s grande.bin "$pasta/servidos/grande.bin" || { echo "download do InstaladorLoja diferente do original" >&2; exit 1; }
grep -q '^PORTAKPAG8=1443' "$windir/RVEN.INI" || { echo "RVEN.INI do InstaladorLoja sem o registro" >&2; exit 1; }

# Median and minimum of a file of nanoseconds, in milliseconds.
estatistica() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                         printf "%.2f %.2f\n", m / 1e6, v[1] / 1e6 }'
}
printf 'vezes: %s, arquivo: 10 MiB, backend: %s\n' "$vezes" "$url"
printf '%-10s %28s %28s %10s\n' "pedido" "InstaladorLoja med/min (ms)" "curl med/min (ms)" "razão med"
for pedido in login download config; do
  read -r im imin < <(estatistica "$pasta/t_inst_$pedido")
  read -r cm cmin < <(estatistica "$pasta/t_curl_$pedido")
  printf '%-10s %28s %28s %10s\n' "$pedido" "$im / $imin" "$cm / $cmin" "$(awk -v a="$im" -v b="$cm" 'BEGIN { printf "%.2f", a / b }')"
done
