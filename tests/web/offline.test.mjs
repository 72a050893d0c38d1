// Installed to a phone's home screen, the game must start with no network after the first visit.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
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

  it('replaces its cache with the next build\'s', async () => {
    // A copy of the build, served on its own origin, that a new build can be played over.
    const copy = mkdtempSync(path.join(os.tmpdir(), 'crumple-web-'));
    cpSync(webRoot, copy, { recursive: true });
    const own = await startBrowser({ root: copy });
    try {
      const cacheNames = async () => {
        const { page } = await openGame(own);
        await waitForStart(page);
        await page.waitForFunction(async () => {
          const registration = await navigator.serviceWorker.ready;
          return registration.active?.state === 'activated' && !registration.installing && !registration.waiting &&
                 (await caches.keys()).length === 1;
        }, { timeout: 120_000, polling: 500 });
        const names = await page.evaluate(() => caches.keys());
        await own.closePages();
        return names;
      };
      const worker = path.join(copy, 'sw.js');
      const first = await cacheNames();
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const VERSION = '[0-9a-f]+'/, "const VERSION = 'feedfacefeedface'"));
      // The browser looks for a new worker on its visits, but in its own time: asked here.
      const { page } = await openGame(own);
      await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
      await page.waitForFunction(async () => (await caches.keys()).join() === 'crumple-feedfacefeedface',
                                 { timeout: 120_000, polling: 500 });
      await own.closePages();
      assert.notDeepEqual(first, ['crumple-feedfacefeedface']);
      assert.deepEqual(await cacheNames(), ['crumple-feedfacefeedface'], 'the next visit runs under it');
    } finally {
      await own.close();
      rmSync(copy, { recursive: true, force: true });
    }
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
