#!/usr/bin/env python3
"""Serves the browser build's site (build/web/site) on a loopback port: serve-web.py [PORT] [DIR]."""
import functools
import http.server
import os
import sys

port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
site = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "build", "web", "site")
if not os.path.isfile(os.path.join(site, "index.html")):
    sys.exit("serve-web: no site in %s (make web)" % site)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json", ".js": "text/javascript",
                      ".data": "application/octet-stream", ".otf": "font/otf"}

    def end_headers(self):
        # Every load asks again, so a new build is seen at once (the service worker keeps it offline).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
print("serve-web: Runehold's page at http://127.0.0.1:%d/ (Ctrl-C stops it)" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
