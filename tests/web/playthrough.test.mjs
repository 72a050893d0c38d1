// The scripted playthroughs, played inside the page as fast as the browser draws, each reporting
// how it ended through the page.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';

import {
  canvasPicture, exitCode, gameLog, heldPicture, openGame, saveGameScreenshots, scriptQuery, share, startBrowser,
} from './browser.mjs';

// The ones the desktop plays too, with the same seeds, scenes and ad settings.
const playthroughs = [
  { name: 'WholeGame', seed: 5, scene: 'Logo', shots: ['logo.png', 'garage.png', 'pause.png', 'win.png', 'garage-after-win.png'] },
  { name: 'PickupsAndWeapons', seed: 1, scene: 'PickupYard', ads: ['all.videoLength=1'], shots: ['mine-blast.png', 'beam.png'] },
  { name: 'TouchDrive', seed: 1, scene: 'Arena', shots: ['touch-after-hit.png'] },
];

// The controls' translucent dark panels dim the sand under them and take most of its colour.
const panel = (r, g, b) => r < 165 && r - b < 62;
const white = (r, g, b) => r > 220 && g > 220 && b > 220;

describe('scripted playthroughs in the browser', () => {
  let session;
  // The size the desktop plays them at: their taps and drags are in its pixels.
  before(async () => { session = await startBrowser({ width: 1280, height: 720 }); });
  afterEach(async () => { await session?.closePages(); });
  after(async () => { await session?.close(); });

  for (const { name, shots, ...options } of playthroughs) {
    it(`${name} passes every step`, async () => {
      const { page, problems } = await openGame(session, scriptQuery(name, options));
      const code = await exitCode(page, 240);
      const log = await gameLog(page);
      assert.equal(code, 0, log.slice(-20).join('\n'));
      assert.ok(log.some((line) => /\.script: (every step|\d+ steps) passed/.test(line)), log.slice(-5).join('\n'));
      // The game's own pictures of its steps, read back from WebGL, and the page's last frame.
      const saved = await saveGameScreenshots(page, name);
      for (const shot of shots) assert.ok(saved.includes(shot), `${shot} among ${saved.join(' ')}`);
      await canvasPicture(page, `${name}-end.png`);
      assert.deepEqual(problems, []);
    });
  }

  it('shows the arena with the on-screen touch controls', async () => {
    const { page, problems } = await openGame(session, scriptQuery('TouchControlsShown', { seed: 3, scene: 'Arena' }),
                                              { holdAt: 'touch-controls.png' });
    const picture = await heldPicture(page, 'arena-touch-controls.png');
    // The steering buttons bottom left and the pedals bottom right: dark glass with white icons.
    for (const [what, region] of [['left', [0.02, 0.78, 0.12, 0.96]], ['right', [0.14, 0.78, 0.25, 0.96]],
                                  ['brake', [0.75, 0.78, 0.86, 0.96]], ['gas', [0.87, 0.67, 0.98, 0.96]]]) {
      assert.ok(share(picture, region, panel) > 0.5, `${what} is a panel`);
      assert.ok(share(picture, region, white) > 0.01, `${what} has its white mark`);
    }
    assert.equal(await exitCode(page, 240), 0);
    assert.deepEqual(problems, []);
  });
});
