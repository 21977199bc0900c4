// The README's picture: quadratic's example dialogue finished in the page.
//   node web/screenshot.mjs [SITE_DIR] [PNG]   (defaults: build-web/site, web/quadratic.png)
import { serve } from "./serve.mjs";
import { launchBrowser, PageTerminal } from "./tests/browser.mjs";

const [siteDir = "build-web/site", png = "web/quadratic.png"] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launchBrowser();
try {
    const terminal = new PageTerminal(await browser.context.newPage());
    let running = await terminal.open(`http://127.0.0.1:${server.address().port}/index.html?run=quadratic`);
    for (const step of ["1\r", "-3\r", "2\r"]) running = await terminal.send(step);
    while (running) running = await terminal.send("\r");
    await terminal.page.screenshot({ path: png, fullPage: true });
} finally {
    await browser.close();
    server.close();
}
