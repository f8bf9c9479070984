#!/usr/bin/env bash
# Makes the browser build's copy of the assets: the same files, smaller. Captions' fonts
# keep only the characters the game can show, with their kerning but without hinting
# (at a phone's density it changes next to nothing, and it was two fifths of their
# bytes); each image becomes the smallest of an optimised
# PNG and a lossless WebP that decodes to exactly its pixels (the colour under full
# transparency too, since filtering blends it in at edges). An image keeps its name
# whatever its format: SDL_image tells formats by their content.
#   tools/web/pack-assets.sh ASSETS_DIR OUT_DIR
# OUT_DIR.stamp changes only when OUT_DIR's content does. Each file's result is cached
# outside the clone, under ${XDG_CACHE_HOME:-~/.cache}/kalovra/assets/, keyed by the file's
# content and the packer (its tools' versions and its scripts), so every clone shares it
# and a rebuild redoes only what changed; an entry whose bytes no longer match the
# checksum kept beside it is packed again.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
src=$(realpath "${1:?usage: pack-assets.sh ASSETS_DIR OUT_DIR}")
out=$(realpath -m "${2:?usage: pack-assets.sh ASSETS_DIR OUT_DIR}")
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kalovra/assets"
jobs=${JOBS:-4}
mkdir -p "$cache"
for tool in optipng cwebp; do
  command -v $tool >/dev/null || { echo "pack-assets: $tool is missing (tools/install-deps.sh web installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import fontTools.subset' 2>/dev/null \
  || { echo "pack-assets: Python's fontTools is missing (tools/install-deps.sh web installs it)" >&2; exit 1; }

# The charsets cut to the characters of the languages in the first visit (their texts and
# decks); the captions' fonts keep those too, with printable ASCII, dashes, quotes, the
# bullet and the ellipsis. Every language's letters would cost a quarter of a megabyte
# more than the 2.5 MB a first visit may move: the first visit carries English's, with
# English's texts only, and the other languages wait in the browser until they are
# fetched after it. The fonts' licences travel as the LICENSE files beside them.
first_visit=en
cut=$(mktemp -d)
trap 'rm -rf "$cut"' EXIT
/usr/bin/python3 "$here/cut-charsets.py" --languages "$first_visit" "$src" "$cut" >&2 \
  || { echo "pack-assets: the charsets could not be cut" >&2; exit 1; }
unicodes="U+0020-007E,U+2010-2027,U+20AC,$(/usr/bin/python3 "$here/cut-charsets.py" --languages "$first_visit" --unicodes "$src")"
# Read whole, never through a pipe a reader may close early.
optipng_version=$(optipng -v)
recipe="${optipng_version%%$'\n'*}; $(cwebp -version); fontTools $(/usr/bin/python3 -c "import fontTools; print(fontTools.version)")"
recipe_key=$(printf '%s\n%s\n%s\n%s\n%s' "$recipe" "$(cat "$0")" "$(cat "$here/same-pixels.py")" "$(cat "$here/cut-charsets.py")" \
  "$unicodes" | sha256sum | cut -c1-12)

pack_one() {  # relative path
  local rel=$1 f="$src/$1" key dst
  [[ -f "$cut/$rel" ]] && f="$cut/$rel"
  key=$(sha256sum "$f" | cut -c1-32)
  dst="$cache/$recipe_key-$key.${rel##*.}"
  if [[ ! -f "$dst" || "$(cat "$dst.sha256" 2>/dev/null)" != "$(sha256sum <"$dst")" ]]; then
    # Files with the same bytes (the themes share sheets) share a cache entry and may be
    # packed at the same moment by two workers, so each works on its own temporary names.
    local tmp="$dst.$BASHPID.tmp"
    case "$rel" in
      *.png)
        optipng -quiet -o2 -strip all -out "$tmp.png" "$f" \
          || { echo "pack-assets: $rel: optipng failed" >&2; return 1; }
        cwebp -quiet -lossless -exact -z 9 -metadata none "$f" -o "$tmp.webp" \
          || { echo "pack-assets: $rel: cwebp failed" >&2; return 1; }
        best=$(/usr/bin/python3 "$here/same-pixels.py" "$f" "$tmp.png" "$tmp.webp") || return 1
        mv "$best" "$dst"
        rm -f "$tmp.png" "$tmp.webp" ;;
      *.ttf|*.otf)
        /usr/bin/python3 -m fontTools.subset "$f" --unicodes="$unicodes" --legacy-kern --layout-features='*' \
          --notdef-outline --no-hinting --output-file="$tmp" 2>/dev/null \
          || { echo "pack-assets: $rel: fontTools could not subset it" >&2; return 1; }
        mv "$tmp" "$dst" ;;
      *) cp "$f" "$tmp" && mv "$tmp" "$dst" ;;
    esac
    local sum="$dst.$BASHPID.sum"
    sha256sum <"$dst" >"$sum" && mv "$sum" "$dst.sha256"
  fi
  mkdir -p "$(dirname "$out.new/$rel")"
  cp "$dst" "$out.new/$rel"
}
export -f pack_one
export here src out cache cut unicodes recipe_key

rm -rf "$out.new"
mkdir -p "$out.new"
# The decks and texts of other languages (decks/CODE/, texts/CODE.txt) are not part of a
# first visit: its letters are English's alone.
(cd "$src" && find . -type f ! -name '*.pyc' ! -path './decks/*/*' ! \( -path './texts/*' ! -name "$first_visit.txt" \) \
  -printf '%P\n' | sort) \
  | xargs -P "$jobs" -I{} bash -c 'pack_one "$1"' _ {}

if [[ -d "$out" ]] && diff -rq "$out" "$out.new" >/dev/null; then
  rm -rf "$out.new"
else
  rm -rf "$out"
  mv "$out.new" "$out"
  touch "$out.stamp"
fi
before=$(du -sb "$src" | cut -f1)
after=$(du -sb "$out" | cut -f1)
echo "assets: $((before / 1024)) KiB, packed for the web $((after / 1024)) KiB" >&2
