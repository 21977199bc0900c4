// Headless Firefox ESR from the system's packages, driven over WebDriver BiDi through
// puppeteer-core, which talks to the browser's own remote agent: no separate driver and
// nothing downloaded. A fresh profile, with the preferences that keep it from calling home.
import puppeteer from "puppeteer-core";
import { endedWithin, endProcesses, installed, ownProcess, processTree, startLimit, temporaryFolder, waitLimit } from "./processes.mjs";

function puppeteerTab(page) {
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    page.setDefaultTimeout(waitLimit);
    return {
        page,
        goto: (url) => page.goto(url),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        async waitFor(fn, arg) {
            const handle = await page.waitForFunction(fn, { polling: 20 }, arg);
            return handle.jsonValue();
        },
        type: (text) => page.keyboard.type(text),
        async press({ key, ctrl, shift }) {
            const modifier = ctrl ? "Control" : shift ? "Shift" : null;
            if (!modifier) return page.keyboard.press(key);
            await page.keyboard.down(modifier);
            await page.keyboard.press(key);
            await page.keyboard.up(modifier);
        },
        click: (selector) => page.click(selector),
        screenshot: (path) => page.screenshot({ path }),
        pageErrors: async () => [...errors],
        close: () => page.close(),
    };
}

export async function openFirefox() {
    const executablePath = installed(["/usr/lib/firefox-esr/firefox-esr", "firefox-esr"], "firefox-esr");
    const profile = temporaryFolder("firefox");
    let browser;
    try {
        browser = await puppeteer.launch({
            browser: "firefox",
            executablePath,
            headless: true,
            userDataDir: profile.path,
            timeout: startLimit,
            protocolTimeout: 2 * waitLimit,
            defaultViewport: { width: 1000, height: 760 },
            env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: "1" },
            extraPrefsFirefox: {
                "network.captive-portal-service.enabled": false,
                "network.connectivity-service.enabled": false,
                "browser.tabs.unloadOnLowMemory": false,
            },
        });
    } catch (error) {
        profile.remove();
        throw error;
    }
    const pid = ownProcess(browser.process().pid);
    return {
        name: "firefox",
        version: await browser.version(),
        newTab: async () => puppeteerTab(await browser.newPage()),
        async close() {
            const tree = processTree(pid); // the content processes too
            await endedWithin(browser.close());
            await endProcesses(tree);
            profile.remove();
        },
    };
}
