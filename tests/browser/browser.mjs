// Starting Debian's Chromium for the page tests and the README's screenshot:
// headless, with software WebGL, a fresh profile each run, and nothing that
// reaches for the network by itself.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const chromiumPath = process.env.PLG_CHROMIUM || '/usr/bin/chromium';

// puppeteer-core, or null when `npm ci` has not been run in this folder.
export async function loadPuppeteer() {
  try {
    return (await import('puppeteer-core')).default;
  } catch {
    return null;
  }
}

export async function launch(puppeteer) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plgview-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    protocolTimeout: 60000,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
      // Any host name resolves to nothing: a page that reached out would fail.
      '--host-resolver-rules=MAP * ~NOTFOUND'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens a page file in a fresh tab at 1 device pixel a CSS pixel. Every
// request but the page itself fails the page: `requests` lists them, and
// `errors` the console errors and uncaught exceptions.
export async function openPage(browser, file, { width = 1100, height = 800 } = {}) {
  const tab = await browser.newPage();
  await tab.setViewport({ width, height, deviceScaleFactor: 1 });
  const url = 'file://' + path.resolve(file);
  const requests = [], errors = [];
  tab.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  tab.on('pageerror', (error) => errors.push(String(error)));
  await tab.setRequestInterception(true);
  tab.on('request', (request) => {
    if (request.url() === url) return request.continue();
    requests.push(request.url());
    return request.abort();
  });
  await tab.goto(url, { waitUntil: 'load' });
  await frameDrawn(tab);
  return { tab, requests, errors };
}

// Waits until the page has drawn the frame that a load or an input asked
// for: it is drawn in the next animation frame, and shown by the one after.
export async function frameDrawn(tab) {
  await tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// The picture as the browser shows it, labels included, as PNG bytes.
export async function screenshotOfPicture(tab) {
  return (await tab.$('.picture')).screenshot();
}
