// The browser game installed and offline, on a phone-sized touch screen (844 x 390 points at 3
// pixels per point, as a phone held sideways):
//   node tests/web/offline.test.mjs URL ARTIFACTS_DIR
// URL serves the built game (scripts/web --serve). The test copies the game's files into a folder
// of its own and serves the copy with python3's http.server, so it can also play a new build: a
// byte changed in gatehold.data and the worker rewritten by the build's own step
// (cmake/WebWorker.cmake). It checks that
//   - the first load registers the service worker, whose one cache holds every file of the game;
//   - the canvas is drawn at the device's pixel ratio capped by the graphics quality, at three
//     levels chosen on the settings screen by taps made at the ratio before each;
//   - offline, a reload starts the game from the cache and its menu draws;
//   - linking the same game again keeps the cache's name; after a new build the worker takes a
//     new cache, deletes the old one, and the new build starts offline.
// Exit status 0 only when every check held; each failed check prints one line. Screenshots of
// each step go to ARTIFACTS_DIR.
import { chromium } from "playwright-core";
import { spawn, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [url, artifacts] = process.argv.slice(2);
if (!url || !artifacts) {
  console.error("usage: node tests/web/offline.test.mjs URL ARTIFACTS_DIR");
  process.exit(2);
}
mkdirSync(artifacts, { recursive: true });
const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const failures = [];
const check = (ok, what) => {
  if (!ok) {
    failures.push(what);
    console.error(`FAIL: ${what}`);
  }
  return ok;
};

// The worker's cache name and file list, as the build wrote them into sw.js.
const workerOf = (text) => ({
  cache: text.match(/const CACHE = "([^"]+)";/)?.[1],
  files: JSON.parse(text.match(/const FILES = (\[.*\]);/)?.[1] ?? "[]"),
});

// Screen spots in fractions of the viewport and the colour each must be, per screen of the game.
const isGreen = ([r, g, b]) => g > r + 40 && g > b + 20;
const isBlue = ([r, g, b]) => b > r + 60 && b > g + 10;
const isNavy = ([r, g, b]) => b > r && r < 60 && g < 70 && b < 110;
const screens = {
  consent: [
    { what: "the Accept button", x: 0.61, y: 0.755, is: isGreen },
    { what: "the consent panel", x: 0.5, y: 0.14, is: isNavy },
  ],
  menu: [
    { what: "the top bar", x: 0.5, y: 0.03, is: isNavy },
    { what: "the Play tile", x: 0.18, y: 0.45, is: isGreen },
    { what: "the Settings tile", x: 0.7, y: 0.45, is: isBlue },
    { what: "the grass", x: 0.5, y: 0.98, is: isGreen },
  ],
};

const width = 844, height = 390, ratio = 3;
const folder = mkdtempSync(join(tmpdir(), "gatehold-offline-"));
let server, browser;
try {
  // The game's files, from the worker's own list.
  const sw = await fetch(new URL("sw.js", url));
  if (!check(sw.ok, `${url} serves no sw.js (${sw.status}): the build wrote no service worker`)) throw new Error("stop");
  const first = workerOf(await sw.text());
  check(first.cache?.startsWith("gatehold-"), `sw.js names no cache "gatehold-<hash>" (${first.cache})`);
  for (const file of [...first.files, "sw.js"]) {
    const response = await fetch(new URL(file, url));
    check(response.ok, `${url}${file} is listed in sw.js but not served (${response.status})`);
    writeFileSync(join(folder, file), Buffer.from(await response.arrayBuffer()));
  }

  server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, "0"],
    { stdio: ["ignore", "pipe", "ignore"] });
  const port = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = String(d).match(/port (\d+)/);
      if (m) resolve(m[1]);
    });
    server.on("exit", () => reject(new Error("python3 -m http.server did not start")));
  });
  const base = `http://127.0.0.1:${port}/`;

  // The launch lines of tests/web/shots.mjs: Debian's Chromium, software WebGL2.
  browser = await chromium.launch({
    executablePath: process.env.GATEHOLD_CHROMIUM || "/usr/bin/chromium",
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  let starts = 0;
  page.on("console", (m) => m.text().startsWith("seed=") && ++starts);
  page.on("pageerror", (e) => check(false, `page error: ${e.message}`));

  const waitFor = async (what, seconds, test) => {
    for (let end = Date.now() + seconds * 1000; Date.now() < end; await page.waitForTimeout(250))
      if (await test()) return true;
    return check(false, `${what} within ${seconds} s`);
  };
  const started = async (what) => {
    const before = starts;
    return waitFor(`${what}: the game starts`, 40, () => starts > before);
  };
  // The colours of a screenshot at `spots` (fractions of its size), read back in the page.
  const coloursAt = async (name, spots) => {
    const png = await page.screenshot({ path: join(artifacts, `${name}.png`) });
    return page.evaluate(async ([data, spots]) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const g = new OffscreenCanvas(image.width, image.height).getContext("2d");
      g.drawImage(image, 0, 0);
      return spots.map(([x, y]) => Array.from(g.getImageData(Math.floor(x * image.width), Math.floor(y * image.height), 1, 1).data.slice(0, 3)));
    }, [png.toString("base64"), spots.map((s) => [s.x, s.y])]);
  };
  // What is wrong with the screenshot `name` as `screen`: one text per spot of the wrong colour.
  const wrongAs = async (screen, name) => {
    const colours = await coloursAt(name, screens[screen]);
    return screens[screen].filter((s, i) => !s.is(colours[i])).map((s, i) => `${s.what} at ${s.x}, ${s.y} is rgb(${colours[i]})`);
  };
  // Waits until the screen shows `screen`; on time-out names every spot that is wrong.
  const shows = async (screen, name, seconds = 25) => {
    let wrong = [];
    const ok = await waitFor(`${name}: the ${screen} draws`, seconds, async () => (wrong = await wrongAs(screen, name)).length === 0);
    if (!ok) console.error(`  ${wrong.join("; ")}`);
    return ok;
  };
  // From a start to the menu: a save that has not stored the consent asks for it first.
  const toMenu = async (name) => {
    await waitFor(`${name}: the consent or the menu draws`, 25, async () =>
      (await wrongAs("menu", name)).length === 0 || (await wrongAs("consent", name)).length === 0);
    if ((await wrongAs("consent", name)).length === 0) await page.touchscreen.tap(width * 0.61, height * 0.755);
    return shows("menu", name);
  };
  const canvasSize = () => page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  const cachesNow = () => page.evaluate(async () => {
    const all = {};
    for (const name of await caches.keys())
      all[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.split("/").pop()).sort();
    return all;
  });
  const sameCaches = (now, cache, files) =>
    JSON.stringify(now) === JSON.stringify({ [cache]: [...files].sort() });

  // First load: the consent, the worker and its cache.
  await page.goto(base);
  if (!(await started("first load"))) throw new Error("stop");
  await shows("consent", "1-consent");
  const ready = await page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true),
    new Promise((resolve) => setTimeout(() => resolve(false), 30000))]));
  check(ready, "first load: no service worker became ready within 30 s");
  let now = {};
  await waitFor("first load: the one cache holds every file of the game", 30,
    async () => sameCaches((now = await cachesNow()), first.cache, first.files));
  if (!sameCaches(now, first.cache, first.files))
    console.error(`  caches: ${JSON.stringify(now)}; expected ${first.cache} with ${first.files.join(", ")}`);
  await page.touchscreen.tap(width * 0.61, height * 0.755);  // Accept
  await shows("menu", "2-menu");

  // The canvas at each quality level, chosen from the settings screen's Graphics list; each tap is
  // made at the ratio the level before set, so it only lands when the input follows the ratio.
  check(JSON.stringify(await canvasSize()) === JSON.stringify([width * ratio, height * ratio]),
    `the canvas at Ultra, the default, is ${await canvasSize()}, not the full ${width * ratio} x ${height * ratio}`);
  await page.touchscreen.tap(width * 0.762, height * 0.54);  // Settings
  await page.waitForTimeout(2000);
  const levels = [
    { name: "Vary Low", y: 0.06, ratio: 1 },
    { name: "Medium", y: 0.26, ratio: 2 },
    { name: "Ultra", y: 0.57, ratio: 3 },
  ];
  for (const level of levels) {
    await page.touchscreen.tap(width * 0.62, height * 0.61);  // the Graphics list
    await page.waitForTimeout(1200);
    await page.touchscreen.tap(width * 0.62, height * level.y);
    const want = [width * level.ratio, height * level.ratio];
    await waitFor(`${level.name}: the canvas becomes ${want.join(" x ")} (it is ${await canvasSize()})`, 10,
      async () => JSON.stringify(await canvasSize()) === JSON.stringify(want));
    await page.screenshot({ path: join(artifacts, `3-settings-${level.name.replace(" ", "-").toLowerCase()}.png`) });
  }

  // Offline: the reload is served by the worker.
  await context.setOffline(true);
  await page.reload();
  if (await started("offline reload")) {
    await toMenu("4-offline-menu");
    check(await page.evaluate(() => navigator.serviceWorker.controller !== null),
      "offline reload: the page is not served by the service worker");
  }

  // The build's worker step on the copy: the cache name it writes after `edit`.
  const rewritten = (edit) => {
    edit();
    const step = spawnSync("cmake", ["-D", `WEB_DIR=${folder}`, "-P", join(root, "cmake/WebWorker.cmake")], { encoding: "utf8" });
    check(step.status === 0, `cmake/WebWorker.cmake failed on the copy: ${step.stderr}`);
    return workerOf(readFileSync(join(folder, "sw.js"), "utf8"));
  };
  // Linking the same game again: emscripten writes a new random package id into gatehold.js.
  const js = readFileSync(join(folder, "gatehold.js"), "utf8");
  const relinked = rewritten(() => writeFileSync(join(folder, "gatehold.js"),
    js.replace(/"package_uuid":"[^"]*"/, '"package_uuid":"00000000-0000-4000-8000-000000000000"')));
  check(relinked.cache === first.cache, `the same game linked again names a new cache ${relinked.cache}, not ${first.cache}`);

  // A new build: one byte of the packed data changed, the worker rewritten by the build's step.
  await context.setOffline(false);
  const entry = js.match(/"filename":"\/assets\/docs\/terms\.txt","start":(\d+),"end":(\d+)/);
  check(entry, "gatehold.js lists no /assets/docs/terms.txt to change a byte of");
  const data = readFileSync(join(folder, "gatehold.data"));
  let at = entry ? Math.floor((Number(entry[1]) + Number(entry[2])) / 2) : 0;
  while (at < data.length - 1 && !(data[at] >= 0x61 && data[at] <= 0x7a)) ++at;
  data[at] = data[at] === 0x61 ? 0x62 : 0x61;
  const second = rewritten(() => writeFileSync(join(folder, "gatehold.data"), data));
  check(second.cache && second.cache !== first.cache, `the new build's worker keeps the cache name ${first.cache}`);
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  await waitFor(`new build: ${second.cache} replaces ${first.cache}, holding every file`, 30,
    async () => sameCaches((now = await cachesNow()), second.cache, second.files));
  if (!sameCaches(now, second.cache, second.files)) console.error(`  caches: ${JSON.stringify(now)}`);
  const cached = await page.evaluate(async ([name, offset]) => {
    const hit = await (await caches.open(name)).match("gatehold.data");
    return hit ? new Uint8Array(await hit.arrayBuffer())[offset] : -1;
  }, [second.cache, at]);
  check(cached === data[at], `new build: the cached gatehold.data has ${cached} at byte ${at}, not the new ${data[at]}`);
  await context.setOffline(true);
  await page.reload();
  if (await started("offline reload of the new build")) await toMenu("5-new-build-offline-menu");
} catch (e) {
  if (e.message !== "stop") check(false, `${e.stack}`);
} finally {
  await browser?.close();
  server?.kill();
  rmSync(folder, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`offline.test.mjs: ${failures.length} check(s) failed; screenshots in ${artifacts}`);
  process.exit(1);
}
console.log(`offline.test.mjs: every check held; screenshots in ${artifacts}`);
