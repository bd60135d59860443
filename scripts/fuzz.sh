#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz and runs each of them: first over its seed corpus, input by input
# (a known input that crashes again fails at once), then fuzzing for a while, several targets at a time.
#   scripts/fuzz.sh [SECONDS] [--orcamento SECONDS] [--alvo NAME]... [--paralelo N] [--limite S] [--pasta DIR]
#   SECONDS        fuzzing time of each target (default 600)
#   --orcamento    instead, the whole run's fuzzing time, shared out among the targets (CI uses this)
#   --alvo         only that target (folder name under tests/fuzz; repeatable)
#   --paralelo     targets fuzzed at once (default: the number of cores)
#   --limite       seconds one input may take before it counts as a hang (default 1)
#   --pasta        build folder (default build-asan, the tests' sanitizer build, which holds the targets)
# Prints per target the runs, the coverage (edges and features) and the result; an input that crashed,
# leaked, ran over the limit or broke a checked property is kept under <build>/achados/<target>/ and named.
# Ends with 1 when any target failed. The corpus each run grows is kept in <build>/corpus/<target>/.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

segundos=600
orcamento=""
alvos=()
paralelo=$(nproc)
limite=1
pasta="$raiz/build-asan"
while [ $# -gt 0 ]; do
  case "$1" in
    --orcamento) orcamento="$2"; shift 2 ;;
    --alvo) alvos+=("$2"); shift 2 ;;
    --paralelo) paralelo="$2"; shift 2 ;;
    --limite) limite="$2"; shift 2 ;;
    --pasta) pasta="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    [0-9]*) segundos="$1"; shift ;;
    *) echo "opção desconhecida: $1" >&2; exit 2 ;;
  esac
done

if [ ${#alvos[@]} -eq 0 ]; then
  for d in "$raiz"/tests/fuzz/*/; do
    [ -f "$d/CMakeLists.txt" ] && alvos+=("$(basename "$d")")
  done
fi
[ ${#alvos[@]} -gt 0 ] || { echo "nenhum alvo de fuzzing em tests/fuzz" >&2; exit 2; }
if [ -n "$orcamento" ]; then
  rodadas=$(( (${#alvos[@]} + paralelo - 1) / paralelo ))
  segundos=$(( orcamento / rodadas ))
  [ "$segundos" -ge 5 ] || segundos=5
fi

bash "$raiz/scripts/instalar-dependencias.sh" clang libclang-rt-14-dev
metas=()
for a in "${alvos[@]}"; do metas+=(--alvo "fuzz_$a"); done
bash "$raiz/scripts/compilar.sh" --fuzz --pasta "$pasta" "${metas[@]}"

# Crashes, leaks and properties stop the target; a slow input too; the sanitizers' findings are fatal.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The seed corpus, input by input.
falhou=0
for a in "${alvos[@]}"; do
  sementes=("$raiz/tests/fuzz/$a/corpus"/*)
  [ -e "${sementes[0]}" ] || continue
  if ! "$pasta/fuzz/fuzz_$a" -timeout="$limite" "${sementes[@]}" >"$pasta/fuzz/$a.corpus.log" 2>&1; then
    echo "FALHA no corpus de $a:" >&2
    tail -n 40 "$pasta/fuzz/$a.corpus.log" >&2
    falhou=1
  fi
done
[ "$falhou" -eq 0 ] || exit 1

# Fuzzing: one process per target, at most $paralelo at once.
fuzzar() {
  local a=$1 dict=() trabalho="$pasta/corpus/$1" achados="$pasta/achados/$1/"
  mkdir -p "$trabalho" "$achados"
  [ -f "$raiz/tests/fuzz/$a/$a.dict" ] && dict=(-dict="$raiz/tests/fuzz/$a/$a.dict")
  # A target may need flags of its own (<target>.options, one line), e.g. a longer -max_len for inputs
  # whose fault needs size, as a deeply nested reply does.
  local opcoes=()
  [ -f "$raiz/tests/fuzz/$a/$a.options" ] && read -r -a opcoes <"$raiz/tests/fuzz/$a/$a.options"
  "$pasta/fuzz/fuzz_$a" -max_total_time="$segundos" -timeout="$limite" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$achados" "${dict[@]}" "${opcoes[@]}" "$trabalho" "$raiz/tests/fuzz/$a/corpus" \
    >"$pasta/fuzz/$a.log" 2>&1
}
export -f fuzzar
export pasta raiz segundos limite
echo "fuzzing ${#alvos[@]} alvos, $segundos s cada, $paralelo por vez" >&2
printf '%s\n' "${alvos[@]}" | xargs -P "$paralelo" -I{} bash -c 'fuzzar {} || true'

printf '%-24s %14s %8s %10s  %s\n' alvo execuções cov features resultado
for a in "${alvos[@]}"; do
  log="$pasta/fuzz/$a.log"
  execucoes=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  cov=$({ grep -o 'cov: [0-9]*' "$log" || true; } | tail -n1 | cut -d' ' -f2)
  ft=$({ grep -o 'ft: [0-9]*' "$log" || true; } | tail -n1 | cut -d' ' -f2)
  achado=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n1)
  if [ -n "$achado" ]; then
    motivo=$(grep -m1 -oE 'ERROR: [A-Za-z]+: [a-z-]+|property broken: [^(]*|ERROR: libFuzzer: [a-z-]+' "$log" || echo erro)
    resultado="FALHA: $motivo -> $achado"
    falhou=1
  elif [ -z "$execucoes" ]; then
    resultado="FALHA: não terminou (veja $log)"
    falhou=1
  else
    resultado=ok
  fi
  printf '%-24s %14s %8s %10s  %s\n' "$a" "${execucoes:--}" "${cov:--}" "${ft:--}" "$resultado"
done
if [ "$falhou" -ne 0 ]; then
  echo "Reproduzir: $pasta/fuzz/fuzz_<alvo> <arquivo>; depois de corrigido, copie o arquivo para tests/fuzz/<alvo>/corpus/." >&2
fi
exit "$falhou"
