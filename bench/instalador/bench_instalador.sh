#!/usr/bin/env bash
# Whole-process timings of InstaladorLoja against the backend stand-in on loopback, side by side with
# the curl command line doing the same request: a "login", a "download" of a 10 MB file, and a
# "configurarvenini" (the "Config" request and RVEN.INI written) beside curl fetching the same record.
#   bench/instalador/bench_instalador.sh [--build DIR] [--vezes N] [--windir DIR] [--windows]
# --windir: the folder of RVEN.INI (default: a new folder beside the others); a folder on tmpfs such as
# /dev/shm shows the time without the disk flush of the new file.
# --windows: also the Windows build (build-win64/bin/InstaladorLoja.exe) under wine64, login and download,
# with Wine's own start-up measured apart (the same program run with no verb, which only prints its usage).
# Prints the median and the best time of each, in milliseconds, and the ratio InstaladorLoja / curl.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build="$raiz/build"
vezes=30
windir=""
windows=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --vezes) vezes="$2"; shift 2 ;;
    --windir) windir="$2"; shift 2 ;;
    --windows) windows=1; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
for programa in "$build/bin/InstaladorLoja" "$build/bin/BackendSimulado"; do
  [ -x "$programa" ] || { echo "falta $programa (compile antes: scripts/compilar.sh)" >&2; exit 1; }
done
command -v curl >/dev/null || { echo "falta o comando curl" >&2; exit 1; }

pasta=$(mktemp -d)
source "$raiz/scripts/backend-comum.sh"
encerra() {
  backend_parar
  [ "$windows" = 1 ] && wine_encerrar "$pasta/wine"
  rm -rf "$pasta"
}
trap encerra EXIT

[ -n "$windir" ] || windir="$pasta/windows"
mkdir -p "$pasta/servidos" "$pasta/instalador" "$windir"
head -c $((10 * 1024 * 1024)) /dev/urandom >"$pasta/servidos/grande.bin"
cp "$build/bin/InstaladorLoja" "$pasta/instalador/"

if [ "$windows" = 1 ]; then
  [ -f "$raiz/build-win64/bin/InstaladorLoja.exe" ] || { echo "falta build-win64/bin/InstaladorLoja.exe" >&2; exit 1; }
  source "$raiz/scripts/wine-comum.sh"
  mkdir -p "$pasta/wine"
  wine_preparar "$pasta/wine" >/dev/null
  # One Wine server for the whole measure, as a machine that already runs Windows programs has; started
  # before the stand-in, so that it holds no copy of the stand-in's input.
  wine_servidor
  inst_win=$WINEPREFIX/drive_c/Instalador
  mkdir -p "$inst_win"
  cp "$raiz/build-win64/bin/InstaladorLoja.exe" "$inst_win/"
fi

backend_iniciar "$build/bin/BackendSimulado" "$pasta" --pasta "$pasta/servidos" --loja 123:segredo
url=$backend_url
api="${url%/}/api/"
printf '{"UrlBackendInstaladorTef":"%s"}' "$api" >"$pasta/instalador/appsettings.json"
if [ "$windows" = 1 ]; then cp "$pasta/instalador/appsettings.json" "$inst_win/"; fi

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

comando_wine_login=(env -u http_proxy -u https_proxy -C "${inst_win:-.}" "${WINE64:-}" InstaladorLoja.exe login 123 segredo 7)
comando_wine_download=(env -u http_proxy -u https_proxy -C "${inst_win:-.}" "${WINE64:-}" InstaladorLoja.exe download grande.bin grande.bin)
comando_wine_arranque=(env -C "${inst_win:-.}" "${WINE64:-}" InstaladorLoja.exe)

"${comando_instalador_login[@]}"; "${comando_curl_login[@]}"   # warm-up, and the cookies for downloads
if [ "$windows" = 1 ]; then "${comando_wine_login[@]}"; fi
for _ in $(seq "$vezes"); do
  mede "$pasta/t_inst_login" "${comando_instalador_login[@]}"
  mede "$pasta/t_curl_login" "${comando_curl_login[@]}"
  mede "$pasta/t_inst_download" "${comando_instalador_download[@]}"
  mede "$pasta/t_curl_download" "${comando_curl_download[@]}"
  mede "$pasta/t_inst_config" "${comando_instalador_config[@]}"
  mede "$pasta/t_curl_config" "${comando_curl_config[@]}"
  if [ "$windows" = 1 ]; then
    mede "$pasta/t_wine_login" "${comando_wine_login[@]}"
    mede "$pasta/t_wine_download" "${comando_wine_download[@]}"
    mede "$pasta/t_wine_arranque" "${comando_wine_arranque[@]}" 2>/dev/null || true
  fi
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
if [ "$windows" = 1 ]; then
  cmp -s "$inst_win/grande.bin" "$pasta/servidos/grande.bin" || { echo "download do InstaladorLoja.exe diferente" >&2; exit 1; }
  printf '\nWindows (wine64), med/min (ms):\n'
  read -r am amin < <(estatistica "$pasta/t_wine_arranque")
  printf '%-34s %s / %s\n' "arranque do Wine e do programa" "$am" "$amin"
  for pedido in login download; do
    read -r wm wmin < <(estatistica "$pasta/t_wine_$pedido")
    # Minimum against minimum: the start-up varies by tens of milliseconds from one run to the next.
    printf '%-34s %s / %s   (mínimo menos o do arranque: %s)\n' "InstaladorLoja.exe $pedido" "$wm" "$wmin" \
      "$(awk -v a="$wmin" -v b="$amin" 'BEGIN { printf "%.2f", a - b }')"
  done
fi
