// The service worker: keeps the game's files so that the puzzle starts and plays offline. The
// game's own files are named by their content's hash (files.js lists them), so each version has
// a cache of its own and never mixes with another; the page's few unhashed files are asked of
// the network first and taken from the cache without one. The rule server's routes are never
// kept: the cash features need the internet, as on the desktop.
importScripts("files.js");
const PAGE = ["./", "index.html", "pipmerge-page.js", "config.js", "files.js", "manifest.webmanifest",
              "apple-touch-icon.png"];
const HASHED = Object.values(self.PIPMERGE_FILES || {});
const CACHE = "pipmerge-" + HASHED.join("-").replace(/[^0-9a-f-]/g, "").slice(0, 200);

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll([...PAGE, ...HASHED])));
});

// A new version takes over at the next start of the page, never under a running game.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((n) => n.startsWith("pipmerge-") && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  if (url.pathname.startsWith("/v2/") || url.pathname === "/timestamp") return;
  const name = url.pathname.split("/").pop();
  if (HASHED.includes(name)) {
    event.respondWith(caches.match(event.request).then((kept) => kept || fetch(event.request)));
    return;
  }
  event.respondWith(fetch(event.request).catch(() => caches.match(event.request, {ignoreSearch: true})));
});
