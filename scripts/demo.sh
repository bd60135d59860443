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

# The PIN pad library finds the table source of network 01 in Pinvex.ini of the Windows directory; the
# source serves the demo tables.
mkdir -p "$trabalho/windows"
printf '[TEF01]\r\nLibs=FonteTabelas.dll\r\n' > "$trabalho/windows/Pinvex.ini"

PORTAS_SERIAIS="$trabalho/portas" WINDIR="$trabalho/windows" \
  FONTE_TABELAS="$raiz/ferramentas/FonteTabelas/tabelas-demo.txt" "$bin/DemoVenda" 1
