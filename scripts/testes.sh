#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the plain build, then the same tests under
# AddressSanitizer with UndefinedBehaviorSanitizer (built with clang, together with the fuzz targets), then
# the threaded code under ThreadSanitizer, then every fuzz target over its seed corpus and for a short while.
# Each stage prints its wall time at its end.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

# Windows under test draw nowhere.
export QT_QPA_PLATFORM=offscreen
# Most tests wait on a PIN pad, a pseudo-terminal or a server rather than on the processor: running more
# of them than there are cores keeps the processor busy.
paralelo=$(( $(nproc) * 2 ))
tempos=()

etapa() {
  local nome=$1 inicio=$SECONDS
  shift
  echo "== $nome =="
  "$@"
  tempos+=("$(printf '%5d s  %s' $((SECONDS - inicio)) "$nome")")
  echo "== $nome: $((SECONDS - inicio)) s =="
}

etapa_normal() {
  bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build" --depuracao linhas --ligador mold
  ctest --test-dir "$raiz/build" --output-on-failure -j "$paralelo"
}

etapa_asan() {
  bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build-asan" --fuzz --depuracao linhas --ligador mold
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$raiz/build-asan" --output-on-failure -j "$paralelo"
}

# Only the tests labelled "threads" exercise code that runs threads of its own: only their programs are built.
etapa_tsan() {
  bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build-tsan" --sanitizer thread --depuracao linhas --ligador mold --alvo testes_threads
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$raiz/build-tsan" --output-on-failure -j "$paralelo" -L threads --no-tests=error
}

etapa "dependências" bash "$raiz/scripts/instalar-dependencias.sh" --com-windows
etapa "compilação normal e testes" etapa_normal
etapa "AddressSanitizer + UBSan" etapa_asan
etapa "ThreadSanitizer (código com threads)" etapa_tsan
# Every target replays its corpus (the inputs that once crashed stay there) and then fuzzes for five
# seconds: a regression check, not a campaign (scripts/fuzz.sh alone runs one). A machine that stalls for
# a moment must not pass for a hang: here an input has 10 s (the campaign keeps 1 s).
etapa "fuzzing (corpus e execução curta)" \
  bash "$raiz/scripts/fuzz.sh" --pasta "$raiz/build-asan" --orcamento 40 --limite 10

# Windows: the same sources cross-built with MinGW-w64, tested under Wine (scripts/testes-windows.sh).
etapa "Windows (MinGW-w64, Wine)" bash "$raiz/scripts/testes-windows.sh"

echo "== tempo de cada etapa =="
printf '%s\n' "${tempos[@]}"
