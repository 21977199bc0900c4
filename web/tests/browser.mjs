// The page in a browser, seen and driven through the page's scripting contract. Chromium
// is launched here as before (launchBrowser, a Playwright context); openEngine gives any
// of the tested engines behind the interface of engines/index.mjs.
import { launchChromium, playwrightTab } from "./engines/chromium.mjs";
import { normalScreen, presses } from "./keys.mjs";

export { engineNames, openEngine } from "./engines/index.mjs";

export const launchBrowser = launchChromium;

// A program running in the page. `page` is a tab of an engine, or a Playwright page.
export class PageTerminal {
    constructor(page) {
        this.page = page;
        this.tab = typeof page.keyboard === "object" ? playwrightTab(page) : page;
        this.errors = this.tab.errors ?? []; // a Playwright page's errors as they come
    }

    async open(url) {
        await this.tab.goto(url);
        return this.settle();
    }

    // Waits until the program waits for keys (true) or has ended (false).
    async settle() {
        const state = await this.tab.waitFor(() => {
            if (document.getElementById("exit-code")?.textContent !== "") return "ended";
            return window.consoleWaiting?.() ? "waiting" : false;
        });
        return state === "waiting";
    }

    async send(step) {
        for (const press of presses(step)) {
            if (typeof press === "string") await this.tab.type(press);
            else await this.tab.press(press);
        }
        return this.settle();
    }

    async screen() {
        return normalScreen(await this.tab.evaluate(() => consoleScreen()));
    }

    async exitCode() {
        return Number(await this.tab.evaluate(() => document.getElementById("exit-code").textContent));
    }

    async runError() {
        return this.tab.evaluate(() => document.getElementById("run-error").textContent);
    }

    async runAgain() {
        await this.tab.click("#run-again");
        return this.settle();
    }

    // The page's uncaught errors so far, in any engine.
    pageErrors() {
        return this.tab.pageErrors();
    }

    screenshot(path) {
        return this.tab.screenshot(path);
    }

    close() {
        return this.tab.close();
    }
}
