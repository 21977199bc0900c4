#include "process_state.h"

#include <sys/syscall.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace test_support {

namespace {

std::string proc_file(pid_t pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

}  // namespace

bool sleeps_in_read(pid_t pid, int fd) {
    std::ifstream stat_file(proc_file(pid, "stat"));
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // The state follows the command name, which is in parentheses and may hold anything.
    auto name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size() || stat[name_end + 2] != 'S')
        return false;
    // "<syscall number> <first argument in hex> ...", or "running".
    std::ifstream syscall_file(proc_file(pid, "syscall"));
    long number = -1;
    unsigned long read_fd = ~0UL;
    syscall_file >> number >> std::hex >> read_fd;
    return syscall_file && number == SYS_read && read_fd == static_cast<unsigned long>(fd);
}

bool sleeps_in_poll(pid_t pid) {
    std::ifstream stat_file(proc_file(pid, "stat"));
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    auto name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size() || stat[name_end + 2] != 'S') return false;
    std::ifstream syscall_file(proc_file(pid, "syscall"));
    long number = -1;
    syscall_file >> number;
    return syscall_file && (number == SYS_ppoll
#ifdef SYS_poll
                            || number == SYS_poll
#endif
                           );
}

bool took_signal(pid_t pid, int signal_number) {
    // "SigPnd:", "ShdPnd:" and "SigBlk:" are masks in hexadecimal, bit n-1 for signal n.
    std::ifstream status(proc_file(pid, "status"));
    const unsigned long long bit = 1ULL << (signal_number - 1);
    bool seen = false;
    for (std::string key; status >> key;) {
        if (key == "SigPnd:" || key == "ShdPnd:" || key == "SigBlk:") {
            unsigned long long mask = 0;
            status >> std::hex >> mask >> std::dec;
            if ((mask & bit) != 0) return false;
            seen = true;
        }
    }
    return seen;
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

long finished_reads(pid_t pid) {
    // "syscr: N" counts the read calls that have returned.
    std::ifstream io(proc_file(pid, "io"));
    for (std::string key; io >> key;) {
        long value = -1;
        io >> value;
        if (key == "syscr:") return value;
    }
    return -1;
}

}  // namespace test_support
