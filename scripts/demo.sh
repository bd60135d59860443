#!/usr/bin/env bash
# Installs what is missing, builds, starts the virtual PIN pad on a pseudo-terminal and runs a whole chip
# sale through the PIN pad object library (Tessaly over Pinvex) against it, recording every call; then
# stops the PIN pad and replays the recorded sale from the file, with no PIN pad attached.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

echo "== dependências =="
bash "$raiz/scripts/instalar-dependencias.sh"
# Only what the sale runs: the host, the libraries it loads and the virtual PIN pad (no tests).
echo "== compilação =="
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" --alvo DemoVendaTessaly --alvo PinpadVirtual

bin="$raiz/build/bin"
trabalho=$(mktemp -d)
pid_pinpad=
trap '[ -n "$pid_pinpad" ] && kill "$pid_pinpad" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$trabalho"' EXIT

mkdir -p "$trabalho/portas"
"$bin/PinpadVirtual" --porta "$trabalho/portas/COM1" --cenario "$raiz/ferramentas/PinpadVirtual/cenarios/demo-chip.cenario" &
pid_pinpad=$!
for _ in $(seq 100); do [ -e "$trabalho/portas/COM1" ] && break; sleep 0.05; done

# The PIN pad library finds the table source of network 01 in Pinvex.ini of the Windows directory; the
# source serves the demo tables, which the PIN pad does not hold yet (the first card reading loads them).
mkdir -p "$trabalho/windows"
printf '[TEF01]\r\nLibs=FonteTabelas.dll\r\n' > "$trabalho/windows/Pinvex.ini"

echo "== venda gravada =="
PORTAS_SERIAIS="$trabalho/portas" WINDIR="$trabalho/windows" \
  FONTE_TABELAS="$raiz/ferramentas/FonteTabelas/tabelas-demo.txt" \
  "$bin/DemoVendaTessaly" 1 --gravar "$trabalho/venda.grv" --trace "$trabalho/trace"

kill "$pid_pinpad"
wait "$pid_pinpad" 2>/dev/null || true
pid_pinpad=
echo
echo "== reprodução, sem PIN pad =="
PORTAS_SERIAIS="$trabalho/portas" WINDIR="$trabalho/windows" \
  "$bin/DemoVendaTessaly" 1 --reproduzir "$trabalho/venda.grv" --trace "$trabalho/trace"

echo
echo "gravação: $(wc -l < "$trabalho/venda.grv") chamadas; trace: $(cat "$trabalho"/trace/*.dbg | wc -l) linhas"
# The trace shows card data masked: the card number of the demo card never appears whole.
if grep -q 5499990000000025 "$trabalho"/trace/*.dbg; then
  echo "o trace mostra o número do cartão" >&2
  exit 1
fi
