#!/usr/bin/env python3
"""Plants the faults that tests/mutate.py cannot make from the code, one at a time, and
runs the suite on each: the paths of signals and of the host's failures (an errno mapped
to another error, a signal's handler set otherwise, an interrupted call, a wait for the
wrong event), whose faults are names and events swapped rather than an operator turned.
Every other fault of the sources comes from tests/mutate.py.

    tests/plant_faults.py                 every fault, in parallel copies of the tree
    tests/plant_faults.py --check         only report the faults whose text has moved away
    tests/plant_faults.py --only WORD...  the faults whose file or description holds a word
    tests/plant_faults.py --copies 2 --jobs 4 --keep

Works in copies of the working tree in a temporary folder (the tree itself is never
touched): builds each copy once, checks that the suite passes, then each copy takes
faults from a common queue: it replaces one piece of text, rebuilds, runs ctest (without
the slow packaging tests), and puts the text back. A fault that passes the quick run is
run again with the whole suite before it counts as a survivor; in either run, a test
that fails and then passes when run again failed by chance, and is named. Prints a line
per fault, then per file what was planted, caught, equivalent and survived, and the
totals; exits with 1 when a fault survived that the list below gives no reason for, or
when a fault's text is stale.

Each fault names its file by name, found anywhere under console/, tools/ or exercises/,
and a piece of its code matched token by token, whatever the spaces and line breaks
between them, that occurs exactly once in that file: moving the code, to another place or
another folder, re-indenting or re-wrapping it changes no row. A piece that is no longer
there once is reported as STALE with the lines of the file that come closest. A source
file of the platform layer with no fault and no reason in UNPLANTED is reported too.

A survivor ends one of two ways: a test that catches it, or a line in EQUIVALENT that
says why no input can show it.
"""
import argparse
import difflib
import os
import queue
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import threading

# (file, before, after, what the fault does)
FAULTS = [
    # The platform file: the error table, the retries, the signals.
    ('platform_linux.cpp', 'limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;',
     'limit.rlim_cur == RLIM_INFINITY) return 0;', 'an unlimited stack taken as no room'),
    ('platform_linux.cpp', 'fault.sa_flags = SA_SIGINFO | SA_NODEFER;',
     'fault.sa_flags = SA_SIGINFO;', 'a division fault inside the end of another ending the process by the signal'),
    ('platform_linux.cpp', 'const bool came_in = !noted_before && !policy.noted().none();',
     'const bool came_in = false;', 'a break held since a wait that gave way lets the read wait for a line that never comes'),
    ('platform_linux.cpp', 'case EIO: return error_code::device_failure;',
     'case EIO: return error_code::general_failure;', 'EIO reported as 31'),
    ('platform_linux.cpp', 'case EBADF: return error_code::invalid_handle;',
     'case EBADF: return error_code::general_failure;', 'EBADF reported as 31'),
    ('platform_linux.cpp', 'case ENOSPC:\n', '', 'ENOSPC reported as 31'),
    ('platform_linux.cpp', 'case EPIPE:\n', '', 'EPIPE reported as 31'),
    ('platform_linux.cpp', 'if (!passing(errno)) return {0, error_of(errno)};',
     'if (errno != EAGAIN && errno != EWOULDBLOCK) return {0, error_of(errno)};', 'an interrupted read failing'),
    ('platform_linux.cpp', 'if (!passing(errno)) return {done, error_of(errno)};',
     'if (errno != EAGAIN && errno != EWOULDBLOCK) return {done, error_of(errno)};', 'an interrupted write failing'),
    ('platform_linux.cpp', 'if (!passing(errno)) return {0, error_of(errno)};',
     'if (errno != EINTR) return {0, error_of(errno)};', 'a non-blocking input failing instead of waited for'),
    ('platform_linux.cpp', 'if (!passing(errno)) return {done, error_of(errno)};',
     'if (errno != EINTR) return {done, error_of(errno)};', 'a non-blocking output failing instead of waited for'),
    ('platform_linux.cpp', '        if (wait_for(fd, events)) return way::go;\n',
     '        return way::go;\n', 'a handle that is not ready tried again and again'),
    ('platform_linux.cpp', '    pollfd p{fd, events, 0};\n    policy.enter_wait();',
     '    pollfd p{fd, POLLIN, 0};\n    policy.enter_wait();', 'output waited for as though it were input'),
    ('platform_linux.cpp', 'done = static_cast<std::uint16_t>(done + n);',
     'done = static_cast<std::uint16_t>(done + 1);', 'a short write counted as one byte'),
    ('platform_linux.cpp', 'if (n == 0) return {done, error_code::disk_full};',
     'if (n == 0) continue;', 'a write that takes nothing tried for ever'),
    ('platform_linux.cpp', 'if (n == 0) return {done, error_code::disk_full};',
     'if (n == 0) return {done, error_code::none};', 'a write that takes nothing taken as done'),
    ('platform_linux.cpp', 'if (info->si_code <= 0 && info->si_pid != getpid()) arrive(signal_number);',
     'if (info->si_code <= 0) arrive(signal_number);', "a broken pipe's own SIGPIPE ending the program"),
    ('platform_linux.cpp', 'action.sa_flags = SA_SIGINFO;\n    sigfillset(&action.sa_mask);',
     'action.sa_flags = SA_SIGINFO;\n    sigemptyset(&action.sa_mask);', 'signal handlers open to other signals'),
    ('platform_linux.cpp', 'if (tcgetattr(fd, &settings) != 0) return errno == EIO;',
     'if (tcgetattr(fd, &settings) != 0) return true;', 'a pipe at its end taken for a hung-up terminal'),
    ('platform_linux.cpp', 'const bool taken = sigismember(&noted_set, SIGHUP) && hung_up(fd);',
     'const bool taken = false;', 'a closed terminal read as the end of the input'),
    ('platform_linux.cpp', 'const bool taken = sigismember(&noted_set, SIGHUP) && hung_up(fd);',
     'const bool taken = hung_up(fd);', 'a closed terminal ending a program that ignores SIGHUP'),
    ('platform_linux.cpp', 'if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);',
     '', 'a signal in the end at a slow terminal waited past'),
    ('platform_linux.cpp', 'return (info->si_code == SI_TKILL || info->si_code == SI_USER) && info->si_pid == getpid();',
     'return false;', 'a SIGFPE raised by the program itself killing it'),
    ('platform_linux.cpp', '        if (ignored_at_start(signal_number)) continue;\n',
     '', 'a signal ignored at start taken over'),
    ('platform_linux.cpp', 'if (signal_number == SIGINT) _exit(interrupt_exit_code);',
     'if (signal_number == SIGINT) _exit(254);', 'a second break ending with 254'),
    ('platform_linux.cpp', 'info->si_code == FPE_INTDIV ||',
     'info->si_code == -1 ||', 'a division by zero not taken for the division fault'),
    ('platform_linux.cpp', '!S_ISCHR(info.st_mode)', 'S_ISCHR(info.st_mode)', 'files taken for devices'),
    ('platform_linux.cpp', 'return isatty(handle) ? handle_kind::terminal : handle_kind::device;',
     'return handle_kind::device;', 'a terminal taken for another device'),
    ('platform_linux.cpp', 'case ENXIO:\n', '', 'ENXIO reported as 31'),
    ('platform_linux.cpp', 'case EACCES:\n', '', 'EACCES reported as 31'),
    ('platform_linux.cpp', 'return ready_now(fd, events) ? way::go : way::give_up;',
     'return way::go;', 'a program ending by a signal waiting for a reader that never reads'),
    ('platform_linux.cpp', 'return taken.interrupt ? host_signal::interrupt_key : host_signal::request_to_end;',
     'return host_signal::request_to_end;', 'a break ending like a request to end'),
    # The signal policy: what a signal does, given what the program is doing.
    ('signal_policy.h', 'return (old & (held_bit | ending_bit)) == 0 ? arrival::end_at_once : arrival::drop;',
     'return arrival::drop;', 'a second break no longer ending at once'),
    ('signal_policy.h', 'if (ending && waiting) return arrival::end_at_once;',
     '', 'a signal while the end waits noted instead of ending it'),
    ('signal_policy.h', 'return kind == transfer_kind::read ? transfer_rule::stop : transfer_rule::only_now_or_stop;',
     'return transfer_rule::only_now_or_stop;', 'a read after a break waiting for a line'),
    ('signal_policy.h', 'if (noted) return transfer_rule::only_now_or_end;', '', 'a signal in the end waited past'),
    ('signal_policy.h', 'if ((old & ending_bit) != 0 || s.none()) return {};',
     'if (s.none()) return {};', 'a signal taken in the end sequence'),
    # The program frame: the signals it is given and the end sequence they start.
    ('start_program.cpp', '+ 512', '+ 511', 'the stack reserve one byte smaller'),
    ('start_program.cpp', 'case platform::host_signal::interrupt_key: end_program(user_break_exit_code, false, 0);',
     'case platform::host_signal::interrupt_key: end_program(254, false, 0);', 'a user break ending with 254'),
    ('start_program.cpp', 'output_stream.buffer_pos != 0',
     'output_stream.buffer_pos > 1', 'a request to end losing a single pending byte'),
    ('start_program.cpp', '    if (output_stream.mode == mode_output && output_stream.buffer_pos != 0) output_stream.in_out_op(output_stream);\n',
     '', 'a request to end losing the pending output'),
    ('start_program.cpp', 'case platform::host_signal::interrupt_key: end_program(user_break_exit_code, false, 0);',
     'case platform::host_signal::interrupt_key: platform::end_process(user_break_exit_code);', 'a user break skipping the exit procedure'),
    ('start_program.cpp', 'no_line_offset = 0xFFFF',
     'no_line_offset = 0xFFFE', "the division fault's report at another offset"),
    ('start_program.cpp', 'program_internal::end_program(error_number(error_code::zero_divisor), true, no_line_offset);',
     'platform::end_process(error_number(error_code::zero_divisor));', 'the division fault skipping the end sequence'),
    ('start_program.cpp', 'run_error(error_code::stack_overflow, where);',
     'run_error(error_code::real_overflow, where);', 'a stack overflow reported as 205'),
    ('start_program.cpp', '    if (program_ending) return;\n    switch',
     '    switch', 'a break in the end sequence starting it again'),
    # The end of a statement: a break taken there.
    ('check_io.cpp', '    program_internal::act_on_signal();\n', '', 'a break not taken at the end of a statement'),
    ('check_io.cpp', 'if (io_result != error_code::none) run_error',
     'if (error_number(io_result) > 101) run_error', 'failures below 102 not reported'),
    # The tool on non-blocking standard streams, interrupted reads and writes.
    ('host_io.h', 'pollfd ready{fd, POLLIN, 0};',
     'pollfd ready{fd, POLLOUT, 0};', 'the tool waiting for the wrong event on non-blocking input'),
    ('host_io.h', 'pollfd ready{fd, POLLOUT, 0};',
     'pollfd ready{fd, POLLIN, 0};', 'the tool waiting for the wrong event on non-blocking output'),
    ('lines.cpp', '        if (errno == EINTR) continue;\n', '', "the tool's interrupted read failing"),
    ('lines.cpp', '        wait_until_readable(STDIN_FILENO);\n', '', 'the tool spinning on non-blocking input'),
    ('output.cpp', '    if (failed) return false;\n', '', 'the tool writing again after a failed write'),
    ('output.cpp', '            wait_until_writable(STDOUT_FILENO);\n', '', 'the tool spinning on non-blocking output'),
    ('output.cpp', '} else if (n < 0 && errno == EINTR) {\n            continue;',
     '} else if (n < 0 && errno == EINTR + 1000) {\n            continue;', "the tool's interrupted write failing"),
]

# Faults that no input can show, and why. A fault listed here that the suite catches is
# reported, so that its reason goes.
EQUIVALENT = {
    'the tool writing again after a failed write':
        'every caller stops at the first failed hand-over and ends the tool, so none comes back to write again',
    'signal handlers open to other signals':
        "the noted signals' handler only reads and sets flags of sig_atomic_t; a second signal taken in the middle of it leaves the flags, and the end, as the two one after the other do in one order or the other, and the system picks the order of two signals that come together itself: no sequence of signals tells them apart",
    'a break in the end sequence starting it again':
        "once the end has begun (end_program calls platform::begin_end) the platform hands over no signal, so the program layer's own test is a second guard that no input can reach",
}

# Source files with no fault, and why.
UNPLANTED = {
    "platform_web.cpp": "built only by the web preset; this sweep builds and tests the Linux edition",
    "platform_win32.cpp": "built only by the Windows preset; this sweep builds and tests the Linux edition",
    "platform.h": "declarations only: a change there fails the build",
}

SOURCE_ROOTS = ("console", "tools", "exercises")
SWEPT_ROOTS = ("console/src/platform",)  # every source file here has a fault or a reason
WARNINGS = "-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow"
QUICK_EXCLUDE = "Gigabyte|^package\\."  # the packaging tests build the tree again: only for survivors
FULL_EXCLUDE = "Gigabyte"

# A fault can make a program write without end, and a test that ctest stops early leaves
# its files: they go into the copy's own temporary folder, none larger than this.
FILE_SIZE_LIMIT = 256 << 20


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def run(command, cwd, env=None, preexec_fn=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          errors="replace", env=env, preexec_fn=preexec_fn)


def source_files(root):
    found = {}
    for top in SOURCE_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    found.setdefault(name, []).append(os.path.join(folder, name))
    return found


def pattern_of(code):
    """A piece of code as a pattern of its tokens, any spacing between them."""
    tokens = re.findall(r"\w+|[^\w\s]", code)
    return re.compile(r"\s*".join(re.escape(t) for t in tokens))


def occurrences(text, code):
    return [m.span() for m in pattern_of(code).finditer(text)] if code.strip() else []


def find_file(files, name):
    paths = files.get(name, [])
    return paths[0] if len(paths) == 1 else None


def stale_reason(files, name, before):
    """Why a fault cannot be planted, or None; with the lines that come closest."""
    paths = files.get(name, [])
    if len(paths) != 1:
        return f"{len(paths)} files are named {name}"
    text = open(paths[0], encoding="utf-8").read()
    n = len(occurrences(text, before))
    if n == 1:
        return None
    first = before.strip().splitlines()[0] if before.strip() else before
    if n > 1:
        return f"the text occurs {n} times: make it longer ({first!r})"
    lines = [line.strip() for line in text.splitlines()]
    close = difflib.get_close_matches(first.strip(), lines, n=2, cutoff=0.5)
    hint = "; closest: " + " | ".join(repr(c) for c in close) if close else "; nothing close"
    return f"the text is gone ({first!r}){hint}"


def failed_tests(ctest_output):
    return re.findall(r"^\s*\d+ - (\S+)", ctest_output, re.MULTILINE)


class Copy:
    """One copy of the tree with its own build, its own temporary folder and its own ctest."""

    def __init__(self, work, index, source_list, source, jobs):
        self.root = os.path.join(work, f"copy{index}")
        self.tree = os.path.join(self.root, "src")
        self.build = os.path.join(self.root, "build")
        self.scratch = os.path.join(self.root, "tmp")
        self.jobs = jobs
        os.makedirs(self.scratch)
        for name in source_list:
            os.makedirs(os.path.dirname(os.path.join(self.tree, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(self.tree, name))
        self.files = source_files(self.tree)

    def configure(self):
        done = run(["cmake", "-S", self.tree, "-B", self.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DCMAKE_CXX_FLAGS=" + WARNINGS], self.root)
        return done.returncode == 0, done.stdout

    def build_and_test(self, exclude):
        built = run(["cmake", "--build", self.build, "-j", str(self.jobs)], self.root)
        if built.returncode != 0:
            return None, built.stdout
        shutil.rmtree(self.scratch)
        os.makedirs(self.scratch)
        ctest = ["ctest", "-j", str(self.jobs), "--timeout", "120", "--stop-on-failure", "-E", exclude]
        tested = run(ctest, self.build, env=dict(os.environ, TMPDIR=self.scratch), preexec_fn=limit_file_size)
        return tested.returncode == 0, tested.stdout

    def rerun(self, tests):
        """Runs these tests once more: a test that fails without a fault and then passes
        is a flaky one, to be named and mended, not a reason to stop."""
        # A parameterised test's name goes on after a blank with its parameter.
        names = "^(" + "|".join(re.escape(t) for t in tests) + ")( |$)"
        tested = run(["ctest", "-j", str(self.jobs), "--timeout", "120", "-R", names], self.build,
                     env=dict(os.environ, TMPDIR=self.scratch), preexec_fn=limit_file_size)
        return tested.returncode == 0 and bool(tests), tested.stdout

    def plant(self, fault):
        """Plants the fault, runs the suite, takes the fault out; returns the outcome."""
        name, before, after, what = fault
        path = find_file(self.files, name)
        text = open(path, encoding="utf-8").read()
        (start, end), = occurrences(text, before)
        open(path, "w", encoding="utf-8").write(text[:start] + after + text[end:])
        flaky = []
        try:
            passed, output = self.build_and_test(QUICK_EXCLUDE)
            if passed is False:
                # A fault fails its tests every time; a test that passes when run again
                # failed by chance, and the fault is judged on the whole suite instead.
                caught_by = failed_tests(output)
                again, _ = self.rerun(caught_by)
                if again:
                    flaky = caught_by
                    passed = True
            if passed:
                passed, output = self.build_and_test(FULL_EXCLUDE)
                # The same for the whole suite: the packaging tests build the tree again
                # and are the first to run out of time on a busy machine.
                if passed is False:
                    caught_by = failed_tests(output)
                    again, _ = self.rerun(caught_by)
                    if again:
                        flaky += caught_by
                        passed = True
        finally:
            open(path, "w", encoding="utf-8").write(text)
        note = f" (failed by chance first: {', '.join(flaky)})" if flaky else ""
        if passed is None:
            return "no build", ""
        if passed:
            return "survived", note
        return "caught", (", ".join(failed_tests(output)[:3]) or "the suite") + note


def unplanted_files(files, faults):
    planted = {f[0] for f in faults}
    missing = []
    for name, paths in sorted(files.items()):
        in_sweep = any(os.sep + root + os.sep in os.sep + os.path.relpath(p, start=ROOT) for p in paths
                       for root in SWEPT_ROOTS)
        if in_sweep and name not in planted and not UNPLANTED.get(name):
            missing.append(name)
    return missing


ROOT = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=os.path.dirname(os.path.abspath(__file__)),
                      stdout=subprocess.PIPE, text=True, check=True).stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", nargs="*", help="plant only the faults whose file or description holds one of these")
    parser.add_argument("--keep", action="store_true", help="keep the temporary copies")
    parser.add_argument("--copies", type=int, default=3, help="copies of the tree that plant faults side by side (3)")
    parser.add_argument("--jobs", type=int, default=4, help="build and ctest jobs in each copy (4)")
    parser.add_argument("--check", action="store_true", help="only list the faults whose text is no longer there once")
    args = parser.parse_args()

    files = source_files(ROOT)
    stale = [(f, why) for f in FAULTS if (why := stale_reason(files, f[0], f[1]))]
    for (name, _, _, what), why in stale:
        print(f"STALE      {name}: {what}: {why}")
    unlisted = [what for what in EQUIVALENT if what not in {f[3] for f in FAULTS}]
    for what in unlisted:
        print(f"UNUSED     an equivalence names no fault: {what}")
    missing = unplanted_files(files, FAULTS)
    for name in missing:
        print(f"NO FAULT   {name}: plant faults in it, or say in UNPLANTED why not")
    if args.check:
        print(f"{len(FAULTS)} faults in {len({f[0] for f in FAULTS})} files; {len(stale)} stale")
        sys.exit(1 if stale or unlisted else 0)

    chosen = [f for f in FAULTS if f not in [s[0] for s in stale] and
              (not args.only or any(word in f[0] or word in f[3] for word in args.only))]
    work = tempfile.mkdtemp(prefix="plant-faults-")
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=ROOT,
                            stdout=subprocess.PIPE, check=True).stdout.split(b"\0")
    source_list = [n.decode() for n in listed if n and os.path.exists(os.path.join(ROOT, n.decode()))]
    copies = [Copy(work, i, source_list, ROOT, args.jobs) for i in range(max(1, min(args.copies, len(chosen) or 1)))]

    def prepare(copy, results, index):
        ok, output = copy.configure()
        if ok:
            passed, output = copy.build_and_test(FULL_EXCLUDE if index == 0 else QUICK_EXCLUDE)
            if passed is False:
                flaky = failed_tests(output)
                passed, output = copy.rerun(flaky)
                if passed:
                    print(f"FLAKY      without a fault, passed when run again: {', '.join(flaky)}", flush=True)
            ok = bool(passed)
        results[index] = (ok, output)

    results = [None] * len(copies)
    threads = [threading.Thread(target=prepare, args=(c, results, i)) for i, c in enumerate(copies)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for ok, output in results:
        if not ok:
            sys.exit("the suite does not pass without a planted fault:\n" + output[-3000:])

    todo = queue.Queue()
    for fault in chosen:
        todo.put(fault)
    outcomes = {}
    lock = threading.Lock()

    def work_on(copy):
        while True:
            try:
                fault = todo.get_nowait()
            except queue.Empty:
                return
            outcome, by = copy.plant(fault)
            name, _, _, what = fault
            if outcome == "survived" and what in EQUIVALENT:
                outcome = "equivalent"
            with lock:
                outcomes[fault] = outcome
                line = {"caught": f"caught     {name}: {what} -- by {by}",
                        "equivalent": f"equivalent {name}: {what} -- {EQUIVALENT.get(what)}",
                        "survived": f"SURVIVED   {name}: {what}{by}",
                        "no build": f"NO BUILD   {name}: {what}"}[outcome]
                if outcome == "caught" and what in EQUIVALENT:
                    line += " (listed as equivalent: its reason must go)"
                print(line, flush=True)

    threads = [threading.Thread(target=work_on, args=(c,)) for c in copies]
    for t in threads:
        t.start()
    for t in threads:
        t.join()

    if args.keep:
        print("kept: " + work)
    else:
        shutil.rmtree(work)

    print("\nfile                       planted caught equivalent survived")
    for name in sorted({f[0] for f in chosen}):
        mine = [outcomes.get(f) for f in chosen if f[0] == name]
        survived = [f[3] for f in chosen if f[0] == name and outcomes.get(f) == "survived"]
        print(f"{name:26} {len(mine):7} {mine.count('caught'):6} {mine.count('equivalent'):10} {len(survived):8}"
              + ("   " + "; ".join(survived) if survived else ""))
    values = list(outcomes.values())
    print(f"\n{len(values)} faults planted: {values.count('caught')} caught, {values.count('equivalent')} equivalent,"
          f" {values.count('survived')} survived, {values.count('no build')} did not build; {len(stale)} stale")
    bad = values.count("survived") + values.count("no build") + len(stale)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
