#!/usr/bin/env bash
# Generates the synthetic sites and runs every editor benchmark under Xvfb.
#   bench/editor/run.sh            (after scripts/build; BUILD_DIR=... for another build folder)
set -euo pipefail
cd "$(dirname "$0")/../.."
b=${BUILD_DIR:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$b"/bin/gen-site --pages 1 --elements 500 "$out/p500.wss" >/dev/null
"$b"/bin/gen-site --pages 1 --elements 200 "$out/p200.wss" >/dev/null
"$b"/bin/gen-site --pages 500 --elements 40 "$out/s500x40.wss" >/dev/null
export QTWEBENGINE_DISABLE_SANDBOX=1 QUILLMARK_HOME="$out/home"
run() { xvfb-run -a -s "-screen 0 1600x1200x24" "$b"/bin/bench-editor "$@" 2>/dev/null; }
run startup examples/demo/demo.wss
run view "$out/p500.wss"
run view-drawn "$out/p500.wss"
run drag "$out/p500.wss"
run roundtrip "$out/p500.wss"
run idle "$out/p500.wss"
run undo "$out/p200.wss"
run memory "$out/s500x40.wss"
