// Where the phone's wait goes: one cold visit and a second one, on the bench's shaped link
// and slowed CPU, traced by the browser. For each task of the page's main thread longer than
// 50 ms before the first frame, the work inside it that took 10 ms or more; for the second
// visit, the main thread's time until the first frame by kind of work.
// Usage: node phone_trace.mjs [SITE]  (the built site by default)
import * as q from './lib.js';
import { offlineCopyHoldsTheGame, phone } from './phone_bench.mjs';

const CATEGORIES = ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline',
  'v8', 'v8.wasm', 'blink.user_timing', 'loading', '__metadata'];

async function traced(cdp, body) {
  await cdp.send('Tracing.start', {
    transferMode: 'ReturnAsStream',
    traceConfig: { includedCategories: CATEGORIES, recordMode: 'recordAsMuchAsPossible' },
  });
  const out = await body();
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.end');
  const { stream } = await done;
  let text = '';
  for (;;) {
    const { data, eof, base64Encoded } = await cdp.send('IO.read', { handle: stream });
    text += base64Encoded ? Buffer.from(data, 'base64').toString() : data;
    if (eof) break;
  }
  await cdp.send('IO.close', { handle: stream });
  const parsed = JSON.parse(text);
  return { events: parsed.traceEvents || parsed, out };
}

// The page's main thread: the renderer thread that marked the navigation's start.
function mainThread(events) {
  const start = events.filter((e) => e.name === 'navigationStart').pop();
  if (!start) throw new Error('no navigationStart in the trace');
  return { pid: start.pid, tid: start.tid, t0: start.ts };
}

const label = (e) => {
  const d = (e.args && (e.args.data || e.args.beginData)) || {};
  const where = d.url ? ' ' + d.url.split('/').pop() : '';
  const fn = d.functionName ? ' ' + d.functionName : '';
  const type = d.type ? ' ' + d.type : '';
  return e.name + type + fn + where;
};

// A task as the scheduler ran it; some builds nest one task event inside another.
const isTask = (e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask';

function report(events, firstFrameMs, title) {
  const { pid, tid, t0 } = mainThread(events);
  const own = events.filter((e) => e.pid === pid && e.tid === tid && e.ph === 'X' && e.dur > 0);
  const until = t0 + firstFrameMs * 1000;
  const all = own.filter((e) => isTask(e) && e.ts >= t0 && e.ts < until);
  // Only the outermost of nested task events, and one of two that span the same time.
  const outer = all.filter((t, i) => !all.some((o, j) => j !== i && o.ts <= t.ts &&
    o.ts + o.dur >= t.ts + t.dur && (o.dur > t.dur || o.ts < t.ts || j < i)));
  const tasks = outer.filter((e) => e.dur > 50000);
  console.log(`\n${title}: first frame at ${firstFrameMs.toFixed(0)} ms; ` +
    `${tasks.length} main-thread tasks over 50 ms before it`);
  for (const t of tasks) {
    const inside = own.filter((e) => e !== t && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur &&
      e.dur >= 10000 && !isTask(e));
    inside.sort((a, b) => b.dur - a.dur);
    console.log(`  at ${((t.ts - t0) / 1000).toFixed(0)} ms, ${(t.dur / 1000).toFixed(0)} ms:`);
    for (const e of inside.slice(0, 6))
      console.log(`    ${(e.dur / 1000).toFixed(0).padStart(5)} ms  ${label(e)}`);
  }
  // Every top-level task until the first frame, summed by what it mostly was.
  const kinds = new Map();
  for (const t of outer) {
    const inside = own.filter((e) => e !== t && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur &&
      !isTask(e));
    inside.sort((a, b) => b.dur - a.dur);
    const k = inside.length ? label(inside[0]) : '(the task itself)';
    kinds.set(k, (kinds.get(k) || 0) + t.dur);
  }
  const busy = [...kinds.values()].reduce((a, b) => a + b, 0);
  console.log(`  main thread busy ${(busy / 1000).toFixed(0)} ms of ${firstFrameMs.toFixed(0)}, by task:`);
  for (const [k, us] of [...kinds].sort((a, b) => b[1] - a[1]).slice(0, 10))
    console.log(`    ${(us / 1000).toFixed(0).padStart(5)} ms  ${k}`);
}

const root = process.argv[2] || q.site;
const p = await phone(root);
try {
  const { page, cdp } = p;
  const first = await traced(cdp, async () => {
    await page.goto(p.url, { waitUntil: 'commit' });
    return p.firstFrame();
  });
  report(first.events, first.out, 'first visit');
  // The offline copy holds the game before the second visit, as in the bench.
  await offlineCopyHoldsTheGame(page, 180000);
  await page.goto('about:blank');
  const second = await traced(cdp, async () => {
    await page.goto(p.url, { waitUntil: 'commit' });
    return p.firstFrame();
  });
  report(second.events, second.out, 'second visit');
} finally {
  await p.close();
}
