// The browser engines the page is tested in, behind one small interface, so that every
// test runs the same way in each:
//   openEngine(name, options)
//                     -> { name, version, newTab(), close() }; close() ends every process
//                        the engine started, by PID, and removes its temporary folders
//   a tab             -> goto(url), evaluate(fn, arg), waitFor(fn, arg) (the first truthy
//                        value of fn in the page), type(text), press({key, ctrl, shift}),
//                        click(selector), screenshot(path), pageErrors(), close()
// Keys are the browser's own key events (the keys.mjs presses), never events made in the page.
import { openChromium } from "./chromium.mjs";
import { openFirefox } from "./firefox.mjs";
import { openWebKit } from "./webkit.mjs";

const engines = { chromium: openChromium, firefox: openFirefox, webkit: openWebKit };

export const engineNames = Object.keys(engines);

// options.trust: see launchChromium (Chromium only).
export function openEngine(name, options = {}) {
    const open = engines[name];
    if (!open) throw new Error(`no browser engine "${name}": one of ${engineNames.join(", ")}`);
    return open(options);
}
