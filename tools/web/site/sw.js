// Keeps a copy of the whole site so a second visit plays with no network. The build
// writes the file list and a version that changes with any file; a new version is
// fetched whole, then the old copy is dropped.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "kalovra-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("kalovra-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // Pages open with options in the query (?args=...): they are all the one page.
  const lookup = request.mode === "navigate" ? caches.match("./", { cacheName: CACHE })
                                              : caches.match(request, { cacheName: CACHE, ignoreSearch: true });
  event.respondWith(lookup.then((hit) => hit || fetch(request)));
});
