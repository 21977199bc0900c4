// The platform layer on Windows: reads, writes and the kind of a handle; the console's
// interrupt keys, the stack limits and the end of the process.
//
// A console is the terminal. Its output arrives here as UTF-8 and goes out as UTF-16
// through WriteConsoleW, so it reads the same whatever code page the console is set to;
// what is typed at it comes in as UTF-16 through ReadConsoleW, in the console's own line
// mode (it echoes and edits the line, Enter delivers CR LF), and is handed to the layer
// as UTF-8, a terminal's text on every host. The console's code pages are never changed.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/signal_policy.h"

namespace console::platform {

namespace {

// Newer than the Windows headers of mingw-w64.
constexpr DWORD error_disk_quota_exceeded = 1295;

// The errors of failed reads and writes, in the numbering that the run-time error report
// and the exit code use:
//
//   Windows error (number)                                   error             number
//   ACCESS_DENIED (5), WRITE_PROTECT (19),                   access_denied          5
//     SHARING_VIOLATION (32), LOCK_VIOLATION (33)
//   INVALID_HANDLE (6)                                       invalid_handle         6
//   NOT_ENOUGH_MEMORY (8), OUTOFMEMORY (14)                  out_of_memory          8
//   HANDLE_DISK_FULL (39), DISK_FULL (112),                  disk_full            101
//     FILE_TOO_LARGE (223), DISK_QUOTA_EXCEEDED (1295)
//   BROKEN_PIPE (109), NO_DATA (232: the pipe is being       broken_pipe          109
//     closed), PIPE_NOT_CONNECTED (233)
//   NOT_READY (21), DEV_NOT_EXIST (55),                      device_not_ready     152
//     DEVICE_NOT_CONNECTED (1167)
//   CRC (23), SEEK (25), SECTOR_NOT_FOUND (27),              device_failure       162
//     WRITE_FAULT (29), READ_FAULT (30), GEN_FAILURE (31),
//     IO_DEVICE (1117)
//   anything else                                            general_failure       31
//
// A read from a pipe whose writer has gone (BROKEN_PIPE) is the end of the input, not an
// error; only a write reports it.
error_code error_of(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return error_code::access_denied;
        case ERROR_INVALID_HANDLE: return error_code::invalid_handle;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return error_code::out_of_memory;
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL:
        case ERROR_FILE_TOO_LARGE:
        case error_disk_quota_exceeded: return error_code::disk_full;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED: return error_code::broken_pipe;
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED: return error_code::device_not_ready;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE: return error_code::device_failure;
        default: return error_code::general_failure;
    }
}

// The layer's handles 0, 1 and 2 are the standard input, output and error; it opens no
// others on this host. A missing standard handle is NULL, and every call on it fails
// with INVALID_HANDLE.
HANDLE handle_of(std::uint16_t handle) {
    switch (handle) {
        case 0: return GetStdHandle(STD_INPUT_HANDLE);
        case 1: return GetStdHandle(STD_OUTPUT_HANDLE);
        case 2: return GetStdHandle(STD_ERROR_HANDLE);
        default: return nullptr;
    }
}

bool is_console(HANDLE h) {
    DWORD mode = 0;
    return GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode) != 0;
}

bool is_pipe(HANDLE h) { return GetFileType(h) == FILE_TYPE_PIPE; }

// The rules live in the policy; this file cuts a waiting call short and ends the process
// as the policy says. A console event's code is its number plus one.
signal_policy policy;
UINT interrupt_exit_code = 0;

DWORD program_thread_id = 0;  // the thread that took the signals over
HANDLE program_thread = nullptr;

// How a process of Windows ends when its console is closed or the user logs off.
constexpr DWORD ended_by_its_console = 0xC000013A;  // STATUS_CONTROL_C_EXIT

bool is_interrupt(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

[[noreturn]] void end_at_once(DWORD event) {
    TerminateProcess(GetCurrentProcess(), is_interrupt(event) ? interrupt_exit_code : ended_by_its_console);
    ExitProcess(ended_by_its_console);
}

// Cuts short the call that the program's thread waits in, so that it comes back and acts
// on the event itself. A read of the console is cut short by the key itself.
//
// Wine cannot cut short a read of a pipe that waits for its writer, nor a write to a
// full pipe that waits for its reader: CancelSynchronousIo finds nothing to cancel there,
// and the thread would wait for ever. There, and only there, the key's thread ends the
// process itself, with the code the program gave for the key, without the exit procedure
// and the pending output that the program's end would have handed over.
void cut_the_call_short(DWORD event) {
    constexpr int attempts = 200;  // about 200 ms: a call about to begin has begun by then
    for (int attempt = 0; policy.waiting(); ++attempt) {
        if (CancelSynchronousIo(program_thread)) return;
        if (attempt == attempts) end_at_once(event);
        Sleep(1);
    }
}

// Runs on a thread of its own that the system starts for the event, and only notes it;
// the program takes it at the end of its statement (take_signal), or as soon as the call
// it waits in is cut short. The policy ends the process at once for a second event before
// the first was taken (a long computation between statements), and for one while the
// program's end waits in a call.
BOOL WINAPI on_console_event(DWORD event) {
    const bool ends = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    if (!is_interrupt(event) && !ends) return FALSE;
    switch (policy.arrive({static_cast<std::uint8_t>(event + 1), is_interrupt(event)})) {
        case arrival::end_at_once: end_at_once(event);
        case arrival::note:
        case arrival::note_and_cut_short: cut_the_call_short(event); break;
        case arrival::drop: break;
    }
    // The handler does not return: Windows would end the process at once after a closing
    // event, and Wine may kill a process outright that ends while the handler's thread is
    // on its way out. The program ends the process once it has acted.
    Sleep(INFINITE);
    return TRUE;
}

bool on_program_thread() { return GetCurrentThreadId() == program_thread_id; }

// Brackets a read or write of the host that may wait (every call counts as a wait here:
// the host cannot tell beforehand whether it waits); false when the policy stops the
// call before it begins. A write goes on after an event: only a wait stops for it.
bool enter_call(transfer_kind kind) {
    if (!on_program_thread()) return true;
    policy.enter_wait();
    return policy.before(kind) != transfer_rule::stop;
}
void leave_call() {
    if (on_program_thread()) policy.leave_wait();
}

// An event was noted that the program has yet to take: the call that it cut short stops.
bool stopped_by_an_event() { return on_program_thread() && !policy.noted().none() && !policy.ending(); }

constexpr transfer stopped{0, error_code::none, true};

// A division fault must not return: the faulting instruction would run again.
void (*division_fault_end)() = nullptr;

LONG WINAPI on_exception(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    if (code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_INT_OVERFLOW) division_fault_end();
    return EXCEPTION_CONTINUE_SEARCH;
}

// The typed characters as UTF-8, a terminal's text on every host; a UTF-16 unit takes at
// most three bytes of it, so a read asks for no more units than fit.
transfer read_console(HANDLE h, std::uint8_t* buffer, std::uint16_t size) {
    constexpr DWORD most = 256;
    wchar_t typed[most];
    const DWORD fit = size / 3 > 0 ? size / 3 : 1;
    DWORD wanted = fit < most ? fit : most;
    for (;;) {
        DWORD n = 0;
        if (!enter_call(transfer_kind::read)) {
            leave_call();
            return stopped;
        }
        const BOOL read = ReadConsoleW(h, typed, wanted, &n, nullptr);
        const DWORD error = GetLastError();
        leave_call();
        if (!read && error != ERROR_OPERATION_ABORTED) return {0, error_of(error)};
        if (read && n > 0) {
            int bytes = WideCharToMultiByte(CP_UTF8, 0, typed, static_cast<int>(n), reinterpret_cast<char*>(buffer),
                                            size, nullptr, nullptr);
            if (bytes <= 0) return {0, error_of(GetLastError())};
            return {static_cast<std::uint16_t>(bytes), error_code::none};
        }
        // Nothing typed: the interrupt key cut the read short (Ctrl-Z, not an empty read,
        // is a console's end of the input). Its handler, on a thread the system starts for
        // it, may not have noted it yet.
        for (int wait = 0; wait < 1000 && policy.noted().none(); ++wait) Sleep(1);
        if (stopped_by_an_event()) return stopped;
    }
}

// UTF-8 text as UTF-16, in pieces that never split a character; count is the UTF-8
// bytes of the pieces that reached the console.
transfer write_console(HANDLE h, const std::uint8_t* bytes, std::uint16_t count) {
    constexpr std::uint16_t piece = 256;
    wchar_t wide[piece];
    std::uint16_t done = 0;
    while (done < count) {
        std::uint16_t take = static_cast<std::uint16_t>(count - done < piece ? count - done : piece);
        while (done + take < count && take > 1 && (bytes[done + take] & 0xC0) == 0x80) --take;
        // Each UTF-8 byte gives at most one UTF-16 unit, so the piece fits.
        int units = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(bytes + done), take, wide, piece);
        if (units <= 0) return {done, error_of(GetLastError())};
        DWORD written = 0;
        while (written < static_cast<DWORD>(units)) {
            DWORD n = 0;
            enter_call(transfer_kind::write);
            const BOOL wrote = WriteConsoleW(h, wide + written, static_cast<DWORD>(units) - written, &n, nullptr);
            const DWORD error = GetLastError();
            leave_call();
            if (!wrote && error == ERROR_OPERATION_ABORTED && stopped_by_an_event()) return {done, error_code::none, true};
            if (!wrote) return {done, error_of(error)};
            if (n == 0) return {done, error_code::device_failure};
            written += n;
        }
        done = static_cast<std::uint16_t>(done + take);
    }
    return {done, error_code::none};
}

}  // namespace

handle_kind query_handle(std::uint16_t handle) {
    HANDLE h = handle_of(handle);
    if (GetFileType(h) != FILE_TYPE_CHAR) return handle_kind::file;
    return is_console(h) ? handle_kind::terminal : handle_kind::device;
}

transfer read_handle(std::uint16_t handle, std::uint8_t* buffer, std::uint16_t size) {
    HANDLE h = handle_of(handle);
    if (is_console(h)) return read_console(h, buffer, size);
    for (;;) {
        DWORD n = 0;
        if (!enter_call(transfer_kind::read)) {
            leave_call();
            return stopped;
        }
        const BOOL read = ReadFile(h, buffer, size, &n, nullptr);
        const DWORD error = GetLastError();
        leave_call();
        if (read) return {static_cast<std::uint16_t>(n), error_code::none};
        if (error == ERROR_OPERATION_ABORTED && stopped_by_an_event()) return stopped;
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, error_code::none};
        // A pipe in no-wait mode with nothing in it yet is waited for.
        if (error == ERROR_NO_DATA && is_pipe(h)) {
            Sleep(1);
            continue;
        }
        return {0, error_of(error)};
    }
}

transfer write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) {
    HANDLE h = handle_of(handle);
    if (is_console(h)) return write_console(h, bytes, count);
    std::uint16_t done = 0;
    while (done < count) {
        DWORD n = 0;
        enter_call(transfer_kind::write);
        const BOOL wrote = WriteFile(h, bytes + done, static_cast<DWORD>(count - done), &n, nullptr);
        const DWORD error = GetLastError();
        leave_call();
        if (!wrote && error == ERROR_OPERATION_ABORTED && stopped_by_an_event()) return {done, error_code::none, true};
        if (!wrote) return {done, error_of(error)};
        if (n == 0) {
            // A full pipe in no-wait mode takes nothing; it is waited for.
            if (!is_pipe(h)) return {done, error_code::disk_full};
            Sleep(1);
            continue;
        }
        done = static_cast<std::uint16_t>(done + n);
    }
    return {done, error_code::none};
}

void take_over_signals(std::uint8_t exit_code_of_interrupt) {
    interrupt_exit_code = exit_code_of_interrupt;
    program_thread_id = GetCurrentThreadId();
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &program_thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    // A process started with Ctrl-C turned off (SetConsoleCtrlHandler(NULL, TRUE) in its
    // parent, a new process group) keeps it off: Windows then calls no handler for it.
    SetConsoleCtrlHandler(on_console_event, TRUE);
    // A device that is not ready fails the call instead of asking the user in a dialog.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
}

host_signal take_signal() {
    const policy_signal taken = policy.take();
    if (taken.none()) return host_signal::none;
    return taken.interrupt ? host_signal::interrupt_key : host_signal::request_to_end;
}

void begin_end() { policy.begin_end(); }

void end_by_request() {
    TerminateProcess(GetCurrentProcess(), ended_by_its_console);
    ExitProcess(ended_by_its_console);
}

void take_over_division_fault(void (*fault_end)()) {
    division_fault_end = fault_end;
    SetUnhandledExceptionFilter(on_exception);
}

namespace {

void (*normal_exit_end)(std::uint8_t) = nullptr;

// The C run-time library does not tell its procedures the exit status: a return from main
// and exit(n) alike end as with status 0.
void on_normal_exit() { normal_exit_end(0); }

}  // namespace

void take_over_normal_exit(void (*at_exit)(std::uint8_t status)) {
    normal_exit_end = at_exit;
    std::atexit(on_normal_exit);
}

std::size_t free_stack_bytes() {
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    // The lowest pages of the reservation are never the program's: the guard page and
    // the room the system keeps to raise the overflow.
    constexpr std::uintptr_t kept_by_the_system = 3 * 4096;
    volatile char here_mark = 0;
    auto here = reinterpret_cast<std::uintptr_t>(&here_mark);
    std::uintptr_t bottom = low + kept_by_the_system;
    return here > bottom ? static_cast<std::size_t>(here - bottom) : 0;
}

// As _exit on Linux: nothing more of the program runs, not even the end of the C run-time
// library, and nothing waits for the program's thread, which may be parked in a read that
// a console key interrupted (ExitProcess would wait for it under Wine). Written data are
// the system's already. TerminateProcess does not return for the own process.
void end_process(std::uint8_t code) {
    TerminateProcess(GetCurrentProcess(), code);
    ExitProcess(code);
}

}  // namespace console::platform
