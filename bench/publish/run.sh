#!/usr/bin/env bash
# Publishing benchmark: a site of 500 pages with 40 elements each, exported into a folder,
# uploaded to a local pyftpdlib server by Quillmark's publish run and by `lftp mirror -R`.
#   bench/publish/run.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
if ! command -v lftp >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends lftp >/dev/null
fi
cmake --build "$build" --target bench-publish gen-site quillmark-cli >/dev/null

work=$(mktemp -d)
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# The exported folder.
"$build/bin/gen-site" --pages 500 --elements 40 "$work/site.wss" >/dev/null
if "$build/bin/quillmark-cli" --help | grep -q '^  export'; then
    QUILLMARK_HOME="$work/home" "$build/bin/quillmark-cli" export "$work/site.wss" "$work/export" >/dev/null
else
    echo "(no export verb yet: uploading the generated pictures and 500 pages of 20 KB)"
    mkdir -p "$work/export/images"
    cp "$work"/site-pictures/*/* "$work/export/images/" 2>/dev/null || true
    for i in $(seq 1 500); do head -c 20000 /dev/urandom | base64 > "$work/export/page$i.html"; done
fi
echo "exported: $(find "$work/export" -type f | wc -l) files, $(du -sm "$work/export" | cut -f1) MB"

mkdir -p "$work/root/quill" "$work/root/lftp"
/usr/bin/python3 "$top/tests/publish/data/ftpserver.py" --root "$work/root" --user bench \
    --password bench --log "$work/server.log" > "$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(awk '{print $2}' "$work/port")

/usr/bin/time -f "quillmark peak RSS %M KB" \
    "$build/bin/bench-publish" "$work/export" 127.0.0.1 "$port" bench bench quill

start=$(date +%s.%N)
/usr/bin/time -f "lftp peak RSS %M KB" lftp -u bench,bench -p "$port" \
    -e "set ftp:passive-mode on; set net:max-retries 1; mirror -R --parallel=1 $work/export lftp; bye" \
    127.0.0.1 >/dev/null
end=$(date +%s.%N)
files=$(find "$work/export" -type f | wc -l)
echo "lftp mirror -R: $files files in $(echo "$end - $start" | bc) s: $(echo "$files / ($end - $start)" | bc) files/s"
diff -r "$work/export" "$work/root/lftp" >/dev/null && echo "lftp copy identical" || echo "lftp copy differs"
