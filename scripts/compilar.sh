#!/usr/bin/env bash
# Configures and builds the project in a build folder.
#   scripts/compilar.sh [--sanitizer address|thread] [--bench] [--fuzz] [--sem-testes] [--windows|--windows64]
#                        [--depuracao completa|linhas|nenhuma] [--ligador NOME] [--pasta DIR] [--alvo ALVO]...
#   --fuzz  clang build with ASan + UBSan and the fuzzer's coverage: the tests and the fuzz targets
#   --alvo builds only that target and what it needs (repeatable); without it, everything.
#   --sem-testes leaves the tests out (a release build).
#   --windows cross-builds for 32-bit Windows (the stores) in build-win32, --windows64 for 64-bit Windows
#   (the tests under wine64) in build-win64, with MinGW-w64.
#   --depuracao how much debugging information: completa (a new folder's default), linhas (file and line
#   only: the test runs), nenhuma; a folder keeps its choice until another is given.
#   --ligador the linker (-fuse-ld=NOME, e.g. mold); a folder keeps it until another is given.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

pasta=""
pasta_padrao="$raiz/build"
sanitizer=""
bench=OFF
fuzz=()
toolchain=()
testes=ON
depuracao=()
ligador=()
alvos=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitizer) sanitizer="$2"; shift 2 ;;
    --bench) bench=ON; shift ;;
    --fuzz) fuzz=(-DTEF_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++); shift ;;
    --sem-testes) testes=OFF; shift ;;
    --windows) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/toolchain/mingw-i686.cmake"); pasta_padrao="$raiz/build-win32"; shift ;;
    --windows64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/toolchain/mingw-x86_64.cmake"); pasta_padrao="$raiz/build-win64"; shift ;;
    --depuracao) depuracao=(-DTEF_DEPURACAO="$2"); shift 2 ;;
    --ligador) ligador=(-DTEF_LIGADOR="$2"); shift 2 ;;
    --pasta) pasta="$2"; shift 2 ;;
    --alvo) alvos+=("$2"); shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
pasta=${pasta:-$pasta_padrao}

# A Windows build needs libcurl and uriparser built for it (cached after the first time).
bibliotecas=()
case "${toolchain[*]}" in
  *mingw-i686*) bibliotecas=(-DTEF_MINGW_BIBLIOTECAS="$(bash "$raiz/scripts/bibliotecas-windows.sh" i686)") ;;
  *mingw-x86_64*) bibliotecas=(-DTEF_MINGW_BIBLIOTECAS="$(bash "$raiz/scripts/bibliotecas-windows.sh" x86_64)") ;;
esac

# A compiler cache, where the machine has one, makes a second build of the same sources almost free.
lancador=()
if command -v ccache >/dev/null; then lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

cmake -S "$raiz" -B "$pasta" -G Ninja -DTEF_SANITIZER="$sanitizer" -DTEF_BENCH="$bench" -DTEF_TESTES="$testes" \
  "${depuracao[@]}" "${ligador[@]}" "${fuzz[@]}" "${toolchain[@]}" "${bibliotecas[@]}" "${lancador[@]}" >/dev/null
ninja -C "$pasta" "${alvos[@]}"
