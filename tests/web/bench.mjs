// The web build's figures beside the floor page (one cleared frame, built the same way), in
// Debian's chromium under SwiftShader in the phone profile. Run by scripts/bench.
// Usage: node bench.mjs [RUNS]
import path from 'node:path';
import * as q from './lib.js';
import { phoneRows } from './phone_bench.mjs';

const runs = Number(process.argv[2] || 7);
const server = await q.serve();
// The floor, served the same way from beside the site.
const floorServer = await q.serve(path.join(q.repo, 'build/web/floor'));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// One visit in a fresh profile: milliseconds from navigation to the first frame, and the
// bytes that came over the wire (compressed, headers included) for what had arrived by then.
async function firstFrame(url) {
  const b = await q.launch();
  await q.routeProbe(b.context);
  try {
    const page = await b.context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    return await page.evaluate(() => {
      const first = Module.quizFirstFrameAt;
      const bytes = performance.getEntriesByType('resource')
        .concat(performance.getEntriesByType('navigation'))
        .filter((r) => r.responseEnd <= first)
        .reduce((n, r) => n + r.transferSize, 0);
      return { ms: first, bytes };
    });
  } finally {
    await b.close();
    b.remove();
  }
}

const game = [], floor = [];
await firstFrame(server.url);
await firstFrame(floorServer.url);
for (let i = 0; i < runs; i++) {
  game.push(await firstFrame(server.url));
  floor.push(await firstFrame(floorServer.url));
}

// The busiest screen for memory: a player's portrait with the Japanese faces loaded too.
async function session() {
  const b = await q.launch();
  await q.routeProbe(b.context);
  try {
    const page = await q.open(b.context, server.url);
    await q.tap(page, 'Ok');
    await q.waitScreen(page, 'MainMenu');
    await q.tap(page, 'Options');
    await q.tap(page, 'Language');
    await q.tap(page, 'ja');
    await page.waitForFunction(() => Module.quizLazy && Module.quizLazy.arrived['assets/fonts/KosugiMaru-Regular.ttf']);
    await q.tap(page, 'MainMenu');
    await q.tap(page, 'Play');
    await q.tap(page, 'Levels');
    await q.waitScreen(page, 'Levels');
    await q.tap(page, '1');
    await q.waitScreen(page, 'SingleLvl');
    await page.waitForFunction(() => !JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Loading'), null, { timeout: 30000 });
    await q.tap(page, '0');
    await q.waitScreen(page, 'Player');
    await page.waitForFunction(() => !JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Loading'), null, { timeout: 30000 });
    await new Promise((r) => setTimeout(r, 500));
    const heap = await page.evaluate(() => Module.HEAP8.byteLength);
    // Saves: a hint each, timed from the tap to the moment IndexedDB has the record.
    const saves = [];
    for (let i = 0; i < 5; i++) {
      const before = await page.evaluate(() => Module.quizSync.stored);
      const t0 = await page.evaluate(() => performance.now());
      await q.tap(page, 'MettiUna');
      await page.waitForFunction((n) => Module.quizSync.stored > n && !Module.quizSync.running, before);
      const t1 = await page.evaluate(() => performance.now());
      saves.push({ tapToStored: t1 - t0, sync: await page.evaluate(() => Module.quizSync.lastMs) });
    }
    return { heap, saves };
  } finally {
    await b.close();
    b.remove();
  }
}
const s = await session();
server.stop();
floorServer.stop();

const gm = median(game.map((g) => g.ms)), fm = median(floor.map((f) => f.ms));
const gb = median(game.map((g) => g.bytes)), fb = median(floor.map((f) => f.bytes));
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const rows = [];
const row = (what, figure, budget, verdict) => rows.push([what, figure, budget, verdict]);
const ok = (good, miss) => (good ? 'met' : 'MISSED ' + miss);
row('web: bytes before the first frame (compressed)', `game ${mb(gb)}, floor ${mb(fb)}`, '<= 6 MB',
  ok(gb <= 6e6, `by ${mb(gb - 6e6)}`));
row(`web: navigation to first frame, median of ${runs}`,
  `game ${gm.toFixed(0)} ms, floor ${fm.toFixed(0)} ms = ${(gm / fm).toFixed(2)}x`, '<= 1.5x floor',
  ok(gm / fm <= 1.5, `by ${(gm / fm - 1.5).toFixed(2)}x`));
row('  first frame spread (min..max)', `game ${Math.min(...game.map((g) => g.ms)).toFixed(0)}..` +
  `${Math.max(...game.map((g) => g.ms)).toFixed(0)}, floor ${Math.min(...floor.map((f) => f.ms)).toFixed(0)}..` +
  `${Math.max(...floor.map((f) => f.ms)).toFixed(0)} ms`, '', '');
row('web: wasm heap at the busiest screen', mb(s.heap), '<= 64 MB', ok(s.heap <= 64 * 2 ** 20, `by ${mb(s.heap - 64 * 2 ** 20)}`));
row('web: one save until it is in IndexedDB, median of 5',
  `${median(s.saves.map((x) => x.tapToStored)).toFixed(1)} ms from the tap, ` +
  `${median(s.saves.map((x) => x.sync)).toFixed(1)} ms of it the sync`, '', '');
rows.push(...await phoneRows(Math.max(5, runs), path.join(q.repo, 'build/web/floor')));
const w = [0, 1, 2].map((i) => Math.max(...rows.map((r) => r[i].length)));
for (const r of rows) console.log(`${r[0].padEnd(w[0])}  ${r[1].padEnd(w[1])}  ${r[2].padEnd(w[2])}  ${r[3]}`);
