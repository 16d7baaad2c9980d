// The browser test: the web bundle in headless Chromium against the native headless game.
//
// Each case plays one harness script both ways: the native game headless, and the page, whose
// test hook (window.mellowtuskTest, read by web/pre.js) hands it the same script. The event logs
// must be equal line for line and every screenshot within a small tolerance of the native one
// (the browser's software WebGL rounds a little differently from Mesa's). Then the writable
// folder must survive a reload, and the load time, the bundle's size and the frame time of a
// stage and of the paint scene in the browser are measured and printed (figures, not pass or
// fail).
//
// The phone: a 390 x 844 portrait screen at device scale 3 with touch plays the road; played by
// hand there, the page shows no black bars, the back gesture steps back inside the game, hiding
// and showing the page sends the game to the background and back, the manifest and its icons
// load, and after one visit the game starts with no network. The first frame on a throttled link
// (10 Mbit/s, 40 ms) with nothing cached is printed, and a scene change asked for while its part
// of the pack is still coming shows no missing pictures.
//
// usage: node browser_test.mjs --bundle DIR --game NATIVE_BINARY --work DIR --source REPO
//        (playwright-core found through NODE_PATH; scripts/web.sh --test runs it)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';

const opts = {};
for (let i = 2; i < process.argv.length; i += 2) opts[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const k of ['bundle', 'game', 'work', 'source'])
  if (!opts[k]) { console.error(`browser_test: --${k} is required`); process.exit(2); }
const modules = (process.env.NODE_PATH || '').split(':').find(d => d && fs.existsSync(path.join(d, 'playwright-core')));
if (!modules) { console.error('browser_test: playwright-core not found through NODE_PATH'); process.exit(2); }
const { chromium } = createRequire(path.join(modules, 'x.js'))('playwright-core');

// Screenshots match when the mean difference is under MEAN_LIMIT levels (of 255) a channel and
// fewer than FAR_SHARE of the pixels differ by more than FAR levels in some channel.
const MEAN_LIMIT = 1.0, FAR = 32, FAR_SHARE = 0.001;
const STEPS_PER_FRAME = 60;
// The phone the game was made for, and the link a new user might have.
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LINK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const BLACK_LIMIT = 0.05;

// --- a PNG reader (8-bit RGB or RGBA, not interlaced: what the engine writes) ---------------------
function readPng(buf) {
  let pos = 8, w = 0, h = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      w = data.readUInt32BE(0); h = data.readUInt32BE(4); type = data[9];
      if (data[8] !== 8 || data[12] !== 0 || (type !== 2 && type !== 6)) throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = w * bpp, raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(w * h * 4), prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = src[x];
      if (f === 1) p += a;
      else if (f === 2) p += b;
      else if (f === 3) p += (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = p & 255;
    }
    for (let x = 0; x < w; ++x)
      for (let k = 0; k < 4; ++k) px[(y * w + x) * 4 + k] = k < bpp ? line[x * bpp + k] : 255;
    line.copy(prev);
  }
  return { w, h, px };
}

function comparePictures(a, b) {
  if (a.w !== b.w || a.h !== b.h) return { ok: false, why: `size ${a.w}x${a.h} against ${b.w}x${b.h}` };
  let sum = 0, far = 0;
  for (let i = 0; i < a.px.length; i += 4) {
    let worst = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(a.px[i + k] - b.px[i + k]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > FAR) ++far;
  }
  const n = a.w * a.h, mean = sum / (n * 3), share = far / n;
  return { ok: mean <= MEAN_LIMIT && share <= FAR_SHARE, mean, share };
}

// --- the bundle on 127.0.0.1 ---------------------------------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
// nextBuild: the service worker is served as another build's (its cache named otherwise), as
// after an update of the bundle.
let nextBuild = false;
function serve(dir) {
  const server = http.createServer((req, res) => {
    const file = path.join(dir, path.normalize(decodeURIComponent(new URL(req.url, 'http://h').pathname)));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    if (nextBuild && path.basename(file) === 'sw.js') {
      const text = fs.readFileSync(file, 'utf8').replace(/^const BUILD = '([^']*)';$/m, "const BUILD = '$1-next';");
      res.writeHead(200, { 'Content-Type': 'text/javascript' });
      res.end(text);
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the cases -----------------------------------------------------------------------------------
const source = path.resolve(opts.source), work = path.resolve(opts.work), bundle = path.resolve(opts.bundle);
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });
const monkey = path.join(source, 'tests/soak/monkey.py');
const scenes = execFileSync('python3', [monkey, '--list-scenes'], { encoding: 'utf8' }).split('\n').filter(Boolean);
const cases = [{ name: 'road', script: fs.readFileSync(path.join(source, 'tools/demo/road.script'), 'utf8') }];
for (const scene of scenes) {
  const route = execFileSync('python3', [monkey, '--route', scene], { encoding: 'utf8' });
  cases.push({ name: scene, script: `${route}\nscreenshot scene-${scene}.png\n` });
}
const ARGS = ['--lang', 'en', '--seed', '1'];
// The writable folder by the same (relative) name both ways, as paths reach the event log.
const RUN_ARGS = [...ARGS, '--data', 'data'];

function runNative(c, dir) {
  fs.mkdirSync(path.join(dir, 'data'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'run.script'), c.script);
  const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' };
  try {
    execFileSync(path.resolve(opts.game), ['--headless', ...RUN_ARGS, '--script', 'run.script', '--log', 'events.log'],
      { cwd: dir, env, stdio: ['ignore', 'ignore', 'inherit'] });
    return 0;
  } catch (e) {
    if (e.status === null) console.log(`       native run: ${e.message}`);
    return e.status;
  }
}

// Opens the page; before: called with the page before it loads (a throttled link). Routed pages
// may fetch nothing but the page's own folder; unrouted ones (the service worker's) are kept so
// by the browser's flags alone.
async function runPage(context, url, hook, until, { route = true, before = null, lines = null } = {}) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push(e.message));
  if (lines) page.on('console', m => lines.push(m.text()));
  if (route)
    await page.route('**/*', r => (new URL(r.request().url()).hostname === '127.0.0.1' ? r.continue() : (problems.push(
      'fetched ' + r.request().url()), r.abort())));
  if (hook) await page.addInitScript(h => { window.mellowtuskTest = h; }, hook);
  if (before) await before(page);
  await page.goto(url);
  await page.waitForFunction(until, null, { timeout: 120000 });
  return { page, problems };
}

async function pageFile(page, file) {
  const bytes = await page.evaluate(f => { try { return Array.from(FS.readFile(f)); } catch (e) { return null; } }, file);
  return bytes && Buffer.from(bytes);
}

const server = await serve(bundle);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await chromium.launch({
  executablePath: process.env.MT_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // Software WebGL, and none of the browser's own calls home.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'],
});
const failures = [];
const started = Date.now();

for (const c of cases) {
  const dir = path.join(work, c.name);
  fs.mkdirSync(path.join(dir, 'web'), { recursive: true });
  const nativeStatus = runNative(c, dir);
  // The road on the phone (touch, device scale 3); the routes in a desktop window.
  const context = await browser.newContext(c.name === 'road' ? PHONE : { viewport: { width: 700, height: 1000 } });
  const { page, problems } = await runPage(context, base,
    { script: c.script, args: RUN_ARGS, stepsPerFrame: STEPS_PER_FRAME }, () => window.mellowtusk && window.mellowtusk.done);
  const state = await page.evaluate(() => ({ status: window.mellowtusk.status, errors: window.mellowtusk.errors }));
  const webLog = (await pageFile(page, '/test/events.log') || '').toString();
  const nativeLog = c.nativeLog = fs.readFileSync(path.join(dir, 'events.log'), 'utf8');
  fs.writeFileSync(path.join(dir, 'web', 'events.log'), webLog);
  const notes = [];
  if (state.status !== nativeStatus) notes.push(`status ${state.status}, native ${nativeStatus}`);
  if (state.errors.length || problems.length) notes.push('page: ' + [...state.errors, ...problems].join('; '));
  if (webLog !== nativeLog) {
    const a = nativeLog.split('\n'), b = webLog.split('\n');
    const i = a.findIndex((l, k) => l !== b[k]);
    notes.push(`event log differs from line ${i + 1}: native "${a[i]}", web "${b[i]}"`);
  }
  const shots = c.script.split('\n').map(l => l.trim().match(/^screenshot\s+(\S+)/)).filter(Boolean).map(m => m[1]);
  const figures = [];
  for (const shot of shots) {
    const webPng = await pageFile(page, '/test/' + shot);
    if (!webPng) { notes.push(`${shot}: not written by the page`); continue; }
    fs.writeFileSync(path.join(dir, 'web', shot), webPng);
    const r = comparePictures(readPng(fs.readFileSync(path.join(dir, shot))), readPng(webPng));
    figures.push(`${shot} ${r.mean === undefined ? r.why : `mean ${r.mean.toFixed(3)} far ${(r.share * 100).toFixed(3)}%`}`);
    if (!r.ok) notes.push(`${shot} differs from the native picture (${figures[figures.length - 1]})`);
  }
  await context.close();
  console.log(`${notes.length ? 'FAIL' : 'ok  '} ${c.name}${c.name === 'road' ? ' (phone)' : ''}: ${webLog.split('\n').length - 1} events; ${figures.join(', ')}`);
  for (const n of notes) console.log('       ' + n);
  if (notes.length) failures.push(c.name);
}

// --- the writable folder survives a reload: the user defaults and the saved picture -------------
{
  const context = await browser.newContext();
  // The first script whose native run saves a picture, so that the picture is kept too.
  const saving = cases.find(c => /^[0-9.]+ save data\/\S+ ok$/m.test(c.nativeLog || ''));
  const picture = saving && saving.nativeLog.match(/^[0-9.]+ save data\/(\S+) ok$/m)[1];
  const script = saving ? saving.script.replace(/^screenshot .*$/gm, '') : 'wait 0.1\n';
  const hook = { script, args: [...ARGS, '--set', 'WebStoreCheck=7'], stepsPerFrame: STEPS_PER_FRAME, persist: true };
  const files = ['/data/UserDefault.json', ...(picture ? ['/data/' + picture] : [])];
  let { page } = await runPage(context, base, hook, () => window.mellowtusk && window.mellowtusk.done && window.mellowtusk.saves > 0);
  // The last save started after the script ended has finished.
  await page.waitForFunction(() => !(Module.sprigStorage && Module.sprigStorage.busy), null, { timeout: 30000 });
  const before = await Promise.all(files.map(f => pageFile(page, f)));
  await page.close();
  ({ page } = await runPage(context, base, { script: 'wait 0.1\n', args: ARGS, stepsPerFrame: STEPS_PER_FRAME, persist: true },
    () => window.mellowtusk && window.mellowtusk.done));
  const after = await Promise.all(files.map(f => pageFile(page, f)));
  const lost = files.filter((f, i) => !before[i] || !after[i] || (i > 0 && !before[i].equals(after[i])));
  if (after[0] && !after[0].toString().includes('"WebStoreCheck"')) lost.push('the WebStoreCheck default');
  console.log(`${lost.length ? 'FAIL' : 'ok  '} storage: ${lost.length ? 'lost on a reload: ' + lost.join(', ') : files.join(' and ') + ' survive a reload'}`);
  if (lost.length) failures.push('storage');
  await context.close();
}

// --- played by hand: a touch, or a click, on the title's play button opens the next scene and
// starts the sound (browsers hold it back until the page is touched) -------------------------------
for (const how of ['touch', 'mouse']) {
  const context = await browser.newContext({ viewport: { width: 700, height: 1000 }, hasTouch: how === 'touch' });
  const lines = [];
  const { page } = await runPage(context, base, null, () => window.mellowtusk && window.mellowtusk.firstFrameMs !== null);
  page.on('console', m => lines.push(m.text()));
  const before = await page.evaluate(() => Module.sprigAudio.started);
  // The title settles for two seconds before its button answers, as the scripts wait.
  await page.waitForFunction(() => window.mellowtusk.frames.length >= 150, null, { timeout: 60000 });
  const box = await page.locator('#canvas').boundingBox();
  // Fitted to the 700 x 1000 page in the game's 2 : 3 shape.
  const fitted = Math.abs(box.height - 1000) < 1 && Math.abs(box.width - 1000 * 2 / 3) < 1;
  if (!fitted) console.log(`       the canvas is ${box.width} x ${box.height}, not fitted to the page`);
  const x = box.x + box.width * 160 / 320, y = box.y + box.height * (1 - 238 / 480);
  if (how === 'touch') await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  let opened = false;
  for (let i = 0; i < 100 && !opened; ++i) {
    opened = lines.some(l => / scene Lvel_screen$/.test(l));
    if (!opened) await page.waitForTimeout(100);
  }
  const audio = await page.evaluate(() => ({ started: Module.sprigAudio.started, state: Module.sprigAudio.ctx.state }));
  const ok = opened && !before && audio.started && fitted;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${how}: the play button ${opened ? 'opens' : 'does not open'} the next scene;` +
    ` sound held back before it: ${!before}, started by it: ${audio.started} (context ${audio.state})`);
  if (!ok) failures.push(how);
  await context.close();
}
// Two fingers down at once on the title reach the game as two touches at their points (the title
// logs where each touch begins).
{
  const context = await browser.newContext({ viewport: { width: 700, height: 1000 }, hasTouch: true });
  const lines = [];
  const { page } = await runPage(context, base, null, () => window.mellowtusk && window.mellowtusk.frames.length >= 150);
  page.on('console', m => lines.push(m.text()));
  const box = await page.locator('#canvas').boundingBox();
  const fingers = [[100, 100], [250, 400]];
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: fingers.map(([wx, wy], id) => ({ x: box.x + box.width * wx / 320, y: box.y + box.height * (1 - wy / 480), id })),
  });
  await page.waitForTimeout(300);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(200);
  const felt = lines.map(l => l.match(/ log x--->([-0-9.]+),y--->([-0-9.]+)$/)).filter(Boolean).map(m => [+m[1], +m[2]]);
  const ok = fingers.every(([x, y]) => felt.some(([fx, fy]) => Math.abs(fx - x) < 1 && Math.abs(fy - y) < 1));
  console.log(`${ok ? 'ok  ' : 'FAIL'} two fingers: touches felt at ${felt.map(p => p.map(v => v.toFixed(1)).join(',')).join(' and ') || 'nothing'}`);
  if (!ok) failures.push('two fingers');
  await context.close();
}

// --- the phone, played by hand ------------------------------------------------------------------
const waitFor = async (check, ms = 10000) => {
  for (let t = 0; t < ms && !check(); t += 100) await new Promise(r => setTimeout(r, 100));
  return check();
};
const sceneOpened = (lines, scene, from = 0) => lines.slice(from).some(l => l.endsWith(' scene ' + scene));
// The title's play button, in the page's CSS pixels.
async function playButton(page) {
  const box = await page.locator('#canvas').boundingBox();
  return [box.x + box.width * 160 / 320, box.y + box.height * (1 - 238 / 480)];
}
let blackShare = null;
const phoneStarted = Date.now();
{
  const context = await browser.newContext(PHONE);
  const lines = [];
  const { page, problems } = await runPage(context, base, null,
    () => window.mellowtusk && window.mellowtusk.frames.length >= 150, { lines });
  // No black bars: the backdrop continues the scene around the game's 2 : 3 picture.
  await page.waitForTimeout(500);
  const shot = readPng(await page.screenshot({ path: path.join(work, 'phone-title.png') }));
  let black = 0;
  for (let i = 0; i < shot.px.length; i += 4)
    if (Math.max(shot.px[i], shot.px[i + 1], shot.px[i + 2]) < 24) ++black;
  blackShare = black / (shot.w * shot.h);
  const box = await page.locator('#canvas').boundingBox();
  const shape = box.width / box.height;
  const shaped = Math.abs(shape - 2 / 3) < 0.01 && Math.abs(box.width - 390) < 1;
  const okBlack = blackShare <= BLACK_LIMIT && shaped && shot.w === 1170 && shot.h === 2532;
  console.log(`${okBlack ? 'ok  ' : 'FAIL'} phone screen: ${shot.w} x ${shot.h} pixels, ${(blackShare * 100).toFixed(2)}% black` +
    ` (at most ${BLACK_LIMIT * 100}%), the game ${box.width.toFixed(0)} x ${box.height.toFixed(0)} at ${box.x.toFixed(0)},${box.y.toFixed(0)}`);
  if (!okBlack) failures.push('phone screen');

  // The back gesture from the character selection shows the title and stays in the game.
  const [x, y] = await playButton(page);
  await page.touchscreen.tap(x, y);
  const selected = await waitFor(() => sceneOpened(lines, 'Lvel_screen'));
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(work, 'phone-selection.png') });
  const mark = lines.length;
  await page.evaluate(() => history.back());
  const backToTitle = await waitFor(() => sceneOpened(lines, 'HelloWorld', mark));
  await page.waitForTimeout(300);
  const after = await page.evaluate(() => ({ url: location.href, back: window.mellowtusk.back, ended: window.mellowtusk.done }));
  // Escape is the back key too.
  await page.waitForTimeout(2000);
  let mark2 = lines.length;
  await page.touchscreen.tap(x, y);
  const selectedAgain = await waitFor(() => sceneOpened(lines, 'Lvel_screen', mark2));
  await page.waitForTimeout(1000);
  mark2 = lines.length;
  await page.keyboard.press('Escape');
  const escaped = await waitFor(() => sceneOpened(lines, 'HelloWorld', mark2));
  const okBack = selected && backToTitle && after.back === 1 && !after.ended && after.url.startsWith(base) &&
    selectedAgain && escaped;
  console.log(`${okBack ? 'ok  ' : 'FAIL'} back gesture: the selection ${selected ? 'opens' : 'does not open'} by touch;` +
    ` history back ${backToTitle ? 'shows the title' : 'does not show the title'}, the page stays (${after.url.replace(/.*\//, '')});` +
    ` Escape ${selectedAgain && escaped ? 'steps back too' : 'does not step back'}`);
  if (!okBack) failures.push('back gesture');

  // Hidden, the game goes to the background (sounds paused, the clock stopped); shown, it comes back.
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const hidden = await page.evaluate(() => ({ life: window.mellowtusk.lifecycle.slice(), paused: Module.sprigAudio.musicPaused }));
  await setHidden(false);
  await page.waitForTimeout(300);
  const shown = await page.evaluate(() => ({ life: window.mellowtusk.lifecycle.slice(), paused: Module.sprigAudio.musicPaused }));
  const okLife = hidden.life.join() === 'background' && hidden.paused && shown.life.join() === 'background,foreground' && !shown.paused;
  console.log(`${okLife ? 'ok  ' : 'FAIL'} page life: hidden sends ${hidden.life.join() || 'nothing'} (music paused: ${hidden.paused}),` +
    ` shown ${shown.life.slice(hidden.life.length).join() || 'nothing'} (music paused: ${shown.paused})`);
  if (!okLife) failures.push('page life');

  // On the title the back gesture ends the game, and the page goes back where it came from.
  await page.waitForTimeout(2500);
  const markLeave = lines.length;
  await page.evaluate(() => history.back());
  const finished = await waitFor(() => lines.slice(markLeave).some(l => / host finish$/.test(l)), 5000);
  const left = await waitFor(() => page.url() === 'about:blank', 5000);
  console.log(`${finished && left ? 'ok  ' : 'FAIL'} back gesture on the title: the game ${finished ? 'ends' : 'does not end'}` +
    ` and the page ${left ? 'goes back where it came from' : 'stays (' + page.url() + ')'}`);
  if (!finished || !left) failures.push('back on the title');
  if (problems.length) { console.log('       page: ' + problems.join('; ')); failures.push('phone page'); }
  await context.close();
}

// --- the manifest and its icons; offline after one visit ------------------------------------------
{
  const context = await browser.newContext(PHONE);
  const lines = [];
  const { page, problems } = await runPage(context, base, null,
    () => window.mellowtusk && window.mellowtusk.worker === 'registered', { route: false, lines });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of m.icons || []) {
      const bytes = new Uint8Array(await (await fetch(new URL(icon.src, link.href))).arrayBuffer());
      const view = new DataView(bytes.buffer);
      icons.push({ ...icon, w: view.getUint32(16), h: view.getUint32(20) });
    }
    return { ...m, icons };
  });
  const sized = n => manifest.icons.some(i => i.w >= n && i.h >= n && i.sizes === `${i.w}x${i.h}`);
  const manifestNotes = [];
  if (!sized(192) || !sized(512)) manifestNotes.push('no icons of 192 and 512 pixels');
  if (!manifest.icons.some(i => /maskable/.test(i.purpose || '') && i.w >= 512)) manifestNotes.push('no maskable icon');
  if (!['standalone', 'fullscreen'].includes(manifest.display)) manifestNotes.push(`display ${manifest.display}`);
  if (manifest.orientation !== 'portrait') manifestNotes.push(`orientation ${manifest.orientation}`);
  for (const k of ['name', 'short_name', 'start_url', 'background_color', 'theme_color'])
    if (!manifest[k]) manifestNotes.push(`no ${k}`);
  console.log(`${manifestNotes.length ? 'FAIL' : 'ok  '} manifest: ${manifest.name}, ${manifest.display}, ${manifest.orientation};` +
    ` icons ${manifest.icons.map(i => `${i.w}x${i.h}${i.purpose === 'maskable' ? ' maskable' : ''}`).join(', ')}` +
    (manifestNotes.length ? ' (' + manifestNotes.join('; ') + ')' : ''));
  if (manifestNotes.length) failures.push('manifest');

  // Offline: once the worker keeps the build, a reload starts the game on its title.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: 30000 });
  const caches = await page.evaluate(() => caches.keys());
  await context.setOffline(true);
  const mark = lines.length;
  await page.reload();
  const started = await page.waitForFunction(() => window.mellowtusk && window.mellowtusk.firstFrameMs !== null, null,
    { timeout: 30000 }).then(() => true, () => false);
  const onTitle = await waitFor(() => sceneOpened(lines, 'HelloWorld', mark), 5000);
  const okOffline = started && onTitle && caches.length === 1;
  console.log(`${okOffline ? 'ok  ' : 'FAIL'} offline: the reload ${started && onTitle ? 'starts the game on the title' : 'does not start the game'}` +
    ` from the cache ${caches.join(', ')}`);
  if (!okOffline) failures.push('offline');
  if (problems.length) { console.log('       page: ' + problems.join('; ')); failures.push('offline page'); }

  // A new build: its worker fills a cache of its own while the old build plays, takes over once
  // no page of the old build is open, and removes the old cache; the game still starts offline.
  await context.setOffline(false);
  nextBuild = true;
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
  const waitingWorker = await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then(r => !!r.waiting),
    null, { timeout: 30000, polling: 200 }).then(() => true, () => false);
  const during = await page.evaluate(() => caches.keys());
  await page.close();
  // The browser lets the waiting worker take over a moment after the old build's last page has
  // gone (a page opened at once still gets the old one): the app is closed and opened again.
  let next = null, afterUpdate = [];
  for (let attempt = 0; attempt < 4 && afterUpdate.length !== 1; ++attempt) {
    if (next) await next.close();
    await new Promise(r => setTimeout(r, 1500));
    next = await context.newPage();
    await next.goto(base);
    await next.waitForFunction(() => window.mellowtusk && window.mellowtusk.firstFrameMs !== null, null, { timeout: 30000 });
    await next.waitForFunction(() => caches.keys().then(k => k.length === 1), null, { timeout: 3000, polling: 200 })
      .catch(() => {});
    afterUpdate = await next.evaluate(() => caches.keys());
  }
  await context.setOffline(true);
  await next.reload();
  const startedNext = await next.waitForFunction(() => window.mellowtusk && window.mellowtusk.firstFrameMs !== null, null,
    { timeout: 30000 }).then(() => true, () => false);
  nextBuild = false;
  const okUpdate = waitingWorker && during.length === 2 && afterUpdate.length === 1 && afterUpdate[0] === caches[0] + '-next' &&
    startedNext;
  console.log(`${okUpdate ? 'ok  ' : 'FAIL'} update: the new build's worker ${waitingWorker ? 'waits' : 'does not wait'} beside the old` +
    ` (caches ${during.join(', ')}), then keeps ${afterUpdate.join(', ')} alone; offline the game ${startedNext ? 'starts' : 'does not start'}`);
  if (!okUpdate) failures.push('update');
  await context.close();
}

// --- a new user on a slow link: the first frame, and a scene change before its pictures came -------
let throttled = null;
{
  const context = await browser.newContext(PHONE);
  const lines = [];
  // The selection's part is held back until the child has tapped play.
  let release = null;
  const held = new Promise(r => { release = r; });
  const { page, problems } = await runPage(context, base, null,
    () => window.mellowtusk && window.mellowtusk.firstFrameMs !== null, {
      lines, before: async p => {
        await p.route('**/packs/select-*', async r => { await held; await r.continue(); });
        const cdp = await context.newCDPSession(p);
        await cdp.send('Network.enable');
        await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
        await cdp.send('Network.emulateNetworkConditions', LINK);
      },
    });
  throttled = await page.evaluate(() => ({
    ms: window.mellowtusk.firstFrameMs, parts: window.mellowtusk.loadedBeforeFirstFrame,
    bytes: [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .filter(e => e.responseEnd <= window.mellowtusk.firstFrameMs).reduce((n, e) => n + (e.encodedBodySize || 0), 0),
  }));
  await page.screenshot({ path: path.join(work, 'phone-first-frame.png') });
  // The child taps play as soon as the title answers: the selection's part is still coming, so
  // the change waits for it with the loading bar shown.
  await page.waitForFunction(() => window.mellowtusk.frames.length >= 130, null, { timeout: 60000 });
  const [x, y] = await playButton(page);
  await page.touchscreen.tap(x, y);
  const tapped = Date.now();
  const waiting = await page.waitForFunction(() => window.mellowtusk.waited.includes('Lvel_screen'), null,
    { timeout: 10000 }).then(() => true, () => false);
  const bar = await page.evaluate(() => ({ shown: !document.getElementById('status').hidden, selectIn: !!window.mellowtusk.packs.select }));
  if (waiting) await page.screenshot({ path: path.join(work, 'phone-waiting.png') });
  release();
  const opened = await waitFor(() => sceneOpened(lines, 'Lvel_screen'), 40000);
  const waitedMs = Date.now() - tapped;
  // The tap started the sound: the music plays.
  const music = await page.waitForFunction(() => !!(Module.sprigAudio.music && Module.sprigAudio.music.path), null,
    { timeout: 5000 }).then(() => true, () => false);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(work, 'phone-selection-after-wait.png') });
  const missing = lines.filter(l => /ASSET:/.test(l));
  const ok = opened && waiting && bar.shown && !bar.selectIn && music && !missing.length && !problems.length;
  console.log(`${ok ? 'ok  ' : 'FAIL'} slow link: a tap on play before the selection's pictures came` +
    ` ${waiting && bar.shown ? 'waits with the loading bar shown' : 'does not wait with the loading bar'}, the selection ${opened ? `opens ${(waitedMs / 1000).toFixed(1)} s later` : 'does not open'};` +
    ` the music ${music ? 'plays' : 'does not play'};` +
    ` missing pictures: ${missing.join('; ') || 'none'}`);
  if (problems.length) console.log('       page: ' + problems.join('; '));
  if (!ok) failures.push('slow link');
  await context.close();
}
// A first visit whose title part cannot be fetched says so on the page instead of loading on.
{
  const context = await browser.newContext(PHONE);
  const { page } = await runPage(context, base, null, () => window.mellowtusk && window.mellowtusk.done,
    { before: p => p.route('**/packs/title-*', r => r.abort()) });
  const said = await page.evaluate(() => ({ text: document.getElementById('status').textContent,
    shown: !document.getElementById('status').hidden, errors: window.mellowtusk.errors }));
  const ok = said.shown && /could not be loaded/.test(said.text) && said.errors.length > 0;
  console.log(`${ok ? 'ok  ' : 'FAIL'} no title part: the page says "${said.text.trim()}"`);
  if (!ok) failures.push('no title part');
  await context.close();
}
const testSeconds = (Date.now() - started) / 1000, phoneSeconds = (Date.now() - phoneStarted) / 1000;

// --- figures: bundle size, load time to the first title frame, stage 1 frame time ------------------
// Each file at the top and each folder (packs/, icons/) as one.
const sizeOf = f => (fs.statSync(f).isDirectory() ? fs.readdirSync(f).reduce((n, g) => n + sizeOf(path.join(f, g)), 0) : fs.statSync(f).size);
const sizes = fs.readdirSync(bundle).map(f => [f, sizeOf(path.join(bundle, f))]);
const total = sizes.reduce((s, [, n]) => s + n, 0);
const mb = n => (n / 1e6).toFixed(2) + ' MB';
console.log(`bundle: ${mb(total)} (${sizes.map(([f, n]) => `${f} ${mb(n)}`).join(', ')})`);
const packs = JSON.parse(fs.readFileSync(path.join(bundle, 'packs.js'), 'utf8').replace(/^\/\/.*\n/, '').replace(/^var mellowtuskPacks = /, '').replace(/;\s*$/, ''));
console.log(`pack parts: ${packs.map(p => `${p.name} ${mb(p.size)} (${p.files.length} files)`).join(', ')}`);
console.log(`first frame on a ${LINK.downloadThroughput * 8 / 1e6} Mbit/s link with ${LINK.latency} ms latency, nothing cached:` +
  ` ${throttled.ms.toFixed(0)} ms (goal under 3000 ms) after ${mb(throttled.bytes)}: the page, the program and the parts ${throttled.parts.join(', ')}`);
console.log(`black on the phone screen (390 x 844 at scale 3, the title): ${(blackShare * 100).toFixed(2)}%`);
const loads = [];
for (let i = 0; i < 3; ++i) {
  const context = await browser.newContext({ viewport: { width: 700, height: 1000 } });
  const { page } = await runPage(context, base, null, () => window.mellowtusk && window.mellowtusk.firstFrameMs !== null);
  loads.push(await page.evaluate(() => window.mellowtusk.firstFrameMs));
  await context.close();
}
loads.sort((a, b) => a - b);
console.log(`load to the first title frame: ${loads.map(ms => ms.toFixed(0) + ' ms').join(', ')} (median ${loads[1].toFixed(0)} ms; goal under 2000 ms)`);
// The CPU time, in seconds, this process and all its descendants (the browser's processes) have
// used so far; null where /proc cannot tell.
function treeCpuSeconds() {
  try {
    const procs = new Map();
    for (const d of fs.readdirSync('/proc')) {
      if (!/^\d+$/.test(d)) continue;
      try {
        const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
        const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        procs.set(d, { ppid: f[1], ticks: Number(f[11]) + Number(f[12]) });
      } catch (e) { /* gone meanwhile */ }
    }
    const tree = new Set([String(process.pid)]);
    for (let grew = true; grew;) {
      grew = false;
      for (const [pid, p] of procs) if (!tree.has(pid) && tree.has(p.ppid)) { tree.add(pid); grew = true; }
    }
    let ticks = 0;
    for (const pid of tree) ticks += procs.get(pid) ? procs.get(pid).ticks : 0;
    return ticks / 100;  // clock ticks of 1/100 s
  } catch (e) {
    return null;
  }
}
// The canvas made not to keep its frame, as a page that never asked it to: every frame is drawn
// in full (how the game drew before its canvas kept the last frame).
const CANVAS_FORGETS = () => {
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attrs) {
    return get.call(this, kind, Object.assign({}, attrs, { preserveDrawingBuffer: false }));
  };
};
// Stage 1 and the paint scene, idle: as built (the canvas keeps its last frame and a frame draws
// only what changed) and with a canvas that forgets it; as played and waiting for each frame's
// drawing to finish (what the rasteriser costs). Also the share of the canvas a frame drew and
// the browser's CPU time a frame in all its processes (where a kept canvas's copy would land).
for (const scene of ['Playarea1', 'Design'])
  for (const keeps of [true, false])
    for (const finish of [false, true]) {
      const context = await browser.newContext({ viewport: { width: 700, height: 1000 } });
      const { page } = await runPage(context, base + `?args=--start-scene%20${scene}` + (finish ? '&finish=1' : ''),
        null, () => window.mellowtusk && window.mellowtusk.frames.length >= 60,
        { before: keeps ? null : p => p.addInitScript(CANVAS_FORGETS) });
      const cpuFrom = treeCpuSeconds(), from = await page.evaluate(() => window.mellowtusk.frames.length);
      await page.waitForFunction(() => window.mellowtusk.frames.length >= 300, null, { timeout: 120000 });
      const cpuTo = treeCpuSeconds(), to = await page.evaluate(() => window.mellowtusk.frames.length);
      const frames = (await page.evaluate(() => window.mellowtusk.frames)).slice(60);
      const pick = (list, q) => list[Math.min(list.length - 1, Math.floor(q * list.length))];
      const steps = frames.map(f => f[0]).sort((a, b) => a - b), gaps = frames.map(f => f[1]).sort((a, b) => a - b);
      const drawn = frames.reduce((sum, f) => sum + f[2], 0) / frames.length;
      const late = gaps.filter(g => g > 20).length;
      const { w, h } = await page.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height }));
      const cpu = cpuFrom === null || cpuTo === null ? 'n/a' : `${((cpuTo - cpuFrom) * 1000 / (to - from)).toFixed(2)} ms`;
      console.log(`${scene} in the browser at ${w} x ${h}, ${keeps ? 'the canvas keeping its frame' : 'the canvas forgetting its frame'}` +
        `${finish ? ', drawing finished each frame' : ''}, ${frames.length} frames:` +
        ` frame work median ${pick(steps, 0.5).toFixed(2)} ms, 95th ${pick(steps, 0.95).toFixed(2)} ms, worst ${steps[steps.length - 1].toFixed(2)} ms;` +
        ` frame interval median ${pick(gaps, 0.5).toFixed(1)} ms, 95th ${pick(gaps, 0.95).toFixed(1)} ms, ${late} over 20 ms;` +
        ` ${(drawn * 100).toFixed(1)}% of the canvas drawn a frame; browser CPU ${cpu} a frame`);
      await context.close();
    }
await browser.close();
server.close();
console.log(`browser test: ${cases.length} scripts, the storage check and the input checks in ${testSeconds.toFixed(1)} s` +
  ` (the phone's checks by hand ${phoneSeconds.toFixed(1)} s of it)`);
if (failures.length) {
  console.log(`browser test: FAILED: ${failures.join(', ')} (runs kept in ${work})`);
  process.exit(1);
}
