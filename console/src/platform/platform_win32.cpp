// The platform layer on Windows: reads, writes and the kind of a handle; the console's
// interrupt keys, the stack limits and the end of the process.
//
// A console is the terminal. Its output arrives here as UTF-8 and goes out as UTF-16
// through WriteConsoleW, so it reads the same whatever code page the console is set to;
// what is typed at it comes in as UTF-16 through ReadConsoleW, in the console's own line
// mode (it echoes and edits the line, Enter delivers CR LF), and is handed to the layer
// as the CP866 bytes of those characters. The console's code pages are never changed.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

#include "platform/platform.h"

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

// Set by the interrupt key before the pending output goes: a console read that the key
// has cut short then waits for the end instead of reading on.
volatile LONG interrupted = 0;

void (*user_break_procedure)() = nullptr;

// Runs on a thread of its own that the system starts for the key. A second key while
// the first is being handled waits for the end the first one makes.
BOOL WINAPI on_console_key(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing, logging off
    if (InterlockedExchange(&interrupted, 1) != 0) Sleep(INFINITE);
    user_break_procedure();
    return TRUE;
}

// The typed characters as CP866 bytes; each UTF-16 unit gives one byte, "?" where CP866
// has none.
transfer read_console(HANDLE h, std::uint8_t* buffer, std::uint16_t size) {
    constexpr DWORD most = 256;
    wchar_t typed[most];
    DWORD wanted = size < most ? size : most;
    for (;;) {
        DWORD n = 0;
        if (!ReadConsoleW(h, typed, wanted, &n, nullptr)) {
            DWORD error = GetLastError();
            if (error != ERROR_OPERATION_ABORTED) return {0, error_of(error)};
            n = 0;
        }
        if (n > 0) {
            int bytes = WideCharToMultiByte(866, 0, typed, static_cast<int>(n), reinterpret_cast<char*>(buffer),
                                            size, nullptr, nullptr);
            if (bytes <= 0) return {0, error_of(GetLastError())};
            return {static_cast<std::uint16_t>(bytes), error_code::none};
        }
        // Nothing typed: the interrupt key cut the read short (Ctrl-Z, not an empty read,
        // is a console's end of the input). Its handler ends the program; until it has
        // started, the read is taken up again as an interrupted call.
        if (interrupted != 0) Sleep(INFINITE);
        Sleep(1);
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
            if (!WriteConsoleW(h, wide + written, static_cast<DWORD>(units) - written, &n, nullptr))
                return {done, error_of(GetLastError())};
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
        if (ReadFile(h, buffer, size, &n, nullptr)) return {static_cast<std::uint16_t>(n), error_code::none};
        DWORD error = GetLastError();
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
        if (!WriteFile(h, bytes + done, static_cast<DWORD>(count - done), &n, nullptr))
            return {done, error_of(GetLastError())};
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

error_code close_handle(std::uint16_t handle) {
    return CloseHandle(handle_of(handle)) ? error_code::none : error_of(GetLastError());
}

void take_over_signals(const signal_procedures& procedures) {
    // The key's thread ends the program itself while the program's thread is held up in
    // a read or goes on; the termination and division fault procedures are not used here.
    user_break_procedure = procedures.user_break;
    SetConsoleCtrlHandler(on_console_key, TRUE);
    // A device that is not ready fails the call instead of asking the user in a dialog.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS);
}

void act_on_signals() {}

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

void end_process(std::uint8_t code) { ExitProcess(code); }

}  // namespace console::platform
