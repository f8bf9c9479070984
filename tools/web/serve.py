"""Serves the web build's static site.
   /usr/bin/python3 tools/web/serve.py SITE_DIR [--port N] [--lan]
On 127.0.0.1 by default; --lan listens on every interface and prints the addresses a
phone on the same network can open. Browsers keep the offline copy (the service
worker) only for https:// pages and for localhost."""
import argparse
import functools
import http.server
import os
import socket
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # The service worker keeps the offline copy; the browser's own cache must not
        # hold back a new version of the page or of the worker.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def lan_addresses():
    found = set()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet leaves: this only picks the outgoing interface
            found.add(s.getsockname()[0])
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.add(info[4][0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    parser = argparse.ArgumentParser(description="Serve the Kalovra web build.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="listen on the local network too")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve: {args.site} holds no index.html (run make web first)")
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer((host, args.port), handler)
    except OSError as e:
        sys.exit(f"serve: cannot listen on {host}:{args.port}: {e.strerror} (try PORT=...)")
    print(f"Kalovra on http://127.0.0.1:{args.port}/", flush=True)
    if args.lan:
        for a in lan_addresses():
            print(f"  on the local network: http://{a}:{args.port}/ (plays; offline copy only over https)", flush=True)
    print("Ctrl+C stops it.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


main()
