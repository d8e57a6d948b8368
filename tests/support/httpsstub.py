#!/usr/bin/env python3
# A local HTTPS server for the tests of the HTTP client.
#   httpsstub.py CERT KEY SCRIPT LOG
# SCRIPT is a JSON list of answers {"status", "reason", "body" (base64)}, given in turn to the
# requests (the last one to every request after it); with "stall" true the head and half of the
# body are sent, then nothing more. Every request is appended to LOG as one JSON
# line {"method", "path", "headers", "body" (base64)} before it is answered. The port it listens on
# (127.0.0.1, chosen by the system) is the first line written to the standard output.
import base64
import http.server
import json
import ssl
import sys
import threading

cert, key, script, log = sys.argv[1:5]
with open(script, encoding="utf-8") as f:
    answers = json.load(f)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    served = 0

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        record = {
            "method": self.command,
            "path": self.path,
            "headers": {k.lower(): v for k, v in self.headers.items()},
            "body": base64.b64encode(body).decode("ascii"),
        }
        with open(log, "a", encoding="utf-8") as f:
            f.write(json.dumps(record) + "\n")
        a = answers[min(Handler.served, len(answers) - 1)]
        Handler.served += 1
        data = base64.b64decode(a.get("body", ""))
        self.send_response(a.get("status", 200), a.get("reason"))
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        if a.get("stall"):
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            threading.Event().wait()   # the test ends the server
        self.wfile.write(data)

    do_GET = answer
    do_POST = answer

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.minimum_version = ssl.TLSVersion.TLSv1_2
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
