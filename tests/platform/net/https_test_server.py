"""A local HTTPS server for the network tests.

Usage: https_test_server.py DOCROOT CERT KEY PORT_FILE REQUEST_LOG

Serves files under DOCROOT (404 for anything else) on 127.0.0.1 at a free port, which it
writes to PORT_FILE once it listens. Every request path is appended to REQUEST_LOG.
Special paths:
  /stall                 accepts and never answers
  /redirect?to=URL       302 to URL
  /big?bytes=N[&chunked=1]  N bytes of 'x', with or without a Content-Length
  PATH, when DOCROOT holds PATH.stall   accepts and never answers
"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse


def main():
    docroot, cert, key, port_file, request_log = sys.argv[1:6]
    log_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            with log_lock, open(request_log, "a") as log:
                log.write(self.path + "\n")
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query)
            if url.path == "/stall":
                time.sleep(3600)
                return
            if url.path == "/redirect":
                self.send_response(302)
                self.send_header("Location", query["to"][0])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if url.path == "/big":
                size = int(query["bytes"][0])
                chunked = query.get("chunked", ["0"])[0] == "1"
                self.send_response(200)
                if chunked:
                    self.send_header("Transfer-Encoding", "chunked")
                else:
                    self.send_header("Content-Length", str(size))
                self.end_headers()
                block = b"x" * 65536
                left = size
                while left > 0:
                    part = block[: min(left, len(block))]
                    left -= len(part)
                    try:
                        if chunked:
                            self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                        else:
                            self.wfile.write(part)
                    except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                        return
                if chunked:
                    self.wfile.write(b"0\r\n\r\n")
                return
            path = os.path.normpath(os.path.join(docroot, url.path.lstrip("/")))
            if os.path.isfile(path + ".stall"):
                time.sleep(3600)
                return
            if not path.startswith(os.path.abspath(docroot) + os.sep) or not os.path.isfile(path):
                body = b"not found"
                self.send_response(404)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def get_request(self):
            sock, addr = self.socket.accept()
            # Handshake on the handler's thread, so a stalled client cannot block accept().
            return context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

        def handle_error(self, request, client_address):
            pass

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = Server(("127.0.0.1", 0), Handler)
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(tmp, port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
