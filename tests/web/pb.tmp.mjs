import path from 'node:path';
import * as q from './lib.js';
import { phoneRows } from './phone_bench.mjs';
const rows = await phoneRows(Number(process.argv[2] || 1), path.join(q.repo, 'build/web/floor'));
for (const r of rows) console.log(r.join('  |  '));
