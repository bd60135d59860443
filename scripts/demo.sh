#!/usr/bin/env bash
# Installs what is missing, builds, starts the virtual PIN pad on a pseudo-terminal and runs a sale
# through the PIN pad libraries against it, printing what the PIN pad answered.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

bash "$raiz/scripts/instalar-dependencias.sh"
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" >/dev/null

bin="$raiz/build/bin"
trabalho=$(mktemp -d)
trap 'kill "$pid_pinpad" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$trabalho"' EXIT

mkdir -p "$trabalho/portas"
"$bin/PinpadVirtual" --porta "$trabalho/portas/COM1" --cenario "$raiz/ferramentas/PinpadVirtual/cenarios/demo.cenario" &
pid_pinpad=$!
for _ in $(seq 100); do [ -e "$trabalho/portas/COM1" ] && break; sleep 0.05; done

PORTAS_SERIAIS="$trabalho/portas" "$bin/DemoVenda" 1
