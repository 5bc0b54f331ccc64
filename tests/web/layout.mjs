// The web build on every phone shape it is laid out for, in headless Chromium as a touch phone:
// from a 360 x 640 phone to a 3:4 tablet, a notched phone (insets 47 top, 34 bottom) and a phone
// held sideways. Every control of the title, the home scene, the level and the result panel
// lies inside the visible area below the insets and answers a tap (at its centre, or on the
// word under its icon); sideways the game plays in a portrait frame in the middle, a finger
// beside it does nothing, and a word asks to turn the phone. No console error anywhere.
//   node layout.mjs [SITE_DIR]   (default build-web/site); exit 0 when every check passes.
// CATS_WEB_SHOTS=DIR writes DIR/screens/<shape>-play.png and <shape>-fail.png for the shapes
// that have a picture name (docs/screens/ comes from CATS_WEB_SHOTS=docs).
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Phone } from './phone.mjs';
import { check, expect, failures } from './check.mjs';
import { start } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.argv[2] || join(here, '../../build-web/site'));

const SHAPES = [
  { name: '360x640', w: 360, h: 640, shot: 'small-360x640' },
  { name: '390x664 (browser bars)', w: 390, h: 664 },
  { name: '412x839', w: 412, h: 839 },
  { name: '390x844 notched', w: 390, h: 844, top: 47, bottom: 34, shot: 'notched-390x844' },
  { name: '430x932', w: 430, h: 932 },
  { name: '820x1180 tablet', w: 820, h: 1180, shot: 'tablet-820x1180' },
  { name: '844x390 sideways', w: 844, h: 390, shot: 'sideways-844x390' },
];

async function shot(phone, file) {
  const dir = process.env.CATS_WEB_SHOTS;
  if (!dir) return;
  mkdirSync(resolve(dir, 'screens'), { recursive: true });
  // A big canvas on a software GPU with frames as fast as they go: the page is slow to still.
  await phone.page.screenshot({ path: resolve(dir, 'screens', file), scale: 'css', timeout: 180000 });
}

// A phone of the shape, its insets set the way a notched phone's browser reports them.
async function open(shape) {
  const phone = await Phone.open({ dpr: 2, fast: true });
  await phone.page.setViewportSize({ width: shape.w, height: shape.h });
  if (shape.top || shape.bottom) {
    const s = await phone.cdp();
    const top = shape.top || 0, bottom = shape.bottom || 0;
    await s.send('Emulation.setSafeAreaInsetsOverride', {
      insets: { top, topMax: top, bottom, bottomMax: bottom, left: 0, leftMax: 0, right: 0, rightMax: 0 },
    });
  }
  return phone;
}

// The portrait frame the game draws in, in CSS pixels: the whole width up to 3:4.
function frameOf(shape) {
  const w = Math.min(shape.w, Math.floor(shape.h * 0.75));
  return { left: (shape.w - w) / 2, right: (shape.w + w) / 2 };
}

// Each named object's tap point lies inside the frame and between the insets.
async function expectVisible(phone, shape, names) {
  const f = frameOf(shape);
  const top = shape.top || 0, bottom = shape.h - (shape.bottom || 0);
  for (const n of names) {
    const p = await phone.objectPoint(n);
    expect(p, `${n} is not in the scene`);
    expect(p.x > f.left && p.x < f.right && p.y > top && p.y < bottom,
           `${n} at (${p.x.toFixed(0)}, ${p.y.toFixed(0)}) lies outside the visible area ` +
           `x ${f.left}..${f.right}, y ${top}..${bottom}`);
  }
}

// Waits for a scene change after `frame` (the trace's frame count).
async function lastFrame(phone) {
  return phone.traces.length ? phone.traces[phone.traces.length - 1].frame || 0 : 0;
}
async function sceneAfter(phone, name, frame) {
  await phone.waitTrace(`scene ${name}`, (t) => t.ev === 'scene' && t.name === name && t.frame > frame, 30000);
}

const { server, url } = await start(site, 0);
console.log(`layout tests: ${site} on ${url}`);

// CATS_LAYOUT_ONLY=TEXT runs only the shapes whose name holds TEXT (while working on one).
const only = process.env.CATS_LAYOUT_ONLY;
for (const shape of SHAPES.filter((s) => !only || s.name.includes(only))) {
  await check(`${shape.name}: title, level, home and result panel fit and take taps`, async () => {
    const phone = await open(shape);
    try {
      await phone.goto(url + '?trace=1&fastboot=1&clock=sim&seed=1&dpr=1');
      await phone.scene('Start', 60000);
      await phone.frames(20);
      const insets = await phone.page.evaluate(() => window.Module.catsInsets);
      expect(insets[0] === (shape.top || 0) && insets[1] === (shape.bottom || 0),
             `the page measured insets ${insets}, not ${shape.top || 0} top, ${shape.bottom || 0} bottom`);
      await expectVisible(phone, shape, ['PlayButton', 'PlayButtonLabel', 'HomeButton', 'HomeButtonLabel']);
      if (shape.w > shape.h) {
        // Sideways: a finger beside the frame does nothing, and a word asks to turn the phone.
        const hint = await phone.page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
        expect(hint === 'block', `the hint to turn the phone is ${hint}`);
        // It stands in the bar beside the frame, over none of the game.
        const box = await phone.page.evaluate(() => {
          const r = document.getElementById('turn').getBoundingClientRect();
          return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        });
        expect(box.left >= 0 && box.right <= frameOf(shape).left && box.top >= 0 && box.bottom <= shape.h,
               `the hint lies at ${JSON.stringify(box)}, the frame from ${frameOf(shape).left}`);
        const p = await phone.objectPoint('PlayButton');
        const before = await lastFrame(phone);
        await phone.page.touchscreen.tap(frameOf(shape).left / 2, p.y);
        await phone.frames(20);
        expect(!phone.traces.some((t) => t.ev === 'scene' && t.frame > before), 'a tap beside the frame changed the scene');
      }
      // The word under 开始闯关 takes the tap.
      let f = await lastFrame(phone);
      await phone.tap('PlayButtonLabel');
      await sceneAfter(phone, 'Play', f);
      await phone.waitTrace('level 1', (t) => t.ev === 'level' && t.level === 1, 30000);
      await phone.frames(30);
      await expectVisible(phone, shape, ['BackButton', 'PauseButton', 'SpeedButton', 'ScoreText', 'AimText',
                                         'PreviewBox0', 'PreviewBox2', 'FailZoneMark']);
      if (shape.shot) await shot(phone, `${shape.shot}-play.png`);
      // Left alone, the heap fills the fail zone: the fail side of the result panel.
      await phone.waitTrace('the fail of level 1', (t) => t.ev === 'fail' && t.level === 1, 240000);
      await phone.frames(150);  // its buttons come after their wait
      await expectVisible(phone, shape, ['ResultPanel', 'ReplayButton', 'ReviveButton']);
      if (shape.shot) await shot(phone, `${shape.shot}-fail.png`);
      f = await lastFrame(phone);
      await phone.tap('ReplayButton');
      await phone.waitTrace('level 1 again', (t) => t.ev === 'level' && t.level === 1 && t.frame > f, 30000);
      await phone.frames(60);
      // The back button of the top row leads to the title; the home button to the home scene.
      f = await lastFrame(phone);
      await phone.tap('BackButton');
      await sceneAfter(phone, 'Start', f);
      await phone.frames(20);
      f = await lastFrame(phone);
      await phone.tap('HomeButton');
      await sceneAfter(phone, 'Home', f);
      await phone.frames(20);
      await expectVisible(phone, shape, ['BackButton', 'TabHome', 'TabHomeLabel', 'TabCopyright', 'TabCopyrightLabel']);
      // The word under the 关于 tab opens its panel.
      await phone.tap('TabCopyrightLabel');
      await phone.frames(10);
      expect(await phone.objectPoint('CopyrightTitle'), 'a tap on 关于 did not open its panel');
      expect(phone.errors.length === 0, phone.errors.join('; '));
    } finally {
      await phone.close();
    }
  });
}

// The game measures the page only when the browser says it changed shape: a phone turned in
// the middle of play must still get a canvas of the new size and controls inside it.
const TURNED = 'a phone turned on the title and back in the level: the canvas refits each time';
if (!only || TURNED.includes(only)) await check(TURNED, async () => {
  const tall = { w: 390, h: 844 }, wide = { w: 844, h: 390 };
  const phone = await open(tall);
  try {
    await phone.goto(url + '?trace=1&fastboot=1&clock=sim&seed=1&dpr=1');
    await phone.scene('Start', 60000);
    await phone.frames(20);
    const canvasIs = async (shape, when) => {
      const size = await phone.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      expect(size[0] === shape.w && size[1] === shape.h,
             `${when}: the canvas is ${size[0]} x ${size[1]}, not ${shape.w} x ${shape.h}`);
    };
    await phone.page.setViewportSize({ width: wide.w, height: wide.h });
    await phone.frames(10);
    await canvasIs(wide, 'turned sideways');
    await expectVisible(phone, wide, ['PlayButton', 'PlayButtonLabel', 'HomeButton']);
    const f = await lastFrame(phone);
    await phone.tap('PlayButton');
    await sceneAfter(phone, 'Play', f);
    await phone.frames(30);
    await phone.page.setViewportSize({ width: tall.w, height: tall.h });
    await phone.frames(10);
    await canvasIs(tall, 'turned back upright');
    await expectVisible(phone, tall, ['BackButton', 'PauseButton', 'SpeedButton', 'ScoreText', 'FailZoneMark']);
    expect(phone.errors.length === 0, phone.errors.join('; '));
  } finally {
    await phone.close();
  }
});

server.close();
console.log(failures() ? `${failures()} layout check(s) failed` : 'all layout checks passed');
process.exit(failures() ? 1 : 0);
