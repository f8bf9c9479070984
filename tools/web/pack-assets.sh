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

# A first visit carries the language it opens in, and the other languages arrive after its
# first frame: OUT holds what every language shares (English's texts stand under each);
# OUT.langs/CODE/ a language's texts and decks; OUT.letters/CODE/ the charsets and the
# captions' fonts cut to that language's letters (the digits and punctuation of ASCII,
# and the letters it writes), OUT.letters/all/ to every shipped language's. The fonts'
# licences travel as the LICENSE files beside them.
cut=$(mktemp -d)
trap 'rm -rf "$cut"' EXIT
languages=$(cd "$src/texts" && ls -- *.txt | sed 's/\.txt$//' | sort)
jobs_list="$cut/jobs"
: >"$jobs_list"
fonts_of() {  # cut name, cut-charsets options...: the charsets cut into $cut/NAME, the fonts' letters
  local name=$1
  shift
  /usr/bin/python3 "$here/cut-charsets.py" "$@" "$src" "$cut/$name" >/dev/null \
    || { echo "pack-assets: the charsets could not be cut for $name" >&2; exit 1; }
  printf 'U+2010-2027,U+20AC,%s' "$(/usr/bin/python3 "$here/cut-charsets.py" "$@" --unicodes "$src")" >"$cut/$name.unicodes"
}
fonts_of all
for code in $languages; do fonts_of "$code" --languages "$code" --bare; done
for name in all $languages; do
  for f in "$src"/fonts/*.fnt "$src"/fonts/*.ttf "$src"/fonts/*.otf; do
    base=$(basename "$f")
    case "$base" in
      *.fnt) printf '%s\t%s\t-\n' "$cut/$name/fonts/$base" "$out.letters.new/$name/fonts/$base" >>"$jobs_list"
             printf '%s\t%s\t-\n' "$cut/$name/fonts/${base%.fnt}.png" "$out.letters.new/$name/fonts/${base%.fnt}.png" >>"$jobs_list" ;;
      *) printf '%s\t%s\t%s\n' "$f" "$out.letters.new/$name/fonts/$base" "$cut/$name.unicodes" >>"$jobs_list" ;;
    esac
  done
done
for code in $languages; do
  if [[ "$code" == en ]]; then
    decks=$(cd "$src" && find decks -maxdepth 1 -type f -name '*.txt' | sort)
  else
    decks=$( (cd "$src" && find "decks/$code" -maxdepth 1 -type f -name '*.txt' 2>/dev/null) | sort)
    printf '%s\t%s\t-\n' "$src/texts/$code.txt" "$out.langs.new/$code/texts/$code.txt" >>"$jobs_list"
  fi
  for d in $decks; do printf '%s\t%s\t-\n' "$src/$d" "$out.langs.new/$code/$d" >>"$jobs_list"; done
done
# Everything else, English's texts among it, is shared.
(cd "$src" && find . -type f ! -name '*.pyc' ! -path './decks/*' ! \( -path './texts/*' ! -name en.txt \) \
  ! \( -path './fonts/*' ! -name 'LICENSE*' \) -printf '%P\n' | sort) \
  | while read -r rel; do printf '%s\t%s\t-\n' "$src/$rel" "$out.new/$rel"; done >>"$jobs_list"

# Read whole, never through a pipe a reader may close early.
optipng_version=$(optipng -v)
recipe="${optipng_version%%$'\n'*}; $(cwebp -version); fontTools $(/usr/bin/python3 -c "import fontTools; print(fontTools.version)")"
recipe_key=$(printf '%s\n%s\n%s\n%s' "$recipe" "$(cat "$0")" "$(cat "$here/same-pixels.py")" "$(cat "$here/cut-charsets.py")" \
  | sha256sum | cut -c1-12)

pack_one() {  # source file, destination file, the file of a font's letters or -
  local f=$1 dst_file=$2 letters=$3 key dst rel=${2##*/}
  key=$( { cat "$f"; [[ "$letters" == - ]] || cat "$letters"; } | sha256sum | cut -c1-32)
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
        /usr/bin/python3 -m fontTools.subset "$f" --unicodes="$(cat "$letters")" --legacy-kern --layout-features='*' \
          --notdef-outline --no-hinting --output-file="$tmp" 2>/dev/null \
          || { echo "pack-assets: $rel: fontTools could not subset it" >&2; return 1; }
        mv "$tmp" "$dst" ;;
      *) cp "$f" "$tmp" && mv "$tmp" "$dst" ;;
    esac
    local sum="$dst.$BASHPID.sum"
    sha256sum <"$dst" >"$sum" && mv "$sum" "$dst.sha256"
  fi
  mkdir -p "$(dirname "$dst_file")"
  cp "$dst" "$dst_file"
}
export -f pack_one
export here cache recipe_key

rm -rf "$out.new" "$out.langs.new" "$out.letters.new"
mkdir -p "$out.new" "$out.langs.new" "$out.letters.new"
tr '\t' '\n' <"$jobs_list" | xargs -d '\n' -n 3 -P "$jobs" bash -c 'pack_one "$1" "$2" "$3"' _

if [[ -d "$out" ]] && diff -rq "$out" "$out.new" >/dev/null; then
  rm -rf "$out.new"
else
  rm -rf "$out"
  mv "$out.new" "$out"
  touch "$out.stamp"
fi
for part in langs letters; do
  rm -rf "${out:?}.$part"
  mv "$out.$part.new" "$out.$part"
done
before=$(du -sb "$src" | cut -f1)
after=$(du -sb "$out" | cut -f1)
echo "assets: $((before / 1024)) KiB, packed for the web $((after / 1024)) KiB shared, $(($(du -sb "$out.langs" | cut -f1) / 1024)) KiB of texts and decks, $(($(du -sb "$out.letters" | cut -f1) / 1024)) KiB of letters" >&2
