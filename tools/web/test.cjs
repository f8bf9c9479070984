"use strict";
// The browser build in a phone-sized headless Chromium (390 by 844, touch only), checked
// against the native headless runner playing the same party with the same seed.
//   node tools/web/test.cjs --native build/kalovra --site build-web/site --modules DIR --work DIR
//        [--again SITE] [--update SITE] [--bench]
// --again is the same code built again, --update the site after a one-line change of the page.
// tools/web/test.sh sets these up; `make web-test` and `make web-bench` call it.
const fs = require("fs");
const path = require("path");
const http = require("http");
const os = require("os");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const shots = require("./shots.cjs");

const opts = {};
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a === "--bench") opts.bench = true;
  else if (a.startsWith("--") && i + 1 < process.argv.length) opts[a.slice(2)] = process.argv[++i];
  else {
    console.error(`web-test: unknown argument "${a}"`);
    process.exit(2);
  }
}
for (const k of ["native", "site", "modules", "work"]) {
  if (!opts[k]) {
    console.error(`web-test: --${k} is missing`);
    process.exit(2);
  }
}
const puppeteer = require(path.join(opts.modules, "puppeteer-core"));
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const PHONE = { width: 390, height: 844 };
const SEED = 5;
const SIZE_BUDGET = 2.5e6;  // bytes, gzipped, of a first visit
// How far a browser screenshot may stray from the native frame it matches best (colour
// differences out of 255, in cells of 30 by 30 CSS pixels). The backdrop's lights and
// the titles' letters move on their own timing, so two runs never show quite the same
// frame; a picture in the wrong place, at the wrong size or in a corner of the canvas
// differs by far more (a third of the canvas drawn leaves the rest black: a mean of 60).
const WORST_CELL = 128, MEAN = 20;

// The party both runs play: Start Party, the setup pages, then two whole turns, the
// first one looked at with its curtains closed.
// The pauses are well past the dispatcher's 570 ms debounce, so a browser's few
// milliseconds of lateness cannot change what a tap does. Every point lands on a whole
// CSS pixel of the 390 by 844 phone (x a multiple of 32, y 16 times an odd number):
// browsers deliver touches in whole pixels, and the console names the points.
const PARTY = [
  ["wait", 1500], ["tap", 160, 304],    // Start Party
  ["wait", 1000], ["tap", 256, 464],    // Next
  ["wait", 1000], ["tap", 256, 464],    // Next
  ["wait", 1000], ["tap", 160, 272],    // OK on the players' hint
  ["wait", 1000], ["tap", 256, 464],    // Next: to the table
  ["wait", 1500], ["tap", 96, 208],     // spin
  ["wait", 5000], ["reveal"], ["wait", 600], ["tap", 160, 368],    // Next Turn
  ["wait", 2200], ["tap", 96, 208],     // spin again
  ["wait", 5600], ["tap", 160, 368],    // Next Turn
  ["wait", 2200], ["shot", "table"],
];
// A real finger's press lasts what it lasts: the spin logs its hold time, which is all
// that may differ, as long as it stays a short tap.
const HOLD = /^hold (\d+) ms/;
const sameButHold = (line) => line.replace(HOLD, "hold N ms");

const failures = [];
let passed = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (ok) ++passed;
  else failures.push(what);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
fs.mkdirSync(opts.work, { recursive: true });

// --- the native reference -----------------------------------------------------------

// The party natively, its console, and shots of every frame whose time falls in
// [fromMs, toMs] after it (the frames a browser screenshot may have caught).
function nativeRun(tag, width, height, fromMs, toMs, party = PARTY, args = []) {
  const dir = path.join(opts.work, `native-${tag}`);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const lines = [];
  let now = 0;
  for (const [cmd, a, b, ms, x2, y2] of party) {
    if (cmd === "wait") {
      lines.push(`wait ${a}`);
      now += a;
    } else if (cmd === "tap") {
      lines.push(`tap ${a} ${b}`);
      now += 50;
    } else if (cmd === "press") {
      lines.push(`down ${a} ${b} 1`, `wait ${ms}`, `move ${x2} ${y2} 1`, `up ${x2} ${y2} 1`);
      now += ms;
    }
  }
  const shots = [];
  for (let n = Math.ceil(fromMs * 30 / 1000); Math.floor(n * 1000 / 30) <= toMs; ++n) {
    const at = Math.floor(n * 1000 / 30);
    if (at < now) continue;
    if (at > now) lines.push(`wait ${at - now}`);
    now = at;
    lines.push(`shot frame${n}.png`);
    shots.push(path.join(dir, `frame${n}.png`));
  }
  lines.push("dump end.json");
  fs.writeFileSync(path.join(dir, "party.txt"), lines.join("\n") + "\n");
  const r = spawnSync(opts.native, ["--headless", "--script", "party.txt", "--seed", String(SEED),
    "--size", `${width}x${height}`, ...args], { cwd: dir, encoding: "utf8", timeout: 240000 });
  if (r.status !== 0) throw new Error(`the native runner failed (${r.status ?? r.signal}): ${r.stderr || r.error}`);
  const dump = JSON.parse(fs.readFileSync(path.join(dir, "end.json"), "utf8"));
  return { dir, console: dump.console, shots };
}

// The native frame closest to a browser screenshot.
function bestMatch(shot, candidates, cellPx) {
  let best = null;
  for (const c of candidates) {
    const cmp = compareShots(shot, c, cellPx);
    if (!best || cmp.mean < best.mean) best = { ...cmp, file: path.basename(c) };
  }
  return best || { size_match: false, worst_cell: 255, mean: 255, file: "none" };
}

// Shots of every frame in [fromMs, toMs] from start-up, touching nothing.
function nativeFrames(tag, width, height, fromMs, toMs, args = []) {
  const dir = path.join(opts.work, `native-${tag}`);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const lines = [];
  const shots = [];
  let now = 0;
  for (let n = Math.max(1, Math.ceil(fromMs * 30 / 1000)); Math.floor(n * 1000 / 30) <= toMs; ++n) {
    const at = Math.floor(n * 1000 / 30);
    lines.push(`wait ${at - now}`, `shot frame${n}.png`);
    now = at;
    shots.push(path.join(dir, `frame${n}.png`));
  }
  fs.writeFileSync(path.join(dir, "frames.txt"), lines.join("\n") + "\n");
  const r = spawnSync(opts.native, ["--headless", "--script", "frames.txt", "--seed", String(SEED),
    "--size", `${width}x${height}`, ...args], { cwd: dir, encoding: "utf8", timeout: 240000 });
  if (r.status !== 0) throw new Error(`the native runner failed (${r.status ?? r.signal}): ${r.stderr || r.error}`);
  return shots;
}

// Two pictures of the same size, compared cell by cell (30 by 30 CSS pixels): the mean
// colour difference of the worst cell and of the whole. A picture drawn into a corner,
// scaled or shifted differs by far more than the two renderers' edge filtering does.
function compareShots(a, b, cellPx) {
  return shots.compare(shots.readPng(a), shots.readPng(b), cellPx);
}

// --- the site and the browser --------------------------------------------------------

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png" };

// Serves the site as a host would: gzip where the browser takes it, an ETag to revalidate
// against, files named by their content cached for good and the rest checked each time.
// Records every answer ({path, status, bytes on the wire}); `dropOnce` cuts that file off
// halfway the next time it is asked for, as a connection dropping would.
function startServer() {
  const served = [];
  const zipped = new Map();
  const state = { site: opts.site, dropOnce: null };
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (p.endsWith("/")) p += "index.html";
    const root = path.resolve(state.site);
    const file = path.join(root, path.normalize(p).replace(/^([/\\])+/, ""));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      served.push({ path: p, status: 404, bytes: 0, at: Date.now() });
      res.writeHead(404);
      res.end("not found");
      return;
    }
    const raw = fs.readFileSync(file);
    const etag = `"${require("crypto").createHash("sha256").update(raw).digest("hex").slice(0, 16)}"`;
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", ETag: etag,
      "Cache-Control": /\.[0-9a-f]{12}\./.test(p) ? "public, max-age=31536000, immutable" : "no-cache" };
    if (req.headers["if-none-match"] === etag) {
      served.push({ path: p, status: 304, bytes: 0, at: Date.now() });
      res.writeHead(304, headers);
      res.end();
      return;
    }
    let body = raw;
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      if (!zipped.has(etag)) zipped.set(etag, zlib.gzipSync(raw, { level: 9 }));
      body = zipped.get(etag);
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    if (state.dropOnce && p.endsWith(state.dropOnce)) {
      state.dropOnce = null;
      served.push({ path: p, status: "dropped", bytes: body.length >> 1, at: Date.now() });
      res.write(body.subarray(0, body.length >> 1), () => res.socket.destroy());
      return;
    }
    served.push({ path: p, status: 200, bytes: body.length, at: Date.now() });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    state,
    stop: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "kalovra-chromium-"));
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run", "--no-default-browser-check",
    ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir, args,
    protocolTimeout: 60000 });
  browser.cleanup = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// What the page may not do by itself in a headless browser, recorded instead.
function instrument() {
  window.__mouse = 0;
  for (const t of ["mousedown", "mouseup", "click"]) window.addEventListener(t, () => { window.__mouse++; }, true);
  window.__vibrations = [];
  Object.defineProperty(navigator, "vibrate", { configurable: true, value: (p) => { window.__vibrations.push(p); return true; } });
  window.__wakeLocks = 0;
  const lock = { released: false, type: "screen", release: async () => {}, addEventListener() {}, removeEventListener() {} };
  Object.defineProperty(navigator, "wakeLock", { configurable: true,
    value: { request: async () => { window.__wakeLocks++; return lock; } } });
}

// A phone set to these languages, most preferred first, as navigator.languages gives them.
function speaking(languages) {
  Object.defineProperty(navigator, "languages", { configurable: true, get: () => languages });
  Object.defineProperty(navigator, "language", { configurable: true, get: () => languages[0] });
}

async function openPhone(browser, dpr, url, languages) {
  const page = await browser.newPage();
  await page.emulate({ viewport: { ...PHONE, deviceScaleFactor: dpr, isMobile: true, hasTouch: true },
    userAgent: (await browser.userAgent()).replace("Headless", "") + " Mobile" });
  await page.evaluateOnNewDocument(instrument);
  if (languages) await page.evaluateOnNewDocument(speaking, languages);
  const cdp = await page.createCDPSession();
  const responses = [];
  page.on("response", (r) => responses.push({ url: r.url(), sw: r.fromServiceWorker(), status: r.status() }));
  // No page.evaluate anywhere: it grants a user activation, and the sound check would prove nothing.
  const evaluate = async (expression) => {
    const r = await cdp.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
  const waitFor = async (expression, ms, what) => {
    const until = Date.now() + ms;
    for (;;) {
      const v = await evaluate(expression).catch(() => undefined);
      if (v) return v;
      if (Date.now() > until) throw new Error(`${what}: not within ${ms} ms`);
      await sleep(50);
    }
  };
  await page.goto(url, { waitUntil: "load", timeout: 60000 });
  return { page, cdp, evaluate, waitFor, responses };
}

// Content points to CSS pixels through the letterbox of the canvas.
async function letterbox(p) {
  return p.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
    const s = Math.min(r.width / 320, r.height / 480);
    return { x: r.left + (r.width - 320 * s) / 2, y: r.top + (r.height - 480 * s) / 2, s }; })()`);
}

async function touchTap(p, box, x, y, holdMs = 50) {
  const point = { x: box.x + x * box.s, y: box.y + y * box.s, id: 1, radiusX: 2, radiusY: 2, force: 1 };
  await p.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await sleep(holdMs);
  await p.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// A screenshot of the game alone (the page's own button hidden), with the game's clock
// just before and just after it.
async function gameShot(p, file) {
  await p.evaluate("document.getElementById('fullscreen').style.visibility = 'hidden'");
  const clock = "performance.now() - kalovra.firstFrame";
  const from = await p.evaluate(clock);
  await p.page.screenshot({ path: file, type: "png" });
  const to = await p.evaluate(clock);
  await p.evaluate("document.getElementById('fullscreen').style.visibility = ''");
  return { from: from - 50, to: to + 50 };
}

const audioState = "(() => { const c = window.Module && Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : 'none'; })()";

// --- the checks ----------------------------------------------------------------------

// The language the game plays in.
const PLAYS = "Module.ccall('kalovra_language', 'string', [], [])";
// The page's errors and the game's error lines (a deck it cannot read, a letter its
// lettering lacks).
const ALL_ERRORS = "kalovra.errors.concat(kalovra.console.filter((l) => /^ERROR/.test(l)))";

// Each language's packs in the site: {code: {words, letters}} with their gzipped bytes.
function languagePacks() {
  const out = {};
  for (const f of fs.readdirSync(opts.site)) {
    const m = /^(words|letters)-([\w-]+)\.[0-9a-f]{12}\.pack$/.exec(f);
    if (!m || m[2] === "all") continue;
    out[m[2]] = out[m[2]] || {};
    out[m[2]][m[1]] = zlib.gzipSync(fs.readFileSync(path.join(opts.site, f)), { level: 9 }).length;
  }
  return out;
}

// A first visit in a fresh profile on a phone set to `languages`, until the offline copy is
// complete and every other language has arrived: every byte the server sent, the page's and
// the worker's. The first visit is what the language it opens in needs; the other
// languages follow its first frame.
async function checkFirstVisit(server, languages, expected) {
  const browser = await launch();
  try {
    const from = server.served.length;
    const p = await openPhone(browser, 1, server.url, languages);
    await p.waitFor("window.kalovra && kalovra.running", 30000, "first visit: the first frame");
    const code = await p.evaluate(PLAYS);
    const frameAt = await p.evaluate("performance.timeOrigin + kalovra.firstFrame");
    await p.waitFor("navigator.serviceWorker.controller && caches.keys().then((k) => k.length > 0) && kalovra.packsLeft() === 0",
      60000, "first visit: the offline copy and every language");
    await sleep(500);
    check(code === expected, `a phone set to ${languages.join(", ")} opens the game in ${code}`);
    const answers = server.served.slice(from);
    const mine = (a) => new RegExp(`^(words|letters)-${code}\\.`).test(path.basename(a.path));
    const later = answers.filter((a) => /^(words|letters)-/.test(path.basename(a.path)) && !mine(a));
    const first = answers.filter((a) => !later.includes(a));
    const bytes = first.reduce((n, a) => n + a.bytes, 0);
    check(bytes <= SIZE_BUDGET, `a first visit in ${code}, page and offline copy, moves ${(bytes / 1e6).toFixed(2)} MB on the wire (at most ${SIZE_BUDGET / 1e6})`);
    console.log(`     ${first.map((a) => `${path.basename(a.path)} ${a.status} ${(a.bytes / 1e3).toFixed(1)} kB`).join(", ")}`);
    const moved = later.reduce((n, a) => n + a.bytes, 0);
    const others = Object.keys(languagePacks()).length - 1;
    const early = later.filter((a) => a.at < frameAt).map((a) => path.basename(a.path));
    check(later.length === others + 1 && early.length === 0,
      `the other ${others} languages and every language's letters (${later.length} packs, ${(moved / 1e3).toFixed(0)} kB) are asked for after the first frame${early.length ? ", not " + early.join(", ") : ""}`);
    const whole = answers.filter((a) => a.status === 200).map((a) => a.path);
    const twice = whole.filter((f, i) => whole.indexOf(f) !== i);
    check(twice.length === 0, `a first visit in ${code} downloads no file twice${twice.length ? ": " + twice.join(", ") : ""}`);
    if (code === "en") {
      const names = fs.readdirSync(opts.site);
      const order = answers.map((a) => path.basename(a.path));
      const js = order.findIndex((f) => /^kalovra\..*\.js$/.test(f)), data = order.findIndex((f) => /\.data$/.test(f));
      check(js >= 0 && data >= 0 && data < order.length, `the game's script and its assets are asked for from the start (${order.slice(0, 5).join(", ")})`);
      check(names.filter((f) => /^kalovra\.[0-9a-f]{12}\.(js|wasm|data)$/.test(f)).length === 3,
        "the game's three files are named by their content");
      // The install dialog's screenshots: pictures of the game the browser can show, at the
      // sizes the manifest gives, small, upright, and never part of a first visit.
      const shown = await p.evaluate(`fetch("manifest.webmanifest").then((r) => r.json()).then((m) => Promise.all((m.screenshots || []).map(async (s) => {
        const img = new Image();
        img.src = s.src;
        const ok = await img.decode().then(() => true, () => false);
        return { src: s.src, sizes: s.sizes, narrow: s.form_factor === "narrow", size: ok ? img.naturalWidth + "x" + img.naturalHeight : "undecodable",
          bytes: ok ? (await (await fetch(s.src)).arrayBuffer()).byteLength : 0 };
      })))`);
      const fine = shown.filter((s) => s.size === s.sizes && s.narrow && s.bytes > 0 && s.bytes <= 150e3 &&
        +s.sizes.split("x")[1] > +s.sizes.split("x")[0] && !order.includes(s.src));
      check(shown.length >= 2 && fine.length === shown.length,
        `the manifest shows ${shown.length} screenshots of the game, upright and small (${shown.map((s) => `${s.src} ${s.size} ${(s.bytes / 1e3).toFixed(0)} kB`).join(", ")}), none moved on a first visit`);
    }
    const errors = await p.evaluate(ALL_ERRORS);
    check(errors.length === 0, `a first visit in ${code}: no error, the game's or the page's${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
    await p.page.close();
  } finally {
    await browser.cleanup();
  }
}

// The first visits to measure: English, Turkish, and the language whose own texts, decks
// and letters weigh most.
function firstVisits() {
  const packs = languagePacks();
  const weight = (c) => (packs[c].words || 0) + (packs[c].letters || 0);
  const worst = Object.keys(packs).sort((a, b) => weight(b) - weight(a))[0];
  const visits = [[["en-US", "en"], "en"], [["tr-TR", "tr"], "tr"]];
  if (worst && !["en", "tr"].includes(worst)) visits.push([[worst], worst]);
  return visits;
}

// The reveal at rest: the closed curtains cover the table at the content's left, where
// the prompt does not reach (natively over 0.8 of that strip is their red; the table
// alone under 0.2).
async function curtainsClosed(p, file) {
  await gameShot(p, file);
  const box = await letterbox(p);
  const dpr = await p.evaluate("devicePixelRatio");
  const s = box.s * dpr;
  return shots.redShare(shots.readPng(file), Math.round(box.x * dpr), Math.round(box.y * dpr + 100 * s),
    Math.round(20 * s), Math.round(280 * s));
}
const CURTAINS_RED = 0.6;

async function playParty(browser, server, dpr) {
  const tag = `dpr ${dpr}`;
  const p = await openPhone(browser, dpr, `${server.url}?args=--seed%20${SEED}`);
  await p.waitFor("window.kalovra && kalovra.running", 30000, `${tag}: the first frame`);
  const [w, h] = await p.evaluate("[innerWidth, innerHeight, devicePixelRatio]").then(([a, b, d]) => [a * d, b * d]);
  const canvas = await p.evaluate("(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; })()");
  check(canvas[0] === w && canvas[1] === h, `${tag}: the canvas holds ${canvas.join("x")} pixels for a ${w}x${h} screen`);
  const box = await letterbox(p);
  // The sound device opens once the first frame is up.
  await p.waitFor(`${audioState} !== "none"`, 5000, `${tag}: the sound device`).catch(() => {});
  check((await p.evaluate(audioState)) === "suspended", `${tag}: no sound before the first touch`);

  let first = true;
  let shot = null;
  let owed = 0;  // what a look took, out of the wait after it
  for (const [cmd, a, b] of PARTY) {
    if (cmd === "wait") {
      await sleep(Math.max(0, a - owed));
      owed = 0;
    }
    else if (cmd === "tap") {
      await touchTap(p, box, a, b);
      if (first) {
        first = false;
        await sleep(300);
        check((await p.evaluate(audioState)) === "running", `${tag}: sound runs after the first touch, with no other gesture`);
      }
    } else if (cmd === "reveal") {
      const started = Date.now();
      const red = await curtainsClosed(p, path.join(opts.work, `web-dpr${dpr}-reveal.png`));
      owed = Date.now() - started;
      check(red >= CURTAINS_RED, `${tag}: the curtains are closed over the table at rest (red share ${red.toFixed(2)})`);
    } else {
      shot = { file: path.join(opts.work, `web-dpr${dpr}-${a}.png`) };
      Object.assign(shot, await gameShot(p, shot.file));
    }
  }
  const native = nativeRun(`party-dpr${dpr}`, PHONE.width * dpr, PHONE.height * dpr, shot.from, shot.to);
  const lines = await p.evaluate("kalovra.console");
  const errors = await p.evaluate("kalovra.errors");
  const web = lines.map(sameButHold), ref = native.console.map(sameButHold);
  const same = JSON.stringify(web) === JSON.stringify(ref);
  if (!check(same, `${tag}: the same ${ref.length} console lines as the native runner with --seed ${SEED}`)) {
    const i = Math.max(0, web.findIndex((l, k) => l !== ref[k]));
    console.log(`     first difference at line ${i + 1} of ${web.length}: web "${web[i]}", native "${ref[i]}"`);
  }
  const holds = lines.filter((l) => HOLD.test(l)).map((l) => +HOLD.exec(l)[1]);
  check(holds.length === 2 && holds.every((ms) => ms < 1000), `${tag}: both spins were short taps (${holds.join(", ")} ms)`);
  check(errors.length === 0, `${tag}: nothing on the error console${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  check((await p.evaluate("__mouse")) === 0, `${tag}: no touch arrived as a mouse press`);
  const buzz = await p.evaluate("__vibrations");
  check(buzz.length === 2 && buzz.every((v) => v > 0 && v <= 100), `${tag}: one short buzz each time the bottle came to rest (${JSON.stringify(buzz)})`);
  check((await p.evaluate("__wakeLocks")) >= 1, `${tag}: the screen is kept awake`);
  const cmp = bestMatch(shot.file, native.shots, 30 * dpr);
  check(cmp.size_match && cmp.worst_cell <= WORST_CELL && cmp.mean <= MEAN,
    `${tag}: the table fills the letterbox as natively (${cmp.file}: worst cell ${cmp.worst_cell}, mean ${cmp.mean})`);
  return p;
}

async function checkOffline(browser, server) {
  const p = await openPhone(browser, 1, server.url);
  await p.waitFor("navigator.serviceWorker.controller && kalovra.running", 30000, "the offline copy taking over the page");
  await server.stop();
  const refused = await fetch(server.url).then(() => false, () => true);
  check(refused, "the server is stopped");
  const again = await openPhone(browser, 1, `${server.url}?args=--seed%20${SEED}`);
  await again.waitFor("window.kalovra && kalovra.running", 30000, "the first frame with no server");
  const local = again.responses.filter((r) => r.url.startsWith(server.url));
  check(local.length >= 4 && local.every((r) => r.sw && r.status === 200),
    `a second visit with the server stopped is served by the offline copy (${local.length} files)`);
  await p.page.close();
  await again.page.close();
}

async function checkBadOption(browser, server) {
  const p = await openPhone(browser, 1, `${server.url}?args=--bogus`);
  const text = await p.waitFor("(() => { const m = document.getElementById('message'); return !m.hidden && m.textContent; })()",
    30000, "the message for a bad option");
  check(/unknown option "--bogus"/.test(text), `a bad ?args= option is told on the page: ${JSON.stringify(text)}`);
  await p.page.close();
}

// Without WebGL the game draws at the device's pixels, then at fewer pixels a point where
// its frames cannot keep up (the console says so): the canvas holds the CSS size at that
// ratio, whatever the phone's turn.
const STEP_DOWN = /^no WebGL: a frame took [\d.]+ ms at [\d.]+ pixels a point: drawing at ([\d.]+)$/;
async function drawnAt(p, dpr, tag) {
  const lines = (await p.evaluate("kalovra.console")).filter((l) => STEP_DOWN.test(l));
  const ratio = lines.length ? +STEP_DOWN.exec(lines[lines.length - 1])[1] : dpr;
  const [w, h, cw, ch] = await p.evaluate("[innerWidth, innerHeight, canvas.width, canvas.height]");
  check(ratio >= 1 && ratio <= dpr && cw === Math.floor(w * ratio) && ch === Math.floor(h * ratio),
    `${tag}: the canvas holds ${cw}x${ch} pixels, ${ratio} a point (${lines.length ? lines.join("; ") : "at the device's pixels"})`);
}

async function checkWithoutWebGL(server) {
  const browser = await launch(["--disable-webgl", "--disable-3d-apis"]);
  try {
    const dpr = 3;
    const p = await openPhone(browser, dpr, `${server.url}?args=--seed%20${SEED}`);
    await p.waitFor("window.kalovra && kalovra.running", 30000, "no WebGL: the first frame");
    const note = await p.evaluate("document.getElementById('message').textContent");
    check(/no WebGL/.test(note), "no WebGL: the page says so");
    check((await p.evaluate("kalovra.webgl")) === false, "no WebGL: the game draws without it");
    const first = await p.evaluate("kalovra.firstCanvas");
    check(first[0] === PHONE.width * dpr && first[1] === PHONE.height * dpr,
      `no WebGL at pixel ratio ${dpr}: the first frame is drawn at the screen's ${first.join("x")} device pixels`);
    await p.waitFor("Module.ccall('kalovra_frames_drawn', 'number', [], []) >= 20", 30000, "no WebGL: twenty frames");
    await drawnAt(p, dpr, "no WebGL");
    await sleep(1000);
    const file = path.join(opts.work, "web-nowebgl-dpr3-title.png");
    const shot = await gameShot(p, file);
    const frames = nativeFrames("title-dpr3", PHONE.width * dpr, PHONE.height * dpr, shot.from, shot.to);
    const cmp = bestMatch(file, frames, 30 * dpr);
    check(cmp.size_match && cmp.worst_cell <= WORST_CELL && cmp.mean <= MEAN,
      `no WebGL at pixel ratio 3: the title page fills the letterbox as natively (${cmp.file}: worst cell ${cmp.worst_cell}, mean ${cmp.mean})`);
    await p.page.reload({ waitUntil: "load" });
    await p.waitFor("window.kalovra && kalovra.running", 30000, "no WebGL: the first frame again");
    await toReveal(p);
    await curtainsThroughATurn(p, "no WebGL");
    await drawnAt(p, dpr, "no WebGL, turned on its side and back");
  } finally {
    await browser.cleanup();
  }
}

// Photo avatars through the browser's picker: Gallery and Camera on player 1's edit page,
// a JPEG and a PNG from tests/photos, a file that is no picture, a cancel, and a picker
// asked for when the tap no longer counts as the player's gesture.
const PHOTOS = path.join(__dirname, "..", "..", "tests", "photos");
const GALLERY = [250, 192], CAMERA = [70, 192];  // content points of the edit page's buttons
async function checkPhotos(browser, server) {
  const p = await openPhone(browser, 1, `${server.url}?args=--seed%20${SEED}`);
  // Chromium refuses a picker outside the player's gesture with this warning.
  const refused = [];
  p.page.on("console", (m) => { if (/user activation/i.test(m.text())) refused.push(m.text()); });
  await p.waitFor("window.kalovra && kalovra.running", 30000, "photos: the first frame");
  const box = await letterbox(p);
  const tap = (at) => touchTap(p, box, at[0], at[1]);
  for (const at of [[160, 304], [256, 464], [256, 464], [160, 272], [160, 96]]) {  // to player 1's edit page
    await sleep(1000);
    await tap(at);
  }
  await sleep(1000);
  const consoleFrom = async (n) => (await p.evaluate("kalovra.console")).slice(n);
  const lineCount = () => p.evaluate("kalovra.console.length");
  const capture = () => p.evaluate("document.getElementById('picker').getAttribute('capture')");
  // One tap on a button, the chooser it opens, and what the console said after it.
  const pick = async (button, files, expect) => {
    const before = await lineCount();
    const [chooser] = await Promise.all([p.page.waitForFileChooser({ timeout: 5000 }), tap(button)]);
    const captured = await capture();
    if (files) await chooser.accept(files);
    else await chooser.cancel();
    if (expect) await p.waitFor(`kalovra.console.slice(${before}).some((l) => l.includes(${JSON.stringify(expect)}))`, 5000, `photos: "${expect}"`);
    else await sleep(800);
    await sleep(700);  // past the dispatcher's guard for the next tap
    return { lines: await consoleFrom(before), captured };
  };
  const avatarLines = (lines) => lines.filter((l) => /^avatar 1 /.test(l));
  const errorLines = (lines) => lines.filter((l) => /^ERROR/.test(l));

  check(await p.evaluate("kalovra.hasCamera()"), "photos: a touch phone has a camera to offer");
  const jpeg = await pick(GALLERY, [path.join(PHOTOS, "ball.jpg")], "photo1");
  check(JSON.stringify(avatarLines(jpeg.lines)) === JSON.stringify(["avatar 1 photo1 from \"/picked/ball.jpg\""]) &&
    errorLines(jpeg.lines).length === 0 && jpeg.captured === null,
    `photos: Gallery's picker (no capture) gives player 1 the JPEG as "photo1" (${JSON.stringify(jpeg.lines)})`);
  check(!(await p.evaluate("Module.FS.analyzePath('/picked/ball.jpg').exists")), "photos: the picked file is gone once read");
  const shot = path.join(opts.work, "web-photo-edit.png");
  await gameShot(p, shot);
  const png = await pick(GALLERY, [path.join(PHOTOS, "band.png")], "photo2");
  check(JSON.stringify(avatarLines(png.lines)) === JSON.stringify(["avatar 1 photo2 from \"/picked/band.png\""]) &&
    errorLines(png.lines).length === 0, `photos: and the PNG as "photo2" (${JSON.stringify(png.lines)})`);

  const notes = path.join(opts.work, "notes.txt");
  fs.writeFileSync(notes, "a shopping list, not a picture\n");
  const bad = await pick(GALLERY, [notes], "notes.txt");
  check(JSON.stringify(bad.lines) === JSON.stringify(["wtouch 15", "Gallery", 'ERROR: picture "/picked/notes.txt": not a picture (PNG, JPEG, GIF, BMP or WebP)']),
    `photos: a file that is no picture is one line naming it, and changes nothing (${JSON.stringify(bad.lines)})`);

  const cancelled = await pick(GALLERY, null, null);
  check(JSON.stringify(cancelled.lines) === JSON.stringify(["wtouch 15", "Gallery"]), `photos: a cancelled picker changes nothing (${JSON.stringify(cancelled.lines)})`);
  const camera = await pick(CAMERA, [path.join(PHOTOS, "ball.jpg")], "photo3");
  check(camera.captured === "environment" && avatarLines(camera.lines).length === 1,
    `photos: after the cancel, Camera opens a chooser with capture="${camera.captured}" and gives "photo3"`);

  // Past the browser's few seconds of transient activation, as if the frame had come too
  // late: the picker waits for the next tap on the button, opened from inside that tap.
  await sleep(5500);
  check(!(await p.evaluate("navigator.userActivation.isActive")), "photos: the tap's activation has run out");
  let opened = 0;
  const counting = p.page.waitForFileChooser({ timeout: 1500 }).then((c) => { opened++; return c.cancel(); }, () => {});
  await p.evaluate(`kalovra.pickPicture(false, 192, 172, 116, 40)`);
  await counting;
  check(opened === 0, "photos: without the gesture no picker opens by itself");
  const opens = (await p.evaluate("kalovra.pickerOpened")).length;
  const late = await pick(GALLERY, [path.join(PHOTOS, "band.png")], "photo4");
  const how = (await p.evaluate("kalovra.pickerOpened")).slice(opens);
  check(JSON.stringify(how) === JSON.stringify(["on the next tap"]) && avatarLines(late.lines).length === 1,
    `photos: the next tap on Gallery opens it from inside the tap, once (${JSON.stringify(how)}, ${JSON.stringify(avatarLines(late.lines))})`);
  const all = await p.evaluate("kalovra.pickerOpened");
  check(JSON.stringify(all) === JSON.stringify(["at once", "at once", "at once", "at once", "at once", "on the next tap"]),
    `photos: every other picker opened from the game's own tap (${JSON.stringify(all)})`);
  // A photo larger than the game takes (24 megapixels; the desktop refuses it) is made
  // smaller by the page first, and becomes the avatar all the same.
  const big = path.join(opts.work, "big.jpg");
  const made = spawnSync("/usr/bin/python3", ["-c",
    "import sys; from PIL import Image; Image.new('RGB', (6000, 4000), (200, 60, 60)).save(sys.argv[1], quality=85)", big]);
  if (made.status !== 0) throw new Error(`photos: cannot make ${big}: ${made.stderr || made.error}`);
  const large = await pick(GALLERY, [big], "photo5");
  check(JSON.stringify(avatarLines(large.lines)) === JSON.stringify(["avatar 1 photo5 from \"/picked/big.jpg\""]) &&
    errorLines(large.lines).length === 0,
    `photos: a 6000x4000 photo is made smaller by the page and becomes "photo5" (${JSON.stringify(large.lines)})`);
  const errors = await p.evaluate("kalovra.errors");
  check(errors.length === 0, `photos: nothing on the error console${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
  check(refused.length === 0, `photos: the browser refused no picker as outside a gesture${refused.length ? ": " + refused[0] : ""}`);

  await tap([64, 464]);  // Back: the circle wears the photo
  await sleep(1200);
  await gameShot(p, path.join(opts.work, "web-photo-circle.png"));
  console.log(`     look at ${shot} and web-photo-circle.png beside it`);
  await p.page.close();

  const desk = await browser.newPage();  // a desktop browser: a mouse, no touch
  await desk.setViewport({ width: 1280, height: 800 });
  await desk.goto(server.url, { waitUntil: "load", timeout: 60000 });
  await desk.waitForFunction("window.kalovra && kalovra.running", { timeout: 30000 });
  check(!(await desk.evaluate("kalovra.hasCamera()")), "photos: a desktop browser offers no camera, so Camera stays greyed");
  await desk.close();
}

// "Remember this party" in the browser: Hand Pick, three own dares typed in the page's
// own text box over the game's field, the dares' "Our Own", the switch, a name on the
// game's keyboard and a photo from the picker; then the page reloaded with its server
// gone: the party comes back from the browser's storage and plays one of its own dares.
const NAME_KEYS = [[54, 440], [264, 378], [84, 378]];  // Z, O and E on the game's keyboard
const OWN_DARES = ["Do ten push-ups", "Sing like a star {30s}", "Dance with {other}"];
async function checkRemembered() {
  const server = await startServer();  // an origin of its own: its storage starts empty
  const browser = await launch();
  try {
    const p = await openPhone(browser, 1, `${server.url}?args=--seed%20${SEED}`);
    await p.waitFor("navigator.serviceWorker.controller && kalovra.running", 30000, "remember: the offline copy and the first frame");
    const box = await letterbox(p);
    const tap = async (x, y, settle = 900) => {
      await touchTap(p, box, x, y);
      await sleep(settle);
    };
    const field = "document.getElementById('typing')";
    await sleep(1000);
    await tap(160, 304);  // Start Party
    await tap(256, 464);  // Next: the party settings
    await tap(220, 163);  // Hand Pick
    await tap(291, 420);  // "Edit" beside the dares' "Our Own"
    await tap(160, 120);  // the field
    const open = await p.evaluate(`!${field}.hidden && document.activeElement === ${field}`);
    const r = await p.evaluate(`(() => { const r = ${field}.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
    const over = Math.abs(r[0] - (box.x + 16 * box.s)) < 1 && Math.abs(r[1] - (box.y + 84 * box.s)) < 1 &&
      Math.abs(r[2] - 288 * box.s) < 1 && Math.abs(r[3] - 78 * box.s) < 1;
    check(open && over, `remember: a tap on the field opens the page's own text box over it, focused (${r.map(Math.round).join(", ")})`);
    // Typed as a phone's keyboard types: a slip mended with Backspace, Enter after each.
    for (const d of OWN_DARES) {
      await p.page.keyboard.type(d === OWN_DARES[0] ? "Do ten push-upz" : d, { delay: 5 });
      if (d === OWN_DARES[0]) {
        await p.page.keyboard.press("Backspace");
        await p.page.keyboard.type("s");
      }
      await p.page.keyboard.press("Enter");
      await sleep(300);
    }
    await p.page.keyboard.type("Hop on one leg");
    await gameShot(p, path.join(opts.work, "web-own-typing.png"));
    for (let i = 0; i < 14; ++i) await p.page.keyboard.press("Backspace");
    const added = (await p.evaluate("kalovra.console")).filter((l) => /^own prompts: added dare/.test(l));
    check(JSON.stringify(added) === JSON.stringify(OWN_DARES.map((d, i) => `own prompts: added dare ${i + 1}: "${d}"`)),
      `remember: three own dares typed in the text box, Backspace and Enter as a player expects (${JSON.stringify(added)})`);
    check((await p.evaluate(`${field}.value`)) === "", "remember: after Enter the text box is empty for the next one");
    await tap(262, 461);  // Done
    check(await p.evaluate(`${field}.hidden && document.activeElement !== ${field}`), "remember: Done closes the text box with the page");
    await tap(200, 420);  // the dares' "Our Own"
    await tap(256, 464);  // Next: the players
    await tap(160, 272);  // OK on the hint
    await tap(160, 428);  // Remember
    await tap(160, 96);   // player 1's edit page
    await tap(200, 93);   // the name bar: the game's keyboard
    for (const [x, y] of NAME_KEYS) await tap(x, y, 300);
    await tap(294, 440);  // Enter
    const [chooser] = await Promise.all([p.page.waitForFileChooser({ timeout: 5000 }), touchTap(p, box, 250, 192)]);
    await chooser.accept([path.join(PHOTOS, "ball.jpg")]);
    await p.waitFor("kalovra.console.some((l) => /^avatar 1 photo/.test(l))", 5000, "remember: the photo");
    await sleep(2000);  // the party settles, is kept and written out to the browser's storage
    const before = await p.evaluate("kalovra.errors");
    check(before.length === 0, `remember: nothing on the error console${before.length ? ": " + before.slice(0, 3).join(" | ") : ""}`);

    await server.stop();
    const seen = p.responses.length;
    await p.page.reload({ waitUntil: "load", timeout: 60000 });
    await p.waitFor("window.kalovra && kalovra.running", 30000, "remember: the first frame after the reload, offline");
    const back = (await p.evaluate("kalovra.console")).find((l) => /^party: a party of/.test(l)) || "none";
    check(back === 'party: a party of 10 players comes back from "/prefs": ZOE, PLAYER 2, PLAYER 3, PLAYER 4, PLAYER 5, ' +
      "PLAYER 6, PLAYER 7, PLAYER 8, PLAYER 9, PLAYER 10 (1 photo, 0 own truths, 3 own dares)",
      `remember: reloaded with the server gone, the name, the photo and the three dares come back (${back})`);
    const local = p.responses.slice(seen).filter((x) => x.url.startsWith(server.url));
    await sleep(1000);
    for (const [x, y] of [[160, 304], [256, 464], [256, 464], [160, 272], [256, 464]]) await tap(x, y, 1000);
    await tap(96, 208, 5500);  // spin; Hand Pick waits for a choice
    await tap(228, 268, 1500);  // "Dare"
    const drawn = (await p.evaluate("kalovra.console")).filter((l) => /^dare, /.test(l));
    check(drawn.length === 1 && /^dare, Our Own: our own dares:[123]$/.test(drawn[0]),
      `remember: offline, the chosen player's dare is one of the group's own (${JSON.stringify(drawn)})`);
    const after = await p.evaluate("kalovra.errors");
    check(after.length === 0, `remember: nothing on the error console after the reload${after.length ? ": " + after.slice(0, 3).join(" | ") : ""}`);
    check(local.length > 0 && local.every((x) => x.sw), `remember: the reload was served by the offline copy (${local.length} files)`);
    await gameShot(p, path.join(opts.work, "web-own-dare.png"));
    console.log(`     look at web-own-typing.png and web-own-dare.png in ${opts.work}`);
    await p.page.close();
  } finally {
    await browser.cleanup();
  }
}

// A party on a phone set to Turkish: its first visit plays Turkish from the first frame; a
// player named on the game's keyboard with Turkish letters (ö and ü held for their
// accents); a turn; then mid-party the panel's "Dil" switches to English and back, and the
// next prompt comes from the Turkish decks again. The same script natively with --lang tr
// gives the same console, and the last frame matches the native one. Then, the server
// stopped, a phone set to Russian opens the offline copy in Russian.
const TURKISH = [
  ["wait", 1500], ["tap", 160, 304],  // Partiyi başlat
  ["wait", 1000], ["tap", 256, 464],  // İleri
  ["wait", 1000], ["tap", 256, 464],  // İleri
  ["wait", 1000], ["tap", 160, 272],  // Tamam on the players' hint
  ["wait", 1000], ["tap", 160, 96],   // player 1's page
  ["wait", 1200], ["tap", 192, 112],  // the name bar: the game's keyboard
  ["wait", 800], ["press", 256, 368, 700, 256, 336],  // o held: ö
  ["wait", 400], ["tap", 224, 432],   // m
  ["wait", 400], ["press", 192, 368, 700, 192, 336],  // u held: ü
  ["wait", 400], ["tap", 128, 368],   // r
  ["wait", 400], ["tap", 288, 432],   // Enter
  ["wait", 800], ["tap", 64, 464],    // Geri: the circle
  ["wait", 1200], ["tap", 256, 464],  // İleri: the table
  ["wait", 1500], ["tap", 96, 208],   // spin
  ["wait", 5000], ["tap", 160, 368],  // Sonraki tur
  ["wait", 2200], ["tap", 288, 464],  // Ayarlar: the panel
  ["wait", 1000], ["tap", 160, 272],  // Dil
  ["wait", 1000], ["tap", 160, 112],  // English
  ["wait", 1200], ["tap", 160, 272],  // Language
  ["wait", 1000], ["tap", 160, 400],  // Türkçe
  ["wait", 1200], ["tap", 160, 416],  // Geri: the table
  ["wait", 1000], ["tap", 96, 208],   // spin
  ["wait", 5600], ["shot", "table"],
];
async function playScript(p, box, script) {
  let shot = null;
  for (const [cmd, a, b, ms, x2, y2] of script) {
    if (cmd === "wait") await sleep(a);
    else if (cmd === "tap") await touchTap(p, box, a, b);
    else if (cmd === "press") {
      const at = (x, y) => [{ x: box.x + x * box.s, y: box.y + y * box.s, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
      await p.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(a, b) });
      await sleep(ms);
      await p.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(x2, y2) });
      await p.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    } else if (cmd === "shot") {
      shot = { file: path.join(opts.work, `web-turkish-${a}.png`) };
      Object.assign(shot, await gameShot(p, shot.file));
    }
  }
  return shot;
}
async function checkTurkish() {
  const server = await startServer();  // an origin of its own: a first visit, then offline
  const browser = await launch();
  try {
    const p = await openPhone(browser, 1, `${server.url}?args=--seed%20${SEED}`, ["tr-TR", "tr", "en-US"]);
    await p.waitFor("window.kalovra && kalovra.running", 30000, "Turkish: the first frame");
    check((await p.evaluate(PLAYS)) === "tr", "Turkish: a phone set to Turkish opens the game in Turkish");
    await sleep(800);
    const titleFile = path.join(opts.work, "web-turkish-title.png");
    const title = await gameShot(p, titleFile);
    const titleCmp = bestMatch(titleFile, nativeFrames("title-tr", PHONE.width, PHONE.height, title.from, title.to, ["--lang", "tr"]), 30);
    check(titleCmp.size_match && titleCmp.worst_cell <= WORST_CELL && titleCmp.mean <= MEAN,
      `Turkish: the first frames are the Turkish title page as natively (${titleCmp.file}: worst cell ${titleCmp.worst_cell}, mean ${titleCmp.mean})`);
    // The party begins once every language is here, the language page listing all of them
    // as the native one does; the native run waits as long.
    await p.waitFor("navigator.serviceWorker.controller && kalovra.packsLeft() === 0", 60000, "Turkish: every language");
    const start = await p.evaluate("performance.now() - kalovra.firstFrame");
    const box = await letterbox(p);
    const shot = await playScript(p, box, TURKISH);
    const native = nativeRun("turkish", PHONE.width, PHONE.height, shot.from, shot.to,
      [["wait", Math.round(start)], ...TURKISH], ["--lang", "tr"]);
    const lines = await p.evaluate("kalovra.console");
    const web = lines.map(sameButHold), ref = native.console.map(sameButHold);
    if (!check(JSON.stringify(web) === JSON.stringify(ref), `Turkish: the same ${ref.length} console lines as the native runner with --lang tr`)) {
      const i = Math.max(0, web.findIndex((l, k) => l !== ref[k]));
      console.log(`     first difference at line ${i + 1} of ${web.length}: web "${web[i]}", native "${ref[i]}"`);
    }
    const switched = lines.filter((l) => /^language |^name 1 |^(dare|truth), /.test(l));
    check(switched.length === 5 && switched[0] === 'name 1 "ÖMÜR"' && /decks\/tr\//.test(switched[1]) &&
      switched[2] === "language en" && switched[3] === "language tr" && /decks\/tr\//.test(switched[4]),
      `Turkish: ÖMÜR named on the game's keyboard, a Turkish prompt, English and back mid-party, a Turkish prompt again (${JSON.stringify(switched)})`);
    const errors = await p.evaluate("kalovra.errors");
    check(errors.length === 0, `Turkish: nothing on the error console, no letter drawn as "?"${errors.length ? ": " + errors.slice(0, 3).join(" | ") : ""}`);
    const cmp = bestMatch(shot.file, native.shots, 30);
    check(cmp.size_match && cmp.worst_cell <= WORST_CELL && cmp.mean <= MEAN,
      `Turkish: the table after the switch back shows ÖMÜR and the prompt as natively (${cmp.file}: worst cell ${cmp.worst_cell}, mean ${cmp.mean})`);
    await p.page.close();

    await server.stop();
    const ru = await openPhone(browser, 1, `${server.url}?args=--seed%20${SEED}`, ["ru-RU", "ru"]);
    await ru.waitFor("window.kalovra && kalovra.running", 30000, "offline in Russian: the first frame");
    const local = ru.responses.filter((r) => r.url.startsWith(server.url));
    check((await ru.evaluate(PLAYS)) === "ru" && local.length >= 4 && local.every((r) => r.sw && r.status === 200),
      `offline, a phone set to Russian opens the offline copy in Russian (${local.length} files from it)`);
    await sleep(800);
    const ruFile = path.join(opts.work, "web-russian-title.png");
    const ruShot = await gameShot(ru, ruFile);
    const ruCmp = bestMatch(ruFile, nativeFrames("title-ru", PHONE.width, PHONE.height, ruShot.from, ruShot.to, ["--lang", "ru"]), 30);
    check(ruCmp.size_match && ruCmp.worst_cell <= WORST_CELL && ruCmp.mean <= MEAN,
      `offline in Russian: the title page as natively in Russian (${ruCmp.file}: worst cell ${ruCmp.worst_cell}, mean ${ruCmp.mean})`);
    const ruErrors = await ru.evaluate(ALL_ERRORS);
    check(ruErrors.length === 0, `offline in Russian: no error, the game's or the page's${ruErrors.length ? ": " + ruErrors.slice(0, 3).join(" | ") : ""}`);
    await ru.page.close();
  } finally {
    await browser.cleanup();
  }
}

// To the table and the first spin's reveal at rest, touching as a player would.
const TO_REVEAL = [[1500, 160, 304], [1000, 256, 464], [1000, 256, 464], [1000, 160, 272], [1000, 256, 464], [1500, 96, 208]];
async function toReveal(p) {
  const box = await letterbox(p);
  for (const [ms, x, y] of TO_REVEAL) {
    await sleep(ms);
    await touchTap(p, box, x, y);
  }
  await sleep(5000);
}

// The curtains at rest on this renderer, then with the phone turned on its side and back.
async function curtainsThroughATurn(p, tag) {
  const red = await curtainsClosed(p, path.join(opts.work, `web-${tag}-reveal.png`));
  check(red >= CURTAINS_RED, `${tag}: the curtains are closed over the table at rest (red share ${red.toFixed(2)})`);
  const viewport = p.page.viewport();
  await p.page.setViewport({ ...viewport, width: PHONE.height, height: PHONE.width });
  await sleep(1200);
  const turned = await curtainsClosed(p, path.join(opts.work, `web-${tag}-reveal-landscape.png`));
  check(turned >= CURTAINS_RED, `${tag}: turned on its side, the curtains stay closed (red share ${turned.toFixed(2)})`);
  await p.page.setViewport(viewport);
  await sleep(1200);
  const back = await curtainsClosed(p, path.join(opts.work, `web-${tag}-reveal-back.png`));
  check(back >= CURTAINS_RED, `${tag}: upright again, the curtains stay closed (red share ${back.toFixed(2)})`);
}

// Untouched for a minute at the table the page rests: a couple of frames a second, and
// the first touch wakes it at once, as the native game does.
async function checkRest(browser, server) {
  const p = await openPhone(browser, 3, `${server.url}?args=--seed%20${SEED}`);
  try {
    await p.waitFor("window.kalovra && kalovra.running", 30000, "rest: the first frame");
    await toReveal(p);
    const drawn = () => p.evaluate("Module.ccall('kalovra_frames_drawn', 'number', [], [])");
    const resting = () => p.evaluate("Module.ccall('kalovra_resting', 'number', [], [])");
    check((await resting()) === 0, "rest: a game just played is awake");
    await sleep(61000);
    check((await resting()) === 1, "rest: untouched for a minute, the game rests");
    const from = await drawn();
    await sleep(3000);
    const frames = (await drawn()) - from;
    check(frames >= 1 && frames <= 8, `rest: resting, it draws ${frames} frames in 3 s (two a second)`);
    const box = await letterbox(p);
    await p.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: box.x + 4, y: box.y + 4, id: 1 }] });
    check((await resting()) === 0, "rest: the first touch wakes it at once");
    await p.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  } finally {
    await p.page.close();
  }
}

// Two builds of the same code are the same files, byte for byte.
function checkAgain() {
  const list = (dir) => fs.readdirSync(dir).filter((f) => fs.statSync(path.join(dir, f)).isFile()).sort();
  const a = list(opts.site), b = list(opts.again);
  const differ = a.filter((f) => !b.includes(f) || !fs.readFileSync(path.join(opts.site, f)).equals(fs.readFileSync(path.join(opts.again, f))));
  check(a.length === b.length && differ.length === 0,
    `the game linked again gives the same ${a.length} files${differ.length ? " (these differ: " + differ.join(", ") + ")" : ""}`);
}

// An update after a one-line change of the page: the open page's offline copy fetches only
// what changed, and "A new version is ready" shows between turns, never mid-turn.
async function checkUpdate(server) {
  const browser = await launch();
  try {
    server.state.site = opts.site;
    const p = await openPhone(browser, 1, `${server.url}?args=--seed%20${SEED}`);
    await p.waitFor("navigator.serviceWorker.controller && kalovra.running", 30000, "update: the offline copy");
    await p.page.reload({ waitUntil: "load" });  // a second visit, from the offline copy
    await p.waitFor("navigator.serviceWorker.controller && kalovra.running", 30000, "update: the second visit");
    await toReveal(p);
    const from = server.served.length;
    server.state.site = opts.update;
    await p.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())");
    await p.waitFor("caches.keys().then((k) => k.length === 1).then((one) => one && navigator.serviceWorker.controller.scriptURL) && kalovra.updateShown >= 0", 30000, "update: the new version");
    await sleep(3000);
    const answers = server.served.slice(from).filter((a) => a.status === 200);
    const moved = answers.map((a) => path.basename(a.path));
    const bytes = answers.reduce((n, a) => n + a.bytes, 0);
    check(moved.length > 0 && moved.every((f) => f === "index.html" || f === "sw.js"),
      `an update after a one-line change fetches only the page and the worker (${moved.join(", ")}: ${(bytes / 1e3).toFixed(1)} kB)`);
    check((await p.evaluate("kalovra.updateShown")) === 0 && (await p.evaluate("document.getElementById('update').hidden")),
      "update: nothing is offered mid-turn, with the curtains closed");
    await touchTap(p, await letterbox(p), 160, 368);  // Next Turn
    const shown = await p.waitFor("!document.getElementById('update').hidden && document.getElementById('update').textContent", 6000,
      "update: the offer between turns").catch(() => "");
    check(/^A new version is ready/.test(shown), `update: between turns the page offers it: ${JSON.stringify(shown)}`);
    const r = await p.evaluate("(() => { const b = document.getElementById('update').getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; })()");
    const reloaded = p.page.waitForNavigation({ timeout: 15000 });
    await p.page.touchscreen.tap(r[0], r[1]);
    await reloaded;
    await p.waitFor("window.kalovra && kalovra.running", 30000, "update: the new version's first frame");
    const note = fs.readFileSync(path.join(opts.update, "index.html"), "utf8").match(/<!--[^>]*-->/)[0];
    check((await p.page.content()).includes(note), "update: a tap on it reloads into the new version");
    await p.page.close();
  } finally {
    server.state.site = opts.site;
    await browser.cleanup();
  }
}

// A connection that drops while the assets arrive: the page says what failed and offers
// "Try again", which then starts the game.
async function checkDroppedConnection(server) {
  const browser = await launch();
  try {
    server.state.dropOnce = ".data";
    const p = await openPhone(browser, 1, `${server.url}?args=--seed%20${SEED}`);
    const said = await p.waitFor("!document.getElementById('retry').hidden && document.getElementById('status').textContent", 30000,
      "dropped: the message").catch(() => "");
    check(/kalovra\.[0-9a-f]+\.data/.test(said) && /did not arrive/.test(said),
      `a dropped connection while loading says which file failed: ${JSON.stringify(said)}`);
    const r = await p.evaluate("(() => { const b = document.getElementById('retry').getBoundingClientRect(); return [b.x + b.width / 2, b.y + b.height / 2]; })()");
    await p.page.touchscreen.tap(r[0], r[1]);
    const ran = await p.waitFor("window.kalovra && kalovra.running", 30000, "dropped: the first frame after Try again").catch(() => false);
    check(!!ran, "\u201cTry again\u201d fetches it again and the game starts");
    await p.page.close();
  } finally {
    server.state.dropOnce = null;
    await browser.cleanup();
  }
}

// The time to the first frame of a first visit on a phone (390 by 844 at pixel ratio 3, a
// fresh context each time: no cache, no offline copy), at full speed and with the CPU
// slowed 4 times, from localhost and over a network shaped as a fast 4G one (9 Mbit/s
// down, 1.5 up, 120 ms before each answer), and when the game's own start began: what
// lies before it is the download, what lies after it the game making its first frame.
async function bench(server) {
  const browser = await launch();
  const FAST_4G = { offline: false, latency: 120, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };
  try {
    for (const [what, cpu, network, runs] of [["localhost, CPU 1x", 1, null, 5], ["localhost, CPU 4x", 4, null, 5],
      ["Fast 4G, CPU 4x", 4, FAST_4G, 3]]) {
      const times = [], starts = [];
      for (let i = 0; i < runs; ++i) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.emulate({ viewport: { ...PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, userAgent: await browser.userAgent() });
        const cdp = await page.createCDPSession();
        await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
        if (network) {
          await cdp.send("Network.enable");
          await cdp.send("Network.emulateNetworkConditions", network);
        }
        await page.goto(server.url, { waitUntil: "load", timeout: 120000 });
        await page.waitForFunction("window.kalovra && kalovra.running", { timeout: 120000 });
        times.push(await page.evaluate("kalovra.firstFrame"));
        starts.push(await page.evaluate("performance.getEntriesByName('kalovra: game starts')[0]?.startTime ?? NaN"));
        await context.close();
      }
      const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1].toFixed(0);
      console.log(`first frame, ${what}: median ${median(times)} ms (${times.map((t) => t.toFixed(0)).join(", ")}), the game's start from ${median(starts)} ms`);
    }
  } finally {
    await browser.cleanup();
  }
  // At rest on the table: the share of a core the page's main thread takes over 20 s,
  // once untouched for a minute, WebGL and not.
  for (const flags of [[], ["--disable-webgl", "--disable-3d-apis"]]) {
    const b = await launch(flags);
    try {
      const p = await openPhone(b, 3, `${server.url}?args=--seed%20${SEED}`);
      await p.waitFor("window.kalovra && kalovra.running", 60000, "rest bench: the first frame");
      await toReveal(p);
      await sleep(61000);
      await p.cdp.send("Performance.enable");
      const busy = async () => (await p.cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
      const t0 = await busy(), w0 = Date.now();
      await sleep(20000);
      const share = ((await busy()) - t0) / ((Date.now() - w0) / 1000);
      console.log(`at rest on the table, ${flags.length ? "no WebGL" : "WebGL"}: ${share.toFixed(3)} of a core`);
    } finally {
      await b.cleanup();
    }
  }
  // Without WebGL: frames a second on the title page, which animates all the time.
  const soft = await launch(["--disable-webgl", "--disable-3d-apis"]);
  try {
    for (const [dpr, cpu] of [[1, 1], [3, 1], [1, 4]]) {
      const page = await soft.newPage();
      await page.emulate({ viewport: { ...PHONE, deviceScaleFactor: dpr, isMobile: true, hasTouch: true }, userAgent: await soft.userAgent() });
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
      await page.goto(server.url, { waitUntil: "load", timeout: 120000 });
      await page.waitForFunction("window.kalovra && kalovra.running", { timeout: 120000 });
      // Past the frames that choose how many pixels a point the game draws at.
      await page.waitForFunction("Module.ccall('kalovra_frames_drawn', 'number', [], []) >= 20", { timeout: 120000 });
      await sleep(1500);
      const fps = await page.evaluate(`new Promise((done) => { let n = 0; const t0 = performance.now();
        const tick = () => { ++n; if (performance.now() - t0 < 3000) requestAnimationFrame(tick); else done(n * 1000 / (performance.now() - t0)); };
        requestAnimationFrame(tick); })`);
      const [drawn, canvas] = await page.evaluate("[kalovra.console.filter((l) => /^no WebGL: a frame took/.test(l)), canvas.width + 'x' + canvas.height]");
      console.log(`no WebGL, pixel ratio ${dpr}, CPU ${cpu}x: ${fps.toFixed(1)} frames a second on the title page, drawn at ${canvas}${drawn.length ? " (" + drawn.join("; ") + ")" : ""}`);
      await page.close();
    }
  } finally {
    await soft.cleanup();
  }
}

async function main() {
  const watchdog = setTimeout(() => { console.error("web-test: out of time"); process.exit(1); }, 960000);
  const server = await startServer();
  if (opts.bench) {
    for (const [languages, code] of firstVisits()) await checkFirstVisit(server, languages, code);
    await bench(server);
    await server.stop();
    clearTimeout(watchdog);
    return;
  }
  if (opts.again) checkAgain();
  for (const [languages, code] of firstVisits()) await checkFirstVisit(server, languages, code);
  const browser = await launch();
  try {
    for (const dpr of [1, 3]) {
      const p = await playParty(browser, server, dpr);
      await p.page.close();
    }
    const turning = await openPhone(browser, 3, `${server.url}?args=--seed%20${SEED}`);
    await turning.waitFor("window.kalovra && kalovra.running", 30000, "WebGL: the first frame");
    check((await turning.evaluate("kalovra.webgl")) === true, "WebGL: the game draws with it");
    await toReveal(turning);
    await curtainsThroughATurn(turning, "WebGL");
    await turning.page.close();
    await checkPhotos(browser, server);
    await checkRemembered();
    await checkTurkish();
    await checkRest(browser, server);
    await checkBadOption(browser, server);
    await checkWithoutWebGL(server);
    await checkDroppedConnection(server);
    if (opts.update) await checkUpdate(server);
    await checkOffline(browser, server);
  } finally {
    await browser.cleanup();
  }
  clearTimeout(watchdog);
  console.log(`\nweb-test: ${passed} passed, ${failures.length} failed`);
  for (const f of failures) console.log(`  FAILED: ${f}`);
  if (failures.length) process.exit(1);
}

main().catch((e) => {
  console.error(`web-test: ${e.stack || e}`);
  console.log(`\nweb-test: ${passed} passed, ${failures.length + 1} failed (stopped by the error above)`);
  process.exit(1);
});
