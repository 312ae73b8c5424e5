#!/usr/bin/env python3
"""The update server of the end-to-end tests: serves the files below --root on 127.0.0.1.

A missing file is answered 404 "Not Found". Faults, each for the paths given:
--truncate announces the whole length, sends half of it and closes the connection;
--truncate-chunked sends half of it as one chunk and closes before the last chunk;
--reset sends half of it and resets the connection (a socket error on the client's side);
--cut-head sends part of the reply's head and closes; --redirect answers 302 to /elsewhere;
--last serves the path, then stops listening (later connections are refused);
--slow sends the body in twenty parts, a quarter of a second apart (a resumable one too);
--endless-close, --endless-chunked and --endless-length send the file and then junk without end
(up to 1 GiB or until the client leaves): ended by close, chunked, or announced as 10^12 bytes.
--resumable answers "Range: bytes=N-" with a 206 when If-Range holds the file's strong ETag,
sent with every file; --cut-at PATH=A,B,C ends each reply of PATH at the first of those byte
offsets past its start, closing the connection there. --tls CERT KEY serves over TLS.
Every request line is appended to --log, with its Range field when it has one, and after each
reply of a file "SENT path FIRST END", the bytes [FIRST, END) of the file that went out.
"""
import argparse
import hashlib
import http.server
import os
import re
import socket
import ssl
import struct
import sys
import time


ENDLESS_LIMIT = 1 << 30


def make_handler(root, faults, log_path, state, cuts):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def do_GET(self):
            asked = self.headers.get("Range")
            with open(log_path, "a") as log:
                log.write(f"GET {self.path}\n" if asked is None else f"GET {self.path} {asked}\n")
            if self.path in faults.last:
                state["done"] = True
                self.close_connection = True
            if self.path in faults.cut_head:
                self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Len")
                self.wfile.flush()
                self.close_connection = True
                return
            if self.path in faults.redirect:
                self.send_response(302, "Found")
                self.send_header("Location", "/elsewhere")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            path = os.path.join(root, self.path.lstrip("/"))
            if not os.path.isfile(path):
                self.send_error(404, "Not Found")
                return
            with open(path, "rb") as f:
                body = f.read()
            if self.path in faults.endless_close + faults.endless_chunked + faults.endless_length:
                self.send_endless(body)
                return
            if faults.resumable or self.path in cuts:
                self.send_resumable(body, asked)
                return
            if self.path in faults.truncate_chunked:
                self.send_response(200)
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                half = body[: len(body) // 2]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(half), half))
                self.close_connection = True
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if self.path in faults.truncate or self.path in faults.reset:
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                if self.path in faults.reset:
                    # Closed here without lingering, before the server's orderly shutdown:
                    # the client gets a reset, not an end of stream.
                    self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    self.connection.close()
                return
            if self.path in faults.slow:
                step = max(1, len(body) // 20)
                for at in range(0, len(body), step):
                    self.wfile.write(body[at:at + step])
                    self.wfile.flush()
                    time.sleep(0.25)
                return
            self.wfile.write(body)

        def send_resumable(self, body, asked):
            tag = '"%s"' % hashlib.sha256(body).hexdigest()[:20]
            wanted = re.fullmatch(r"bytes=([0-9]+)-", asked or "")
            start = int(wanted.group(1)) if wanted and self.headers.get("If-Range") == tag else 0
            if start >= len(body) > 0:
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(body))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(206 if start else 200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body) - start))
            self.send_header("ETag", tag)
            if start:
                self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))
            self.end_headers()
            end = next((cut for cut in cuts.get(self.path, []) if cut > start), len(body))
            step = max(1, len(body) // 20) if self.path in faults.slow else len(body)
            try:
                for at in range(start, end, step):
                    self.wfile.write(body[at:min(at + step, end)])
                    self.wfile.flush()
                    if step < len(body):
                        time.sleep(0.25)
            except OSError:
                pass
            with open(log_path, "a") as log:
                log.write(f"SENT {self.path} {start} {end}\n")
            if end < len(body):
                self.close_connection = True

        def send_endless(self, body):
            chunked = self.path in faults.endless_chunked
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            elif self.path in faults.endless_length:
                self.send_header("Content-Length", str(10**12))
            self.end_headers()
            self.close_connection = True
            junk = bytes(range(256)) * 256
            sent = 0
            try:
                for piece in [body] + [junk] * (ENDLESS_LIMIT // len(junk)):
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece) if chunked else piece)
                    sent += len(piece)
            except OSError:
                pass
            with open(log_path, "a") as log:
                log.write(f"SENT {self.path} {sent}\n")

        def log_message(self, *args):
            pass

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready", required=True, help="file written once the port is bound")
    for fault in ("--truncate", "--truncate-chunked", "--reset", "--cut-head", "--redirect", "--last", "--slow", "--endless-close",
                  "--endless-chunked", "--endless-length"):
        parser.add_argument(fault, action="append", default=[])
    parser.add_argument("--resumable", action="store_true")
    parser.add_argument("--cut-at", action="append", default=[], metavar="PATH=A,B,C")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    cuts = {path: sorted(int(at) for at in points.split(","))
            for path, _, points in (spec.partition("=") for spec in args.cut_at)}
    state = {"done": False}
    try:
        server = http.server.HTTPServer(
            ("127.0.0.1", args.port), make_handler(args.root, args, args.log, state, cuts))
    except OSError as error:
        print(f"server: cannot listen on 127.0.0.1:{args.port}: {error}", file=sys.stderr)
        sys.exit(2)
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*args.tls)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.ready, "w") as ready:
        ready.write(f"{args.port}\n")
    while not state["done"]:
        server.handle_request()
    server.server_close()


if __name__ == "__main__":
    main()
