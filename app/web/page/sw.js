// The service worker: the page's files, cached at the first visit, are
// served from the cache from then on, so the page works without a network.
// The cache's name changes with every build of the page; older caches are
// deleted. Nothing else is stored.
"use strict";
const CACHE = "{{cache}}";
const FILES = {{files}};

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.match(event.request, {ignoreSearch: true, cacheName: CACHE}).then((hit) => hit || fetch(event.request)));
});
