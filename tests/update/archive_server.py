#!/usr/bin/env python3
"""The operator's site as the update tests need it, on 127.0.0.1 only.

  archive_server.py certs DIR          a test authority, a server certificate
                                       it signs, and one it does not
  archive_server.py zip OUT CSV [NAME] a ZIP of one CSV member
  archive_server.py bomb OUT MIB       a ZIP whose CSV inflates to MIB MiB
  archive_server.py serve DIR          HTTPS (trusted and untrusted) and HTTP

The server answers from DIR/routes.json, read again at each request: a path
maps to {"file": NAME} (with an ETag and Last-Modified, 304 when they
match), {"status": CODE}, {"redirect": URL} ({https} and {http} replaced by
the ports), {"length": N} (announced, then a few bytes), {"slow": true} (one
byte a second), {"cut": NAME} (half the file, then the connection closed).
A "file" route with {"hold": NAME} waits, a minute at most, until DIR/NAME
exists before it answers. It prints its ports, then one line per request
("REQ ..."), "HOLD path" when a request waits, "SENT path" once a file's
body is sent, and ends when its standard input closes or after ten minutes.
"""
import email.utils
import hashlib
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
import zipfile

LIFETIME = 600  # seconds: the server never outlives a forgotten test


def make_certs(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=folder)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n")
    for ca in ("ca", "other-ca"):
        run("req", "-x509", *ec, "-keyout", ca + ".key", "-out", ca + ".pem", "-days", "2",
            "-subj", "/CN=Carlune test " + ca,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    for server, ca in (("server", "ca"), ("untrusted", "other-ca")):
        run("req", *ec, "-keyout", server + ".key", "-out", server + ".csr", "-subj", "/CN=127.0.0.1")
        run("x509", "-req", "-in", server + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key",
            "-CAcreateserial", "-out", server + ".pem", "-days", "2", "-extfile", "server.ext")


def make_zip(out, csv, name=None):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.write(csv, name or os.path.basename(csv))


def make_bomb(out, mib):
    header = b"annee_numero_de_tirage;date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;" \
             b"etoile_1;etoile_2\n"
    # One draw, then one line that never ends: it inflates at the speed of
    # memory, where lines of draws would be read one by one.
    line = b"26001;01/01/2026;1;2;3;4;5;1;2\n"
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        with archive.open("euromillions_202002.csv", "w") as member:
            member.write(header + line)
            block = b"0" * (1024 * 1024)
            for _ in range(mib):
                member.write(block)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    ports = {}

    def log_message(self, *args):
        pass

    def said(self, status):
        kind = self.server.kind
        print(f"REQ {kind} {self.command} {self.path} {status} "
              f"inm={self.headers.get('If-None-Match', '')} "
              f"ims={self.headers.get('If-Modified-Since', '')} "
              f"ua={self.headers.get('User-Agent', '')}", flush=True)

    def headers_of(self, status, length, kind="application/zip", extra=()):
        self.said(status)
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(length))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()

    def do_GET(self):
        with open(os.path.join(self.root, "routes.json")) as file:
            routes = json.load(file)
        route = routes.get(self.path.split("?")[0])
        if route is None:
            route = {"status": 404}
        if "file" in route or "cut" in route:
            if "hold" in route:
                print(f"HOLD {self.path}", flush=True)
                release = os.path.join(self.root, route["hold"])
                for _ in range(600):  # bounded: a minute at most
                    if os.path.exists(release):
                        break
                    time.sleep(0.1)
            path = os.path.join(self.root, route.get("file") or route["cut"])
            with open(path, "rb") as file:
                body = file.read()
            tag = '"' + hashlib.sha256(body).hexdigest()[:16] + '"'
            modified = email.utils.formatdate(os.path.getmtime(path), usegmt=True)
            kind = "text/html; charset=utf-8" if path.endswith(".html") else "application/zip"
            if "file" in route and self.headers.get("If-None-Match") == tag:
                self.headers_of(304, 0, kind, [("ETag", tag)])
                return
            self.headers_of(200, len(body), kind, [("ETag", tag), ("Last-Modified", modified)])
            if "cut" in route:
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            self.wfile.write(body)
            self.wfile.flush()
            print(f"SENT {self.path}", flush=True)
        elif "status" in route:
            body = b"<html><body>erreur</body></html>"
            self.headers_of(route["status"], len(body), "text/html")
            self.wfile.write(body)
        elif "redirect" in route:
            target = route["redirect"].replace("{https}", str(self.ports["https"])) \
                                      .replace("{http}", str(self.ports["http"]))
            self.headers_of(302, 0, "text/html", [("Location", target)])
        elif "length" in route:
            self.headers_of(200, route["length"])
            self.wfile.write(b"PK\x03\x04")
            self.wfile.flush()
            self.close_connection = True
        elif "slow" in route:
            self.headers_of(200, 1000)
            try:
                for _ in range(60):  # bounded: a minute at most
                    self.wfile.write(b"P")
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
            self.close_connection = True


def serve(folder):
    Handler.root = folder
    servers = {}
    for kind, cert in (("https", "server"), ("untrusted", "untrusted"), ("http", None)):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        server.daemon_threads = True
        server.kind = kind
        if cert:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(os.path.join(folder, cert + ".pem"),
                                    os.path.join(folder, cert + ".key"))
            server.socket = context.wrap_socket(server.socket, server_side=True)
        servers[kind] = server
        Handler.ports[kind] = server.server_address[1]
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORTS " + " ".join(f"{k}={v}" for k, v in Handler.ports.items()), flush=True)
    threading.Timer(LIFETIME, lambda: os._exit(0)).start()
    sys.stdin.read()  # until the test closes it, or ends
    os._exit(0)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "certs":
        make_certs(sys.argv[2])
    elif command == "zip":
        make_zip(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
    elif command == "bomb":
        make_bomb(sys.argv[2], int(sys.argv[3]))
    elif command == "serve":
        serve(sys.argv[2])
