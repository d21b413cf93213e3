// The saved game in a phone's browser: what the player did survives a reload and a tab closed at
// once, one tab at a time holds the save, and Quit closes the game in a way it can be started again.
//   node tests/web/saves.test.mjs URL ARTIFACTS_DIR
// Each case runs in a browser profile of its own (its own IndexedDB), in a phone-sized landscape
// viewport with touch; screenshots of each step are written into ARTIFACTS_DIR. Exit status 0 only
// when every check held; each failed check prints a line naming the case and what was wrong.
import { chromium } from "playwright-core";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { spawn } from "node:child_process";
import { readPng, SWIFTSHADER } from "./browser.mjs";

const [url, out] = process.argv.slice(2);
if (!url || !out) {
  console.error("usage: node tests/web/saves.test.mjs URL ARTIFACTS_DIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const viewport = { width: 844, height: 390 };
const failures = [];
let caseName = "";
function check(ok, what) {
  if (!ok) failures.push(`${caseName}: ${what}`);
  return ok;
}

// The pixels of `box` ([left, top, right, bottom] as parts of the screen's width and height).
function* pixels(shot, box) {
  const [x0, y0, x1, y1] = [box[0] * shot.width, box[1] * shot.height, box[2] * shot.width, box[3] * shot.height]
    .map(Math.round);
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) yield shot.pixel(x, y);
}
// The share of `box`'s pixels that are of `colour`.
function share(shot, box, colour) {
  let n = 0, hits = 0;
  for (const p of pixels(shot, box)) {
    ++n;
    if (colour(p)) ++hits;
  }
  return hits / n;
}
// The mean difference of two screenshots' pixels in `box`, 0 (the same) to 255.
function difference(a, b, box) {
  const pa = [...pixels(a, box)], pb = [...pixels(b, box)];
  let sum = 0;
  for (let i = 0; i < pa.length; ++i) for (let c = 0; c < 3; ++c) sum += Math.abs(pa[i][c] - pb[i][c]);
  return sum / (pa.length * 3);
}

const green = ([r, g, b]) => g > 150 && r < 110 && b < 130;  // Accept, Buy
const orange = ([r, g, b]) => r > 200 && g > 100 && g < 180 && b < 90;  // the menu's Garage tile
const blue = ([r, g, b]) => b > 180 && r < 100 && g < 150;  // Equip

// Where the game's screens show what the checks look for, as parts of the screen.
const layout = {
  accept: [0.53, 0.7, 0.69, 0.81],  // the consent's Accept button
  acceptTap: [0.608, 0.756],
  quitTap: [0.39, 0.756],  // the consent's Quit button
  leaveTap: [0.406, 0.652],  // the quit popup's Quit button
  garageTile: [0.34, 0.4, 0.36, 0.65],
  garageTap: [0.413, 0.538],
  blasterTap: [0.551, 0.862],  // the garage's Blaster, sold for the 30 diamonds a new player has
  buyTap: [0.867, 0.539],
  buyButton: [0.78, 0.5, 0.815, 0.58],  // Buy (green) for a gun not owned, Equip (blue) for one owned
  diamonds: [0.905, 0.03, 0.975, 0.1],
};
const screens = {
  consent: (shot) => share(shot, layout.accept, green) > 0.4,
  menu: (shot) => share(shot, layout.garageTile, orange) > 0.8 && share(shot, layout.accept, green) < 0.1,
};

const launchOptions = {
  executablePath: process.env.GATEHOLD_CHROMIUM || "/usr/bin/chromium",
  args: SWIFTSHADER,
};
const browser = await chromium.launch(launchOptions);

// A phone's browser with a profile of its own; each page remembers whether its game started.
const phoneOptions = { viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
async function phone() {
  return watched(await browser.newContext(phoneOptions));
}
// Every context a case opens is closed after it, so no game of an earlier case plays on beside
// the next one (on a two-core machine a page left running starves the next case's).
const contexts = [];
// A phone's browser of its own on a profile kept in `folder`, as a browser that is closed and
// started again finds it.
async function phoneOnDisk(folder) {
  return watched(await chromium.launchPersistentContext(folder, { ...launchOptions, ...phoneOptions }));
}
function watched(context) {
  contexts.push(context);
  context.on("page", (page) => {
    page.started = false;
    page.lines = [];
    page.on("console", (m) => {
      page.lines.push(m.text());
      if (m.text().startsWith("seed=")) page.started = true;
      const flush = /^gatehold: saved game stored \(\d+ bytes in ([\d.]+) ms\)/.exec(m.text());
      if (flush) flushTimes.push(Number(flush[1]));
      if (m.type() === "error" && m.text().startsWith("gatehold:")) console.log(`${caseName}: page: ${m.text()}`);
    });
    page.on("pageerror", (e) => check(false, `page error: ${e.message}`));
    page.on("framenavigated", (frame) => frame === page.mainFrame() && (page.started = false));
  });
  return context;
}
const flushTimes = [];  // ms, as the page measured each store of the saved game
const stores = (page) => page.lines.filter((line) => line.startsWith("gatehold: saved game stored")).length;

async function shoot(page, name) {
  const png = await page.screenshot();
  writeFileSync(`${out}/${caseName}-${name}.png`, png);
  return readPng(png);
}
// Screenshots until `screen` shows (true) or `seconds` pass (false); the last one is kept as `name`.
async function awaitScreen(page, screen, name, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const shot = await shoot(page, name);
    if (screen(shot)) return shot;
    if (Date.now() > until) return null;
    await page.waitForTimeout(500);
  }
}
async function tap(page, [x, y]) {
  if (page.mouseOnly) await page.mouse.click(x * viewport.width, y * viewport.height);
  else await page.touchscreen.tap(x * viewport.width, y * viewport.height);
}
// Generous bounds: they only matter when the check fails, and a busy machine starts the game slowly.
async function started(page, seconds = 90) {
  const until = Date.now() + seconds * 1000;
  while (!page.started && Date.now() < until) await page.waitForTimeout(200);
  return page.started;
}
// Opens the game in `page` (or reloads it) and waits until it starts.
async function open(page, reload = false) {
  await (reload ? page.reload() : page.goto(url));
  return check(await started(page), "the game did not start in 90 s");
}
// The first visit's consent, accepted; true once the menu shows.
async function accept(page) {
  if (!check(await awaitScreen(page, screens.consent, "consent"), "a new player is not asked for consent"))
    return false;
  await tap(page, layout.acceptTap);
  return check(await awaitScreen(page, screens.menu, "menu", 30), "Accept did not lead to the menu");
}
// A later visit: the menu shows, with no consent before it nor over it a little later.
async function returns(page, name) {
  let shot = await awaitScreen(page, (s) => screens.consent(s) || screens.menu(s), name);
  if (shot && screens.menu(shot)) {
    await page.waitForTimeout(2000);
    shot = await shoot(page, name);
  }
  return check(shot && screens.menu(shot), `the consent was asked again (or no menu): see ${caseName}-${name}.png`);
}
async function garage(page, name) {
  await tap(page, layout.garageTap);
  await page.waitForTimeout(2000);
  await tap(page, layout.blasterTap);
  await page.waitForTimeout(1500);
  return shoot(page, name);
}
const notice = (page) => page.evaluate(() => document.getElementById("saves-notice")?.textContent || "");

const cases = {
  // Consent and a purchase survive a reload: not asked again, the diamonds spent and the gun owned.
  async reload() {
    const context = await phone();
    const page = await context.newPage();
    if (!(await open(page)) || !(await accept(page))) return;
    const before = await garage(page, "garage");
    check(share(before, layout.buyButton, green) > 0.8, "a new player's Blaster is not for sale");
    await tap(page, layout.buyTap);
    await page.waitForTimeout(1500);
    const bought = await shoot(page, "bought");
    if (!check(share(bought, layout.buyButton, blue) > 0.8, "buying the Blaster did not make it owned")) return;
    if (!(await open(page, true)) || !(await returns(page, "reloaded"))) return;
    const after = await garage(page, "reloaded-garage");
    check(share(after, layout.buyButton, blue) > 0.8, "after a reload the Blaster is for sale again");
    check(difference(after, bought, layout.diamonds) < 3 && difference(after, before, layout.diamonds) > 10,
      "after a reload the diamonds show other than after the purchase");
  },
  // The consent accepted, the tab closed at once: a new tab does not ask again.
  async closed() {
    const context = await phone();
    const page = await context.newPage();
    if (!(await open(page)) || !(await accept(page))) return;
    await page.close();
    const again = await context.newPage();
    if (await open(again)) await returns(again, "new-tab");
  },
  // The browser closed and started again on its profile: not asked again.
  async restart() {
    const profile = mkdtempSync(join(tmpdir(), "gatehold-saves-"));
    try {
      let context = await phoneOnDisk(profile);
      const page = await context.newPage();
      if (!(await open(page)) || !(await accept(page))) return;
      await context.close();
      context = await phoneOnDisk(profile);
      const again = await context.newPage();
      if (await open(again)) await returns(again, "restarted");
      await context.close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  },
  // The browser killed once the game's store reached the browser's storage: a browser started again
  // on the profile is not asked again.
  async killed() {
    const profile = mkdtempSync(join(tmpdir(), "gatehold-saves-"));
    // The browser itself, not Debian's wrapper script around it, so that the kill reaches it.
    const binary = existsSync("/usr/lib/chromium/chromium") ? "/usr/lib/chromium/chromium" : launchOptions.executablePath;
    const killed = spawn(binary, [...launchOptions.args, "--headless=new",
      "--no-sandbox", "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--no-first-run", "about:blank"]);
    try {
      const endpoint = await new Promise((resolve, reject) => {
        let text = "";
        killed.stderr.on("data", (d) => {
          text += d;
          const found = /DevTools listening on (ws:\S+)/.exec(text);
          if (found) resolve(found[1]);
        });
        killed.on("exit", () => reject(new Error(`the browser to kill did not start: ${text.slice(-300)}`)));
      });
      const remote = await chromium.connectOverCDP(endpoint);
      const page = await watched(remote.contexts()[0]).newPage();
      await page.setViewportSize(viewport);
      page.mouseOnly = true;  // a browser started without playwright has no touch screen of its own
      if (!(await open(page)) || !(await accept(page))) return;
      const before = stores(page);
      for (let i = 0; i < 300 && stores(page) === before; ++i) await page.waitForTimeout(100);
      killed.kill("SIGKILL");
      await new Promise((resolve) => killed.exitCode !== null || killed.signalCode !== null ? resolve() : killed.on("exit", resolve));
      const context = await phoneOnDisk(profile);
      const again = await context.newPage();
      if (await open(again)) await returns(again, "after-kill");
      await context.close();
    } finally {
      killed.kill("SIGKILL");
      rmSync(profile, { recursive: true, force: true });
    }
  },
  // A second tab says the game is open elsewhere and does not start; once the first is closed, it
  // starts by itself.
  async "second-tab"() {
    const context = await phone();
    const first = await context.newPage();
    if (!(await open(first))) return;
    const second = await context.newPage();
    await second.goto(url);
    // Until the tab has either started the game or said why not, then a little longer.
    for (let i = 0; i < 450 && !second.started && !(await notice(second)); ++i) await second.waitForTimeout(200);
    await second.waitForTimeout(3000);
    check(!second.started, "a second tab started the game");
    const text = await notice(second);
    check(text.includes("already open in another tab"), `the second tab says "${text}"`);
    await shoot(second, "second");
    // Once the first tab closes, the waiting one starts by itself.
    await first.close();
    if (check(await started(second), "the second tab did not start once the first was closed")) await accept(second);
  },
  // The site's storage full: the failed store is said with its reason, and once there is room the
  // next store holds everything, the write that failed with it.
  async "full-storage"() {
    const context = await phone();
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const origin = new URL(url).origin;
    await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1000 });
    if (!(await open(page)) || !(await accept(page))) return;
    const logged = (text) => page.lines.some((line) => line.includes(text));
    check(logged("the saved game is not stored: the browser's storage for this site is full"),
      "a store refused for want of room is not reported with its reason");
    await cdp.send("Storage.overrideQuotaForOrigin", { origin });
    await garage(page, "garage");
    await tap(page, layout.buyTap);
    for (let i = 0; i < 150 && !logged("the saved game is stored again"); ++i) await page.waitForTimeout(200);
    check(logged("the saved game is stored again"), "the store after room was made is not reported");
    await page.close();
    const again = await context.newPage();
    if (!(await open(again)) || !(await returns(again, "new-tab"))) return;
    const after = await garage(again, "new-tab-garage");
    check(share(after, layout.buyButton, blue) > 0.8, "the purchase made after the failure is not kept");
  },
  // Quit stops the game, says it is closed, and its button starts it again.
  async quit() {
    const context = await phone();
    const page = await context.newPage();
    if (!(await open(page)) || !(await awaitScreen(page, screens.consent, "consent"))) return;
    await tap(page, layout.quitTap);
    await page.waitForTimeout(1000);
    await shoot(page, "leave");
    await tap(page, layout.leaveTap);
    await page.waitForTimeout(1000);
    await shoot(page, "closed");
    const text = await notice(page);
    check(text.includes("Gatehold is closed"), `after Quit the page says "${text}"`);
    const frames = await page.evaluate(() => new Promise((r) => setTimeout(() => r(Module.canvas.style.display), 500)));
    if (!check(frames === "none", "after Quit the game is still shown")) return;
    await Promise.all([page.waitForNavigation(), page.getByRole("button", { name: "Play again" }).click()]);
    check(await started(page), "Play again did not start the game");
  },
};

const only = process.env.GATEHOLD_SAVES_CASES?.split(",");
try {
  for (const [name, run] of Object.entries(cases)) {
    if (only && !only.includes(name)) continue;
    caseName = name;
    const failed = failures.length;
    try {
      await run();
    } catch (e) {
      check(false, e.message.split("\n")[0]);
    }
    await Promise.all(contexts.splice(0).map((context) => context.close().catch(() => {})));
    console.log(`${failures.length === failed ? "ok  " : "FAIL"} ${name}`);
  }
} finally {
  await browser.close();
}
const times = flushTimes.sort((a, b) => a - b);
if (times.length)
  console.log(`saved game stores: ${times.length}, median ${times[times.length >> 1]} ms, longest ${times.at(-1)} ms`);
for (const f of failures) console.error(f);
process.exit(failures.length ? 1 : 0);
