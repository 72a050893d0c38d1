// Measures the browser build in build/web/ on this machine and prints one table:
//   the download (raw and gzip) of crumple.wasm, .data and .js against their budgets,
//   page load to the first garage frame on 127.0.0.1,
//   arena frames per second in headless Chromium (software WebGL 2, 1280x720) against the
//   native offscreen renderer's (bench_render, Mesa llvmpipe, the same size),
//   the heap (the WebAssembly memory) in the arena.
// Run by `make bench-web`, which builds the page and the native benchmark first.
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, existsSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { getuid } from 'node:process';
import puppeteer from 'puppeteer-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const page = join(root, 'build', 'web');
const nativeBench = join(root, 'build', 'release', 'bench', 'bench_render');
const port = Number(process.env.BENCH_WEB_PORT || 8791);
const arenaSeconds = Number(process.env.BENCH_WEB_SECONDS || 10);
const MB = 1024 * 1024;

function sizes() {
  const rows = [];
  for (const [name, budgetMb, budgetOf] of [
    ['crumple.wasm', 5, 'raw'], ['crumple.data', 8, 'gzip'], ['crumple.js', null, null]]) {
    const bytes = readFileSync(join(page, name));
    const gzip = gzipSync(bytes, { level: 9 }).length;
    const measured = budgetOf === 'gzip' ? gzip : bytes.length;
    rows.push({
      what: name, raw: `${(bytes.length / MB).toFixed(2)} MiB`, gzip: `${(gzip / MB).toFixed(2)} MiB`,
      budget: budgetMb ? `${budgetMb} MiB ${budgetOf}` : '',
      within: budgetMb ? (measured <= budgetMb * MB ? 'yes' : 'NO') : '',
    });
  }
  return rows;
}

async function serve() {
  const server = spawn('python3', [join(root, 'scripts', 'web', 'serve.py'), '--bind', '127.0.0.1',
    '--port', String(port), '--directory', page], { stdio: 'ignore' });
  // Ready once it answers; bounded, so a server that never comes up fails the run.
  for (let attempt = 0; attempt < 100; ++attempt) {
    try {
      const answer = await fetch(`http://127.0.0.1:${port}/crumple.html`);
      if (answer.ok) return server;
    } catch { /* not listening yet */ }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  server.kill();
  throw new Error(`the page server did not answer on 127.0.0.1:${port}`);
}

async function openGame(browser, query) {
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1280, height: 720 });
  tab.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await tab.goto(`http://127.0.0.1:${port}/crumple.html?${query}`);
  await tab.waitForFunction(() => window.Module && Module.crumpleFrames >= 1,
    { timeout: 180000, polling: 'raf' });
  return tab;
}

async function browserFigures() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=1280,720',
    '--autoplay-policy=no-user-gesture-required'];
  if (getuid && getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new', args });
  try {
    const garage = await openGame(browser, 'scene=Garage');
    const loadMs = await garage.evaluate(() => performance.now());
    await garage.close();

    const arena = await openGame(browser, 'scene=Arena&seed=3');
    // Three seconds in, the cars are spread out and fighting, as in the native benchmark.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const fps = await arena.evaluate((seconds) => new Promise((resolve) => {
      const first = Module.crumpleFrames, start = performance.now();
      setTimeout(() => resolve((Module.crumpleFrames - first) * 1000 / (performance.now() - start)),
        seconds * 1000);
    }), arenaSeconds);
    const heap = await arena.evaluate(() => ({
      wasm: Module.HEAP8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0,
      frames: Module.crumpleFrames, size: `${Module.canvas.width}x${Module.canvas.height}`,
    }));
    await arena.close();
    return { loadMs, fps, heap };
  } finally {
    await browser.close();
  }
}

function nativeFps() {
  if (!existsSync(nativeBench)) return null;
  const output = execFileSync(nativeBench, ['--benchmark_filter=offscreen_1280x720/',
    '--benchmark_format=json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const run = JSON.parse(output).benchmarks.find((b) => b.fps !== undefined);
  return run ? run.fps : null;
}

const table = sizes();
const server = await serve();
let figures;
try {
  figures = await browserFigures();
} finally {
  server.kill();
}
const native = nativeFps();
console.table(table);
console.log(`page load to the first garage frame: ${(figures.loadMs / 1000).toFixed(2)} s`);
console.log(`arena in headless Chromium (${figures.heap.size}, SwiftShader): ${figures.fps.toFixed(1)} fps`);
console.log(`arena offscreen native (1280x720, bench_render): ${native ? native.toFixed(1) + ' fps' : 'not built'}`);
console.log(`heap in the arena: ${(figures.heap.wasm / MB).toFixed(0)} MiB WebAssembly memory ` +
  `(budget 160 MiB: ${figures.heap.wasm <= 160 * MB ? 'within' : 'OVER'}), ` +
  `${(figures.heap.js / MB).toFixed(0)} MiB JavaScript heap`);
