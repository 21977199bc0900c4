// typist.exe [--code-page=N] STEPS PROGRAM: starts PROGRAM in this console (its code
// pages set to N first, if given) and types at it through the console's input queue, as a
// keyboard would, the keys a terminal cannot send to Wine's console. The steps come from
// the file STEPS (a pipe), a line each, written by the test when it has seen that PROGRAM
// waits for them:
//   text:CHARACTERS   each character as a key press (UTF-8)
//   enter             the Enter key
//   ctrl-z            Ctrl-Z, which a console delivers as the character 26
//   break             Ctrl-Break
//   close             the closing of the console window
// Once STEPS ends, waits for PROGRAM; ends with its exit code, or 250 when
// PROGRAM changed the console's code pages.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HANDLE console_input;

void press(wchar_t character, WORD key, DWORD control_keys) {
    INPUT_RECORD records[2]{};
    for (int i = 0; i < 2; ++i) {
        records[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& k = records[i].Event.KeyEvent;
        k.bKeyDown = i == 0;
        k.wRepeatCount = 1;
        k.wVirtualKeyCode = key;
        k.uChar.UnicodeChar = character;
        k.dwControlKeyState = control_keys;
    }
    DWORD written = 0;
    WriteConsoleInputW(console_input, records, 2, &written);
}

void type_text(const char* utf8) {
    wchar_t wide[512];
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
    for (int i = 0; i + 1 < n; ++i) press(wide[i], 0, 0);
}

// Wine's consoles generate no Ctrl-Break, and no closing event here, so they are
// delivered as Windows delivers every console event: a thread started in the program at
// its control routine, given the event.
bool deliver(HANDLE program, DWORD event) {
    auto control_routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "CtrlRoutine")));
    if (control_routine == nullptr) return false;
    HANDLE thread = CreateRemoteThread(program, nullptr, 0, control_routine,
                                       reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)), 0, nullptr);
    if (thread == nullptr) return false;
    CloseHandle(thread);
    return true;
}

// The next line of `file` without its line end; false at its end.
bool read_line(HANDLE file, std::string& line) {
    line.clear();
    for (char c; ;) {
        DWORD got = 0;
        if (!ReadFile(file, &c, 1, &got, nullptr) || got == 0) return !line.empty();
        if (c == '\n') return true;
        if (c != '\r') line += c;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strncmp(argv[1], "--code-page=", 12) == 0) {
        const UINT page = static_cast<UINT>(std::atoi(argv[1] + 12));
        if (!SetConsoleCP(page) || !SetConsoleOutputCP(page)) return 8;
        ++argv;
        --argc;
    }
    if (argc != 3) return 2;
    HANDLE steps = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    if (steps == INVALID_HANDLE_VALUE) return 9;
    console_input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    const UINT input_page = GetConsoleCP(), output_page = GetConsoleOutputCP();
    std::string command = std::string("\"") + argv[2] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &program))
        return 3;
    for (std::string step; read_line(steps, step);) {
        if (step.rfind("text:", 0) == 0) {
            type_text(step.c_str() + 5);
        } else if (step == "enter") {
            press(L'\r', VK_RETURN, 0);
        } else if (step == "ctrl-z") {
            press(26, 'Z', LEFT_CTRL_PRESSED);
        } else if (step == "break" || step == "close") {
            if (!deliver(program.hProcess, step == "break" ? CTRL_BREAK_EVENT : CTRL_CLOSE_EVENT)) return 6;
        } else {
            return 4;
        }
    }
    if (WaitForSingleObject(program.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(program.hProcess, 1);
        return 5;
    }
    DWORD code = 0;
    GetExitCodeProcess(program.hProcess, &code);
    if (GetConsoleCP() != input_page || GetConsoleOutputCP() != output_page) return 250;
    return static_cast<int>(code);
}
