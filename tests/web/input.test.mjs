// Real key presses, touches and a pad through the Gamepad API reach the game as a player plays it
// (no script): in the pickup yard the follow camera keeps the car in place on screen, so the yard
// moves past it only while the page holds the throttle; the opponent starts behind, out of view.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';

import { canvasPicture, difference, openGame, startBrowser } from './browser.mjs';

const width = 960, height = 540;
// The on-screen throttle, bottom right of the 1280 × 720 layout.
const throttle = { x: (1186 / 1280) * width, y: (586 / 720) * height };

/// A standard-layout pad the page's Gamepad API reports from the start, with nothing pressed;
/// `window.testPad.press(index)` holds a button (the right trigger is 7).
function plugInPad() {
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    press(index) {
      this.buttons[index] = { pressed: true, touched: true, value: 1 };
      this.timestamp = performance.now();  // SDL reads a pad again only when its time moves on
    },
  };
  window.testPad = pad;
  Object.defineProperty(navigator, 'getGamepads', { configurable: true, value: () => [pad, null, null, null] });
}

const ways = [
  { by: 'nothing held', name: 'undriven', touch: false, hold: async () => {}, drives: false },
  { by: 'the up arrow held', name: 'driven-by-key', touch: false,
    hold: (page) => page.keyboard.down('ArrowUp'), drives: true },
  { by: 'a thumb on the on-screen throttle', name: 'driven-by-touch', touch: true,
    hold: (page) => page.touchscreen.touchStart(throttle.x, throttle.y), drives: true },
  { by: 'a pad\'s right trigger held', name: 'driven-by-pad', touch: false, pad: true,
    hold: (page) => page.evaluate(() => window.testPad.press(7)), drives: true },
];

/// Waits until the game has run `count` frames after `from` (by default, from now).
async function framesPass(page, count, from) {
  const start = from ?? await page.evaluate(() => window.Module.crumpleFrames ?? 0);
  await page.waitForFunction((until) => (window.Module.crumpleFrames ?? 0) >= until,
                             { timeout: 120_000, polling: 20 }, start + count);
}

/// Notes the game's frame when the page next hears a key or a touch (or is told of a pad's or of
/// nothing),
/// so that the browser's delay in delivering them is not counted in the frames driven.
function listenForInput(page) {
  return page.evaluate(() => {
    window.crumpleInputFrame = new Promise((resolve) => {
      const heard = () => resolve(window.Module.crumpleFrames);
      for (const type of ['keydown', 'touchstart']) addEventListener(type, heard, { capture: true, once: true });
      window.crumpleInputNow = heard;
    });
  });
}

describe('driving from the page', () => {
  let session;
  before(async () => { session = await startBrowser({ width, height }); });
  afterEach(async () => { await session?.closePages(); });
  after(async () => { await session?.close(); });

  for (const { by, name, touch, pad, hold, drives } of ways) {
    it(`${drives ? 'drives' : 'stays put'} with ${by}`, async () => {
      const page = await session.newPage();
      await page.setViewport({ width, height, hasTouch: touch, isMobile: touch, isLandscape: true });
      if (pad) await page.evaluateOnNewDocument(plugInPad);
      // A sixtieth of a second of game per frame: a busy machine's long frames would otherwise
      // give the opponents time to reach the standing car.
      const { problems } = await openGame(session, '?scene=PickupYard&seed=1&frameTime=0.016667', {
        page,
      });
      // Once the car has settled on its wheels and the camera behind it: a second and a half of
      // game time at a sixtieth of a second per frame.
      await framesPass(page, 90);
      const standing = await canvasPicture(page, `${name}-before.png`);
      await listenForInput(page);
      await hold(page);
      if (!drives || pad) await page.evaluate(() => window.crumpleInputNow());
      await framesPass(page, 50, await page.evaluate(() => window.crumpleInputFrame));
      const moved = difference(standing, await canvasPicture(page, `${name}-after.png`));
      const changed = `${Math.round(moved * 100)} % of the picture changed`;
      // Measured: a sixth to a fifth of the picture driven (with the machine busy or not), one
      // pixel in a hundred standing.
      if (drives) assert.ok(moved > 0.08, changed);
      else assert.ok(moved < 0.04, changed);
      assert.deepEqual(problems, []);
    });
  }
});
