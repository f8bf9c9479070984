"""Finishes the static site: writes the service worker's file list and version, and
says what a first visit downloads.
   /usr/bin/python3 tools/web/finish-site.py SITE_DIR"""
import gzip
import hashlib
import json
import os
import sys


def site_files(site):
    return sorted(f for f in os.listdir(site) if os.path.isfile(os.path.join(site, f)) and f != "sw.js")


def gzipped_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9, mtime=0))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: finish-site.py SITE_DIR")
    site = sys.argv[1]
    files = site_files(site)
    digest = hashlib.sha256()
    for f in files:
        with open(os.path.join(site, f), "rb") as fh:
            digest.update(f.encode() + b"\0" + fh.read())
    sw_path = os.path.join(site, "sw.js")
    with open(sw_path, encoding="utf-8") as fh:
        sw = fh.read()
    if "@VERSION@" not in sw or "@FILES@" not in sw:
        sys.exit(f"finish-site: {sw_path} lacks @VERSION@ or @FILES@")
    sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
    with open(sw_path, "w", encoding="utf-8") as fh:
        fh.write(sw)
    raw = sum(os.path.getsize(os.path.join(site, f)) for f in files + ["sw.js"])
    # index.html comes twice on a first visit: as the page and as the offline copy's "./".
    packed = sum(gzipped_size(os.path.join(site, f)) for f in files + ["sw.js"]) + gzipped_size(os.path.join(site, "index.html"))
    print(f"site: {len(files) + 1} files, {raw / 1e6:.2f} MB; a first visit downloads {packed / 1e6:.2f} MB gzipped")


main()
