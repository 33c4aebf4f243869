#!/usr/bin/env python3
"""Mutation testing of the core folders: each mutant one small change to one source file, built in
a scratch build and run against the fast test binaries. Not part of CI.

    scripts/mutation.py --list                    # the mutants, counted per folder and operator
    scripts/mutation.py --only src/comp --sample 40 --jobs 3
    scripts/mutation.py --budget 90               # as many as fit in 90 minutes, in random order

Each worker copies the tree once (git archive HEAD, or the working tree with --worktree), builds
the test binaries once, then per mutant writes the mutated file and, in three steps (the mutated
folder's own test binary, the other core ones, then app_tests and cli_tests), rebuilds
incrementally and runs the binaries that were relinked, under one time limit, until one fails;
then it puts the file back. A mutant whose rebuilt objects are byte for byte the original's is
equivalent, and nothing is run for it. Results go to OUT/results.jsonl as they come and to
OUT/results.json and OUT/report.txt at the end.
"""

import argparse
import collections
import hashlib
import json
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

FOLDERS = ["comp", "files", "config", "protocol", "link", "wire", "session"]
TEST_BINARIES = ["wire_tests", "link_tests", "config_tests", "protocol_tests", "comp_tests",
                 "files_tests", "session_tests", "app_tests", "cli_tests"]
# Where ctest runs each binary (gtest_discover_tests' working directory).
TEST_FOLDER = {name: name[: -len("_tests")] for name in TEST_BINARIES}

# ---------------------------------------------------------------------------------------------
# A small C++ lexer: enough to find operators, numbers and statements outside comments, literals
# and preprocessor lines.

PUNCTUATORS = sorted(
    """>>= <<= <=> ->* ... :: -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= .*
    { } [ ] ( ) ; : , . ? ~ ! + - * / % ^ & | = < > #""".split(),
    key=len, reverse=True)
IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
NUMBER = re.compile(r"(?:\d|\.\d)(?:[eEpP][+-]|[0-9A-Za-z_.'])*")
INTEGER = re.compile(r"^(0[xX][0-9a-fA-F']+|0[bB][01']+|[0-9][0-9']*)([uUlLzZ]*)$")


class Token:
    __slots__ = ("kind", "text", "start", "end")

    def __init__(self, kind, text, start, end):
        self.kind, self.text, self.start, self.end = kind, text, start, end


def lex(text):
    tokens, i, n = [], 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            continue
        if c == "#" and line_start:  # a preprocessor line, with its continuations
            while i < n and text[i] != "\n":
                i += 2 if text[i] == "\\" else 1
            continue
        line_start = False
        m = re.match(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(', text[i:i + 40])
        if m:
            close = ")" + m.group(1) + '"'
            j = text.find(close, i + m.end())
            j = n if j < 0 else j + len(close)
            tokens.append(Token("string", text[i:j], i, j))
            i = j
            continue
        m = re.match(r"(?:u8|u|U|L)?(['\"])", text[i:i + 3])
        if m and (m.start(1) == 0 or IDENT.match(text, i).end() == i + m.start(1)):
            quote, j = m.group(1), i + m.end()
            while j < n and text[j] != quote:
                j += 2 if text[j] == "\\" else 1
            j += 1
            tokens.append(Token("string" if quote == '"' else "char", text[i:j], i, j))
            i = j
            continue
        m = NUMBER.match(text, i)
        if m:
            tokens.append(Token("number", m.group(), i, m.end()))
            i = m.end()
            continue
        m = IDENT.match(text, i)
        if m:
            tokens.append(Token("ident", m.group(), i, m.end()))
            i = m.end()
            continue
        for p in PUNCTUATORS:
            if text.startswith(p, i):
                tokens.append(Token("punct", p, i, i + len(p)))
                i += len(p)
                break
        else:
            tokens.append(Token("other", c, i, i + 1))
            i += 1
    return tokens


# ---------------------------------------------------------------------------------------------
# The operators. Each finder yields (start, end, replacement, operator name) over the file text.

SWAPS = {"==": "!=", "!=": "==", "<": "<=", "<=": "<", ">": ">=", ">=": ">", "+": "-", "-": "+",
         "&&": "||", "||": "&&"}
SWAP_NAMES = {"==": "eq-ne", "!=": "eq-ne", "<": "lt-le", "<=": "lt-le", ">": "gt-ge",
              ">=": "gt-ge", "+": "plus-minus", "-": "plus-minus", "&&": "and-or", "||": "and-or"}
KEYWORDS = set("""alignas alignof asm auto bool break case catch char char8_t char16_t char32_t
    class co_await co_return co_yield concept const consteval constexpr constinit const_cast
    continue decltype default delete do double dynamic_cast else enum explicit export extern false
    float for friend goto if inline int long mutable namespace new noexcept nullptr operator
    private protected public register reinterpret_cast requires return short signed sizeof static
    static_assert static_cast struct switch template this thread_local throw true try typedef
    typeid typename union unsigned using virtual void volatile wchar_t while""".split())
# Statements whose removal is never a mutant worth a build: checks that tests never trip.
NO_REMOVE = {"assert", "static_assert"}
ASSIGNMENTS = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}


def spaced(text, tok):
    """A binary operator as clang-format writes it: a space on either side (templates, unary
    signs and reference declarators have none before or none after)."""
    return (tok.start > 0 and text[tok.start - 1] in " \t\n" and tok.end < len(text)
            and text[tok.end] in " \t\n")


def matching(tokens, i):
    """Index of the bracket that closes tokens[i], or None."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    depth, open_, close = 0, tokens[i].text, pairs[tokens[i].text]
    for j in range(i, len(tokens)):
        if tokens[j].text == open_:
            depth += 1
        elif tokens[j].text == close:
            depth -= 1
            if depth == 0:
                return j
    return None


def code_braces(tokens):
    """Per token index, whether it lies inside a function body (a block of statements)."""
    inside, stack = [False] * len(tokens), []
    opens_code = {")", "]", "else", "do", "try", "const", "noexcept", "override", "final",
                  "mutable"}
    for i, t in enumerate(tokens):
        in_code = bool(stack) and stack[-1]
        inside[i] = in_code
        if t.text == "{":
            prev = tokens[i - 1].text if i else ""
            stack.append(prev in opens_code or (in_code and prev in {"{", ";", "}", ":"}))
        elif t.text == "}" and stack:
            stack.pop()
    return inside


def integer_mutants(tok):
    m = INTEGER.match(tok.text)
    if not m:
        return
    digits, suffix = m.group(1).replace("'", ""), m.group(2)
    if digits[:2] in ("0x", "0X"):
        value, width = int(digits[2:], 16), len(digits) - 2
        upper = digits[2:] != digits[2:].lower()

        def fmt(v):
            s = format(v, "0%dx" % width)
            return digits[:2] + (s.upper() if upper else s)
    elif digits[:2] in ("0b", "0B"):
        value, width = int(digits[2:], 2), len(digits) - 2

        def fmt(v):
            return digits[:2] + format(v, "0%db" % width)
    elif len(digits) > 1 and digits[0] == "0":
        value = int(digits, 8)

        def fmt(v):
            return "0" + format(v, "o")
    else:
        value = int(digits)
        fmt = str
    yield fmt(value + 1) + suffix, "const-plus-one"
    if value > 0:
        yield fmt(value - 1) + suffix, "const-minus-one"
    elif "u" not in suffix.lower():
        yield "(-1)", "const-minus-one"


def find_mutants(text):
    tokens = lex(text)
    code = code_braces(tokens)
    skip = set()  # tokens inside static_assert(...) and template argument lists of declarations
    for i, t in enumerate(tokens):
        if t.text == "static_assert" and i + 1 < len(tokens) and tokens[i + 1].text == "(":
            j = matching(tokens, i + 1)
            skip.update(range(i, (j or i) + 1))
    out = []
    paren_depth = 0
    for i, t in enumerate(tokens):
        if t.text in "([":
            paren_depth += 1
        elif t.text in ")]":
            paren_depth = max(0, paren_depth - 1)
        if i in skip:
            continue
        prev = tokens[i - 1].text if i else ""
        if t.kind == "punct" and t.text in SWAPS and spaced(text, t) and prev != "operator":
            if t.text == "+" and "string" in (tokens[i - 1].kind, tokens[i + 1].kind):
                continue  # a concatenation: its minus never builds
            out.append((t.start, t.end, SWAPS[t.text], SWAP_NAMES[t.text]))
        elif t.kind == "number":
            for replacement, name in integer_mutants(t):
                out.append((t.start, t.end, replacement, name))
        elif t.text in ("if", "while") and i + 1 < len(tokens) and tokens[i + 1].text == "(":
            out.extend(condition_mutants(text, tokens, i))
        if code[i] and paren_depth == 0:
            removal = statement_removal(tokens, i)
            if removal:
                out.append(removal)
    return out


def condition_mutants(text, tokens, i):
    close = matching(tokens, i + 1)
    if close is None or close == i + 2:
        return []
    first = i + 2
    depth = 0
    for j in range(i + 2, close):  # an init-statement: the condition is what follows its ';'
        depth += tokens[j].text in "([{"
        depth -= tokens[j].text in ")]}"
        if depth == 0 and tokens[j].text == ";":
            first = j + 1
        if depth == 0 and tokens[j].text == "=" and j >= first:
            return []  # a declaration as the condition: its variable is used in the body
    start, end = tokens[first].start, tokens[close - 1].end
    choices = ["false"] if tokens[i].text == "while" else ["true", "false"]
    return [(start, end, c, "cond-" + c) for c in choices
            if text[start:end] != c]


def statement_removal(tokens, i):
    """An expression statement (a call, an assignment, an increment) or a bare return, break or
    continue starting at token i, as (start, end, "{}", "stmt-removed")."""
    t = tokens[i]
    prev = tokens[i - 1] if i else None
    if prev is None:
        return None
    starts = prev.text in {";", "{", "}", "else"}
    if prev.text == ")":  # the body of an if, for or while without braces
        depth = 0
        for j in range(i - 1, -1, -1):
            depth += tokens[j].text == ")"
            depth -= tokens[j].text == "("
            if depth == 0:
                starts = j > 0 and tokens[j - 1].text in {"if", "for", "while"}
                break
    if prev.text == ":" and i >= 2:  # after a case label
        starts = tokens[i - 2].text == "default" or any(
            tokens[k].text == "case" for k in range(max(0, i - 6), i - 1))
    if not starts:
        return None
    if t.text in {"return", "break", "continue"}:
        if i + 1 < len(tokens) and tokens[i + 1].text == ";":
            return (t.start, tokens[i + 1].end, "{}", "stmt-removed")
        return None
    j = i
    if t.text in {"++", "--"}:
        j = i + 1
    elif t.kind == "ident" and (t.text not in KEYWORDS or t.text == "this"):
        if t.text in NO_REMOVE:
            return None
        while (j + 2 < len(tokens) and tokens[j + 1].text == "::"
               and tokens[j + 2].kind == "ident"):
            j += 2
        nxt = tokens[j + 1].text if j + 1 < len(tokens) else ""
        if nxt not in ASSIGNMENTS | {"(", ".", "->", "[", "++", "--"}:
            return None
    else:
        return None
    depth = 0
    for k in range(j, len(tokens)):
        s = tokens[k].text
        if s in "([{":
            if s == "{" and depth == 0:
                return None  # a block, not an expression statement
            depth += 1
        elif s in ")]}":
            depth -= 1
            if depth < 0:
                return None
        elif s == ";" and depth == 0:
            return (t.start, tokens[k].end, "{}", "stmt-removed")
    return None


def has_inline_code(text):
    return any(code_braces(lex(text)))


# ---------------------------------------------------------------------------------------------
# The mutants of the tree.

def source_files(root, only):
    files = []
    for folder in FOLDERS:
        d = os.path.join(root, "src", folder)
        for name in sorted(os.listdir(d)):
            rel = "src/%s/%s" % (folder, name)
            if not (name.endswith(".cpp") or name.endswith(".h")):
                continue
            if only and not any(rel == o.rstrip("/") or rel.startswith(o.rstrip("/") + "/")
                                for o in only):
                continue
            with open(os.path.join(d, name), encoding="utf-8") as f:
                text = f.read()
            if name.endswith(".h") and not has_inline_code(text):
                continue
            files.append((rel, text))
    return files


def all_mutants(root, only, operators):
    mutants = []
    for rel, text in source_files(root, only):
        for start, end, replacement, op in find_mutants(text):
            if operators and op not in operators:
                continue
            line = text.count("\n", 0, start) + 1
            col = start - (text.rfind("\n", 0, start) + 1) + 1
            mutants.append({
                "id": "%s:%d:%d:%s:%s" % (rel, line, col, op, replacement),
                "file": rel, "folder": rel.split("/")[1], "line": line, "col": col,
                "operator": op, "original": text[start:end], "replacement": replacement,
                "start": start, "end": end})
    return mutants


def sample(mutants, n, rng):
    """n mutants spread over the folders in proportion to their counts, at least one each."""
    by_folder = collections.defaultdict(list)
    for m in mutants:
        by_folder[m["folder"]].append(m)
    total = len(mutants)
    chosen = []
    for folder, ms in by_folder.items():
        k = min(len(ms), max(1, round(n * len(ms) / total)))
        chosen.extend(rng.sample(ms, k))
    rng.shuffle(chosen)
    return chosen


# ---------------------------------------------------------------------------------------------
# The workers.

def hash_file(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def limit_memory():
    os.setpgrp()
    resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))


def run_limited(cmd, timeout, **kwargs):
    """Runs cmd in its own process group; returns (exit code or None on timeout, seconds)."""
    begin = time.monotonic()
    proc = subprocess.Popen(cmd, preexec_fn=limit_memory, **kwargs)
    try:
        rc = proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        rc = None
    return rc, time.monotonic() - begin


class Worker:
    def __init__(self, index, args):
        self.index, self.args = index, args
        self.root = os.path.join(args.scratch, "w%d" % index)
        self.src = os.path.join(self.root, "src")
        self.build = os.path.join(self.root, "build")
        self.tmp = os.path.join(self.root, "tmp")
        self.pending_revert = None
        self.objects = {}
        self.base_seconds = {}

    def prepare(self):
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.src)
        os.makedirs(self.tmp)
        shutil.copytree(self.args.reference, self.src, symlinks=True, dirs_exist_ok=True)
        nice = ["nice", "-n", "10"]
        cfg = nice + ["cmake", "-S", self.src, "-B", self.build, "-G", "Ninja",
                      "-DBUILD_TESTING=ON", "-DCMAKE_BUILD_TYPE=None",
                      "-DCMAKE_CXX_FLAGS=-O1", "-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold",
                      # Test discovery at ctest time: a build is then compile and link only.
                      "-DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST"]
        with open(os.path.join(self.root, "configure.log"), "w") as out:
            if subprocess.call(cfg, stdout=out, stderr=subprocess.STDOUT) != 0:
                raise RuntimeError("worker %d: configure failed, see %s" % (self.index, out.name))
        ok, _ = self.ninja(3600)
        if not ok:
            raise RuntimeError("worker %d: the unmutated tree does not build" % self.index)
        for path in self.object_files():
            self.objects[path] = hash_file(path)
        for name in TEST_BINARIES:
            rc, seconds = self.run_test(name, 600)
            if rc != 0:
                raise RuntimeError("worker %d: %s fails on the unmutated tree" % (self.index, name))
            self.base_seconds[name] = seconds

    def object_files(self):
        for dirpath, _, names in os.walk(self.build):
            for name in names:
                if name.endswith(".o"):
                    yield os.path.join(dirpath, name)

    def ninja(self, timeout, targets=TEST_BINARIES):
        cmd = ["nice", "-n", "10", "ninja", "-C", self.build, "-j", str(self.args.build_jobs)]
        with open(os.path.join(self.root, "build.log"), "w") as out:
            rc, seconds = run_limited(cmd + list(targets), timeout, stdout=out,
                                      stderr=subprocess.STDOUT)
        return rc == 0, seconds

    def run_test(self, name, timeout):
        env = dict(os.environ, TMPDIR=self.tmp, HOME=self.tmp,
                   XDG_CONFIG_HOME=os.path.join(self.tmp, "config"), QT_QPA_PLATFORM="offscreen")
        cwd = os.path.join(self.build, "tests", TEST_FOLDER[name])
        with open(os.path.join(self.root, "test.log"), "w") as out:
            rc, seconds = run_limited([os.path.join(self.build, "bin", name),
                                       "--gtest_fail_fast", "--gtest_brief=1"], timeout,
                                      stdout=out, stderr=subprocess.STDOUT, cwd=cwd, env=env)
        for entry in os.listdir(self.tmp):  # what a mutant's test left behind
            p = os.path.join(self.tmp, entry)
            shutil.rmtree(p, ignore_errors=True) if os.path.isdir(p) else os.remove(p)
        return rc, seconds

    def first_failure(self):
        with open(os.path.join(self.root, "test.log"), errors="replace") as f:
            for line in f:
                if line.startswith("[  FAILED  ]"):
                    return line[12:].strip().split(" ")[0]
        return "(exit status)"

    def revert(self):
        if self.pending_revert:
            rel, text = self.pending_revert
            write_file(os.path.join(self.src, rel), text)  # a new time, so it is rebuilt
            self.pending_revert = None

    def run_mutant(self, m, original):
        if self.pending_revert and self.pending_revert[0] != m["file"]:
            self.revert()
        self.pending_revert = (m["file"], original)
        text = original[:m["start"]] + m["replacement"] + original[m["end"]:]
        write_file(os.path.join(self.src, m["file"]), text)
        binaries = {n: os.stat(os.path.join(self.build, "bin", n)).st_mtime_ns
                    for n in TEST_BINARIES}
        began = time.time_ns()
        result = dict(m, build_s=0.0, test_s=0.0, killer=None, status="survived")
        limit = self.args.timeout or max(20.0, 5 * sum(self.base_seconds.values()))
        differs = False
        # The mutated folder's own tests first, then the other core tests, then the window's and
        # the command line's, whose many objects are rebuilt only for a mutant still alive.
        own = m["folder"] + "_tests"
        rest = [n for n in TEST_BINARIES if n != own and n not in ("app_tests", "cli_tests")]
        for stage in ([own], rest, ["app_tests", "cli_tests"]):
            ok, seconds = self.ninja(self.args.build_timeout, stage)
            result["build_s"] = round(result["build_s"] + seconds, 2)
            if not ok:
                result["status"] = "compile-error"
                return result
            if not differs:
                rebuilt = [p for p in self.object_files() if os.stat(p).st_mtime_ns >= began]
                differs = any(self.objects.get(p) != hash_file(p) for p in rebuilt)
                if not differs:
                    continue  # the binaries hold the original code
            changed = [n for n in stage
                       if os.stat(os.path.join(self.build, "bin", n)).st_mtime_ns != binaries[n]]
            for name in sorted(changed, key=lambda n: self.base_seconds[n]):
                rc, seconds = self.run_test(name, max(limit - result["test_s"], 1.0))
                result["test_s"] = round(result["test_s"] + seconds, 2)
                if rc is None:
                    result["status"], result["killer"] = "timeout", name
                    return result
                if rc != 0:
                    result["status"] = "killed"
                    result["killer"] = "%s:%s" % (name, self.first_failure())
                    return result
        if not differs:
            result["status"] = "equivalent"
        return result


def write_file(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def copy_tree(repo, dest, worktree, rev="HEAD"):
    if worktree:
        top = os.path.abspath(repo)

        def skipped(folder, names):  # build folders and git's own, at the top only
            if os.path.abspath(folder) != top:
                return []
            return [n for n in names if n.startswith("build") or n == ".git"]

        shutil.copytree(repo, dest, symlinks=True, ignore=skipped, dirs_exist_ok=True)
    else:
        archive = subprocess.Popen(["git", "-C", repo, "archive", rev], stdout=subprocess.PIPE)
        subprocess.check_call(["tar", "-x", "-C", dest], stdin=archive.stdout)
        if archive.wait() != 0:
            raise RuntimeError("git archive failed")


# ---------------------------------------------------------------------------------------------
# The report.

STATUSES = ["killed", "timeout", "survived", "equivalent", "compile-error"]


def score(counts):
    detected = counts["killed"] + counts["timeout"]
    judged = detected + counts["survived"]
    return 100.0 * detected / judged if judged else 0.0


def report(results, not_run):
    lines = []
    per_folder = collections.defaultdict(collections.Counter)
    per_op = collections.defaultdict(collections.Counter)
    for r in results:
        per_folder[r["folder"]][r["status"]] += 1
        per_op[r["operator"]][r["status"]] += 1
    total = collections.Counter()
    for c in per_folder.values():
        total.update(c)

    def table(title, groups):
        lines.append("%-16s %6s %7s %7s %8s %10s %8s %7s" % (
            (title, "run") + tuple(s if s != "compile-error" else "no-build" for s in STATUSES)
            + ("score",)))
        for name, c in groups:
            lines.append("%-16s %6d %7d %7d %8d %10d %8d %6.1f%%" % (
                (name, sum(c.values())) + tuple(c[s] for s in STATUSES) + (score(c),)))

    table("folder", sorted(per_folder.items()) + [("all", total)])
    lines.append("")
    table("operator", sorted(per_op.items()))
    lines.append("")
    lines.append("score = (killed + timeout) / (killed + timeout + survived); equivalent = every"
                 " rebuilt object byte for byte the original's")
    if not_run:
        lines.append("%d mutants not run (budget or sample)" % not_run)
    lines.append("")
    lines.append("%-40s %5s %-16s %-14s %s" % ("file", "line", "operator", "status", "change"))
    for r in sorted(results, key=lambda r: (r["file"], r["line"], r["col"], r["operator"])):
        lines.append("%-40s %5d %-16s %-14s %s -> %s%s" % (
            r["file"], r["line"], r["operator"], r["status"], one_line(r["original"]),
            r["replacement"], "  [%s]" % r["killer"] if r.get("killer") else ""))
    return "\n".join(lines) + "\n"


def one_line(s):
    s = " ".join(s.split())
    return s if len(s) <= 60 else s[:57] + "..."


# ---------------------------------------------------------------------------------------------

def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--only", action="append", default=[],
                   help="a folder or file to mutate (src/comp, src/comp/TableBuild.cpp); repeatable")
    p.add_argument("--operator", action="append", default=[], help="only this operator; repeatable")
    p.add_argument("--sample", type=int, help="N mutants drawn across the folders")
    p.add_argument("--budget", type=float, help="minutes after which no new mutant is started")
    p.add_argument("--seed", type=int, default=1, help="of the sample and the order (1)")
    p.add_argument("--jobs", type=int, default=3, help="workers, each its own build (3)")
    p.add_argument("--build-jobs", type=int, default=4, help="ninja -j of each worker (4)")
    p.add_argument("--timeout", type=float,
                   help="seconds of tests per mutant (default 5 x the unmutated run, >= 20)")
    p.add_argument("--build-timeout", type=float, default=900)
    p.add_argument("--scratch", default=os.path.join(tempfile.gettempdir(), "vorn-mutation"),
                   help="the workers' trees and builds")
    p.add_argument("--out", help="folder of the results (SCRATCH/results)")
    p.add_argument("--worktree", action="store_true",
                   help="copy the working tree with its changes instead of HEAD")
    p.add_argument("--rev", default="HEAD", help="the commit to mutate (HEAD)")
    p.add_argument("--resume", action="store_true",
                   help="keep OUT/results.jsonl and skip the mutants in it")
    p.add_argument("--list", action="store_true", help="count the mutants and stop")
    p.add_argument("--repo", default=repo, help=argparse.SUPPRESS)
    args = p.parse_args()
    args.scratch = os.path.abspath(args.scratch)
    out_dir = os.path.abspath(args.out or os.path.join(args.scratch, "results"))
    if out_dir.startswith(os.path.realpath(args.repo) + os.sep) or args.scratch.startswith(
            os.path.realpath(args.repo) + os.sep):
        sys.exit("mutation.py: keep --scratch and --out outside the source tree")

    rng = random.Random(args.seed)
    # One copy of the tree that the mutants are taken from and every worker copies, so a file
    # changed in the working tree meanwhile never mixes with the rest.
    args.reference = os.path.join(args.scratch, "reference")
    shutil.rmtree(args.reference, ignore_errors=True)
    os.makedirs(args.reference)
    copy_tree(args.repo, args.reference, args.worktree, args.rev)
    mutants = all_mutants(args.reference, args.only, set(args.operator))
    if args.list:
        c = collections.Counter((m["folder"], m["operator"]) for m in mutants)
        ops = sorted({m["operator"] for m in mutants})
        print("%-10s %s total" % ("folder", " ".join("%15s" % o for o in ops)))
        for folder in FOLDERS:
            row = [c[(folder, o)] for o in ops]
            print("%-10s %s %5d" % (folder, " ".join("%15d" % v for v in row), sum(row)))
        print("%d mutants in %d files" % (len(mutants), len({m["file"] for m in mutants})))
        return 0
    chosen = sample(mutants, args.sample, rng) if args.sample else rng.sample(mutants, len(mutants))

    os.makedirs(out_dir, exist_ok=True)
    jsonl = os.path.join(out_dir, "results.jsonl")
    results = []
    if args.resume and os.path.exists(jsonl):
        with open(jsonl) as f:
            results = [json.loads(line) for line in f if line.strip()]
        done = {r["id"] for r in results}
        chosen = [m for m in chosen if m["id"] not in done]
    elif os.path.exists(jsonl):
        os.remove(jsonl)

    # Mutants of one file go to one worker in a row, in chunks, so a header is rebuilt once per
    # chunk and the workers end together.
    by_file = collections.OrderedDict()
    for m in chosen:
        by_file.setdefault(m["file"], []).append(m)
    chunks = collections.deque()
    for file, ms in by_file.items():
        for i in range(0, len(ms), 12):
            chunks.append(ms[i:i + 12])
    chunks = collections.deque(rng.sample(list(chunks), len(chunks)))
    originals = {rel: text for rel, text in source_files(args.reference, args.only)}
    total, resumed = len(chosen), len(results)
    lock = threading.Lock()
    deadline = time.monotonic() + args.budget * 60 if args.budget else None
    started = time.monotonic()
    errors = []

    def log(msg):
        with lock:
            print(msg, flush=True)

    def work(index):
        w = Worker(index, args)
        try:
            w.prepare()
        except Exception as e:  # noqa: BLE001 - reported, the other workers go on
            errors.append(str(e))
            log(str(e))
            return
        log("worker %d ready: the tests take %.1f s unmutated" % (index, sum(
            w.base_seconds.values())))
        while True:
            with lock:
                if not chunks or (deadline and time.monotonic() > deadline):
                    return
                chunk = chunks.popleft()
            for m in chunk:
                if deadline and time.monotonic() > deadline:
                    break
                r = w.run_mutant(m, originals[m["file"]])
                for key in ("start", "end"):
                    r.pop(key, None)
                with lock:
                    results.append(r)
                    with open(jsonl, "a") as f:
                        f.write(json.dumps(r, ensure_ascii=False) + "\n")
                    print("[%d/%d %.0fs] %-9s %s:%d %s" % (
                        len(results) - resumed, total, time.monotonic() - started, r["status"],
                        r["file"], r["line"], r["operator"]), flush=True)
            w.revert()

    threads = [threading.Thread(target=work, args=(i,)) for i in range(1, args.jobs + 1)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if errors and not results:
        return 1
    run_ids = {r["id"] for r in results}
    not_run = sum(1 for m in mutants if m["id"] not in run_ids)
    with open(os.path.join(out_dir, "results.json"), "w") as f:
        json.dump(results, f, indent=1, ensure_ascii=False)
    text = report(results, not_run)
    with open(os.path.join(out_dir, "report.txt"), "w") as f:
        f.write(text)
    print("\n".join(text.split("\n\n")[:2]))
    print("results: %s/report.txt, results.json" % out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
