#!/usr/bin/env bash
# check-package.sh BUILD_DIR SOURCE_DIR: makes the .deb, checks its control data, unpacks it into
# a temporary root and runs the programs from there; validates the desktop entry and checks that
# the desktop database tells a project file by its name and by its content.
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb="$(ls "$work"/package/quillmark_*.deb)"
info="$(dpkg-deb -I "$deb")"
echo "$info" | sed -n '/Package:/,$p'
for dep in libqt6webenginecore6 libqt6widgets6 libcurl4 libgif7 libpugixml1v5 fonts-liberation \
    fonts-liberation2 libqt6svg6 xdg-utils; do
    echo "$info" | grep -q "Depends:.*\b$dep\b" || fail "package does not depend on $dep"
done

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/quillmark usr/bin/quillmark-cli usr/share/quillmark/Component/default.css \
    usr/share/applications/quillmark.desktop usr/share/mime/packages/quillmark.xml \
    usr/share/icons/hicolor/scalable/apps/quillmark.svg \
    usr/share/icons/hicolor/48x48/apps/quillmark.png usr/share/quillmark/examples/demo/demo.wss; do
    [ -e "$root/$f" ] || fail "$f is not in the package"
done

# The installed programs find their data beside themselves, not in the source tree.
unset QUILLMARK_DATA
export QUILLMARK_HOME="$work/home" XDG_CACHE_HOME="$work/cache"
"$root/usr/bin/quillmark-cli" info "$root/usr/share/quillmark/examples/demo/demo.wss" \
    | tee "$work/info.txt"
grep -q "^Site: demo" "$work/info.txt" || fail "info did not read the demo site"
"$root/usr/bin/quillmark-cli" export "$root/usr/share/quillmark/examples/demo/demo.wss" \
    "$work/out" >/dev/null || fail "export from the installed program failed"
[ -s "$work/out/index.html" ] || fail "export wrote no index.html"
grep -q "qrxd" "$work/out/index.html" || fail "the page lacks the program's style sheet"

desktop-file-validate "$root/usr/share/applications/quillmark.desktop" \
    || fail "desktop entry is not valid"

mkdir -p "$work/xdg/mime/packages" "$work/files"
cp "$root/usr/share/mime/packages/quillmark.xml" "$work/xdg/mime/packages/"
update-mime-database "$work/xdg/mime" >/dev/null
cp "$source/examples/demo/demo.wss" "$work/files/site.wss"
printf '<document/>\n' >"$work/files/old.qrx"
cp "$source/examples/demo/demo.wss" "$work/files/no-extension"
query() { XDG_DATA_HOME="$work/xdg" XDG_DATA_DIRS="$work/xdg:/usr/share" xdg-mime query filetype "$1"; }
[ "$(query "$work/files/site.wss")" = application/x-quillmark-site ] || fail ".wss not known"
[ "$(query "$work/files/old.qrx")" = application/x-quillmark-page ] || fail ".qrx not known"
[ "$(query "$work/files/no-extension")" = application/x-quillmark-site ] \
    || fail "a project without its extension is not known by its content"
echo "package checks passed"
