#!/usr/bin/env bash
# Takes a picture of the ConfiguraRVEN window under a real X server (Xvfb), connected to the payment host
# stand-in, with a store's identification filled in; the PNG goes to the README's folder of pictures.
#   scripts/captura-configurador.sh [--build DIR] [--saida ARQUIVO.png]
# Installs what it needs (Xvfb, xwd, netpbm) when missing.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build="$raiz/build"
saida="$raiz/docs/configura-rven.png"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --saida) saida="$2"; shift 2 ;;
    -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done

bash "$raiz/scripts/instalar-dependencias.sh" xvfb x11-apps netpbm
for programa in "$build/bin/ConfiguraRVEN" "$build/bin/HostPagamento"; do
  [ -x "$programa" ] || { echo "falta $programa (compile antes: scripts/compilar.sh)" >&2; exit 1; }
done

pasta=$(mktemp -d)
pids=()
encerra() {
  exec 3>&- 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$pasta"
}
trap encerra EXIT

# A display of our own: the first free number from 90 up.
tela=90
while [ -e "/tmp/.X11-unix/X$tela" ] || [ -e "/tmp/.X$tela-lock" ]; do tela=$((tela + 1)); done
Xvfb ":$tela" -screen 0 400x300x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$tela" ] && break; sleep 0.05; done

# The window connects on port 6810 to the stored host address.
mkfifo "$pasta/entrada"
"$build/bin/HostPagamento" --porta 6810 --campo 0001=5 --campo 0002=34 --campo 0003=12 --campo 0006=10.0.0.5 \
  --campo 0007=2001 --campo 0008=10.0.0.8 --campo 0009=2008 <"$pasta/entrada" >"$pasta/porta" &
pids+=($!)
exec 3>"$pasta/entrada"

for _ in $(seq 100); do [ -s "$pasta/porta" ] && break; sleep 0.05; done

# A first run in the argument mode stores the identification (encrypted, as the program keeps it), so
# that the window opens with its fields filled in.
mkdir -p "$pasta/windows"
env -u DISPLAY WINDIR="$pasta/windows" "$build/bin/ConfiguraRVEN" 11222333000181 127.0.0.1 6810 ABCDEFGHIJKLMNOP 12
env -u WAYLAND_DISPLAY DISPLAY=":$tela" QT_QPA_PLATFORM=xcb WINDIR="$pasta/windows" "$build/bin/ConfiguraRVEN" &
pids+=($!)

# The window is connected once the status bar says so; a few ticks are enough.
sleep 4
mkdir -p "$(dirname "$saida")"
DISPLAY=":$tela" xwd -root -silent >"$pasta/tela.xwd"
# The window sits at the top left of the screen; the picture is cut to its size with the frame-less
# server (no window manager), 235 x 192.
xwdtopnm "$pasta/tela.xwd" 2>/dev/null | pnmcut -left 0 -top 0 -width 235 -height 192 | pnmtopng >"$saida"
echo "$saida"
