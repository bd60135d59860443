#!/usr/bin/env bash
# Takes a PNG of each window of the project under a virtual X server (Xvfb), for the README.
#   scripts/capturas.sh [--pasta DIR]     DIR: build folder (default build); the pictures go to docs/
# Installs what it needs (Xvfb, xwd, xwininfo, ImageMagick, a font), builds the programs it shows, starts
# its own X server on a free display and stops it again. A window joins by one line in "janelas" below.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

pasta="$raiz/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --pasta) pasta="$2"; shift 2 ;;
    -h|--help) sed -n '2,3p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done

# One line per window: target | window title | picture under docs/ | program arguments.
janelas=(
  "ConfiguraHSPKG|INSTALADOR TEF HOSPEDADO|configura-hspkg.png|"
  "VerificaPortas|Aplicativo para teste das portas seriais|verifica-portas.png|"
)

bash "$raiz/scripts/instalar-dependencias.sh" xvfb x11-apps x11-utils imagemagick fonts-dejavu-core

alvos=()
for janela in "${janelas[@]}"; do alvos+=("${janela%%|*}"); done
[ -f "$pasta/build.ninja" ] || cmake -S "$raiz" -B "$pasta" -G Ninja >/dev/null
ninja -C "$pasta" "${alvos[@]}" >/dev/null

temporaria=$(mktemp -d)
pid_x=""
pid_programa=""
encerrar() {
  [ -n "$pid_programa" ] && kill "$pid_programa" 2>/dev/null || true
  [ -n "$pid_x" ] && kill "$pid_x" 2>/dev/null || true
  rm -rf "$temporaria"
}
trap encerrar EXIT

# Xvfb picks a free display itself and writes its number to fd 3; the screen holds a window placed as
# the stores' forms are (e.g. 477, 220 plus 461 x 458).
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$temporaria/display" 2>"$temporaria/xvfb.log" &
pid_x=$!
for _ in $(seq 100); do
  [ -s "$temporaria/display" ] && break
  sleep 0.1
done
[ -s "$temporaria/display" ] || { echo "Xvfb não iniciou:" >&2; cat "$temporaria/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$temporaria/display")"
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$temporaria/xdg"
export XDG_RUNTIME_DIR="$temporaria/xdg"

mkdir -p "$raiz/docs"
for janela in "${janelas[@]}"; do
  IFS='|' read -r alvo titulo imagem argumentos <<<"$janela"
  # The program runs from a folder of its own, so whatever it writes beside itself stays out of the build.
  cp "$pasta/bin/$alvo" "$temporaria/$alvo"
  # Libraries a program loads by name at run time are looked for beside it, as at the store.
  cp "$pasta/bin/"lib*.so "$temporaria/"
  # shellcheck disable=SC2086  # the arguments are split on purpose
  "$temporaria/$alvo" $argumentos &
  pid_programa=$!
  for _ in $(seq 100); do
    xwininfo -name "$titulo" >/dev/null 2>&1 && break
    sleep 0.1
  done
  # Drawing ends shortly after the window is mapped.
  sleep 1
  xwd -silent -name "$titulo" | convert xwd:- "$raiz/docs/$imagem"
  kill "$pid_programa"
  wait "$pid_programa" 2>/dev/null || true
  pid_programa=""
  echo "docs/$imagem"
done
