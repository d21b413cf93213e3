// The game's service worker: keeps every file of the game in one cache, so the game starts offline
// and from the home screen. The build writes this file from its template (cmake/WebWorker.cmake)
// with the cache's name carrying a hash of the files, so a new build is a new worker: it fills a
// cache of its own, takes over, and deletes the caches of the builds before it.
const CACHE = "@GATEHOLD_CACHE@";
const FILES = [@GATEHOLD_FILES@];

self.addEventListener("install", (event) => {
  // "no-cache": every file is checked with the server, so a file the browser holds from another
  // build never enters this build's cache; one the page has just fetched comes back unchanged
  // without its bytes being sent again.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((key) => key.startsWith("gatehold-") && key !== CACHE).map((key) => caches.delete(key)))));
});

// Cached files come from the cache; anything else (and everything while the cache is being
// filled for the first time) from the network. The page itself is index.html under any address.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then(async (cache) =>
    (await cache.match(event.request, { ignoreSearch: true })) ||
    (event.request.mode === "navigate" && (await cache.match("index.html"))) ||
    fetch(event.request)));
});
