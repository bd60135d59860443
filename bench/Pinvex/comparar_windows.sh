#!/usr/bin/env bash
# PP_Display round trip and the idle open library's processor time, the Linux build and the Windows build
# (64 bits, under wine64) side by side in one run, against the virtual PIN pad without wire timing.
#   bash bench/Pinvex/comparar_windows.sh [chamadas] [segundos]     (500 and 10 by default)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
chamadas=${1:-500}
segundos=${2:-10}
source "$raiz/scripts/wine-comum.sh"

bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build-bench" --bench --sem-testes --alvo bench_pinvex_comparado >/dev/null
bash "$raiz/scripts/compilar.sh" --windows64 --pasta "$raiz/build-win64-bench" --bench --sem-testes \
  --alvo bench_pinvex_comparado >/dev/null
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" --alvo PinpadVirtual >/dev/null

echo "== Linux =="
"$raiz/build-bench/bin/bench_pinvex_comparado" "$chamadas" "$segundos" | grep -v '^ocioso:'

trabalho=$(mktemp -d /tmp/tef-bench-windows.XXXXXX)
trap 'wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho"
wine_pinpad_controle "$trabalho"
wine_servidor
# Processor time of a Linux process, in clock ticks (user + system).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
espera_marca() {
  until grep -q "$1" "$trabalho/saida"; do
    kill -0 "$pid_wine" 2>/dev/null || { cat "$trabalho/saida"; echo "o programa terminou antes de \"$1\"" >&2; exit 1; }
    sleep 0.05
  done
}

echo "== Windows (wine64) =="
# Under Wine the process's own count (GetProcessTimes) is coarse and was seen at 0: the idle period is also
# measured from outside, as the processor time of the program's Linux process and of the Wine server (which
# also serves Wine's own service processes) between the marks.
(cd "$raiz/build-win64-bench/bin" && exec "$WINE64" bench_pinvex_comparado.exe "$chamadas" "$segundos") \
  >"$trabalho/saida" &
pid_wine=$!
espera_marca "ocioso: inicio"
pid_servidor=$(pgrep -n -f wineserver || echo 0)
antes_wine=$(ticks "$pid_wine"); antes_servidor=$(ticks "$pid_servidor")
espera_marca "ocioso: fim"
depois_wine=$(ticks "$pid_wine"); depois_servidor=$(ticks "$pid_servidor")
wait "$pid_wine"
grep -v '^ocioso:' "$trabalho/saida"
hz=$(getconf CLK_TCK)
mostra() {
  awk -v t="$2" -v hz="$hz" -v s="$segundos" -v nome="$1" 'BEGIN {
    printf "Visto do Linux, ocioso, %s: %.0f ms de processador em %d s = %.4f%% de um núcleo (resolução %.0f ms)\n",
           nome, t * 1000 / hz, s, t * 100 / hz / s, 1000 / hz }'
}
mostra "processo do programa sob o Wine" $((depois_wine - antes_wine))
mostra "wineserver (de todo o prefixo)" $((depois_servidor - antes_servidor))
