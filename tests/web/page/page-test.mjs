// The browser test of the web build: Debian's chromium, headless, driven by playwright-core.
//   node page-test.mjs --site DIR [--chromium PATH] [--out DIR] [--desktop-save FILE] [--measure SECONDS]
// Serves the site on a loopback port, opens it, waits for the first frame, taps the battle map,
// opens a menu, reloads and checks the progress came back from storage, stops the server and
// reloads (the service worker serves the page), imports a desktop export, and saves screenshots.
// Any console error or page error fails it. Prints the figures it measured.
import {createServer} from 'node:http';
import {mkdtempSync, readFileSync, existsSync, mkdirSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, extname, resolve, normalize} from 'node:path';
import {createRequire} from 'node:module';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1] && !all[i + 1].startsWith('--') ? all[i + 1] : '1']);
  return acc;
}, []));
const site = resolve(args.site || 'build/web/site');
const out = resolve(args.out || join(site, '..', 'page-test'));
const chromiumPath = args.chromium || '/usr/bin/chromium';
const measureSeconds = Number(args.measure || 0);
const require = createRequire(import.meta.url);
const modules = args.modules || resolve(site, '..', '..', 'web-npm', 'node_modules');
const {chromium} = require(join(modules, 'playwright-core'));

function fail(message) {
  console.error('page-test: FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}
if (!existsSync(join(site, 'index.html'))) fail(`no site in ${site} (make web)`);
if (!existsSync(chromiumPath)) fail(`no chromium at ${chromiumPath} (scripts/install-deps.sh web)`);
rmSync(out, {recursive: true, force: true});
mkdirSync(out, {recursive: true});

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
               '.data': 'application/octet-stream', '.otf': 'font/otf', '.ttf': 'font/ttf'};
let server;
function serve() {
  return new Promise((done) => {
    server = createServer((req, res) => {
      let path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(site, path));
      if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
      res.end(readFileSync(file));
    });
    server.listen(Number(args.port || 0), '127.0.0.1', () => done(server.address().port));
  });
}

const figures = {};
const errors = [];
const port = await serve();
const url = `http://127.0.0.1:${port}/`;
const profile = mkdtempSync(join(tmpdir(), 'runehold-chromium-'));
const isRoot = process.getuid && process.getuid() === 0;
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath,
  headless: true,
  chromiumSandbox: !isRoot,
  args: ['--disable-background-networking', '--autoplay-policy=no-user-gesture-required'],
  viewport: {width: 412, height: 892},
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
  acceptDownloads: true,
});
const page = context.pages()[0] || await context.newPage();
page.on('console', (m) => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
page.on('pageerror', (e) => errors.push('page error: ' + e.message));

async function firstFrame(what) {
  await page.waitForFunction(() => window.Module && Module.runehold && Module.runehold.firstFrameAt > 0,
                             null, {timeout: 60000}).catch(() => fail(`${what}: no first frame within 60 s`));
  return page.evaluate(() => Module.runehold.firstFrameAt);
}
const call = (name, ...a) => page.evaluate(([n, a]) => Module.ccall(n, 'string', a.map(() => 'string'), a), [name, a]);
// Taps where the widget is on the canvas, as a finger would. A widget whose centre the layout puts
// off the screen is pressed by its path instead (and counted).
async function tap(path) {
  const at = await call('runehold_page_locate', path);
  if (!at) return false;
  const [fx, fy] = at.split(' ').map(Number);
  if (fx < 0 || fx > 1 || fy < 0 || fy > 1) {
    figures.pressedOffScreen = (figures.pressedOffScreen || 0) + 1;
    // A click beside the picture first, so the page has the user activation a tap would give it
    // (a file picker opens only with one).
    await page.mouse.click(2, 2);
    return (await call('runehold_page_press', path)) === 'pressed';
  }
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + fx * box.width, box.y + fy * box.height);
  return true;
}
async function tapUntilGone(path, seconds) {
  for (let i = 0; i < seconds * 4 && await tap(path); i++) await page.waitForTimeout(250);
}
const shown = async (path) => (await call('runehold_page_locate', path)) !== '';
const text = (path) => call('runehold_page_text', path);
async function until(what, fn, seconds) {
  for (let t = 0; t < seconds * 10; t++) { if (await fn()) return; await page.waitForTimeout(100); }
  const open = (await pressable()).filter((p) => p.includes('/Windows/')).join(', ');
  fail(`${what} within ${seconds} s (windows taking taps: ${open || 'none'})`);
}
const pressable = async () => (await call('runehold_page_pressable')).split('\n').filter(Boolean);
// The battle is on when the menu buttons take taps, no window (nor the intro) is open over them and
// the day's title is up.
async function playUntilBattle(what) {
  const tapped = new Set();  // each control once (a check box tapped twice is off again)
  let cleared = 0, asked = 0;
  for (let i = 0; i < 120; i++) {
    const now = await pressable();
    const windows = now.filter((p) => p.includes('/Windows/') || p.includes('/Intro/'));
    if (now.some((p) => p.endsWith('MenuButtons/Setting')) && windows.length === 0 &&
        (await text('UIManager/BattleMap/StageName')) !== '')
      return asked;
    const next = windows.find((p) => !tapped.has(p));
    if (next) {
      tapped.add(next);
      if (!next.includes('/Intro/')) asked++;  // the intro asks at every start; the rest only once
      // A control a tap at its centre did not move on is pressed by its path (and counted); the
      // intro is only ever tapped, as it covers the screen.
      if (cleared > 0 && !next.includes('/Intro/')) {
        figures.pressedAfterTap = (figures.pressedAfterTap || []).concat([next]);
        await call('runehold_page_press', next.replace(/^MainScene\//, ''));
      } else {
        await tap(next.replace(/^MainScene\//, ''));
      }
    } else {
      cleared += tapped.size;
      tapped.clear();
    }
    await page.waitForTimeout(250);
  }
  fail(`${what}: the battle did not start within 30 s: ` + (await pressable()).join(', '));
}
async function shot(name) {
  await page.screenshot({path: join(out, name + '.png')});
}

try {
  // First visit.
  await page.goto(url);
  figures.firstFrameMs = Math.round(await firstFrame('first visit'));
  await page.waitForTimeout(500);
  await shot('1-first-frame');
  // The opening and whatever asks first (the terms), tapped through as a player would.
  figures.firstVisitWindowTaps = await playUntilBattle('first visit');
  if (!figures.firstVisitWindowTaps) fail('a first visit showed neither the opening nor the terms');
  // Taps on the battle map, as a player plays.
  const box = await page.locator('#canvas').boundingBox();
  for (let i = 0; i < 50; i++) {
    await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.35);
    await page.waitForTimeout(60);
  }
  const stageAfter = await text('UIManager/BattleMap/StageName');
  await shot('2-battle');

  // A menu.
  if (!(await tap('UIManager/MenuButtons/Tower'))) fail('no tower button to tap');
  await until('the tower menu', () => shown('UIManager/Windows/TowerMenu'), 5);
  await page.waitForTimeout(800);
  await shot('3-tower-menu');
  await page.goBack().catch(() => {});  // the browser's back action closes it
  await until('the tower menu closed by the back action', async () => !(await shown('UIManager/Windows/TowerMenu')), 5);

  // Reload: the save comes back from IndexedDB (going away saved it).
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  figures.reloadFirstFrameMs = Math.round(await firstFrame('reload'));
  // The opening seen and the terms accepted came back with the save: nothing asks again.
  const asked = await playUntilBattle('reload');
  if (asked) fail(`after the reload the game asked again (${asked} taps on its windows): the save did not come back`);
  const stageReloaded = await text('UIManager/BattleMap/StageName');
  // The battle goes on between the reading and the reload: the day may only have moved on.
  const day = (t) => parseInt(String(t).replace(/[^0-9]/g, ''), 10);
  if (!(day(stageReloaded) >= day(stageAfter)))
    fail(`after the reload the day is "${stageReloaded}", before it "${stageAfter}"`);
  figures.storedFiles = await page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => {
      const keys = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => done(keys.result.map((k) => k.replace('/data/', '')).sort());
    };
    open.onerror = () => done([]);
  }));
  if (!figures.storedFiles.includes('prefs.store')) fail('no prefs.store in IndexedDB: ' + figures.storedFiles.join(', '));
  figures.storagePushes = await page.evaluate(() => Module.runehold.pushes);

  // A desktop export (runehold-save export of a desktop save: day 4, windows at 150 %), imported
  // through the settings window's import and the browser's file picker.
  if (args['desktop-save']) {
    const find = async (end) => ((await pressable()).find((p) => p.endsWith(end)) || '').replace(/^MainScene\//, '');
    if (!(await tap('UIManager/MenuButtons/Setting'))) fail('no setting button');
    let importRow = '';
    await until('the setting menu', async () => (importRow = await find('/Panel/Import')) !== '', 5);
    const chooser = page.waitForEvent('filechooser', {timeout: 5000});
    await tap(importRow);
    await (await chooser).setFiles(resolve(args['desktop-save']));
    let ok = '';
    await until('the import question', async () => (ok = await find('OkPopup/Panel/OK')) !== '', 5);
    await page.waitForTimeout(800);  // as a player reads it (and its opening movement ends)
    await shot('5-import');
    // The game closes, the import goes in after its last save, and the page starts the game anew.
    await page.evaluate(() => { window.runeholdBeforeImport = true; });
    // Tapped at its place: the question lies above the setting window it was opened from.
    if (!(await tap(ok))) fail(`the import question's OK (${ok}) is not shown`);
    await page.waitForFunction(() => !window.runeholdBeforeImport && window.Module && Module.runehold &&
                               Module.runehold.firstFrameAt > 0, null, {timeout: 30000})
      .catch(() => fail('the page did not start the game anew after the import'));
    await playUntilBattle('after the import');
    if (!(await tap('UIManager/MenuButtons/Setting'))) fail('no setting button after the import');
    await until('the setting menu after the import', async () => (importRow = await find('/Panel/Import')) !== '', 5);
    figures.importedUiScale = await text(importRow.replace('/Panel/Import', '/Panel/UiScale/State'));
    if (figures.importedUiScale !== '150%') fail(`the imported save shows windows at "${figures.importedUiScale}", not 150%`);
    await shot('6-imported');
    await page.goBack().catch(() => {});
  }

  // Offline: nothing is served any more; the service worker has the page.
  await new Promise((done) => server.close(done));
  server.closeAllConnections?.();
  await context.setOffline(true);
  await page.reload();
  figures.offlineFirstFrameMs = Math.round(await firstFrame('offline reload'));
  await playUntilBattle('offline');
  await shot('4-offline');
  await context.setOffline(false);

  // Frame cost in the page (update and drawing, as the front end measures them), over --measure s
  // of play with taps on the map as a player's.
  if (measureSeconds > 0) {
    await page.evaluate(() => { Module.runehold.frames.length = 0; });
    const end = Date.now() + measureSeconds * 1000;
    const box = await page.locator('#canvas').boundingBox();
    while (Date.now() < end) {
      await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.3);
      await page.waitForTimeout(200);
    }
    const frames = await page.evaluate(() => Module.runehold.frames.slice());
    const median = (v) => { v.sort((a, b) => a - b); return Number(v[Math.floor(v.length / 2)].toFixed(3)); };
    const p95 = (v) => { v.sort((a, b) => a - b); return Number(v[Math.floor(v.length * 0.95)].toFixed(3)); };
    figures.frames = frames.length;
    figures.updateMedianMs = median(frames.map((f) => f[0]));
    figures.drawMedianMs = median(frames.map((f) => f[1]));
    figures.frameMedianMs = median(frames.map((f) => f[0] + f[1]));
    figures.frameP95Ms = p95(frames.map((f) => f[0] + f[1]));
    figures.stageWhileMeasured = await text('UIManager/BattleMap/StageName');
    await shot('7-measured');
  }

  if (errors.length) fail('the page reported errors:\n  ' + errors.join('\n  '));
  console.log('page-test: ' + JSON.stringify(figures));
  console.log('page-test: passed, screenshots in ' + out);
  writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
} catch (e) {
  await shot('failure').catch(() => {});
  if (!process.exitCode) { console.error('page-test: FAILED: ' + e.message); process.exitCode = 1; }
  if (errors.length) console.error('  ' + errors.join('\n  '));
} finally {
  await context.close();
  server.close?.();
  rmSync(profile, {recursive: true, force: true});
}
