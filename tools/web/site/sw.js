// Keeps a copy of the whole site so a second visit plays with no network. The build
// writes the file list, each file with a hash of its content; the game's own files are
// named by theirs. A new version copies what it shares with the kept one and fetches
// only the rest, the browser's HTTP cache answering for what the page has just loaded.
"use strict";
const FILES = @FILES@;  // [path, content hash]
const VERSION = "@VERSION@";
const CACHE = "kalovra-" + VERSION;
const LIST = "./.files";  // the file list a kept copy was made from

async function fill() {
  const cache = await caches.open(CACHE);
  const kept = [];
  for (const name of await caches.keys()) {
    if (!name.startsWith("kalovra-") || name === CACHE) continue;
    const old = await caches.open(name);
    const list = await old.match(LIST);
    if (list) kept.push({ old, hashes: new Map(await list.json()) });
  }
  await Promise.all(FILES.map(async ([path, hash]) => {
    for (const { old, hashes } of kept) {
      if (hashes.get(path) !== hash) continue;
      const hit = await old.match(path);
      if (hit) return cache.put(path, hit);
    }
    // "no-cache": the HTTP cache may answer, once the server confirms its copy is current.
    const response = await fetch(new Request(path, { cache: "no-cache" }));
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    return cache.put(path, response);
  }));
  await cache.put(LIST, new Response(JSON.stringify(FILES), { headers: { "Content-Type": "application/json" } }));
}

self.addEventListener("install", (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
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
