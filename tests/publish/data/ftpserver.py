"""A throw-away FTP(S) server for the publishing tests, on 127.0.0.1 only.

Prints "PORT <n>" once it listens. Every STOR is logged as "STOR <type> <path>" in --log;
--fail-stor NAME refuses the first STOR of a file called NAME; --throttle limits uploads to
that many bytes per second; --tls CERT KEY requires TLS on control and data connections.
RNTO and DELE are logged as "RNTO <from> <to>" and "DELE <path>"; --refuse-rename-over answers
550 to a rename onto a file that exists, as some servers do; --no-mlsd answers MLSD as an
unknown command; --fake-entry NAME adds a file NAME (which need not be a possible file name)
to every folder listing.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--log", required=True)
parser.add_argument("--fail-stor", default="")
parser.add_argument("--throttle", type=int, default=0)
parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
parser.add_argument("--refuse-rename-over", action="store_true")
parser.add_argument("--no-mlsd", action="store_true")
parser.add_argument("--fake-entry", default="")
args = parser.parse_args()

authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

base = FTPHandler
if args.tls:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
    base = TLS_FTPHandler

    class EarlyTLS_DTPHandler(TLS_DTPHandler):
        # Clients may start the data connection's TLS handshake before they send STOR;
        # pyftpdlib would close such a connection as unexpected early data.
        def readable(self):
            if self._ssl_accepting:
                return True
            if not self.receive and not self._initialized:
                return False
            return super().readable()

failures = {args.fail_stor} if args.fail_stor else set()
log = open(args.log, "a", buffering=1)


class Handler(base):
    def ftp_STOR(self, file, mode="w"):
        name = os.path.basename(file)
        log.write("STOR %s %s\n" % (self._current_type, os.path.relpath(file, args.root)))
        if name in failures:
            failures.discard(name)
            self.respond("550 Scripted failure.")
            return
        return super().ftp_STOR(file, mode)

    def ftp_RNTO(self, path):
        source = self._rnfr
        if args.refuse_rename_over and os.path.exists(path):
            self._rnfr = None
            self.respond("550 Will not replace an existing file.")
            return
        if source:
            log.write("RNTO %s %s\n" % (os.path.relpath(source, args.root),
                                        os.path.relpath(path, args.root)))
        return super().ftp_RNTO(path)

    def ftp_DELE(self, path):
        log.write("DELE %s\n" % os.path.relpath(path, args.root))
        return super().ftp_DELE(path)


class FakeEntryFS(AbstractedFS):
    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        yield from super().format_mlsx(basedir, listing, perms, facts, ignore_err)
        if len(listing) != 1 or not self.isfile(os.path.join(basedir, listing[0])):
            yield ("type=file;size=1; %s\r\n" % args.fake_entry).encode("utf8")

    def format_list(self, basedir, listing, ignore_err=True):
        yield from super().format_list(basedir, listing, ignore_err)
        yield ("-rw-r--r--   1 owner group 1 Jan 01 12:00 %s\r\n"
               % args.fake_entry).encode("utf8")


if args.fake_entry:
    Handler.abstracted_fs = FakeEntryFS
if args.no_mlsd:
    Handler.proto_cmds = {k: v for k, v in Handler.proto_cmds.items() if k != "MLSD"}
Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0
Handler.passive_ports = None
if args.throttle:
    class Throttled(ThrottledDTPHandler):
        read_limit = args.throttle
    Handler.dtp_handler = Throttled
if args.tls:
    Handler.certfile = args.tls[0]
    Handler.keyfile = args.tls[1]
    Handler.tls_control_required = True
    Handler.tls_data_required = True
    Handler.dtp_handler = EarlyTLS_DTPHandler

import logging
logging.basicConfig(level=logging.WARNING)
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT %d" % server.address[1], flush=True)
server.serve_forever()
