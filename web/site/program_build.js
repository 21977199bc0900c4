// A program of the page as it was loaded: its loader module and its WebAssembly compiled
// once, on the first start, and every later start (Run again) made from the same pair.
// So a page never fetches a program's files again: a new build copied onto the server
// reaches a page when it is reloaded, and never pairs this page's loader with the new
// build's WebAssembly. Should the first load itself get the loader of one build and the
// WebAssembly of the next (a new build taking over in the moment between the two), they
// do not link: mismatch() is called, to offer a reload.
export function programBuild(name, mismatch) {
    const loader = new URL(`programs/${name}.js`, document.baseURI);
    const wasm = new URL(`programs/${name}.wasm`, document.baseURI);
    let loaded = null;
    const load = () =>
        (loaded ??= Promise.all([import(loader.href), compile(wasm)]).then(([module, compiled]) => ({
            instantiate: module.default,
            compiled,
        })));
    return {
        // Starts the program with the options of its loader; a promise of its module.
        async start(options) {
            const { instantiate, compiled } = await load();
            return instantiate({
                ...options,
                instantiateWasm(imports, receive) {
                    WebAssembly.instantiate(compiled, imports).then(
                        (instance) => receive(instance, compiled),
                        (error) => {
                            if (!(error instanceof WebAssembly.LinkError)) throw error;
                            mismatch();
                        },
                    );
                    return {};
                },
            });
        },
        // The files fetched, for the first start to come sooner.
        load,
    };
}

// As the loader does it: compiled while it arrives where the server names its type.
async function compile(url) {
    // The same request as the page's preload of it, which it then takes over.
    const response = fetch(url, { credentials: "same-origin" });
    try {
        return await WebAssembly.compileStreaming(response);
    } catch {
        return WebAssembly.compile(await (await fetch(url, { credentials: "same-origin" })).arrayBuffer());
    }
}
