// The web build in Debian's chromium in a phone profile, driven by real taps through the
// page. Every screen it passes is kept as build/screenshots/web_<name>.png.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as q from './lib.js';

const { record, wait, spell } = q;
let server;
before(async () => { server = await q.serve(); });
after(() => server.stop());


async function visible(page, name) {
  return ((await q.describe(page)).controls || []).some((c) => c.name === name);
}

// From the menu to the level's first player, as a player taps there.
async function openPlayer(page, level = '1', player = '0') {
  await q.tap(page, 'Play');
  await q.tap(page, 'Levels');
  await q.waitScreen(page, 'Levels');
  await q.tap(page, level);
  await q.waitScreen(page, 'SingleLvl');
  await settled(page);
  await q.tap(page, player);
  await q.waitScreen(page, 'Player');
  await settled(page);
}

// The portrait pack may still be on its way: the screen waits under its loading overlay, and
// takes no press meanwhile.
async function settled(page) {
  const calm = () => {
    const lazy = Module.quizLazy;
    const inFlight = Object.keys(lazy.started).some((p) => !lazy.arrived[p]);
    return !inFlight && !JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Loading');
  };
  // Calm over two frames: a fetch asked for by a screen just opened shows its overlay on the
  // next frame.
  for (let i = 0; i < 2; i++) {
    await page.waitForFunction(calm, null, { timeout: 30000 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }
  await page.waitForFunction(calm, null, { timeout: 30000 });
}

async function coins(page) {
  return Number((await q.control(page, 'CoinLabel')).text);
}

test('first run, a hint, a solved player; kept over a reload and a new browser', async () => {
  const b = await q.launch();
  await q.routeProbe(b.context);
  try {
    let page = await q.open(b.context, server.url);
    assert.equal(await q.screenName(page), 'Splash');
    assert.ok(await visible(page, 'FirstRun'), 'the welcome panel');
    await q.shot(page, 'welcome');
    // A phone's browser holds audio until a gesture (headless chromium does not, so the
    // context is held here as a phone holds it); the first tap unlocks it.
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext);
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.suspend()
      .then(() => Module.SDL2.audioContext.state)), 'suspended');
    await q.tap(page, 'Ok');
    await q.waitScreen(page, 'MainMenu');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    await q.shot(page, 'menu');

    await q.tap(page, 'Play');
    await q.tap(page, 'Levels');
    await q.waitScreen(page, 'Levels');
    await q.shot(page, 'levels');
    await q.tap(page, '1');
    await q.waitScreen(page, 'SingleLvl');
    await settled(page);
    await q.shot(page, 'level');
    // Every portrait drawn, in both columns: a picture SDL refused left its frame empty.
    for (let i = 0; i < 10; i++)
      assert.ok(await q.pictureShare(page, String(i)) > 0.4, `portrait ${i} on the level screen`);
    await q.tap(page, '0');
    await q.waitScreen(page, 'Player');
    await settled(page);
    await q.shot(page, 'player');
    assert.ok(await q.pictureShare(page, 'Img') > 0.4, "the player's portrait");

    const start = await coins(page);
    await q.tap(page, 'MettiUna');
    assert.equal(await coins(page), start - 10, 'a reveal costs 10 coins');
    assert.equal((await q.control(page, 'ButtonU0')).text, record['10'].SURNAME[0]);
    await q.shot(page, 'hint');
    await spell(page, record['10'].SURNAME);
    await wait(500);
    assert.ok(await visible(page, 'ContRisolto'), 'the solved panel');
    await q.shot(page, 'solved');
    // Stored when IndexedDB has it, not when memory does.
    await page.waitForFunction(() => Module.quizSync.state === 'stored');

    await page.reload();
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    await wait(300);
    assert.ok(!(await visible(page, 'FirstRun')), 'no welcome panel on a later start');
    await q.waitScreen(page, 'MainMenu');
    await openPlayer(page);
    assert.equal(await coins(page), start - 10, 'the coins after a reload');
    assert.ok(await visible(page, 'ContRisolto'), 'the player is still solved');
    assert.equal((await q.control(page, 'SurnameRisolto')).text, record['10'].SURNAME);
    await q.shot(page, 'player_solved_reload');
    await b.close();

    // A new browser on the same profile folder: the same storage.
    const again = await q.launch({ dir: b.dir });
    await q.routeProbe(again.context);
    try {
      page = await q.open(again.context, server.url);
      await wait(300);
      assert.ok(!(await visible(page, 'FirstRun')));
      await q.waitScreen(page, 'MainMenu');
      await openPlayer(page);
      assert.equal(await coins(page), start - 10, 'the coins in a new browser');
    } finally {
      await again.close();
    }
  } finally {
    await b.context.close().catch(() => {});
    b.remove();
  }
});

test('a damaged save: the menu on a fresh record, the file kept aside at the next save, as on the desktop', async () => {
  await q.withBrowser(async (b) => {
    let page = await q.atMenu(b.context, server.url);
    await page.waitForFunction(() => Module.quizSync.state === 'stored');
    // Bytes that are no save at all, written where the save lives and synced to IndexedDB.
    await page.evaluate(() => new Promise((resolve, reject) => {
      FS.writeFile('/save/game-data.json', 'not a save at all');
      FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }));
    const errors = [];
    page.on('console', (m) => errors.push(m.text()));
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    // As on the desktop: the menu on the record in memory, and the file kept until the next
    // save puts it aside.
    await q.waitScreen(page, 'MainMenu');
    assert.ok(errors.some((t) => t.includes('Corrupted data!')), 'the damage is told');
    await openPlayer(page);
    assert.equal(await coins(page), 100, 'a fresh record');
    await q.tap(page, 'MettiUna');
    await page.waitForFunction(() => Module.quizSync.state === 'stored');
    const files = await page.evaluate(() => FS.readdir('/save'));
    assert.ok(files.includes('game-data.json.unreadable'), 'the damaged file kept aside: ' + files);
    assert.equal(await page.evaluate(() =>
      new TextDecoder().decode(FS.readFile('/save/game-data.json.unreadable'))),
      'not a save at all');
    assert.ok(files.includes('game-data.json'), 'a new save written');
  });
});

test('offline: the offline screen, and the menu back by itself when online again', async () => {
  await q.withBrowser(async (b, net) => {
    const page = await q.atMenu(b.context, server.url);
    net.offline = true;
    await b.context.setOffline(true);
    await q.waitScreen(page, 'NoConnection', 30000);
    await q.shot(page, 'offline');
    net.offline = false;
    await b.context.setOffline(false);
    await q.waitScreen(page, 'MainMenu', 30000);
    // The probe asks with the page's own scheme: an https page may not fetch plain http.
    assert.ok(net.urls.length > 0);
    const scheme = new URL(server.url).protocol;
    for (const u of net.urls) assert.equal(new URL(u).protocol, scheme, u);
  });
});

test('Arabic, Hindi and Japanese: the menu drawn in each', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    const english = (await q.control(page, 'Play')).text;
    await q.tap(page, 'Options');
    await q.shot(page, 'options');
    await q.tap(page, 'Language');
    await wait(300);
    await q.shot(page, 'languages');
    const seen = new Set([english]);
    for (const code of ['ar', 'hi', 'ja']) {
      if (code !== 'ar') {
        await q.tap(page, 'Options');
        await q.tap(page, 'Language');
      }
      await q.tap(page, code);
      // The options panel is back, in the new language; then the menu.
      await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
        .controls.some((c) => c.name === 'Sound'));
      await settled(page);
      await q.tap(page, 'MainMenu');
      const play = (await q.control(page, 'Play')).text;
      assert.ok(!seen.has(play), `${code}: Play reads ${play}`);
      seen.add(play);
      if (code === 'ja') {
        // The Japanese face is not in the first download; it came when first asked for.
        await page.waitForFunction(() => Module.quizLazy &&
          Module.quizLazy.arrived['assets/fonts/KosugiMaru-Regular.ttf']);
        await wait(300);
      }
      await q.shot(page, `menu_${code}`);
    }
  });
});

test('the service worker: a second visit with the network cut still starts', async () => {
  await q.withBrowser(async (b, net) => {
    const page = await q.open(b.context, server.url);
    await q.until(page, async () => !!(await navigator.serviceWorker.ready).active);
    await q.offlineCopyHolds(page, ['quiz.wasm', 'quiz.data', 'lazy/fonts/arial.ttf', 'lazy/sounds/Vento.wav']);
    net.offline = true;
    await b.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    // No network, so the probe fails: the offline screen, as on the desktop.
    await q.tap(page, 'Ok');
    await q.waitScreen(page, 'NoConnection', 30000);
  });
});

test('a second tab says the game is open elsewhere, writes nothing, and goes on when the first closes', async () => {
  await q.withBrowser(async (b) => {
    const first = await q.open(b.context, server.url);
    await q.tap(first, 'Ok');
    await q.waitScreen(first, 'MainMenu');
    const second = await b.context.newPage();
    await second.goto(server.url);
    await second.waitForSelector('#other-tab:not([hidden])');
    await wait(1000);
    assert.equal(await second.evaluate(() => Module.quizFirstFrameAt), undefined, 'the second tab did not start');
    assert.equal(await second.evaluate(() => Module.quizSync ? Module.quizSync.stored : 0), 0);
    await second.screenshot({ path: path.join(q.shots, 'web_other_tab.png') });
    await first.close();
    await second.waitForFunction(() => Module.quizFirstFrameAt, null, { timeout: 30000 });
    await second.waitForSelector('#other-tab', { state: 'hidden' });
    // The first tab's choice is here: no welcome panel.
    await wait(300);
    assert.ok(!(await visible(second, 'FirstRun')));
  });
});

test('landscape: the canvas is letterboxed, not cut', async () => {
  await q.withBrowser({ contextOptions: { viewport: { width: 915, height: 412 },
    screen: { width: 915, height: 412 } } }, async (b) => {
    const page = await q.open(b.context, server.url);
    const topLeft = await q.toPage(page, 0, 0);
    const bottomRight = await q.toPage(page, 1080, 1920);
    assert.ok(topLeft.y >= -0.5 && bottomRight.y <= 412.5, 'the whole height is shown');
    assert.ok(topLeft.x > 100 && bottomRight.x < 815, 'bars at the sides');
    const backing = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.ok(Math.abs(backing[0] - 915 * 2.6) <= 1 && Math.abs(backing[1] - 412 * 2.6) <= 1,
      'sharp at the pixel ratio: ' + backing);
    await q.shot(page, 'landscape');
  });
});

test('Quit leaves for the thanks panel, and Play again starts the game anew', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await q.tap(page, 'Quit');
    await page.waitForSelector('#left:not([hidden])', { timeout: 10000 });
    await q.shot(page, 'quit');
    await page.tap('#again');
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    await q.waitScreen(page, 'MainMenu');
  });
});

test('the service worker takes a new build when one is served', async () => {
  const copy = mkdtempSync(path.join(tmpdir(), 'quiz-site-'));
  cpSync(q.site, copy, { recursive: true });
  const own = await q.serve(copy);
  const b = await q.launch();
  await q.routeProbe(b.context);
  const cacheNames = (page) => page.evaluate(() => caches.keys());
  try {
    const page = await q.open(b.context, own.url);
    await q.until(page, async () => (await navigator.serviceWorker.ready).active &&
      (await caches.keys()).length === 1, null, { polling: 300 });
    const [old] = await cacheNames(page);
    // A new build: its service worker names another cache.
    for (const f of ['sw.js', 'sw.js.gz', 'sw.js.br']) rmSync(path.join(copy, f), { force: true });
    const sw = readFileSync(path.join(q.site, 'sw.js'), 'utf8');
    writeFileSync(path.join(copy, 'sw.js'), sw.replace(/const BUILD = '[^']*'/, "const BUILD = 'next'"));
    await page.reload();
    await q.until(page, async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === 'surname-quiz-next';
    }, null, { timeout: 30000, polling: 300 });
    assert.notEqual(old, 'surname-quiz-next');
  } finally {
    await b.close();
    b.remove();
    own.stop();
    rmSync(copy, { recursive: true, force: true });
  }
});

test('a physical keyboard plays as on the desktop; the pause popup and the locked modes', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await q.tap(page, 'Play');
    await q.tap(page, 'Random10');
    await wait(300);
    assert.ok(await visible(page, 'InfoGameModes'), 'the modes are locked at first');
    await q.shot(page, 'modes_locked');
    await page.keyboard.press('Escape');
    await wait(300);
    await openPlayer(page, '1', '1');
    const surname = record['11'].SURNAME;
    const slots = async () => (await q.describe(page)).controls
      .filter((c) => /^ButtonU\d+$/.test(c.name)).map((c) => c.text).join('');
    await page.keyboard.type(surname.slice(0, 3).toLowerCase());
    await wait(200);
    assert.equal(await slots(), surname.slice(0, 3));
    await page.keyboard.press('Backspace');
    await wait(200);
    assert.equal(await slots(), surname.slice(0, 2));
    await q.tap(page, 'PauseButton');
    await wait(300);
    assert.ok(await visible(page, 'PopupSettings'));
    await q.shot(page, 'pause');
    await q.tap(page, 'Resume');
    await wait(300);
    await page.keyboard.type(surname.slice(2).toLowerCase());
    await wait(500);
    assert.ok(await visible(page, 'ContRisolto'), 'solved from the keyboard');
  });
});

// On the level's first player, a reveal whose sync the storage refused, as a full disk or a
// revoked permission would; the storage takes syncs again afterwards.
async function revealUnsynced(page) {
  await openPlayer(page);
  await page.waitForFunction(() => Module.quizSync.state === 'stored');
  await q.refuseSyncs(page);
  await q.tap(page, 'MettiUna');
  await page.waitForFunction(() => Module.quizSync.state === 'failed');
  await q.allowSyncs(page);
}

test('a sync the browser refuses is told as failed, and the next one that succeeds keeps it', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await revealUnsynced(page);
    await q.tap(page, 'MettiUna');
    await page.waitForFunction(() => Module.quizSync.state === 'stored');
    // That save was not reported as kept: the game says progress cannot be saved.
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'SaveNotice'), null, { timeout: 5000 });
    await q.shot(page, 'save_notice');
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    await q.waitScreen(page, 'MainMenu');
    await openPlayer(page);
    assert.equal(await coins(page), 80, 'both reveals kept');
  });
});

test('a hidden tab draws nothing and sends a save that did not reach the storage again', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    // The storage well again before the tab is hidden.
    await revealUnsynced(page);
    const stored = await page.evaluate(() => Module.quizSync.stored);
    // Headless chromium cannot hide a tab: the page is told it is hidden, as a phone tells it
    // when the player switches apps.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction((n) => Module.quizSync.state === 'stored' && Module.quizSync.stored > n, stored);
    const frames = await page.evaluate(() => Module._quiz_frames_drawn());
    // A tile moved while hidden changes the screen, and still no frame is drawn for it.
    await page.keyboard.press(record['10'].SURNAME[1]);
    await wait(500);
    assert.equal((await q.control(page, 'ButtonU1')).text, record['10'].SURNAME[1], 'the key was taken');
    assert.equal(await page.evaluate(() => Module._quiz_frames_drawn()), frames, 'no frame drawn while hidden');
    await setHidden(false);
    await page.waitForFunction((n) => Module._quiz_frames_drawn() > n, frames);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    await q.waitScreen(page, 'MainMenu');
    await openPlayer(page);
    assert.equal(await coins(page), 90, 'the reveal kept by the sync on hiding');
  });
});

test('fingers on the canvas: a tap presses once, a second finger before the first lifts is a pinch that presses nothing', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await openPlayer(page);
    const tiles = (await q.describe(page)).controls.filter((c) => /^ButtonD\d+$/.test(c.name));
    const [one, two] = tiles;
    const a = await q.toPage(page, one.x + one.w / 2, one.y + one.h / 2);
    const c = await q.toPage(page, two.x + two.w / 2, two.y + two.h / 2);
    const cdp = await b.context.newCDPSession(page);
    const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    // A touch event names the fingers down after it; the ones it leaves out lift.
    const touch = async (type, points) => {
      await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      await frames();
    };
    const p1 = { x: a.x, y: a.y, id: 1 }, p2 = { x: c.x, y: c.y, id: 2 };
    const placed = async () => (await q.describe(page)).controls
      .filter((x) => /^ButtonU\d+$/.test(x.name)).map((s) => s.text).filter((t) => t !== '');
    const cases = [
      { why: 'one finger taps', steps: [['touchStart', [p1]], ['touchEnd', []]], letters: [one.text] },
      {
        why: 'a second finger before the first lifts, the second lifts first',
        steps: [['touchStart', [p1]], ['touchStart', [p1, p2]], ['touchEnd', [p1]], ['touchEnd', []]],
        letters: [],
      },
      {
        why: 'a second finger before the first lifts, the first lifts first',
        steps: [['touchStart', [p1]], ['touchStart', [p1, p2]], ['touchEnd', [p2]], ['touchEnd', []]],
        letters: [],
      },
      {
        why: 'two fingers that land together',
        steps: [['touchStart', [p1, p2]], ['touchEnd', []]],
        letters: [],
      },
      {
        why: 'a second finger after the first lifted is a tap of its own',
        steps: [['touchStart', [p1]], ['touchEnd', []], ['touchStart', [p2]], ['touchEnd', []]],
        letters: [one.text, two.text],
      },
    ];
    for (const k of cases) {
      for (const [type, points] of k.steps) await touch(type, points);
      await wait(300);
      assert.deepEqual(await placed(), k.letters, k.why);
      // Back to an empty board for the next case.
      for (let i = 0; i < k.letters.length; i++) await page.keyboard.press('Backspace');
      await frames();
      assert.deepEqual(await placed(), [], `${k.why}: the board emptied again`);
    }
  });
});

test('the terms open in a new tab from the site itself, and the game stays', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.open(b.context, server.url);
    const opened = b.context.waitForEvent('page', { timeout: 10000 });
    await q.tap(page, 'Terms');
    const tab = await opened;
    await tab.waitForLoadState('domcontentloaded').catch(() => {});
    // The game's own page, published beside it (and so in the offline copy too).
    assert.equal(tab.url(), server.url + 'terms.html');
    assert.match(await tab.title(), /Surname Quiz/);
    // Its icon is in the page itself: it asks the server for no favicon it does not have.
    assert.match(await tab.evaluate(() => document.querySelector('link[rel=icon]').href), /^data:/);
    // The new tab has no handle on the game's.
    assert.equal(await tab.evaluate(() => window.opener), null);
    assert.equal(await q.screenName(page), 'Splash');
  });
});

test('the terms open in the language the game speaks', async () => {
  await q.withBrowser({ contextOptions: { locale: 'de-DE' } }, async (b) => {
    const page = await q.open(b.context, server.url);
    const opened = b.context.waitForEvent('page', { timeout: 10000 });
    await q.tap(page, 'Terms');
    const tab = await opened;
    await tab.waitForLoadState('domcontentloaded').catch(() => {});
    assert.equal(tab.url(), server.url + 'terms.de.html');
    assert.equal(await tab.evaluate(() => document.documentElement.lang), 'de');
  });
});

test('portraits that cannot be fetched leave no screen stuck, and come when they can', async () => {
  await q.withBrowser({ contextOptions: { serviceWorkers: 'block' } }, async (b) => {
    const cut = { on: true };
    await b.context.route(/\/lazy\/pg\//, (route) => (cut.on ? route.abort('internetdisconnected') : route.continue()));
    const page = await q.atMenu(b.context, server.url);
    // openPlayer waits for the loading overlay to go: it must go without the portraits too.
    await openPlayer(page);
    assert.ok(!(await page.evaluate(() => Module.quizLazy.arrived['pg.zip:10.webp'])));
    assert.ok(await visible(page, 'ButtonD0'), 'the board is there to play');
    cut.on = false;
    await q.tap(page, 'BackButton');
    await q.waitScreen(page, 'SingleLvl');
    await settled(page);
    await q.tap(page, '1');
    await q.waitScreen(page, 'Player');
    await page.waitForFunction(() => Module.quizLazy.arrived['pg.zip:11.webp'], null, { timeout: 20000 });
  });
});

test('the transfer code: Copy reaches the browser clipboard, the field takes typed keys and Paste', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.open(b.context, server.url);
    await b.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(server.url).origin });
    await q.tap(page, 'Ok');
    await q.waitScreen(page, 'MainMenu');
    await q.tap(page, 'Options');
    await q.tap(page, 'Transfer');
    await wait(300);
    const text = async (name) => (await q.describe(page)).controls.find((c) => c.name === name).text;
    const code = await text('ExportCode');
    assert.match(code, /^MW/);
    await q.tap(page, 'ExportCopy');
    await page.waitForFunction((c) => navigator.clipboard.readText().then((t) => t === c), code,
      { timeout: 5000, polling: 200 });
    // "Copied" once the browser took it, not before.
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'ExportCopied'), null, { timeout: 5000 });
    await q.tap(page, 'ImportField');
    await page.keyboard.type('mw');
    await wait(200);
    assert.equal(await text('ImportField'), 'mw');
    await page.keyboard.press('Backspace');
    await wait(200);
    assert.equal(await text('ImportField'), 'm');
    // Paste puts the copied code in place of what was typed.
    await q.tap(page, 'ImportPaste');
    await wait(200);
    assert.equal(await text('ImportField'), code);
    await q.shot(page, 'transfer_panel');
  });
});

test("the daily's date follows the browser's time zone", async () => {
  // 25 hours apart: the two zones never share a local date.
  const dates = [];
  for (const timezoneId of ['Pacific/Kiritimati', 'Pacific/Pago_Pago']) {
    await q.withBrowser({ contextOptions: { timezoneId } }, async (b) => {
      const page = await q.atMenu(b.context, server.url);
      await q.tap(page, 'Play');
      await q.tap(page, 'Daily');
      await wait(300);
      for (let i = 0; i < 5 && !(await visible(page, 'DailyResults')); i++) {
        await q.tap(page, 'Pass');
        await wait(400);
      }
      assert.ok(await visible(page, 'DailyResults'), 'five passes end the daily');
      dates.push((await q.describe(page)).controls.find((c) => c.name === 'DailyDate').text);
    });
  }
  assert.ok(dates[0] && dates[1]);
  assert.notEqual(dates[0], dates[1]);
});

// The native save tool, built beside the desktop game, writes saves for any device id.
function savetool() {
  const found = [process.env.QUIZ_SAVETOOL, 'build/asan/tools/savetool', 'build/release/tools/savetool']
    .filter(Boolean).map((p) => path.resolve(q.repo, p)).find((p) => existsSync(p));
  assert.ok(found, 'the save tool: build the desktop game first, or set QUIZ_SAVETOOL');
  return found;
}

test('a save written by the desktop tool opens in the browser: 80 guessed open Random 10 and Time Attack', async () => {
  const dir = mkdtempSync(path.join(tmpdir(), 'quiz-save-'));
  try {
    await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await page.waitForFunction(() => Module.quizSync.state === 'stored');
    // The browser's own save, read and rewritten with 80 players guessed for its device id.
    const device = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/save/device-id')));
    const file = path.join(dir, 'game-data.json');
    writeFileSync(file, Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/save/game-data.json')))));
    const saved = JSON.parse(execFileSync(savetool(), ['show', file, '--device', device], { encoding: 'utf8' }));
    const players = Object.keys(saved).filter((k) => /^\d+$/.test(k) && saved[k].SURNAME)
      .sort((x, y) => Number(x) - Number(y));
    for (const k of players.slice(0, 80)) saved[k].INDOVINATO = 'true';
    execFileSync(savetool(), ['write', file, '--device', device], { input: JSON.stringify(saved) });
    const bytes = [...readFileSync(file)];
    await page.evaluate((b) => new Promise((resolve, reject) => {
      FS.writeFile('/save/game-data.json', new Uint8Array(b));
      FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }), bytes);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    await q.waitScreen(page, 'MainMenu');

    await q.tap(page, 'Play');
    assert.ok(!(await visible(page, 'LockNeed')), 'no lock on the modes at 80 guessed');
    await q.tap(page, 'Random10');
    await q.waitScreen(page, '10Player');
    await settled(page);
    await q.shot(page, 'random_ten');
    assert.ok(await q.pictureShare(page, 'Img') > 0.4, 'the question\'s portrait');
    for (let i = 0; i < 10 && !(await visible(page, 'Results')); i++) {
      await q.tap(page, 'PassSx');
      await wait(300);
    }
    assert.ok(await visible(page, 'Results'), 'ten passes end the run');
    await settled(page);
    await q.shot(page, 'random_ten_results');
    const tiles = (await q.describe(page)).controls
      .filter((c) => /^Holder\d+$/.test(c.name));
    assert.equal(tiles.length, 10, 'a tile per question: ' + tiles.map((t) => t.name));
    for (const t of tiles)
      assert.ok(await q.pictureShare(page, t.name) > 0.4, `the results tile ${t.name} shows its portrait`);

    await q.tap(page, 'HomeButton');
    await q.waitScreen(page, 'MainMenu');
    await q.tap(page, 'Play');
    await q.tap(page, 'TimeAttack');
    await q.waitScreen(page, 'TimeAttack');
    await settled(page);
    const clock = Number((await q.control(page, 'CounterLabel')).text);
    await wait(2200);
    assert.ok(Number((await q.control(page, 'CounterLabel')).text) < clock, 'the clock runs');
    assert.ok(await q.pictureShare(page, 'Img') > 0.4, 'the question\'s portrait');
    await q.shot(page, 'time_attack');
  });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
