// The web build in Debian's Chromium, headless, as a touch phone: a page with the game's trace,
// every console and page error kept, and helpers that touch the game where the game says its
// objects are.
import { chromium } from 'playwright-core';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const CHROMIUM = process.env.CATS_CHROMIUM || '/usr/bin/chromium';

export class Phone {
  // dpr: device pixel ratio; fast: animation frames as fast as they go (for the simulated clock);
  // args: more switches for Chromium (a browser without WebGL, say)
  static async open({ dpr = 3, fast = false, args: more = [] } = {}) {
    if (!existsSync(CHROMIUM)) throw new Error(`${CHROMIUM} is missing (apt-get install chromium)`);
    const p = new Phone();
    p.profile = mkdtempSync(join(tmpdir(), 'catseesaw-phone-'));
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
    if (fast) args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
    args.push(...more);
    // A normal (persistent) profile: service workers, IndexedDB and installability as on a phone.
    p.context = await chromium.launchPersistentContext(p.profile, {
      executablePath: CHROMIUM,
      headless: true,
      args,
      viewport: { width: 390, height: 844 },
      screen: { width: 390, height: 844 },
      deviceScaleFactor: dpr,
      isMobile: true,
      hasTouch: true,
      locale: 'zh-CN',
    });
    p.errors = [];
    p.traces = [];
    p.rawTraces = [];  // the lines as the game wrote them, for byte-for-byte comparisons
    p.logs = [];
    p.watch(p.context.pages()[0] || (await p.context.newPage()));
    return p;
  }

  // Follows this tab: its trace, console and errors.
  watch(page) {
    this.page = page;
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('trace ')) {
        try {
          this.traces.push(JSON.parse(text.slice(6)));
          this.rawTraces.push(text.slice(6));
        } catch {
          this.errors.push('unreadable trace line: ' + text);
        }
      } else {
        this.logs.push(`${m.type()}: ${text}`);
      }
      if (m.type() === 'error') this.errors.push('console error: ' + text);
    });
    page.on('pageerror', (e) => this.errors.push('page error: ' + e.message));
    page.on('requestfailed', (r) => this.errors.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
    page.on('response', (r) => {
      if (r.status() >= 400) this.errors.push(`HTTP ${r.status()}: ${r.url()}`);
    });
  }
  // Waits until the service worker's cache holds every file of the site (its file list, each
  // under its hash): from then on the site plays offline.
  async offlineReady(timeoutMs = 30000) {
    await this.page.waitForFunction(async () => {
      const names = await caches.keys();
      if (names.length !== 1) return false;
      const sw = await (await fetch('sw.js', { cache: 'no-store' })).text();
      const files = JSON.parse(/const FILES = (\{[^}]*\})/.exec(sw)[1]);
      const c = await caches.open(names[0]);
      for (const f of Object.keys(files)) if (!(await c.match(new URL(f, location.href).href + '?v=' + files[f]))) return false;
      return true;
    }, null, { timeout: timeoutMs, polling: 250 });
  }

  async goto(url) {
    this.traces = [];
    this.rawTraces = [];
    await this.page.goto(url, { waitUntil: 'load' });
  }
  async reload() {
    this.traces = [];
    this.rawTraces = [];
    await this.page.reload({ waitUntil: 'load' });
  }

  // The first trace line (from now on) that satisfies pred; throws after timeoutMs.
  async waitTrace(what, pred, timeoutMs = 60000) {
    const t0 = Date.now();
    for (;;) {
      const hit = this.traces.find(pred);
      if (hit) return hit;
      if (this.errors.length) throw new Error(`waiting for ${what}: ${this.errors.join('; ')}`);
      if (Date.now() - t0 > timeoutMs) {
        const last = this.traces.slice(-5).map((t) => JSON.stringify(t)).join('\n  ');
        throw new Error(`no ${what} within ${timeoutMs / 1000} s; last trace lines:\n  ${last}\n  logs: ${this.logs.slice(-5).join(' | ')}`);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  scene(name, timeoutMs) {
    return this.waitTrace(`scene ${name}`, (t) => t.ev === 'scene' && t.name === name, timeoutMs);
  }

  // Asks the game: the named object's tap point, or a world point, in page (CSS) coordinates.
  async objectPoint(name) {
    return this.page.evaluate((n) => {
      const sx = Module.ccall('cats_object_screen', 'number', ['string', 'number'], [n, 0]);
      const sy = Module.ccall('cats_object_screen', 'number', ['string', 'number'], [n, 1]);
      if (Number.isNaN(sx)) return null;
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + (sx / c.width) * r.width, y: r.top + ((c.height - sy) / c.height) * r.height };
    }, name);
  }
  async worldPoint(x, y) {
    return this.page.evaluate(([wx, wy]) => {
      const sx = Module.ccall('cats_world_to_screen', 'number', ['number', 'number', 'number'], [wx, wy, 0]);
      const sy = Module.ccall('cats_world_to_screen', 'number', ['number', 'number', 'number'], [wx, wy, 1]);
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + (sx / c.width) * r.width, y: r.top + ((c.height - sy) / c.height) * r.height };
    }, [x, y]);
  }
  angle(name) {
    return this.page.evaluate((n) => Module.ccall('cats_object_angle', 'number', ['string'], [n]), name);
  }
  // A tap of a real (trusted) finger on the named object.
  async tap(name) {
    const p = await this.objectPoint(name);
    if (!p) throw new Error(`no object '${name}' to tap`);
    await this.page.touchscreen.tap(p.x, p.y);
  }
  // One finger through the page's touch input: down, moves, up (CDP touch events).
  async cdp() {
    if (!this.session) this.session = await this.context.newCDPSession(this.page);
    return this.session;
  }
  async touch(type, x, y) {
    const s = await this.cdp();
    await s.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 0, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }
  frames(n) {
    return this.page.evaluate(
      (k) => new Promise((ok) => {
        let left = k;
        const step = () => (--left <= 0 ? ok() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
      n);
  }

  async close() {
    await this.context.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// Touches for the game, installed before the page's own script runs, each sent before the
// first frame whose host time reaches it: on the simulated clock the same touches land on the
// same frames every run.
//  - on loads whose address carries "replay=1": a headless-runner script (JSON lines of
//    world-coordinate touches), played as written;
//  - on loads with "player=1": a finger that plays level 1 by what it sees, as the headless
//    bot of the native tests does (tilt the plank so that the falling cat lands by a resting
//    cat of its kind, level it otherwise, tip the heap's top off before the fail zone). A
//    fixed script sent as page touches lands on whole CSS pixels, not on the world points
//    the native run was given, and drifts from it (traces.mjs hands scripts to the game as
//    world points instead).
export async function installScript(page, actions = []) {
  await page.addInitScript((list) => {
    const q = new URLSearchParams(location.search);
    const replay = q.has('replay'), player = q.has('player');
    if (!replay && !player) return;
    const active = new Map();
    const client = (canvas, wx, wy) => {
      const sx = Module.ccall('cats_world_to_screen', 'number', ['number', 'number', 'number'], [wx, wy, 0]);
      const sy = Module.ccall('cats_world_to_screen', 'number', ['number', 'number', 'number'], [wx, wy, 1]);
      const r = canvas.getBoundingClientRect();
      return [r.left + (sx / canvas.width) * r.width, r.top + ((canvas.height - sy) / canvas.height) * r.height];
    };
    const send = (a) => {
      const canvas = Module.canvas;
      const [x, y] = client(canvas, a.x, a.y);
      const t = new Touch({ identifier: a.id, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y,
                            screenX: x, screenY: y, radiusX: 4, radiusY: 4, force: 1 });
      const type = { down: 'touchstart', move: 'touchmove', up: 'touchend' }[a.touch];
      if (type === 'touchend') active.delete(a.id); else active.set(a.id, t);
      const all = [...active.values()];
      canvas.dispatchEvent(new TouchEvent(type, { touches: all, targetTouches: all, changedTouches: [t],
                                                  bubbles: true, cancelable: true }));
    };
    window.catsScriptDone = false;
    let next = 0;
    const playScript = (hostTime) => {
      while (next < list.length && list[next].t <= hostTime + 1e-6) send(list[next++]);
      if (next >= list.length) window.catsScriptDone = true;
    };

    // The playing finger (same rules and numbers as the native tests' bot).
    const kX = 3.5, failBottom = 4.4, failTop = 6.0, deg = Math.PI / 180;
    const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
    let down = false, fy = -2;
    const lift = () => {
      if (down) send({ touch: 'up', id: 0, x: kX, y: fy });
      down = false;
    };
    const want = (pieces) => {
      let air = null;
      for (const p of pieces) {
        const [, x, y, vy] = p;
        if (y > failBottom - 1.3 && y < failTop && Math.abs(x) < 6 && vy !== null && Math.abs(vy) < 1)
          return x > 0 ? -22 : 22;
        if (y > 2.2 && (!air || y < air[2])) air = p;
      }
      if (!air) return 0;
      let best = 1e9, mateX = 0;
      for (const p of pieces) {
        if (p === air || p[0] !== air[0] || p[2] > 2.2 || p[2] < -1) continue;
        if (Math.abs(p[1] - air[1]) < best) { best = Math.abs(p[1] - air[1]); mateX = p[1]; }
      }
      return best > 4 ? 0 : clamp((air[1] - mateX) * 2, -6, 6);
    };
    const play = () => {
      let z = Module.ccall('cats_object_angle', 'number', ['string'], ['PlankCore']);
      const pieces = JSON.parse(Module.ccall('cats_children', 'string', ['string'], ['KittyParent']));
      if (Number.isNaN(z)) return lift();
      z = (((z % 360) + 540) % 360) - 180;
      const e = want(pieces) - z;
      if (!down) {
        fy = -2;
        send({ touch: 'down', id: 0, x: kX, y: fy });
        down = true;
        return;
      }
      if (Math.abs(e) < 1.5) return;  // hold still: the plank stays where it is
      fy += kX * Math.tan(clamp(e, -4, 4) * 3 * deg);
      if (fy > 8 || fy < -12) return lift();  // out of room: lift, press again low next frame
      send({ touch: 'move', id: 0, x: kX, y: fy });
    };
    // A page script may rest the finger (window.catsFingerRests): lifted, it plays nothing.
    const turn = () => (window.catsFingerRests ? lift() : play());
    window.catsHooks = { catsFrameStart: (hostTime) => (player ? turn() : playScript(hostTime)) };
  }, actions);
}

export function readScript(text) {
  return text.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#')).map((l) => JSON.parse(l));
}
