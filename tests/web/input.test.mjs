// Real key presses and touches from the browser reach the game as a player plays it (no script):
// in the pickup yard the follow camera keeps the car in place on screen, so the yard moves past
// it only while the page holds the throttle; the opponent starts behind, out of the picture.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';

import { canvasPicture, difference, openGame, startBrowser } from './browser.mjs';

const width = 960, height = 540;
// The on-screen throttle, bottom right of the 1280 × 720 layout.
const throttle = { x: (1186 / 1280) * width, y: (586 / 720) * height };

const ways = [
  { by: 'nothing held', name: 'undriven', touch: false, hold: async () => {}, drives: false },
  { by: 'the up arrow held', name: 'driven-by-key', touch: false,
    hold: (page) => page.keyboard.down('ArrowUp'), drives: true },
  { by: 'a thumb on the on-screen throttle', name: 'driven-by-touch', touch: true,
    hold: (page) => page.touchscreen.touchStart(throttle.x, throttle.y), drives: true },
];

/// Waits until the game has run `count` frames after `from` (by default, from now).
async function framesPass(page, count, from) {
  const start = from ?? await page.evaluate(() => window.Module.crumpleFrames ?? 0);
  await page.waitForFunction((until) => (window.Module.crumpleFrames ?? 0) >= until,
                             { timeout: 120_000, polling: 20 }, start + count);
}

/// Notes the game's frame when the page next hears a key or a touch (or is told nothing comes),
/// so that the browser's delay in delivering them is not counted in the frames driven.
function listenForInput(page) {
  return page.evaluate(() => {
    window.crumpleInputFrame = new Promise((resolve) => {
      const heard = () => resolve(window.Module.crumpleFrames);
      for (const type of ['keydown', 'touchstart']) addEventListener(type, heard, { capture: true, once: true });
      window.crumpleNoInput = heard;
    });
  });
}

describe('driving from the page', () => {
  let session;
  before(async () => { session = await startBrowser({ width, height }); });
  afterEach(async () => { await session?.closePages(); });
  after(async () => { await session?.close(); });

  for (const { by, name, touch, hold, drives } of ways) {
    it(`${drives ? 'drives' : 'stays put'} with ${by}`, async () => {
      const page = await session.newPage();
      await page.setViewport({ width, height, hasTouch: touch, isMobile: touch, isLandscape: true });
      const { problems } = await openGame(session, '?scene=PickupYard&seed=1', { page });
      // Once the car has settled on its wheels and the camera behind it.
      await framesPass(page, 20);
      const standing = await canvasPicture(page, `${name}-before.png`);
      await listenForInput(page);
      await hold(page);
      if (!drives) await page.evaluate(() => window.crumpleNoInput());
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
