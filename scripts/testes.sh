#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the plain build, then the same tests under
# AddressSanitizer with UndefinedBehaviorSanitizer, then the threaded code under ThreadSanitizer.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

bash "$raiz/scripts/instalar-dependencias.sh"

# Windows under test draw nowhere.
export QT_QPA_PLATFORM=offscreen
paralelo=$(nproc)

echo "== compilação normal =="
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build"
ctest --test-dir "$raiz/build" --output-on-failure -j "$paralelo"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build-asan" --sanitizer address
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$raiz/build-asan" --output-on-failure -j "$paralelo"

echo "== ThreadSanitizer (código com threads) =="
bash "$raiz/scripts/compilar.sh" --pasta "$raiz/build-tsan" --sanitizer thread
# Only the tests labelled "threads" exercise code that runs threads of its own.
if ctest --test-dir "$raiz/build-tsan" -N -L threads | grep -q 'Total Tests: [1-9]'; then
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$raiz/build-tsan" --output-on-failure -j "$paralelo" -L threads
fi
