// The server the page's tests load the site from, chosen by SITE_SERVER: unset, web/serve.mjs
// (in this process, or as a teacher runs it, a child process); "nginx" or "nginx-https",
// Debian's nginx with web/nginx.conf (nginx.mjs), the site in a folder of the server.
// startSiteServer(root, { child }) resolves to { origin, stop() }, `origin` the URL of the
// site's folder without the final slash; `browserOptions` is what the browser needs
// (the throwaway certificate's key to trust, over HTTPS).
import { serve } from "../serve.mjs";
import { startNginx, throwawayCertificate } from "./nginx.mjs";
import { startServer } from "./server_process.mjs";

export const serverKind = process.env.SITE_SERVER ?? "serve";
if (!["serve", "nginx", "nginx-https"].includes(serverKind)) throw new Error(`SITE_SERVER=${serverKind}: serve, nginx or nginx-https`);

export const browserOptions = serverKind === "nginx-https" ? { trust: throwawayCertificate().spki } : {};

export async function startSiteServer(root, { child = false } = {}) {
    if (serverKind !== "serve") return startNginx(root, { https: serverKind === "nginx-https" });
    if (child) return startServer(root);
    const server = await serve(root);
    return { origin: `http://127.0.0.1:${server.address().port}`, stop: () => new Promise((done) => server.close(done)) };
}
