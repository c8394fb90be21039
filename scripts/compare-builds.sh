#!/usr/bin/env bash
# compare-builds.sh OLD_CLI NEW_CLI: a change that must keep behaviour keeps
# every seeded solve the same. Writes seeded PLA cases (the cases file's
# functions, random ones of 3 to 8 variables with and without don't cares,
# symmetric ones of 6 to 8), solves each with both builds as tree and as JSON,
# and lists the files whose output or exit status differ. Exit 1 if any does.
set -euo pipefail
old=$1 new=$2
here="$(cd "$(dirname "$0")/.." && pwd)"
cases=$(mktemp -d)
trap 'rm -rf "$cases"' EXIT
python3 - "$cases" "$here/tests/data/minimal-covers.json" <<'PY'
import json, os, random, sys
out, cases_file = sys.argv[1], sys.argv[2]
def write(name, n, vals):
    cubes = [format(r, f"0{n}b") + (" 1" if v == "1" else " -") for r, v in enumerate(vals) if v in "1X"]
    text = [f".i {n}", ".o 1", ".type fd", f".p {len(cubes)}"] + cubes + [".e"]
    open(os.path.join(out, name + ".pla"), "w").write("\n".join(text) + "\n")
for c in json.load(open(cases_file)):
    vals = ["0"] * (1 << c["n"])
    for r in c["ones"]: vals[r] = "1"
    for r in c.get("dcs", []): vals[r] = "X"
    write("mc_" + c["name"], c["n"], vals)
rng = random.Random(20261212)
for n in range(3, 9):
    for ones in (0.1, 0.3, 0.5, 0.7, 0.9):
        for dc in (0.0, 0.2):
            for rep in range(6 if n == 8 else 3):
                vals = []
                for r in range(1 << n):
                    x = rng.random()
                    vals.append("X" if x < dc else ("1" if rng.random() < ones else "0"))
                if "1" not in vals: vals[0] = "1"
                write(f"rnd{n}_{int(ones*100)}_{int(dc*100)}_{rep}", n, vals)
for n in (6, 7, 8):
    for rep in range(25):
        byw = [rng.choice("01X" if rep % 2 else "01") for _ in range(n + 1)]
        if "1" not in byw: byw[n // 2] = "1"
        write(f"sym{n}_{''.join(byw)}", n, [byw[bin(r).count("1")] for r in range(1 << n)])
PY
total=0 differ=0
for f in "$cases"/*.pla; do
  for format in tree json; do
    a=$("$old" solve "$f" --seed 7 --format "$format" 2>&1; echo "exit $?")
    b=$("$new" solve "$f" --seed 7 --format "$format" 2>&1; echo "exit $?")
    total=$((total + 1))
    if [ "$a" != "$b" ]; then differ=$((differ + 1)); echo "differs: $(basename "$f") ($format)"; fi
  done
done
echo "$total outputs compared, $differ differ"
[ "$differ" -eq 0 ]
