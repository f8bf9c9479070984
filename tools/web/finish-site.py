"""Finishes the static site: names the game's files by their content, writes their names
into the page and the service worker's list (each file with a hash of its content), and
says what a first visit downloads.
   /usr/bin/python3 tools/web/finish-site.py SITE_DIR [ASSETS_OUT]
ASSETS_OUT is pack-assets.sh's OUT_DIR: each language's texts and decks (ASSETS_OUT.langs/CODE)
and letters (ASSETS_OUT.letters/CODE, .../all) become one pack file each, named by its
content: "KALPACK1", a line of JSON listing [path, bytes] under the assets folder, then
the files' bytes one after another.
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


def pack(folder):
    files = []
    for root, _, names in os.walk(folder):
        for n in names:
            full = os.path.join(root, n)
            files.append((os.path.relpath(full, folder).replace(os.sep, "/"), read(full)))
    files.sort()
    head = json.dumps([[name, len(data)] for name, data in files], separators=(",", ":")).encode()
    return b"KALPACK1\n" + head + b"\n" + b"".join(data for _, data in files)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: finish-site.py SITE_DIR [ASSETS_OUT]")
    site = sys.argv[1]
    path = lambda f: os.path.join(site, f)
    # Languages: {code: {"words": file, "letters": file}}, and every language's letters.
    languages, all_letters, later_only, sizes = {}, None, [], {}
    if len(sys.argv) == 3:
        out = sys.argv[2]
        def named(kind, folder):
            data = pack(folder)
            name = f"{kind}.{digest(data)[:12]}.pack"
            write(path(name), data)
            sizes[name] = len(data)
            return name
        for code in sorted(os.listdir(out + ".langs")):
            languages[code] = {"words": named(f"words-{code}", os.path.join(out + ".langs", code)),
                               "letters": named(f"letters-{code}", os.path.join(out + ".letters", code))}
            later_only.append(languages[code]["letters"])
        all_letters = named("letters-all", os.path.join(out + ".letters", "all"))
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

    names = {}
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
    page = page.replace("@SITE@", json.dumps({**names, "sizes": sizes, "languages": languages, "letters": all_letters})) \
        .replace("@JS@", names["js"])
    write(path("index.html"), page.encode("utf-8"))

    files = sorted(f for f in os.listdir(site) if os.path.isfile(path(f)) and f not in ("sw.js", "index.html"))
    # A language's own letters serve its first visit only: the offline copy keeps every
    # language's letters instead.
    kept = [f for f in files if f not in ONLINE_ONLY and not f.startswith(ONLINE_ONLY_PREFIX) and f not in later_only]
    listed = [["./", digest(read(path("index.html")))[:16]]] + [[f, digest(read(path(f)))[:16]] for f in kept]
    sw = read(path("sw.js")).decode("utf-8")
    if "@VERSION@" not in sw or "@FILES@" not in sw:
        sys.exit(f"finish-site: {path('sw.js')} lacks @VERSION@ or @FILES@")
    version = digest(json.dumps(listed).encode())[:16]
    write(path("sw.js"), sw.replace("@VERSION@", version).replace("@FILES@", json.dumps(listed)).encode("utf-8"))

    everything = files + ["index.html", "sw.js"]
    raw = sum(os.path.getsize(path(f)) for f in everything)
    zipped = lambda f: len(gzip.compress(read(path(f)), 9, mtime=0))
    packs = {p for lang in languages.values() for p in lang.values()} | ({all_letters} if all_letters else set())
    shared = sum(zipped(f) for f in kept + ["index.html", "sw.js"] if f not in packs)
    if not languages:
        print(f"site: {len(everything)} files, {raw / 1e6:.2f} MB; a first visit, every file it needs once, gzipped: {shared / 1e6:.2f} MB")
        return
    first = {code: shared + zipped(lang["words"]) + zipped(lang["letters"]) for code, lang in languages.items()}
    worst = max(first, key=first.get)
    later = sum(zipped(lang["words"]) for lang in languages.values()) + zipped(all_letters)
    print(f"site: {len(everything)} files, {raw / 1e6:.2f} MB; a first visit, every file it needs once, gzipped: "
          f"{first['en'] / 1e6:.2f} MB in English, {first[worst] / 1e6:.2f} MB at most ({worst}); "
          f"the other languages after it, at most {later / 1e6:.2f} MB")


main()
