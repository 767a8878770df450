#!/usr/bin/env python3
# The mutation pass behind tools/dev mutate: small faults of the kinds developers make,
# put into one file at a time, each rebuilt and run against the unit tests; a fault no
# test fails on (a survivor) is printed with its diff.
#
#   tools/dev mutate [--build-dir DIR] [--timeout SECONDS] [--rule NAME] [--list] [FILE...]
#   tools/dev mutate --since main     the lines of src/ .cpp files changed since main,
#                                     committed or not
#
# FILEs default to the .cpp files of src/data, src/console and src/terminal. The faults go into a copy
# of the sources under the build directory, never into the working tree, so an
# interrupted pass leaves nothing behind; the copy's file is put back after each mutant
# all the same, on Ctrl-C too.
import argparse
import difflib
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# What the copy of the sources needs to build the unit tests.
SOURCE_PARTS = ["CMakeLists.txt", "cmake", "src", "tests", "tools", "doc", "share", "bench"]


# ---- The rules ---------------------------------------------------------------------
# Each rule turns one line into its mutants: (column, new line). Comments, strings and
# preprocessor lines are blanked before matching, so only code is mutated.

def swaps(pairs, skip_text=False):
    """A binary operator, blanks around it, swapped for its partner; with skip_text, not
    on lines that hold a string literal (a + there joins text, and - would not build)."""
    pattern = re.compile(r"(?<=\s)(" + "|".join(re.escape(a) for a, _ in pairs) + r")(?=\s)")
    partner = dict(pairs)

    def rule(code, line):
        if skip_text and '"' in code:
            return
        for m in pattern.finditer(code):
            yield m.start(), line[:m.start()] + partner[m.group(1)] + line[m.end():]
    return rule


COMPARISON_OPERAND = re.compile(r"(?<=\s)(<=|>=|<|>|==|!=)\s([A-Za-z_][\w:]*|\d+)(?=[\s);,]|$)")


def off_by_one(code, line):
    """The bound of a comparison one more than it should be."""
    for m in COMPARISON_OPERAND.finditer(code):
        # Not pointers, truth values or scoped enumerators, to which 1 cannot be added.
        if m.group(2) in ("nullptr", "true", "false", "std::nullopt") or re.search(r"::k[A-Z]", m.group(2)):
            continue
        yield m.start(2), line[:m.start(2)] + m.group(2) + " + 1" + line[m.end(2):]


def matching_paren(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return None


IF_CALL = re.compile(r"\bif \(")


def check_dropped(code, line):
    """An if whose condition tests what a call returned, as if the call always did well."""
    for m in IF_CALL.finditer(code):
        close = matching_paren(code, m.end() - 1)
        if close is None:
            continue
        condition = code[m.end():close]
        if not re.search(r"[\w>]\(", condition) or "constexpr" in code[:m.start()]:
            continue
        yield m.start(), line[:m.end()] + "false" + line[close:]


RETURN = re.compile(r"\breturn (.+);\s*$")
BOOLEAN_HINT = re.compile(r"^(true|false)$|^!|==|!=|<=|>=|&&|\|\||\s[<>]\s|\b(is|has|may|same|contains|empty)\w*\(")


def return_negated(code, line):
    """A return of a truth value that says the opposite."""
    m = RETURN.search(code)
    if not m or not BOOLEAN_HINT.search(m.group(1).strip()):
        return
    value = line[m.start(1):m.end(1)]
    negated = {"true": "false", "false": "true"}.get(value.strip(), "!(" + value + ")")
    yield m.start(1), line[:m.start(1)] + negated + line[m.end(1):]


RULES = {
    "less-or-equal": swaps([("<", "<="), ("<=", "<"), (">", ">="), (">=", ">")]),
    "plus-minus": swaps([("+", "-"), ("-", "+")], skip_text=True),
    "and-or": swaps([("&&", "||"), ("||", "&&")]),
    "off-by-one": off_by_one,
    "check-dropped": check_dropped,
    "return-negated": return_negated,
}


def code_only(lines):
    """Each line with comments, string and character literals and preprocessor lines
    blanked out, columns kept."""
    out = []
    in_block = False
    for line in lines:
        chars = list(line)
        i = 0
        quote = None
        if not in_block and line.lstrip().startswith("#"):
            out.append(" " * len(line))
            continue
        while i < len(chars):
            c = chars[i]
            nxt = chars[i + 1] if i + 1 < len(chars) else ""
            if in_block:
                if c == "*" and nxt == "/":
                    chars[i] = chars[i + 1] = " "
                    in_block = False
                    i += 2
                    continue
                chars[i] = " "
            elif quote:
                if c == "\\":
                    chars[i] = " "
                    if i + 1 < len(chars):
                        chars[i + 1] = " "
                    i += 2
                    continue
                if c == quote:
                    quote = None
                else:
                    chars[i] = " "
            elif c == "/" and nxt == "/":
                for j in range(i, len(chars)):
                    chars[j] = " "
                break
            elif c == "/" and nxt == "*":
                chars[i] = chars[i + 1] = " "
                in_block = True
                i += 2
                continue
            elif c in "\"'":
                quote = c
            i += 1
        out.append("".join(chars))
    return out


def changed_lines(since):
    """The lines of each src/ .cpp file that differ from REF, by file, untracked files whole."""
    diff = subprocess.run(["git", "-C", str(ROOT), "diff", "-U0", "--diff-filter=AMR", since, "--", "src/*.cpp"],
                          capture_output=True, text=True)
    if diff.returncode != 0:
        sys.exit("mutate: git diff " + since + " failed: " + diff.stderr.strip())
    found = {}
    path = None
    for line in diff.stdout.splitlines():
        if line.startswith("+++ "):
            path = None if line == "+++ /dev/null" else ROOT / line[len("+++ b/"):]
        hunk = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
        if hunk and path:
            start, count = int(hunk.group(1)), int(hunk.group(2) or "1")
            found.setdefault(path, set()).update(range(start, start + count))
    # A file not yet added to git is changed all through; git diff does not show it.
    untracked = subprocess.run(["git", "-C", str(ROOT), "ls-files", "--others", "--exclude-standard", "--", "src/*.cpp"],
                               capture_output=True, text=True, check=True)
    for name in untracked.stdout.splitlines():
        path = ROOT / name
        found[path] = set(range(1, len(path.read_text().splitlines()) + 1))
    return {path: lines for path, lines in found.items() if lines}


def mutants(path, rules, only_lines=None):
    lines = path.read_text().splitlines(keepends=True)
    code = code_only([l.rstrip("\n") for l in lines])
    for number, (line, stripped) in enumerate(zip(lines, code)):
        if only_lines is not None and number + 1 not in only_lines:
            continue
        body = line.rstrip("\n")
        ending = line[len(body):]
        for name in rules:
            for column, new in RULES[name](stripped, body):
                if new != body:
                    mutated = lines[:number] + [new + ending] + lines[number + 1:]
                    yield name, number + 1, column + 1, "".join(mutated)


# ---- Building and testing ----------------------------------------------------------

def run(command, cwd, timeout):
    """Exit code of the command, None when it ran out of time."""
    try:
        return subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return None


class Workspace:
    """A copy of the sources and a build of the unit tests from it."""

    def __init__(self, build_dir, jobs):
        self.dir = build_dir
        self.source = build_dir / "source"
        self.build = build_dir / "build"
        self.jobs = jobs

    def prepare(self):
        self.source.mkdir(parents=True, exist_ok=True)
        for part in SOURCE_PARTS:
            src = ROOT / part
            dst = self.source / part
            if src.is_dir():
                shutil.copytree(src, dst, dirs_exist_ok=True, copy_function=copy_if_changed)
                remove_gone(src, dst)
            elif src.exists():
                copy_if_changed(src, dst)
        configure = ["cmake", "-S", str(self.source), "-B", str(self.build), "-G", "Ninja",
                     "-DCMAKE_BUILD_TYPE=None", "-DCMAKE_CXX_FLAGS=-O1", "-DV7_WERROR=OFF",
                     "-DV7_STATIC=OFF"]
        if run(configure, self.dir, 600) != 0:
            sys.exit("mutate: the copy of the sources does not configure; see " + str(self.build))

    def builds(self, timeout=900):
        return run(["cmake", "--build", str(self.build), "-j", str(self.jobs), "--target", "v7tests"],
                   self.dir, timeout) == 0

    def tests_pass(self, timeout):
        # The unit tests only: the end-to-end ones start processes and take the time.
        return run([str(self.build / "tests" / "v7tests"), "--gtest_brief=1"], self.build / "tests",
                   timeout)


def copy_if_changed(src, dst):
    src, dst = pathlib.Path(src), pathlib.Path(dst)
    if dst.exists() and dst.read_bytes() == src.read_bytes():
        return dst
    dst.parent.mkdir(parents=True, exist_ok=True)
    return shutil.copy2(src, dst)


def remove_gone(src, dst):
    """Removes the files of the copy dst that the tree src no longer has: a file split or
    renamed would otherwise still be built from the copy, beside its successors."""
    for copied in sorted(dst.rglob("*"), reverse=True):
        if not (src / copied.relative_to(dst)).exists():
            copied.unlink() if not copied.is_dir() else shutil.rmtree(copied)


def interrupted(signum, frame):
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser(description="Mutation pass over source files, against the unit tests.")
    parser.add_argument("files", nargs="*", help="files under src/ (default: src/data, src/console and src/terminal)")
    parser.add_argument("--build-dir", default=str(ROOT / "build-mutate"))
    parser.add_argument("--timeout", type=float, help="seconds the tests may take (default: 5 x a clean run, at least 30)")
    parser.add_argument("--rule", action="append", choices=sorted(RULES), help="only these rules")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--list", action="store_true", help="print the mutants, build nothing")
    parser.add_argument("--since", metavar="REF",
                        help="only the lines of src/ .cpp files changed since REF (git), beside any FILEs whole")
    args = parser.parse_args()

    files = [pathlib.Path(f).resolve() for f in args.files]
    lines_of = {}  # a file's lines to mutate, where not all
    if args.since:
        lines_of = changed_lines(args.since)
        files += [path for path in sorted(lines_of) if path not in files]
        for path in args.files:
            lines_of.pop(pathlib.Path(path).resolve(), None)
        if not files:
            print("mutate: no src/ .cpp line changed since", args.since)
            return 0
    files = files or sorted(
        p for d in ("src/data", "src/console", "src/terminal") for p in (ROOT / d).glob("*.cpp"))
    rules = args.rule or list(RULES)
    if args.list:
        for path in files:
            original = path.read_text().splitlines()
            for rule, line, column, mutated in mutants(path, rules, lines_of.get(path)):
                print(f"{path.relative_to(ROOT)}:{line}:{column} ({rule}): {mutated.splitlines()[line - 1].strip()}")
        return 0
    signal.signal(signal.SIGTERM, interrupted)

    work = Workspace(pathlib.Path(args.build_dir).resolve(), args.jobs)
    work.prepare()
    print("mutate: building the unit tests in", work.build, flush=True)
    if not work.builds():
        sys.exit("mutate: the unit tests do not build unmutated")
    started = time.monotonic()
    if work.tests_pass(600) != 0:
        sys.exit("mutate: the unit tests fail unmutated; mend that first")
    clean = time.monotonic() - started
    timeout = args.timeout or max(30.0, 5 * clean)

    totals = {"mutants": 0, "killed": 0, "survived": 0, "did not build": 0}
    survivors = []
    try:
        for path in files:
            relative = path.relative_to(ROOT)
            target = work.source / relative
            original = path.read_text()
            target.write_text(original)
            file_started = time.monotonic()
            counts = dict.fromkeys(totals, 0)
            try:
                for rule, line, column, mutated in mutants(path, rules, lines_of.get(path)):
                    target.write_text(mutated)
                    counts["mutants"] += 1
                    if not work.builds(timeout=600):
                        outcome = "did not build"
                    else:
                        code = work.tests_pass(timeout)
                        outcome = "survived" if code == 0 else "killed"
                    counts[outcome] += 1
                    mark = {"killed": ".", "survived": "S", "did not build": "x"}[outcome]
                    print(mark, end="", flush=True)
                    if outcome == "survived":
                        diff = "".join(difflib.unified_diff(original.splitlines(True), mutated.splitlines(True),
                                                            str(relative), str(relative), n=1))
                        survivors.append((relative, line, column, rule, diff))
                        print(f"\nSURVIVED {relative}:{line}:{column} ({rule})\n{diff}", flush=True)
            finally:
                target.write_text(original)
            minutes = (time.monotonic() - file_started) / 60
            print(f"\n{relative}: {counts['mutants']} mutants, {counts['killed']} killed, "
                  f"{counts['survived']} survived, {counts['did not build']} did not build "
                  f"({minutes:.1f} min)", flush=True)
            for key in totals:
                totals[key] += counts[key]
    except KeyboardInterrupt:
        print("\nmutate: interrupted; the copy's file is back as it was", flush=True)
        return 130
    print(f"\nmutate: {totals['mutants']} mutants, {totals['killed']} killed, {totals['survived']} survived, "
          f"{totals['did not build']} did not build")
    for relative, line, column, rule, _ in survivors:
        print(f"  survivor {relative}:{line}:{column} ({rule})")
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
