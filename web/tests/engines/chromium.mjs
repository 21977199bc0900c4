// Headless Chromium from the system's packages, driven through playwright-core (which
// downloads no browser of its own), with a fresh profile and nothing that calls home.
import { chromium } from "playwright-core";
import { installed, temporaryFolder, waitLimit } from "./processes.mjs";

// `trust`: the hash of a public key whose certificate Chromium is to take as valid (a
// throwaway one of a test server), so that its origin is a secure one.
export async function launchChromium({ trust } = {}) {
    const profile = temporaryFolder("chromium");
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
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    if (trust) args.push(`--ignore-certificate-errors-spki-list=${trust}`);
    const context = await chromium.launchPersistentContext(profile.path, {
        executablePath: installed(["chromium"], "chromium"),
        headless: true,
        args,
        viewport: { width: 1000, height: 760 },
    });
    return {
        context,
        async close() {
            await context.close(); // playwright ends the browser it started, by its PID
            profile.remove();
        },
    };
}

// A Playwright page as a tab of the engine-agnostic layer (see engines/index.mjs).
export function playwrightTab(page) {
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    return {
        page,
        errors,
        goto: (url) => page.goto(url, { timeout: waitLimit }),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        async waitFor(fn, arg) {
            const handle = await page.waitForFunction(fn, arg, { timeout: waitLimit });
            return handle.jsonValue();
        },
        type: (text) => page.keyboard.type(text),
        press: ({ key, ctrl, shift }) => page.keyboard.press(`${ctrl ? "Control+" : ""}${shift ? "Shift+" : ""}${key}`),
        click: (selector) => page.click(selector, { timeout: waitLimit }),
        screenshot: (path) => page.screenshot({ path }),
        pageErrors: async () => [...errors],
        close: () => page.close(),
    };
}

export async function openChromium(options) {
    const browser = await launchChromium(options);
    return {
        name: "chromium",
        newTab: async () => playwrightTab(await browser.context.newPage()),
        close: () => browser.close(),
    };
}
