// The browser's storage failing under the game: a sync that never ends, and the site's
// storage cleared while the game runs. Progress made meanwhile survives a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as q from './lib.js';

let server;
before(async () => { server = await q.serve(); });
after(() => server.stop());

async function calm(page) {
  const idle = () => {
    const lazy = Module.quizLazy;
    const inFlight = Object.keys(lazy.started).some((p) => !lazy.arrived[p]);
    return !inFlight && !JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Loading');
  };
  for (let i = 0; i < 2; i++) {
    await page.waitForFunction(idle, null, { timeout: 30000 });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }
}

async function openPlayer(page) {
  await q.tap(page, 'Play');
  await q.tap(page, 'Levels');
  await q.waitScreen(page, 'Levels');
  await q.tap(page, '1');
  await q.waitScreen(page, 'SingleLvl');
  await calm(page);
  await q.tap(page, '0');
  await q.waitScreen(page, 'Player');
  await calm(page);
}

async function coins(page) {
  return Number((await q.control(page, 'CoinLabel')).text);
}

async function reloadToPlayer(page) {
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
  // A returning player: the menu, not the first-run panel.
  await q.waitScreen(page, 'MainMenu');
  await openPlayer(page);
}

test('a sync that never ends counts as failed, is told, and is tried again until kept', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await openPlayer(page);
    await page.waitForFunction(() => Module.quizSync.state === 'stored');
    // A full disk: the storage never answers.
    await page.evaluate(() => {
      Module.quizSync.boundMs = 1500;
      Module.quizSync.retryMs = 300;
      window.realSyncfs = FS.syncfs;
      FS.syncfs = () => {};
    });
    await q.tap(page, 'MettiUna');
    await page.waitForFunction(() => Module.quizSync.state === 'failed', null, { timeout: 5000 });
    // The notice says so at once, without another move of the player.
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'SaveNotice'), null, { timeout: 3000 });
    await q.shot(page, 'sync_never_ends');
    // A save meanwhile is not reported as kept either, and goes with the retry.
    await q.tap(page, 'MettiUna');
    assert.equal(await coins(page), 80);
    // Space again: a retry keeps both reveals without another move of the player.
    await q.allowSyncs(page);
    await page.waitForFunction(() => Module.quizSync.state === 'stored', null, { timeout: 10000 });
    await reloadToPlayer(page);
    assert.equal(await coins(page), 80, 'both reveals kept');
  });
});

test('storage cleared mid-game: the next sync writes the whole save again', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await openPlayer(page);
    await page.waitForFunction(() => Module.quizSync.state === 'stored');
    const stored = await page.evaluate(() => Module.quizSync.stored);
    // What "clear site data" does: the database goes, its connection closed under the page.
    const cdp = await b.context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin',
      { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
    await page.evaluate(() => { Module.quizSync.retryMs = 300; });
    await q.tap(page, 'MettiUna');
    await page.waitForFunction((n) => Module.quizSync.state === 'stored' && Module.quizSync.stored > n,
      stored, { timeout: 15000 });
    // Everything is in the new database: the device's key source and the save with the reveal.
    const names = await page.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.open('/save');
      req.onsuccess = () => {
        const db = req.result;
        const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => { resolve(keys.result.map(String)); db.close(); };
        keys.onerror = () => reject(keys.error);
      };
      req.onerror = () => reject(req.error);
    }));
    assert.ok(names.some((n) => n.endsWith('/game-data.json')), names.join(' '));
    await reloadToPlayer(page);
    assert.equal(await coins(page), 90, 'the reveal made after the storage was cleared');
  });
});

test('the options panel says when the browser would not keep the save for good', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.atMenu(b.context, server.url);
    await page.waitForFunction(() => Module.quizSync.persisted !== null, null, { timeout: 10000 });
    const persisted = await page.evaluate(() => Module.quizSync.persisted);
    await q.tap(page, 'Options');
    const shown = ((await q.describe(page)).controls || []).some((c) => c.name === 'StorageNote');
    assert.equal(shown, persisted === false);
    await q.shot(page, 'options_storage_note');
  });
});
