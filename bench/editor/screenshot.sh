#!/usr/bin/env bash
# Starts the editor on a site under Xvfb and saves a picture of the screen once it settled.
#   bench/editor/screenshot.sh [SITE.wss] [OUT.png]   (after scripts/build)
set -euo pipefail
cd "$(dirname "$0")/../.."
site="${1:-examples/demo/demo.wss}"
out="${2:-editor-screenshot.png}"
export QTWEBENGINE_DISABLE_SANDBOX=1
export QUILLMARK_HOME="${QUILLMARK_HOME:-$(mktemp -d)}"
xvfb-run -a -s "-screen 0 1400x1000x24" bash -c '
    build/bin/quillmark "$1" & pid=$!
    sleep "${SETTLE:-20}"
    import -window root "$2"
    kill $pid' _ "$site" "$out"
echo "$out"
