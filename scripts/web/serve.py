#!/usr/bin/env python3
"""Serves the browser build (build/web/) over HTTP for `make serve-web`.

It listens on 127.0.0.1 unless told otherwise: opening it to other machines (a phone on the
same network) is the player's choice, made with --bind.
"""
import argparse
import functools
import http.server
import pathlib


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bind", default="127.0.0.1", help="address to listen on")
    parser.add_argument("--port", type=int, default=8000, help="port to listen on")
    parser.add_argument("--directory", default="build/web", help="folder to serve")
    options = parser.parse_args()
    folder = pathlib.Path(options.directory)
    if not (folder / "crumple.html").is_file():
        parser.error(f"{folder}/crumple.html is missing: run `make web` first")

    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=str(folder))
    # Browsers compile a module while it downloads only when it is served as application/wasm.
    http.server.SimpleHTTPRequestHandler.extensions_map.update(
        {".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".js": "text/javascript", ".data": "application/octet-stream"})
    server = http.server.ThreadingHTTPServer((options.bind, options.port), handler)
    print(f"serving {folder} at http://{options.bind}:{options.port}/crumple.html (Ctrl-C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
