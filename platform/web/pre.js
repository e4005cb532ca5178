// Runs in the page before the game: one tab at a time on the save, the save folder on
// IDBFS read back from IndexedDB, its syncs, the first audio unlock and the page's hooks.
'use strict';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const page = Module.quizPage || {};
  Module.addRunDependency('quiz-save');

  // IDBFS keeps each file as one IndexedDB record and writes a sync in one transaction, so
  // a replaced file is old or new there, never a mix. One sync at a time; a change made
  // during a sync starts another after it. A sync with no answer within boundMs (a full
  // disk can leave it hanging) counts as failed, and a failed one is tried again every
  // retryMs until one succeeds.
  const sync = {
    state: 'idle', running: false, again: false, stored: 0, failed: 0, lastMs: 0,
    boundMs: 15000, retryMs: 4000, generation: 0, retryTimer: null, persisted: null,
    stateCode() {
      return { idle: 0, syncing: 1, stored: 2, failed: 3 }[this.state];
    },
    // The database's connection, closed by the browser or dropped with the site's storage:
    // the next sync opens the database afresh, and IDBFS then writes every file it lacks,
    // the whole save.
    forget() {
      const db = IDBFS.dbs['/save'];
      if (!db) return;
      delete IDBFS.dbs['/save'];
      try { db.close(); } catch (e) { /* already closing */ }
    },
    // Let the storage be cleared or upgraded elsewhere: the connection steps aside.
    watch() {
      const db = IDBFS.dbs['/save'];
      if (!db || db.quizWatched) return;
      db.quizWatched = true;
      const drop = () => { if (IDBFS.dbs['/save'] === db) this.forget(); };
      db.addEventListener('versionchange', drop);
      db.addEventListener('close', drop);
    },
    retry() {
      if (this.retryTimer !== null) return;
      this.retryTimer = setTimeout(() => {
        this.retryTimer = null;
        if (this.state === 'failed' && !this.running) this.request();
      }, this.retryMs);
    },
    request() {
      if (this.running) {
        this.again = true;
        return;
      }
      this.running = true;
      this.state = 'syncing';
      const started = performance.now();
      const generation = ++this.generation;
      let timer = null;
      const end = (err) => {
        // The late answer of a sync already given up is not this sync's.
        if (generation !== this.generation || !this.running) return;
        clearTimeout(timer);
        this.running = false;
        this.lastMs = performance.now() - started;
        if (err) {
          this.failed++;
          this.state = 'failed';
          console.error('The save did not reach the browser storage: ' + err);
          this.forget();
          this.retry();
        } else {
          this.stored++;
          this.state = this.again ? 'syncing' : 'stored';
          this.watch();
        }
        if (this.again) {
          this.again = false;
          this.request();
        }
      };
      timer = setTimeout(() => end(new Error('no answer within ' + this.boundMs + ' ms')),
        this.boundMs);
      try {
        FS.syncfs(false, end);
      } catch (e) {
        end(e);
      }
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
    // apps); the options panel says when it was refused.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => { sync.persisted = !!granted; },
        () => { sync.persisted = false; });
    }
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

// Fingers on the page. SDL cancels the browser's default of every touch it hears, the
// pinch-zoom too, so a finger that comes while another is down is kept from the canvas; the
// game hears of it from here instead, queued among SDL's own events, and the first finger's
// press becomes no press. `pinched` holds from such a finger until the next touch that begins
// alone, so an element's tap that ends a pinch presses nothing either.
Module.quizTouches = {
  down: 0,
  pinched: false,
  freeAt: 0,
  kept: new Set(),
  // A press now would be the end of a pinch: fingers are still down, or they just lifted.
  inPinch() {
    return this.pinched && (this.down > 0 || performance.now() - this.freeAt < 600);
  },
};
(function () {
  const t = Module.quizTouches;
  const tell = (down, touch) => {
    if (!Module._quiz_page_finger || !Module.canvas) return;
    const r = Module.canvas.getBoundingClientRect();
    Module._quiz_page_finger(down ? 1 : 0, touch.identifier,
      (touch.clientX - r.left) / Math.max(1, r.width), (touch.clientY - r.top) / Math.max(1, r.height));
  };
  window.addEventListener('touchstart', (e) => {
    t.down = e.touches.length;
    if (e.touches.length === e.changedTouches.length) t.pinched = false;
    if (e.touches.length < 2) return;
    t.pinched = true;
    // While a finger is on the text field's input, the game hears of no other (see below).
    const field = Module.quizTextField && Module.quizTextField.fingers > 0;
    for (const touch of e.changedTouches) {
      if (field || t.kept.has(touch.identifier)) continue;
      t.kept.add(touch.identifier);
      tell(true, touch);
    }
    e.stopPropagation();
  }, { capture: true });
  window.addEventListener('touchmove', (e) => {
    if (e.touches.length > 1) e.stopPropagation();
  }, { capture: true });
  for (const type of ['touchend', 'touchcancel']) {
    window.addEventListener(type, (e) => {
      t.down = e.touches.length;
      if (t.down === 0) t.freeAt = performance.now();
      for (const touch of e.changedTouches)
        if (t.kept.delete(touch.identifier)) tell(false, touch);
    }, { capture: true });
  }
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

// Assets kept out of the first download, fetched from lazy/ when first asked for, under
// their asset path ("pg.zip:100.webp" from lazy/pg/100.webp). A failed fetch is tried again
// the next time the game asks. What nobody waits for yet goes at low priority, so it never
// holds up what a screen is waiting for.
Module.quizLazy = {
  started: {},
  arrived: {},
  failed: {},
  lastAt: 0,  // when a fetch last started or ended, for the page's idle time
  // Whether a fetch is on its way or one ended in the last ms milliseconds.
  busy(ms) {
    const now = performance.now();
    return now - this.lastAt < ms ||
      Object.keys(this.started).some((p) => !this.arrived[p] && !this.failed[p]);
  },
  fetch(path, url, low) {
    if (this.started[path] || this.arrived[path]) return;
    this.started[path] = true;
    this.lastAt = performance.now();
    delete this.failed[path];
    fetch(url, { priority: low ? 'low' : 'high' })
      .then((r) => {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      })
      .then((b) => {
        const file = '/' + url;
        FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
        FS.writeFile(file, new Uint8Array(b));
        this.arrived[path] = true;
        this.lastAt = performance.now();
      })
      .catch((e) => {
        console.error('Cannot fetch ' + url + ': ' + e);
        delete this.started[path];
        this.failed[path] = true;
      });
  },
};

// Every portrait for offline play, asked of the service worker once the player has finished
// a level; never while the browser is told to save data.
Module.quizOfflineSet = function () {
  if (navigator.connection && navigator.connection.saveData) return;
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.ready.then((reg) => {
    if (reg.active) reg.active.postMessage({ offlineSet: true });
  }).catch(() => {});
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

// The browser's offer to install the page as an app comes once, early: kept for the game's
// Rate button, which shows it (web_browser.cpp).
if (typeof window !== 'undefined') {
  window.addEventListener('beforeinstallprompt', (e) => {
    e.preventDefault();
    Module.quizInstallOffer = e;
  });
  window.addEventListener('appinstalled', () => { Module.quizInstallOffer = null; });
}

// The clipboard beyond the page and the share sheet. Both answer later: the game asks, then
// looks each frame. A read the player does not allow gives what was copied in the page.
Module.quizClipboard = {
  reading: false,
  read: null,
  share: null,
  requestText(inPage) {
    this.reading = true;
    this.read = null;
    const done = (text) => {
      if (this.reading) this.read = String(text);
    };
    if (navigator.clipboard && navigator.clipboard.readText)
      navigator.clipboard.readText().then(done, () => done(inPage));
    else
      done(inPage);
  },
  takeText() {
    if (this.read === null) return null;
    const text = this.read;
    this.read = null;
    this.reading = false;
    return text;
  },
  // 0 shared, 1 copied, 2 nowhere: the sheet was cancelled or the clipboard refused. A sheet
  // that cannot take the text (no user gesture any more, say) leaves it to the clipboard.
  startShare(text) {
    const end = (code) => { this.share = code; };
    this.share = null;
    const copy = () => {
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).then(() => end(1), () => end(2));
      else
        end(2);
    };
    if (navigator.share && (!navigator.canShare || navigator.canShare({ text }))) {
      navigator.share({ text }).then(() => end(0),
        (e) => (e && e.name === 'AbortError' ? end(2) : copy()));
    } else {
      copy();
    }
  },
  // Copy's answer comes as Share's does: 1 once on the clipboard, 2 refused.
  startCopy(text) {
    this.share = null;
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(text).then(() => { this.share = 1; }, () => { this.share = 2; });
    else
      this.share = 2;
  },
  takeShareEnd() {
    const code = this.share;
    this.share = null;
    return code === null ? -1 : code;
  },
};

// The game's text field on a phone: the page's own <input> lies unseen over the field's
// place on the canvas, so a tap there focuses it inside the tap itself, which is what makes a
// phone show its keyboard (a focus from the game's next frame comes too late for that).
// What is typed, composed or pasted there becomes the field's text, which the game draws.
Module.quizTextField = {
  el: null,
  changed: false,
  composing: false,
  element() {
    if (this.el) return this.el;
    const el = document.createElement('input');
    el.type = 'text';
    el.id = 'quiz-text-field';
    el.hidden = true;
    el.autocomplete = 'off';
    el.spellcheck = false;
    el.setAttribute('autocorrect', 'off');
    el.setAttribute('autocapitalize', 'characters');
    el.setAttribute('enterkeyhint', 'done');
    // Unseen, but 16px text, so no phone zooms the page in to it; the page's selection and
    // long-press rules do not hold inside it, so its own caret, selection and paste menu work.
    el.style.cssText = 'position:fixed;margin:0;padding:0 8px;border:0;outline:none;' +
      'box-sizing:border-box;background:transparent;color:transparent;caret-color:transparent;' +
      'opacity:0;font-size:16px;-webkit-user-select:text;user-select:text;' +
      '-webkit-touch-callout:default;z-index:1';
    // The game draws the text with its caret at the end, so the input keeps its caret
    // there: a tap lands wherever the finger was, which means nothing in unseen text.
    const toEnd = () => {
      if (!this.composing && document.activeElement === el)
        el.setSelectionRange(el.value.length, el.value.length);
    };
    el.addEventListener('focus', () => setTimeout(toEnd));
    // Only a finger alone presses, here as on the canvas: a finger that comes while another
    // is down elsewhere does not focus the input, a pinch begun on it does not either, and
    // while one is on the input the game is not told of others.
    this.fingers = 0;
    const count = (e) => { this.fingers = e.targetTouches.length; };
    el.addEventListener('touchstart', (e) => {
      if (e.touches.length > e.targetTouches.length) e.preventDefault();
      else count(e);
    }, { passive: false });
    // The tap focuses the input inside its own touchend, a user gesture.
    el.addEventListener('touchend', (e) => {
      const first = this.fingers > 0 && !Module.quizTouches.pinched;
      count(e);
      const t = e.changedTouches[0];
      const r = el.getBoundingClientRect();
      const inside = t && t.clientX >= r.left && t.clientX < r.right &&
        t.clientY >= r.top && t.clientY < r.bottom;
      if (first && inside && document.activeElement !== el) el.focus({ preventScroll: true });
    });
    el.addEventListener('touchcancel', count);
    for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
      window.addEventListener(type, (e) => {
        if (this.fingers === 0 || e.target === el) return;
        // No scroll or menu from it; a second finger may still pinch-zoom the page.
        e.stopPropagation();
        if (e.cancelable && e.touches.length < 2) e.preventDefault();
      }, { capture: true, passive: false });
    }
    el.addEventListener('click', toEnd);
    el.addEventListener('input', () => { this.changed = true; });
    el.addEventListener('compositionstart', () => { this.composing = true; });
    el.addEventListener('compositionend', () => {
      this.composing = false;
      this.changed = true;
    });
    // A paste from anywhere: the event carries the text, no permission asked.
    el.addEventListener('paste', (e) => {
      const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
      e.preventDefault();
      el.setRangeText(text, el.selectionStart, el.selectionEnd, 'end');
      this.changed = true;
    });
    // Keys typed here are the field's, not the game's; Escape stays the game's back.
    for (const type of ['keydown', 'keypress', 'keyup']) {
      el.addEventListener(type, (e) => {
        if (e.key === 'Escape') return;
        if (type === 'keydown' && e.key === 'Enter') el.blur();
        e.stopPropagation();
      });
    }
    document.body.appendChild(el);
    this.el = el;
    return el;
  },
  // Page pixels; maxLength 0 for none.
  place(x, y, w, h, maxLength) {
    const el = this.element();
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = w + 'px';
    el.style.height = h + 'px';
    if (maxLength > 0) el.maxLength = maxLength;
    el.hidden = false;
  },
  hide() {
    if (!this.el) return;
    this.fingers = 0;
    this.el.blur();
    this.el.hidden = true;
  },
  focused() {
    return this.el !== null && document.activeElement === this.el;
  },
  focus() {
    if (this.el && !this.el.hidden && !this.focused()) this.el.focus({ preventScroll: true });
  },
  blur() {
    if (this.focused()) this.el.blur();
  },
  // The input's text when it changed since the last call, else null.
  takeChange() {
    if (!this.changed || !this.el) return null;
    this.changed = false;
    return this.el.value;
  },
  // The game's own change of the field (Paste, a fresh panel); never in the middle of a
  // composition, which it would break.
  set(text) {
    const el = this.element();
    if (this.composing || el.value === text) return;
    el.value = text;
    el.setSelectionRange(text.length, text.length);
  },
};
