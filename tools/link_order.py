#!/usr/bin/env python3
"""Writes the link order of v7edit's functions from a profile of one session.

    tools/link_order.py BUILD_DIR [OUTPUT]

Runs BUILD_DIR/v7edit under valgrind's callgrind in an 80x25 pseudo-terminal on a fresh
sample game (BUILD_DIR/make-sample-game), through the screens a session visits: the
sheet, a number prompt, the inventory, the browser and a page of it, the chooser and a
page of it, a help page, and the save/exit menu, then Q. Every function that ran is
written to OUTPUT (default cmake/v7edit_link_order.txt), one symbol a line, in the
order the session first ran them (callgrind's numbers for them), each glibc string
function with its variants for other processors beside it. The linker lays these out
together at the front of the text, so that the pages the kernel maps in around each one
touched hold code the session runs rather than code only the command-line modes or a
fault reach.
"""
import os
import pathlib
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

# One key a step: each is sent after the editor has been quiet for a while, so that a
# lone Esc is read as Esc and not as the start of a key sequence.
KEYS = ["S", "1", "0", "\r", "\t", "\r", "\x1b[6~", "\x1b", "\x1b", "F", "\x1b[6~", "\x1b",
        "?", " ", "\x1b", "\x1b", "Q"]
QUIET_SECONDS = 2.0  # long enough under valgrind on a loaded machine


def drain(fd, quiet):
    """Reads until nothing came for `quiet` seconds; False at the end of the output."""
    last = time.monotonic()
    while time.monotonic() - last < quiet:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            continue
        try:
            if not os.read(fd, 65536):
                return False
        except OSError:
            return False
        last = time.monotonic()
    return True


def profile(editor, game_dir, out_file):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(game_dir)
        os.environ.update({"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"})
        os.execvp("valgrind", ["valgrind", "--tool=callgrind", "--demangle=no",
                               "--callgrind-out-file=" + str(out_file), str(editor), "GAME1.DBS"])
    import fcntl
    import struct
    import termios
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    drain(fd, QUIET_SECONDS * 2)
    for key in KEYS:
        os.write(fd, key.encode("latin-1"))
        if not drain(fd, QUIET_SECONDS):
            break
    drain(fd, QUIET_SECONDS)
    _, status = os.waitpid(pid, 0)
    if status != 0:
        sys.exit(f"the profiled session ended with status {status}")


# "fn=(12) name" names function 12 where the profile first mentions it; callgrind numbers
# functions as the program first runs them, while the file lists them in an order of its own.
FUNCTION = re.compile(r"^c?fn=\((\d+)\) (.+)$")


def functions_run(profile_file):
    """The symbols callgrind names, in the order the session first ran them."""
    numbered = {}
    for line in pathlib.Path(profile_file).read_text(errors="replace").splitlines():
        match = FUNCTION.match(line)
        if not match:
            continue
        name = match.group(2).split("'")[0]  # callgrind's recursion marks
        if not name.startswith("0x"):
            numbered.setdefault(int(match.group(1)), name)
    seen = {}
    for number in sorted(numbered):
        seen.setdefault(numbered[number], None)
    return list(seen)


# glibc's string functions come in variants for each kind of processor (__memmove_avx_...,
# __memmove_evex_...), one picked at start-up. valgrind's processor lacks AVX-512, so the
# profile names a variant other than the one most machines run.
VARIANT = re.compile(r"^(__[a-z0-9]+_)(?:[a-z0-9]+_)*?(sse2|ssse3|sse4_1|sse4_2|sse42|avx2|avx512\w*|avx|evex)")


def with_every_variant(names, binary):
    """Each profiled variant of a glibc string function followed by its siblings."""
    symbols = subprocess.run(["nm", "--defined-only", str(binary)], check=True, capture_output=True,
                             text=True).stdout.split()[2::3]
    out, placed = [], set()
    for name in names:
        if name in placed:
            continue
        out.append(name)
        placed.add(name)
        match = VARIANT.match(name)
        if not match:
            continue
        for sibling in symbols:
            if sibling not in placed and sibling.startswith(match.group(1)) and VARIANT.match(sibling):
                out.append(sibling)
                placed.add(sibling)
    return out


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1]).resolve()
    root = pathlib.Path(__file__).resolve().parent.parent
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else root / "cmake" / "v7edit_link_order.txt"
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is needed (apt-get install valgrind)")
    with tempfile.TemporaryDirectory(prefix="v7-link-order-") as tmp:
        game = pathlib.Path(tmp) / "game"
        subprocess.run([str(build / "make-sample-game"), str(game)], check=True, stdout=subprocess.DEVNULL)
        out_file = pathlib.Path(tmp) / "callgrind.out"
        profile(build / "v7edit", game, out_file)
        names = with_every_variant(functions_run(out_file), build / "v7edit")
    if len(names) < 100:
        sys.exit(f"only {len(names)} functions in the profile: the session did not run")
    output.write_text("".join(name + "\n" for name in names))
    print(f"{output}: {len(names)} functions")


if __name__ == "__main__":
    main()
