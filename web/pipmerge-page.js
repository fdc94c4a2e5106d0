// The page around the game: one game per browser profile (a second tab changes nothing), the
// sound unlocked by the first touch, and the automation driver as window.pipmerge.driver.
(function () {
  "use strict";
  const canvas = document.getElementById("canvas");

  function say(text) {
    const message = document.getElementById("message");
    message.textContent = text;
    message.hidden = false;
  }

  // The game's own file names, which the build may have given their content's hash.
  const files = self.PIPMERGE_FILES || {};
  const named = (name) => files[name] || name;

  const unavailable = () => say("Pipmerge could not be loaded. Check the connection and reload the page.");

  // The game's code is fetched and compiled from the moment the page starts, beside the download
  // of the script that runs it (which would ask for it only once it has run itself). A server
  // that does not serve it as application/wasm still gets it compiled, from its bytes.
  function compileGame() {
    const url = named("pipmerge.wasm");
    const fetched = () => fetch(url, {credentials: "same-origin"}).then((response) => {
      if (!response.ok) throw new Error(url + ": " + response.status);
      return response;
    });
    return WebAssembly.compileStreaming(fetched())
      .catch(() => fetched().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  }

  // The saves (the game's data folder, /data) are kept in IndexedDB as emscripten's IDBFS keeps
  // them: one object store with a "timestamp" index, at IDBFS's version 21. Opening the database
  // (on a first visit, creating it) takes tens of milliseconds, which pass beside the download of
  // the game's code; the game's mount (engine/platform/WebStorage) takes it when it matches, and
  // reads nothing back from one this open has just created (a new player's: it holds no files).
  function openSaves() {
    return new Promise((opened) => {
      let request, created = false;
      try {
        request = indexedDB.open("/data", 21);
      } catch (e) {
        return opened(null);
      }
      request.onupgradeneeded = (e) => {
        created = e.oldVersion === 0;
        const db = request.result;
        const store = db.objectStoreNames.contains("FILE_DATA") ? request.transaction.objectStore("FILE_DATA")
                                                                : db.createObjectStore("FILE_DATA");
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", {unique: false});
      };
      request.onsuccess = () => opened({db: request.result, created});
      request.onerror = (e) => { e.preventDefault(); opened(null); };
    });
  }

  function start() {
    const saves = openSaves();
    const compiled = compileGame();
    window.Module = {
      canvas: canvas,
      pipmergeSaves: saves,
      // The address's parameters as the command line's flags: ?seed=1 is --seed 1.
      arguments: [...new URLSearchParams(location.search)].flatMap(([name, value]) => ["--" + name, value]),
      locateFile: (name) => named(name),
      instantiateWasm: (imports, receive) => {
        compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((error) => { console.error(error); unavailable(); });
        return {};
      },
      preRun: [() => {
        if (window.PIPMERGE_SIGNING_KEY) ENV.PIPMERGE_SIGNING_KEY = window.PIPMERGE_SIGNING_KEY;
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement("script");
    script.src = named("pipmerge.js");
    script.onerror = unavailable;
    document.body.appendChild(script);
  }

  // A browser lets a page play sound only after a gesture: each touch, click or key resumes the
  // game's audio while the browser holds it.
  function unlockSound() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  for (const type of ["touchend", "pointerup", "keydown"]) document.addEventListener(type, unlockSound, true);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  window.pipmerge = {
    // One driver line in, its JSON answer out (the desktop driver's commands).
    driver: (line) => Module.ccall("pipmerge_driver", "string", ["string"], [line]),
    // Whether saves are still on their way into IndexedDB.
    saving: () => !!(window.Module && Module.pipmergeStorage && Module.pipmergeStorage.writing > 0),
  };

  // The game's files kept for offline starts (a secure origin only: https, or this machine).
  // A new version is never taken under a running game: found while one runs, it waits for the
  // page's next start (whose page and file list come from the network first, so it loads the
  // new build) and the player is told so.
  // It is registered once the game has drawn its first frame: installing it fetches all of the
  // game's files a second time, which would share the network and the processor with the start.
  const service = navigator.serviceWorker;
  const drawn = new Promise((resolve) => {
    if (performance.getEntriesByName("first-frame").length) return resolve();
    const observer = new PerformanceObserver((marks) => {
      if (!marks.getEntriesByName("first-frame").length) return;
      observer.disconnect();
      resolve();
    });
    observer.observe({type: "mark"});
  });
  const registered = drawn.then(() => service ? service.register("sw.js") : Promise.reject(new Error("no service worker")));
  registered.catch(() => {});

  let told = false;
  function tellOfNewVersion() {
    if (told || !service.controller) return;  // the first install is no new version
    told = true;
    const notice = document.getElementById("notice");
    notice.textContent = "A new version of Pipmerge is ready. It starts the next time you open the game.";
    notice.hidden = false;
    setTimeout(() => notice.classList.add("gone"), 8000);
  }

  function watchForNewVersions(registration) {
    const follow = (worker) => {
      if (!worker) return;
      if (worker.state === "installed") tellOfNewVersion();
      worker.addEventListener("statechange", () => {
        if (worker.state === "installed") tellOfNewVersion();
      });
    };
    // (One already waiting as the page starts is the build this page loaded from the network.)
    follow(registration.installing);
    registration.addEventListener("updatefound", () => follow(registration.installing));
    // A phone keeps the game open for days: it looks for a new version each time it comes back.
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible") registration.update().catch(() => {});
    });
  }

  function begin() {
    start();
    registered.then(watchForNewVersions, () => {});
  }

  // Two tabs would write the same saves: the first one holds the lock for as long as it lives.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("pipmerge-game", {ifAvailable: true}, (lock) => {
      if (!lock) {
        window.pipmerge.refused = true;
        say("Pipmerge is already open in another tab. Play it there, or close it and reload this page.");
        return undefined;
      }
      begin();
      return new Promise(() => {});
    });
  } else {
    begin();
  }
})();
