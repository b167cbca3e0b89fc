"""A throw-away RFC 3161 time-stamp authority on the loopback address, for a test of signing.
It signs with FOLDER/tsa.pem and FOLDER/tsa.key through `openssl ts -reply`, prints the port it
listens on, answers one request and ends (also when no request has come within a minute).
usage: python3 timestamp-server.py FOLDER"""

import http.server
import subprocess
import sys
from pathlib import Path

CONFIGURATION = """[tsa]
default_tsa = tsa_config
[tsa_config]
serial = serial
signer_digest = sha256
digests = sha256
default_policy = 1.2.3.4.1
accuracy = secs:1
ess_cert_id_alg = sha256
"""


class TimeStampHandler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        (FOLDER / "query.tsq").write_bytes(query)
        subprocess.run(["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile", "query.tsq",
                        "-signer", "tsa.pem", "-inkey", "tsa.key", "-out", "reply.tsr"],
                       check=True, cwd=FOLDER, capture_output=True)
        reply = (FOLDER / "reply.tsr").read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


if len(sys.argv) != 2:
    sys.exit(__doc__)
FOLDER = Path(sys.argv[1])
(FOLDER / "tsa.cnf").write_text(CONFIGURATION, encoding="utf-8")
(FOLDER / "serial").write_text("01\n", encoding="utf-8")
server = http.server.HTTPServer(("127.0.0.1", 0), TimeStampHandler)
server.timeout = 60
print(server.server_address[1], flush=True)
server.handle_request()
