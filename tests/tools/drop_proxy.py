#!/usr/bin/env python3
"""An HTTP relay in front of the stand-in that can lose replies on the way.

    python3 tests/tools/drop_proxy.py --listen 8090 --to 127.0.0.1:8080 \
        [--drop REGEX] [--drop-every]

Every request is relayed to the stand-in whole (its body by Content-Length)
and logged on stdout with the time, the request line and the reply's status,
so a walk through the program can count what reached the service. A request
whose request line ("POST /api/v1/... HTTP/1.1") matches --drop is carried
out by the stand-in, its reply read, and then the program's connection is
closed without a byte of it: the program meets a reply lost after the
service committed the request. Without --drop-every only the first request
of each matching path loses its reply, so the program's next attempt (or the
user's) goes through.

The live channel is not relayed: point the program's socket address at the
stand-in itself.
"""

import argparse
import re
import socket
import sys
import threading
import time

lock = threading.Lock()
dropped_paths = set()


def log(text):
    with lock:
        print(time.strftime("%H:%M:%S"), text, flush=True)


def read_message(sock, buffered=b""):
    """One HTTP message (head and Content-Length body) from sock; None at EOF."""
    data = buffered
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            return None, b""
        data += chunk
    head, rest = data.split(b"\r\n\r\n", 1)
    length = 0
    chunked = False
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
        if name.strip().lower() == b"transfer-encoding" and b"chunked" in value.lower():
            chunked = True
    if chunked:
        # Read until the last chunk's empty line.
        while not rest.endswith(b"0\r\n\r\n"):
            chunk = sock.recv(65536)
            if not chunk:
                break
            rest += chunk
        return head + b"\r\n\r\n" + rest, b""
    while len(rest) < length:
        chunk = sock.recv(65536)
        if not chunk:
            return None, b""
        rest += chunk
    return head + b"\r\n\r\n" + rest[:length], rest[length:]


def should_drop(request_line, pattern, every):
    if pattern is None or not pattern.search(request_line):
        return False
    path = request_line.split(" ")[1].split("?")[0] if " " in request_line else request_line
    with lock:
        if not every and path in dropped_paths:
            return False
        dropped_paths.add(path)
    return True


def serve(client, upstream, pattern, every):
    pending = b""
    try:
        while True:
            request, pending = read_message(client, pending)
            if request is None:
                return
            request_line = request.split(b"\r\n", 1)[0].decode("latin-1")
            body_size = len(request.split(b"\r\n\r\n", 1)[1])
            with socket.create_connection(upstream) as up:
                up.sendall(request)
                reply, _ = read_message(up)
            if reply is None:
                log(f"{request_line} ({body_size} bytes) -> no reply from the stand-in")
                return
            status = reply.split(b"\r\n", 1)[0].decode("latin-1")
            if should_drop(request_line, pattern, every):
                log(f"{request_line} ({body_size} bytes) -> {status} DROPPED")
                return
            log(f"{request_line} ({body_size} bytes) -> {status}")
            client.sendall(reply)
    except OSError as error:
        log(f"connection ended: {error}")
    finally:
        client.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--listen", type=int, required=True)
    parser.add_argument("--to", required=True, help="host:port of the stand-in")
    parser.add_argument("--drop", help="regular expression over the request line")
    parser.add_argument("--drop-every", action="store_true")
    args = parser.parse_args()
    host, port = args.to.rsplit(":", 1)
    pattern = re.compile(args.drop) if args.drop else None
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", args.listen))
    server.listen(64)
    log(f"relaying 127.0.0.1:{args.listen} -> {args.to}")
    while True:
        client, _ = server.accept()
        threading.Thread(target=serve, args=(client, (host, int(port)), pattern, args.drop_every),
                         daemon=True).start()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
