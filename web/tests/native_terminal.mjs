// A native program at a real terminal: tests/support's terminal_driver (the C++ tests'
// own pty_session with a libvterm screen) runs it on an 80 by 25 terminal of its own;
// keys go in as the bytes a terminal sends for them, the screen's rows come back. Keys
// are sent only while the program sleeps in a read of its standard input, as a person
// types after the prompt is on the screen. TERMINAL_DRIVER names the driver, by default
// the one of the native build beside NATIVE_BIN.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { normalScreen } from "./keys.mjs";

const rows = 25;
const columns = 80;

export function terminalDriver(nativeBin = process.env.NATIVE_BIN ?? "build/bin") {
    return process.env.TERMINAL_DRIVER ?? join(dirname(nativeBin), "tests", "bin", "terminal_driver");
}

const hex = (text) => Buffer.from(text, "utf8").toString("hex");

export class NativeTerminal {
    constructor(program, driver = terminalDriver()) {
        if (!existsSync(driver)) throw new Error(`${driver} is missing: build the native tests first`);
        this.driver = spawn(driver, [program, String(rows), String(columns)], { stdio: ["pipe", "pipe", "inherit"] });
        this.answers = createInterface({ input: this.driver.stdout })[Symbol.asyncIterator]();
        this.rows = [];
        this.code = null;
    }

    // One command, its one line of answer; "running" and "ended" bring the screen along.
    async ask(command) {
        this.driver.stdin.write(`${command}\n`);
        const { value, done } = await this.answers.next();
        if (done) throw new Error(`terminal_driver ended before it answered ${command}`);
        const [word, ...rest] = value.split(" ");
        if (word === "failed") throw new Error(`terminal_driver: ${rest.join(" ")}`);
        if (word === "ended") this.code = Number(rest.shift());
        this.rows = Buffer.from(rest[0] ?? "", "hex").toString("utf8").replace(/\n$/, "").split("\n");
        return word;
    }

    // Waits until the program first reads its input; true while it runs.
    async start() {
        return (await this.ask("start")) === "running";
    }

    // Types the step, then waits until the program has read it and waits again, or has
    // ended. true while it runs.
    async send(step) {
        return (await this.ask(`send ${hex(step)}`)) === "running";
    }

    // Types lines of plain characters before the program reads, and waits until the
    // terminal has echoed them all, the cursor after the last.
    async typeAhead(ahead) {
        if (!/^[^\x00-\x1f\x7f]*(\r[^\x00-\x1f\x7f]*)*$/.test(ahead)) throw new Error("only plain lines are typed ahead");
        const lines = ahead.split("\r");
        await this.ask(`ahead ${hex(ahead)} ${lines.length - 1} ${[...lines.at(-1)].length}`);
    }

    screen() {
        return normalScreen(this.rows, rows);
    }

    exitCode() {
        return this.code;
    }

    close() {
        this.driver.stdin.end();
        if (this.driver.exitCode === null) this.driver.kill();
    }
}
