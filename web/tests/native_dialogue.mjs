// A dialogue with a native program at a terminal (native_terminal.mjs), for the page's
// own tests to compare with: the steps typed one by one, each while the program waits,
// then Enter at each pause until it ends. `ahead` is typed before the program has
// started, as keys typed while it loads: the terminal echoes them at once and keeps them.
import { execFileSync } from "node:child_process";
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { NativeTerminal } from "./native_terminal.mjs";

export const pausesAtMost = 30; // Enter presses after the steps before a program counts as stuck

// terminal: a NativeTerminal or a PageTerminal-like object with send(step) -> running.
export async function talk(terminal, steps, running) {
    for (const step of steps) {
        if (!running) throw new Error(`the program ended before ${JSON.stringify(step)} was typed`);
        running = await terminal.send(step);
    }
    for (let i = 0; running && i < pausesAtMost; ++i) running = await terminal.send("\r");
    if (running) throw new Error("the program still waits after the pauses");
}

export async function nativeDialogue(nativeBin, { program, steps, ahead = "" }) {
    const dir = mkdtempSync(join(tmpdir(), "web-tests-ahead-"));
    // The program starts once a line arrives on the pipe `go`; until then the terminal
    // holds what is typed.
    const go = join(dir, "go");
    const wrapper = join(dir, "start");
    execFileSync("mkfifo", [go]);
    writeFileSync(wrapper, `#!/bin/sh\nread line < '${go}'\nexec '${nativeBin}/${program}'\n`);
    chmodSync(wrapper, 0o755);
    const native = new NativeTerminal(ahead === "" ? `${nativeBin}/${program}` : wrapper);
    try {
        if (ahead !== "") {
            await native.typeAhead(ahead);
            writeFileSync(go, "\n");
        }
        await talk(native, steps, await native.start());
        return { screen: native.screen(), exit: native.exitCode() };
    } finally {
        native.close();
        rmSync(dir, { recursive: true, force: true });
    }
}
