// The daily and the transfer panel in a phone's browser: the text field's keyboard through
// the page's own input, a paste from outside the page, the share sheet, and screenshots of
// the daily, stats and transfer panels (build/screenshots/web_<name>.png).
import fs from 'node:fs';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as q from './lib.js';

const { record, wait, spell } = q;
let server;
before(async () => { server = await q.serve(); });
after(() => server.stop());

const frames = (page) =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function shown(page, name) {
  return ((await q.describe(page)).controls || []).find((c) => c.name === name);
}

async function text(page, name) {
  const c = await shown(page, name);
  return c ? c.text : undefined;
}

// A fresh browser past the first-run panel, on the main menu; `stubs` runs in the page before
// the game (test doubles of the browser's clipboard or share sheet).
async function menu({ stubs, permissions = [] } = {}) {
  const b = await q.launch();
  await q.routeProbe(b.context);
  if (stubs) await b.context.addInitScript(stubs);
  if (permissions.length)
    await b.context.grantPermissions(permissions, { origin: new URL(server.url).origin });
  return { b, page: await q.atMenu(b.context, server.url) };
}

async function openTransfer(page) {
  await q.tap(page, 'Options');
  await q.tap(page, 'Transfer');
  await wait(200);
}

async function openDaily(page) {
  await q.tap(page, 'Play');
  await q.tap(page, 'Daily');
  await q.waitScreen(page, 'Daily');
  await wait(300);
}

async function passAll(page) {
  for (let i = 0; i < 5 && !(await shown(page, 'DailyResults')); i++) {
    await q.tap(page, 'Pass');
    await wait(300);
  }
  assert.ok(await shown(page, 'DailyResults'), 'five passes end the daily');
}

// The page's input over the text field, as the page has it.
function fieldInput(page) {
  return page.evaluate(() => {
    const el = document.getElementById('quiz-text-field');
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return {
      hidden: el.hidden, focused: document.activeElement === el, value: el.value,
      x: r.x, y: r.y, w: r.width, h: r.height,
      fontSize: parseFloat(getComputedStyle(el).fontSize),
    };
  });
}

// The surname of the player the daily asks now: the one of that first name whose surname
// the board's tiles can spell into its slots.
async function currentSurname(page) {
  const controls = (await q.describe(page)).controls;
  const first = controls.find((c) => c.name === 'Name').text;
  const slots = controls.filter((c) => /^ButtonU\d+$/.test(c.name)).length;
  const tiles = controls.filter((c) => /^ButtonD\d+$/.test(c.name)).map((c) => c.text);
  const fits = (surname) => {
    const left = [...tiles];
    return [...surname].length === slots && [...surname].every((ch) => {
      const i = left.indexOf(ch);
      if (i < 0) return false;
      left.splice(i, 1);
      return true;
    });
  };
  const found = Object.values(record).filter((p) => p && p.NAME === first && fits(p.SURNAME));
  assert.ok(found.length >= 1, `a player named ${first} who fits the board`);
  return found[0].SURNAME;
}

test('the transfer field takes a phone keyboard through the page input, focused by the tap itself', async () => {
  // As on a phone, a focus the page asks for by itself brings no keyboard: here it does
  // nothing at all, so only the tap can focus the input.
  const stubs = () => {
    window.quizFocusCalls = 0;
    HTMLInputElement.prototype.focus = function () { window.quizFocusCalls++; };
  };
  const { b, page } = await menu({ stubs });
  try {
    const before = await fieldInput(page);
    assert.ok(!before || before.hidden, 'no input while no field shows');
    await openTransfer(page);
    const field = await q.control(page, 'ImportField');
    const at = await q.toPage(page, field.x, field.y);
    const end = await q.toPage(page, field.x + field.w, field.y + field.h);
    const input = await fieldInput(page);
    assert.equal(input.hidden, false);
    for (const [have, want] of [[input.x, at.x], [input.y, at.y], [input.w, end.x - at.x], [input.h, end.y - at.y]])
      assert.ok(Math.abs(have - want) < 1.5, `the input lies over the field (${have} vs ${want})`);
    // No zoom on focus: a phone zooms to inputs with smaller text.
    assert.ok(input.fontSize >= 16);

    await q.tap(page, 'ImportField');
    assert.equal((await fieldInput(page)).focused, true, 'the tap focused the input');
    await page.keyboard.type('mw0g');
    // A keyboard that composes (most phone keyboards): the word shows while composed, and
    // stays once committed.
    const cdp = await b.context.newCDPSession(page);
    await cdp.send('Input.imeSetComposition', { text: 't0', selectionStart: 2, selectionEnd: 2 });
    await frames(page);
    assert.equal(await text(page, 'ImportField'), 'mw0gt0');
    await cdp.send('Input.insertText', { text: 't00' });
    await frames(page);
    assert.equal(await text(page, 'ImportField'), 'mw0gt00');
    await page.keyboard.press('Backspace');
    await frames(page);
    assert.equal(await text(page, 'ImportField'), 'mw0gt0', 'typed keys reach the field once each');
    assert.equal(await page.evaluate(() => visualViewport.scale), 1, 'the page did not zoom');
    await q.shot(page, 'transfer_typed');

    // Escape first puts the keyboard away, the next closes the panel.
    await page.keyboard.press('Escape');
    await frames(page);
    assert.equal((await fieldInput(page)).focused, false);
    assert.ok(await shown(page, 'TransferPanel'));
    await q.tap(page, 'ImportField');
    assert.equal((await fieldInput(page)).focused, true);
    // A tap on another control of the game takes the keyboard away too.
    await q.tap(page, 'ImportButton');
    assert.equal((await fieldInput(page)).focused, false);
    await q.tap(page, 'ImportField');
    await q.tap(page, 'TransferBack');
    const gone = await fieldInput(page);
    assert.equal(gone.hidden, true, 'no input once the panel is closed');
    assert.equal(gone.focused, false);
    // The page's rules hold outside the input and not inside it.
    const prevented = await page.evaluate(() => ['canvas', 'quiz-text-field'].map((id) => {
      const e = new Event('selectstart', { bubbles: true, cancelable: true });
      document.getElementById(id).dispatchEvent(e);
      return e.defaultPrevented;
    }));
    assert.deepEqual(prevented, [true, false]);
  } finally {
    await b.close();
    b.remove();
  }
});

test('a full-length code typed into the transfer field keeps the panel inside the screen and is drawn', async () => {
  // About as long as the code of ten years of dailies (2,455 symbols), and the most the field takes.
  for (const [repeats, least] of [[80, 2480], [200, 6000]]) {
    const { b, page } = await menu();
    try {
      await openTransfer(page);
      await q.tap(page, 'ImportField');
      const cdp = await b.context.newCDPSession(page);
      await cdp.send('Input.insertText', { text: 'MW1GT0007504001S8100S00040ZR9R2'.repeat(repeats) });
      await frames(page);
      assert.ok((await text(page, 'ImportField')).replace(/\u200b/g, '').length >= least, 'the whole code was typed');
      for (const name of ['TransferCard', 'ImportField', 'ImportPaste', 'ImportButton', 'TransferBack']) {
        const c = await shown(page, name);
        assert.ok(c, `${name} shows`);
        assert.ok(c.x >= 0 && c.y >= 0 && c.x + c.w <= 1080 && c.y + c.h <= 1920,
          `${name} lies inside the 1080x1920 canvas: ${JSON.stringify([c.x, c.y, c.w, c.h])}`);
      }
      // Its last lines are drawn, not an empty box.
      const ink = await q.pictureShare(page, 'ImportField');
      assert.ok(ink > 0.03, `the field's text is drawn (${ink.toFixed(3)} of it ink)`);
      await q.shot(page, `transfer_full_code_${least}`);
    } finally {
      await b.close();
      b.remove();
    }
  }
});

test('two fingers with the text field: a pinch presses nothing, a tap alone does', async () => {
  const cases = [
    { first: 'ImportField', second: 'ImportButton', focused: false, pressed: false },
    { first: 'ImportButton', second: 'ImportField', focused: false, pressed: false },
    { first: 'ImportField', focused: true, pressed: false },
    { first: 'ImportButton', focused: false, pressed: true },
  ];
  for (const c of cases) {
    const { b, page } = await menu();
    try {
      await openTransfer(page);
      const at = async (name) => {
        const x = await q.control(page, name);
        const p = await q.toPage(page, x.x + x.w / 2, x.y + x.h / 2);
        return { x: p.x, y: p.y };
      };
      const p1 = { ...(await at(c.first)), id: 1 };
      const cdp = await b.context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      await touch('touchStart', [p1]);
      await frames(page);
      if (c.second) {
        // The second finger lifts first; the first then ends the pinch.
        const p2 = { ...(await at(c.second)), id: 2 };
        await touch('touchStart', [p1, p2]);
        await frames(page);
        await touch('touchEnd', [p1]);
        await frames(page);
      }
      await touch('touchEnd', []);
      await wait(300);
      const why = c.second ? `${c.first} first, then ${c.second}` : `${c.first} alone`;
      assert.equal((await fieldInput(page)).focused, c.focused, `${why}: the input focused`);
      // An import of the empty field says why it cannot: the sign that ImportButton pressed.
      assert.equal(Boolean(await shown(page, 'ImportError')), c.pressed, `${why}: ImportButton pressed`);
    } finally {
      await b.close();
      b.remove();
    }
  }
});

test('a paste from outside the page: the paste event on the field, the Paste button, and the page copy where reading is refused', async () => {
  const outside = 'MW0G-FROM-ANOTHER-APP';
  const cases = [
    { why: 'reading allowed', permissions: ['clipboard-read', 'clipboard-write'], want: () => outside },
    {
      why: 'reading refused',
      permissions: ['clipboard-write'],
      stubs: () => {
        navigator.clipboard.readText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
      },
      want: (code) => code,
    },
  ];
  for (const c of cases) {
    const { b, page } = await menu({ stubs: c.stubs, permissions: c.permissions });
    try {
      await openTransfer(page);
      const code = await text(page, 'ExportCode');
      await q.tap(page, 'ExportCopy');
      await wait(200);
      // Then another app puts its own text on the clipboard.
      await page.evaluate((t) => navigator.clipboard.writeText(t), outside);
      await q.tap(page, 'ImportPaste');
      await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
        .controls.some((x) => x.name === 'ImportField' && x.text !== ''), null, { timeout: 5000 });
      assert.equal(await text(page, 'ImportField'), c.want(code), c.why);
      if (c.why === 'reading allowed') {
        // The system's own paste into the field: the event's text, at the caret.
        await q.tap(page, 'ImportField');
        await page.keyboard.press('Backspace');
        await page.keyboard.press('Control+V');
        await frames(page);
        assert.equal(await text(page, 'ImportField'), outside.slice(0, -1) + outside);
      }
    } finally {
      await b.close();
      b.remove();
    }
  }
});

test('Share: the share sheet where there is one, else the clipboard; "Copied" only when copied', async () => {
  const line = /^Surname Quiz #\d+ \d{4}-\d{2}-\d{2}: 0\/5 ❌❌❌❌❌ https?:\/\/\S+$/;
  const sheet = (answer) => `
    window.quizShared = [];
    navigator.share = (data) => { window.quizShared.push(data.text); return ${answer}; };
    navigator.canShare = () => true;`;
  const cases = [
    { why: 'no share sheet', stubs: 'delete Navigator.prototype.share; delete navigator.share;', copied: true, sheet: false },
    { why: 'shared', stubs: sheet('Promise.resolve()'), copied: false, sheet: true },
    { why: 'sheet cancelled', stubs: sheet("Promise.reject(new DOMException('cancelled', 'AbortError'))"), copied: false, sheet: true },
    { why: 'sheet refused', stubs: sheet("Promise.reject(new DOMException('no gesture', 'NotAllowedError'))"), copied: true, sheet: true },
  ];
  for (const c of cases) {
    const { b, page } = await menu({ stubs: c.stubs, permissions: ['clipboard-read', 'clipboard-write'] });
    try {
      await page.evaluate(() => navigator.clipboard.writeText('before'));
      await openDaily(page);
      await passAll(page);
      await q.tap(page, 'Share');
      await wait(400);
      const clip = await page.evaluate(() => navigator.clipboard.readText());
      const copied = await shown(page, 'DailyCopied');
      assert.equal(Boolean(copied), c.copied, `${c.why}: "Copied" shown`);
      if (copied) assert.equal(copied.text, 'Copied');
      if (c.copied) assert.match(clip, line, `${c.why}: the line on the clipboard`);
      else assert.equal(clip, 'before', `${c.why}: the clipboard untouched`);
      const handed = await page.evaluate(() => window.quizShared || []);
      assert.equal(handed.length, c.sheet ? 1 : 0, `${c.why}: the sheet asked`);
      if (c.sheet) assert.match(handed[0], line);
    } finally {
      await b.close();
      b.remove();
    }
  }
});

// The options panel's language list, then back to the menu in that language.
async function useLanguage(page, code) {
  await q.tap(page, 'Options');
  await q.tap(page, 'Language');
  await q.tap(page, code);
  await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._quiz_describe()))
    .controls.some((c) => c.name === 'Sound'));
  await q.tap(page, 'MainMenu');
  await wait(300);
}

test('phone screenshots: the daily asked, solved and finished, the stats and the transfer panel, in English and Arabic', async () => {
  for (const lang of ['en', 'ar']) {
    const { b, page } = await menu({ permissions: ['clipboard-read', 'clipboard-write'] });
    const name = (what) => (lang === 'en' ? what : `${what}_${lang}`);
    try {
      if (lang !== 'en') await useLanguage(page, lang);
      await openDaily(page);
      await q.portraitsHere(page);
      await frames(page);
      await q.shot(page, name('daily_question'));
      const first = await text(page, 'Name');
      const surname = await currentSurname(page);
      await spell(page, surname);
      await wait(300);
      assert.ok(await shown(page, 'NextQuestionButton'), 'the solved panel');
      await q.shot(page, name('daily_solved'));
      await q.tap(page, 'NextQuestionButton');
      await wait(300);
      await passAll(page);
      assert.equal(await text(page, 'DailyScore'), '1/5');
      // The five revealed in question order, the solved first one and the four passed.
      const people = new Set(Object.values(record).map((r) => `${r.NAME} ${r.SURNAME}`));
      assert.equal(await text(page, 'DailyName0'), `${first} ${surname}`);
      for (let i = 0; i < 5; i++) {
        const who = await text(page, `DailyName${i}`);
        assert.ok(people.has(who), `row ${i} names a player of the catalogue: ${who}`);
        assert.ok(await shown(page, `DailyWiki${i}`), `row ${i} has its article button`);
        assert.ok((await q.pictureShare(page, `DailyPortrait${i}`)) > 0.2, `row ${i} shows a portrait`);
      }
      await q.shot(page, name('daily_results'));
      await q.tap(page, 'Share');
      await wait(300);
      assert.ok(await shown(page, 'DailyCopied'));
      if (lang === 'en') assert.equal(await text(page, 'DailyCopied'), 'Copied');
      await q.shot(page, name('daily_shared'));
      const line = await page.evaluate(() => navigator.clipboard.readText());
      // The title in the language played; the number, date, marks and link as they are.
      const title = JSON.parse(fs.readFileSync(new URL(`../../assets/translations/${lang}.json`, import.meta.url)))['daily.share_title'];
      assert.ok(line.startsWith(title + ' #'), `${line} starts with ${title}`);
      assert.match(line.slice(title.length), /^ #\d+ \d{4}-\d{2}-\d{2}: 1\/5 ✅❌❌❌❌ https?:\/\/\S+$/);
      console.log('share line: ' + line);
      await q.tap(page, 'Back');
      await q.waitScreen(page, 'MainMenu');
      await q.tap(page, 'Options');
      await q.tap(page, 'Stats');
      await wait(200);
      assert.equal(await text(page, 'StatsDailies'), '1');
      await q.shot(page, name('stats'));
      await q.tap(page, 'StatsBack');
      if (!(await shown(page, 'Transfer'))) await q.tap(page, 'Options');
      await q.tap(page, 'Transfer');
      await wait(200);
      await q.shot(page, name('transfer'));
    } finally {
      await b.close();
      b.remove();
    }
  }
});

test('Rate the game with no store page installs the game: the browser\'s prompt, else the panel', async () => {
  const offer = () => {
    const e = new Event('beforeinstallprompt', { cancelable: true });
    e.prompt = () => { window.quizPrompted = (window.quizPrompted || 0) + 1; return Promise.resolve(); };
    window.dispatchEvent(e);
  };
  // Chromium may offer its own prompt for the installable page: held back until the test
  // makes its offer, so both paths are met.
  const holdOffers = () => {
    window.quizHoldOffers = true;
    window.addEventListener('beforeinstallprompt', (e) => {
      if (window.quizHoldOffers) e.stopImmediatePropagation();
    }, true);
  };
  for (const lang of ['en', 'ar']) {
    const { b, page } = await menu({ stubs: holdOffers });
    try {
      if (lang !== 'en') await useLanguage(page, lang);
      // No offer from the browser: the panel says how to add the game by hand.
      await q.tap(page, 'Options');
      await q.tap(page, 'RateTheGame');
      await wait(200);
      assert.ok(await shown(page, 'InstallPanel'), 'the install panel');
      assert.ok(await shown(page, 'InstallText'));
      assert.equal(await page.evaluate(() => window.quizPrompted || 0), 0);
      await q.shot(page, lang === 'en' ? 'install_panel' : `install_panel_${lang}`);
      await q.tap(page, 'InstallBack');
      await wait(200);
      assert.ok(!(await shown(page, 'InstallPanel')));
      // The browser offers its prompt: the button shows it, once per offer, and no panel.
      await page.evaluate(() => { window.quizHoldOffers = false; });
      await page.evaluate(offer);
      await q.tap(page, 'RateTheGame');
      await wait(200);
      assert.equal(await page.evaluate(() => window.quizPrompted || 0), 1);
      assert.ok(!(await shown(page, 'InstallPanel')), 'no panel over the browser\'s prompt');
    } finally {
      await b.close();
      b.remove();
    }
  }
});
