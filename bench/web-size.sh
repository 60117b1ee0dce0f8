#!/usr/bin/env bash
# The browser edition's download: the engine alone, the fonts, and the demo adventure's whole page, raw and
# gzipped (as a web server sends it), beside the sizes aimed at. Figures, not a test.
# Usage: bench/web-size.sh [BUILD_DIR]   (default: build/default, after ./test.sh or a plain build)
set -euo pipefail
build=${1:-build/default}
engine=$build/web/kwirp-engine.js
module=$build/web/kwirp-engine.wasm
fonts=$build/web/webfonts.css
page=$build/kwirp-demo.html
for file in "$engine" "$module" "$page"; do
    [ -f "$file" ] || { echo "web-size.sh: no $file; build with emcc on the PATH first" >&2; exit 1; }
done
row() { # name file aim
    printf '%-28s %8s bytes  %8s gzipped  %s\n' "$1" "$(wc -c <"$2")" "$(gzip -9c "$2" | wc -c)" "$3"
}
# The engine as the page carries it: its script, and its module in base64.
carried=$(mktemp)
trap 'rm -f "$carried"' EXIT
{ cat "$engine"; base64 -w0 "$module"; } >"$carried"
row "engine (script and module)" "$carried" "(aim: under 50 KB gzipped)"
[ -f "$fonts" ] && row "fonts (four faces, CSS)" "$fonts" ""
row "demo page, whole" "$page" "(aim: under 120 KB gzipped)"
