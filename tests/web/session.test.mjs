// A player's first session on a phone held sideways, in headless Chromium with touch:
//   node tests/web/session.test.mjs URL ARTIFACTS_DIR
// The splash, then the consent, accepted by a tap; the missions screen; mission 0 played by a
// held finger, slid and put down again towards the enemy nearest the gate, until the outcome
// panel shows (a win or a loss, read from its title's colour); back to the menu; a reload
// (no consent asked again, the coins and the unlocked mission kept); offline, a reload starts the
// game from the cache. Each step waits (up to its time) for a screenshot that shows what it must,
// read from the game's own layout: the panels where the scene files put them, in their colours.
// Every screenshot is kept in ARTIFACTS_DIR; each check that fails prints one line.
import { PHONE, Finger, checkArgs, difference, launch, medianColour, glance, screenshot, shareNear, sleep, spread } from "./browser.mjs";
import { missionTile, uiElement } from "./ui.mjs";

const { url, out } = checkArgs("session.test.mjs");
const screen = { width: PHONE.viewport.width * PHONE.deviceScaleFactor, height: PHONE.viewport.height * PHONE.deviceScaleFactor };
const menu = (path) => uiElement("menu", `MenuCanvas/${path}`, screen);
const game = (path) => uiElement("game", `Canvas/${path}`, screen);

// A panel shows when its own pixels (its rect less the rounded corners and the pictures on it;
// text is thin enough for the median) have the colour its Image gives over any background: each
// channel between alpha * colour and alpha * colour + (1 - alpha) * 255.
function panel(el, name) {
  const d = el.radius * 0.35, own = { x: el.x + d, y: el.y + d, width: el.width - 2 * d, height: el.height - 2 * d };
  return (img) => {
    const got = medianColour(img, own, el.pictures);
    const ok = got.every((v, c) => v >= el.alpha * el.colour[c] - 8 && v <= el.alpha * el.colour[c] + (1 - el.alpha) * 255 + 8);
    return ok ? "" : `${name} not at (${el.x | 0}, ${el.y | 0}, ${el.width | 0} x ${el.height | 0}): its own pixels are rgb(${got}), its colour rgb(${el.colour.map(Math.round)}) at ${el.alpha}`;
  };
}
// Text shows when enough of its rect has its colour.
function text(el, rgb, name, share = 0.03) {
  return (img) => {
    const got = shareNear(img, el, rgb, 45);
    return got >= share ? "" : `${name} not at (${el.x | 0}, ${el.y | 0}): ${(got * 100).toFixed(1)} % of its rect near rgb(${rgb.map(Math.round)})`;
  };
}
const absent = (check, name) => (img) => (check(img) ? "" : `${name} shows`);
const notBlank = (img) => {
  const s = spread(img, { x: 0, y: 0, width: img.width, height: img.height });
  return s > 12 ? "" : `the screen is blank (grey-level spread ${s.toFixed(1)})`;
};
const textColour = (el) => el.object.components.find((c) => c.type === "Text").color.slice(0, 3).map((v) => v * 255);

const splash = {
  name: menu("Splash/Overlay/GameName"),
  logo: menu("Splash/Overlay/Logo"),
};
const consent = { panel: menu("Popup/Panel"), accept: menu("Popup/Panel/AcceptButton") };
const mainMenu = { play: menu("MainMenuScreen/PlayButton"), bar: menu("TopNavBar"), coins: menu("TopNavBar/CoinsPanel"),
  coinsLabel: menu("TopNavBar/CoinsPanel/CoinsText") };
const missions = { details: menu("Missions/Content/DetailsPanel"), start: menu("Missions/Content/DetailsPanel/StartButton") };
const hud = ["KillsBox", "EntriesBox", "HealthBox", "PauseButton"].map((n) => [n, game(n)]);
const outcome = {
  won: { title: game("PassPanel/Window/Title"), window: game("PassPanel/Window"), menu: game("PassPanel/Window/PassMenuButton") },
  lost: { title: game("FailPanel/Window/Title"), window: game("FailPanel/Window"), menu: game("FailPanel/Window/FailMenuButton") },
};
const tile = (i) => missionTile(i, "Card/LockBadge/LockUnlock", screen);
const [lockedColour, unlockedColour] = missionTile(0, "", screen).object.components
  .find((c) => c.type === "MissionUITile").LockUnlockColors.map((c) => c.slice(0, 3).map((v) => v * 255));
// The lock badge's glyph is tinted red while the mission is locked, green once it is open.
const lockOf = (img, i) => {
  const open = shareNear(img, tile(i), unlockedColour, 40), shut = shareNear(img, tile(i), lockedColour, 40);
  return Math.max(open, shut) < 0.05 ? "not shown" : open > shut ? "unlocked" : "locked";
};

const splashShows = [notBlank, text(splash.name, textColour(splash.name), "the splash's game name"),
  (img) => (spread(img, splash.logo) > 10 ? "" : "the splash's logo is flat")];
const consentShows = [notBlank, panel(consent.panel, "the consent panel"), panel(consent.accept, "its Accept button")];
const consentGone = absent(panel(consent.panel, ""), "the consent panel");
const menuShows = [notBlank, panel(mainMenu.play, "the menu's Play tile"), panel(mainMenu.bar, "the top bar"),
  panel(mainMenu.coins, "the coins panel"), consentGone];
const missionsShow = [notBlank, panel(missions.details, "the mission details panel"), panel(missions.start, "its START button"),
  (img) => (lockOf(img, 0) === "unlocked" ? "" : `mission 0's lock badge at (${tile(0).x | 0}, ${tile(0).y | 0}) is ${lockOf(img, 0)}`)];
const hudShows = [notBlank, ...hud.map(([n, el]) => panel(el, `the HUD's ${n}`))];
// An outcome panel shows its window (the fail panel's is the smaller, inside the other), and its
// title's colour tells which: yellow for a win, red for a loss.
const outcomeOf = (img) =>
  panel(outcome.lost.window, "")(img)
    ? undefined
    : Object.keys(outcome).find((k) => !text(outcome[k].title, textColour(outcome[k].title), "", 0.04)(img));

const failures = [];
const fail = (step, what) => {
  failures.push(`${step}: ${what}`);
  console.error(`FAIL ${step}: ${what}`);
};

// Screenshots `name` until every check passes (or `seconds` run out: then its failures count);
// `never` are checks that must hold on every screenshot on the way. Returns the last screenshot.
async function waitFor(page, name, checks, seconds, never = []) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const img = await screenshot(page, out, name);
    const bad = never.map((c) => c(img)).filter(Boolean);
    if (bad.length) {
      bad.forEach((b) => fail(name, b));
      return img;
    }
    const wrong = checks.map((c) => c(img)).filter(Boolean);
    if (!wrong.length) return img;
    if (Date.now() > end) {
      wrong.forEach((w) => fail(name, `${w} (after ${seconds} s)`));
      return img;
    }
    await sleep(400);
  }
}

// Where to slide the finger, read from a screenshot of the battle: the character is the red of
// its shirt low in the middle, the enemy nearest the gate the lowest white health label on the
// lane. A bullet flies straight down the lane, which on the screen is the line from the character
// to the lane's vanishing point; the finger goes to the side the character must move to put the
// enemy on that line (the farther from the middle, the faster it slides), or to the very middle
// (firing without moving) once it is nearly there or nobody is in sight.
const VANISH = [0.5, 0.106];
function aim(img) {
  let red = 0, x = 0, y = 0, label = null;
  for (let py = Math.round(img.height * 0.19); py < img.height * 0.72; ++py)
    for (let px = Math.round(img.width * 0.2); px < img.width * 0.8; ++px) {
      const [r, g, b] = img.pixel(px, py);
      if (r > 180 && g < 90 && b < 90 && py > img.height * 0.5) ++red, (x += px), (y += py);
      else if (r > 245 && g > 245 && b > 245 && py < img.height * 0.6 && (!label || py > label[1])) label = [px, py];
    }
  if (!red || !label) return 0.5;
  const [vx, vy] = [VANISH[0] * img.width, VANISH[1] * img.height], me = [x / red, y / red];
  // The enemy's x brought to the character's depth, less the character's x, in screen widths.
  const depth = (label[1] - vy) / (me[1] - vy);
  const error = (vx + (label[0] - vx) / depth - me[0]) / img.width;
  return Math.abs(error) < 0.015 ? 0.5 : 0.5 + Math.max(-0.45, Math.min(0.45, error * 2));
}

// Holds a finger on the lane (clear of the HUD) until the outcome panel shows, sliding it to
// where aim() wants the character; returns "won", "lost" or nothing when the mission did not end
// in time.
async function play(page, finger, seconds) {
  const y = screen.height * 0.75, end = Date.now() + seconds * 1000;
  let at = 0.5;
  await finger.down(at * screen.width, y);
  try {
    while (Date.now() < end) {
      const view = await glance(page);
      if (outcomeOf(view)) return outcomeOf(view);
      const want = aim(view);
      if (Math.abs(want - at) > 0.03) {
        await finger.move(want * screen.width, y);
        at = want;
      }
    }
  } finally {
    await finger.up();
  }
  return undefined;
}

const browser = await launch();
try {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  page.on("console", (m) => console.log(`page: ${m.text()}`));
  page.on("pageerror", (e) => fail("page", `error: ${e.message}`));
  const finger = await Finger.on(page);

  await page.goto(url);
  await waitFor(page, "1-splash", splashShows, 60);
  await waitFor(page, "2-consent", consentShows, 30);
  await finger.tap(consent.accept);
  const firstMenu = await waitFor(page, "3-menu", menuShows, 20);
  await finger.tap(mainMenu.play);
  const firstMissions = await waitFor(page, "4-missions", missionsShow, 20);
  if (lockOf(firstMissions, 1) !== "locked") fail("4-missions", `mission 1 is ${lockOf(firstMissions, 1)} on a first launch, not locked`);
  await finger.tap(missions.start);
  await waitFor(page, "5-battle", hudShows, 30);

  const result = await play(page, finger, 240);
  if (!result) fail("6-outcome", "no outcome panel after 4 minutes of play");
  else {
    console.log(`mission 0: ${result}`);
    const ending = outcome[result];
    await waitFor(page, "6-outcome", [panel(ending.window, `the ${result} panel`), panel(ending.menu, "its Menu button")], 10);
    await finger.tap(ending.menu);
  }

  const menuAfter = await waitFor(page, "7-menu", menuShows, 30);
  const earned = difference(firstMenu, menuAfter, mainMenu.coinsLabel);
  if (result === "won" && earned < 1) fail("7-menu", `the coins label at (${mainMenu.coins.x | 0}, ${mainMenu.coins.y | 0}) did not change after a won mission`);
  await finger.tap(mainMenu.play);
  const missionsAfter = await waitFor(page, "8-missions", missionsShow, 20);
  const unlockedAfter = lockOf(missionsAfter, 1);
  if (result === "won" && unlockedAfter !== "unlocked") fail("8-missions", `mission 1 is ${unlockedAfter} after mission 0 was won`);

  // Reloading keeps the saved game: no consent, the same coins label, mission 1 as it was.
  await page.reload();
  const asked = (img) => (panel(consent.panel, "")(img) ? "" : "the consent is asked again");
  let reloaded = await waitFor(page, "9-reload-menu", menuShows, 60, [asked]);
  if (asked(reloaded)) {
    // Accepted again, so that the steps after it still show what they can.
    await finger.tap(consent.accept);
    reloaded = await waitFor(page, "9-reload-menu", menuShows, 20);
  }
  const moved = difference(menuAfter, reloaded, mainMenu.coinsLabel);
  if (moved > 2) fail("9-reload-menu", `the coins label at (${mainMenu.coins.x | 0}, ${mainMenu.coins.y | 0}) differs from before the reload (mean ${moved.toFixed(1)} per channel)`);
  await finger.tap(mainMenu.play);
  const missionsReloaded = await waitFor(page, "10-reload-missions", missionsShow, 20);
  if (lockOf(missionsReloaded, 1) !== unlockedAfter) fail("10-reload-missions", `mission 1 is ${lockOf(missionsReloaded, 1)} after the reload, ${unlockedAfter} before`);

  // Offline, the page and the game's files come from the cache.
  await context.setOffline(true);
  try {
    await page.reload();
    await waitFor(page, "11-offline", menuShows, 60);
  } catch (e) {
    fail("11-offline", `the page did not load offline: ${e.message.split("\n")[0]}`);
    await screenshot(page, out, "11-offline").catch(() => {});
  }
} catch (e) {
  fail("session", e.stack || String(e));
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(`session.test: ${failures.length} check(s) failed; screenshots in ${out}`);
  process.exit(1);
}
console.log(`session.test: every step held; screenshots in ${out}`);
