"""Finishes the static site: names the game's files by their content, writes their names
into the page and the service worker's list (each file with a hash of its content), and
says what a first visit downloads.
   /usr/bin/python3 tools/web/finish-site.py SITE_DIR
The build is made reproducible here: the file packager writes a random package id into
kalovra.js, which becomes one derived from the packed data."""
import gzip
import hashlib
import json
import os
import re
import sys

HASHED = ("kalovra.js", "kalovra.wasm", "kalovra.data")
# Asked for only when the game is installed (a launcher's icon, an iPhone's home screen,
# the install dialog's screenshots), which happens online: the offline copy leaves them
# out, 260 kB less on a first visit.
ONLINE_ONLY = ("icon-512.png", "apple-touch-icon.png")
ONLINE_ONLY_PREFIX = "screenshot-"


def digest(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: finish-site.py SITE_DIR")
    site = sys.argv[1]
    path = lambda f: os.path.join(site, f)
    for f in HASHED + ("index.html", "sw.js"):
        if not os.path.isfile(path(f)):
            sys.exit(f"finish-site: {path(f)} is missing")

    data = read(path("kalovra.data"))
    js = read(path("kalovra.js"))
    ids = re.findall(rb'"package_uuid":\s*"[0-9a-fA-F-]+"', js)
    if len(ids) != 1:
        sys.exit(f"finish-site: kalovra.js holds {len(ids)} package ids, not one")
    d = digest(data)
    stable = f"{d[:8]}-{d[8:12]}-{d[12:16]}-{d[16:20]}-{d[20:32]}".encode()
    write(path("kalovra.js"), js.replace(ids[0], b'"package_uuid":"' + stable + b'"'))

    names, sizes = {}, {}
    for f in HASHED:
        stem, ext = f.rsplit(".", 1)
        content = read(path(f))
        named = f"{stem}.{digest(content)[:12]}.{ext}"
        os.replace(path(f), path(named))
        names[ext] = named
        sizes[ext] = len(content)

    page = read(path("index.html")).decode("utf-8")
    if "@SITE@" not in page or "@JS@" not in page:
        sys.exit(f"finish-site: {path('index.html')} lacks @SITE@ or @JS@")
    page = page.replace("@SITE@", json.dumps({**names, "sizes": sizes})).replace("@JS@", names["js"])
    write(path("index.html"), page.encode("utf-8"))

    files = sorted(f for f in os.listdir(site) if os.path.isfile(path(f)) and f not in ("sw.js", "index.html"))
    kept = [f for f in files if f not in ONLINE_ONLY and not f.startswith(ONLINE_ONLY_PREFIX)]
    listed = [["./", digest(read(path("index.html")))[:16]]] + [[f, digest(read(path(f)))[:16]] for f in kept]
    sw = read(path("sw.js")).decode("utf-8")
    if "@VERSION@" not in sw or "@FILES@" not in sw:
        sys.exit(f"finish-site: {path('sw.js')} lacks @VERSION@ or @FILES@")
    version = digest(json.dumps(listed).encode())[:16]
    write(path("sw.js"), sw.replace("@VERSION@", version).replace("@FILES@", json.dumps(listed)).encode("utf-8"))

    everything = files + ["index.html", "sw.js"]
    raw = sum(os.path.getsize(path(f)) for f in everything)
    packed = sum(len(gzip.compress(read(path(f)), 9, mtime=0)) for f in kept + ["index.html", "sw.js"])
    print(f"site: {len(everything)} files, {raw / 1e6:.2f} MB; a first visit, every file it needs once, gzipped: {packed / 1e6:.2f} MB")


main()
