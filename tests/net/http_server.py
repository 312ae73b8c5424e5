#!/usr/bin/env python3
"""HTTP server for the client's tests: each path answers one case, some of them faulty.

Prints its port and process id on the first line, then serves on 127.0.0.1 until killed or until the
process that started it is gone.
"""
import os
import re
import sys
import threading
import time
from urllib.parse import parse_qs, unquote
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PAGES = {
    "/page/crlf": b"19/06/2024\r\n<html>\r\n<body>Nouvelle version</body>\r\n</html>\r\n",
    "/page/lf": b"19/06/2024\n<html>\n</html>\n",
    "/page/cr": b"19/06/2024\r<html>\r</html>\r",
    "/page/zero": b"0",
    "/page/empty": b"",
    "/page/leadingbreak": b"\r\n19/06/2024\r\n",
    "/page/html": b"<html><head><title>Erreur</title></head></html>\r\n19/06/2024\r\n",
}

# The ranged resources' versions and the Range fields they got, by key.
STATE_LOCK = threading.Lock()
VERSIONS = {}
RANGE_LOG = {}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.close_connection = True
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # a client that refuses a long body closes early

    def raw(self, data):
        self.wfile.write(data)
        self.wfile.flush()
        self.close_connection = True

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path in PAGES:
            return self.reply(200, PAGES[path], [("Content-Type", "text/html")])
        if path == "/page/date":  # /page/date?19/06/2024: that text as the first line
            return self.reply(200, unquote(query).encode() + b"\r\n<html></html>\r\n")
        if path == "/status/404":
            return self.reply(404, b"<html>introuvable</html>")
        if path == "/redirect":
            return self.reply(301, b"", [("Location", "/page/crlf")])
        if path == "/goto":  # /goto?302&LOCATION: that status, sending the client to LOCATION
            status, _, location = query.partition("&")
            return self.reply(int(status), b"", [("Location", unquote(location))])
        if path == "/hops" and re.fullmatch(r"[0-9]{1,2}", query):  # that many redirects, then a page
            if int(query) == 0:
                return self.reply(200, PAGES["/page/crlf"])
            return self.reply(302, b"", [("Location", "/hops?%d" % (int(query) - 1))])
        if path == "/short":  # announces 1000 bytes, sends 10 and closes
            return self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n19/06/2024")
        if path == "/chunked":
            return self.raw(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                            b"6\r\n19/06/\r\n"
                            b"6;ext=1\r\n2024\r\n\r\n"
                            b"9\r\n<html></>\r\n"
                            b"0\r\nX-Trailer: fin\r\n\r\n")
        if path == "/close":  # no length: the body ends when the connection closes
            return self.raw(b"HTTP/1.0 200 OK\r\n\r\n19/06/2024\r\nfin")
        if path == "/setcookie":
            return self.reply(200, b"ok", [("Set-Cookie", "session=abc123; Path=/; HttpOnly"),
                                           ("Set-Cookie", "lang=fr")])
        if path == "/dropcookie":
            return self.reply(200, b"ok", [("Set-Cookie", "session=; Max-Age=0")])
        if path == "/echo":  # the request head as the body
            head = self.requestline + "\r\n" + str(self.headers).replace("\n", "\r\n")
            return self.reply(200, head.encode("latin-1"))
        if path == "/slow":
            time.sleep(2)
            return self.reply(200, b"19/06/2024\r\n")
        if path == "/big":
            return self.reply(200, bytes(i % 251 for i in range(300000)))
        if path == "/garbage":
            return self.raw(b"SSH-2.0-OpenSSH\r\n\r\n")
        if path == "/dropped":
            self.close_connection = True
            return
        if path.startswith("/hex/"):  # /hex/0a0b.sig: those bytes, whatever follows the dot
            return self.reply(200, bytes.fromhex(path[len("/hex/"):].partition(".")[0]))
        if path == "/badlength":
            return self.raw(b"HTTP/1.1 200 OK\r\nContent-Length: douze\r\n\r\nabc")
        if path == "/endless/length":
            return self.endless(b"HTTP/1.1 200 OK\r\nContent-Length: 1000000000000000\r\n\r\n")
        if path == "/endless/chunked":
            return self.endless(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", framing=chunk)
        if path == "/endless/close":
            return self.endless(b"HTTP/1.0 200 OK\r\n\r\n")
        if path == "/page/sized" and re.fullmatch(r"[0-9]{1,9}", query):  # that many bytes
            return self.reply(200, sized_page(int(query)))
        if path == "/page/sizedchunked" and re.fullmatch(r"[0-9]{1,9}", query):
            body = sized_page(int(query))
            pieces = b"".join(chunk(body[i:i + 65536]) for i in range(0, len(body), 65536))
            return self.raw(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + pieces + b"0\r\n\r\n")
        if path.startswith("/ranged/"):
            return self.ranged(path[len("/ranged/"):], parse_qs(query))
        if path.startswith("/bump/"):  # the ranged resource of that key changes
            key = path[len("/bump/"):]
            with STATE_LOCK:
                VERSIONS[key] = VERSIONS.get(key, 0) + 1
            return self.reply(200, b"ok")
        if path.startswith("/log/"):  # the Range fields the ranged resource of that key got, "-" for none
            with STATE_LOCK:
                lines = list(RANGE_LOG.get(path[len("/log/"):], []))
            return self.reply(200, "".join(line + "\n" for line in lines).encode())
        if path == "/silent":  # accepts, reads the request, answers nothing
            return self.silent()
        if path == "/stall":  # the head and the first bytes of a long body, then nothing
            return self.silent(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n19/06/2024")
        return self.reply(404, b"")

    def ranged(self, key, query):
        """/ranged/KEY?size=N&cuts=A,B&validator=strong|weak|date|none&stall=1&lie=...&partial=always:
        N bytes that answer Range with If-Range. A reply that starts before a cut point ends at the
        first such point: the connection closes there (or, with stall, falls silent). A lie gives
        a 206 a wrong start, a wrong total or a malformed range (start, total, form), or honours
        Range whatever If-Range says, with the next version's validator or none (validator,
        unvalidated). With partial, a request without Range gets the first 1000 bytes as a 206."""
        size = int(query.get("size", ["100000"])[0])
        cuts = [int(c) for c in query.get("cuts", [""])[0].split(",") if c]
        kind = query.get("validator", ["strong"])[0]
        lie = query.get("lie", [""])[0]
        with STATE_LOCK:
            version = VERSIONS.get(key, 0)
            RANGE_LOG.setdefault(key, []).append(self.headers.get("Range", "-"))
        body = bytes((i * 7 + version * 13 + i // 251) % 256 for i in range(size))

        def validator_field(version):
            value = {"strong": '"%s-v%d"' % (key, version), "weak": 'W/"%s-v%d"' % (key, version),
                     "date": "Sun, %02d Dec 2026 10:00:00 GMT" % (version + 1), "none": None}[kind]
            return [("Last-Modified" if kind == "date" else "ETag", value)] if value else []

        fields = validator_field(version)
        validator = fields[0][1] if fields else None
        asked = re.fullmatch(r"bytes=([0-9]+)-", self.headers.get("Range", ""))
        matches = validator and kind != "weak" and self.headers.get("If-Range") == validator
        status, start, end, label = 200, 0, size, None
        if asked and (matches or lie in ("validator", "unvalidated")):
            start = int(asked.group(1))
            if start >= size:
                self.reply(416, b"", [("Content-Range", "bytes */%d" % size)])
                return
            status, label = 206, "bytes %d-%d/%d" % (start, size - 1, size)
            if lie == "start":
                start -= 1
                label = "bytes %d-%d/%d" % (start, size - 1, size)
            elif lie == "total":
                label = "bytes %d-%d/%d" % (start, size - 1, size + 1)
            elif lie == "form":
                label = "bytes %d-/%d" % (start, size)
            elif lie == "validator":
                fields = validator_field(version + 1)
            elif lie == "unvalidated":
                fields = []
        elif not asked and query.get("partial") == ["always"]:
            status, end, label = 206, min(size, 1000), "bytes 0-%d/%d" % (min(size, 1000) - 1, size)
        if label:
            fields.append(("Content-Range", label))
        head = "HTTP/1.1 %d %s\r\nContent-Length: %d\r\n" % (status, "Partial Content" if label else "OK",
                                                               end - start)
        head += "".join("%s: %s\r\n" % field for field in fields) + "\r\n"
        cut = min(next((c for c in cuts if c > start), size), end)
        self.close_connection = True
        try:
            self.wfile.write(head.encode() + body[start:cut])
            self.wfile.flush()
            if cut < end and query.get("stall"):
                self.silent()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def endless(self, head, piece=b"x" * 65536, framing=lambda piece: piece):
        """Sends HEAD, then PIECE over and over until the client goes (or 256 MiB, or 60 s)."""
        self.close_connection = True
        deadline = time.monotonic() + 60
        try:
            self.wfile.write(head + framing(b"19/06/2024\r\n"))
            for _ in range(4096):
                if time.monotonic() > deadline:
                    return
                self.wfile.write(framing(piece))
        except (BrokenPipeError, ConnectionResetError):
            pass

    def silent(self, head=b""):
        """Sends HEAD and then nothing, until the client goes (or 30 s)."""
        self.close_connection = True
        self.wfile.write(head)
        self.wfile.flush()
        self.connection.settimeout(30)
        try:
            while self.connection.recv(4096):
                pass
        except OSError:
            pass


def sized_page(size):
    """A page of SIZE bytes: the date line, then filler."""
    first = b"19/06/2024\r\n"
    return (first + b"x" * size)[:size]


def chunk(data):
    return b"%x\r\n%s\r\n" % (len(data), data)


def watch_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], os.getpid(), flush=True)
    threading.Thread(target=watch_parent, args=(os.getppid(),), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
