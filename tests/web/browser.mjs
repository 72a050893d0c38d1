// Headless Chromium driving the browser build: the browser, the served build, the page's own
// reports (log lines, exit code) and pixel statistics of what the canvas shows.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { serve } from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
/// The build under test and where its screenshots go; both can be moved by the environment.
export const webRoot = path.resolve(process.env.CRUMPLE_WEB_ROOT ?? path.join(repo, 'build', 'web'));
export const shotFolder = path.resolve(process.env.CRUMPLE_WEB_SHOTS ?? path.join(repo, 'build', 'web-test'));

/// Chromium from CRUMPLE_CHROMIUM, else the first of Debian's names on PATH.
export function chromiumPath() {
  if (process.env.CRUMPLE_CHROMIUM) return process.env.CRUMPLE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set CRUMPLE_CHROMIUM');
}

/// A fresh browser with its own profile folder, and the build (`root`) served beside it. `close()` ends
/// both and removes the profile; `restart()` starts the browser again on the same profile, as a
/// player coming back the next day would.
export async function startBrowser({ width = 960, height = 540, root = webRoot } = {}) {
  if (!existsSync(path.join(root, 'crumple.html')))
    throw new Error(`${root}/crumple.html is missing: build the page first (make web)`);
  const profile = mkdtempSync(path.join(os.tmpdir(), 'crumple-chromium-'));
  const server = await serve(root);
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-gpu-sandbox', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio',
    // Nothing leaves the machine: a page the game opens elsewhere gets no answer.
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    `--window-size=${width},${height}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const launch = () => puppeteer.launch({
    executablePath: chromiumPath(),
    userDataDir: profile,
    args,
    defaultViewport: { width, height },
    protocolTimeout: 600_000,
  });
  const session = { browser: await launch(), server, url: server.url, pages: new Set() };
  session.newPage = async () => {
    const page = await session.browser.newPage();
    session.pages.add(page);
    return page;
  };
  /// Closes the pages the games were opened in, so that the next test's page is the one in front.
  session.closePages = async () => {
    for (const page of session.pages) if (!page.isClosed()) await page.close();
    session.pages.clear();
  };
  session.restart = async () => {
    await session.browser.close();
    session.browser = await launch();
  };
  session.close = async () => {
    await session.browser?.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return session;
}

/// Opens the game with this query and collects what the page reports: console errors, uncaught
/// exceptions and failed requests land in `problems`.
/// With `holdAt`, the game's frames stop as soon as a script's screenshot step saves that file,
/// so that the page's own picture can be taken of the same moment (see `heldPicture`).
export async function openGame(session, query = '', { page, holdAt } = {}) {
  page ??= await session.newPage();
  if (holdAt) {
    await page.evaluateOnNewDocument((file) => {
      const print = console.log;
      console.log = (...words) => {
        print(...words);
        if (!window.crumpleHeld && String(words[0]).startsWith('saved ') && String(words[0]).endsWith(`/${file}`)) {
          window.crumpleHeld = true;
          window.Module.pauseMainLoop();
        }
      };
    }, holdAt);
  }
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`exception: ${error.message}`));
  page.on('requestfailed', (request) =>
    problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
  // Only the tab in front gets animation frames.
  await page.bringToFront();
  await page.goto(`${session.url}crumple.html${query}`, { waitUntil: 'load' });
  return { page, problems };
}

/// Waits until the game has ended and gives its exit code, with the log when it timed out.
export async function exitCode(page, timeoutSeconds) {
  try {
    await page.waitForFunction(() => window.crumpleExit !== undefined,
                               { timeout: timeoutSeconds * 1000, polling: 250 });
  } catch (error) {
    throw new Error(`the game did not end within ${timeoutSeconds} s; its log ends:\n` +
                    (await gameLog(page)).slice(-40).join('\n'));
  }
  return page.evaluate(() => window.crumpleExit);
}

/// The lines the game printed so far.
export function gameLog(page) {
  return page.evaluate(() => window.crumpleLog ?? []);
}

/// Waits until a line of the game's log matches `pattern`.
export async function waitForLog(page, pattern, timeoutSeconds) {
  const source = pattern.source, flags = pattern.flags;
  try {
    await page.waitForFunction((s, f) => (window.crumpleLog ?? []).some((line) => new RegExp(s, f).test(line)),
                               { timeout: timeoutSeconds * 1000, polling: 200 }, source, flags);
  } catch {
    throw new Error(`no log line matched ${pattern} within ${timeoutSeconds} s; the log ends:\n` +
                    (await gameLog(page)).slice(-40).join('\n'));
  }
}

/// Waits until the page has started the game (the loading screen gone).
export function waitForStart(page, timeoutSeconds = 120) {
  return page.waitForFunction(() => document.documentElement.dataset.started === 'true',
                              { timeout: timeoutSeconds * 1000, polling: 200 });
}

/// The canvas as a picture: { width, height, rgba }, and saved as `name` in the shots folder.
export async function canvasPicture(page, name) {
  const canvas = await page.$('#canvas');
  const png = await canvas.screenshot({ type: 'png' });
  if (name) {
    mkdirSync(shotFolder, { recursive: true });
    writeFileSync(path.join(shotFolder, name), png);
  }
  return decodePng(png);
}

/// Decodes the 8-bit RGB or RGBA, non-interlaced PNGs Chromium writes.
export function decodePng(buffer) {
  const bytes = Buffer.from(buffer);
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0)
        throw new Error(`a PNG of depth ${depth}, colour type ${colour}, interlace ${interlace} is not read here`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = up[i], c = i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    rgba[i * 4] = rows[i * channels];
    rgba[i * 4 + 1] = rows[i * channels + 1];
    rgba[i * 4 + 2] = rows[i * channels + 2];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

/// The share of pixels in a region (fractions of the picture) that pass `test(r, g, b)`.
export function share(picture, [x0, y0, x1, y1], test) {
  let hits = 0, all = 0;
  const left = Math.floor(x0 * picture.width), right = Math.ceil(x1 * picture.width);
  const top = Math.floor(y0 * picture.height), bottom = Math.ceil(y1 * picture.height);
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      const i = (y * picture.width + x) * 4;
      hits += test(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]) ? 1 : 0;
      ++all;
    }
  }
  return all ? hits / all : 0;
}

/// The share of pixels that differ by more than `threshold` in any channel between two pictures.
export function difference(a, b, threshold = 24) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const d = Math.max(Math.abs(a.rgba[i] - b.rgba[i]), Math.abs(a.rgba[i + 1] - b.rgba[i + 1]),
                       Math.abs(a.rgba[i + 2] - b.rgba[i + 2]));
    differing += d > threshold ? 1 : 0;
  }
  return differing / (a.width * a.height);
}

/// The address of a scripted playthrough (one of tests/playthroughs, preloaded at /scripts/).
export function scriptQuery(name, { seed, scene, ads = [], touch } = {}) {
  const query = new URLSearchParams({ script: name });
  if (seed !== undefined) query.set('seed', String(seed));
  if (scene) query.set('scene', scene);
  for (const override of ads) query.append('ads', override);
  if (touch !== undefined) query.set('touch', touch ? '1' : '0');
  return `?${query}`;
}

/// Copies the pictures the game's own screenshot steps saved in its data folder out of the
/// page into the shots folder under `folder`; gives their names.
export async function saveGameScreenshots(page, folder) {
  const files = await page.evaluate(() => {
    const FS = window.Module?.FS;
    const dir = '/save/crumple/screenshots';
    if (!FS || !FS.analyzePath(dir).exists) return [];
    return FS.readdir(dir).filter((name) => name.endsWith('.png')).map((name) => {
      const bytes = FS.readFile(`${dir}/${name}`);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { name, base64: btoa(text) };
    });
  });
  const target = path.join(shotFolder, folder);
  mkdirSync(target, { recursive: true });
  for (const { name, base64 } of files) writeFileSync(path.join(target, name), Buffer.from(base64, 'base64'));
  return files.map((file) => file.name);
}

/// Waits until every commit of the saved data so far is in IndexedDB.
export async function savedDataWritten(page) {
  const failure = await page.evaluate(() => window.Module.crumpleSavedData.whenWritten());
  if (failure) throw new Error(`the saved data was not written: ${failure}`);
}

/// Takes pictures of the canvas until `test(picture)` holds; the last one is saved as `name`.
export async function waitForPicture(page, name, test, timeoutSeconds) {
  const end = Date.now() + timeoutSeconds * 1000;
  for (;;) {
    const picture = await canvasPicture(page);
    if (test(picture)) {
      await canvasPicture(page, name);
      return picture;
    }
    if (Date.now() > end) {
      await canvasPicture(page, name);
      throw new Error(`the canvas did not show what was waited for within ${timeoutSeconds} s (see ${name})`);
    }
  }
}

/// Once the game has stopped at its `holdAt` screenshot: the canvas as the page shows it, saved
/// as `name`; then the game plays on to its end.
export async function heldPicture(page, name, timeoutSeconds = 240) {
  try {
    await page.waitForFunction(() => window.crumpleHeld === true || window.crumpleExit !== undefined,
                               { timeout: timeoutSeconds * 1000, polling: 100 });
  } catch {
    throw new Error(`the game did not reach its screenshot within ${timeoutSeconds} s; the log ends:\n` +
                    (await gameLog(page)).slice(-20).join('\n'));
  }
  if (!(await page.evaluate(() => window.crumpleHeld === true)))
    throw new Error(`the game ended before its screenshot; the log ends:\n${(await gameLog(page)).slice(-20).join('\n')}`);
  // Two animation frames: the last frame drawn is the one on screen.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const picture = await canvasPicture(page, name);
  await page.evaluate(() => window.Module.resumeMainLoop());
  return picture;
}
