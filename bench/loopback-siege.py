#!/usr/bin/env python3
"""Measures a loopback HTTP server from outside its process while hostile local peers try to hold it shut.

Two trials against 127.0.0.1:PORT:
  trickle  PEERS peers each send a whole header block announcing a large body, then one byte of it a second, and
           connect again at once whenever they are cut; beside them, a blocked page's preflight followed by its
           action is timed, once a second, for SECONDS seconds.
  burst    BURST peers each connect and send a well-formed preflight at the same moment; counts those answered.

Usage: loopback-siege.py PORT [--peers=32] [--seconds=15] [--burst=200] [--path=/interruption/action]
       [--origin=https://quorvane.example] [--only=trickle|burst]
The blocked page's endpoint runs alone as bench's quorvane-blocked-page-host (after `bash scripts/bench.sh` has
configured build/bench: `cmake --build build/bench --target quorvane-blocked-page-host`, then
`build/bench/bench/quorvane-blocked-page-host PORT`); quorvane-web is measured with --path=/ (any answer counts as
answered).
"""

import socket
import sys
import threading
import time

options = {"peers": 32, "seconds": 15, "burst": 200, "path": "/interruption/action",
           "origin": "https://quorvane.example", "only": ""}
port = None
for argument in sys.argv[1:]:
    if argument.startswith("--"):
        key, _, value = argument[2:].partition("=")
        options[key] = type(options[key])(value) if isinstance(options[key], int) else value
    else:
        port = int(argument)
if port is None:
    sys.exit(__doc__)

path = options["path"]
origin = options["origin"]
body = b'{"kind":"startSession","requestID":"0a0b0c0d-1e2f-4a5b-8c6d-7e8f9a0b1c2d"}'
preflight = (f"OPTIONS {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nOrigin: {origin}\r\n"
             "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: content-type\r\n\r\n").encode()
action = (f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nOrigin: {origin}\r\n"
          f"Content-Type: application/json\r\nContent-Length: {len(body)}\r\n\r\n").encode() + body
trickle_head = (f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nOrigin: {origin}\r\n"
                "Content-Type: application/json\r\nContent-Length: 60000\r\n\r\n").encode()


def exchange(request, timeout):
    """The status line of the answer to `request` on a fresh connection, or why there was none."""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as connection:
            connection.sendall(request)
            received = b""
            while True:
                chunk = connection.recv(4096)
                if not chunk:
                    break
                received += chunk
                if b"\r\n\r\n" in received and path == "/":
                    break
    except OSError as error:
        return f"error: {error.__class__.__name__}"
    if not received:
        return "closed unanswered"
    return received.split(b"\r\n", 1)[0].decode(errors="replace")


stopping = threading.Event()
reconnects = [0]


def trickler():
    while not stopping.is_set():
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=30) as connection:
                connection.sendall(trickle_head)
                while not stopping.is_set():
                    connection.sendall(b"x")
                    if stopping.wait(1.0):
                        break
        except OSError:
            pass
        reconnects[0] += 1


def trickle_trial():
    peers = [threading.Thread(target=trickler, daemon=True) for _ in range(options["peers"])]
    for peer in peers:
        peer.start()
    time.sleep(1.0)
    timings = []
    started = time.monotonic()
    while time.monotonic() - started < options["seconds"]:
        begin = time.monotonic()
        first = exchange(preflight, 25)
        second = exchange(action, 25) if first.startswith("HTTP/") else "not sent"
        seconds = time.monotonic() - begin
        timings.append((seconds, first, second))
        time.sleep(max(0.0, 1.0 - seconds))
    stopping.set()
    answered = [t for t in timings if t[1].startswith("HTTP/") and t[2].startswith("HTTP/")]
    within = [t for t in answered if t[0] <= 1.0]
    print(f"trickle: {options['peers']} reconnecting trickling peers ({reconnects[0]} reconnects); "
          f"{len(answered)}/{len(timings)} preflight+action pairs answered, {len(within)} within 1 s")
    if answered:
        ordered = sorted(t[0] for t in answered)
        print(f"  pair time: median {ordered[len(ordered) // 2] * 1000:.1f} ms, worst {ordered[-1] * 1000:.1f} ms")
    for seconds, first, second in timings:
        if not (first.startswith("HTTP/") and second.startswith("HTTP/")):
            print(f"  unanswered after {seconds:.2f} s: preflight {first!r}, action {second!r}")
    for peer in peers:
        peer.join(timeout=3)


def burst_trial():
    count = options["burst"]
    results = [None] * count
    gate = threading.Barrier(count)

    def run(index):
        gate.wait()
        results[index] = exchange(preflight, 10)

    threads = [threading.Thread(target=run, args=(index,)) for index in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    answered = sum(1 for result in results if result and result.startswith("HTTP/"))
    others = {}
    for result in results:
        if not (result and result.startswith("HTTP/")):
            others[result] = others.get(result, 0) + 1
    print(f"burst: {answered}/{count} simultaneous requests answered; unanswered: {others or 'none'}")


if options["only"] in ("", "burst"):
    burst_trial()
if options["only"] in ("", "trickle"):
    trickle_trial()
