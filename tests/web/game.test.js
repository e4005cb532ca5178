// The web build in Debian's chromium in a phone profile, driven by real taps through the
// page. Every screen it passes is kept as build/screenshots/web_<name>.png.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import * as q from './lib.js';

const record = JSON.parse(readFileSync(path.join(q.repo, 'assets/default_record.json'), 'utf8'));
let server;
before(async () => { server = await q.serve(); });
after(() => server.stop());

const wait = (ms) => new Promise((r) => setTimeout(r, ms));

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
  await q.tap(page, player);
  await q.waitScreen(page, 'Player');
  // The portrait pack may still be on its way: the screen waits under its loading overlay.
  await page.waitForFunction(() => !JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
    .controls.some((c) => c.name === 'Loading'), null, { timeout: 30000 });
}

// Taps the tiles of the surname into the empty slots, left to right.
async function spell(page, surname) {
  for (let guard = 0; guard < 40; guard++) {
    const controls = (await q.describe(page)).controls;
    const slots = controls.filter((c) => /^ButtonU\d+$/.test(c.name))
      .sort((a, b) => Number(a.name.slice(7)) - Number(b.name.slice(7)));
    const empty = slots.findIndex((s) => s.text === '');
    if (empty < 0) return;
    const letter = [...surname][empty];
    const tile = controls.find((c) => /^ButtonD\d+$/.test(c.name) && c.text === letter && !c.disabled);
    assert.ok(tile, `a tile for ${letter}`);
    await q.tap(page, tile.name, { text: letter });
  }
  assert.fail('the slots never filled');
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
    await q.shot(page, 'level');
    await q.tap(page, '0');
    await q.waitScreen(page, 'Player');
    await page.waitForFunction(() => !JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Loading'), null, { timeout: 30000 });
    await q.shot(page, 'player');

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
