#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and runs
# each from its seed corpus, side by side, splitting FUZZ_SECONDS (60 by
# default) between them: fuzz_datafile over the data-file reader, fuzz_pla
# over the PLA reader and the writers. Exits non-zero when an input crashes,
# hangs, reads out of bounds or breaks a property; the input is kept in
# build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
build=build-fuzz
targets=(fuzz_datafile fuzz_pla)
each=$((seconds / ${#targets[@]}))
if [ "$each" -lt 1 ]; then each=1; fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DQUINTORA_FUZZ=ON -DQUINTORA_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
artifacts="$build/artifacts"
mkdir -p "$artifacts"
# The targets run side by side, each on a core, with the seconds split
# between them: each fuzzes as long as one after the other did, in half the
# wall time. Each writes to its own log; its end (the statistics, or the
# crash and the input kept) is shown once it ends.
pids=()
for target in "${targets[@]}"; do
  case "$target" in
    fuzz_datafile) seeds=tests/fuzz/corpus; extra=() ;;
    fuzz_pla) seeds=tests/fuzz/corpus_pla; extra=(-dict=tests/fuzz/pla.dict) ;;
  esac
  # The fuzzer adds what it finds to its corpus; the committed seeds stay as they are.
  corpus="$build/corpus-$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$seeds"/* "$corpus"/
  echo "== $target for ${each} s"
  "$build/tests/fuzz/$target" "$corpus" "${extra[@]}" \
    -max_total_time="$each" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/$target-" -print_final_stats=1 > "$build/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || { status=1; echo "== ${targets[$i]} failed"; }
  echo "== ${targets[$i]}"
  tail -n 60 "$build/${targets[$i]}.log"
done
exit "$status"
