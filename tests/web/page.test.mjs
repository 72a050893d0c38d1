// The page around the game: what it passes to the game, its overlays, sound and hidden tabs.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';

import { openGame, startBrowser, waitForStart } from './browser.mjs';

describe('the page', () => {
  let session;
  before(async () => { session = await startBrowser(); });
  afterEach(async () => { await session?.closePages(); });
  after(async () => { await session?.close(); });

  it('passes the address\'s playthrough, scene, seed and ads to the game and nothing else', async () => {
    const cases = [
      ['', ['play']],
      ['?script=WholeGame&seed=5&scene=Logo', ['play', '--script', '/scripts/WholeGame.script', '--seed', '5', '--scene', 'Logo']],
      ['?script=PickupsAndWeapons.script&scene=PickupYard&ads=all.videoLength%3D1',
       ['play', '--script', '/scripts/PickupsAndWeapons.script', '--scene', 'PickupYard', '--ads', 'all.videoLength=1']],
      ['?seed=-3&scene=..%2Fetc&ads=a%20b&other=1', ['play']],
      ['?touch=1', ['play', '--touch-controls']],
    ];
    for (const [query, expected] of cases) {
      // The arguments are all the page decides; the game is not started for this.
      const page = await session.newPage();
      await page.setRequestInterception(true);
      page.on('request', (request) => (/crumple\.(js|wasm|data)$/.test(request.url()) ? request.abort() : request.continue()));
      await page.goto(`${session.url}crumple.html${query}`, { waitUntil: 'load' });
      assert.deepEqual(await page.evaluate(() => window.Module.arguments), expected, query);
      await page.close();
    }
  });

  it('refuses a playthrough name that is not one, without loading the game', async () => {
    const page = await session.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(`${session.url}crumple.html?script=..%2F..%2Fsecret`, { waitUntil: 'load' });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.problem), 'No such playthrough');
    assert.ok(!asked.includes('/crumple.js'), asked.join(' '));
    await page.close();
  });

  it('says WebGL 2 is missing instead of starting the game', async () => {
    const page = await session.newPage();
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(`${session.url}crumple.html`, { waitUntil: 'load' });
    const shown = await page.evaluate(() => ({
      problem: !document.getElementById('problem').hidden,
      text: document.getElementById('problem-title').textContent,
      loading: !document.getElementById('loading').hidden,
    }));
    assert.deepEqual(shown, { problem: true, text: 'Crumple needs WebGL 2', loading: false });
    assert.ok(!asked.includes('/crumple.wasm') && !asked.includes('/crumple.js'), asked.join(' '));
    await page.close();
  });

  it('asks to turn a phone held upright, and only a phone', async () => {
    const cases = [
      [{ width: 390, height: 844, isMobile: true, hasTouch: true }, true],
      [{ width: 844, height: 390, isMobile: true, hasTouch: true, isLandscape: true }, false],
      [{ width: 600, height: 900 }, false],
    ];
    for (const [viewport, asks] of cases) {
      const { page } = await openGame(session, '', { page: await session.newPage() });
      await page.setViewport(viewport);
      await waitForStart(page);
      const shown = await page.$eval('#turn', (element) => getComputedStyle(element).display !== 'none');
      assert.equal(shown, asks, JSON.stringify(viewport));
      await page.close();
    }
  });

  it('shows the touch controls on a touch screen unless told otherwise', async () => {
    const cases = [[true, '', true], [false, '', false], [true, '?touch=0', false], [false, '?touch=1', true]];
    for (const [touch, query, shows] of cases) {
      const page = await session.newPage();
      await page.setViewport({ width: 960, height: 540, hasTouch: touch, isMobile: touch, isLandscape: true });
      await page.setRequestInterception(true);
      page.on('request', (request) => (/crumple\.(js|wasm|data)$/.test(request.url()) ? request.abort() : request.continue()));
      await page.goto(`${session.url}crumple.html${query}`, { waitUntil: 'load' });
      const args = await page.evaluate(() => window.Module.arguments);
      assert.equal(args.includes('--touch-controls'), shows, `touch ${touch} ${query}`);
      await page.close();
    }
  });

  it('shows the bytes loaded on a slow connection, then the game', async () => {
    const page = await session.newPage();
    // About 4 MB a second: the data package takes a few seconds.
    await page.emulateNetworkConditions({ download: 4_000_000, upload: 1_000_000, latency: 20 });
    await openGame(session, '', { page });
    const seen = [];
    await page.waitForFunction(() => /^Loading \d+\.\d of \d+\.\d MB$/.test(document.getElementById('status').textContent),
                               { timeout: 120_000, polling: 50 });
    seen.push(await page.$eval('#bar', (bar) => Number(bar.getAttribute('aria-valuenow'))));
    const total = await page.$eval('#status', (status) => Number(/of (\d+\.\d) MB/.exec(status.textContent)[1]));
    assert.ok(total > 1, `the data package is ${total} MB`);
    await page.waitForFunction((before) => Number(document.getElementById('bar').getAttribute('aria-valuenow')) > before,
                               { timeout: 120_000, polling: 50 }, seen[0]);
    await waitForStart(page, 240);
    assert.equal(await page.$eval('#loading', (loading) => loading.hidden), true, 'the loading screen gives way to the game');
  });

  it('goes full screen from its button, which then steps aside', async () => {
    const { page } = await openGame(session);
    await waitForStart(page);
    assert.equal(await page.$eval('#fullscreen', (button) => button.hidden), false);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement &&
                               document.getElementById('fullscreen').hidden, { timeout: 20_000 });
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => !document.getElementById('fullscreen').hidden, { timeout: 20_000 });
  });

  it('keeps touches for the game: no scrolling, zooming, selecting or long-press menu', async () => {
    const { page } = await openGame(session);
    const style = await page.evaluate(() => {
      const body = getComputedStyle(document.body);
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      const canvas = document.getElementById('canvas');
      canvas.dispatchEvent(menu);
      return {
        touchAction: getComputedStyle(canvas).touchAction,
        bodyTouchAction: body.touchAction,
        userSelect: body.userSelect,
        overflow: body.overflow,
        menuPrevented: menu.defaultPrevented,
        viewport: document.querySelector('meta[name=viewport]').content,
      };
    });
    assert.deepEqual({ ...style, viewport: undefined }, {
      touchAction: 'none', bodyTouchAction: 'none', userSelect: 'none', overflow: 'hidden',
      menuPrevented: true, viewport: undefined,
    });
    assert.match(style.viewport, /user-scalable=no/);
    assert.match(style.viewport, /viewport-fit=cover/);
    await page.close();
  });

  it('starts sound on the first key, and quiets it while the tab is hidden', async () => {
    const { page } = await openGame(session);
    await waitForStart(page);
    // A phone's browser holds a context made before any gesture suspended, as the game's are;
    // headless Chromium lets it run, so it is held here.
    await page.evaluate(() => {
      window.probeContext = new AudioContext();
      return window.probeContext.suspend();
    });
    assert.equal(await page.evaluate(() => window.probeContext.state), 'suspended');
    await page.keyboard.press('Shift');
    await page.waitForFunction(() => window.probeContext.state === 'running');

    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => window.probeContext.state === 'suspended');
    await setHidden(false);
    await page.waitForFunction(() => window.probeContext.state === 'running');
    await page.close();
  });
});
