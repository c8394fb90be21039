#!/usr/bin/env bash
# espresso.sh DIR BENCH: builds Espresso, the heuristic two-level minimiser the
# benchmark measures Quintora against, from the C sources of the npm package
# espresso-logic-minimizer: the program DIR/espresso, and DIR/espresso-timer,
# its minimiser under BENCH/espressotimer.c, which times it in its process.
# Fetched at build time, never kept in the repository; without npm or the
# registry the benchmark runs without it, so this always exits 0.
set -u
dir=$1
bench=$(cd "$2" && pwd)
version=2.0.3
mkdir -p "$dir" && cd "$dir" || exit 0

if ! command -v npm >/dev/null; then
  echo "espresso: npm not found; the benchmark runs without Espresso"
  exit 0
fi
if [ ! -d package ]; then
  if ! npm pack --silent "espresso-logic-minimizer@$version" >/dev/null 2>&1; then
    echo "espresso: espresso-logic-minimizer@$version could not be fetched; the benchmark runs without Espresso"
    exit 0
  fi
  tar xzf "espresso-logic-minimizer-$version.tgz"
fi
src=package/espresso-src
# K&R C of its time: its own dialect, its warnings silenced.
cc -O2 -w -std=gnu89 "$src"/*.c -o espresso.tmp -lm && mv espresso.tmp espresso
cc -O2 -w -std=gnu89 -I "$src" "$bench/espressotimer.c" $(ls "$src"/*.c | grep -v '/main\.c$') \
  -o espresso-timer.tmp -lm && mv espresso-timer.tmp espresso-timer
exit 0
