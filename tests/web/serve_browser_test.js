// The served page in a real browser: Debian's Chromium, headless, driven
// by Playwright (playwright-core), against the real `hm-package-tool serve`
// following a savegame that is rewritten as the game writes it. One browser
// start for every check. Each check waits for what it checks, with a
// generous deadline; the latencies it sees are printed, not judged.
//
// node serve_browser_test.js TOOL SAMPLES_DIR COLLECT_TOOL [SCREENSHOT_DIR]
'use strict';

const { chromium } = require('playwright-core');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [tool, samples, collectTool, shots] = process.argv.slice(2);
const kDeadlineMs = 30000;
const kChromiumFlags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

let passed = 0;
let failed = 0;
function check(what, ok, detail) {
  if (ok) {
    passed++;
    console.log('ok: ' + what);
  } else {
    failed++;
    console.log('FAILED: ' + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  }
}

// Polls `probe` until it gives a true value or the deadline passes; gives
// the last value.
async function waitFor(probe, deadlineMs = kDeadlineMs) {
  const end = Date.now() + deadlineMs;
  let value;
  for (;;) {
    value = await probe();
    if (value || Date.now() > end) return value;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// Starts the server and gives {child, url, output} once it has printed its
// address.
async function startServer(savegame, port, dataHome) {
  const child = spawn(tool, ['serve', '--port', String(port), savegame], {
    cwd: path.dirname(tool),
    env: Object.assign({}, process.env, { XDG_DATA_HOME: dataHome }),
  });
  const server = { child, url: null, output: '', exited: null };
  child.stdout.on('data', (d) => { server.output += d; });
  child.stderr.on('data', (d) => { server.output += d; });
  child.on('exit', (code) => { server.exited = code; });
  await waitFor(() => {
    const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(server.output);
    if (m) server.url = m[0];
    return server.url || server.exited !== null;
  });
  if (!server.url) throw new Error('the server did not start: ' + server.output);
  return server;
}

async function stopServer(server) {
  server.child.kill('SIGINT');
  await waitFor(() => server.exited !== null);
  return server.exited;
}

function toolJson(args) {
  return JSON.parse(execFileSync(tool, args.concat(['--format', 'json']), { encoding: 'utf8' }));
}

const markers = (page) => page.locator('.package:not(.ghost)').count();

async function checkPickups(page, savegame) {
  const before = await markers(page);
  const next = savegame + '.new';
  execFileSync(collectTool, [savegame, next, '2']);
  const written = Date.now();
  fs.renameSync(next, savegame);  // the game's way: a new file renamed over
  const shown = await waitFor(async () => (await markers(page)) === before - 2 &&
    (await page.locator('#collected').textContent()) === '2 collected');
  const latency = Date.now() - written;
  check('a save with two fewer shows two fewer markers and "2 collected"', shown,
    await page.locator('#collected').textContent());
  console.log('measured: the change reached the page ' + latency + ' ms after the rename');
  check('the two collected show as ghosts', (await page.locator('.package.ghost').count()) === 2);
}

// Clicks the map at a world point; gives the pin the page put.
async function tapWorld(page, x, y, tap) {
  const point = await page.evaluate(([wx, wy]) => {
    const p = view.map.latLngToContainerPoint([wy, wx]);
    const box = document.getElementById('map').getBoundingClientRect();
    return { x: box.left + p.x, y: box.top + p.y };
  }, [x, y]);
  if (tap) {
    await page.touchscreen.tap(point.x, point.y);
  } else {
    await page.mouse.click(point.x, point.y);
  }
  await waitFor(() => page.evaluate(() => page.pin !== null && page.route.length > 0));
  return page.evaluate(() => page.pin);
}

async function checkPinAnswers(page, savegame) {
  const pin = await tapWorld(page, 250, -100, false);
  const from = pin.x + ',' + pin.y;
  const nearest = toolJson(['nearest', '--from', from, savegame]);
  const route = toolJson(['route', '--from', from, savegame]);
  const shown = await page.evaluate(() => ({
    nearest: page.nearest, route: page.route,
    rows: Array.from(document.querySelectorAll('#nearest li'), (li) => li.textContent),
  }));
  check('the nearest list equals `nearest --from ' + from + '`',
    JSON.stringify(shown.nearest) === JSON.stringify(nearest.packages));
  const expectRows = nearest.packages.map((p) => (Math.round(p.distance * 10) / 10).toFixed(1) + ' ' + p.direction);
  check('the page lists their distances and directions', JSON.stringify(shown.rows) === JSON.stringify(expectRows),
    shown.rows.join(' | '));
  check('the route\'s order equals `route --from ' + from + '`',
    JSON.stringify(shown.route.map((s) => [s.x, s.y])) === JSON.stringify(route.stops.map((s) => [s.x, s.y])));
  const summary = await page.locator('#route-summary').textContent();
  check('the length left is the route\'s total', summary.includes((Math.round(route.total * 10) / 10).toFixed(1) + ' left'),
    summary + ' / ' + route.total);
}

async function checkOverlay(browser, url) {
  const page = await browser.newPage({ viewport: { width: 640, height: 360 } });
  await page.goto(url + 'overlay?map=1&w=320&h=360');
  await waitFor(async () => (await page.locator('#count').textContent()) !== '…');
  const backgrounds = await page.evaluate(() => [document.documentElement, document.body]
    .map((e) => getComputedStyle(e).backgroundColor));
  check('the overlay\'s background is transparent', backgrounds.every((b) => b === 'rgba(0, 0, 0, 0)'),
    backgrounds.join(', '));
  check('the overlay\'s small map shows the markers', await waitFor(async () => (await markers(page)) > 0));
  const width = await page.evaluate(() => document.getElementById('board').getBoundingClientRect().width);
  check('the overlay is sized by ?w=', width === 320, width);
  if (shots) {
    // Over a picture, as a streaming program shows it.
    await page.evaluate(() => { document.documentElement.style.background = 'url(map.jpg) center / cover'; });
    await page.screenshot({ path: path.join(shots, 'serve-overlay.png') });
  }
  await page.close();
}

async function checkPhone(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.goto(url);
  await waitFor(async () => (await markers(page)) > 0);
  const start = await page.evaluate(() => ({ c: view.map.getCenter(), z: view.map.getZoom() }));
  const box = await page.locator('#map').boundingBox();
  const cx = box.x + box.width / 2;
  const cy = box.y + box.height / 2;
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  // One finger drags the map 120 pixels to the left.
  await touch('touchStart', [[cx, cy]]);
  for (let i = 1; i <= 6; i++) await touch('touchMove', [[cx - 20 * i, cy]]);
  await touch('touchEnd', []);
  const panned = await waitFor(() => page.evaluate((c0) => view.map.getCenter().lng > c0.lng + 1, start.c));
  check('one finger pans the map on a phone', panned);
  // Two fingers move apart: closer.
  const zoom0 = await page.evaluate(() => view.map.getZoom());
  await touch('touchStart', [[cx - 30, cy], [cx + 30, cy]]);
  for (let i = 1; i <= 8; i++) await touch('touchMove', [[cx - 30 - 15 * i, cy], [cx + 30 + 15 * i, cy]]);
  await touch('touchEnd', []);
  const zoomed = await waitFor(() => page.evaluate((z) => view.map.getZoom() > z, zoom0));
  check('two fingers pinch-zoom the map on a phone', zoomed);
  const fontSize = await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('count')).fontSize));
  check('the count is readable on a phone (at least 16 CSS pixels)', fontSize >= 16, fontSize);
  if (shots) {
    await page.evaluate(() => view.map.fitBounds([[-2048, -2048], [2048, 2048]], { animate: false }));
    await tapWorld(page, 250, -100, true);
    await page.screenshot({ path: path.join(shots, 'serve-phone.png') });
  }
  await context.close();
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hm-serve-browser-'));
  const savegame = path.join(dir, 'slot.b');
  fs.copyFileSync(path.join(samples, 'demo.b'), savegame);
  const expected = toolJson(['list', savegame]).count;
  let server = await startServer(savegame, 0, dir);
  const port = new URL(server.url).port;
  const browser = await chromium.launch({ executablePath: process.env.HM_CHROMIUM || '/usr/bin/chromium', headless: true, args: kChromiumFlags });
  try {
    const page = await browser.newPage({ viewport: { width: 1100, height: 760 } });
    const loadStart = Date.now();
    await page.goto(server.url);
    check('the page shows as many markers as the savegame has packages',
      await waitFor(async () => (await markers(page)) === expected), await markers(page));
    console.log('measured: first load to all markers ' + (Date.now() - loadStart) + ' ms (a cold browser)');
    const again = Date.now();
    await page.reload();
    await waitFor(async () => (await markers(page)) === expected);
    const loaded = await page.evaluate(() => {
      const entries = performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'));
      return { bytes: entries.reduce((sum, e) => sum + (e.transferSize || 0), 0),
        load: performance.getEntriesByType('navigation')[0].loadEventEnd };
    });
    console.log('measured: load again ' + (Date.now() - again) + ' ms to all markers, load event at ' +
      Math.round(loaded.load) + ' ms, ' + loaded.bytes + ' bytes');
    check('the page says how many are left', (await page.locator('#count').textContent()) === expected + ' packages left');
    await checkPickups(page, savegame);
    await checkPinAnswers(page, savegame);
    await checkOverlay(browser, server.url);
    await checkPhone(browser, server.url);
    // The server goes away and comes back: the page says so, then follows again.
    check('Ctrl+C ends the server cleanly', (await stopServer(server)) === 0, server.output);
    check('the page says when it is not connected', await waitFor(() => page.locator('#offline').isVisible()));
    server = await startServer(savegame, port, dir);
    check('the page reconnects by itself', await waitFor(async () => !(await page.locator('#offline').isVisible())));
  } finally {
    await browser.close();
    if (server.exited === null) await stopServer(server);
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log('FAILED: ' + (error && error.stack ? error.stack : error));
  process.exit(1);
});
