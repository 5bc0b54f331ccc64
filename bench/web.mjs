// The web build's benchmark, in Debian's headless Chromium as a 390 x 844 touch phone:
//   - time from navigation to the first game frame, on a first visit and from the cache
//     (the service worker's copy);
//   - frames per second and main-thread milliseconds per frame in level 1, with the tilting
//     script playing, at pixel ratio 1, 2 and 3;
//   - a slow phone: the CPU throttled 4x, pixel ratio 2, level 1 with a heap: the game's
//     work per frame at the median and the 95th percentile, the main thread per frame; and the
//     same phone on the still home screen: the main thread per frame;
//   - the WebGL calls a frame in level 1 at pixel ratio 2 (and how many of them draw), counted
//     in the page on an unthrottled phone: the count's own wrapper would weigh on the timings;
//   - the WebAssembly memory at pixel ratio 3 after a pass (the result panel shown);
//   - what the page downloads, gzip-compressed (wasm, js, data and the rest).
// It reports figures and judges nothing: a busy machine gives slower figures, not a failure.
//
//   node bench/web.mjs [SITE_DIR] [--seconds N] [--only startup|ratios|slow|calls|memory|download]
//                      [--profile]
//   (default build-web/site, 5 s a measurement; --profile: where the slow phone's main thread
//   goes, from the DevTools protocol's sampling profiler)
// Needs the web build and its driver: script/web --build-only.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { Phone, installScript, readScript } from '../tests/web/phone.mjs';
import { start } from '../tests/web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..');
const argv = process.argv.slice(2);
let seconds = 5;
const at = argv.indexOf('--seconds');
if (at >= 0) {
  seconds = Number(argv[at + 1]);
  argv.splice(at, 2);
  if (!(seconds > 0)) throw new Error('--seconds wants a positive number');
}
// --only PART: one part alone (startup, ratios, slow, calls, memory, download).
let only = '';
const o = argv.indexOf('--only');
if (o >= 0) {
  only = argv[o + 1] || '';
  argv.splice(o, 2);
}
const part = (name) => !only || only === name;
const p = argv.indexOf('--profile');
const profile = p >= 0;
if (profile) argv.splice(p, 1);
const site = resolve(argv[0] || join(repo, 'build-web/site'));
const tilt = readScript(readFileSync(join(repo, 'scenes/Play.tilt.jsonl'), 'utf8'));

const { server, url } = await start(site, 0);
const ms = (x) => `${x.toFixed(0)} ms`;
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`web bench: ${site} on ${url}`);

// --- start-up --------------------------------------------------------------------------------
async function firstFrame(phone, address) {
  await phone.goto(address);
  await phone.page.waitForFunction(() => window.catsFirstFrameAt !== undefined, null, { timeout: 60000 });
  return phone.page.evaluate(() => window.catsFirstFrameAt);
}
if (part('startup')) {
  const phone = await Phone.open({ dpr: 3 });
  try {
    const { product } = await (await phone.cdp()).send('Browser.getVersion');
    console.log(`browser: ${product}, headless, 390 x 844 touch`);
    const first = await firstFrame(phone, url);
    // Once the worker's cache holds the whole site, the next visits come from it.
    await phone.offlineReady();
    const cached = [];
    for (let i = 0; i < 3; i++) cached.push(await firstFrame(phone, url));
    cached.sort((a, b) => a - b);
    console.log(`first game frame after navigation: first visit ${ms(first)}, cached ${ms(cached[1])} (median of 3)`);
    if (phone.errors.length) console.log(`  page errors: ${phone.errors.join('; ')}`);
  } finally {
    await phone.close();
  }
}

// --- level 1 at three pixel ratios -------------------------------------------------------------
for (const dpr of part('ratios') ? [1, 2, 3] : []) {
  const phone = await Phone.open({ dpr });
  try {
    await installScript(phone.page, tilt);
    await phone.page.addInitScript(() => {
      window.catsWork = [];
      window.catsHooks = Object.assign(window.catsHooks || {}, { catsFrameEnd: (w) => window.catsWork.push(w) });
    });
    await phone.goto(url + '?trace=1&scene=Play&seed=1&replay=1');
    await phone.waitTrace('level 1', (t) => t.ev === 'level' && t.level === 1, 60000);
    await phone.page.waitForTimeout(1500);  // the first cats are on their way; the caches are warm
    const r = await perFrame(phone, seconds);
    console.log(`level 1 at pixel ratio ${dpr} (${r.canvas.join(' x ')}): ${r.fps.toFixed(1)} fps, ` +
                `game frame ${r.mean.toFixed(2)} ms (95 %: ${r.p95.toFixed(2)} ms), ` +
                `main thread ${r.main.toFixed(2)} ms per frame`);
    if (phone.errors.length) console.log(`  page errors: ${phone.errors.join('; ')}`);
  } finally {
    await phone.close();
  }
}
// --- a slow phone: the CPU throttled 4x ---------------------------------------------------------
// Chromium's own throttle (DevTools' Emulation.setCPUThrottlingRate) at pixel ratio 2, level 1
// with the tilting script once its heap has grown: the game's own work per frame (engine frame
// and draw calls, from the page's frame hooks) at the median and the 95th percentile, and the
// main thread's whole task time per frame.
async function perFrame(phone, secs) {
  const cdp = await phone.cdp();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task();
  const r = await phone.page.evaluate((s) => new Promise((ok) => {
    const from = window.catsWork.length;
    const start = performance.now();
    let frames = 0;
    const step = (now) => {
      frames++;
      if (now - start < s * 1000) requestAnimationFrame(step);
      else {
        const work = window.catsWork.slice(from).sort((a, b) => a - b);
        ok({ frames, elapsed: now - start, work, canvas: [Module.canvas.width, Module.canvas.height] });
      }
    };
    requestAnimationFrame(step);
  }), secs);
  const t1 = await task();
  const w = r.work;
  const q = (f) => (w.length ? w[Math.min(w.length - 1, Math.floor(w.length * f))] : NaN);
  const mean = w.reduce((a, b) => a + b, 0) / Math.max(1, w.length);
  return { fps: (r.frames * 1000) / r.elapsed, frames: r.frames, mean, median: q(0.5), p95: q(0.95), canvas: r.canvas,
           main: ((t1 - t0) * 1000) / Math.max(1, r.frames) };
}
// The main thread's busy time in each frame at the median and the 95th percentile, from
// Chromium's trace: its top-level tasks from the one that runs an animation frame's callbacks
// up to the next such task.
async function mainPerFrame(phone, secs) {
  const cdp = await phone.cdp();
  const events = [];
  const collect = (e) => events.push(...e.value);
  cdp.on('Tracing.dataCollected', collect);
  const done = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
  await cdp.send('Tracing.start', { categories: 'toplevel,devtools.timeline', transferMode: 'ReportEvents' });
  await phone.page.waitForTimeout(secs * 1000);
  await cdp.send('Tracing.end');
  await done;
  cdp.off('Tracing.dataCollected', collect);
  const fires = events.filter((e) => e.name === 'FireAnimationFrame');
  if (!fires.length) return { median: NaN, p95: NaN };
  const { pid, tid } = fires[0];
  const mine = (e) => e.pid === pid && e.tid === tid && e.ph === 'X';
  let tasks = events.filter((e) => mine(e) && e.name === 'ThreadControllerImpl::RunTask');
  if (!tasks.length) tasks = events.filter((e) => mine(e) && e.name === 'RunTask');
  tasks.sort((a, b) => a.ts - b.ts);
  const starts = [];
  for (const f of fires.filter((e) => e.pid === pid && e.tid === tid)) {
    const t = tasks.find((k) => k.ts <= f.ts && f.ts <= k.ts + k.dur);
    if (t && starts[starts.length - 1] !== t.ts) starts.push(t.ts);
  }
  starts.sort((a, b) => a - b);
  const busy = new Array(Math.max(0, starts.length - 1)).fill(0);
  let i = 0;
  for (const t of tasks) {
    while (i + 1 < starts.length && t.ts >= starts[i + 1]) i++;
    if (i + 1 < starts.length && t.ts >= starts[i]) busy[i] += t.dur / 1000;
  }
  busy.sort((a, b) => a - b);
  const q = (f) => (busy.length ? busy[Math.min(busy.length - 1, Math.floor(busy.length * f))] : NaN);
  return { median: q(0.5), p95: q(0.95), frames: busy.length };
}
// The sampling profile's self time per frame: by kind (the game's WebAssembly, the page's
// JavaScript, the browser's own work on the main thread, garbage collection), then the
// heaviest functions.
function printProfile(prof, frames) {
  const self = new Map();
  const byId = new Map(prof.nodes.map((n) => [n.id, n]));
  const dt = prof.timeDeltas;
  for (let i = 0; i < prof.samples.length; i++) {
    const n = byId.get(prof.samples[i]);
    const d = (dt[i + 1] ?? dt[i] ?? 0) / 1000;
    self.set(n, (self.get(n) || 0) + d);
  }
  const kinds = new Map();
  const fns = new Map();
  for (const [n, t] of self) {
    const f = n.callFrame;
    const name = f.functionName || '(anonymous)';
    const kind = name.startsWith('(') ? name
      : f.url.endsWith('.wasm') || /^\$|^wasm-function/.test(name) || f.url.startsWith('wasm://') ? 'game WebAssembly'
      : 'JavaScript';
    kinds.set(kind, (kinds.get(kind) || 0) + t);
    const key = `${name} [${kind === 'JavaScript' ? (f.url.split('/').pop() || 'native') + ':' + f.lineNumber : kind}]`;
    fns.set(key, (fns.get(key) || 0) + t);
  }
  const per = (t) => `${(t / Math.max(1, frames)).toFixed(2)} ms`;
  console.log('  main thread per frame by kind: ' +
              [...kinds].sort((a, b) => b[1] - a[1]).map(([k, t]) => `${k} ${per(t)}`).join(', '));
  for (const [k, t] of [...fns].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log(`    ${per(t).padStart(9)}  ${k}`);
}
if (part('slow')) {
  const phone = await Phone.open({ dpr: 2 });
  try {
    await installScript(phone.page, tilt);
    await phone.page.addInitScript(() => {
      window.catsWork = [];
      window.catsHooks = Object.assign(window.catsHooks || {}, { catsFrameEnd: (w) => window.catsWork.push(w) });
    });
    const cdp = await phone.cdp();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    // No trace here: its lines, printed to the console each frame, cost the page more than
    // some of what is measured. The level starts on the game's first frame (the address opens
    // the Play scene), which the frame hook tells.
    await phone.goto(url + '?scene=Play&seed=1&replay=1');
    await phone.page.waitForFunction(() => window.catsWork.length > 0, null, { timeout: 120000 });
    await phone.page.waitForTimeout(8000);  // a heap on the plank
    if (profile) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 250 });
      await cdp.send('Profiler.start');
    }
    const r = await perFrame(phone, seconds);
    console.log(`slow phone (CPU throttled 4x), level 1 at pixel ratio 2, 8 s in: ${r.fps.toFixed(1)} fps, ` +
                `game frame median ${r.median.toFixed(2)} ms, 95 % ${r.p95.toFixed(2)} ms, ` +
                `main thread ${r.main.toFixed(2)} ms per frame`);
    if (profile) {
      const prof = (await cdp.send('Profiler.stop')).profile;
      if (process.env.CATS_PROFILE_OUT) (await import('node:fs')).writeFileSync(process.env.CATS_PROFILE_OUT, JSON.stringify(prof));
      printProfile(prof, r.frames);
    }
    const m = await mainPerFrame(phone, seconds);
    console.log(`  main thread per frame (${m.frames} frames of Chromium's trace): median ${m.median.toFixed(2)} ms, ` +
                `95 % ${m.p95.toFixed(2)} ms`);
    if (phone.errors.length) console.log(`  page errors: ${phone.errors.join('; ')}`);
  } finally {
    await phone.close();
  }
}

// The same slow phone on a still screen (the home scene, 12 s in, nothing moving): what a frame
// costs the main thread when the game finds nothing changed and draws nothing.
if (part('slow')) {
  const phone = await Phone.open({ dpr: 2 });
  try {
    const cdp = await phone.cdp();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await phone.goto(url + '?trace=1&scene=Home&seed=1');
    await phone.page.waitForTimeout(12000);
    await cdp.send('Performance.enable');
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const t0 = await task();
    const frames = await phone.page.evaluate((s) => new Promise((ok) => {
      let n = 0;
      const start = performance.now();
      const step = (now) => {
        n++;
        if (now - start < s * 1000) requestAnimationFrame(step);
        else ok(n);
      };
      requestAnimationFrame(step);
    }), seconds);
    const t1 = await task();
    const m = await mainPerFrame(phone, seconds);
    console.log(`slow phone, the still home screen: ${(frames / seconds).toFixed(1)} fps, ` +
                `main thread ${(((t1 - t0) * 1000) / frames).toFixed(2)} ms per frame ` +
                `(Chromium's trace: median ${m.median.toFixed(2)} ms, 95 % ${m.p95.toFixed(2)} ms)`);
    if (phone.errors.length) console.log(`  page errors: ${phone.errors.join('; ')}`);
  } finally {
    await phone.close();
  }
}

// --- the WebGL calls a frame ----------------------------------------------------------------
// Every method of the WebGL context wrapped to count its calls between animation frames; the
// frames that called nothing (nothing changed, nothing drawn) are counted apart.
if (part('calls')) {
  const phone = await Phone.open({ dpr: 2 });
  try {
    await installScript(phone.page, tilt);
    await phone.page.addInitScript(() => {
      const calls = { all: 0, draws: 0 };
      window.catsGlCalls = calls;
      for (const C of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
        if (!C) continue;
        for (const name of Object.getOwnPropertyNames(C.prototype)) {
          const d = Object.getOwnPropertyDescriptor(C.prototype, name);
          if (typeof d.value !== 'function' || name === 'constructor') continue;
          const f = d.value;
          const draw = name.startsWith('draw');
          C.prototype[name] = function (...a) {
            calls.all++;
            if (draw) calls.draws++;
            return f.apply(this, a);
          };
        }
      }
    });
    await phone.goto(url + '?scene=Play&seed=1&replay=1');
    await phone.page.waitForFunction(() => window.catsGlCalls.draws > 0, null, { timeout: 120000 });
    await phone.page.waitForTimeout(8000);  // a heap on the plank, as the slow phone's run
    const r = await phone.page.evaluate((s) => new Promise((ok) => {
      const c = window.catsGlCalls;
      const perFrame = [];
      let last = { all: c.all, draws: c.draws };
      const start = performance.now();
      const step = (now) => {
        perFrame.push({ all: c.all - last.all, draws: c.draws - last.draws });
        last = { all: c.all, draws: c.draws };
        if (now - start < s * 1000) requestAnimationFrame(step);
        else ok(perFrame.slice(1));
      };
      requestAnimationFrame(step);
    }), seconds);
    const drawn = r.filter((f) => f.draws > 0);
    const med = (xs) => { const v = [...xs].sort((a, b) => a - b); return v.length ? v[Math.floor(v.length / 2)] : NaN; };
    console.log(`WebGL calls, level 1 at pixel ratio 2: ${drawn.length} of ${r.length} frames drawn; a drawn frame ` +
                `median ${med(drawn.map((f) => f.draws))} draws, ${med(drawn.map((f) => f.all))} WebGL calls ` +
                `(mean ${(drawn.reduce((a, f) => a + f.all, 0) / Math.max(1, drawn.length)).toFixed(1)})`);
    if (phone.errors.length) console.log(`  page errors: ${phone.errors.join('; ')}`);
  } finally {
    await phone.close();
  }
}

// --- memory after a pass at pixel ratio 3 --------------------------------------------------------
// The playing finger passes level 1 on the simulated clock; the WebAssembly memory once the
// result panel has shown (it only grows: its size is the run's peak).
if (part('memory')) {
  const phone = await Phone.open({ dpr: 3 });
  try {
    await installScript(phone.page);
    // The module's memory, caught as it is made (the page does not export it).
    await phone.page.addInitScript(() => {
      // Exported (under a name the build may shorten) or made by the page and imported.
      const keep = (r) => {
        const inst = r.instance || r;
        const mem = inst && inst.exports && Object.values(inst.exports).find((v) => v instanceof WebAssembly.Memory);
        if (mem) window.catsMemory = mem;
        return r;
      };
      for (const f of ['instantiate', 'instantiateStreaming']) {
        const orig = WebAssembly[f];
        if (orig) WebAssembly[f] = (...a) => orig.apply(WebAssembly, a).then(keep);
      }
      const Memory = WebAssembly.Memory;
      WebAssembly.Memory = function (...a) {
        const m = new Memory(...a);
        window.catsMemory = m;
        return m;
      };
      WebAssembly.Memory.prototype = Memory.prototype;
    });
    await phone.goto(url + '?trace=1&clock=sim&seed=1&scene=Play&player=1');
    await phone.waitTrace('level 1', (t) => t.ev === 'level' && t.level === 1, 120000);
    const before = await phone.page.evaluate(() => window.catsMemory.buffer.byteLength);
    await phone.waitTrace('the pass of level 1', (t) => t.ev === 'pass' && t.level === 1, 600000);
    await phone.page.waitForTimeout(3000);
    const after = await phone.page.evaluate(() => window.catsMemory.buffer.byteLength);
    console.log(`wasm memory at pixel ratio 3: ${(before / 1048576).toFixed(0)} MB in level 1, ` +
                `${(after / 1048576).toFixed(0)} MB after its pass (result panel shown)`);
    if (phone.errors.length) console.log(`  page errors: ${phone.errors.join('; ')}`);
  } catch (e) {
    console.log(`wasm memory at pixel ratio 3: not measured (${e.message})`);
  } finally {
    await phone.close();
  }
}
server.close();

// --- the download ------------------------------------------------------------------------------
let raw = 0, packed = 0;
const rows = [];
for (const f of part('download') ? readdirSync(site).sort() : []) {
  const p = join(site, f);
  if (!statSync(p).isFile()) continue;
  const body = readFileSync(p);
  const z = gzipSync(body, { level: 9 }).length;
  raw += body.length;
  packed += z;
  rows.push(`${f} ${kb(z)}`);
}
if (part('download')) {
  console.log(`download (gzip -9): ${rows.join(', ')}`);
  console.log(`download in all: ${kb(packed)} gzip (${kb(raw)} as stored)`);
}
