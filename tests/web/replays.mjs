// Replays across builds, in headless Chromium as a touch phone:
//  - an attempt played in the page by the browser tests' finger (page touches, real pixels) is
//    taken from the page's data folder and verifies with the native runner's --verify; the
//    result panel's share button makes a link of it, and the link plays it to the same end;
//  - an attempt recorded by the native runner, opened as a #replay= link, plays to the same
//    end in the page, under its banner, and leaves the player's data folder without a save;
//  - a damaged link is refused with a Chinese notice and the game starts as usual.
//   node replays.mjs SITE_DIR NATIVE_BINARY
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';
import { Phone, installScript } from './phone.mjs';
import { check, expect, failures } from './check.mjs';
import { start } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');
const site = resolve(process.argv[2] || join(repo, 'build-web/site'));
const bin = resolve(process.argv[3] || join(repo, 'build/app/catseesaw'));
const tmp = mkdtempSync(join(tmpdir(), 'catseesaw-replays-'));
const link = (bytes) => deflateRawSync(bytes).toString('base64url');

const banner = (phone) => phone.page.evaluate(() => document.getElementById('cats-replay-banner')?.textContent || '');

const { server, url } = await start(site);
try {
  await check('an attempt played by touches in the page verifies natively', async () => {
    const phone = await Phone.open({ dpr: 1, fast: true });
    let shared = null;
    try {
      await installScript(phone.page);
      // The system's share sheet, as a phone has it: what it is handed is kept.
      await phone.page.addInitScript(() => {
        navigator.share = async (d) => { window.catsShared = d.url; };
      });
      await phone.goto(url + '?trace=1&clock=sim&seed=1&scene=Play&player=1&dpr=1');
      const end = await phone.waitTrace('the end of the first attempt',
                                        (t) => (t.ev === 'pass' || t.ev === 'fail') && t.level === 1, 480000);
      await phone.frames(2);
      const bytes = await phone.page.evaluate(() => Array.from(FS.readFile('/data/Replays/attempt-00000000.replay')));
      const file = join(tmp, 'web.replay');
      writeFileSync(file, Buffer.from(bytes));
      const r = spawnSync(bin, ['--headless', '--replay', file, '--verify'], { encoding: 'utf8' });
      expect(r.status === 0, `--verify exit ${r.status}: ${r.stdout}${r.stderr}`);
      expect(r.stdout.startsWith(`replay: ${end.ev === 'pass' ? 'passed' : 'failed'}, `), r.stdout);
      shared = { outcome: r.stdout.replace(/^replay: /, '').replace(/ \(as recorded\)\n$/, '') };
      for (const t0 = Date.now(); !(await phone.objectPoint('ShareButton'));) {
        expect(Date.now() - t0 < 30000, 'no share button on the result panel');
        await phone.frames(5);
      }
      await phone.tap('ShareButton');
      for (const t0 = Date.now(); !(shared.url = await phone.page.evaluate(() => window.catsShared));) {
        expect(Date.now() - t0 < 30000, 'the share button handed nothing on');
        await phone.frames(5);
      }
      expect(shared.url.includes('#replay='), shared.url);
      expect(phone.errors.length === 0, phone.errors.join('; '));
    } finally {
      await phone.close();
    }
    const friend = await Phone.open({ dpr: 1, fast: true });
    try {
      await friend.goto(shared.url.replace(/^[^#]*#/, `${url}?trace=1#`));
      const got = await friend.waitTrace('the shared replay\'s end', (t) => t.ev === 'replayEnd', 480000);
      expect(got.outcome === shared.outcome, `the link: ${got.outcome}; native: ${shared.outcome}`);
      expect(friend.errors.length === 0, friend.errors.join('; '));
    } finally {
      await friend.close();
    }
  });

  await check('a native attempt plays to the same end in the page, its save untouched', async () => {
    const data = join(tmp, 'native');
    execFileSync(bin, ['--headless', '--scene', 'Play', '--seed', '1', '--seconds', '60', '--data-dir', data,
                       '--script', join(repo, 'scenes/Play.tilt.jsonl')], { stdio: 'ignore' });
    const file = join(data, 'Replays', readdirSync(join(data, 'Replays'))[0]);
    const want = execFileSync(bin, ['--headless', '--replay', file, '--verify'], { encoding: 'utf8' })
      .replace(/^replay: /, '').replace(/ \(as recorded\)\n$/, '');
    const phone = await Phone.open({ dpr: 1, fast: true });
    try {
      await phone.goto(`${url}?trace=1#replay=${link(readFileSync(file))}`);
      expect((await banner(phone)).includes('正在播放回放'), 'no replay banner');
      const got = await phone.waitTrace('the replay\'s end', (t) => t.ev === 'replayEnd', 480000);
      expect(got.outcome === want, `the page: ${got.outcome}; native: ${want}`);
      await phone.frames(2);
      expect((await banner(phone)).includes('回放结束：过关了！'), `banner: ${await banner(phone)}`);
      const saved = await phone.page.evaluate(() => FS.analyzePath('/data/Save/catseesaw.json').exists ||
                                                    FS.analyzePath('/data/Replays').exists);
      expect(!saved, 'the replay wrote into the player\'s data folder');
      expect(phone.errors.length === 0, phone.errors.join('; '));
    } finally {
      await phone.close();
    }
  });

  await check('a damaged link is refused with a notice, and the game starts', async () => {
    const phone = await Phone.open({ dpr: 1, fast: true });
    try {
      const good = link(Buffer.from('CATREPLAY\x01 and then nothing that reads'));
      await phone.goto(`${url}?trace=1&clock=sim#replay=${good}`);
      // The refusal is a console error by design, so wait without waitTrace (which stops at one).
      for (const t0 = Date.now(); !phone.traces.some((t) => t.ev === 'scene');) {
        if (Date.now() - t0 > 60000) throw new Error('no scene began after the refusal');
        await new Promise((r) => setTimeout(r, 50));
      }
      expect((await banner(phone)).includes('这个回放无法播放'), `banner: ${await banner(phone)}`);
      const refusals = phone.errors.filter((e) => e.includes('replay:'));
      expect(refusals.length === 1, phone.errors.join('; '));
    } finally {
      await phone.close();
    }
  });
} finally {
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}
process.exit(failures() ? 1 : 0);
