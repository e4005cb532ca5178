import * as q from './lib.js';
const server = await q.serve();
await q.withBrowser(async (b) => {
  const page = await b.context.newPage();
  page.on('console', (m) => console.log('console:', m.text()));
  const page2 = await q.open(b.context, server.url, { page });
  console.log(JSON.stringify(await q.describe(page)).slice(0, 300));
  await q.tap(page, 'Ok'); await q.wait(1500);
  console.log(JSON.stringify(await q.describe(page)).slice(0, 300));
  await q.shot(page, 'smoke');
});
server.stop();
