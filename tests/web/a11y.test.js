// The page as assistive technology reads it: the hidden copy of each screen (its buttons,
// tiles, slots and texts with their names), play through that copy and the keyboard alone,
// the live region's lines, the page's language and direction, and axe-core's rules.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as q from './lib.js';

const { record } = q;
let server;
before(async () => { server = await q.serve(); });
after(() => server.stop());

const frames = (page) =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The copy of the screen as the accessibility tree gives it.
const tree = (page) => page.locator('#quiz-mirror').ariaSnapshot();

// A press as a screen reader makes it: the element's own click, nothing on the canvas.
async function activate(page, name, { exact = true } = {}) {
  const button = page.locator('#quiz-mirror').getByRole('button', { name, exact });
  await button.first().waitFor({ state: 'attached', timeout: 20000 });
  await button.first().dispatchEvent('click');
  await frames(page);
}

async function heard(page, pattern, timeout = 10000) {
  await page.waitForFunction(
    (src) => new RegExp(src).test((document.getElementById('quiz-live') || {}).textContent || ''),
    pattern.source, { timeout }).catch(async (e) => {
    const live = await page.evaluate(() => (document.getElementById('quiz-live') || {}).textContent);
    throw new Error(`${e.message}: heard "${live}", not ${pattern}`);
  });
  return page.evaluate(() => document.getElementById('quiz-live').textContent);
}

// Waits for the portrait pack and the screen's loading overlay, as the other tests do.
async function settled(page) {
  const calm = () => {
    const lazy = Module.quizLazy;
    const inFlight = Object.keys(lazy.started).some((p) => !lazy.arrived[p]);
    return !inFlight && !JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
      .controls.some((c) => c.name === 'Loading');
  };
  for (let i = 0; i < 2; i++) {
    await page.waitForFunction(calm, null, { timeout: 30000 });
    await frames(page);
  }
}

// The surname the board asks for, found from the first name and the tiles the copy names.
async function surnameOnShow(page) {
  const d = await q.describe(page);
  const first = d.controls.find((c) => c.name === 'Name').text;
  const slots = d.controls.filter((c) => /^ButtonU\d+$/.test(c.name)).length;
  const tiles = d.controls.filter((c) => /^ButtonD\d+$/.test(c.name)).map((c) => c.text);
  const fits = (s) => {
    const left = [...tiles];
    return [...s].length === slots && [...s].every((ch) => {
      const i = left.indexOf(ch);
      if (i < 0) return false;
      left.splice(i, 1);
      return true;
    });
  };
  return Object.values(record).find((p) => p && p.NAME === first && fits(p.SURNAME)).SURNAME;
}

// Spells with the keyboard's letters, as a player without a pointer types; a letter this
// keyboard has no key for is its tile's element in the copy, pressed as a reader does.
async function type(page, letters) {
  for (const ch of letters) {
    if (/^[A-Z ]$/.test(ch)) {
      await page.keyboard.press(ch === ' ' ? 'Space' : ch);
    } else {
      await page.locator('#quiz-mirror button:not([aria-disabled="true"])')
        .filter({ hasText: new RegExp('^' + ch + '$') }).first().dispatchEvent('click');
    }
    await frames(page);
  }
}

test('each screen reads as buttons, tiles, slots and texts; a level puzzle solved by the copy and keys alone', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.open(b.context, server.url);
    await frames(page);
    const welcome = await tree(page);
    for (const name of ['WELCOME!', "LET'S PLAY", 'TERMS OF USE'])
      assert.ok(welcome.includes(name), `the first-run panel names ${name}:\n${welcome}`);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    await activate(page, "LET'S PLAY");
    await q.waitScreen(page, 'MainMenu');
    await frames(page);
    const menu = await tree(page);
    assert.match(menu, /button "PLAY"/);
    assert.match(menu, /button "OPTIONS"/);

    // Keyboard: Tab brings the ring, and the page's focus with it, to PLAY; Enter presses.
    await page.keyboard.press('Tab');
    await frames(page);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'PLAY');
    await page.keyboard.press('Enter');
    await frames(page);
    await activate(page, 'LEVELS');
    await q.waitScreen(page, 'Levels');
    await settled(page);
    const levels = await tree(page);
    assert.match(levels, /button "Back"/);
    assert.match(levels, /button "3, locked" \[disabled\]/);
    await activate(page, '1');
    await q.waitScreen(page, 'SingleLvl');
    await settled(page);
    await activate(page, 'Player 1');
    await q.waitScreen(page, 'Player');
    await settled(page);
    await heard(page, /first name .+, \d+ letters/);
    const puzzle = await tree(page);
    assert.match(puzzle, /button "1: blank"/, 'the slots are named by place and letter');
    assert.match(puzzle, /button "Pause"/);
    assert.match(puzzle, /button "REVEAL ONE · 10"/);

    const surname = await surnameOnShow(page);
    // A wrong full board first: the surname's letters turned round, where that differs.
    const turned = [...surname].reverse().join('');
    if (turned !== surname) {
      await type(page, turned);
      const wrong = await heard(page, /^Not quite: /);
      assert.equal(wrong, 'Not quite: ' + [...turned].map((c) => (c === ' ' ? 'space' : c)).join(', '));
      for (let i = 0; i < surname.length; i++) await page.keyboard.press('Backspace');
      await frames(page);
    }
    await type(page, surname);
    const solved = await heard(page, /^Well done: /);
    assert.ok(solved.endsWith(surname), solved);
    // Enter goes on from the solved panel.
    await page.keyboard.press('Enter');
    await q.waitScreen(page, 'SingleLvl');
  });
});

test('a refused hint is heard with the balance', async () => {
  await q.withBrowser(async (b) => {
    const page = await q.open(b.context, server.url);
    await activate(page, "LET'S PLAY");
    await q.waitScreen(page, 'MainMenu');
    await activate(page, 'PLAY');
    await activate(page, 'LEVELS');
    await q.waitScreen(page, 'Levels');
    await settled(page);
    await activate(page, '1');
    await q.waitScreen(page, 'SingleLvl');
    await settled(page);
    // Reveal letters, player after player, until the coins run out: 100 coins, 10 a letter.
    let refused = '';
    for (let player = 0; player < 5 && !refused; player++) {
      await activate(page, `Player ${player + 1}`);
      await q.waitScreen(page, 'Player');
      await settled(page);
      for (let i = 0; i < 20 && !refused; i++) {
        const d = await q.describe(page);
        if (d.controls.some((c) => c.name === 'ContRisolto')) break;
        await activate(page, 'REVEAL ONE · 10');
        refused = await page.evaluate(() => document.getElementById('quiz-live').textContent);
        if (!/^Not enough coins/.test(refused)) refused = '';
      }
      if (!refused) {
        await activate(page, 'BACK TO THE LEVEL');
        await q.waitScreen(page, 'SingleLvl', 30000);
        await settled(page);
      }
    }
    assert.match(refused, /^Not enough coins for this hint: you have \d$/);
  });
});

test('a daily finished through the copy, its results heard, its share line read in words while the clipboard gets the marks; Arabic sets the page language and direction', async () => {
  const contextOptions = { permissions: ['clipboard-read', 'clipboard-write'] };
  await q.withBrowser({ contextOptions }, async (b) => {
    // No share sheet: Share puts the line on the clipboard.
    await b.context.addInitScript('delete Navigator.prototype.share; delete navigator.share;');
    const page = await q.open(b.context, server.url);
    await activate(page, "LET'S PLAY");
    await q.waitScreen(page, 'MainMenu');
    await activate(page, 'PLAY');
    await activate(page, 'DAILY FIVE');
    await q.waitScreen(page, 'Daily');
    for (let n = 0; n < 5; n++) {
      await settled(page);
      await heard(page, /first name/);
      if (n % 2 === 0) {
        const surname = await surnameOnShow(page);
        await type(page, surname);
        await heard(page, /^Well done: /).catch(async (e) => {
          const live = await page.evaluate(() => document.getElementById('quiz-live').textContent);
          const slots = (await q.describe(page)).controls.filter((c) => /^ButtonU/.test(c.name)).map((c) => c.text);
          throw new Error(`${e.message}: typed ${surname}, heard "${live}", slots ${slots}`);
        });
        await activate(page, 'NEXT PLAYER');
      } else {
        await activate(page, 'PASS');
      }
    }
    const results = await heard(page, /^\d of 5: /, 20000);
    assert.equal(results, '3 of 5: right, wrong, right, wrong, right');
    await q.shot(page, 'a11y_daily_results');
    // The line Share sends is on the screen; a reader hears it in words, no emoji's name.
    const texts = await page.locator('#quiz-mirror p').allTextContents();
    const said = texts.filter((t) => /daily number/.test(t));
    assert.equal(said.length, 1, `one share line in ${JSON.stringify(texts)}`);
    assert.match(said[0], /^Surname Quiz, daily number \d+\. 3 of 5: right, wrong, right, wrong, right$/);
    const number = /daily number (\d+)/.exec(said[0])[1];
    for (const t of await page.locator('#quiz-mirror').allTextContents())
      assert.doesNotMatch(t, /[\u2705\u274C]/u, 'no emoji in the copy');
    await q.tap(page, 'Share');
    await q.until(page, async () => /\u274C/u.test(await navigator.clipboard.readText()), null, { timeout: 5000 });
    const clip = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(clip, new RegExp(`^Surname Quiz #${number} \\d{4}-\\d{2}-\\d{2}: 3/5 \u2705\u274C\u2705\u274C\u2705 https?://\\S+$`, 'u'));

    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.quizFirstFrameAt, null, { timeout: 60000 });
    await frames(page);
    await activate(page, 'OPTIONS');
    await activate(page, 'LANGUAGE');
    await activate(page, 'العربية');
    await frames(page);
    assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]),
      ['ar', 'rtl']);
    assert.match(await tree(page), /button "الصوت"/);
    // The page's own panels speak the game's language too.
    await page.evaluate(() => Module.quizPage.otherTab(true));
    assert.match(await page.locator('#other-tab p').innerText(), /علامة تبويب أخرى/);
  });
});

test("the browser's reduce-motion preference turns less motion on until the player chooses", async () => {
  await q.withBrowser({ contextOptions: { reducedMotion: 'reduce' } }, async (b) => {
    const page = await q.open(b.context, server.url);
    await activate(page, "LET'S PLAY");
    await q.waitScreen(page, 'MainMenu');
    await activate(page, 'OPTIONS');
    await activate(page, 'ACCESSIBILITY');
    assert.match(await tree(page), /button "LESS MOTION: ON"/);
    await activate(page, 'LESS MOTION: ON');
    assert.match(await tree(page), /button "LESS MOTION: OFF"/);
  });
});

test("before the game runs, the page's own words follow the browser's language", async () => {
  await q.withBrowser({ contextOptions: { locale: 'de-DE' } }, async (b) => {
    const page = b.context.pages()[0] || (await b.context.newPage());
    await page.goto(server.url);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    assert.equal(await page.locator('#loading').getAttribute('aria-label'), 'Wird geladen');
    assert.equal(await page.evaluate(() => document.querySelector('#left p').textContent),
      'Danke fürs Spielen von Surname Quiz!');
  });
});

test('axe-core finds no violation on the welcome panel, the menu, the options and a puzzle', async () => {
  const { AxeBuilder } = await import('@axe-core/playwright');
  await q.withBrowser(async (b) => {
    const page = await q.open(b.context, server.url);
    await frames(page);
    const check = async (where) => {
      const result = await new AxeBuilder({ page }).analyze();
      const found = result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.length})`);
      assert.deepEqual(found, [], `${where}: ${found.join('; ')}`);
      return result.passes.length;
    };
    await check('welcome');
    await activate(page, "LET'S PLAY");
    await q.waitScreen(page, 'MainMenu');
    await frames(page);
    await check('menu');
    await activate(page, 'OPTIONS');
    await check('options');
    await activate(page, 'ACCESSIBILITY');
    await check('accessibility options');
    await page.keyboard.press('Escape');
    await activate(page, 'PLAY');
    await activate(page, 'LEVELS');
    await q.waitScreen(page, 'Levels');
    await settled(page);
    await check('levels');
    await activate(page, '1');
    await q.waitScreen(page, 'SingleLvl');
    await settled(page);
    await activate(page, 'Player 1');
    await q.waitScreen(page, 'Player');
    await settled(page);
    const passes = await check('puzzle');
    console.log(`axe-core: no violations; ${passes} rules passed on the puzzle`);
  });
});
