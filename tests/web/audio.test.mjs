// The browser game's sound on a phone: silent and suspended until the first tap, the menu's music
// from its start at that tap, nothing sounding while the page is hidden, the battle's shots heard,
// and the battle's music held by the pause panel going on from where it was.
//   node tests/web/audio.test.mjs URL ARTIFACTS_DIR
// Watches the page's Web Audio from outside the game: a wrapper around AudioContext records each
// context, and each buffer source started (its loop, length, offset, the context's clock then and
// the step of the test it was started in).
// Exit status 0 only when every check held; screenshots go into ARTIFACTS_DIR.
import { chromium } from "playwright-core";
import { mkdirSync } from "node:fs";

const [url, out] = process.argv.slice(2);
if (!url || !out) {
  console.error("usage: node tests/web/audio.test.mjs URL ARTIFACTS_DIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
  return ok;
};

// Runs in the page before the game: records contexts and sources, and lets the test hide the page.
function probe() {
  const p = (window.audioProbe = { contexts: [], sources: [], hidden: false, step: "before the tap" });
  const Real = window.AudioContext;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      p.contexts.push(this);
    }
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, offset = 0, ...rest) {
    this.record = { loop: this.loop, length: this.buffer?.duration ?? 0, offset, clock: this.context.currentTime,
      step: p.step, stopped: false };
    p.sources.push(this.record);
    return start.call(this, when, offset, ...rest);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (...args) {
    if (this.record) this.record.stopped = true;
    return stop.apply(this, args);
  };
  // A phone's browser hides the page when the player switches apps or locks the screen.
  Object.defineProperty(Document.prototype, "visibilityState", { get: () => (p.hidden ? "hidden" : "visible") });
  Object.defineProperty(Document.prototype, "hidden", { get: () => p.hidden });
  p.hide = (hidden) => {
    p.hidden = hidden;
    document.dispatchEvent(new Event("visibilitychange"));
  };
}

// What the page's audio is now: the contexts' states and clocks, the sources started.
const audio = (page) =>
  page.evaluate(() => {
    const p = window.audioProbe;
    return { states: p.contexts.map((c) => c.state), clock: p.contexts[0]?.currentTime ?? 0,
      sources: p.sources.map((s) => ({ ...s })) };
  });
const music = (sources, step) => sources.filter((s) => s.loop && s.length > 10 && (!step || s.step === step));
const step = (page, name) => page.evaluate((n) => (window.audioProbe.step = n), name);
const waitFor = async (page, test, ms) => {
  for (const end = Date.now() + ms; Date.now() < end; await page.waitForTimeout(100)) {
    const a = await audio(page);
    if (test(a)) return a;
  }
  return audio(page);
};

const browser = await chromium.launch({
  executablePath: process.env.GATEHOLD_CHROMIUM || "/usr/bin/chromium",
  // Chromium's own rule, as a phone's: a page's audio runs only after the player's gesture.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
try {
  const width = 844, height = 390;
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 3, isMobile: true,
    hasTouch: true });
  const page = await context.newPage();
  await page.addInitScript(probe);
  const errors = [];
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  const started = new Promise((resolve) =>
    page.on("console", (m) => {
      const text = m.text();
      if (text.startsWith("error:") || text.startsWith("warning: audio")) errors.push(`page said: ${text}`);
      if (text.startsWith("seed=")) resolve(true);
    }));
  await page.goto(url);
  if (!check(await Promise.race([started, page.waitForTimeout(30000)]), "the game did not start in 30 s")) throw 0;

  // Before any tap: the menu has asked for its music, but the context waits for the player.
  await page.waitForTimeout(9000);  // the splash, then the consent
  let a = await audio(page);
  await page.screenshot({ path: `${out}/audio-before-tap.png` });
  check(a.states.length === 1, `before the tap: ${a.states.length} audio contexts, not 1`);
  check(a.states[0] === "suspended", `before the tap: the audio context is "${a.states[0]}", not "suspended"`);
  check(a.clock === 0, `before the tap: the audio clock ran to ${a.clock} s: something sounded`);
  check(music(a.sources).length === 1, `before the tap: ${music(a.sources).length} music sources, not 1`);
  check(errors.length === 0, `before the tap: ${errors.join("; ")}`);

  // The consent's Accept: the tap starts the sound.
  await step(page, "the tap");
  await page.touchscreen.tap(width * 0.61, height * 0.755);
  a = await waitFor(page, (x) => x.states[0] === "running" && x.clock > 0.5, 5000);
  await page.screenshot({ path: `${out}/audio-after-tap.png` });
  check(a.states[0] === "running", `after the tap: the audio context is "${a.states[0]}", not "running"`);
  const tune = music(a.sources);
  check(tune.length === 1 && !tune[0].stopped,
    `after the tap: the menu music is not playing (${JSON.stringify(tune)})`);
  check(tune.length === 1 && tune[0].offset === 0 && tune[0].clock === 0,
    `after the tap: the menu music did not start from its beginning at the tap (${JSON.stringify(tune)})`);

  // The page hidden: the context is suspended and its clock stands still; shown, it goes on.
  await page.evaluate(() => window.audioProbe.hide(true));
  a = await waitFor(page, (x) => x.states[0] === "suspended", 3000);
  const heldAt = a.clock;
  await page.waitForTimeout(700);
  const held = await audio(page);
  await page.screenshot({ path: `${out}/audio-hidden.png` });
  check(a.states[0] === "suspended", `page hidden: the audio context is "${a.states[0]}", not "suspended"`);
  check(held.clock === heldAt, `page hidden: the audio clock ran on from ${heldAt} s to ${held.clock} s`);
  await page.evaluate(() => window.audioProbe.hide(false));
  a = await waitFor(page, (x) => x.states[0] === "running" && x.clock > heldAt, 3000);
  check(a.states[0] === "running", `page shown again: the audio context is "${a.states[0]}", not "running"`);
  check(music(a.sources).length === 1 && !music(a.sources)[0].stopped,
    `page shown again: the menu music is not the same voice going on (${JSON.stringify(music(a.sources))})`);

  // The first mission: the battle's music replaces the menu's, and a finger held down fires.
  await page.waitForTimeout(5000);  // the splash after the consent, then the menu
  await step(page, "the battle");
  await page.touchscreen.tap(width * 0.237, height * 0.54);  // Play
  await page.waitForTimeout(2500);
  await page.touchscreen.tap(width * 0.85, height * 0.87);  // Start, the first mission chosen
  a = await waitFor(page, (x) => music(x.sources, "the battle").length > 0, 20000);
  await page.waitForTimeout(2000);
  const cdp = await context.newCDPSession(page);
  const finger = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await finger("touchStart", [{ x: width * 0.5, y: height * 0.6 }]);
  await page.waitForTimeout(1500);
  await finger("touchEnd", []);
  a = await audio(page);
  await page.screenshot({ path: `${out}/audio-battle.png` });
  const battle = music(a.sources, "the battle");
  check(battle.length === 1 && !battle[0].stopped,
    `in battle: the battle music is not playing (${JSON.stringify(battle)})`);
  check(music(a.sources).filter((s) => !s.stopped).length === 1, "in battle: the menu music still plays beside it");
  const shots = a.sources.filter((s) => !s.loop && s.step === "the battle");
  check(shots.length > 0, "in battle: a held finger fired no shot that sounded");
  // A shot that has sounded to its end leaves the graph by the next frames.
  await page.waitForTimeout(1000);
  a = await audio(page);
  const kept = a.sources.filter((s) => !s.loop && s.step === "the battle" && !s.stopped &&
    s.clock + s.length - s.offset < a.clock - 0.5);
  check(kept.length === 0, `in battle: ${kept.length} shots ended long ago but were never freed`);

  // The pause panel holds the music; Resume goes on from the place it was held, not from its start
  // and not from where the context's clock went meanwhile.
  const before = (await audio(page)).clock;
  await page.touchscreen.tap(width * 0.948, height * 0.11);  // the pause button
  a = await waitFor(page, (x) => music(x.sources, "the battle")[0]?.stopped, 3000);
  const pausedAt = a.clock;
  check(music(a.sources, "the battle")[0]?.stopped === true, "paused: the battle music was not held");
  await page.waitForTimeout(1500);
  await page.screenshot({ path: `${out}/audio-paused.png` });
  await step(page, "the resume");
  await page.touchscreen.tap(width * 0.334, height * 0.646);  // Resume
  a = await waitFor(page, (x) => music(x.sources, "the resume").length > 0, 3000);
  const resumed = music(a.sources, "the resume");
  if (check(resumed.length === 1 && battle.length === 1 && resumed[0].length === battle[0].length,
    `resumed: the battle music did not go on (${JSON.stringify(resumed)})`)) {
    const played = (t) => (t - battle[0].clock) % battle[0].length;
    check(resumed[0].offset >= played(before) - 0.05 && resumed[0].offset <= played(pausedAt) + 0.05,
      `resumed: the battle music went on at ${resumed[0].offset.toFixed(3)} s, not where it was held ` +
      `(${played(before).toFixed(3)} to ${played(pausedAt).toFixed(3)} s)`);
  }
  check(errors.length === 0, `from the tap on: ${errors.join("; ")}`);
} catch (e) {
  if (e !== 0) failures.push(`the check itself failed: ${e.stack || e}`);
} finally {
  await browser.close();
}
for (const f of failures) console.error(`audio: ${f}`);
process.exit(failures.length ? 1 : 0);
