// Keeps the site in the browser from its first load on, so that a reload and every other
// program start without a network, and start at once. The build puts in the list of the
// site's files and a version made from their content: a new build is a new version, whose
// cache is filled whole before it takes over and the old one is deleted.
const site = { version: "unbuilt", files: [] };

const prefix = "exercises-";
const cacheName = prefix + site.version;
const folder = new URL("./", self.location).pathname;

self.addEventListener("install", (event) => {
    event.waitUntil(
        (async () => {
            const cache = await caches.open(cacheName);
            // Past the browser's own cache, so that no file of an older build gets in.
            await cache.addAll(site.files.map((file) => new Request(file, { cache: "no-cache" })));
            await self.skipWaiting();
        })(),
    );
});

self.addEventListener("activate", (event) => {
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys()) if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
            await self.clients.claim();
        })(),
    );
});

self.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
    // The folder, index.html and index.html?run=NAME are all the one page.
    const page = event.request.mode === "navigate" && (url.pathname === folder || url.pathname === folder + "index.html");
    event.respondWith(
        (async () => {
            const cache = await caches.open(cacheName);
            const kept = await cache.match(page ? "index.html" : event.request, { ignoreSearch: page, ignoreVary: true });
            return kept ?? fetch(event.request);
        })(),
    );
});
