// The game in the page as a player first sees it: the logo, then the garage with its interface.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';

import {
  canvasPicture, openGame, share, startBrowser, waitForPicture, waitForStart,
} from './browser.mjs';

const orange = (r, g, b) => r > 200 && g > 80 && g < 160 && b < 70;
const white = (r, g, b) => r > 220 && g > 220 && b > 220;
const yellow = (r, g, b) => r > 200 && g > 170 && b < 90;
const floorGrey = (r, g, b) => Math.abs(r - g) < 20 && b >= g && r > 80 && r < 200;
const darkPanel = (r, g, b) => r < 70 && g < 70 && b < 80;

/// The garage as drawn at 1280 × 720 and scaled: the orange play button bottom right, the white
/// title top left, the grey turntable with its yellow ring in the middle.
function looksLikeTheGarage(picture) {
  return share(picture, [0.81, 0.85, 0.97, 0.95], orange) > 0.5 &&
         share(picture, [0.02, 0.04, 0.14, 0.1], white) > 0.1 &&
         share(picture, [0.3, 0.82, 0.7, 0.95], floorGrey) > 0.5 &&
         share(picture, [0, 0.2, 1, 1], yellow) > 0.01;
}

describe('the garage in the browser', () => {
  let session;
  before(async () => { session = await startBrowser({ width: 960, height: 540 }); });
  afterEach(async () => { await session?.closePages(); });
  after(async () => { await session?.close(); });

  it('loads with no errors, draws the garage with its interface after the logo, rates in a new tab and has no quit, with no gap for it', async () => {
    const { page, problems } = await openGame(session);
    await waitForStart(page);
    const picture = await waitForPicture(page, 'garage.png', looksLikeTheGarage, 90);
    assert.equal(picture.width, 960);
    assert.deepEqual(problems, []);
    assert.equal(await page.evaluate(() => window.crumpleExit), undefined, 'the game plays on');

    // A real tap on "Rate" opens the store in a new tab. A page has no "Quit", so the row of small
    // buttons under the car's card closes up: in the 1280 × 720 layout Rate stands at the card's
    // right edge, where the desktop has Quit.
    const opened = session.browser.waitForTarget(
      (target) => /^https?:\/\//.test(target.url()) && !target.url().startsWith(session.url), { timeout: 30_000 });
    await page.mouse.click((1208 / 1280) * 960, (492 / 720) * 540);
    const store = await opened;
    assert.equal(new URL(store.url()).protocol, 'https:', store.url());
    assert.equal(new URL(page.url()).pathname, '/crumple.html', 'the game stays in its own tab');
    await (await store.page())?.close();

    // Where the desktop's row begins, with its settings button, the page shows the garage behind.
    // That may be its dark backdrop, as the turntable's camera swings, but never white letters on
    // it. Read from a picture taken now: the first one may still be fading in from the logo, when
    // the whole garage is dark.
    const shown = await canvasPicture(page, 'garage-shown.png');
    const looksLikeAButton = (area) =>
      share(shown, area, darkPanel) > 0.4 && share(shown, area, white) > 0.02;
    assert.ok(looksLikeAButton([1160 / 1280, 464 / 720, 1256 / 1280, 520 / 720]), 'Rate is at the end of the row');
    assert.ok(!looksLikeAButton([992 / 1280, 464 / 720, 1048 / 1280, 520 / 720]), 'the row has no gap for Quit');
  });

  it('fills the window at the device\'s pixel ratio, and follows it when it changes', async () => {
    const page = await session.newPage();
    const cases = [
      { width: 800, height: 400, deviceScaleFactor: 2 },
      { width: 640, height: 360, deviceScaleFactor: 3 },
      { width: 900, height: 500, deviceScaleFactor: 1 },
    ];
    await page.setViewport(cases[0]);
    await openGame(session, '', { page });
    await waitForStart(page);
    for (const viewport of cases) {
      await page.setViewport(viewport);
      await page.waitForFunction(({ width, height, deviceScaleFactor: ratio }) => {
        const canvas = document.getElementById('canvas');
        return canvas.clientWidth === width && canvas.clientHeight === height &&
               canvas.width === width * ratio && canvas.height === height * ratio;
      }, { timeout: 20_000, polling: 100 }, viewport);
    }
    await page.close();
  });
});
