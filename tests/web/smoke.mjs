// A first look at the browser build, run by hand (not in CI yet):
//   ./dev web && tests/web/smoke.sh [out.png]
// Serves build/web/site on 127.0.0.1 as ./dev web-serve does, loads the page
// in Debian's chromium (headless, WebGL 2 through SwiftShader), taps through
// the start-up chain to the main menu, saves a 1280x720 screenshot of it and
// fails on any error in the page's console.
import { spawn } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(here, '../../build/web/site');
const shot = path.resolve(process.argv[2] ?? path.join(site, '../smoke-main-menu.png'));
const kChromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const kTimeoutMs = 60000;
// Each screen's button, and the scene its tap leads to (none: the menu's
// welcome closes in place).
const kStartUp = [
  { scene: 'Splash', button: 'Accept (the consent form)', x: 846, y: 521, next: 'Loading' },
  { scene: 'Loading', button: 'Continue (the rewards panel)', x: 640, y: 667, next: 'MainMenu' },
  { scene: 'MainMenu', button: 'CLAIM (the first run\'s welcome)', x: 640, y: 460, next: null },
];
const kTapTries = 5;
// python3's http.server on a free port of 127.0.0.1; resolves to its address.
async function serve() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  let seen = '';
  for await (const chunk of server.stdout) {
    seen += chunk;
    const port = /port (\d+)/.exec(seen);
    if (port) return { server, url: `http://127.0.0.1:${port[1]}/` };
  }
  throw new Error('the web server did not start: ' + seen);
}

function waitForScene(page, scene, timeout) {
  return page.waitForFunction((name) => document.body.dataset.scene === name,
                              { timeout, polling: 200 }, scene);
}

// A screen's button comes up a moment after its scene (it may fade in): the
// tap is tried again until the next scene starts.
async function tapThrough(page, step) {
  for (let tries = 0; tries < kTapTries; ++tries) {
    await page.evaluate(() => new Promise((done) => setTimeout(done, 2000)));
    await page.mouse.click(step.x, step.y, { delay: 100 });
    if (!step.next) return;
    try {
      await waitForScene(page, step.next, 4000);
      return;
    } catch {
      // Not yet: tap again.
    }
  }
  throw new Error(`tapping ${step.button} in ${step.scene} did not lead to ${step.next}`);
}

async function main() {
  const { server, url } = await serve();
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
  const errors = [];
  const lines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    page.on('console', (message) => {
      lines.push(`${message.type()}: ${message.text()}`);
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push('page error: ' + (error.stack ?? error.message)));
    page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
    await page.goto(url, { waitUntil: 'load' });
    // A fresh page's start-up chain, tapped where its buttons stand at
    // 1280x720, as a player taps them, once each screen has come up.
    for (const step of kStartUp) {
      await waitForScene(page, step.scene, kTimeoutMs);
      await tapThrough(page, step);
    }
    // A second and a half of frames, so the menu has faded in again.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 1500)));
    await page.screenshot({ path: shot });
    console.log(`screenshot of the main menu: ${shot}`);
  } catch (error) {
    errors.push(String(error));
    const pages = await browser.pages();
    const last = pages[pages.length - 1];
    await last.screenshot({ path: shot });
    const scene = await last.evaluate(() => document.body.dataset.scene);
    console.log(`screenshot of where it stopped, in the scene ${scene}: ${shot}`);
  } finally {
    await browser.close();
    server.kill();
  }
  // The page's console, beside the screenshot, for a look afterwards.
  const consoleFile = shot.replace(/\.png$/, '') + '-console.txt';
  await writeFile(consoleFile, lines.join('\n') + '\n');
  if (errors.length) {
    console.log(lines.join('\n'));
    console.error('errors in the page:\n  ' + errors.join('\n  '));
    process.exit(1);
  }
  console.log('smoke: 1 passed, 0 failed');
}

await main();
