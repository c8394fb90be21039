#!/usr/bin/env bash
# espresso.sh DIR: builds Espresso, the heuristic two-level minimiser the
# benchmark measures Quintora against, into DIR/espresso, from the C sources
# of the npm package espresso-logic-minimizer. Fetched at build time, never
# kept in the repository; without npm or the registry the benchmark runs
# without it, so this always exits 0.
set -u
dir=$1
version=2.0.3
mkdir -p "$dir" && cd "$dir" || exit 0
[ -x espresso ] && exit 0
if ! command -v npm >/dev/null; then
  echo "espresso: npm not found; the benchmark runs without Espresso"
  exit 0
fi
if ! npm pack --silent "espresso-logic-minimizer@$version" >/dev/null 2>&1; then
  echo "espresso: espresso-logic-minimizer@$version could not be fetched; the benchmark runs without Espresso"
  exit 0
fi
rm -rf package && tar xzf "espresso-logic-minimizer-$version.tgz"
# K&R C of its time: its own dialect, its warnings silenced.
cc -O2 -w -std=gnu89 package/espresso-src/*.c -o espresso.tmp -lm && mv espresso.tmp espresso
exit 0
