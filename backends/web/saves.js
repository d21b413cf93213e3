// The saved game in the browser (linked with --pre-js; `Module` is the page's). The game's save folder
// lives in the page's memory file system; here it is read in from IndexedDB before the game starts,
// and written back whole, in one IndexedDB transaction, after every store the game commits and when
// the page is hidden. One tab holds the save at a time: a Web Lock held for the page's life; a second
// tab of the same site says so and does not start the game.
Module.saves = (() => {
  const folder = "/save/";  // WebPlatform::DataFolder()
  const lockName = "gatehold-save";
  const databaseName = "gatehold-save", storeName = "files";
  let database = null;  // open once the stored files were read in; null while it cannot be reached
  let readIn = false;   // false: what IndexedDB holds was never read, so nothing is written over it
  let flushing = false, queued = false, failure = "", closing = false;
  let releaseLock = () => {};

  // A notice over the whole page, in place of the game.
  function notice(text, button) {
    const box = document.createElement("div");
    box.id = "saves-notice";
    box.style.cssText = "position:fixed;inset:0;display:flex;flex-direction:column;gap:24px;" +
      "align-items:center;justify-content:center;background:#000;color:#ddd;font:20px sans-serif;" +
      "text-align:center;padding:24px;z-index:10";
    box.append(text);
    if (button) {
      const b = document.createElement("button");
      b.textContent = button.text;
      b.style.cssText = "font:20px sans-serif;padding:12px 32px";
      b.onclick = button.onclick;
      box.append(b);
    }
    document.body.append(box);
  }

  function reason(error) {
    if (error && error.name === "QuotaExceededError") return "the browser's storage for this site is full";
    if (error && error.name) return `${error.name}${error.message ? ": " + error.message : ""}`;
    return String(error || "IndexedDB gave no reason");
  }

  function connect(done) {
    let request;
    try {
      request = indexedDB.open(databaseName, 1);
    } catch (e) {
      return done(new Error(`IndexedDB is unavailable (${reason(e)})`));
    }
    request.onupgradeneeded = () => request.result.createObjectStore(storeName);
    request.onsuccess = () => {
      const db = request.result;
      db.onclose = () => (database = null);  // the browser dropped it: opened again at the next flush
      done(null, db);
    };
    request.onerror = () => done(new Error(`IndexedDB is unavailable (${reason(request.error)})`));
  }

  // Copies every stored file into the save folder; the game starts either way, and a failure is said.
  function load(done) {
    FS.mkdirTree(folder);
    connect((error, db) => {
      if (error) {
        console.error(`gatehold: the saved game cannot be read: ${error.message}; this visit's progress is not kept`);
        return done();
      }
      const tx = db.transaction(storeName, "readonly");
      const cursor = tx.objectStore(storeName).openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) return;
        FS.writeFile(folder + cursor.result.key, cursor.result.value);
        cursor.result.continue();
      };
      tx.oncomplete = () => {
        database = db;
        readIn = true;
        done();
      };
      tx.onabort = () => {
        console.error(`gatehold: the saved game cannot be read: ${reason(tx.error)}; this visit's progress is not kept`);
        done();
      };
    });
  }

  // The save folder as it is now: every file's name and a copy of its bytes.
  function snapshot() {
    return FS.readdir(folder)
      .filter((name) => FS.isFile(FS.stat(folder + name).mode))
      .map((name) => ({ name: name, data: FS.readFile(folder + name) }));
  }

  function finished(error, started, bytes) {
    flushing = false;
    if (error) {
      const first = !failure;
      failure = reason(error);
      if (first) console.error(`gatehold: the saved game is not stored: ${failure}; tried again at the next save`);
    } else {
      if (failure) console.log("gatehold: the saved game is stored again");
      failure = "";
      console.debug(`gatehold: saved game stored (${bytes} bytes in ${(performance.now() - started).toFixed(1)} ms)`);
    }
    if (queued) {
      queued = false;
      flush();
    } else if (closing) {
      releaseLock();
    }
  }

  // Writes the save folder to IndexedDB as one whole: the files of one moment, all or none of them.
  // One flush is in flight at a time; a flush asked for meanwhile runs once it ends.
  function flush() {
    if (!readIn) return;
    if (flushing) {
      queued = true;
      return;
    }
    flushing = true;
    const started = performance.now();
    const files = snapshot();
    const bytes = files.reduce((sum, file) => sum + file.data.length, 0);
    const write = (error, db) => {
      if (error) return finished(error, started, bytes);
      database = db;
      let tx;
      try {
        // Relaxed, as the game's own file is on the desktop: it outlives the tab and the browser
        // being killed; a power cut may lose the last writes.
        tx = db.transaction(storeName, "readwrite", { durability: "relaxed" });
        const store = tx.objectStore(storeName);
        store.clear();
        for (const file of files) store.put(file.data, file.name);
      } catch (e) {
        database = null;
        return finished(e, started, bytes);
      }
      tx.oncomplete = () => finished(null, started, bytes);
      tx.onabort = () => finished(tx.error, started, bytes);
      if (tx.commit) tx.commit();  // sent now: a tab closed right after still lands it
    };
    if (database) write(null, database);
    else connect(write);
  }

  function start() {
    addRunDependency("gatehold-save");
    const go = () => load(() => removeRunDependency("gatehold-save"));
    if (!navigator.locks) {
      console.warn("gatehold: this browser cannot tell other tabs of the game: keep it open in one tab only");
      return go();
    }
    // Held for the page's life: the save is this tab's until it closes or the game quits.
    const hold = () => {
      go();
      return new Promise((resolve) => (releaseLock = resolve));
    };
    navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      // Another tab has the save, or is closing right now: say so, and start here once it is free.
      notice("Gatehold is already open in another tab. It starts here once that tab is closed.");
      navigator.locks.request(lockName, () => {
        const waiting = document.getElementById("saves-notice");
        if (waiting) waiting.remove();
        return hold();
      });
      return undefined;
    });
  }

  Module.preRun = [].concat(Module.preRun || [], start);
  document.addEventListener("visibilitychange", () => document.visibilityState === "hidden" && flush());
  addEventListener("pagehide", flush);

  return {
    flush,
    // The game has stopped: stores what is left, lets another tab have the save, and says so.
    close() {
      closing = true;
      flush();
      if (!flushing) releaseLock();
      Module.canvas.style.display = "none";
      notice("Gatehold is closed.", { text: "Play again", onclick: () => location.reload() });
    },
  };
})();
