// The web build in Debian's Chromium, headless, as a touch phone: a page with the game's trace,
// every console and page error kept, and helpers that touch the game where the game says its
// objects are.
import { chromium } from 'playwright-core';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const CHROMIUM = process.env.CATS_CHROMIUM || '/usr/bin/chromium';

export class Phone {
  // dpr: device pixel ratio; fast: animation frames as fast as they go (for the simulated clock)
  static async open({ dpr = 3, fast = false } = {}) {
    if (!existsSync(CHROMIUM)) throw new Error(`${CHROMIUM} is missing (apt-get install chromium)`);
    const p = new Phone();
    p.profile = mkdtempSync(join(tmpdir(), 'catseesaw-phone-'));
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
    if (fast) args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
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
    p.page = p.context.pages()[0] || (await p.context.newPage());
    p.errors = [];
    p.traces = [];
    p.logs = [];
    p.page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('trace ')) {
        try {
          p.traces.push(JSON.parse(text.slice(6)));
        } catch {
          p.errors.push('unreadable trace line: ' + text);
        }
      } else {
        p.logs.push(`${m.type()}: ${text}`);
      }
      if (m.type() === 'error') p.errors.push('console error: ' + text);
    });
    p.page.on('pageerror', (e) => p.errors.push('page error: ' + e.message));
    p.page.on('requestfailed', (r) => p.errors.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
    p.page.on('response', (r) => {
      if (r.status() >= 400) p.errors.push(`HTTP ${r.status()}: ${r.url()}`);
    });
    return p;
  }

  async goto(url) {
    this.traces = [];
    await this.page.goto(url, { waitUntil: 'load' });
  }
  async reload() {
    this.traces = [];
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

// Plays a headless-runner script (JSON lines of world-coordinate touches) through the page's
// touch events, each action before the first frame whose host time reaches its time: on the
// simulated clock the same script lands on the same frames every run. Installed before the
// page's own script runs, on the loads whose address carries "replay=1".
export async function installScript(page, actions) {
  await page.addInitScript((list) => {
    if (!new URLSearchParams(location.search).has('replay')) return;
    const active = new Map();
    let next = 0;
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
    window.catsHooks = {
      catsFrameStart: (hostTime) => {
        while (next < list.length && list[next].t <= hostTime + 1e-6) send(list[next++]);
        if (next >= list.length) window.catsScriptDone = true;
      },
    };
  }, actions);
}

export function readScript(text) {
  return text.split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#')).map((l) => JSON.parse(l));
}
