// The game's service worker: after the first visit every file of the game is in one cache, so
// the game starts and plays with no network. The build writes the version, a digest of the
// files, so a new build fills a new cache and the old one is dropped.
const VERSION = "__VERSION__";
const CACHE = "quad-rescue-" + VERSION;
const FILES = ["./", "index.html", "quads.js", "quads.wasm", "quads.data", "manifest.webmanifest",
               "icons/192.png", "icons/512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("quad-rescue-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache; anything else, or a miss, from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
