// The page: the list of programs, or (index.html?run=NAME) program NAME in an 80 by 25
// terminal. What scripts may rely on:
//   consoleScreen()    the 25 visible rows of the terminal, trailing blanks removed
//   consoleWaiting()   true while the program waits for keys, all its output on screen
//   #exit-code         empty while the program runs, then its exit code in decimal
//   #run-error         the run-time error line the program ended with, if any
//   #save-transcript   saves the dialogue so far as NAME-YYYY-MM-DD-HHMM.txt
import { DialogueLog } from "./dialogue_log.js";
import { fitToWidth } from "./fit_width.js";
import { touchScreen, useInputLine } from "./input_line.js";
import { LineDiscipline } from "./line_discipline.js";
import { offerNewVersion } from "./new_version.js";
import { programBuild } from "./program_build.js";
import { takeTerminalKeys } from "./terminal_keys.js";
import { rowText, transcriptName, transcriptText } from "./transcript.js";

navigator.serviceWorker?.register("service_worker.js").catch(() => {}); // offline where the browser allows it
const newVersion = offerNewVersion(document.getElementById("new-version"), document.getElementById("reload"));

const name = new URLSearchParams(location.search).get("run");
// A program's page shows its terminal and gives it the focus at once, while the document
// still loads, and only then waits for the list of programs: so the load always ends with
// the focus in the terminal. (A screen reader that finds the load ended elsewhere reads
// the whole page from the top and, left reading it, takes the keys typed next as its own
// commands.) A name that is no program's gets the list, as any other page.
const terminal = /^\w+$/.test(name ?? "") ? showTerminal(name) : null;
const programs = await (await fetch("programs.json")).json();

if (terminal && programs.some((p) => p.name === name)) {
    terminal.start();
} else {
    terminal?.close();
    showList();
}

function showList() {
    document.getElementById("loading").hidden = true;
    const body = document.getElementById("programs");
    for (const p of programs) {
        const row = body.insertRow();
        const link = document.createElement("a");
        link.href = `?run=${encodeURIComponent(p.name)}`;
        link.textContent = p.name;
        row.insertCell().append(link);
        row.insertCell().textContent = p.ru;
        const english = row.insertCell();
        english.lang = "en";
        english.textContent = p.en;
    }
    document.getElementById("list").hidden = false;
}

// Shows program's terminal, focused; the program starts with start(), close() hides it.
function showTerminal(program) {
    const title = document.title;
    document.title = `${program} · Упражнения`;
    document.getElementById("program-name").textContent = program;
    document.getElementById("loading").hidden = true;
    document.getElementById("run").hidden = false;

    const term = new Terminal({
        cols: 80,
        rows: 25,
        fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, "Courier New", monospace',
        fontSize: 16,
        scrollback: 1000,
        cursorBlink: false,
    });
    const element = document.getElementById("terminal");
    term.open(element);
    const build = programBuild(program, newVersion);

    const exitCode = document.getElementById("exit-code");
    const runError = document.getElementById("run-error");
    const exitLabel = document.getElementById("exit-label");
    const log = new DialogueLog(document.getElementById("dialogue"), document.getElementById("announcements"));
    let run = null; // the program that takes the keys: its line discipline and state
    let latest = null; // the program started last, whose end the page shows

    // The keys typed while the page loaded, kept by its inline script, and from now on
    // those typed into the terminal, until the program starts and takes them.
    let early = window.earlyKeys?.take() ?? "";
    const keys = (data) => (early === null ? run?.discipline.input(data) : (early += data));
    const field = document.getElementById("line");
    const touch = touchScreen();
    const form = document.getElementById("line-form");
    if (touch) useInputLine(form, field, element, keys);
    fitToWidth(term, document.getElementById("terminal-box"), touch ? form : null);
    const focus = () => (touch ? field.focus() : term.focus());
    focus(); // keys typed while the program loads are kept for it

    // The screen is drawn after term.write returns; count what is still on its way.
    let writesInFlight = 0;
    const show = (bytes) => {
        ++writesInFlight;
        term.write(bytes, () => --writesInFlight);
    };
    const drawn = () => new Promise((resolve) => term.write("", resolve));

    term.onData(keys);
    takeTerminalKeys(term, () => run !== null || early !== null, keys);

    window.consoleScreen = () => {
        const buffer = term.buffer.active;
        const rows = [];
        for (let y = 0; y < term.rows; ++y) {
            rows.push(rowText(buffer.getLine(buffer.viewportY + y)));
        }
        return rows;
    };
    window.consoleWaiting = () => run !== null && run.discipline.idle && writesInFlight === 0;

    document.getElementById("save-transcript").addEventListener("click", () => {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([transcriptText(term)], { type: "text/plain;charset=utf-8" }));
        link.download = transcriptName(program, new Date());
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
        focus();
    });

    // Each run starts on a clean terminal, whatever the last one left, after all it wrote:
    // CAN ends an escape sequence or string still open (and a UTF-8 sequence cut short),
    // RIS resets the rest and empties the scrollback. Then Backspace at column 0 of a
    // wrapped row goes back up, as it does at the terminals the programs otherwise run on.
    const clean = new TextEncoder().encode("\x18\x1bc\x1b[?45h");

    function start() {
        // The previous program, if it still runs, is left waiting for good; its keys stop
        // here, and with its read dropped nothing holds it any more.
        run?.discipline.abandon();
        const discipline = new LineDiscipline(show, log);
        const current = { discipline, lastLine: "" };
        run = latest = current;
        show(clean);
        log.clear();
        exitCode.textContent = "";
        runError.textContent = "";
        const decoder = new TextDecoder();
        const consoleTerminal = {
            read: (size) => discipline.read(size),
            write(bytes) {
                current.lastLine = (current.lastLine + decoder.decode(bytes, { stream: true })).split("\n").slice(-2).join("\n");
                discipline.output(bytes);
            },
            async exit(code) {
                if (run === current) run = null;
                // Said with the program's last output, as one announcement.
                if (latest === current) log.announce(`\n${exitLabel.textContent.replace(/\s+/g, " ").trim()} ${code}`);
                await drawn();
                if (latest !== current) return;
                const report = current.lastLine.match(/Runtime error \d+ at [0-9A-F]{4}:[0-9A-F]{4}\./);
                if (code !== 0 && report) runError.textContent = report[0];
                exitCode.textContent = String(code);
            },
        };
        return build.load().then(() => {
            focus();
            return build.start({ consoleTerminal });
        });
    }

    // A fault of the WebAssembly machine itself (say, an integer division by zero that
    // the program did not check) stops the program without an exit code; say so.
    window.addEventListener("unhandledrejection", (event) => {
        if (!(event.reason instanceof WebAssembly.RuntimeError) || exitCode.textContent !== "") return;
        run = null;
        runError.textContent = `The program stopped: ${event.reason.message}`;
        log.announce(runError.textContent); // the run-time errors the program reports itself are said as its output
    });

    return {
        start() {
            document.getElementById("run-again").addEventListener("click", start);
            const typed = early;
            early = null;
            start();
            keys(typed);
        },
        close() {
            document.getElementById("run").hidden = true;
            document.title = title;
        },
    };
}
