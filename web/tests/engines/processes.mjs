// The processes and folders a browser engine needs for the tests: a temporary folder, the
// port a server listens on, a display server, and the end of a process with everything it
// started, by their PIDs. The waits here wait for a state, with a generous limit.
import { spawn } from "node:child_process";
import { accessSync, constants, mkdtempSync, readFileSync, readdirSync, readlinkSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

export const startLimit = 120_000; // ms for a browser, a driver or a display to come up
export const waitLimit = 120_000; // ms for a page to reach the state a test waits for

// Waits for an ending (a browser's close, a session's quit) that may never come, and goes
// on after `limit` ms all the same: what did not end is ended by its PID afterwards.
export function endedWithin(ending, limit = 30_000) {
    return Promise.race([ending.catch(() => {}), sleep(limit, undefined, { ref: false })]);
}

const folders = new Set(); // those not removed yet
const removeFolder = (path) => {
    rmSync(path, { recursive: true, force: true });
    folders.delete(path);
};

export function temporaryFolder(purpose) {
    const path = mkdtempSync(join(tmpdir(), `web-tests-${purpose}-`));
    folders.add(path);
    return { path, remove: () => removeFolder(path) };
}

// The TCP port a process listens on, once it does: for a server started on port 0, which
// no other process can have taken in between.
export function listeningPort(pid) {
    let inodes;
    try {
        inodes = new Set(
            readdirSync(`/proc/${pid}/fd`).flatMap((fd) => {
                try {
                    return [readlinkSync(`/proc/${pid}/fd/${fd}`).match(/^socket:\[(\d+)\]$/)?.[1]].filter(Boolean);
                } catch {
                    return []; // closed meanwhile
                }
            }),
        );
    } catch {
        return undefined; // gone
    }
    for (const table of ["/proc/net/tcp", "/proc/net/tcp6"]) {
        for (const line of readFileSync(table, "utf8").split("\n").slice(1)) {
            const fields = line.trim().split(/\s+/);
            if (fields[3] === "0A" && inodes.has(fields[9])) return parseInt(fields[1].split(":")[1], 16);
        }
    }
    return undefined;
}

// Polls `ready` until it gives a value other than undefined, or fails with `what`.
export async function waitUntil(what, ready, limit = startLimit) {
    const end = Date.now() + limit;
    for (;;) {
        const value = await ready();
        if (value !== undefined) return value;
        if (Date.now() > end) throw new Error(`${what}: not within ${limit / 1000} s`);
        await sleep(20);
    }
}

function children(pid) {
    try {
        return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
            readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").split(" ").filter(Boolean).map(Number),
        );
    } catch {
        return []; // gone
    }
}

// The process and all its descendants, parents first.
export function processTree(pid) {
    const tree = [pid];
    for (let i = 0; i < tree.length; ++i) tree.push(...children(tree[i]));
    return tree;
}

function running(pid) {
    try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        return stat[stat.lastIndexOf(")") + 2] !== "Z";
    } catch {
        return false;
    }
}

function signal(pid, name) {
    try {
        process.kill(pid, name);
    } catch {
        // already gone
    }
}

// The processes started here that still run: should the tests end without ending them
// (an uncaught error, process.exit), they end with the tests, with all they started, and
// the folders go.
const started = new Set();
process.on("exit", () => {
    for (const pid of [...started].flatMap(processTree)) signal(pid, "SIGKILL");
    for (const path of folders) removeFolder(path);
});

// Ended from outside (Ctrl-C, a test runner's time limit), the tests end as they would
// have, after the exit hook above.
for (const [name, number] of [["SIGHUP", 1], ["SIGINT", 2], ["SIGTERM", 15]])
    process.on(name, () => process.exit(128 + number));

export function ownProcess(pid) {
    if (pid !== undefined) started.add(pid);
    return pid;
}

// Ends the processes: asked first, killed once the grace time is over; resolves when
// none of them runs. `pids` are taken as they are now, so take them before a process
// that would leave its children to the system is ended.
export async function endProcesses(pids, grace = 10_000) {
    for (const pid of pids) signal(pid, "SIGTERM");
    const end = Date.now() + grace;
    while (pids.some(running) && Date.now() < end) await sleep(20);
    for (const pid of pids.filter(running)) signal(pid, "SIGKILL");
    await waitUntil(`the end of processes ${pids.join(" ")}`, () => (pids.some(running) ? undefined : true), 30_000);
    for (const pid of pids) started.delete(pid);
}

// A display of its own for a browser that cannot run without one: Xvfb picks a free
// display number and writes it on the descriptor given to -displayfd.
export async function startDisplay() {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"], {
        stdio: ["ignore", "ignore", "pipe", "pipe"],
    });
    let errors = "";
    xvfb.stderr.on("data", (chunk) => (errors += chunk));
    xvfb.on("error", (error) => (errors += error.message));
    ownProcess(xvfb.pid);
    let number = "";
    xvfb.stdio[3].on("data", (chunk) => (number += chunk));
    const gone = () => xvfb.exitCode !== null || xvfb.signalCode !== null;
    const outcome = await waitUntil("Xvfb's display number", () =>
        number.includes("\n") ? "shown" : gone() ? `exited (${xvfb.exitCode ?? xvfb.signalCode})` : undefined,
    ).catch((error) => error.message);
    if (outcome !== "shown") {
        await endProcesses([xvfb.pid]);
        throw new Error(`Xvfb ${outcome}: ${errors.trim()}`);
    }
    return { display: `:${number.trim()}`, pid: xvfb.pid, end: () => endProcesses([xvfb.pid]) };
}

// The path of an installed program (a path, or a name looked up on PATH), or an error
// that says which package brings it.
export function installed(names, packageName) {
    const paths = names.flatMap((name) =>
        name.includes("/") ? [name] : (process.env.PATH ?? "").split(":").map((dir) => join(dir, name)),
    );
    const path = paths.find((candidate) => {
        try {
            accessSync(candidate, constants.X_OK);
            return true;
        } catch {
            return false;
        }
    });
    if (path === undefined) throw new Error(`${names[0]} is missing: scripts/bootstrap-web installs it (${packageName})`);
    return path;
}
