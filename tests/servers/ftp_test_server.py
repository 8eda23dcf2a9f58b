#!/usr/bin/python3
"""FTP server for the tests and benchmarks, on 127.0.0.1 only.

Prints "PORT <n>" on stdout once it listens, then serves until it is killed
or its standard input closes (so it dies with the test that started it).

  ftp_test_server.py --root DIR --user NAME --password PW [options]

Test scenarios:
  --readonly SUBDIR     the user may list and read SUBDIR (relative to the
                        root) but not create, store or delete anything in it
  --drop-after BYTES    close the whole session once a transfer has moved
                        BYTES bytes on its data connection (both directions)
  --mute COMMAND        never answer COMMAND (for time-out tests)
  --ascii-raw           store and send ASCII transfers byte for byte, so that
                        the file on disk shows exactly what went over the wire
  --multiline-banner    greet with a reply of several lines
  --extra-user NAME:PW  one more user with the same root (may repeat)
  --login-folder SUBDIR a session starts in SUBDIR (relative to the root), as
                        on hosts where the login lands in a home folder
  --legacy-names        announce no UTF8 in FEAT and keep path names byte for
                        byte, as servers did before UTF-8 names

Fault modes (TIMES counts over all sessions; 0 means every time):
  --fail-mkd            answer every MKD with 500
  --fail-stor NAME:CODE[:TIMES]
                        answer STOR of a file named NAME with CODE (451: a
                        temporary failure, 553: a final one)
  --drop-stor NAME[:TIMES]
                        close the session when STOR of NAME has begun (after
                        the 150 reply, before the data is taken)
  --drop-on COMMAND[:TIMES]
                        close the session when COMMAND arrives, unanswered
  --multiline-pasv      PASV and EPSV replies of two lines, the address on
                        the second
  --oops-pasv TIMES     answer PASV/EPSV with vsftpd's "500 OOPS" and close
                        the session, as vsftpd does under load
  --refuse-data TIMES   name a data port in the PASV/EPSV reply on which
                        nothing listens, so the data connection is refused
"""

import argparse
import logging
import os
import signal
import socket
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import ThreadedFTPServer


class FaultBudget:
    """How often each fault mode may still strike, shared by all sessions."""

    def __init__(self):
        self._lock = threading.Lock()
        self._left = {}

    def add(self, key, times):
        self._left[key] = times if times > 0 else -1  # -1: without end

    def strike(self, key):
        with self._lock:
            left = self._left.get(key, 0)
            if left == 0:
                return False
            if left > 0:
                self._left[key] = left - 1
            return True


def unused_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def make_handlers(args):
    faults = FaultBudget()
    stor_replies = {}
    for spec in args.fail_stor:
        name, code, *times = spec.split(":")
        stor_replies[name] = code
        faults.add("stor:" + name, int(times[0]) if times else 0)
    for spec in args.drop_stor:
        name, *times = spec.split(":")
        faults.add("drop:" + name, int(times[0]) if times else 0)
    for spec in args.drop_on:
        command, *times = spec.split(":")
        faults.add("drop-on:" + command.upper(), int(times[0]) if times else 0)
    if args.oops_pasv:
        faults.add("oops", args.oops_pasv)
    if args.refuse_data:
        faults.add("refuse", args.refuse_data)

    class TestDTPHandler(DTPHandler):
        def _over_limit(self):
            return args.drop_after > 0 and self.get_transmitted_bytes() >= args.drop_after

        def _drop_session(self):
            # Closing the control channel closes this data channel too; the
            # client sees both connections end with no final reply.
            self.cmd_channel.close()

        def enable_receiving(self, type, cmd):
            super().enable_receiving(type, cmd)
            if args.ascii_raw:
                self._data_wrapper = None

        def send(self, data):
            if args.drop_after > 0:
                room = args.drop_after - self.tot_bytes_sent
                if room <= 0:
                    self._drop_session()
                    return 0
                data = data[:room]
            return super().send(data)

        def handle_read(self):
            super().handle_read()
            if self._over_limit() and not self.cmd_channel._closed:
                self._drop_session()

        handle_read_event = handle_read  # the base class binds its own method under this name

    class TestFTPHandler(FTPHandler):
        dtp_handler = TestDTPHandler
        auth_failed_timeout = 0.05  # failed-login tests need not wait seconds
        use_sendfile = False if args.drop_after > 0 else FTPHandler.use_sendfile
        if args.multiline_banner:
            banner = ("Welcome to the test server. " * 4).strip()

        def pre_process_command(self, line, cmd, arg):
            if args.mute and cmd == args.mute.upper():
                return
            if faults.strike("drop-on:" + cmd):
                self.close()
                return
            super().pre_process_command(line, cmd, arg)

        if args.legacy_names:
            unicode_errors = "surrogateescape"

            def push(self, s):
                super(FTPHandler, self).push(s.encode("utf8", "surrogateescape"))

            def ftp_FEAT(self, line):
                self.push("211-Features supported:\r\n EPRT\r\n EPSV\r\n SIZE\r\n")
                self.respond("211 End FEAT.")

        def on_login(self, username):
            if args.login_folder:
                self.fs.cwd = "/" + args.login_folder.strip("/")

        def respond(self, resp, *rest, **named):
            if args.multiline_pasv and resp[:4] in ("227 ", "229 "):
                self.push(resp[:3] + "-Passive mode, address follows.\r\n")
            super().respond(resp, *rest, **named)

        def _faulty_passive(self, extended):
            if faults.strike("oops"):
                self.respond("500 OOPS: vsf_sysutil_bind")
                self.close_when_done()
                return True
            if faults.strike("refuse"):
                port = unused_port()
                if extended:
                    self.respond("229 Entering extended passive mode (|||%d|)." % port)
                else:
                    self.respond("227 Entering passive mode (127,0,0,1,%d,%d)." % (port // 256, port % 256))
                return True
            return False

        def ftp_PASV(self, line):
            if not self._faulty_passive(False):
                super().ftp_PASV(line)

        def ftp_EPSV(self, line):
            if not self._faulty_passive(True):
                super().ftp_EPSV(line)

        def ftp_MKD(self, path):
            if args.fail_mkd:
                self.respond("500 MKD refused.")
                return
            return super().ftp_MKD(path)

        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            if name in stor_replies and faults.strike("stor:" + name):
                self.respond("%s Requested action aborted: local error in processing." % stor_replies[name])
                return
            if faults.strike("drop:" + name):
                self.respond("150 Ok to send data.")
                self.close()
                return
            return super().ftp_STOR(file, mode)

        def ftp_RETR(self, file):
            if args.ascii_raw and self._current_type == "a":
                self._current_type = "i"
                try:
                    return super().ftp_RETR(file)
                finally:
                    self._current_type = "a"
            return super().ftp_RETR(file)

    return TestFTPHandler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--readonly", default="")
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--mute", default="")
    parser.add_argument("--ascii-raw", action="store_true")
    parser.add_argument("--multiline-banner", action="store_true")
    parser.add_argument("--extra-user", action="append", default=[])
    parser.add_argument("--login-folder", default="")
    parser.add_argument("--legacy-names", action="store_true")
    parser.add_argument("--fail-mkd", action="store_true")
    parser.add_argument("--fail-stor", action="append", default=[])
    parser.add_argument("--drop-stor", action="append", default=[])
    parser.add_argument("--drop-on", action="append", default=[])
    parser.add_argument("--multiline-pasv", action="store_true")
    parser.add_argument("--oops-pasv", type=int, default=0)
    parser.add_argument("--refuse-data", type=int, default=0)
    args = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)

    root = os.path.realpath(args.root)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, root, perm="elradfmwMT")
    for extra in args.extra_user:
        name, _, password = extra.rpartition(":")
        authorizer.add_user(name, password, root, perm="elradfmwMT")
    if args.login_folder:
        os.makedirs(os.path.join(root, args.login_folder), exist_ok=True)
    if args.readonly:
        readonly = os.path.join(root, args.readonly)
        os.makedirs(readonly, exist_ok=True)
        authorizer.override_perm(args.user, readonly, perm="elr", recursive=True)

    handler = make_handlers(args)
    handler.authorizer = authorizer
    # One thread and event loop per session. In the stock single loop of
    # pyftpdlib 1.5.7 an active-mode connector keeps the descriptor number of
    # the data socket it has handed on; closed later (at the next PORT or at
    # the end of its session) it unregisters whatever socket of another
    # session now has that number, and that session is never served again.
    # With several connections a transfer then stalls for the 30 s time-out
    # in most runs, for lftp and curl just as for our client, which follows
    # the protocol (PORT, reply, STOR, 1xx, accept). A loop of its own per
    # session has no other session's descriptors to lose.
    server = ThreadedFTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 256
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        finally:
            os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
