#!/usr/bin/env python3
"""An HTTPS responder that ends its answers as a TLS front end does.

It answers every POST with the body in the answer file, without a length:
`Connection: close`, optionally gzip-compressed. Then, in the form "notify",
it sends its TLS close_notify and keeps the TCP connection open (up to 60 s,
until the client goes away), as stunnel4 does while it waits for the
client's close_notify. In the form "length" it sends a Content-Length and
keeps the connection alive, for comparison. The body may be compressed with
gzip or deflate (the zlib format).

Prints "port N" once it listens, then "accept-encoding: ..." for each request.
Usage: stream_end_responder.py CERT KEY ANSWER_FILE notify|length [gzip|deflate]
"""

import gzip
import os
import select
import socket
import ssl
import sys
import threading
import time
import zlib


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    headers = {}
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get(b"content-length", b"0"))
    while len(rest) < length:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        rest += chunk
    return headers


def hold_open(conn, seconds):
    """Keeps TCP open without TLS until the peer closes or time runs out."""
    raw = socket.socket(fileno=os.dup(conn.fileno()))
    end = time.monotonic() + seconds
    try:
        while time.monotonic() < end:
            readable, _, _ = select.select([raw], [], [], 0.2)
            if readable:
                try:
                    if not raw.recv(4096):
                        return
                except OSError:
                    return
    finally:
        raw.close()


def serve(conn, body, form, coding):
    try:
        while True:
            headers = read_request(conn)
            if headers is None:
                return
            print("accept-encoding: " + headers.get(b"accept-encoding", b"").decode("latin-1"), flush=True)
            payload = {"gzip": gzip.compress, "deflate": zlib.compress}.get(coding, lambda b: b)(body)
            head = b"HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
            if coding:
                head += b"Content-Encoding: " + coding.encode() + b"\r\n"
            if form == "length":
                conn.sendall(head + b"Content-Length: %d\r\n\r\n" % len(payload) + payload)
                continue
            conn.sendall(head + b"Connection: close\r\n\r\n" + payload)
            conn.settimeout(0.5)
            try:
                conn.unwrap()  # sends close_notify; the client never answers it
            except (OSError, ValueError):
                pass
            hold_open(conn, 60)
            return
    except OSError:
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    cert, key, answer, form = sys.argv[1:5]
    coding = sys.argv[5] if len(sys.argv) > 5 else ""
    with open(answer, "rb") as f:
        body = f.read()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("port %d" % listener.getsockname()[1], flush=True)
    # Ends by itself, should the test that started it not.
    listener.settimeout(120)
    while True:
        try:
            plain, _ = listener.accept()
        except socket.timeout:
            return
        try:
            conn = context.wrap_socket(plain, server_side=True)
        except (ssl.SSLError, OSError):
            plain.close()
            continue
        threading.Thread(target=serve, args=(conn, body, form, coding), daemon=True).start()


if __name__ == "__main__":
    main()
