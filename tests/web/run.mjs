// The browser tests of the web build: headless Chromium as a 390 x 844 touch phone at pixel
// ratio 3. node run.mjs [SITE_DIR] (default build-web/site). Exit 0 when every check passes.
// CATS_WEB_SHOTS=DIR also writes the phone's screen on the title and in level 1 there
// (docs/web-title.png, docs/web-play.png come from CATS_WEB_SHOTS=docs).
//
// Everything is checked from the game itself, through the trace lines the page writes to the
// console with ?trace=1. On the simulated clock a web run repeats itself; the byte-for-byte
// comparison with native builds is traces.mjs's.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Phone, installScript } from './phone.mjs';
import { check, expect, failures } from './check.mjs';
import { start } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const site = resolve(process.argv[2] || join(repo, 'build-web/site'));

async function shot(phone, name) {
  const dir = process.env.CATS_WEB_SHOTS;
  if (dir) await phone.page.screenshot({ path: resolve(dir, name), scale: 'css' });
}

// A stage of a check, with the seconds since the run began (where the time goes, for CI logs).
const began = Date.now();
function stage(what) {
  console.log(`     ${what} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
}
function noErrors(phone) {
  expect(phone.errors.length === 0, phone.errors.join('; '));
}

// The long runs on the simulated clock: the same phone, the game's canvas capped at pixel
// ratio 1 (its own cap for weak fill rates), a ninth of the pixels for SwiftShader to fill on
// a CPU: a 2-core CI machine plays them in a minute or two instead of several.
const PLAY = '?trace=1&clock=sim&seed=1&scene=Play&player=1&dpr=1';

// The pass of level 1 from a fresh save, by the playing finger on the simulated clock.
async function passLevel1(phone, url) {
  await installScript(phone.page);
  await phone.goto(url + PLAY);
  await phone.waitTrace('level 1', (t) => t.ev === 'level' && t.level === 1, 60000);
  const pass = await phone.waitTrace('the pass of level 1', (t) => t.ev === 'pass' && t.level === 1, 480000);
  const matches = phone.traces.filter((t) => t.ev === 'Cancel' && t.frame <= pass.frame).length;
  expect(matches >= 3, `${matches} matches before the pass`);
  stage(`level 1 passed after ${pass.t.toFixed(1)} s of game time, ${matches} matches`);
  await phone.waitTrace('a save after the pass', (t) => t.ev === 'save' && t.frame >= pass.frame, 20000);
  await phone.page.waitForFunction(() => Module.catsDataStored(), null, { timeout: 20000 });
  return phone.traces.filter((t) => t.frame <= pass.frame);
}

const { server, url } = await start(site, 0);
console.log(`web tests: ${site} on ${url}`);

// A first visit: the title, a tap on 开始闯关, level 1, a drag that tilts the plank.
await check('boot to the title, 开始闯关 to level 1, a drag tilts the plank', async () => {
  const phone = await Phone.open({ dpr: 3 });
  try {
    await phone.goto(url + '?trace=1&fastboot=1');
    await phone.scene('Start', 60000);
    const size = await phone.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    expect(size[0] === 1170 && size[1] === 2532, `canvas ${size} pixels, not 1170 x 2532 (390 x 844 at 3)`);
    const shown = await phone.page.evaluate(() => getComputedStyle(document.getElementById('loading')).display);
    expect(shown === 'none', 'the loading screen is still up on the title');
    await phone.frames(30);  // the title's buttons settle in
    await shot(phone, 'web-title.png');
    await phone.tap('PlayButton');
    await phone.scene('Play', 30000);
    await phone.waitTrace('level 1', (t) => t.ev === 'level' && t.level === 1, 30000);
    await phone.frames(20);
    const before = await phone.angle('PlankCore');
    expect(Number.isFinite(before), 'the game reports no plank angle');
    // One finger low in the field on the right, pushed up: the plank's right end rises.
    const a = await phone.worldPoint(3, -2), b = await phone.worldPoint(3, -0.5);
    await phone.touch('touchStart', a.x, a.y);
    for (let i = 1; i <= 12; i++) {
      await phone.touch('touchMove', a.x, a.y + ((b.y - a.y) * i) / 12);
      await phone.frames(1);
    }
    await phone.frames(30);
    const held = await phone.angle('PlankCore');
    await shot(phone, 'web-play.png');
    await phone.touch('touchEnd', 0, 0);
    expect(Math.abs(held - before) > 3, `the plank turned ${(held - before).toFixed(2)} degrees under the drag`);
    console.log(`     plank ${before.toFixed(2)} -> ${held.toFixed(2)} degrees`);
    noErrors(phone);
  } finally {
    await phone.close();
  }
});

// A fresh phone: the scripted pass, saved; a reload goes on at level 2; then offline.
await check('a scripted finger passes level 1, saved; a reload starts level 2; installable; offline reload; the run repeats', async () => {
  const phone = await Phone.open({ dpr: 3, fast: true });
  try {
    const first = await passLevel1(phone, url);
    await phone.goto(url + '?trace=1&fastboot=1');
    await phone.scene('Start', 60000);
    await phone.frames(30);
    await phone.tap('PlayButton');
    await phone.waitTrace('level 2 after the reload', (t) => t.ev === 'level', 30000).then((t) =>
      expect(t.level === 2, `the reload started level ${t.level}`));

    // Installable: Chromium finds nothing missing in the manifest, icons and worker.
    const cdp = await phone.cdp();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    expect(installabilityErrors.length === 0, 'installability: ' + JSON.stringify(installabilityErrors));

    // Offline: the service worker has the whole site; with the server gone the game still starts.
    await phone.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await phone.offlineReady();
    stage('reloaded at level 2, installable, under the service worker');
    const closed = new Promise((ok) => server.close(ok));
    server.closeAllConnections?.();
    await closed;
    await phone.context.setOffline(true);
    await phone.goto(url + '?trace=1&fastboot=1');
    await phone.scene('Start', 60000);
    noErrors(phone);
    stage('the title offline');

    // The same binary, seed and touches on the simulated clock: the same run, line for line
    // (its first 20 seconds of play; the whole pass again would double the check's time).
    await phone.context.setOffline(false);
    await phone.page.goto('about:blank');  // the first phone's game would share the CPU
    const again = await Phone.open({ dpr: 3, fast: true });
    const s2 = await start(site, 0);
    try {
      await installScript(again.page);
      await again.goto(s2.url + PLAY);
      await again.waitTrace('20 s of play', (t) => t.frame >= 1200, 480000);
      const upTo = (lines) => lines.filter((t) => t.frame < 1200).map((t) => JSON.stringify(t));
      const a = upTo(first), b = upTo(again.traces);
      let i = 0;
      while (i < a.length && a[i] === b[i]) i++;
      expect(a.length === b.length && i === a.length, `two runs differ at trace line ${i}:\n  ${a[i]}\n  ${b[i]}`);
      expect(a.length >= 20, `only ${a.length} trace lines in 20 s of play`);
      noErrors(again);
      stage(`a second phone repeats the first 20 s line for line (${a.length} lines)`);
    } finally {
      await again.close();
      const closed2 = new Promise((ok) => s2.server.close(ok));
      s2.server.closeAllConnections?.();
      await closed2;
    }
  } finally {
    await phone.close();
  }
});

// The store's rewarded video: the local platform's overlay over the game, its 30 s, the
// reward paid and saved at once, the next video loaded.
await check('the store\'s rewarded video: the overlay, watched to the end, the reward saved; back to the title', async () => {
  const phone = await Phone.open({ dpr: 3, fast: true });
  const own = await start(site, 0);  // the offline check has stopped the first server
  try {
    await phone.goto(own.url + '?trace=1&clock=sim&scene=Home&dpr=1');
    await phone.scene('Home', 60000);
    await phone.frames(60);  // the platform starts and loads its first video
    await phone.tap('TabStore');
    await phone.frames(20);
    const from = phone.traces.length;
    await phone.tap('StoreGetFood');
    await phone.frames(10);
    expect((await phone.objectPoint('AdOverlay')) !== null, 'no video overlay after a tap on the offer');
    const reward = await phone.waitTrace('the reward', (t) => t.ev === 'GetAdnReward', 120000);
    const after = phone.traces.slice(from);
    const shownFor = reward.rt - after[0].rt;
    expect(shownFor >= 29, `the video ended after ${shownFor.toFixed(1)} s, not 30`);
    await phone.waitTrace('the save of the reward', (t) => t.ev === 'save' && t.frame >= reward.frame, 20000);
    await phone.frames(10);
    expect((await phone.objectPoint('AdOverlay')) === null, 'the overlay stays after the video');
    // The browser's back (gesture or button) is the game's back key: the home goes to the title.
    const now = phone.traces[phone.traces.length - 1].frame;
    await phone.page.evaluate(() => history.back());
    await phone.waitTrace('the title after back', (t) => t.ev === 'scene' && t.name === 'Start' && t.frame > now, 30000);
    expect(await phone.page.evaluate(() => history.state && history.state.cats === 'game'),
           'the page did not keep its entry for the next back');
    noErrors(phone);
  } finally {
    await phone.close();
    own.server.closeAllConnections?.();
    own.server.close();
  }
});

// A new build: the browser finds the changed worker after a visit (Chromium checks a few
// seconds after the navigation), the new worker caches the new site under its own name and
// deletes the old cache, and the next visit is served the new files. The next build is
// imitated on a copy of the site.
await check('a new build replaces the cached site', async () => {
  const copy = mkdtempSync(join(tmpdir(), 'catseesaw-site-'));
  cpSync(site, copy, { recursive: true });
  const own = await start(copy, 0);
  const phone = await Phone.open({ dpr: 1 });
  const cacheNames = () => phone.page.evaluate(() => caches.keys());
  try {
    await phone.goto(own.url + '?fastboot=1');
    await phone.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await phone.offlineReady();
    const sw = readFileSync(join(copy, 'sw.js'), 'utf8');
    const oldName = /catseesaw-[0-9a-f]{16}/.exec(sw)[0];
    let names = await cacheNames();
    expect(names.length === 1 && names[0] === oldName, `caches ${names}, not ${oldName}`);
    const newName = oldName.slice(0, -4) + 'beef';
    writeFileSync(join(copy, 'sw.js'), sw.replace(oldName, newName));
    const page = readFileSync(join(copy, 'index.html'), 'utf8');
    writeFileSync(join(copy, 'index.html'), page.replace('</body>', '<!-- the next build -->\n</body>'));
    // The next build changed the page alone: its worker fetches that, and keeps the rest.
    const fresh = JSON.parse(/const FILES = (\{[^}]*\})/.exec(sw)[1]);
    fresh['index.html'] = fresh['./'] = 'beefbeefbeefbeef';
    writeFileSync(join(copy, 'sw.js'), readFileSync(join(copy, 'sw.js'), 'utf8').replace(/const FILES = \{[^}]*\}/, `const FILES = ${JSON.stringify(fresh)}`));
    for (const f of ['index.html', 'sw.js']) rmSync(join(copy, f + '.gz'), { force: true }), rmSync(join(copy, f + '.br'), { force: true });
    const seen = own.server.requests.length;
    await phone.goto(own.url + '?fastboot=1');
    expect(!(await phone.page.content()).includes('the next build'), 'the old worker let the new page through');
    const t0 = Date.now();
    while (!((names = await cacheNames()).length === 1 && names[0] === newName)) {
      expect(Date.now() - t0 < 60000, `no update within 60 s: caches ${names}`);
      await new Promise((ok) => setTimeout(ok, 200));
    }
    const again = own.server.requests.slice(seen).filter((r) => /catseesaw\.(wasm|data|js)$/.test(r.path));
    expect(again.length === 0, `the update fetched the unchanged ${again.map((r) => r.path)}`);
    await phone.goto(own.url + '?fastboot=1');
    expect((await phone.page.content()).includes('the next build'), 'the visit after the update got the old page');
    noErrors(phone);
    stage(`the new build took over ${((Date.now() - t0) / 1000).toFixed(1)} s after the visit`);
  } finally {
    await phone.close();
    own.server.closeAllConnections?.();
    own.server.close();
    rmSync(copy, { recursive: true, force: true });
  }
});

server.closeAllConnections?.();
server.close();
if (failures()) {
  console.log(`web tests: ${failures()} failed`);
  process.exit(1);
}
console.log('web tests: all passed');
