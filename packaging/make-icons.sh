#!/usr/bin/env bash
# The desktop's icons and the window's, from the web app's icon (the bottle on the table):
#   packaging/make-icons.sh      rewrites packaging/icons/*.png and assets/icon.png
# The results are committed, so building and installing never need Pillow.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 tools/web/make-icons.py assets "$tmp"
/usr/bin/python3 - "$tmp/icon-512.png" <<'PY'
import sys
from PIL import Image

big = Image.open(sys.argv[1]).convert("RGB")
for size in (48, 64, 128, 256, 512):
    big.resize((size, size), Image.LANCZOS).save(f"packaging/icons/{size}.png", optimize=True)
# The window's icon: the size a task bar shows at its largest.
big.resize((64, 64), Image.LANCZOS).save("assets/icon.png", optimize=True)
PY
