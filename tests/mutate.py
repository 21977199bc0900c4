#!/usr/bin/python3
"""Single faults made from the code, and the suite run on each: a fault the suite does not
notice (a survivor) shows a behaviour no test checks.

    tests/mutate.py --list                       the faults the sources give, one a line
    tests/mutate.py --diff main                  the faults on the lines changed since main
    tests/mutate.py --sample 40 --budget 600     a random sample, for at most ten minutes
    tests/mutate.py --only real_add.h --jobs 8   the faults of one file

The faults come from clang's syntax tree of each source file of the library, the tools
and the programs (Debian's python3-clang, with the flags of build/compile_commands.json),
one operator at a time:
  comparison   < <= > >= == != turned into their neighbour or opposite
  arithmetic   + - * / % << >> & | ^ && || and their assignments, into their counterpart
  constant     an integer literal n into n + 1 (1 into 0)
  statement    an expression statement (a call, an assignment, an increment) deleted
Each fault is applied in a copy of the working tree (the tree itself is never touched),
which is built, and the suite (without its slowest tests) runs until a test fails. A
fault that does not compile is stillborn and counts for nothing.

A fault is named by its file, the function it is in, and the expression before and after
("console/src/real/real_add.h: add_words: a < b -> a <= b"), not by its line, so that
moving code changes no name. tests/equivalent_mutants.tsv gives the faults no input can
show, with the reason, by that name; a listed fault the suite catches, or one the code no
longer gives, is reported so that its line goes. Exits with 1 when a survivor is not
listed there and --fail-on-survivors was given.
"""
import argparse
import json
import os
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOURCE_ROOTS = ("console/src", "tools", "exercises")
# Not the product: the generator of random input lines for the cross-checks and soak runs,
# whose faults change only which lines are made.
LEFT_OUT = ("tools/real6/random_lines",)
EQUIVALENTS = ROOT / "tests/equivalent_mutants.tsv"
QUICK_EXCLUDE = "Gigabyte|^package\\.|^mutation\\."

COMPARISON = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
ARITHMETIC = {"+": "-", "-": "+", "*": "/", "/": "*", "%": "/", "<<": ">>", ">>": "<<", "&": "|", "|": "&",
              "^": "|", "&&": "||", "||": "&&", "+=": "-=", "-=": "+=", "*=": "/=", "/=": "*=", "<<=": ">>=",
              ">>=": "<<=", "&=": "|=", "|=": "&=", "^=": "|="}
ASSIGNMENTS = {"=", "+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^="}


@dataclass(frozen=True)
class Mutant:
    file: str  # relative to the tree
    start: int  # byte offsets of the replaced text
    end: int
    replacement: str
    operator: str  # comparison, arithmetic, constant, statement
    line: int
    name: str  # file: function: before -> after

    def apply(self, data):
        return data[:self.start] + self.replacement.encode() + data[self.end:]


def squeeze(text):
    return " ".join(text.split())


def load_clang():
    import clang.cindex as cindex
    if cindex.Config.loaded:
        return cindex
    for candidate in sorted(Path("/usr/lib").glob("*/libclang-*.so.1")) + sorted(Path("/usr/lib").glob("llvm-*/lib/libclang.so.1")):
        cindex.Config.set_library_file(str(candidate))
        break
    return cindex


def compile_flags(build):
    """Each source file's flags from the build's compile_commands.json, without the
    output, the input and the dependency files."""
    flags = {}
    for entry in json.loads((build / "compile_commands.json").read_text()):
        words = shlex.split(entry["command"])[1:]
        kept, skip = [], False
        for w in words:
            if skip:
                skip = False
            elif w in ("-o", "-c", "-MF", "-MT", "-MQ"):
                skip = True
            elif w != entry["file"] and not w.startswith("-W"):
                kept.append(w)
        flags[str(Path(entry["file"]).resolve())] = kept
    return flags


def generate(tree, flags, only=()):
    """Every mutant of the source files under tree, in a stable order."""
    cindex = load_clang()
    K = cindex.CursorKind
    sources = {str((tree / r).resolve()) for root in SOURCE_ROOTS for r in
               [p.relative_to(tree) for p in (tree / root).rglob("*") if p.suffix in (".cpp", ".h")]
               if not str(r).startswith(LEFT_OUT)}
    index = cindex.Index.create()
    found = {}
    texts = {}

    def text_of(path):
        if path not in texts:
            texts[path] = Path(path).read_bytes()
        return texts[path]

    def add(path, start, end, replacement, operator, cursor, before_extent):
        rel = str(Path(path).relative_to(tree))
        if only and not any(o in rel for o in only):
            return
        b0, b1 = before_extent.start.offset, max(before_extent.end.offset, end)
        data = text_of(path)
        before = data[b0:b1].decode("utf-8", "replace")
        after = (data[b0:start] + replacement.encode() + data[end:b1]).decode("utf-8", "replace")
        function = enclosing_function(parents_now[0])
        name = f"{rel}: {function}: {squeeze(before)} -> {squeeze(after) or '(deleted)'}"
        found[(rel, start, end, replacement)] = Mutant(rel, start, end, replacement, operator, cursor.extent.start.line, name)

    statement_holders = (K.COMPOUND_STMT, K.IF_STMT, K.FOR_STMT, K.WHILE_STMT, K.DO_STMT, K.CASE_STMT, K.DEFAULT_STMT)
    functions = (K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR, K.FUNCTION_TEMPLATE)
    parents_now = [()]

    def enclosing_function(parents):
        names = [p.spelling for p in parents if p.kind in functions]
        return names[-1] if names else "(file scope)"

    for unit in sorted(p for p in sources if p.endswith(".cpp") and p in flags):
        tu = index.parse(unit, args=flags[unit])
        for cursor, parents in walk(tu.cursor, (), sources):
            parents_now[0] = parents
            location = cursor.location
            if location.file is None or str(Path(location.file.name).resolve()) not in sources:
                continue
            path = str(Path(location.file.name).resolve())
            if cursor.kind in (K.BINARY_OPERATOR, K.COMPOUND_ASSIGNMENT_OPERATOR):
                children = list(cursor.get_children())
                if len(children) != 2:
                    continue
                between = [t for t in cursor.get_tokens() if t.extent.start.offset >= children[0].extent.end.offset
                           and t.extent.end.offset <= children[1].extent.start.offset]
                if len(between) != 1:
                    continue
                token = between[0]
                op = token.spelling
                if op in COMPARISON:
                    add(path, token.extent.start.offset, token.extent.end.offset, COMPARISON[op], "comparison", cursor, cursor.extent)
                elif op in ARITHMETIC:
                    add(path, token.extent.start.offset, token.extent.end.offset, ARITHMETIC[op], "arithmetic", cursor, cursor.extent)
            elif cursor.kind == K.INTEGER_LITERAL:
                tokens = list(cursor.get_tokens())
                if len(tokens) != 1:
                    continue
                spelling = tokens[0].spelling
                m = re.fullmatch(r"(0[xX][0-9a-fA-F']+|[0-9']+)([uUlL]*)", spelling)
                if not m:
                    continue
                value = int(m.group(1).replace("'", ""), 0) if not re.fullmatch(r"0[0-7']+", m.group(1)) else int(m.group(1).replace("'", ""), 8)
                new = "0" if value == 1 else hex(value + 1) if m.group(1)[:2] in ("0x", "0X") else str(value + 1)
                add(path, tokens[0].extent.start.offset, tokens[0].extent.end.offset, new + m.group(2), "constant", cursor,
                    context_of(cursor, parents))
            elif cursor.kind in statement_holders:
                for statement in cursor.get_children():
                    if deletable(statement, K):
                        start, end = statement.extent.start.offset, statement.extent.end.offset
                        data = text_of(path)
                        semicolon = data.find(b";", end)
                        if semicolon < 0 or data[end:semicolon].strip():
                            continue  # a condition or the step of a loop, not a statement of its own
                        # The expression goes and its semicolon stays: an empty statement, also
                        # where the statement is the body of an if or a loop.
                        add(path, start, end, "", "statement", statement, statement.extent)
    return sorted(found.values(), key=lambda m: (m.file, m.start, m.replacement))


def walk(cursor, parents, sources):
    """Every cursor below this one, with its ancestors, nearest last; of the translation
    unit's declarations only those in the sources (not the system's headers)."""
    for child in cursor.get_children():
        if not parents and (child.location.file is None or
                            str(Path(child.location.file.name).resolve()) not in sources):
            continue
        yield child, parents
        yield from walk(child, parents + (child,), sources)


def context_of(cursor, parents):
    """The extent that names a constant: its nearest ancestor that holds more than the
    literal itself, where that is within one line."""
    own = cursor.extent
    for parent in reversed(parents[:-1] if parents and parents[-1] == cursor else parents):
        e = parent.extent
        if (e.start.offset, e.end.offset) != (own.start.offset, own.end.offset):
            return e if e.start.line == e.end.line else own
    return own


def deletable(statement, K):
    """An expression statement whose deletion still compiles as often as not: a call, an
    assignment, an increment or decrement."""
    if statement.kind in (K.CALL_EXPR, K.CXX_METHOD):
        return True
    if statement.kind == K.COMPOUND_ASSIGNMENT_OPERATOR:
        return True
    if statement.kind == K.BINARY_OPERATOR:
        children = list(statement.get_children())
        tokens = [t.spelling for t in statement.get_tokens()
                  if children and t.extent.start.offset >= children[0].extent.end.offset
                  and t.extent.end.offset <= children[-1].extent.start.offset]
        return len(tokens) == 1 and tokens[0] == "="
    if statement.kind == K.UNARY_OPERATOR:
        return any(t.spelling in ("++", "--") for t in statement.get_tokens())
    return False


def changed_lines(base):
    """The lines of each file that the change since base adds or alters, or None when
    git cannot tell (a shallow clone without base)."""
    diff = subprocess.run(["git", "-C", ROOT, "diff", "-U0", base, "--", *SOURCE_ROOTS], capture_output=True, text=True)
    return lines_of_diff(diff.stdout) if diff.returncode == 0 else None


def lines_of_diff(diff):
    lines, current = {}, None
    for line in diff.splitlines():
        if line.startswith("+++ "):
            current = line[6:] if line.startswith("+++ b/") else None
        elif line.startswith("@@") and current:
            m = re.search(r"\+(\d+)(?:,(\d+))?", line)
            first, count = int(m.group(1)), int(m.group(2) or 1)
            lines.setdefault(current, set()).update(range(first, first + count))
    return lines


def read_equivalents():
    listed = {}
    if EQUIVALENTS.exists():
        for line in EQUIVALENTS.read_text().splitlines():
            if line.strip() and not line.startswith("#"):
                name, _, reason = line.partition("\t")
                listed[name] = reason
    return listed


def run(command, cwd, timeout=None):
    return subprocess.run([str(c) for c in command], cwd=cwd, capture_output=True, text=True, timeout=timeout)


class Copy:
    """A copy of the working tree with its own build."""

    def __init__(self, jobs):
        self.dir = Path(tempfile.mkdtemp(prefix="mutants-"))
        self.tree, self.build, self.jobs = self.dir / "tree", self.dir / "build", str(jobs)
        files = subprocess.run(["git", "-C", ROOT, "ls-files", "-co", "--exclude-standard", "-z"],
                               capture_output=True, check=True).stdout.decode().split("\0")
        for f in filter(None, files):
            if (ROOT / f).is_file():
                (self.tree / f).parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(ROOT / f, self.tree / f)

    def configure(self):
        done = run(["cmake", "-S", self.tree, "-B", self.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", "-DCONSOLE_BUILD_BENCHMARKS=OFF"], self.tree)
        if done.returncode != 0:
            sys.exit("the copy does not configure:\n" + done.stdout + done.stderr)

    def built(self):
        return run(["cmake", "--build", self.build, "-j", self.jobs], self.tree).returncode == 0

    def passes(self, timeout):
        """Whether the quick suite passes; it stops at the first failing test."""
        tested = run(["ctest", "-j", self.jobs, "--timeout", str(timeout), "--stop-on-failure", "-E", QUICK_EXCLUDE],
                     self.build)
        return tested.returncode == 0

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    parser.add_argument("--diff", metavar="BASE", help="only the mutants on lines changed since BASE; with --sample, "
                        "a sample of all of them when the change touches none")
    parser.add_argument("--only", nargs="*", default=[], help="only files whose path holds one of these words")
    parser.add_argument("--sample", type=int, help="a random sample of this many")
    parser.add_argument("--seed", help="the sample's seed (the commit checked out)")
    parser.add_argument("--budget", type=float, help="seconds of mutants after the copy is built: no more is started after")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--timeout", type=int, default=60, help="seconds a test may take (%(default)s)")
    parser.add_argument("--fail-on-survivors", action="store_true")
    parser.add_argument("--suite-passed", action="store_true",
                        help="skip the run of the suite without a mutant (CI has just run it on this tree)")
    args = parser.parse_args()
    started = time.time()

    copy = Copy(args.jobs)
    try:
        copy.configure()
        mutants = generate(copy.tree, compile_flags(copy.build), args.only)
        everything = len(mutants)
        scope = "all"
        if args.diff:
            lines = changed_lines(args.diff)
            touched = [m for m in mutants if lines is not None and m.line in lines.get(m.file, ())]
            if touched or args.sample is None:
                mutants, scope = touched, f"on the lines changed since {args.diff}"
            else:
                scope = f"a sample: {'no change since ' + args.diff if lines is not None else args.diff + ' is unknown'}"
        if args.sample is not None and args.sample < len(mutants):
            seed = args.seed or subprocess.run(["git", "-C", ROOT, "rev-parse", "HEAD"], capture_output=True, text=True).stdout
            mutants = random.Random(seed).sample(mutants, args.sample)
        listed = read_equivalents()
        if args.list:
            for m in mutants:
                print(f"{m.operator}\t{m.file}:{m.line}\t{m.name}")
            counts = {}
            for m in mutants:
                counts[m.operator] = counts.get(m.operator, 0) + 1
            print(f"{len(mutants)} mutants of {everything}: " + ", ".join(f"{n} {k}" for k, n in sorted(counts.items())))
            stale = sorted(set(listed) - {m.name for m in generate(copy.tree, compile_flags(copy.build))}) if not args.only else []
            for name in stale:
                print(f"listed as equivalent but no longer made: {name}")
            return 1 if stale else 0
        print(f"{len(mutants)} mutants of the {everything} the sources give ({scope}); building the copy", flush=True)
        if not copy.built() or not (args.suite_passed or copy.passes(args.timeout)):
            sys.exit("the copy does not build or its suite does not pass without a mutant")
        started = time.time()
        results = {"killed": [], "survived": [], "stillborn": [], "equivalent": [], "not run": []}
        for i, m in enumerate(mutants):
            if args.budget is not None and time.time() - started > args.budget:
                results["not run"] = mutants[i:]
                break
            path = copy.tree / m.file
            original = path.read_bytes()
            path.write_bytes(m.apply(original))
            try:
                if not copy.built():
                    outcome = "stillborn"
                elif copy.passes(args.timeout):
                    outcome = "equivalent" if m.name in listed else "survived"
                else:
                    outcome = "killed"
            finally:
                path.write_bytes(original)
                os.utime(path)
            if outcome == "killed" and m.name in listed:
                print(f"  listed as equivalent, but caught: {m.name}")
            results[outcome].append(m)
            print(f"{outcome:10} {m.file}:{m.line}  {m.name}", flush=True)
        copy.built()
    finally:
        copy.remove()

    print()
    print(f"{len(mutants)} mutants in {time.time() - started:.0f} s after the copy's build: " +
          ", ".join(f"{len(v)} {k}" for k, v in results.items()))
    for m in results["survived"]:
        print(f"SURVIVED {m.file}:{m.line}  {m.name}")
    return 1 if results["survived"] and args.fail_on_survivors else 0


if __name__ == "__main__":
    sys.exit(main())
