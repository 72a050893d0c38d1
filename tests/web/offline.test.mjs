// Installed to a phone's home screen, the game must start with no network after the first visit.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';

import { openGame, startBrowser, waitForStart, webRoot } from './browser.mjs';

describe('offline play', () => {
  let session;
  before(async () => { session = await startBrowser(); });
  afterEach(async () => { await session?.closePages(); });
  after(async () => { await session?.close(); });

  it('is installable: a manifest with its icons, and a service worker', async () => {
    const manifest = JSON.parse(readFileSync(path.join(webRoot, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    const sizes = manifest.icons.map((icon) => icon.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
    const { page } = await openGame(session);
    for (const icon of manifest.icons) {
      const response = await page.evaluate(async (src) => {
        const r = await fetch(src);
        const bitmap = await createImageBitmap(await r.blob());
        return { type: r.headers.get('content-type'), size: `${bitmap.width}x${bitmap.height}` };
      }, icon.src);
      assert.deepEqual(response, { type: 'image/png', size: icon.sizes }, icon.src);
    }
    const linked = await page.$eval('link[rel=manifest]', (link) => link.href);
    assert.equal(new URL(linked).pathname, '/manifest.webmanifest');
    await page.close();
  });

  it('starts on a second visit with the network gone', async () => {
    const { page, problems } = await openGame(session);
    await waitForStart(page);
    // The first visit is over once the worker has the game in its cache and runs the page.
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.ready;
      const names = await caches.keys();
      return registration.active?.state === 'activated' && names.some((n) => n.startsWith('crumple-'));
    }, { timeout: 120_000, polling: 500 });
    await page.close();

    const served = session.server.requests.length;
    const second = await session.newPage();
    await second.setOfflineMode(true);
    const visit = await openGame(session, '', { page: second });
    await waitForStart(second);
    assert.equal(session.server.requests.length, served, 'nothing was asked of the server');
    assert.deepEqual([...problems, ...visit.problems], []);
    await second.close();
  });

  it('keeps one cache, named after the build', async () => {
    const { page } = await openGame(session);
    await page.waitForFunction(async () => (await caches.keys()).length > 0, { polling: 200 });
    const names = await page.evaluate(() => caches.keys());
    const version = /const VERSION = '([0-9a-f]{16})'/.exec(readFileSync(path.join(webRoot, 'sw.js'), 'utf8'));
    assert.ok(version, 'the build stamps the worker with its version');
    assert.deepEqual(names, [`crumple-${version[1]}`]);
    await page.close();
  });
});
