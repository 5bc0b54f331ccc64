// Replays across builds, in headless Chromium as a touch phone:
//  - a native visit with a retry and a revive plays to the same end in the page; an attempt
//    after a retry in the page, on its real clock, verifies natively, headless and in the
//    window's loop;
//  - an attempt played in the page by the browser tests' finger (page touches, real pixels) is
//    taken from the page's data folder and verifies with the native runner's --verify; the
//    result panel's share button makes a link of it, and the link plays it to the same end;
//  - an attempt recorded by the native runner, opened as a #replay= link, plays to the same
//    end in the page, under its banner, and leaves the player's data folder without a save;
//    the banner's 我也来玩第N关 then opens that level at once;
//  - that invitation opens the player's own game only at the player's level, else a trial
//    that never touches the player's save;
//  - a damaged link (a record that does not read, of another version or cut short, a link cut
//    short or not base64url, a deflate bomb) is refused with a Chinese notice and the game
//    starts as usual.
//   node replays.mjs SITE_DIR NATIVE_BINARY
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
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
      await friend.goto(shared.url.replace(/^[^#]*#/, `${url}?trace=1&clock=sim#`));
      const got = await friend.waitTrace('the shared replay\'s end', (t) => t.ev === 'replayEnd', 480000);
      expect(got.outcome === shared.outcome, `the link: ${got.outcome}; native: ${shared.outcome}`);
      expect(friend.errors.length === 0, friend.errors.join('; '));
    } finally {
      await friend.close();
    }
  });

  // A retry and a revive: the record holds its whole visit, and the page plays it to the end
  // of the revived attempt as the native runner does, the video's reward raised from the record.
  await check('a native attempt after a retry and a revive plays to the same end in the page', async () => {
    const data = join(tmp, 'again');
    mkdirSync(join(data, 'Save'), { recursive: true });
    writeFileSync(join(data, 'Save/catseesaw.json'),
                  readFileSync(join(repo, 'docs/make/saves/level13.json'), 'utf8').replace('"level": 13,', '"level": 12,'));
    const script = join(tmp, 'again.jsonl');
    writeFileSync(script, ['{"t":36,"tap":"ReplayButton"}', '{"t":72,"tap":"ReviveButton"}',
                           '{"t":76,"ad":"complete"}'].join('\n') + '\n');
    execFileSync(bin, ['--headless', '--scene', 'Play', '--seed', '1', '--seconds', '200', '--data-dir', data,
                       '--script', script], { stdio: 'ignore' });
    const file = join(data, 'Replays', 'attempt-00000002.replay');
    const want = execFileSync(bin, ['--headless', '--replay', file, '--verify'], { encoding: 'utf8' })
      .replace(/^replay: /, '').replace(/ \(as recorded\)\n$/, '');
    const phone = await Phone.open({ dpr: 1, fast: true });
    try {
      await phone.goto(`${url}?trace=1&clock=sim#replay=${link(readFileSync(file))}`);
      const got = await phone.waitTrace('the replay\'s end', (t) => t.ev === 'replayEnd', 480000);
      expect(got.outcome === want, `the page: ${got.outcome}; native: ${want}`);
      const levels = phone.traces.filter((t) => t.ev === 'level' && t.frame <= got.frame).length;
      const rewards = phone.traces.filter((t) => t.ev === 'GetAdnReward' && t.frame <= got.frame).length;
      expect(levels === 3 && rewards === 1, `${levels} level starts and ${rewards} rewards before the end, not 3 and 1`);
      expect(phone.errors.length === 0, phone.errors.join('; '));
    } finally {
      await phone.close();
    }
  });

  // The other way, on the page's real clock (frames as long as the browser made them): the first
  // attempt left to fail, a real tap on 重新开始, the second played by the finger. Its record
  // verifies natively, and plays to the same end in the native window's own loop.
  await check('an attempt after a retry in the page verifies natively, headless and in the window', async () => {
    const phone = await Phone.open({ dpr: 1 });
    let file = null, end = null;
    try {
      await installScript(phone.page);
      await phone.page.addInitScript(() => { window.catsFingerRests = true; });
      await phone.goto(url + '?trace=1&seed=3&scene=Play&player=1&dpr=1');
      await phone.waitTrace('the first attempt\'s fail', (t) => t.ev === 'fail' && t.level === 1, 240000);
      for (const t0 = Date.now(); !(await phone.objectPoint('ReplayButton'));) {
        expect(Date.now() - t0 < 30000, 'no 重新开始 on the fail panel');
        await phone.frames(5);
      }
      await phone.frames(60);  // the panel's buttons take touches after a moment
      const before = phone.traces.length;
      await phone.tap('ReplayButton');
      await phone.waitTrace('the second attempt', (t) => t.ev === 'level' && phone.traces.indexOf(t) >= before, 30000);
      await phone.page.evaluate(() => { window.catsFingerRests = false; });
      end = await phone.waitTrace('the second attempt\'s end',
                                  (t) => (t.ev === 'pass' || t.ev === 'fail') && phone.traces.indexOf(t) >= before, 480000);
      await phone.frames(2);
      const bytes = await phone.page.evaluate(() => Array.from(FS.readFile('/data/Replays/attempt-00000001.replay')));
      file = join(tmp, 'retried.replay');
      writeFileSync(file, Buffer.from(bytes));
      expect(phone.errors.length === 0, phone.errors.join('; '));
    } finally {
      await phone.close();
    }
    const r = spawnSync(bin, ['--headless', '--replay', file, '--verify'], { encoding: 'utf8' });
    expect(r.status === 0, `--verify exit ${r.status}: ${r.stdout}${r.stderr}`);
    expect(r.stdout.startsWith(`replay: ${end.ev === 'pass' ? 'passed' : 'failed'}, `), r.stdout);
    const w = spawnSync(bin, ['--replay', file, '--verify', '--replay-speed', '16'],
                        { encoding: 'utf8', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
    expect(w.status === 0 && w.stdout === r.stdout, `the window: exit ${w.status}: ${w.stdout}${w.stderr}`);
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
      // On the page's real clock, and a screen as fast as the browser goes: the attempt plays
      // at its recorded pace, and the viewer's finger dragging over the plank is not its touch.
      await phone.goto(`${url}?trace=1#replay=${link(readFileSync(file))}`);
      expect((await banner(phone)).includes('正在播放回放'), 'no replay banner');
      await phone.waitTrace('the replay\'s level', (t) => t.ev === 'level', 60000);
      const began = Date.now();
      const a = await phone.worldPoint(3, -2);
      await phone.touch('touchStart', a.x, a.y);
      for (let i = 1; i <= 20; i++) {
        await phone.touch('touchMove', a.x, a.y - 8 * i);
        await phone.frames(1);
      }
      await phone.touch('touchEnd', a.x, a.y - 160);
      const got = await phone.waitTrace('the replay\'s end', (t) => t.ev === 'replayEnd', 480000);
      expect(got.outcome === want, `the page: ${got.outcome}; native: ${want}`);
      const took = (Date.now() - began) / 1000;
      expect(took >= got.rt - 1, `${got.rt} s of attempt played in ${took.toFixed(1)} s`);
      await phone.frames(2);
      expect((await banner(phone)).includes('回放结束：过关了！'), `banner: ${await banner(phone)}`);
      const saved = await phone.page.evaluate(() => FS.analyzePath('/data/Save/catseesaw.json').exists ||
                                                    FS.analyzePath('/data/Replays').exists);
      expect(!saved, 'the replay wrote into the player\'s data folder');
      expect(phone.errors.length === 0, phone.errors.join('; '));
      // Its end offers that level; a new player is at level 1, so it is the player's own game.
      expect((await banner(phone)).includes('我也来玩第1关'), `banner: ${await banner(phone)}`);
      phone.traces = [];
      await phone.page.click('#cats-replay-banner a');
      const begun = await phone.waitTrace('level 1 from the banner', (t) => t.ev === 'level', 60000);
      expect(begun.level === 1 && begun.mode === 'normal', JSON.stringify(begun));
      const where = await phone.page.evaluate(() => location.search + location.hash);
      expect(where === '?trace=1', `the address after the invitation: ${where}`);
      expect(!(await banner(phone)), `a banner in the player's own game: ${await banner(phone)}`);
      expect(phone.errors.length === 0, phone.errors.join('; '));
    } finally {
      await phone.close();
    }
  });

  // The level a replay's end offers, from every place a player may be: the player's own game
  // where the level rules would open that level now, else a trial that stores nothing. A tap
  // on the speed button saves, and the save's path tells which data folder the level plays in.
  await check('我也来玩第N关: the own game at the player\'s level, else a trial that stores nothing', async () => {
    const save = (level, more = {}) => {
      const s = JSON.parse(readFileSync(join(repo, 'docs/make/saves/level12.json'), 'utf8'));
      return JSON.stringify(Object.assign(s, { level }, more), null, 4);
    };
    const cases = [
      { what: 'a new player invited to level 12', save: null, play: '12', own: false },
      { what: 'a player at level 12, back from the endless mode', play: '12', own: true,
        save: save(12, { mode: true, unlockedhome: 20 }) },
      { what: 'a player at level 20 invited to level 12', save: save(20), play: '12', own: false },
      { what: 'a player without the endless mode invited to it', save: save(20), play: 'endless', own: false },
    ];
    for (const c of cases) {
      const phone = await Phone.open({ dpr: 1, fast: true });
      try {
        if (c.save) await phone.page.addInitScript((s) => { window.catsHooks = { catsSave: s }; }, c.save);
        await phone.goto(`${url}?trace=1&clock=sim&play=${c.play}`);
        const begun = await phone.waitTrace(`${c.what}: the level`, (t) => t.ev === 'level', 60000);
        const endless = c.play === 'endless';
        expect(begun.mode === (endless ? 'endless' : 'normal') && (endless || begun.level === Number(c.play)),
               `${c.what}: ${JSON.stringify(begun)}`);
        const text = await banner(phone);
        expect(c.own ? !text : text.includes('不计入你的进度') && text.includes('回到我的游戏'),
               `${c.what}: banner '${text}'`);
        const where = await phone.page.evaluate(() => location.search);
        expect(where === '?trace=1&clock=sim', `${c.what}: the address keeps ?play: ${where}`);
        await phone.frames(30);
        await phone.tap('SpeedButton');
        const wrote = await phone.waitTrace(`${c.what}: a save`, (t) => t.ev === 'save', 30000);
        const folder = c.own ? '/data/' : '/trial-data/';
        expect(wrote.path.startsWith(folder), `${c.what}: saved to ${wrote.path}, not in ${folder}`);
        const kept = await phone.page.evaluate(() => FS.analyzePath('/data/Save/catseesaw.json').exists
          ? JSON.parse(new TextDecoder().decode(FS.readFile('/data/Save/catseesaw.json'))) : null);
        if (c.own) {
          // The title's button would have set the mode just so; the tap set the speed.
          expect(kept && kept.mode === false && kept.level === 12 && kept.unlockedhome === 20 && kept.interval !== 1.8,
                 `${c.what}: the player's save ${JSON.stringify(kept)}`);
        } else {
          expect(JSON.stringify(kept) === JSON.stringify(c.save && JSON.parse(c.save)),
                 `${c.what}: the player's save became ${JSON.stringify(kept)}`);
        }
        expect(phone.errors.length === 0, `${c.what}: ${phone.errors.join('; ')}`);
      } finally {
        await phone.close();
      }
    }
  });

  await check('a damaged link is refused with a notice, and the game starts', async () => {
    const data = join(tmp, 'whole');
    execFileSync(bin, ['--headless', '--scene', 'Play', '--seed', '1', '--seconds', '30', '--data-dir', data],
                 { stdio: 'ignore' });
    const whole = readFileSync(join(data, 'Replays', readdirSync(join(data, 'Replays'))[0]));
    const other = Buffer.from(whole);
    other[9] = 7;  // the format version
    const cases = [
      ['a record that does not read', link(Buffer.from('CATREPLAY\x01 and then nothing that reads'))],
      ['another format version', link(other)],
      ['a record cut short', link(whole.subarray(0, whole.length - 9))],
      ['a link cut short', link(whole).slice(0, 40)],
      ['not base64url', '%3Cscript%3E!!'],
      ['five megabytes of zeros', link(Buffer.alloc(5 << 20))],
    ];
    for (const [what, text] of cases) {
      const phone = await Phone.open({ dpr: 1, fast: true });
      try {
        await phone.goto(`${url}?trace=1&clock=sim#replay=${text}`);
        // The refusal is a console error by design, so wait without waitTrace (which stops at one).
        for (const t0 = Date.now(); !phone.traces.some((t) => t.ev === 'scene');) {
          if (Date.now() - t0 > 60000) throw new Error(`${what}: no scene began after the refusal`);
          await new Promise((r) => setTimeout(r, 50));
        }
        const first = phone.traces.find((t) => t.ev === 'scene');
        expect(first.name !== 'Play', `${what}: the game began in ${first.name}, not as usual`);
        expect((await banner(phone)).includes('这个回放无法播放'), `${what}: banner '${await banner(phone)}'`);
        const refusals = phone.errors.filter((e) => e.includes('replay:'));
        expect(refusals.length === 1 && refusals.length === phone.errors.length, `${what}: ${phone.errors.join('; ')}`);
      } finally {
        await phone.close();
      }
    }
  });
} finally {
  server.close();
  rmSync(tmp, { recursive: true, force: true });
}
process.exit(failures() ? 1 : 0);
