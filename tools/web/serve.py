"""Serves the web build's static site.
   /usr/bin/python3 tools/web/serve.py SITE_DIR [--port N] [--lan] [--tls]
On 127.0.0.1 by default; --lan listens on every interface and prints the addresses a
phone on the same network can open. Browsers keep the offline copy (the service
worker) and the screen's wake lock only for https:// pages and for localhost: --tls
serves https with a self-signed certificate made once with openssl (the phone asks
once to trust it)."""
import argparse
import functools
import http.server
import os
import re
import socket
import ssl
import subprocess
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
        # A file named by its content never changes: it is cached for good. The page, the
        # worker and the rest are checked each time (Last-Modified answers with a 304).
        hashed = re.search(r"\.[0-9a-f]{12}\.[a-z]+$", self.path.split("?")[0])
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if hashed else "no-cache")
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


def certificate(folder, addresses):
    """A self-signed certificate for localhost and these addresses, made once."""
    os.makedirs(folder, exist_ok=True)
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    names = ["DNS:localhost", "IP:127.0.0.1"] + [f"IP:{a}" for a in addresses]
    stamp = os.path.join(folder, "names")
    if not (os.path.isfile(cert) and os.path.isfile(stamp) and open(stamp).read() == ",".join(names)):
        try:
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "825",
                            "-subj", "/CN=Kalovra on this machine", "-addext", "subjectAltName=" + ",".join(names),
                            "-keyout", key, "-out", cert], check=True, capture_output=True)
        except (OSError, subprocess.CalledProcessError) as e:
            sys.exit(f"serve: openssl could not make a certificate ({e}); install openssl")
        with open(stamp, "w") as f:
            f.write(",".join(names))
    return key, cert


def main():
    parser = argparse.ArgumentParser(description="Serve the Kalovra web build.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="listen on the local network too")
    parser.add_argument("--tls", action="store_true", help="serve https with a self-signed certificate")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve: {args.site} holds no index.html (run make web first)")
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer((host, args.port), handler)
    except OSError as e:
        sys.exit(f"serve: cannot listen on {host}:{args.port}: {e.strerror} (try PORT=...)")
    scheme = "https" if args.tls else "http"
    if args.tls:
        key, cert = certificate(os.path.join(os.path.dirname(os.path.abspath(args.site)), "tls"), lan_addresses())
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(f"Kalovra on {scheme}://127.0.0.1:{args.port}/", flush=True)
    if args.lan:
        for a in lan_addresses():
            limit = "the phone asks once to trust the certificate" if args.tls else "plays; no offline copy and no wake lock over http: TLS=1 gives both"
            print(f"  on the local network: {scheme}://{a}:{args.port}/ ({limit})", flush=True)
    print("Ctrl+C stops it.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


main()
