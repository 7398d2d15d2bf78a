#!/usr/bin/env bash
# Publishing only what changed: a generated site of 500 pages published in full to a local
# pyftpdlib server by quillmark-cli, one page changed, then published with --changed-only (and
# once more with --changed-only --staged). Prints the time and the files each run sent.
#   bench/publish/changed.sh [BUILD_DIR] [PAGES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
pages=${2:-500}
cmake --build "$build" --target gen-site quillmark-cli >/dev/null

work=$(mktemp -d)
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

"$build/bin/gen-site" --pages "$pages" --elements 40 "$work/site.wss" >/dev/null
mkdir -p "$work/root/www" "$work/home"
/usr/bin/python3 "$top/tests/publish/data/ftpserver.py" --root "$work/root" --user bench \
    --password bench --log "$work/server.log" > "$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(awk '{print $2}' "$work/port")
printf '[Bench]\nHost=127.0.0.1\nRemoteFolder=www\nUserName=bench\nPassword=\nPort=%s\nPassive=1\n' \
    "$port" > "$work/home/Publish.dat"

export QUILLMARK_HOME="$work/home" QT_QPA_PLATFORM=offscreen
# Runs one publication; prints "<seconds> <files sent>".
publish() {
    : > "$work/server.log"
    local start end
    start=$(date +%s.%N)
    echo bench | "$build/bin/quillmark-cli" publish "$work/site.wss" --profile Bench \
        --password-stdin "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }') $(grep -c '^STOR' "$work/server.log" || true)"
}

read -r full_s full_n < <(publish)
echo "full publish: $full_n files in $full_s s"
# One page changes: the first page's author, written into that page only.
python3 - "$work/site.wss" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(text.replace('author="Gen Site"', 'author="Gen Site, changed"', 1))
PY
read -r changed_s changed_n < <(publish --changed-only)
echo "changed-only publish, 1 page changed: $changed_n files in $changed_s s" \
    "($(awk -v c="$changed_s" -v f="$full_s" 'BEGIN { printf "%.1f", 100 * c / f }')% of the full time)"
python3 - "$work/site.wss" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(text.replace('author="Gen Site, changed"', 'author="Gen Site, again"', 1))
PY
read -r staged_s staged_n < <(publish --changed-only --staged --verify)
echo "changed-only, staged and verified, 1 page changed: $staged_n files in $staged_s s"
read -r none_s none_n < <(publish --changed-only)
echo "changed-only, nothing changed: $none_n files in $none_s s"
