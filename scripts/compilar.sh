#!/usr/bin/env bash
# Configures and builds the project in a build folder.
#   scripts/compilar.sh [--sanitizer address|thread] [--bench] [--pasta DIR]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

pasta="$raiz/build"
sanitizer=""
bench=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitizer) sanitizer="$2"; shift 2 ;;
    --bench) bench=ON; shift ;;
    --pasta) pasta="$2"; shift 2 ;;
    -h|--help) sed -n '2,3p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done

cmake -S "$raiz" -B "$pasta" -G Ninja -DTEF_SANITIZER="$sanitizer" -DTEF_BENCH="$bench" >/dev/null
ninja -C "$pasta"
