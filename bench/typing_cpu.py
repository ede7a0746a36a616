#!/usr/bin/env python3
"""The CPU a caller typing flat out costs the door: plays a real door on a
socket to the title screen's ENTER prompt, types MEGABYTES of keys without a
blank into that one field (the keys past its length are refused with a
bell) while reading everything the door sends, then ENTER and a hang-up,
and prints the door's user+system CPU seconds from its resource usage.
Goal: well under 1 s for 1 MB. Not a test: it prints a figure.

Usage: bench/typing_cpu.py BUILD_DIR [MEGABYTES]"""
import os, shutil, socket, subprocess, sys, tempfile, threading, time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
game = tempfile.mkdtemp()
for name in os.listdir(os.path.join(build, "gamedata")):
    shutil.copy(os.path.join(build, "gamedata", name), game)
door_sys = ["COM1:", "38400", "8", "2", "38400", "Y", "N", "Y", "N", "JOHN DOE", "SPRINGFIELD",
            "555-1234", "555-5678", "SECRET", "20", "5", "12/31/94", "0", "45", "GR", "24", "N",
            "1,2,3", "1", "01/01/99", "17", "Z", "3", "4", "100", "200", "01/01/70", "C:\\BBS\\",
            "C:\\BBS\\", "Sam Sysop", "Johnny", "00:05", "Y", "N", "Y", "7", "0", "12/30/94", "",
            "00:00", "0", "0", "0", "0", "A comment", "0", "0"]
open(os.path.join(game, "DOOR.SYS"), "w", newline="").write("\r\n".join(door_sys) + "\r\n")
open(os.path.join(game, "door.cfg"), "w", newline="").write("DOOR.SYS\r\nBench BBS\r\nSam\r\nSysop\r\n")

ours, theirs = socket.socketpair()
env = dict(os.environ, KNOWLOFT_COM1="fd:%d" % theirs.fileno(), TERM="dumb",
           KNOWLOFT_CHARSET="cp437")
door = subprocess.Popen([os.path.join(build, "knowloft"), "door.cfg"], cwd=game, env=env,
                        pass_fds=[theirs.fileno()], stdin=subprocess.DEVNULL,
                        stdout=subprocess.DEVNULL)
theirs.close()
received = bytearray()
lock = threading.Lock()

def reader():
    while True:
        try:
            data = ours.recv(65536)
        except OSError:  # closed by the hang-up below
            return
        if not data:
            return
        with lock:
            received.extend(data)

def wait_for(text, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        with lock:
            if text in received:
                return
        time.sleep(0.01)
    sys.exit("the door never sent %r" % text)

threading.Thread(target=reader, daemon=True).start()
wait_for(b"\x1b[6n")
ours.sendall(b"\x1b[12;40R")
wait_for(b"Your choice please")
ours.sendall(b"Y\r")
wait_for(b"to Continue")
ours.sendall(b"x" * int(megabytes * 1000000))
ours.sendall(b"\r")
wait_for(b"H = HELP", 300)
ours.close()
_, status, usage = os.wait4(door.pid, 0)
print("typing %g MB into one field: %.2f s of the door's CPU" %
      (megabytes, usage.ru_utime + usage.ru_stime))
shutil.rmtree(game)
