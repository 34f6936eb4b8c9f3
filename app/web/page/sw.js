// The service worker: the page's files, cached at the first visit, are
// served from the cache from then on, so the page works without a network.
// Each build of the page has its own cache, named after the build. A new
// build's files are fetched past the browser's HTTP cache (whatever the
// server says of caching) and each is checked against the digest this
// worker lists for it; only a complete, matching set is committed, so the
// cache never holds files of two builds. Older caches are deleted once the
// new one is active. Nothing else is stored.
"use strict";
const BUILD = "{{build}}";
const CACHE = "{{cache}}";
const FILES = {{files}};  // path -> SHA-256 of its content, hex

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// Every file of this build, fetched from the server itself and checked.
async function fetchBuild() {
  return Promise.all(Object.keys(FILES).map(async (path) => {
    const response = await fetch(new Request(path, {cache: "reload"}));
    if (!response.ok) throw new Error(path + ": " + response.status);
    const digest = hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
    if (digest !== FILES[path]) throw new Error(path + " is not of build " + BUILD);
    return [path, response];
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    let files;
    try {
      files = await fetchBuild();
    } catch (error) {
      // A deployment half done: once more, a moment later.
      await new Promise((resolve) => setTimeout(resolve, 1000));
      files = await fetchBuild();
    }
    const cache = await caches.open(CACHE);
    await Promise.all(files.map(([path, response]) => cache.put(path, response)));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  // What the page asks for past every cache (a module that did not fit)
  // comes from the network.
  if (request.cache === "reload" && request.mode !== "navigate") return;
  event.respondWith(
    caches.match(request, {ignoreSearch: true, cacheName: CACHE}).then((hit) => hit || fetch(request)));
});
