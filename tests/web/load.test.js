// What a first visit downloads, read from the site server's own log: each file once, nothing
// of the offline copy before the first frame, a level's portraits when its screen opens and
// the next level's after, the whole portrait set only once a level is finished and never
// while the browser is told to save data.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as q from './lib.js';

const { wait } = q;
let server;
before(async () => { server = await q.serve(); });
after(() => server.stop());

// The server's answers so far: { at, status, bytes, path }.
function answers(log) {
  if (!existsSync(log)) return [];
  return readFileSync(log, 'utf8').split('\n').filter((l) => l).map((l) => {
    const [at, status, bytes, ...rest] = l.split(' ');
    return { at: Number(at), status: Number(status), bytes: Number(bytes), path: rest.join(' ') };
  });
}

async function withLoggedSite(body) {
  const dir = mkdtempSync(path.join(tmpdir(), 'quiz-load-'));
  const log = path.join(dir, 'answers.log');
  const logged = await q.serve(q.site, ['--log', log]);
  try {
    await body(logged, log);
  } finally {
    logged.stop();
    rmSync(dir, { recursive: true, force: true });
  }
}

async function cachedUrls(page) {
  return page.evaluate(async () => {
    const out = [];
    for (const name of await caches.keys())
      for (const r of await (await caches.open(name)).keys()) out.push(new URL(r.url).pathname);
    return out;
  });
}

// A browser whose HTTP cache works as a phone's (no routed requests), the probe answered by
// another local server than the logged one.
async function withCachingBrowser(body) {
  const b = await q.launch({ extraFlags: q.probeToLocal(server.url) });
  try {
    return await body(b);
  } finally {
    await b.close().catch(() => {});
    b.remove();
  }
}

const portraitPaths = (list) => list.filter((p) => p.startsWith('/lazy/pg/'));

test('a first visit: the first frame from the preloaded set alone, then each file once', async () => {
  await withLoggedSite(async (logged, log) => {
    await withCachingBrowser(async (b) => {
      const page = await q.open(b.context, logged.url);
      // What the page asked for before its first frame (the worker is registered after it).
      const first = await page.evaluate(() => performance.getEntriesByType('resource')
        .filter((r) => r.startTime < Module.quizFirstFrameAt).map((r) => new URL(r.name).pathname));
      for (const p of first)
        assert.ok(['/', '/quiz.js', '/quiz.wasm', '/quiz.data', '/icon.svg', '/favicon.ico'].includes(p),
          `${p} came before the first frame`);
      await q.tap(page, 'Ok');
      await q.waitScreen(page, 'MainMenu');
      // What the next screens draw comes right after the first frame, before any asks for it.
      await page.waitForFunction(() => ['assets/pics/back.webp', 'assets/pics/check.webp',
        'assets/fonts/arial.ttf', 'assets/sounds/Vento.wav'].every((p) => Module.quizLazy.arrived[p]),
      null, { timeout: 30000 });
      await q.tap(page, 'Play');
      await q.tap(page, 'Levels');
      await q.waitScreen(page, 'Levels');
      await q.tap(page, '1');
      await q.waitScreen(page, 'SingleLvl');
      await q.portraitsHere(page);
      // Level 1's ten, then level 2's in idle time; no other level's.
      const level = (n) => Array.from({ length: 10 }, (_, i) => `/lazy/pg/${n * 10 + i}.webp`);
      await page.waitForFunction(() => Module.quizLazy.arrived['pg.zip:29.webp'], null, { timeout: 20000 });
      // The offline copy's rest: the other faces and the sounds, once.
      await q.offlineCopyHolds(page, ['lazy/fonts/KosugiMaru-Regular.ttf', 'lazy/sounds/Vento.wav']);
      await wait(500);
      const got = answers(log);
      const fetched = got.filter((a) => a.status === 200).map((a) => a.path);
      const portraits = [...new Set(portraitPaths(fetched))].sort();
      assert.deepEqual(portraits, [...level(1), ...level(2)].sort());
      const twice = fetched.filter((p, i) => fetched.indexOf(p) !== i);
      assert.deepEqual(twice, [], 'downloaded twice: ' + twice.join(', '));
      // The worker's copy of what the page fetched came as validated answers, not bodies.
      assert.ok(got.some((a) => a.path === '/quiz.wasm' && a.status === 304), 'quiz.wasm revalidated');
    });
  });
});

function savetool() {
  const found = [process.env.QUIZ_SAVETOOL, 'build/asan/tools/savetool', 'build/release/tools/savetool']
    .filter(Boolean).map((p) => path.resolve(q.repo, p)).find((p) => existsSync(p));
  assert.ok(found, 'the save tool: build the desktop game first, or set QUIZ_SAVETOOL');
  return found;
}

// The browser's own save rewritten with level 1 finished, then the page reloaded.
async function finishLevelOne(page) {
  const dir = mkdtempSync(path.join(tmpdir(), 'quiz-save-'));
  try {
    await page.waitForFunction(() => Module.quizSync.state === 'stored');
    const device = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/save/device-id')));
    const file = path.join(dir, 'game-data.json');
    writeFileSync(file, Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/save/game-data.json')))));
    const saved = JSON.parse(execFileSync(savetool(), ['show', file, '--device', device], { encoding: 'utf8' }));
    for (let k = 10; k < 20; k++) saved[String(k)].INDOVINATO = 'true';
    execFileSync(savetool(), ['write', file, '--device', device], { input: JSON.stringify(saved) });
    const bytes = [...readFileSync(file)];
    await page.evaluate((b) => new Promise((resolve, reject) => {
      FS.writeFile('/save/game-data.json', new Uint8Array(b));
      FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }), bytes);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
  await q.waitScreen(page, 'MainMenu');
}

test('the whole portrait set for offline play once a level is finished, never to save data', async () => {
  const all = readFileSync(path.join(q.site, 'lazy/files.txt'), 'utf8').split('\n')
    .filter((l) => l.startsWith('pg.zip:')).length;
  for (const saveData of [false, true]) {
    await q.withBrowser(async (b, net) => {
      if (saveData)
        await b.context.addInitScript(() => Object.defineProperty(navigator, 'connection',
          { value: { saveData: true }, configurable: true }));
      const page = await q.atMenu(b.context, server.url);
      await q.until(page, async () => !!(await navigator.serviceWorker.ready).active);
      await wait(1000);
      assert.deepEqual(portraitPaths(await cachedUrls(page)), [], 'no portrait before a level is finished');
      await finishLevelOne(page);
      if (saveData) {
        await wait(3000);
        assert.deepEqual(portraitPaths(await cachedUrls(page)), [], 'none while saving data');
      } else {
        await q.until(page, async (n) => {
          const held = new Set();
          for (const name of await caches.keys())
            for (const r of await (await caches.open(name)).keys())
              if (new URL(r.url).pathname.startsWith('/lazy/pg/')) held.add(r.url);
          return held.size >= n;
        }, all, { timeout: 60000, polling: 500 });
        // A portrait of a level never opened, with no network at all.
        net.offline = true;
        await b.context.setOffline(true);
        assert.ok(await page.evaluate(async () => (await fetch('lazy/pg/335.webp')).ok));
      }
    });
  }
});


const table = (code) => JSON.parse(readFileSync(path.join(q.repo, `assets/translations/${code}.json`), 'utf8'));

// What the first frame showed, and whether what it waited for had come before it.
async function firstFrame(page, url) {
  return page.evaluate((u) => {
    const entry = performance.getEntriesByType('resource').find((r) => new URL(r.name).pathname === u);
    const d = JSON.parse(Module.UTF8ToString(Module._quiz_describe()));
    return {
      before: performance.getEntriesByType('resource').filter((r) => r.startTime < Module.quizFirstFrameAt)
        .map((r) => new URL(r.name).pathname),
      cameFirst: !!entry && entry.responseEnd <= Module.quizFirstFrameAt,
      texts: Object.fromEntries(d.controls.map((c) => [c.name, c.text])),
    };
  }, url);
}

test('the first frame speaks the player\'s language: the browser\'s at first, the chosen one after, offline too', async () => {
  await q.withBrowser({ contextOptions: { locale: 'de-DE' } }, async (b, net) => {
    const page = await q.open(b.context, server.url);
    const de = table('de');
    let seen = await firstFrame(page, '/lazy/translations/de.json');
    assert.ok(seen.cameFirst, 'German\'s table came before the first frame');
    assert.deepEqual(seen.before.filter((p) => p.startsWith('/lazy/')), ['/lazy/translations/de.json']);
    assert.equal(seen.texts.Title, de['splash.title']);
    assert.equal(seen.texts.Ok, de['firstrun.ok']);
    await q.shot(page, 'first_frame_de');
    await q.tap(page, 'Ok');
    await q.waitScreen(page, 'MainMenu');
    await q.tap(page, 'Options');
    await q.tap(page, 'Language');
    await q.tap(page, 'ja');
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Sound'));
    // The offline copy holds every table and face once the worker has taken the rest.
    await q.offlineCopyHolds(page, ['lazy/translations/ja.json', 'lazy/fonts/KosugiMaru-Regular.ttf']);
    net.offline = true;
    await b.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    seen = await firstFrame(page, '/lazy/translations/ja.json');
    assert.ok(seen.cameFirst, 'Japanese\'s table came before the first frame');
    assert.equal(seen.texts.Title, table('ja')['splash.title']);
    await q.shot(page, 'first_frame_ja_offline');
    assert.ok(await page.evaluate(() => Module.quizLazy.arrived['assets/fonts/KosugiMaru-Regular.ttf']));
  });
});

test('a language\'s table that is slow to come holds the first frame a few seconds at most, then shows when here', async () => {
  await q.withBrowser({ contextOptions: { locale: 'de-DE' } }, async (b) => {
    // The table answers only after 7 s: past what the first frame waits for.
    await b.context.route('**/lazy/translations/de.json', async (route) => {
      await wait(7000);
      await route.continue();
    });
    const page = await q.open(b.context, server.url);
    const seen = await firstFrame(page, '/lazy/translations/de.json');
    assert.ok(!seen.cameFirst, 'the first frame did not wait for the slow table');
    assert.equal(seen.texts.Title, table('en')['splash.title']);
    await page.waitForFunction((title) => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Title' && c.text === title), table('de')['splash.title'],
    { timeout: 20000 });
  });
});
