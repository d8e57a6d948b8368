#!/usr/bin/env python3
# A local SMTP server for the tests of the mail client.
#   smtpstub.py CERT KEY CONFIG LOG
# CONFIG is JSON: {"mode": "implicit" | "starttls" | "nostarttls", "user", "password",
# "refuse": [message numbers, counted from 1, answered 554 after their data]}. A login is required
# before MAIL; "implicit" speaks TLS from the start, "starttls" offers STARTTLS (and AUTH only after
# it), "nostarttls" offers neither STARTTLS nor refuses AUTH in the clear. Every event is appended
# to LOG as one JSON line: {"event": "command", "verb"}, {"event": "tlsfail"}, {"event": "auth",
# "user", "ok"} (the password itself is never written), {"event": "refused", "number"} and
# {"event": "message", "from", "rcpt", "headers", "parts"} with the message parsed by Python's own
# e-mail package (each part's type, file name, content id and payload in base64). The port it
# listens on (127.0.0.1, chosen by the system) is the first line written to the standard output.
import base64
import email
import email.policy
import json
import socketserver
import ssl
import sys
import threading

cert, key, config, log = sys.argv[1:5]
with open(config, encoding="utf-8") as f:
    cfg = json.load(f)
mode = cfg.get("mode", "implicit")
refuse = set(cfg.get("refuse", []))
lock = threading.Lock()
count = [0]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.minimum_version = ssl.TLSVersion.TLSv1_2
context.load_cert_chain(cert, key)


def record(obj):
    with lock:
        with open(log, "a", encoding="utf-8") as f:
            f.write(json.dumps(obj) + "\n")


def parsed(data):
    msg = email.message_from_bytes(data, policy=email.policy.default)
    headers = {}
    for name, value in msg.items():
        headers[name.lower()] = str(value)
    headers["content-type-raw"] = msg.get("Content-Type", "")
    parts = []
    for part in msg.walk():
        if part.is_multipart():
            continue
        parts.append({
            "type": part.get_content_type(),
            "filename": part.get_filename() or "",
            "cid": part.get("Content-ID", ""),
            "disposition": part.get("Content-Disposition", ""),
            "payload": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
        })
    return headers, parts


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        tls = False
        if mode == "implicit":
            try:
                sock = context.wrap_socket(sock, server_side=True)
            except (ssl.SSLError, OSError):
                record({"event": "tlsfail"})
                return
            tls = True
        rf = sock.makefile("rb")

        def send(line):
            sock.sendall((line + "\r\n").encode("utf-8"))

        def readline():
            return rf.readline().decode("utf-8", "replace").rstrip("\r\n")

        send("220 quorin-test ESMTP")
        authed = False
        mail_from = ""
        rcpts = []
        while True:
            raw = rf.readline()
            if not raw:
                return
            cmd = raw.decode("utf-8", "replace").rstrip("\r\n")
            verb = cmd.split(" ", 1)[0].upper()
            record({"event": "command", "verb": verb, "tls": tls})
            if verb in ("EHLO", "HELO"):
                caps = ["quorin-test"]
                if mode == "starttls" and not tls:
                    caps.append("STARTTLS")
                if tls or mode == "nostarttls":
                    caps.append("AUTH PLAIN LOGIN")
                caps.append("8BITMIME")
                for i, c in enumerate(caps):
                    send(("250 " if i == len(caps) - 1 else "250-") + c)
            elif verb == "STARTTLS" and mode == "starttls" and not tls:
                send("220 2.0.0 Ready to start TLS")
                try:
                    sock = context.wrap_socket(sock, server_side=True)
                except (ssl.SSLError, OSError):
                    record({"event": "tlsfail"})
                    return
                rf = sock.makefile("rb")
                tls = True
            elif verb == "AUTH":
                parts = cmd.split()
                mech = parts[1].upper() if len(parts) > 1 else ""
                user = password = ""
                try:
                    if mech == "PLAIN":
                        if len(parts) > 2:
                            payload = parts[2]
                        else:
                            send("334 ")
                            payload = readline()
                        fields = base64.b64decode(payload).split(b"\0")
                        user, password = fields[1].decode(), fields[2].decode()
                    elif mech == "LOGIN":
                        if len(parts) > 2:
                            user = base64.b64decode(parts[2]).decode()
                        else:
                            send("334 VXNlcm5hbWU6")
                            user = base64.b64decode(readline()).decode()
                        send("334 UGFzc3dvcmQ6")
                        password = base64.b64decode(readline()).decode()
                except Exception:
                    pass
                ok = user == cfg.get("user") and password == cfg.get("password")
                record({"event": "auth", "user": user, "ok": ok})
                if ok:
                    authed = True
                    send("235 2.7.0 Authentication successful")
                else:
                    send("535 5.7.8 Authentication credentials invalid")
            elif verb == "MAIL":
                if not authed:
                    send("530 5.7.0 Authentication required")
                    continue
                mail_from = cmd[10:].strip()
                rcpts = []
                send("250 2.1.0 OK")
            elif verb == "RCPT":
                rcpts.append(cmd[8:].strip())
                send("250 2.1.5 OK")
            elif verb == "DATA":
                send("354 End data with <CR><LF>.<CR><LF>")
                data = b""
                while True:
                    line = rf.readline()
                    if not line or line in (b".\r\n", b".\n"):
                        break
                    if line.startswith(b".."):
                        line = line[1:]
                    data += line
                with lock:
                    count[0] += 1
                    number = count[0]
                if number in refuse:
                    record({"event": "refused", "number": number})
                    send("554 5.7.1 Message refused by the test server")
                else:
                    headers, parts = parsed(data)
                    record({"event": "message", "from": mail_from, "rcpt": rcpts, "headers": headers,
                            "parts": parts, "raw": base64.b64encode(data).decode("ascii")})
                    send("250 2.0.0 Queued")
            elif verb == "QUIT":
                send("221 2.0.0 Bye")
                return
            elif verb in ("RSET", "NOOP"):
                send("250 2.0.0 OK")
            else:
                send("502 5.5.2 Command not implemented")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
