// A native program at a real terminal: tmux runs it in an 80 by 25 window of its own
// server, the keys go in through send-keys, the screen comes out through capture-pane.
// Keys are sent only while the program sleeps in a read of its standard input, as a
// person types after the prompt is on the screen.
import { execFileSync } from "node:child_process";
import { closeSync, existsSync, mkdtempSync, openSync, readFileSync, readSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { presses, normalScreen } from "./keys.mjs";

const tmuxKey = (press) => (press.ctrl ? `C-${press.key}` : press.key === "Backspace" ? "BSpace" : press.key);

function procFile(pid, name) {
    try {
        return readFileSync(`/proc/${pid}/${name}`, "utf8");
    } catch {
        return null;
    }
}

// Read and write calls the process has finished, from /proc/PID/io; null once it is
// gone. A wait for input (ppoll) is not counted: between two waits the program takes the
// answer, or writes its next line.
function finishedReads(pid) {
    const io = procFile(pid, "io");
    const reads = io?.match(/^syscr: (\d+)$/m);
    const writes = io?.match(/^syscw: (\d+)$/m);
    return reads && writes ? Number(reads[1]) + Number(writes[1]) : null;
}

// The number of ppoll on this processor.
const ppollCall = { x64: 271, arm64: 73 }[process.arch];

// Whether the one pollfd record at `address` in the process's memory asks for input on 0.
function pollsForInput(pid, address, count) {
    if (count !== 1n) return false;
    let memory;
    try {
        memory = openSync(`/proc/${pid}/mem`, "r");
        const record = Buffer.alloc(8);
        if (readSync(memory, record, 0, 8, address) !== 8) return false;
        return record.readInt32LE(0) === 0 && (record.readInt16LE(4) & 1) !== 0; // fd 0, POLLIN
    } catch {
        return false;
    } finally {
        if (memory !== undefined) closeSync(memory);
    }
}

// Sleeping in read(0, ...), or in the ppoll that waits for input on 0: the state after
// the parenthesised name, then the system call.
function sleepsInRead(pid) {
    const stat = procFile(pid, "stat");
    const syscall = procFile(pid, "syscall");
    if (stat === null || syscall === null) return false;
    if (stat[stat.lastIndexOf(")") + 2] !== "S") return false;
    if (/^0 0x0 /.test(syscall)) return true;
    const [call, records, count] = syscall.trim().split(" ");
    return Number(call) === ppollCall && pollsForInput(pid, BigInt(records), BigInt(count));
}

export class NativeTerminal {
    constructor(program) {
        this.dir = mkdtempSync(join(tmpdir(), "web-tests-tmux-"));
        const config = join(this.dir, "tmux.conf");
        // No status line, and a finished program's screen stays as it was, unlabelled.
        writeFileSync(config, 'set -g status off\nset -g remain-on-exit on\nset -g remain-on-exit-format ""\n');
        this.socket = join(this.dir, "socket");
        this.status = join(this.dir, "status");
        this.tmux = (...args) => execFileSync("tmux", ["-u", "-S", this.socket, "-f", config, ...args], { encoding: "utf8" });
        // A shell in between keeps the exit status, which tmux does not always learn; its
        // trap only keeps it alive through Ctrl-C, while the program gets Ctrl-C as usual.
        const shell = this.tmux("new-session", "-d", "-x", "80", "-y", "25", "-P", "-F", "#{pane_pid}",
            `trap : INT; '${program}'; echo $? > '${this.status}'`).trim();
        this.shell = Number(shell);
        this.reads = 0;
    }

    // The program: the shell's one child, once it has started it.
    async program() {
        for (;;) {
            const children = procFile(this.shell, `task/${this.shell}/children`)?.trim();
            if (children) return Number(children.split(" ")[0]);
            if (this.dead()) return null;
            await sleep(2);
        }
    }

    pane(format) {
        return this.tmux("display-message", "-p", "-t", "0", format).trim();
    }

    // The program has ended, and all it wrote is on the screen (the pane's end of output).
    dead() {
        return existsSync(this.status) && readFileSync(this.status, "utf8") !== "" && this.pane("#{pane_dead}") === "1";
    }

    // Waits until the program has finished a read more than before and sleeps in the next
    // one, or has ended. true while it runs.
    async settle() {
        for (;;) {
            if (this.dead()) return false;
            const reads = finishedReads(this.pid);
            if (reads !== null && reads > this.reads && sleepsInRead(this.pid)) {
                this.reads = reads;
                return true;
            }
            if (reads === null && this.dead()) return false;
            await sleep(5);
        }
    }

    async start() {
        this.pid = await this.program();
        this.reads = -1; // the first read has not been asked for yet
        return this.pid !== null && this.settle();
    }

    async send(step) {
        this.reads = finishedReads(this.pid) ?? this.reads;
        for (const press of presses(step)) {
            if (typeof press === "string") this.tmux("send-keys", "-t", "0", "-l", "--", press);
            else this.tmux("send-keys", "-t", "0", tmuxKey(press));
        }
        return this.settle();
    }

    screen() {
        return normalScreen(this.tmux("capture-pane", "-p", "-t", "0").replace(/\n$/, "").split("\n"));
    }

    exitCode() {
        return Number(readFileSync(this.status, "utf8"));
    }

    close() {
        try {
            this.tmux("kill-server");
        } catch {
            // already gone
        }
        rmSync(this.dir, { recursive: true, force: true });
    }
}
