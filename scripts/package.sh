#!/usr/bin/env bash
# Builds the Debian package from the Release build, checks it with lintian
# (no errors allowed), validates the AppStream metadata, the desktop entry and
# the MIME types it names, unpacks it into a scratch root, checks both
# programs for Debian's hardening and solves a sample file with the unpacked
# quintora-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build -j"$(nproc)"
(cd build && cpack -G DEB)
deb=$(ls build/quintora_*.deb | head -1)
echo "== lintian $deb"
lintian --fail-on error "$deb" || { echo "lintian found errors"; exit 1; }
appstreamcli validate --no-net packaging/org.example.Quintora.metainfo.xml
desktop-file-validate resources/quintora.desktop
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
# Both programs carry Debian's hardening (cmake/hardening.cmake); a missing
# protection fails the package. hardening-check sees fortified calls only
# where the compiler knew a buffer's size, and none of the programs' own
# calls writes to a buffer sized at compile time, so it would say "no" even
# when they are fortified: fortification is read off the compile commands.
# Control-flow marking is not asked for: Debian 12's start-up files lack it,
# so no program linked on it has it.
for bin in quintora quintora-cli; do
  hardening-check --nofortify --nocfprotection "$root/usr/bin/$bin" || { echo "hardening-check: $bin lacks a protection"; exit 1; }
done
python3 - build/compile_commands.json <<'PY' || exit 1
import json, sys
commands = json.load(open(sys.argv[1]))
bare = [c["file"] for c in commands if "-D_FORTIFY_SOURCE=2" not in c["command"]]
if not commands or bare:
    print("not fortified:", *bare[:10] or ["no compile commands"], sep="\n  ")
    sys.exit(1)
print(f"fortified: all {len(commands)} compile commands")
PY
printf 'NumVar:3\r\nNomVar:abcdefgh\r\nTabla:0,1,1,0,1,0,0,1\r\nCRC:32S\r\n' > "$root/sample.qmt"
"$root/usr/bin/quintora-cli" --version
out=$("$root/usr/bin/quintora-cli" solve "$root/sample.qmt" --seed 1)
grep -qx 'Karnaugh' <<<"$out" || { echo "the unpacked quintora-cli did not solve"; exit 1; }
test -f "$root/usr/share/man/man1/quintora-cli.1.gz"
test -f "$root/usr/share/metainfo/org.example.Quintora.metainfo.xml"
# The file types the desktop entry names are registered, and well formed.
xmllint --noout "$root/usr/share/mime/packages/quintora.xml"
grep -q '^MimeType=application/x-quintora-qmt;text/x-pla;$' "$root/usr/share/applications/quintora.desktop"
echo "package ok: $deb"
