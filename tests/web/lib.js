// Helpers for the browser tests: Debian's chromium in a phone profile, the built site served
// on the loopback, and taps on the game's controls by name through the page.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.QUIZ_WEB_SITE || path.join(repo, 'build/web/site');
export const shots = path.join(repo, 'build/screenshots');
// The players as shipped, for the surnames the tests spell.
export const record = JSON.parse(readFileSync(path.join(repo, 'assets/default_record.json'), 'utf8'));
export const wait = (ms) => new Promise((r) => setTimeout(r, ms));
mkdirSync(shots, { recursive: true });

export const phone = {
  viewport: { width: 412, height: 915 },
  screen: { width: 412, height: 915 },
  deviceScaleFactor: 2.6,
  isMobile: true,
  hasTouch: true,
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0.0.0 Mobile Safari/537.36',
  locale: 'en-US',
};

const chromiumFlags = ['--headless=new', '--no-sandbox', '--use-gl=angle',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required'];

// The site on a free loopback port, with serve.py's options; resolves to { url, stop }.
export function serve(root = site, options = []) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(repo, 'tools/web/serve.py'), root, '0', ...options],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.once('data', (d) => {
      const url = String(d).trim().replace('127.0.0.1', 'localhost');
      resolve({ url, stop: () => server.kill() });
    });
  });
}

// A browser with its own profile folder, so a later launch on the same folder finds the
// same storage. Resolves to { context, close(), dir }.
export async function launch({ dir, extraFlags = [], contextOptions = {} } = {}) {
  const profile = dir || mkdtempSync(path.join(tmpdir(), 'quiz-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...chromiumFlags, ...extraFlags],
    // A phone's rule, not the test driver's: audio waits for a gesture.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    ...phone,
    ...contextOptions,
  });
  return {
    context,
    dir: profile,
    close: () => context.close(),
    remove: () => rmSync(profile, { recursive: true, force: true }),
  };
}

// The probe's host sent to the local server instead of routed: a routed context has no HTTP
// cache, and what a visit downloads depends on that cache. Flags for launch().
export function probeToLocal(url) {
  return [`--host-resolver-rules=MAP example.com ${new URL(url).host}`];
}

// A browser of its own for one test, with the probe answered (`net` says whether the network
// is up); closed and its profile removed however the test ends.
export async function withBrowser(options, body) {
  if (typeof options === 'function') [options, body] = [{}, options];
  const b = await launch(options);
  const net = await routeProbe(b.context);
  try {
    return await body(b, net);
  } finally {
    await b.close().catch(() => {});
    b.remove();
  }
}

// Opens the game and waits for its first frame. Resolves to the page.
export async function open(context, url, { page } = {}) {
  const p = page || context.pages()[0] || (await context.newPage());
  p.on('pageerror', (e) => console.error('page error: ' + e.message));
  await p.goto(url);
  await p.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
  return p;
}

// Past the first run's welcome panel, at the main menu.
export async function atMenu(context, url) {
  const page = await open(context, url);
  await tap(page, 'Ok');
  await waitScreen(page, 'MainMenu');
  return page;
}

// The browser's storage refuses every sync, as a full disk or a revoked permission would,
// until allowSyncs.
export function refuseSyncs(page) {
  return page.evaluate(() => {
    window.realSyncfs = window.realSyncfs || FS.syncfs;
    FS.syncfs = (populate, done) => setTimeout(() => done(new Error('QuotaExceededError')), 0);
  });
}

export function allowSyncs(page) {
  return page.evaluate(() => { if (window.realSyncfs) FS.syncfs = window.realSyncfs; });
}

// Every portrait the game asked for is here, none still on its way, and at least one came
// (each is a file of its own under lazy/pg/).
export async function portraitsHere(page, timeout = 30000) {
  await page.waitForFunction(() => {
    const lazy = Module.quizLazy;
    const asked = Object.keys(lazy.started).filter((p) => p.startsWith('pg.zip:'));
    return asked.length > 0 && asked.every((p) => lazy.arrived[p]);
  }, null, { timeout, polling: 100 });
}

// Waits until an async page function gives a truthy value. page.waitForFunction does not wait
// for a promise: an async predicate's promise counts as true at once.
export async function until(page, fn, arg, { timeout = 30000, polling = 250 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${fn}`);
    await wait(polling);
  }
}

// Until one of the service worker's caches holds each of files (addresses beside the page).
export function offlineCopyHolds(page, files, { timeout = 30000, polling = 300 } = {}) {
  return until(page, async (wanted) => {
    for (const name of await caches.keys()) {
      const c = await caches.open(name);
      const held = await Promise.all(wanted.map((f) => c.match(f)));
      if (held.every((r) => r)) return true;
    }
    return false;
  }, files, { timeout, polling });
}

export async function describe(page) {
  return page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe())));
}

export async function screenName(page) {
  return (await describe(page)).screen;
}

export async function waitScreen(page, name, timeout = 20000) {
  await page.waitForFunction(
    (n) => JSON.parse(Module.UTF8ToString(Module._quiz_describe())).screen === n, name,
    { timeout });
}

// The first visible control of that name, or the one whose shown text is `text`.
export async function control(page, name, { text } = {}) {
  const d = await describe(page);
  const found = (d.controls || []).find((c) => c.name === name && (text === undefined || c.text === text));
  if (!found) throw new Error(`no visible control ${name} on ${d.screen}`);
  return found;
}

// Canvas units to page pixels, through the game's own letterbox.
export async function toPage(page, cx, cy) {
  const v = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._quiz_view())));
  return { x: ((cx - v.x0) * 1000) / v.per1000x, y: ((cy - v.y0) * 1000) / v.per1000y };
}

// A real tap through the page's touch screen on the middle of a control.
export async function tap(page, name, opts = {}) {
  const c = await control(page, name, opts);
  const at = await toPage(page, c.x + c.w / 2, c.y + c.h / 2);
  await page.touchscreen.tap(at.x, at.y);
  // A few animation frames for the press to be handled.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return c;
}

// How much of a control's middle is drawn in colours other than its commonest one, from 0
// to 1: an empty picture frame, or a place where no picture came, gives about 0; a portrait
// most of it.
export async function pictureShare(page, name) {
  const c = await control(page, name);
  const a = await toPage(page, c.x + c.w * 0.2, c.y + c.h * 0.2);
  const b = await toPage(page, c.x + c.w * 0.8, c.y + c.h * 0.8);
  const png = await page.screenshot({ clip: { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y } });
  return page.evaluate(async (data) => {
    const bytes = Uint8Array.from(atob(data), (ch) => ch.charCodeAt(0));
    const img = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const g = new OffscreenCanvas(img.width, img.height).getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, img.width, img.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = ((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const common = [...counts].sort((x, y) => y[1] - x[1])[0][0];
    const plain = [((common >> 8) & 15) * 16 + 8, ((common >> 4) & 15) * 16 + 8, (common & 15) * 16 + 8];
    let other = 0;
    for (let i = 0; i < px.length; i += 4)
      if (Math.max(Math.abs(px[i] - plain[0]), Math.abs(px[i + 1] - plain[1]),
        Math.abs(px[i + 2] - plain[2])) > 40) other++;
    return other / (px.length / 4);
  }, png.toString('base64'));
}

export async function shot(page, name) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.screenshot({ path: path.join(shots, `web_${name}.png`) });
}

// Answers every probe request as a reachable site does, unless the test says the network is
// gone. The machine the tests run on may reach no outside host.
export async function routeProbe(context, state = { offline: false, urls: [] }) {
  await context.route(/example\.com/, (route) => {
    state.urls.push(route.request().url());
    return state.offline ? route.abort('internetdisconnected') : route.fulfill({ status: 200, body: 'ok' });
  });
  return state;
}

// Taps the tiles of the surname into the empty slots, left to right.
export async function spell(page, surname) {
  for (let guard = 0; guard < 40; guard++) {
    const controls = (await describe(page)).controls;
    const slots = controls.filter((c) => /^ButtonU\d+$/.test(c.name))
      .sort((a, b) => Number(a.name.slice(7)) - Number(b.name.slice(7)));
    const empty = slots.findIndex((s) => s.text === '');
    if (empty < 0) return;
    const letter = [...surname][empty];
    const tile = controls.find((c) => /^ButtonD\d+$/.test(c.name) && c.text === letter && !c.disabled);
    assert.ok(tile, `a tile for ${letter}`);
    await tap(page, tile.name, { text: letter });
  }
  assert.fail('the slots never filled');
}
