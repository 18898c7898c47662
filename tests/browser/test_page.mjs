// plgview's HTML page in a real browser: Debian's Chromium, headless, driven
// by puppeteer-core. Pages of real conversions (the city scene through
// kestrio, the cow through wickam) and of crafted faults open without an
// error and without a request, draw what plgview's PNG picture of the same
// view draws, turn when dragged, find a chosen problem, and answer the keys;
// the light's formula is checked against plgview's own; and the frame time
// and size of the page of objects at the format's limit are reported.
//
// Skips (status 77) where node, Chromium or puppeteer-core (`npm ci` in this
// folder) is missing, unless PLG_REQUIRE_BROWSER=1.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromiumPath, frameDrawn, launch, loadPuppeteer, openPage, screenshotOfPicture } from './browser.mjs';
import { compare, decodePng, mirrored, pixel, sameView } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const sourceDir = process.env.PLG_SOURCE_DIR || path.resolve(here, '../..');
const binDir = process.env.PLG_BIN_DIR || path.join(sourceDir, 'build/bin');
const corpusDir = process.env.PLG_CORPUS_DIR || path.join(sourceDir, '../shared/corpus');
const colourTable = process.env.PLG_COLOUR_TABLE || path.join(sourceDir, 'build/tests/plgview_colour_table');

const SKIPPED = 77;
function skip(why) {
  if (process.env.PLG_REQUIRE_BROWSER === '1') {
    console.log(`the page test must run here, but ${why}`);
    process.exit(1);
  }
  console.log(`skipped: ${why}`);
  process.exit(SKIPPED);
}
if (process.env.PLG_SANITIZED === '1')
  skip('the sanitizer build runs the page\'s C++ through the command-line tests; the page is the same');
if (!fs.existsSync(chromiumPath)) skip(`there is no Chromium at ${chromiumPath} (apt-get install chromium)`);
const puppeteer = await loadPuppeteer();
if (!puppeteer) skip(`puppeteer-core is not installed (npm ci --prefix ${path.relative(process.cwd(), here) || '.'})`);

const BACKGROUND = [196, 208, 224], SIGNAL = [255, 0, 255], EDGE = [20, 24, 32];
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'plgview-page-'));

// Runs a shell command line in the scratch folder with the built tools first
// on the PATH; plgview ends with 1 when it finds problems.
function shell(command) {
  const run = spawnSync('sh', ['-c', command], {
    cwd: work, env: { ...process.env, PATH: `${binDir}:${process.env.PATH}` }, encoding: 'latin1',
  });
  if (run.status !== 0 && run.status !== 1) throw new Error(`${command}: status ${run.status}\n${run.stderr}`);
  return run.stdout;
}

function copyFromCorpus(name, as) {
  const from = path.join(corpusDir, name);
  if (!fs.existsSync(from)) return false;
  fs.copyFileSync(from, path.join(work, as));
  return true;
}

const readPicture = (name) => decodePng(fs.readFileSync(path.join(work, name)));
const count = (image, test) => {
  let n = 0;
  for (let i = 0; i < image.rgb.length; i += 3) n += test([image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]]);
  return n;
};
const isColour = (colour) => (rgb) => rgb[0] === colour[0] && rgb[1] === colour[1] && rgb[2] === colour[2];
const covered = (image) => count(image, (rgb) => !isColour(BACKGROUND)(rgb));
async function shot(tab) {
  return decodePng(await screenshotOfPicture(tab));
}
const label = (tab) => tab.evaluate(() => document.activeElement && document.activeElement.id);

// Signal-coloured pixels within `reach` of the picture's middle.
function signalNearMiddle(image, reach) {
  let n = 0;
  for (let y = image.height / 2 - reach; y < image.height / 2 + reach; ++y)
    for (let x = image.width / 2 - reach; x < image.width / 2 + reach; ++x) n += isColour(SIGNAL)(pixel(image, x, y));
  return n;
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// ---- The tests ----------------------------------------------------------------

const tests = [];
const test = (name, body) => tests.push({ name, body });
let browser;

// A cube, each face clockwise seen from outside, and objects with one problem
// of every kind and a cube named to break out of the page's script if it could.
const CUBE_VERTICES = ['-100 -100 -100', '100 -100 -100', '100 100 -100', '-100 100 -100',
  '-100 -100 100', '100 -100 100', '100 100 100', '-100 100 100'];
const CUBE_FACES = ['4 1 2 3 0', '4 7 6 5 4', '4 4 5 1 0', '4 6 7 3 2', '4 3 7 4 0', '4 5 6 2 1'];
const cube = (name, code = '0x1A80') => [`${name} 8 6`, ...CUBE_VERTICES, ...CUBE_FACES.map((f) => `${code} ${f}`)].join('\n') + '\n';
// The command-line tests' object with one problem of each kind.
const BAD = spawnSync('python3', ['-c', 'import sys; sys.path.insert(0, sys.argv[1]); import test_plgview; print(test_plgview.BAD, end="")',
  path.join(sourceDir, 'tests/cli')], { encoding: 'latin1', env: { ...process.env, PYTHONDONTWRITEBYTECODE: '1' } }).stdout;
const FAULTS = `${BAD}${cube('</script><script>document.title="broken"</script>')}`;

test('the light on the page is the light of the PNG picture', async () => {
  fs.writeFileSync(path.join(work, 'cube.plg'), cube('cube'));
  shell('plgview --html cube.html cube.plg');
  const { tab } = await openPage(browser, path.join(work, 'cube.html'));
  const rows = spawnSync(colourTable, { encoding: 'latin1' }).stdout.trim().split('\n').map((line) => line.split(' ').map(Number));
  assert(rows.length > 10000, `the colour table ${colourTable} gave ${rows.length} rows`);
  const wrong = await tab.evaluate((table) => table.filter((r) => {
    const lit = window.plgview.litColour([r[0], r[1], r[2]], r[3]);
    return lit[0] !== r[4] || lit[1] !== r[5] || lit[2] !== r[6];
  }), rows);
  assert(wrong.length === 0, `the page lights ${wrong.length} of ${rows.length} cases otherwise, first ${wrong[0]}`);
  await tab.close();
});

// The real objects: what to convert, and the page and picture of it.
const realObjects = [
  { name: 'the city scene, through kestrio', files: [['asc/secondreality_city.asc', 'city.asc']],
    command: 'printf "NO_MATERIAL 8064\\nBLUEMETAL 11136\\nCYANMETAL 10624\\nGRAYCEMENT 7808\\nGREENGRASS 6272\\n" > material.def && kestrio city > /dev/null',
    plg: 'city.plg' },
  { name: 'the cow, through wickam', files: [['byu/vtk_cow.g', 'cow.g']], command: 'wickam 100 cow < cow.g > cow.plg', plg: 'cow.plg' },
];

for (const real of realObjects) {
  test(`${real.name}: opens, draws what the picture draws, turns and finds a problem`, async () => {
    if (!real.files.every(([from, as]) => copyFromCorpus(from, as))) return 'no corpus';
    shell(real.command);
    const base = path.basename(real.plg, '.plg');
    shell(`plgview --html ${base}.html -o ${base}.png ${real.plg}; plgview --view front -o ${base}-front.png ${real.plg}`);
    const { tab, requests, errors } = await openPage(browser, path.join(work, `${base}.html`));
    const first = await shot(tab);
    const png = readPicture(`${base}.png`);
    const same = compare(png, first, BACKGROUND);
    assert(sameView(same), `the page differs from the picture: ${JSON.stringify(same)}`);
    // The comparison tells a wrong view and a mirrored object apart.
    assert(!sameView(compare(readPicture(`${base}-front.png`), first, BACKGROUND)), 'the front view passes for the iso view');
    assert(!sameView(compare(mirrored(png), first, BACKGROUND)), 'the mirrored picture passes');

    // A drag turns the objects.
    const box = await (await tab.$('#picture')).boundingBox();
    await tab.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await tab.mouse.down();
    await tab.mouse.move(box.x + box.width / 2 + 120, box.y + box.height / 2 + 30, { steps: 8 });
    await tab.mouse.up();
    const turned = await shot(tab);
    assert(!sameView(compare(first, turned, BACKGROUND)), 'a drag did not turn the objects');
    assert(covered(turned) > 0.2 * covered(first), 'the turned objects are gone');

    // Choosing the first problem turns the view to it and marks it in the middle.
    await tab.focus('#problems');
    await tab.keyboard.press('ArrowDown');
    await frameDrawn(tab);
    const found = await shot(tab);
    assert(!sameView(compare(turned, found, BACKGROUND)), 'choosing a problem left the view as it was');
    assert(signalNearMiddle(found, 40) > 20, 'the chosen problem is not marked in the middle of the picture');
    assert(errors.length === 0, `console errors: ${errors.join('; ')}`);
    assert(requests.length === 0, `the page asked for ${requests.join(', ')}`);
    await tab.close();
  });
}

test('crafted faults: every problem is found, and a hostile name stays text', async () => {
  fs.writeFileSync(path.join(work, 'faults.plg'), FAULTS);
  shell('plgview --html faults.html faults.plg');
  const { tab, requests, errors } = await openPage(browser, path.join(work, 'faults.html'));
  assert(await tab.title() === 'faults.plg - plgview', `the title is ${await tab.title()}`);
  const names = await tab.$$eval('#objects label', (labels) => labels.map((l) => l.textContent.trim()));
  assert(names[1] === '</script><script>document.title="broken"</script>', `the objects are listed as ${names}`);
  assert(BAD.startsWith('# every kind of problem'), 'the fixture of the command-line tests was not found');
  const problems = await tab.$$eval('#problems option', (options) => options.map((o) => o.textContent));
  assert(problems.length === 10, `${problems.length} problems listed`);
  await tab.focus('#picture');
  for (let i = 0; i < problems.length; ++i) {
    await tab.keyboard.press('n');
    await frameDrawn(tab);
    const image = await shot(tab);
    const chosen = await tab.$eval('#problems', (list) => list.selectedIndex);
    assert(chosen === i, `n chose problem ${chosen}, not ${i}`);
    // The header's counts are about the object: it is fitted, not marked.
    if (!problems[i].includes('header announces'))
      assert(count(image, isColour(SIGNAL)) > 20, `problem ${i} (${problems[i]}) is not marked`);
  }
  assert(errors.length === 0 && requests.length === 0, `errors: ${errors}; requests: ${requests}`);
  await tab.close();
});

test('the keyboard alone reaches everything', async () => {
  fs.writeFileSync(path.join(work, 'two.plg'), FAULTS.replace(/^bad /m, 'other ').replace(/^<\/script>.*$/m, 'cube 8 6'));
  shell('plgview --html two.html two.plg; plgview --view front --marks off -o two-front.png two.plg');
  const { tab, errors } = await openPage(browser, path.join(work, 'two.html'));
  // Tab goes through the picture, the views, the settings, the objects and the problems.
  const order = [];
  for (let i = 0; i < 16; ++i) {
    await tab.keyboard.press('Tab');
    order.push(await tab.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.dataset.view || (e.closest('li') && 'object:' + e.closest('li').querySelector('label').textContent.trim());
    }));
  }
  const expected = ['picture', 'reset', 'front', 'top', 'side', 'iso', 'shading', 'marks', 'edges', 'frame-timer',
    'object:other', 'object:cube'];
  for (const id of expected) assert(order.includes(id), `Tab never reaches ${id}: ${order}`);
  assert(order.indexOf('problems') > order.indexOf('object:cube'), `Tab order: ${order}`);

  await tab.focus('#picture');
  const start = await shot(tab);
  // The front view draws what plgview draws from the front.
  await tab.keyboard.press('f');
  const front = await shot(tab);
  assert(!sameView(compare(start, front, BACKGROUND)), 'f did not show the front view');
  // The picture was drawn with --marks off, which also fits the view
  // without the marked points.
  await tab.keyboard.press('m');
  await tab.keyboard.press('f');
  const unmarked = await shot(tab);
  const against = compare(readPicture('two-front.png'), unmarked, BACKGROUND);
  assert(sameView(against), `the front view differs from the picture: ${JSON.stringify(against)}`);
  assert(count(unmarked, isColour(SIGNAL)) === 0, 'm left the marks on');
  await tab.keyboard.press('m');
  for (const [key, view] of [['t', 'top'], ['s', 'side'], ['i', 'iso']]) {
    await tab.keyboard.press(key);
    assert(!sameView(compare(front, await shot(tab), BACKGROUND)), `${key} did not show the ${view} view`);
  }
  await tab.keyboard.press('ArrowLeft');
  await tab.keyboard.press('ArrowUp');
  assert(!sameView(compare(start, await shot(tab), BACKGROUND)), 'the arrows did not turn the view');
  await tab.keyboard.press('+');
  await tab.keyboard.press('r');
  assert(sameView(compare(start, await shot(tab), BACKGROUND)), 'r did not bring back the start');
  const zoomedIn = async (key) => {
    await tab.keyboard.press('r');
    const before = covered(await shot(tab));
    await tab.keyboard.press(key);
    return covered(await shot(tab)) > before;
  };
  assert(await zoomedIn('+') && !(await zoomedIn('-')), '+ and - do not zoom');
  await tab.keyboard.press('r');
  await tab.keyboard.press('e');
  assert(count(await shot(tab), isColour(EDGE)) > 300, 'e drew no edges');
  assert(await tab.$eval('#edges', (box) => box.checked), 'e left the edges box as it was');
  await tab.keyboard.press('e');
  // An object switched off with the space bar is drawn no more (the cube,
  // which holds the other).
  await tab.focus('#objects li:last-child input');
  await tab.keyboard.press('Space');
  const without = await shot(tab);
  assert(covered(without) < covered(start) * 0.5, 'switching the cube off left it drawn');
  await tab.keyboard.press('Space');
  // A problem chosen with the keys alone.
  await tab.focus('#problems');
  await tab.keyboard.press('ArrowDown');
  await tab.keyboard.press('ArrowDown');
  assert(await tab.$eval('#problems', (list) => list.selectedIndex) === 1, 'the arrows do not move through the problems');
  assert(!sameView(compare(start, await shot(tab), BACKGROUND)), 'choosing a problem with the keys left the view');
  assert(errors.length === 0, `console errors: ${errors}`);
  await tab.close();
});

test('the page works offline', async () => {
  const tab = await browser.newPage();
  await tab.setOfflineMode(true);
  await tab.goto('file://' + path.join(work, 'cube.html'), { waitUntil: 'load' });
  await frameDrawn(tab);
  const image = decodePng(await screenshotOfPicture(tab));
  assert(covered(image) > 0.3 * image.width * image.height, 'offline, the page drew nothing');
  await tab.close();
});

test('without WebGL 2 the page says so, and still answers', async () => {
  const tab = await browser.newPage();
  const errors = [];
  tab.on('pageerror', (error) => errors.push(String(error)));
  tab.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  await tab.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  await tab.goto('file://' + path.join(work, 'faults.html'), { waitUntil: 'load' });
  for (const key of ['Tab', 'ArrowLeft', 'n', 'e', 'r']) await tab.keyboard.press(key);
  await tab.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
  const message = await tab.$eval('#message', (m) => m.textContent);
  assert(message === 'This browser offers no WebGL 2, which the page needs to draw the objects.', `the message: ${message}`);
  assert(errors.length === 0, `errors: ${errors}`);
  await tab.close();
});

// The object at the format's limit, as the benchmarks make it: the page's
// size and its frame time, measured by the page's own timer (reported, not
// judged: the time belongs to the machine).
test('the objects at the limit: page size and frame time', async () => {
  const made = spawnSync('python3', ['-c', `import sys; from pathlib import Path
sys.path.insert(0, ${JSON.stringify(path.join(sourceDir, 'bench'))})
import run_benchmarks as b
b.write_torus_plg(Path('.'))`], { cwd: work, encoding: 'latin1', env: { ...process.env, PYTHONDONTWRITEBYTECODE: '1' } });
  assert(made.status === 0, made.stderr);
  for (const [plg, what] of [['torus.plg', 'torus, 16384 V / 32767 P']]) {
    shell(`plgview --html ${plg}.html ${plg} > /dev/null`);
    const bytes = fs.statSync(path.join(work, `${plg}.html`)).size;
    assert(bytes < 2e6, `the page of the ${what} takes ${bytes} bytes`);
    const { tab, errors } = await openPage(browser, path.join(work, `${plg}.html`));
    await tab.click('#frame-timer');
    const box = await (await tab.$('#picture')).boundingBox();
    await tab.mouse.move(box.x + 100, box.y + 250);
    await tab.mouse.down();
    await tab.mouse.move(box.x + 420, box.y + 250, { steps: 24 });
    await tab.mouse.up();
    const times = (await tab.evaluate(() => window.plgview.frameTimes())).sort((a, b) => a - b);
    assert(times.length >= 10 && errors.length === 0, `${times.length} frames timed; errors: ${errors}`);
    const median = times[times.length >> 1];
    console.log(`# page of the ${what}: ${(bytes / 1e6).toFixed(2)} MB, ` +
      `frame ${median.toFixed(1)} ms (median of ${times.length}; ${times[0].toFixed(1)} to ${times[times.length - 1].toFixed(1)})`);
    await tab.close();
  }
});

// ---- Running them ---------------------------------------------------------------

let passed = 0, failed = 0, skipped = 0;
try {
  browser = await launch(puppeteer);
  for (const { name, body } of tests) {
    const started = Date.now();
    try {
      const outcome = await body();
      if (outcome) {
        ++skipped;
        console.log(`ok - ${name} # SKIP ${outcome}`);
      } else {
        ++passed;
        console.log(`ok - ${name} (${Date.now() - started} ms)`);
      }
    } catch (error) {
      ++failed;
      console.log(`not ok - ${name}\n  ${String(error.stack || error).replace(/\n/g, '\n  ')}`);
    }
  }
} finally {
  if (browser) await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed > 0 ? 1 : 0);
