#!/usr/bin/env python3
"""A loopback HTTPS stand-in for the update host in the updater test: serves the files of a
folder (with their Content-Length) over TLS with the given certificate and key.

    update_server.py <folder> <cert.pem> <key.pem>

Prints the port it listens on, then serves until killed or for at most 300 s."""
import functools, http.server, socketserver, ssl, sys, threading

folder, cert, key = sys.argv[1:4]

class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Timer(300, server.shutdown).start()
server.serve_forever()
