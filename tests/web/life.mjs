// The web app's life on a phone, in headless Chromium as a 390 x 844 touch phone:
// node life.mjs [SITE_DIR] (default build-web/site). Exit 0 when every check passes.
//
// A first visit downloads each big file once; a hidden page holds the game still and silent;
// saves that cannot be stored are reported and stored later; the browser's back is the game's
// back key and the game's quit leaves the page; a browser without WebGL or WebAssembly gets a
// page that says so. Every check also wants a console free of errors.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Phone } from './phone.mjs';
import { check, expect, failures } from './check.mjs';
import { start } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));

function noErrors(phone) {
  expect(phone.errors.length === 0, phone.errors.join('; '));
}
// A phone on a server of its own (the request counts are the phone's alone).
async function withPhone(opts, fn, prefix = '/') {
  const srv = await start(site, 0, { prefix });
  const phone = await Phone.open({ dpr: 1, ...opts });
  try {
    await fn(phone, srv);
  } finally {
    await phone.close();
    srv.server.closeAllConnections?.();
    srv.server.close();
  }
}
const SMALL = '&dpr=1';
const timeScale = (phone) => phone.page.evaluate(() => Module._cats_time_scale());
const audioState = (phone) => phone.page.evaluate(() => Module.SDL2.audioContext.state);
const shown = (phone, id) => phone.page.evaluate((i) => !document.getElementById(i).hidden, id);
async function until(phone, what, fn, arg) {
  await phone.page.waitForFunction(fn, arg, { timeout: 30000, polling: 100 }).catch(() => {
    throw new Error(`no ${what} within 30 s; ${phone.errors.join('; ')} logs: ${phone.logs.slice(-4).join(' | ')}`);
  });
}
// The save as IndexedDB holds it (the game's own folder there), or null.
function storedSave(page) {
  return page.evaluate(() => new Promise((ok, fail) => {
    const r = indexedDB.open('/data');
    r.onerror = () => fail(r.error);
    r.onsuccess = () => {
      const db = r.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return db.close(), ok(null);
      const st = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const keys = st.getAllKeys(), all = st.getAll();
      all.onsuccess = () => {
        db.close();
        const i = keys.result.findIndex((k) => /\/Save\/[^/]+$/.test(k));
        ok(i < 0 ? null : JSON.parse(new TextDecoder().decode(all.result[i].contents)));
      };
    };
  }));
}
// The settings panel of the home scene, where a switch saves at once.
async function settings(phone) {
  await phone.goto(phone.base + '?trace=1&clock=sim&scene=Home' + SMALL);
  await phone.scene('Home', 60000);
  await phone.frames(10);
  await phone.tap('TabSetting');
  await phone.frames(10);
}
async function flipMusic(phone, on) {
  const from = phone.traces.length;
  await phone.tap(on ? '音乐On' : '音乐Off');
  await phone.waitTrace('the save of the switch', (t) => t.ev === 'save' && phone.traces.indexOf(t) >= from, 20000);
}

const { server, url } = await start(site, 0);
server.close();  // only its address form is used: every check runs its own server
console.log(`web life tests: ${site}`);

// At the host's root and under a sub-path (the site's addresses are all relative).
for (const prefix of ['/', '/games/catseesaw/']) {
  await check(`a first visit at ${prefix} fetches each big file once, and the offline cache ends up whole`, async () => {
    await withPhone({}, async (phone, srv) => {
      await phone.goto(srv.url + '?trace=1&fastboot=1');
      await phone.scene('Start', 60000);
      await phone.offlineReady();
      const count = (p) => srv.server.requests.filter((r) => r.path === prefix + p).length;
      for (const f of ['catseesaw.wasm', 'catseesaw.data', 'catseesaw.js'])
        expect(count(f) === 1, `${f} crossed the network ${count(f)} times`);
      const bytes = srv.server.requests.reduce((a, r) => a + r.bytes, 0);
      const enc = srv.server.requests.find((r) => r.path === prefix + 'catseesaw.wasm').encoding;
      console.log(`     first visit: ${srv.server.requests.length} requests, ${(bytes / 1e6).toFixed(2)} MB (wasm as ${enc || 'plain'})`);
      noErrors(phone);
    }, prefix);
  });
}

// Hiding the page holds a level still and silent, and lets go of the screen; showing it again
// goes on as it was: running if it ran, paused if the player had paused it.
for (const pausedBefore of [false, true]) {
  await check(`a hidden page holds ${pausedBefore ? 'a paused' : 'a running'} level still and silent; shown again it is as it was`, async () => {
    await withPhone({}, async (phone, srv) => {
      // A wake lock that the browser always grants (headless Chromium has none to give).
      await phone.page.addInitScript(() => {
        const request = async () => Object.assign(new EventTarget(), { release: async () => {} });
        Object.defineProperty(navigator, 'wakeLock', { value: { request }, configurable: true });
      });
      await phone.goto(srv.url + '?trace=1&scene=Play' + SMALL);
      await phone.waitTrace('level 1', (t) => t.ev === 'level', 60000);
      await phone.frames(10);
      // A touch and its cancel (the system taking the finger): no console error about it.
      const p = await phone.worldPoint(3, -2);
      await phone.touch('touchStart', p.x, p.y);
      await (await phone.cdp()).send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
      await phone.frames(5);
      expect((await audioState(phone)) === 'running', `the sound is ${await audioState(phone)} before hiding`);
      expect(await phone.page.evaluate(() => Module.catsAwake()), 'no wake lock while the level runs');
      if (pausedBefore) {
        await phone.tap('PauseButton');
        await phone.frames(5);
        expect((await timeScale(phone)) === 0, 'the pause button did not pause');
        expect(!(await phone.page.evaluate(() => Module.catsAwake())), 'the wake lock stays on a paused level');
      }
      const hide = (h) => phone.page.evaluate((hidden) => {
        Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, h);
      await hide(true);
      await phone.frames(3);
      // The plank rocks by itself in game time: it stands still while the game holds.
      const a0 = await phone.angle('PlankCore');
      await phone.frames(30);  // frames that a hidden page might still get change nothing
      expect((await timeScale(phone)) === 0, `time scale ${await timeScale(phone)} while hidden`);
      expect((await audioState(phone)) === 'suspended', `the sound is ${await audioState(phone)} while hidden`);
      expect(!(await phone.page.evaluate(() => Module.catsAwake())), 'the wake lock is held while hidden');
      const a1 = await phone.angle('PlankCore');
      expect(a1 === a0, `the plank rocked while hidden (${a0} -> ${a1})`);
      await hide(false);
      await phone.frames(5);
      const want = pausedBefore ? 0 : 1;
      expect((await timeScale(phone)) === want, `time scale ${await timeScale(phone)} after coming back, not ${want}`);
      expect((await audioState(phone)) === 'running', `the sound is ${await audioState(phone)} after coming back`);
      expect((await phone.page.evaluate(() => Module.catsAwake())) === !pausedBefore, 'the wake lock after coming back');
      await phone.frames(30);
      const a2 = await phone.angle('PlankCore');
      expect((a2 !== a1) === !pausedBefore, `the plank ${a2 !== a1 ? 'rocks' : 'stands'} after coming back`);
      noErrors(phone);
    });
  });
}

// Storage full on the first save: it fails, the player is told, the log says why; once there
// is room the data is stored by the next save, or by the page being left.
for (const retry of ['the next save', 'pagehide']) {
  await check(`storage full: the save is reported, and stored by ${retry} once there is room`, async () => {
    await withPhone({}, async (phone, srv) => {
      phone.base = srv.url;
      await settings(phone);
      const cdp = await phone.cdp();
      const origin = new URL(srv.url).origin;
      const { usage } = await cdp.send('Storage.getUsageAndQuota', { origin });
      await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: usage });
      await flipMusic(phone, false);
      await until(phone, 'notice of the lost save', () => !document.getElementById('savenote').hidden);
      const line = phone.logs.find((l) => l.startsWith('warning:') && l.includes('could not be stored'));
      expect(line && line.includes('QuotaExceededError'), `the console says ${line} about the failed save`);
      expect((await storedSave(phone.page)) === null, 'the failed save is in storage after all');
      await cdp.send('Storage.overrideQuotaForOrigin', { origin });  // the room is back
      if (retry === 'pagehide') await phone.page.evaluate(() => dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
      else await flipMusic(phone, true);
      await until(phone, 'save stored', () => Module.catsDataStored());
      const musicOn = retry === 'pagehide' ? false : true;
      expect((await storedSave(phone.page))?.musicOn === musicOn, 'the save is not stored once there is room');
      expect(!(await shown(phone, 'savenote')), 'the notice stays after the save was stored');
      noErrors(phone);
    });
  });
}

await check('a write that never ends is given up on, and the next save is stored', async () => {
  await withPhone({}, async (phone, srv) => {
    await phone.page.addInitScript(() => {
      let hang = false;
      window.hangNextWrite = () => { hang = true; };
      window.catsHooks = Object.assign(window.catsHooks || {}, {
        catsFlushHangMs: 300,
        catsWrapWrite: (write) => (done) => {
          if (!hang) return write(done);
          hang = false;  // this one never calls back
        },
      });
    });
    phone.base = srv.url;
    await settings(phone);
    await until(phone, 'the first data stored', () => Module.catsDataStored());
    await phone.page.evaluate(() => window.hangNextWrite());
    await flipMusic(phone, false);
    await until(phone, 'notice of the hanging write', () => !document.getElementById('savenote').hidden);
    expect(phone.logs.some((l) => l.includes('did not finish')), 'no console line about the hanging write');
    await flipMusic(phone, true);
    await flipMusic(phone, false);
    await until(phone, 'the later save stored', () => Module.catsDataStored());
    expect((await storedSave(phone.page)).musicOn === false, 'the later save is not in storage');
    expect(!(await shown(phone, 'savenote')), 'the notice stays after the save was stored');
    noErrors(phone);
  });
});

// The browser's back, scene by scene; the title's back and 退出游戏 save and leave the page.
const BACK = [
  { name: 'in the home scene the back goes to the title', scene: 'Home', how: 'back', then: 'title' },
  { name: 'in a level the back does what the back key does there (nothing)', scene: 'Play', how: 'back', then: 'stay' },
  { name: 'on the title the back saves and goes back to the page before', scene: 'Start', how: 'back', behind: true, then: 'left' },
  { name: 'on the title of a new tab the back saves and shows the closing card', scene: 'Start', how: 'back', then: 'card' },
  { name: '退出游戏 saves and goes back to the page before', scene: 'Home', how: 'quit', behind: true, then: 'left' },
];
for (const c of BACK) {
  await check(`the browser's back: ${c.name}`, async () => {
    await withPhone({}, async (phone, srv) => {
      // A tab the page did not open: the browser does not let it close itself.
      await phone.context.addInitScript(() => { window.close = () => {}; });
      const page = srv.url + `?trace=1&clock=sim&scene=${c.scene}` + SMALL;
      if (c.behind) {
        await phone.goto(srv.url + 'version.txt');
        await phone.goto(page);
      } else {
        // A tab that opened on the game: nothing in its history before it.
        await phone.goto(srv.url + 'version.txt');
        await (await phone.cdp()).send('Page.resetNavigationHistory');
        phone.traces = [];
        await phone.page.evaluate((u) => location.replace(u), page);
        await phone.page.waitForURL(page);
      }
      await phone.scene(c.scene, 60000);
      await phone.frames(20);
      await phone.page.keyboard.press('KeyA');  // the player's first touch arms the page's entry
      expect(await phone.page.evaluate(() => history.state.cats === 'game'), 'the page added no entry of its own');
      const from = phone.traces.length;
      if (c.how === 'quit') {
        await phone.tap('TabSetting');
        await phone.frames(10);
        await phone.tap('QuitButton');
      } else {
        await phone.page.evaluate(() => history.back());
      }
      if (c.then === 'left') {
        await phone.page.waitForURL(/version\.txt$/, { timeout: 30000 });
        expect((await storedSave(phone.page)) !== null, 'the page left without the save in storage');
      } else {
        const sceneAfter = () => phone.traces.slice(from).find((t) => t.ev === 'scene');
        if (c.then === 'title') await phone.waitTrace('the title', (t) => t.ev === 'scene' && t.name === 'Start', 30000);
        if (c.then === 'card') await until(phone, 'closing card', () => !document.getElementById('bye').hidden);
        await phone.frames(20);
        if (c.then === 'stay') expect(!sceneAfter(), `the back left the level for ${sceneAfter()?.name}`);
        if (c.then === 'card') {
          expect(phone.traces.slice(from).some((t) => t.ev === 'save'), 'no save before the card');
          await phone.page.click('#stay');
          expect(!(await shown(phone, 'bye')), 'the card stays after 继续玩');
        }
        expect(await phone.page.evaluate(() => history.state.cats === 'game'), 'the page did not put its entry back');
      }
      noErrors(phone);
    });
  });
}

// Browsers that cannot run the game: a page that says what is missing, nothing downloaded.
const MISSING = [
  { what: 'WebGL', args: ['--disable-webgl', '--disable-3d-apis'], words: ['WebGL', '硬件加速'] },
  // (Chromium's switch that should hide it does not reach the page: the page loses it instead.)
  { what: 'WebAssembly', args: [], script: () => { delete window.WebAssembly; }, words: ['WebAssembly', '浏览器'] },
];
for (const m of MISSING) {
  await check(`without ${m.what} the page says so in Chinese, with no bar and no download`, async () => {
    await withPhone({ args: m.args }, async (phone, srv) => {
      if (m.script) await phone.page.addInitScript(m.script);
      await phone.goto(srv.url);
      await until(phone, 'failure page', () => document.getElementById('note').className === 'failure');
      const text = await phone.page.evaluate(() => document.getElementById('note').textContent);
      for (const w of m.words) expect(text.includes(w), `the page says "${text}", without "${w}"`);
      expect(!(await phone.page.evaluate(() => document.getElementById('bar').checkVisibility())), 'the bar is still shown');
      const big = srv.server.requests.filter((r) => /catseesaw\.(wasm|data|js)$/.test(r.path));
      expect(big.length === 0, `downloaded ${big.map((r) => r.path)}`);
      noErrors(phone);
    });
  });
}

if (failures()) {
  console.log(`web life tests: ${failures()} failed`);
  process.exit(1);
}
console.log('web life tests: all passed');
