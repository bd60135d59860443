#!/usr/bin/env bash
# Whole-process timings of ConfiguraRVEN in the argument mode against the payment host stand-in on
# loopback (start, request, reply, both ini files written, exit), side by side with socat sending the
# same request frame and reading the reply.
#   bench/configurador/bench_configurador.sh [--build DIR] [--vezes N]
# Prints the median and the best time of each, in milliseconds, and the difference of the medians.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
build="$raiz/build"
vezes=30
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --vezes) vezes="$2"; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
for programa in "$build/bin/ConfiguraRVEN" "$build/bin/HostPagamento"; do
  [ -x "$programa" ] || { echo "falta $programa (compile antes: scripts/compilar.sh)" >&2; exit 1; }
done
command -v socat >/dev/null || { echo "falta o comando socat (apt-get install socat)" >&2; exit 1; }

pasta=$(mktemp -d)
host_pid=""
encerra() {
  exec 3>&- 2>/dev/null || true
  [ -n "$host_pid" ] && wait "$host_pid" 2>/dev/null || true
  rm -rf "$pasta"
}
trap encerra EXIT

mkdir -p "$pasta/bin" "$pasta/windows"
cp "$build/bin/ConfiguraRVEN" "$pasta/bin/"

# The stand-in runs until its standard input closes; it closes each connection once it has answered, so
# that socat ends as soon as the reply is in.
mkfifo "$pasta/entrada"
"$build/bin/HostPagamento" --fecha \
  --campo 0001=5 --campo 0002=34 --campo 0003=12 --campo 0006=10.0.0.5 --campo 0007=2001 \
  --campo 0008=10.0.0.8 --campo 0009=2008 --campo 0018=versao.loja --campo 0019=3000 \
  --campo 0022=Empresa --campo 0023=Loja <"$pasta/entrada" >"$pasta/porta" &
host_pid=$!
exec 3>"$pasta/entrada"
for _ in $(seq 100); do [ -s "$pasta/porta" ] && break; sleep 0.05; done
porta=$(head -1 "$pasta/porta")

cnpj=11222333000181
senha=ABCDEFGHIJKLMNOP
# The same frame ConfiguraRVEN sends: length 78 (least significant byte first), type, message.
printf '\x4e\x00%s' "00010003000064000400001411222333000181000300000400120005000016$senha" >"$pasta/pedido.bin"

comando_configura=(env -u DISPLAY -u WAYLAND_DISPLAY WINDIR="$pasta/windows" "$pasta/bin/ConfiguraRVEN"
  "$cnpj" 127.0.0.1 "$porta" "$senha" 12)
comando_socat=(socat -t 5 "OPEN:$pasta/pedido.bin,rdonly!!STDOUT" "TCP:127.0.0.1:$porta")

mede() {
  local arquivo=$1; shift
  local inicio fim
  inicio=$(date +%s%N)
  "$@" >/dev/null
  fim=$(date +%s%N)
  echo $((fim - inicio)) >>"$arquivo"
}

"${comando_configura[@]}"; "${comando_socat[@]}" >/dev/null   # warm-up
grep -q '^Numero PDV=12' "$pasta/windows/RVEN.INI" || { echo "ConfiguraRVEN não gravou RVEN.INI" >&2; exit 1; }
for _ in $(seq "$vezes"); do
  rm -f "$pasta/windows/RVEN.INI" "$pasta/windows/RVENH.INI"
  mede "$pasta/t_configura" "${comando_configura[@]}"
  [ -s "$pasta/windows/RVEN.INI" ] && [ -s "$pasta/windows/RVENH.INI" ] || { echo "arquivos não gravados" >&2; exit 1; }
  mede "$pasta/t_socat" "${comando_socat[@]}"
done

estatistica() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                         printf "%.2f %.2f\n", m / 1e6, v[1] / 1e6 }'
}
read -r med_c min_c < <(estatistica "$pasta/t_configura")
read -r med_s min_s < <(estatistica "$pasta/t_socat")
printf 'vezes: %s, host: 127.0.0.1:%s\n' "$vezes" "$porta"
printf '%-14s %12s %12s\n' "" "mediana (ms)" "melhor (ms)"
printf '%-14s %12s %12s\n' "ConfiguraRVEN" "$med_c" "$min_c"
printf '%-14s %12s %12s\n' "socat" "$med_s" "$min_s"
awk -v c="$med_c" -v s="$med_s" 'BEGIN { printf "diferença das medianas: %.2f ms (meta: até 100 ms)\n", c - s }'
