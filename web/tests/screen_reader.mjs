// A real screen reader for the page's tests: Orca, with speech-dispatcher, on a display of
// its own, reading Firefox ESR (not headless: Orca reads it through the accessibility
// bus), with keys typed as X key events by xdotool, as a student's keyboard would. What
// Orca says goes through speech-dispatcher to a speech module that writes each utterance
// as one line of a file instead of saying it (spoken.txt, kept for a look); the tests read
// the utterances from Orca's debug log, each as Orca handed it to speech-dispatcher, since
// speech-dispatcher's generic module cuts long ones into pieces at their sentences and at
// times sends some pieces again when the next utterance comes. Everything runs in a folder of its own (HOME
// and the XDG folders, the speech socket) with a D-Bus session bus of its own, so nothing
// of this machine's sessions is used, and all it started ends with it, by PID.
import { execFile, spawn } from "node:child_process";
import { chmodSync, closeSync, cpSync, existsSync, openSync, readSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import puppeteer from "puppeteer-core";
import {
    endedWithin, endProcesses, installed, ownProcess, processTree, startDisplay, startLimit, temporaryFolder, waitLimit, waitUntil,
} from "./engines/processes.mjs";

const run = promisify(execFile);

// The speech module: speech-dispatcher's generic module, whose command appends the text
// it is given to the file, one utterance a line (line ends inside one become blanks).
function speechConfig(dir, spokenFile) {
    mkdirSync(join(dir, "modules"), { recursive: true });
    writeFileSync(join(dir, "speechd.conf"), [
        'AddModule "file" "sd_generic" "file.conf"',
        "DefaultModule file",
        'AudioOutputMethod "libao"', // to the null device (~/.libao): nothing is played
        'DefaultLanguage "ru"',
        "",
    ].join("\n"));
    writeFileSync(join(dir, "modules", "file.conf"), [
        `GenericExecuteSynth "printf '%s' '$DATA' | tr '\\\\n' ' ' >> ${spokenFile}; echo >> ${spokenFile}"`,
        // Each utterance whole, in one run of the command: split into chunks, the module
        // would send some of them again after the next utterance began.
        "GenericMaxChunkLength 100000",
        'GenericDelimiters ""',
        'GenericLanguage "en" "en" "utf-8"',
        'GenericLanguage "ru" "ru" "utf-8"',
        'AddVoice "en" "MALE1" "file"',
        'AddVoice "ru" "MALE1" "file"',
        'DefaultVoice "file"',
        "",
    ].join("\n"));
}

// The processes still running whose environment names `root`: those started for the
// session, the ones the session's D-Bus started and left to the system included.
function processesOf(root) {
    const mark = `XDG_RUNTIME_DIR=${root}/run`;
    return readdirSync("/proc").filter((name) => /^\d+$/.test(name)).map(Number).filter((pid) => {
        try {
            return pid !== process.pid && readFileSync(`/proc/${pid}/environ`, "latin1").split("\0").includes(mark);
        } catch {
            return false;
        }
    });
}

// The processes of the sessions still running when this process ends, ended with it.
const roots = new Set();
process.on("exit", () => {
    for (const root of roots) for (const pid of processesOf(root)) signal(pid);
});
function signal(pid) {
    try {
        process.kill(pid, "SIGKILL");
    } catch {
        // gone already
    }
}

// A D-Bus session bus of its own; resolves to its address.
async function startBus(env, started) {
    const bus = spawn(installed(["dbus-daemon"], "dbus-daemon"), ["--session", "--nofork", "--print-address=1"], {
        env,
        stdio: ["ignore", "pipe", "ignore"],
    });
    started.push(ownProcess(bus.pid));
    let printed = "";
    bus.stdout.on("data", (data) => (printed += data));
    return waitUntil("the D-Bus session's address", () => (printed.includes("\n") ? printed.trim() : undefined));
}

// The utterances in Orca's debug log as it grows: each entry is a line
// "HH:MM:SS.ssssss - SPEECH OUTPUT: 'TEXT'{…}" (or '[{…}]'), TEXT's own line ends followed
// by the log's indentation. Each call reads on from where the last one stopped.
function utterancesOf(file) {
    const said = [];
    let pending = "";
    let offset = 0;
    const chunk = Buffer.alloc(1 << 20);
    const decoder = new TextDecoder();
    const entry = /^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '([\s\S]*?)' ?\[?\{/gm;
    return () => {
        if (!existsSync(file)) return said;
        const fd = openSync(file, "r");
        try {
            for (let n; (n = readSync(fd, chunk, 0, chunk.length, offset)) > 0; offset += n)
                pending += decoder.decode(chunk.subarray(0, n), { stream: true });
        } finally {
            closeSync(fd);
        }
        pending = pending.replaceAll("\r", "");
        let end = 0;
        for (const match of pending.matchAll(entry)) {
            said.push(match[1].replace(/\n {18}/g, "\n").trim());
            end = match.index + match[0].length;
        }
        // Keep the last line, which may be the start of an entry not written whole yet.
        const start = pending.lastIndexOf("SPEECH OUTPUT: ");
        pending = start >= end ? pending.slice(Math.max(end, pending.lastIndexOf("\n", start) + 1)) : pending.slice(pending.lastIndexOf("\n") + 1);
        return said;
    };
}

export async function startScreenReader() {
    const orca = installed(["orca"], "orca");
    const speechd = installed(["speech-dispatcher"], "speech-dispatcher");
    const xdotool = installed(["xdotool"], "xdotool");
    const firefox = installed(["/usr/lib/firefox-esr/firefox-esr", "firefox-esr"], "firefox-esr");
    installed(["script"], "bsdutils");
    const pgrep = installed(["pgrep"], "procps");

    const folder = temporaryFolder("screen-reader");
    const root = folder.path;
    const home = join(root, "home");
    const env = {
        ...process.env,
        HOME: home,
        XDG_CONFIG_HOME: join(home, ".config"),
        XDG_DATA_HOME: join(home, ".local/share"),
        XDG_CACHE_HOME: join(home, ".cache"),
        XDG_RUNTIME_DIR: join(root, "run"),
        LANG: "C.UTF-8",
        GTK_MODULES: "gail:atk-bridge",
        GNOME_ACCESSIBILITY: "1",
        NO_AT_BRIDGE: "",
        SPEECHD_ADDRESS: `unix_socket:${join(root, "run", "speech.sock")}`,
    };
    roots.add(root);
    for (const dir of [env.XDG_CONFIG_HOME, env.XDG_DATA_HOME, env.XDG_CACHE_HOME, env.XDG_RUNTIME_DIR]) mkdirSync(dir, { recursive: true });
    chmodSync(env.XDG_RUNTIME_DIR, 0o700);
    writeFileSync(join(home, ".libao"), "default_driver=null\n");
    // Orca looks for the other Orcas of its user (pgrep -u UID -x orca): it will not start
    // beside one, and --replace kills them. Here it sees only this session's, so that it
    // never meets, nor ends, the Orca of a session run beside this one.
    const bin = join(root, "bin");
    mkdirSync(bin);
    writeFileSync(join(bin, "pgrep"), [
        "#!/bin/sh",
        `for pid in $('${pgrep}' "$@"); do`,
        `    tr '\\0' '\\n' < /proc/$pid/environ 2>/dev/null | grep -qxF 'XDG_RUNTIME_DIR=${env.XDG_RUNTIME_DIR}' && echo $pid`,
        "done",
        "exit 0",
        "",
    ].join("\n"), { mode: 0o755 });
    env.PATH = `${bin}:${env.PATH ?? "/usr/bin:/bin"}`;
    // Orca's settings as they come (reading the whole page when it has loaded included:
    // the page has put the focus in its terminal by then).
    mkdirSync(join(env.XDG_DATA_HOME, "orca"));
    writeFileSync(join(env.XDG_DATA_HOME, "orca", "user-settings.conf"), JSON.stringify({
        general: {},
        profiles: { default: { profile: ["Default", "default"] } },
        pronunciations: {},
        keybindings: {},
    }));
    const spokenFile = join(root, "spoken.txt");
    writeFileSync(spokenFile, "");
    speechConfig(join(root, "speech"), spokenFile);

    const display = await startDisplay();
    env.DISPLAY = display.display;
    const session = { root, env, display, logs: join(root, "logs"), spokenFile };
    mkdirSync(session.logs);
    const spoken = utterancesOf(join(session.logs, "orca.debug"));
    const started = [];
    env.DBUS_SESSION_BUS_ADDRESS = await startBus(env, started);
    const start = (command, args) => {
        const child = spawn(command, args, { env, stdio: ["ignore", "ignore", "ignore"] });
        ownProcess(child.pid);
        started.push(child.pid);
        return child;
    };
    try {
        start("/usr/libexec/at-spi-bus-launcher", ["--launch-immediately"]);
        start(speechd, ["-s", "-t", "0", "-c", "unix_socket", "-S", join(root, "run", "speech.sock"), "-C", join(root, "speech"),
            "-L", session.logs, "-l", "4"]);
        await waitUntil("speech-dispatcher's socket", () => (existsSync(join(root, "run", "speech.sock")) ? true : undefined));
        // Orca wants a terminal; `script` gives it one, and writes what Orca writes there
        // to the file as it comes. Orca's debug log goes to that terminal, so that it is
        // written line by line (to a file, a block at a time).
        start("script", ["-qfec", `${orca} --debug-file=/dev/stdout`, join(session.logs, "orca.debug")]);
        await waitUntil("Orca's first words", () => (spoken().includes("Screen reader on.") ? true : undefined));
    } catch (error) {
        await endProcesses([...started.flatMap(processTree), display.pid]);
        folder.remove();
        throw error;
    }

    const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath: firefox,
        headless: false,
        userDataDir: join(root, "firefox"),
        timeout: startLimit,
        protocolTimeout: 2 * waitLimit,
        defaultViewport: null,
        env: { ...env, MOZ_CRASHREPORTER_DISABLE: "1" },
        args: ["--width=1200", "--height=900"],
        extraPrefsFirefox: {
            "network.captive-portal-service.enabled": false,
            "network.connectivity-service.enabled": false,
            "browser.tabs.unloadOnLowMemory": false,
            "accessibility.force_disabled": 0,
            "browser.newtabpage.enabled": false, // a new tab is a blank one
        },
    });
    started.push(ownProcess(browser.process().pid));

    const xdo = (...args) => run(xdotool, args, { env });
    return {
        ...session,
        browser,
        // What Orca has said so far, one string an utterance.
        spoken: () => [...spoken()],
        // The browser's window takes the X keyboard focus (there is no window manager).
        async focusBrowser() {
            const { stdout } = await xdo("search", "--sync", "--onlyvisible", "--pid", String(browser.process().pid), "--class", "firefox");
            const window = stdout.trim().split("\n").at(-1);
            await xdo("windowfocus", "--sync", window);
            return window;
        },
        type: (text) => xdo("type", "--", text),
        key: (name) => xdo("key", name),
        async close() {
            // What was said and Orca's own log, kept where SCREEN_READER_LOGS names.
            const keep = process.env.SCREEN_READER_LOGS;
            if (keep) {
                mkdirSync(keep, { recursive: true });
                cpSync(spokenFile, join(keep, "spoken.txt"));
                cpSync(session.logs, join(keep, "logs"), { recursive: true });
            }
            const tree = started.flatMap(processTree);
            await endedWithin(browser.close());
            await endProcesses(tree);
            await display.end();
            await endProcesses(processesOf(root));
            roots.delete(root);
            folder.remove();
        },
    };
}
