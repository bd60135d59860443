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
"$raiz/build-bench/bin/bench_pinvex_comparado" "$chamadas" "$segundos"

trabalho=$(mktemp -d /tmp/tef-bench-windows.XXXXXX)
trap 'wine_encerrar "$trabalho"' EXIT
wine_preparar "$trabalho"
wine_pinpad_controle "$trabalho"
wine_servidor
echo "== Windows (wine64) =="
(cd "$raiz/build-win64-bench/bin" && "$WINE64" bench_pinvex_comparado.exe "$chamadas" "$segundos")
