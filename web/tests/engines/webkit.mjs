// WebKitGTK from the system's packages: its MiniBrowser in automation mode, driven by the
// WebKitWebDriver of webkit2gtk-driver through selenium-webdriver. WebKitGTK has no
// headless mode, so it gets an Xvfb display of its own; without one it never starts.
import { spawn } from "node:child_process";
import { readdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { Builder, By, Key } from "selenium-webdriver";
import {
    endedWithin,
    endProcesses,
    installed,
    listeningPort,
    ownProcess,
    processTree,
    startDisplay,
    startLimit,
    temporaryFolder,
    waitLimit,
    waitUntil,
} from "./processes.mjs";

function miniBrowser() {
    const lib = "/usr/lib";
    const candidates = readdirSync(lib).flatMap((arch) => {
        try {
            return readdirSync(join(lib, arch))
                .filter((dir) => /^webkit2gtk-4\.\d+$/.test(dir))
                .map((dir) => join(lib, arch, dir, "MiniBrowser"));
        } catch {
            return [];
        }
    });
    return installed(candidates.length ? candidates : ["MiniBrowser"], "webkit2gtk-driver");
}

// Page functions go over WebDriver as source text, called with the one argument.
const call = (fn) => `return (${fn}).apply(null, arguments);`;

// Uncaught errors and rejections of the page from the moment this runs, kept in the page.
const watchErrors = `
    if (!window.__pageErrors) {
        window.__pageErrors = [];
        addEventListener("error", (event) => __pageErrors.push(event.message));
        addEventListener("unhandledrejection", (event) => __pageErrors.push(String(event.reason?.message ?? event.reason)));
    }`;

// The session's one window as a tab; closed, it leaves the page for an empty one.
function seleniumTab(driver, closed) {
    const named = { Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Tab: Key.TAB, Escape: Key.ESCAPE };
    return {
        driver,
        async goto(url) {
            await driver.get(url);
            await driver.executeScript(watchErrors);
        },
        evaluate: (fn, arg) => driver.executeScript(call(fn), arg),
        waitFor: (fn, arg) =>
            driver.wait(() => driver.executeScript(call(fn), arg), waitLimit, "the page state awaited", 20),
        type: (text) => driver.actions().sendKeys(text).perform(),
        press({ key, ctrl, shift }) {
            const modifier = ctrl ? Key.CONTROL : shift ? Key.SHIFT : null;
            const sent = named[key] ?? key;
            if (!modifier) return driver.actions().sendKeys(sent).perform();
            return driver.actions().keyDown(modifier).sendKeys(sent).keyUp(modifier).perform();
        },
        click: async (selector) => (await driver.findElement(By.css(selector))).click(),
        async screenshot(path) {
            // WebKit's snapshot may show the frame before the latest changes: two frames on,
            // they are drawn.
            await driver.executeAsyncScript("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))");
            writeFileSync(path, Buffer.from(await driver.takeScreenshot(), "base64"));
        },
        pageErrors: () => driver.executeScript("return window.__pageErrors ?? []"),
        async close() {
            try {
                await driver.get("about:blank");
            } finally {
                closed();
            }
        },
    };
}

export async function openWebKit() {
    const driverPath = installed(["WebKitWebDriver"], "webkit2gtk-driver");
    const browserPath = miniBrowser();
    installed(["Xvfb"], "xvfb");
    const home = temporaryFolder("webkit"); // MiniBrowser's caches and data
    const ended = [];
    const endAll = async () => {
        for (const end of ended.reverse()) await end();
        home.remove();
    };
    try {
        const display = await startDisplay();
        ended.push(display.end);
        // On port 0 the driver takes a free port, which it then listens on.
        const driverProcess = spawn(driverPath, ["--port=0", "--host=127.0.0.1"], {
            stdio: ["ignore", "ignore", "inherit"],
            env: {
                ...process.env,
                DISPLAY: display.display,
                HOME: home.path,
                XDG_CACHE_HOME: join(home.path, "cache"),
                XDG_CONFIG_HOME: join(home.path, "config"),
                XDG_DATA_HOME: join(home.path, "data"),
                NO_AT_BRIDGE: "1",
            },
        });
        ownProcess(driverProcess.pid);
        // The browser is the driver's child: its processes are taken before the driver ends.
        ended.push(() => endProcesses(processTree(driverProcess.pid)));
        const port = await waitUntil("WebKitWebDriver's port", () => {
            if (driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driverProcess.exitCode}`);
            return listeningPort(driverProcess.pid);
        });
        const server = `http://127.0.0.1:${port}`;
        const driver = await Promise.race([
            new Builder()
                .usingServer(server)
                .withCapabilities({
                    browserName: "MiniBrowser",
                    "webkitgtk:browserOptions": { binary: browserPath, args: ["--automation"] },
                })
                .build(),
            sleep(startLimit, undefined, { ref: false }).then(() => {
                throw new Error(`no WebKit session within ${startLimit / 1000} s`);
            }),
        ]);
        ended.push(() => endedWithin(driver.quit()));
        await driver.manage().window().setRect({ width: 1000, height: 760 });
        await driver.manage().setTimeouts({ script: waitLimit, pageLoad: waitLimit });
        const version = (await driver.getCapabilities()).getBrowserVersion();
        let open = false;
        return {
            name: "webkit",
            version,
            async newTab() {
                // One window is enough for the tests, one page after the other.
                if (open) throw new Error("one WebKit tab at a time");
                open = true;
                return seleniumTab(driver, () => (open = false));
            },
            close: endAll,
        };
    } catch (error) {
        await endAll();
        throw error;
    }
}
