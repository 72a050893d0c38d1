// Real key presses and touches from the browser reach the game: a script that leaves the driving
// to the player passes only while the page holds the throttle down.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';

import { exitCode, gameLog, openGame, scriptQuery, startBrowser } from './browser.mjs';

const width = 960, height = 540;
// The on-screen throttle, bottom right of the 1280 × 720 layout.
const throttle = { x: (1186 / 1280) * width, y: (586 / 720) * height };

const ways = [
  { by: 'nothing held', touch: false, hold: async () => {}, passes: false },
  { by: 'the up arrow held', touch: false, hold: (page) => page.keyboard.down('ArrowUp'), passes: true },
  { by: 'a thumb on the on-screen throttle', touch: true,
    hold: (page) => page.touchscreen.touchStart(throttle.x, throttle.y), passes: true },
];

describe('driving from the page', () => {
  let session;
  before(async () => { session = await startBrowser({ width, height }); });
  afterEach(async () => { await session?.closePages(); });
  after(async () => { await session?.close(); });

  for (const { by, touch, hold, passes } of ways) {
    it(`${passes ? 'drives' : 'stays put'} with ${by}`, async () => {
      const page = await session.newPage();
      await page.setViewport({ width, height, hasTouch: touch, isMobile: touch, isLandscape: true });
      await openGame(session, scriptQuery('DrivenByThePage', { seed: 1, scene: 'PickupYard', touch }), { page });
      // Held once the game has its window and listens to the page's events.
      await page.waitForFunction(() => (window.Module.crumpleFrames ?? 0) > 0, { timeout: 120_000, polling: 50 });
      await hold(page);
      const code = await exitCode(page, 240);
      assert.equal(code === 0, passes, (await gameLog(page)).slice(-6).join('\n'));
    });
  }
});
