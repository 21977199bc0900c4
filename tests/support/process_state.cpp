#include "process_state.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace test_support {

namespace {

std::string proc_file(pid_t pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

// The pollfd record that a process's ppoll waits on, read from its memory: whether it
// waits for `events` of `fd`.
bool polls_for(pid_t pid, unsigned long records, unsigned long count, int fd, short events) {
    if (count != 1) return false;
    const int memory = open(proc_file(pid, "mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory < 0) return false;
    pollfd wanted{};
    const bool read = pread(memory, &wanted, sizeof wanted, static_cast<off_t>(records)) == sizeof wanted;
    close(memory);
    return read && wanted.fd == fd && (wanted.events & events) != 0;
}

// The process sleeps in the call `call` on `fd`, or in the ppoll or poll that waits for it.
bool sleeps_in(pid_t pid, int fd, long call, short events) {
    std::ifstream stat_file(proc_file(pid, "stat"));
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // The state follows the command name, which is in parentheses and may hold anything.
    auto name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size() || stat[name_end + 2] != 'S')
        return false;
    // "<syscall number> <first argument in hex> <second> ...", or "running".
    std::ifstream syscall_file(proc_file(pid, "syscall"));
    long number = -1;
    unsigned long first = ~0UL, second = 0;
    syscall_file >> number >> std::hex >> first >> second;
    if (!syscall_file) return false;
    if (number == call) return first == static_cast<unsigned long>(fd);
    // poll takes the same records as ppoll: the real6 tool waits in it.
    bool polls = number == SYS_ppoll;
#ifdef SYS_poll
    polls = polls || number == SYS_poll;
#endif
    return polls && polls_for(pid, first, second, fd, events);
}

}  // namespace

bool sleeps_in_read(pid_t pid, int fd) { return sleeps_in(pid, fd, SYS_read, POLLIN); }

bool sleeps_in_write(pid_t pid, int fd) { return sleeps_in(pid, fd, SYS_write, POLLOUT); }

namespace {

// Whether the bit of the signal is set in any of the masks named.
bool in_masks(pid_t pid, int signal_number, std::initializer_list<std::string_view> keys) {
    // "SigPnd:", "ShdPnd:" and "SigBlk:" are masks in hexadecimal, bit n-1 for signal n.
    std::ifstream status(proc_file(pid, "status"));
    const unsigned long long bit = 1ULL << (signal_number - 1);
    bool seen = false;
    for (std::string key; status >> key;) {
        for (std::string_view wanted : keys) {
            if (key != wanted) continue;
            unsigned long long mask = 0;
            status >> std::hex >> mask >> std::dec;
            if ((mask & bit) != 0) return true;
            seen = true;
        }
    }
    return !seen;  // no status to tell: as if it were
}

}  // namespace

bool took_signal(pid_t pid, int signal_number) {
    return !in_masks(pid, signal_number, {"SigPnd:", "ShdPnd:", "SigBlk:"});
}

bool signal_delivered(pid_t pid, int signal_number) {
    return !in_masks(pid, signal_number, {"SigPnd:", "ShdPnd:"});
}

long cpu_ticks(pid_t pid) {
    std::ifstream stat_file(proc_file(pid, "stat"));
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // After the parenthesised name: the state (field 3), then utime and stime are 14 and 15.
    auto name_end = stat.rfind(')');
    if (name_end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(name_end + 2));
    std::string field;
    long utime = -1, stime = -1;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::stol(field);
        if (number == 15) stime = std::stol(field);
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

long finished_transfers(pid_t pid) {
    // "syscr: N" and "syscw: N" count the read and write calls that have returned.
    std::ifstream io(proc_file(pid, "io"));
    long total = 0;
    int seen = 0;
    for (std::string key; io >> key;) {
        long value = -1;
        io >> value;
        if (key == "syscr:" || key == "syscw:") {
            total += value;
            ++seen;
        }
    }
    return seen == 2 ? total : -1;
}

}  // namespace test_support
