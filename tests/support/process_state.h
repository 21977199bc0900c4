// What the kernel tells of a running child process, from /proc: for tests that must know
// when a program waits for input, without a guess at how long it needs to get there.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

namespace test_support {

// Why these functions cannot tell here, or null where they can. Under an emulator
// (qemu-user) the child's /proc shows the emulator: its system calls are the host's, with
// the host's numbers, and the signals it blocks and holds are its own, not the program's.
inline const char* child_state_hidden() {
#ifdef CONSOLE_TEST_EMULATOR
    return "under the emulator " CONSOLE_TEST_EMULATOR " the child's /proc shows the emulator's system calls and "
           "signal masks, not the program's";
#else
    return nullptr;
#endif
}

// For the first line of a test that watches a child through /proc.
#define SKIP_WHERE_CHILD_STATE_IS_HIDDEN() \
    do { \
        if (const char* hidden = ::test_support::child_state_hidden()) GTEST_SKIP() << hidden; \
    } while (false)

// The process sleeps in a read of `fd`, or in the ppoll that waits for its input: it asks
// for input and has none.
bool sleeps_in_read(pid_t pid, int fd);

// The same for output: the process sleeps in a write of `fd`, or in the ppoll that waits
// until `fd` takes more.
bool sleeps_in_write(pid_t pid, int fd);

// The process has taken the signal: it is neither pending nor blocked (as it is while
// its handler runs), so the same signal sent now arrives as a second one.
bool took_signal(pid_t pid, int signal_number);

// The signal is no longer pending: the process has taken it, or has ended. Unlike
// took_signal, it may be blocked again since.
bool signal_delivered(pid_t pid, int signal_number);

// The processor time the process has used, in clock ticks; -1 when that cannot be told.
long cpu_ticks(pid_t pid);

// How many read and write calls the process has finished, or -1 when that cannot be
// told. A read it sleeps in is not counted until it returns; a wait for input (ppoll) is
// not counted at all, so a wait that a signal cut short leaves the count as it was.
long finished_transfers(pid_t pid);

}  // namespace test_support
