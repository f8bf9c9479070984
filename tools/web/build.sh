#!/usr/bin/env bash
# Builds the browser version into a static site: BUILD_DIR/site.
#   tools/web/build.sh BUILD_DIR [--site DIR] [--relink] [--note TEXT]
# --site writes the site elsewhere, --relink links the game again first, --note adds a
# comment line to the page (the browser test's one-line change).
# The libraries (tools/web/build-libs.sh) and the packed assets are cached outside the clone.
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(realpath -m "${1:?usage: build.sh BUILD_DIR [--site DIR] [--relink] [--note TEXT]}")
shift
site="$build_dir/site" relink=0 note=""
while (($#)); do
  case "$1" in
    --site) site=$(realpath -m "$2"); shift 2 ;;
    --relink) relink=1; shift ;;
    --note) note=$2; shift 2 ;;
    *) echo "build.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
jobs=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$build_dir"

prefix=$("$repo/tools/web/build-libs.sh")
prefix=${prefix##*$'\n'}
JOBS=$jobs "$repo/tools/web/pack-assets.sh" "$repo/assets" "$build_dir/assets"

game="$build_dir/game"
# A new library build lives under a new prefix: configure afresh for it.
if [[ "$(cat "$game/prefix" 2>/dev/null)" != "$prefix" ]]; then
  rm -rf "$game"
fi
if [[ ! -f "$game/Makefile" ]]; then
  emcmake cmake -S "$repo" -B "$game" -DCMAKE_BUILD_TYPE=MinSizeRel -DKALOVRA_BENCH=OFF \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DKALOVRA_WEB_ASSETS="$build_dir/assets" >"$build_dir/configure.log" 2>&1 \
    || { cat "$build_dir/configure.log" >&2; rm -f "$game/Makefile"; exit 1; }
  echo "$prefix" >"$game/prefix"
fi
((relink)) && rm -f "$game/kalovra.js" "$game/kalovra.wasm"
cmake --build "$game" -j "$jobs"

rm -rf "$site.new"
mkdir -p "$site.new"
cp "$game"/kalovra.js "$game"/kalovra.wasm "$game"/kalovra.data "$site.new/"
cp "$repo"/tools/web/site/* "$site.new/"
[[ -z "$note" ]] || printf '<!-- %s -->\n' "$note" >>"$site.new/index.html"
/usr/bin/python3 "$repo/tools/web/make-icons.py" "$build_dir/assets" "$site.new"
shots=$(/usr/bin/python3 "$repo/tools/web/make-screenshots.py" "$repo/docs/screenshots.jpg" "$site.new")
/usr/bin/python3 - "$site.new/manifest.webmanifest" "$shots" <<'PY'
import json, sys
path, shots = sys.argv[1], json.loads(sys.argv[2])
with open(path, encoding="utf-8") as f:
    manifest = json.load(f)
manifest["screenshots"] = shots
with open(path, "w", encoding="utf-8") as f:
    json.dump(manifest, f, indent=2, ensure_ascii=False)
    f.write("\n")
PY
/usr/bin/python3 "$repo/tools/web/finish-site.py" "$site.new" "$build_dir/assets"
rm -rf "$site"
mv "$site.new" "$site"
echo "site: $site" >&2
