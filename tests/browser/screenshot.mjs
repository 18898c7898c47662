// A screenshot of one of plgview's pages as headless Chromium shows it, for
// the README: node screenshot.mjs PAGE.html OUT.png [N]
// With N, the Nth problem of the list (from 1) is chosen first, with the keys.
// Ends with 77 where Chromium or puppeteer-core (npm ci here) is missing.
import fs from 'node:fs';
import { chromiumPath, frameDrawn, launch, loadPuppeteer, openPage } from './browser.mjs';

const [page, out, problem] = process.argv.slice(2);
if (!page || !out) {
  console.error('usage: node screenshot.mjs PAGE.html OUT.png [N]');
  process.exit(2);
}
const puppeteer = await loadPuppeteer();
if (!puppeteer || !fs.existsSync(chromiumPath)) {
  console.error(`screenshot.mjs: needs Chromium at ${chromiumPath} and puppeteer-core (npm ci in tests/browser)`);
  process.exit(77);
}
const browser = await launch(puppeteer);
try {
  const { tab, errors } = await openPage(browser, page, { width: 1100, height: 580 });
  if (problem) {
    await tab.focus('#problems');
    for (let i = 0; i < Number(problem); ++i) await tab.keyboard.press('ArrowDown');
    await frameDrawn(tab);
  }
  if (errors.length > 0) throw new Error(`the page reported: ${errors.join('; ')}`);
  fs.writeFileSync(out, await tab.screenshot());
} finally {
  await browser.close();
}
