// The README's pictures: quadratic's example dialogue finished in the page on a desktop,
// and on a phone (375 by 667, mobile emulation) with the last number typed into the
// input line, before Enter.
//   node web/screenshot.mjs [SITE_DIR] [PNG] [PHONE_PNG]
//   (defaults: build-web/site, web/quadratic.png, web/quadratic-phone.png)
import { serve } from "./serve.mjs";
import { launchBrowser, PageTerminal } from "./tests/browser.mjs";
import { devices, launchEmulator } from "./tests/mobile.mjs";

const [siteDir = "build-web/site", png = "web/quadratic.png", phonePng = "web/quadratic-phone.png"] = process.argv.slice(2);
const server = await serve(siteDir);
const url = `http://127.0.0.1:${server.address().port}/index.html?run=quadratic`;
const browser = await launchBrowser();
try {
    const terminal = new PageTerminal(await browser.context.newPage());
    let running = await terminal.open(url);
    for (const step of ["1\r", "-3\r", "2\r"]) running = await terminal.send(step);
    while (running) running = await terminal.send("\r");
    await terminal.page.screenshot({ path: png, fullPage: true });
} finally {
    await browser.close();
}
const emulator = await launchEmulator();
try {
    const page = await (await emulator.newContext(devices.phone)).newPage();
    const terminal = new PageTerminal(page);
    await terminal.open(url);
    for (const line of ["1", "-3"]) {
        await page.fill("#line", line);
        await page.press("#line", "Enter");
        await terminal.settle();
    }
    await page.fill("#line", "2");
    await page.screenshot({ path: phonePng, fullPage: true });
} finally {
    await emulator.close();
    server.close();
}
