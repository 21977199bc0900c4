// What the kernel tells of a running child process, from /proc: for tests that must know
// when a program waits for input, without a guess at how long it needs to get there.
#pragma once

#include <sys/types.h>

namespace test_support {

// The process sleeps in a read of `fd`: it asks for input and has none.
bool sleeps_in_read(pid_t pid, int fd);

// The process sleeps in poll or ppoll: it waits for a handle to become ready, rather than
// trying again and again.
bool sleeps_in_poll(pid_t pid);

// The process has taken the signal: it is neither pending nor blocked (as it is while
// its handler runs), so the same signal sent now arrives as a second one.
bool took_signal(pid_t pid, int signal_number);

// The processor time the process has used, in clock ticks; -1 when that cannot be told.
long cpu_ticks(pid_t pid);

// How many read calls the process has finished, or -1 when that cannot be told. A read it
// sleeps in is not counted until it returns.
long finished_reads(pid_t pid);

}  // namespace test_support
