// What a phone user waits for, on one slow link that the page and its service worker share:
// the site server itself shapes every connection (150 ms round trip, 1.6 Mbit/s down,
// 750 kbit/s up), as a phone's one radio does; DevTools throttling would give the page and
// the worker a link each. The CPU runs 4x slower, the profile is fresh each run. Each figure
// is the median of the runs, beside the floor page's under the same link.
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as q from './lib.js';

export const SHAPE = { rttMs: 150, downKbit: 1600, upKbit: 750, cpu: 4 };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function answers(log) {
  if (!existsSync(log)) return [];
  return readFileSync(log, 'utf8').split('\n').filter((l) => l).map((l) => {
    const [at, status, bytes, ...rest] = l.split(' ');
    return { at: Number(at), status: Number(status), bytes: Number(bytes), path: rest.join(' ') };
  });
}
const bodyBytes = (list) => list.reduce((n, a) => n + a.bytes, 0);

// Until the service worker's offline copy holds the game, as a second visit needs.
export function offlineCopyHoldsTheGame(page, timeout) {
  return q.offlineCopyHolds(page, ['quiz.wasm', 'quiz.data'], { timeout, polling: 250 });
}

// The long tasks the page saw, kept from its first moment.
function watchLongTasks() {
  window.quizLongTasks = [];
  new PerformanceObserver((l) => {
    for (const e of l.getEntries()) window.quizLongTasks.push([e.startTime, e.duration]);
  }).observe({ type: 'longtask', buffered: true });
}

// The screen drawn whole: no loading overlay, and the portraits named here arrived.
const calm = (portraits) => {
  const d = JSON.parse(Module.UTF8ToString(Module._quiz_describe()));
  return !(d.controls || []).some((c) => c.name === 'Loading') &&
    portraits.every((p) => Module.quizLazy.arrived[p]);
};
// Calm over two frames: an asset asked for by a screen just opened shows its overlay on the
// next frame.
async function settle(page, portraits) {
  for (let i = 0; i < 2; i++) {
    await page.waitForFunction(calm, portraits, { timeout: 120000, polling: 50 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }
  await page.waitForFunction(calm, portraits, { timeout: 120000, polling: 50 });
}
const levelOne = Array.from({ length: 10 }, (_, i) => `pg.zip:${10 + i}.webp`);

// A phone on the shaped link: a fresh profile with the CPU slowed, the site's server logging
// its answers to `log`, and the probe's host a server of its own (routed requests would turn
// the HTTP cache off, and the probe's answers are not the site's). init runs in each page
// before its own scripts. close() stops and removes it all.
export async function phone(root, { init } = {}) {
  const dir = mkdtempSync(path.join(tmpdir(), 'quiz-phone-'));
  const log = path.join(dir, 'answers.log');
  const server = await q.serve(root, ['--shape', String(SHAPE.rttMs), String(SHAPE.downKbit),
    String(SHAPE.upKbit), '--log', log]);
  const probe = await q.serve(root);
  const b = await q.launch({ extraFlags: q.probeToLocal(probe.url) });
  if (init) await b.context.addInitScript(init);
  const page = await b.context.newPage();
  const cdp = await b.context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: SHAPE.cpu });
  return {
    url: server.url, page, cdp, log,
    // Waits for the game's first frame; resolves to its time from the navigation's start.
    firstFrame: () => page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null,
      { timeout: 120000, polling: 20 }).then(() => page.evaluate(() => Module.quizFirstFrameAt)),
    close: async () => {
      await b.close();
      b.remove();
      server.stop();
      probe.stop();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// One cold visit, then a second one in the same profile. game: whether the page is the game
// (menu and puzzle rows) or the floor.
async function visit(root, game) {
  const p = await phone(root, { init: watchLongTasks });
  const { page, log } = p;
  const out = {};
  try {
    await page.goto(p.url, { waitUntil: 'commit' });
    await p.firstFrame();
    out.bytesBeforeFirst = bodyBytes(answers(log));
    const at = await page.evaluate(() => ({
      first: Module.quizFirstFrameAt,
      long: window.quizLongTasks.filter(([s, d]) => s + d <= Module.quizFirstFrameAt)
        .reduce((n, [, d]) => n + Math.max(0, d - 50), 0),
    }));
    out.firstFrame = at.first;
    out.longTasks = at.long;
    if (game) {
      // The first run's welcome, then a tap on the menu until it answers.
      await settle(page, []);
      await q.tap(page, 'Ok');
      await q.waitScreen(page, 'MainMenu', 60000);
      for (;;) {
        await q.tap(page, 'Play');
        const answered = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
          .controls.some((c) => c.name === 'Levels'));
        if (answered) break;
      }
      out.menuAnswers = await page.evaluate(() => performance.now());
      // A press that starts while a screen waits under its loading overlay is not taken: each
      // tap waits for the screen to be whole.
      await q.tap(page, 'Levels');
      await q.waitScreen(page, 'Levels');
      await settle(page, []);
      await q.tap(page, '1');
      await q.waitScreen(page, 'SingleLvl');
      await settle(page, levelOne);
      await q.tap(page, '0');
      await q.waitScreen(page, 'Player');
      await settle(page, levelOne.slice(0, 1));
      out.bytesToPuzzle = bodyBytes(answers(log));
      const fetched = answers(log).filter((a) => a.status === 200).map((a) => a.path);
      out.twice = [...new Set(fetched.filter((p, i) => fetched.indexOf(p) !== i))];
      // The second visit once the offline copy holds the game.
      await offlineCopyHoldsTheGame(page, 120000);
    } else {
      out.bytesToPuzzle = out.bytesBeforeFirst;
      out.twice = [];
    }
    await page.goto('about:blank');
    await page.goto(p.url, { waitUntil: 'commit' });
    out.secondVisit = await p.firstFrame();
  } finally {
    await p.close();
  }
  return out;
}

// Rows for bench.mjs: [what, figure, goal, verdict].
export async function phoneRows(runs, floorRoot) {
  const game = [], floor = [];
  for (let i = 0; i < runs; i++) {
    game.push(await visit(q.site, true));
    floor.push(await visit(floorRoot, false));
  }
  const m = (list, key) => median(list.map((r) => r[key]));
  const kb = (n) => (n / 1000).toFixed(0) + ' KB';
  const s = (n) => (n / 1000).toFixed(2) + ' s';
  const ok = (good) => (good ? 'met' : 'MISSED');
  const rows = [];
  const row = (what, key, fmt, goal, limit) => {
    const g = m(game, key), f = m(floor, key);
    rows.push([`phone link: ${what}`, `game ${fmt(g)}, floor ${fmt(f)}`, goal, ok(g <= limit)]);
  };
  row('navigation to first frame', 'firstFrame', s, '<= 4.0 s', 4000);
  rows.push(['phone link: navigation to the menu answering a tap', `game ${s(m(game, 'menuAnswers'))}, floor -`,
    '<= 4.5 s', ok(m(game, 'menuAnswers') <= 4500)]);
  row('bytes before the first frame (worker included)', 'bytesBeforeFirst', kb, '<= 700 KB', 700e3);
  row("bytes of the first visit to level 1's first puzzle", 'bytesToPuzzle', kb, '<= 1.2 MB', 1.2e6);
  const twice = [...new Set(game.flatMap((g) => g.twice))];
  rows.push(['phone link: files transferred twice in a visit', twice.length ? twice.join(' ') : 'none',
    'never', ok(twice.length === 0)]);
  row('long tasks before the first frame, beyond 50 ms each', 'longTasks', (n) => n.toFixed(0) + ' ms',
    '<= 200 ms', 200);
  row('second visit to first frame', 'secondVisit', s, '<= 0.8 s', 800);
  rows.push([`  (medians of ${runs} cold runs; ${SHAPE.rttMs} ms, ${SHAPE.downKbit} kbit/s down, ` +
    `${SHAPE.upKbit} up, CPU ${SHAPE.cpu}x)`, '', '', '']);
  return rows;
}
