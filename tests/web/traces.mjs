// One game on every build: a set of runs (scenes, levels, tilting fingers, taps, spawned
// hazards and tools; fixed seeds and a pinned wall clock) played by the native headless runner
// (each native build given: Release, the sanitizer build...) and by the web build in headless
// Chromium on the simulated clock. The traces must agree byte for byte with the first native
// build's; where they part, the first differing line of each is shown.
//   node traces.mjs SITE_DIR NATIVE_BINARY [NATIVE_BINARY...]
// CATS_TRACE_RUNS=name,name plays only those runs.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Phone } from './phone.mjs';
import { start } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const site = resolve(process.argv[2] || join(repo, 'build-web/site'));
const bins = process.argv.slice(3).map((b) => resolve(b));
if (bins.length === 0) bins.push(join(repo, 'build/app/catseesaw'));
const CLOCK = '2026-01-01T12:00:00Z';

function saveAt(level) {
  const j = JSON.parse(readFileSync(join(repo, 'docs/make/saves/level13.json'), 'utf8'));
  j.level = level;
  return JSON.stringify(j, null, 4);
}
// name, scene, seed, seconds of host time, script (or none), save (or a fresh data folder)
const RUNS = [
  { name: 'title', scene: 'Boot', seed: 3, seconds: 12 },
  { name: 'level1-tilt', scene: 'Play', seed: 1, seconds: 24, script: 'scenes/Play.tilt.jsonl' },
  { name: 'level30-tilt', scene: 'Play', seed: 7, seconds: 20, script: 'scenes/Play.tilt.jsonl', save: saveAt(30) },
  { name: 'level41-magnets', scene: 'Play', seed: 2, seconds: 16, save: saveAt(41) },
  { name: 'hazards-tools', scene: 'Play', seed: 5, seconds: 12, script: 'tests/web/runs/hazards_tools.jsonl' },
  { name: 'lab-hazards', scene: 'Lab', seed: 1, seconds: 8, script: 'tests/cli/lab_hazards.jsonl' },
];

// The lines a run wrote before host time `seconds`; the data folder's own path made "/data".
function upTo(lines, seconds, dataDir) {
  const out = [];
  for (const l of lines) {
    const rt = Number(/"rt":([-0-9.e]+)/.exec(l)?.[1]);
    if (!(rt < seconds - 1e-6)) continue;
    out.push(dataDir ? l.split(dataDir).join('/data') : l);
  }
  return out;
}

function native(bin, run, tmp) {
  const data = join(tmp, `data-${run.name}`);
  rmSync(data, { recursive: true, force: true });
  mkdirSync(join(data, 'Save'), { recursive: true });
  if (run.save) writeFileSync(join(data, 'Save/catseesaw.json'), run.save);
  const trace = join(tmp, `${run.name}.native.jsonl`);
  const args = ['--headless', '--scene', run.scene, '--seed', String(run.seed), '--seconds', String(run.seconds + 1),
                '--clock', CLOCK, '--data-dir', data, '--trace', trace, '--trace-pieces', '30'];
  if (run.script) args.push('--script', join(repo, run.script));
  execFileSync(bin, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return upTo(readFileSync(trace, 'utf8').split('\n').filter(Boolean), run.seconds, data);
}

async function web(run, url) {
  const phone = await Phone.open({ dpr: 1, fast: true });
  try {
    const hooks = {};
    if (run.script) hooks.catsScript = readFileSync(join(repo, run.script), 'utf8');
    if (run.save) hooks.catsSave = run.save;
    await phone.page.addInitScript((h) => { window.catsHooks = Object.assign(window.catsHooks || {}, h); }, hooks);
    await phone.goto(`${url}?trace=1&clock=sim&dpr=1&seed=${run.seed}&scene=${run.scene}&utc=${CLOCK}&pieces=30`);
    await phone.waitTrace(`host time ${run.seconds} s`, (t) => t.rt >= run.seconds, 900000);
    if (phone.errors.length) throw new Error(phone.errors.join('; '));
    return upTo(phone.rawTraces, run.seconds, null);
  } finally {
    await phone.close();
  }
}

function firstDifference(a, b) {
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; i++) if (a[i] !== b[i]) return i;
  return -1;
}

const tmp = mkdtempSync(join(tmpdir(), 'catseesaw-traces-'));
const { server, url } = await start(site);
let failures = 0;
const only = process.env.CATS_TRACE_RUNS ? process.env.CATS_TRACE_RUNS.split(',') : null;
try {
  for (const run of RUNS) {
    if (only && !only.includes(run.name)) continue;
    const t0 = Date.now();
    try {
      const a = native(bins[0], run, tmp);
      if (a.length < 5) throw new Error(`only ${a.length} trace lines`);
      const others = bins.slice(1).map((b) => [b, native(b, run, tmp)]);
      others.push(['web', await web(run, url)]);
      for (const [who, b] of others) {
        const i = firstDifference(a, b);
        if (i < 0) continue;
        throw new Error(`${who} parts from ${bins[0]} at line ${i + 1} of ${a.length} / ${b.length}\n` +
                        `  ${bins[0]}: ${a[i] ?? '(ended)'}\n  ${who}: ${b[i] ?? '(ended)'}`);
      }
      console.log(`ok   ${run.name}: ${a.length} lines alike on ${others.length + 1} builds (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failures++;
      console.log(`FAIL ${run.name}: ${e.message}`);
    }
  }
} finally {
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
