// Headless Chromium from the system's packages, driven through playwright-core (which
// downloads no browser of its own), with a fresh profile and nothing that calls home.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { presses, normalScreen } from "./keys.mjs";

function onPath(name) {
    return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
}

export async function launchBrowser() {
    const profile = mkdtempSync(join(tmpdir(), "web-tests-chromium-"));
    const args = [
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
    ];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid() === 0) args.push("--no-sandbox");
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: onPath("chromium"),
        headless: true,
        args,
        viewport: { width: 1000, height: 760 },
    });
    return {
        context,
        async close() {
            await context.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// A program running in the page, seen and driven through the page's scripting contract.
export class PageTerminal {
    constructor(page) {
        this.page = page;
        this.errors = [];
        page.on("pageerror", (error) => this.errors.push(error.message));
    }

    async open(url) {
        await this.page.goto(url);
        return this.settle();
    }

    // Waits until the program waits for keys (true) or has ended (false).
    async settle() {
        const handle = await this.page.waitForFunction(() => {
            if (document.getElementById("exit-code")?.textContent !== "") return "ended";
            return window.consoleWaiting?.() ? "waiting" : false;
        });
        return (await handle.jsonValue()) === "waiting";
    }

    async send(step) {
        for (const press of presses(step)) {
            if (typeof press === "string") await this.page.keyboard.type(press);
            else await this.page.keyboard.press(press.ctrl ? `Control+${press.key}` : press.key);
        }
        return this.settle();
    }

    async screen() {
        return normalScreen(await this.page.evaluate(() => consoleScreen()));
    }

    async exitCode() {
        return Number(await this.page.textContent("#exit-code"));
    }

    async runError() {
        return this.page.textContent("#run-error");
    }

    async runAgain() {
        await this.page.click("#run-again");
        return this.settle();
    }
}
