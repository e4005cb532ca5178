// Runs in the page before the game: one tab at a time on the save, the save folder on
// IDBFS read back from IndexedDB, its syncs, the first audio unlock and the page's hooks.
'use strict';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const page = Module.quizPage || {};
  Module.addRunDependency('quiz-save');

  // IDBFS keeps each file as one IndexedDB record and writes a sync in one transaction, so
  // a replaced file is old or new there, never a mix. One sync at a time; a change made
  // during a sync starts another after it.
  const sync = {
    state: 'idle', running: false, again: false, stored: 0, failed: 0, lastMs: 0,
    stateCode() {
      return { idle: 0, syncing: 1, stored: 2, failed: 3 }[this.state];
    },
    request() {
      if (this.running) {
        this.again = true;
        return;
      }
      this.running = true;
      this.state = 'syncing';
      const started = performance.now();
      FS.syncfs(false, (err) => {
        this.running = false;
        this.lastMs = performance.now() - started;
        if (err) {
          this.failed++;
          this.state = 'failed';
          console.error('The save did not reach the browser storage: ' + err);
        } else {
          this.stored++;
          this.state = this.again ? 'syncing' : 'stored';
        }
        if (this.again) {
          this.again = false;
          this.request();
        }
      });
    },
  };
  Module.quizSync = sync;
  const flush = () => {
    if (sync.running || sync.again || sync.state === 'failed') sync.request();
  };
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) flush();
  });
  window.addEventListener('pagehide', flush);

  const start = () => {
    // Asks the browser not to clear the save under storage pressure (granted to installed
    // apps; a refusal changes nothing else).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, (err) => {
      if (err) console.error('Cannot read the browser storage: ' + err);
      Module.removeRunDependency('quiz-save');
    });
  };
  // A second tab on the same save would overwrite the first one's guesses: it waits until
  // the first is closed and says so meanwhile.
  if (navigator.locks) {
    navigator.locks.request('surname-quiz-save', { ifAvailable: true }, (lock) => {
      if (lock) {
        start();
        return new Promise(() => {});
      }
      if (page.otherTab) page.otherTab(true);
      return navigator.locks.request('surname-quiz-save', () => {
        if (page.otherTab) page.otherTab(false);
        start();
        return new Promise(() => {});
      });
    });
  } else {
    start();
  }
});

// Browsers start audio only inside a user gesture; SDL's own unlock listens to touchstart,
// which is not one on phones, so every kind of first tap or key resumes it here too.
(function () {
  const unlock = () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running') ctx.resume();
  };
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'])
    document.addEventListener(type, unlock, { capture: true, passive: true });
})();

// The connection probe on fetch. A cross-origin address answers an opaque (no-cors)
// response, which is enough to learn it is reachable; a network failure is a connect
// failure (2); a time-out is Other (12), which gives no event.
Module.quizProbe = {
  next: 1,
  done: {},
  start(url, timeoutMs) {
    const id = this.next++;
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    fetch(new URL(url, location.href).href,
      { mode: 'no-cors', cache: 'no-store', credentials: 'omit', signal: abort.signal })
      .then(() => { this.done[id] = 0; })
      .catch(() => { this.done[id] = abort.signal.aborted ? 12 : 2; })
      .finally(() => clearTimeout(timer));
    return id;
  },
  poll(id) {
    if (!(id in this.done)) return -1;
    const outcome = this.done[id];
    delete this.done[id];
    return outcome;
  },
};

// Assets kept out of the first download, fetched from lazy/ when first asked for. A failed
// fetch is tried again the next time the game asks.
Module.quizLazy = {
  started: {},
  arrived: {},
  failed: {},
  fetch(path) {
    if (this.started[path]) return;
    this.started[path] = true;
    delete this.failed[path];
    const name = path.substring(path.lastIndexOf('/') + 1);
    fetch('lazy/' + name)
      .then((r) => {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      })
      .then((b) => {
        FS.writeFile('/' + path, new Uint8Array(b));
        this.arrived[path] = true;
      })
      .catch((e) => {
        console.error('Cannot fetch ' + name + ': ' + e);
        delete this.started[path];
        this.failed[path] = true;
      });
  },
};

Module.quizFirstFrame = function () {
  Module.quizFirstFrameAt = performance.now();
  if (Module.quizPage && Module.quizPage.firstFrame) Module.quizPage.firstFrame();
};
Module.quizLeft = function () {
  if (Module.quizPage && Module.quizPage.left) Module.quizPage.left();
};
Module.quizFailed = function (why) {
  if (Module.quizPage && Module.quizPage.failed) Module.quizPage.failed(why);
};
