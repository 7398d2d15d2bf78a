#!/usr/bin/env bash
# Whole-process figures of a 500 x 40 site against their floors:
#   export into a fresh folder, cold render cache   vs  writing the same files and bytes
#   export into a fresh folder, warm render cache   vs  the same write floor
#   re-export into the same folder (warm)           vs  overwriting the same files (+ new files)
#   publish to a local FTP server, cold vs warm render cache (the drawing's share)
#   `quillmark-cli info`                            vs  a bare Qt program parsing the same file
#   and the editor's figures (bench/editor/run.sh).
#
#   BENCH_TIMER='TIMER [OPTIONS]' bench/export/run.sh [BUILD_DIR] [SECTION ...]
#
# BENCH_TIMER is a whole-process timer called as  $BENCH_TIMER --vs 'B COMMAND' -- A COMMAND
# (several runs after a warm-up, ratio A/B pair by pair). Without it every pair runs once
# under /usr/bin/time, which is good for a look, not for figures. SECTIONs: cold warm same
# publish info editor (default: all). BENCH_PAGES=N makes a smaller site for a quick look.
# Run it on a quiet machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
shift || true
sections=${*:-cold warm same publish info editor}
want() { [[ " $sections " == *" $1 "* ]]; }

cmake --build "$build" --target quillmark-cli gen-site write-floor parse-peer >/dev/null
if want editor; then cmake --build "$build" --target bench-editor >/dev/null; fi
bin=$build/bin
work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
export QUILLMARK_HOME=$work/home

"$bin/gen-site" --pages "${BENCH_PAGES:-500}" --elements 40 "$work/site.wss" >/dev/null
# The reference export: what every run writes, and the warm cache.
QUILLMARK_CACHE=$work/warm "$bin/quillmark-cli" export "$work/site.wss" "$work/reference" >/dev/null
"$bin/write-floor" --list "$work/reference" >"$work/manifest"
files=$(wc -l <"$work/manifest")
echo "site: $files files, $(du -sm "$work/reference" | cut -f1) MB written per export"

# One small script per command, so that the timer needs no quoting: each run gets a folder
# of its own under runs/ (emptied between sections).
mkdir -p "$work/runs"
script() {
    local name=$1
    shift
    printf '#!/bin/sh\nd=$(mktemp -d -p %s)\n%s\n' "$work/runs" "$*" >"$work/$name.sh"
    echo "sh $work/$name.sh"
}
cli=$bin/quillmark-cli
cold=$(script cold "QUILLMARK_CACHE=\$d/cache exec $cli export $work/site.wss \$d/out >/dev/null")
warm=$(script warm "QUILLMARK_CACHE=$work/warm exec $cli export $work/site.wss \$d/out >/dev/null")
floor=$(script floor "exec $bin/write-floor $work/manifest \$d/out")
same=$(script same "QUILLMARK_CACHE=$work/warm exec $cli export $work/site.wss $work/same >/dev/null")
overwrite=$(script overwrite "exec $bin/write-floor $work/manifest $work/overwrite")

compare() {
    local title=$1 b=$2 a=$3
    echo "== $title"
    echo "   A: $a"
    echo "   B: $b"
    if [ -n "${BENCH_TIMER:-}" ]; then
        # shellcheck disable=SC2086
        $BENCH_TIMER --timeout 3600 --vs "$b" -- $a
    else
        /usr/bin/time -f "   A: %e s elapsed, %U s user, %S s system, %M KB" $a >/dev/null
        /usr/bin/time -f "   B: %e s elapsed, %U s user, %S s system, %M KB" $b >/dev/null
    fi
    rm -rf "$work/runs"/*
}

if want cold; then
    compare "export, cold render cache (A) vs writing the same files (B)" "$floor" "$cold"
fi
if want warm; then
    compare "export, warm render cache (A) vs writing the same files (B)" "$floor" "$warm"
fi
if want same; then
    cp -a "$work/reference" "$work/same"
    cp -a "$work/reference" "$work/overwrite"
    compare "re-export into the same folder (A) vs overwriting the same files (B)" \
        "$overwrite" "$same"
    echo "   files after the re-exports: $(find "$work/same" -type f | wc -l)" \
        "(a single export writes $files)"
    rm -rf "$work/same" "$work/overwrite"
fi

if want publish; then
    mkdir -p "$work/ftproot/www" "$work/home"
    /usr/bin/python3 "$top/tests/publish/data/ftpserver.py" --root "$work/ftproot" \
        --user bench --password bench --log "$work/ftp.log" >"$work/port" &
    server_pid=$!
    for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
    port=$(awk '{print $2}' "$work/port")
    printf '[Bench]\nHost=127.0.0.1\nRemoteFolder=www\nUserName=bench\nPassword=\nPort=%s\nPassive=1\n' \
        "$port" >"$work/home/Publish.dat"
    publish="$cli publish $work/site.wss --profile Bench --password-stdin"
    pcold=$(script pcold "echo bench | QUILLMARK_CACHE=\$d/cache $publish >/dev/null")
    pwarm=$(script pwarm "echo bench | QUILLMARK_CACHE=$work/warm $publish >/dev/null")
    compare "publish to local FTP, warm render cache (A) vs cold (B)" "$pcold" "$pwarm"
    # A remote folder that is not there: reported before anything is drawn.
    sed -i 's/^RemoteFolder=www$/RemoteFolder=nowhere/' "$work/home/Publish.dat"
    start=$(date +%s.%N)
    echo bench | QUILLMARK_CACHE=$work/runs/cache $publish >/dev/null 2>&1 || true
    echo "   missing remote folder reported after $(echo "$(date +%s.%N) - $start" | bc) s"
    kill "$server_pid" 2>/dev/null || true
    server_pid=
fi

if want info; then
    compare "quillmark-cli info (A) vs a bare Qt parse of the same file (B)" \
        "$bin/parse-peer $work/site.wss" "$cli info $work/site.wss"
fi

if want editor; then
    echo "== editor (bench/editor/run.sh)"
    (cd "$top" && BUILD_DIR=$build bench/editor/run.sh)
fi
