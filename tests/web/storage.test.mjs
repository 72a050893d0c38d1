// The saved data in the browser's IndexedDB: kept across visits, and a damaged store recovered.
import assert from 'node:assert/strict';
import { after, afterEach, describe, it } from 'node:test';

import {
  exitCode, gameLog, heldPicture, openGame, savedDataWritten, scriptQuery, share, startBrowser,
} from './browser.mjs';

const store = '/save/crumple/prefs.db';

/// Plays a script to its end and gives its exit code, with the log when it failed.
async function play(session, name, options, { page, holdAt, picture } = {}) {
  const opened = await openGame(session, scriptQuery(name, options), { page, holdAt });
  const held = holdAt ? await heldPicture(opened.page, picture) : null;
  const code = await exitCode(opened.page, 240);
  assert.equal(code, 0, `${name}:\n${(await gameLog(opened.page)).slice(-10).join('\n')}`);
  assert.deepEqual(opened.problems, []);
  await savedDataWritten(opened.page);
  return { page: opened.page, held };
}

/// A page of the game's origin that does not start the game, to reach its IndexedDB directly.
async function storagePage(session) {
  const page = await session.newPage();
  await page.setRequestInterception(true);
  page.on('request', (request) => (/crumple\.(js|wasm|data)$/.test(request.url()) ? request.abort() : request.continue()));
  await page.goto(`${session.url}crumple.html`, { waitUntil: 'load' });
  return page;
}

/// The saved files IDBFS keeps for the game's folder: path → bytes (as a plain array).
function savedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const files = {};
      const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) { open.result.close(); resolve(files); return; }
        if (cursor.value.contents) files[cursor.key] = Array.from(cursor.value.contents.slice(0, 64));
        cursor.continue();
      };
      request.onerror = () => reject(request.error);
    };
  }));
}

describe('saved data in the browser', () => {
  let session;
  afterEach(async () => {
    await session?.close();
    session = undefined;
  });

  it('keeps the coins a player won across a reload and a restart of the browser', async () => {
    session = await startBrowser({ width: 960, height: 540 });
    // The won match's menu, as the page shows it, is the picture of the win menu.
    const { page, held } = await play(session, 'WinMenu', { seed: 5, scene: 'Logo' },
                                      { holdAt: 'win-menu.png', picture: 'win-menu.png' });
    // "YOU WIN" in yellow over the panel, the green double reward and the blue continue below. A
    // page has no replay viewer: the panel ends under continue, with no room left for one, and
    // stays centred, so it stands lower than the desktop's taller panel.
    assert.ok(share(held, [0.37, 0.20, 0.63, 0.29], (r, g, b) => r > 200 && g > 170 && b < 90) > 0.1, 'the title');
    assert.ok(share(held, [0.36, 0.58, 0.64, 0.66], (r, g, b) => g > 140 && r < 90 && b < 110) > 0.5, 'double reward');
    assert.ok(share(held, [0.36, 0.72, 0.64, 0.80], (r, g, b) => b > 180 && r < 90) > 0.5, 'continue');
    assert.ok(share(held, [0.29, 0.88, 0.34, 0.91], (r, g, b) => r < 70 && g < 70 && b < 80) < 0.5, 'no room for a replay');
    await play(session, 'CoinsKept', { scene: 'Garage' }, { page });
    await session.restart();
    await play(session, 'CoinsKept', { scene: 'Garage' });
  });

  it('moves a damaged store aside, keeps it, and starts a new player', async () => {
    session = await startBrowser();
    await play(session, 'NewPlayer', { scene: 'Garage' });
    await session.closePages();

    const garbage = Array.from({ length: 4096 }, (_, i) => (i * 37 + 11) & 255);
    const storage = await storagePage(session);
    assert.ok(store in await savedFiles(storage), 'the first visit saved its store');
    await storage.evaluate((path, bytes) => new Promise((resolve, reject) => {
      const open = indexedDB.open('/save');
      open.onsuccess = () => {
        const transaction = open.result.transaction('FILE_DATA', 'readwrite');
        const files = transaction.objectStore('FILE_DATA');
        const read = files.get(path);
        read.onsuccess = () => {
          files.put({ ...read.result, timestamp: new Date(), contents: new Uint8Array(bytes) }, path);
        };
        transaction.oncomplete = () => { open.result.close(); resolve(); };
        transaction.onerror = () => reject(transaction.error);
      };
      open.onerror = () => reject(open.error);
    }), store, garbage);
    await storage.close();

    const { page } = await play(session, 'NewPlayer', { scene: 'Garage' });
    const log = await gameLog(page);
    assert.ok(log.some((line) => line.includes('moved it to') && line.includes('prefs.db.damaged-')),
              log.slice(-10).join('\n'));
    const files = await savedFiles(await storagePage(session));
    const kept = Object.keys(files).filter((name) => name.startsWith(`${store}.damaged-`));
    assert.equal(kept.length, 1, Object.keys(files).join(' '));
    assert.deepEqual(files[kept[0]], garbage.slice(0, 64), 'the damaged file is kept as it was');
  });
});
