// The browser game's figures in headless Chromium (bench/web/run builds and serves the pages):
//   node bench/web/bench.mjs GAME_URL MINIMAL_URL
// First frame: from the start of navigation to the animation frame after the first one in which
// the page drew into its WebGL2 canvas (a clear or a draw call), in a fresh browser context each
// time (nothing cached), the game and the minimal page interleaved, 5 of each; the game's first
// drawn frame is the menu scene's (under its splash cover); WebGL2 on SwiftShader. Mission: the
// browser's animation frames a second over 10 s of mission 0, nobody playing, in a 1280 x 720
// page, on SwiftShader and on Mesa's llvmpipe (the desktop's renderer under Xvfb).
// Prints one JSON line.
import { LLVMPIPE, launch, sleep } from "../../tests/web/browser.mjs";
import { uiElement } from "../../tests/web/ui.mjs";

const [game, minimal] = process.argv.slice(2);
if (!game || !minimal) {
  console.error("usage: node bench/web/bench.mjs GAME_URL MINIMAL_URL");
  process.exit(2);
}

// Notes the first draw into a WebGL2 context and the animation frame that follows it.
function watchFirstFrame() {
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ["clear", "drawArrays", "drawElements", "drawArraysInstanced", "drawElementsInstanced"]) {
    const call = proto[name];
    proto[name] = function (...args) {
      if (window.firstDraw === undefined) {
        window.firstDraw = performance.now();
        requestAnimationFrame(() => (window.firstFrame = performance.now()));
      }
      return call.apply(this, args);
    };
  }
}

const browser = await launch();
const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];
async function firstFrame(url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(watchFirstFrame);
    await page.goto(url);
    await page.waitForFunction(() => window.firstFrame !== undefined, null, { timeout: 60000, polling: 20 });
    return await page.evaluate(() => window.firstFrame);
  } finally {
    await context.close();
  }
}

const times = { game: [], minimal: [] };
for (let i = 0; i < 5; ++i) {
  times.game.push(await firstFrame(game));
  times.minimal.push(await firstFrame(minimal));
}

// Into mission 0 as a player goes, by the mouse (the consent's Accept, Play, START), then the
// browser's animation frames a second over 10 s.
async function missionFps(browser) {
  const screen = { width: 1280, height: 720 };
  const page = await browser.newPage({ viewport: screen });
  const started = new Promise((resolve) => page.on("console", (m) => m.text().startsWith("seed=") && resolve()));
  await page.goto(game);
  await started;
  await sleep(9000);
  for (const path of ["Popup/Panel/AcceptButton", "MainMenuScreen/PlayButton", "Missions/Content/DetailsPanel/StartButton"]) {
    const r = uiElement("menu", `MenuCanvas/${path}`, screen);
    await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
    await sleep(2500);
  }
  await sleep(3000);
  const fps = await page.evaluate(
    () =>
      new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        const step = (now) => (now - start < 10000 ? (++frames, requestAnimationFrame(step)) : resolve((frames * 1000) / (now - start)));
        requestAnimationFrame(step);
      }),
  );
  const shot = process.env.GATEHOLD_BENCH_SHOT;
  if (shot) await page.screenshot({ path: shot });
  await browser.close();
  return fps;
}
const fps = { swiftshader: await missionFps(browser), llvmpipe: await missionFps(await launch(LLVMPIPE)) };
console.log(JSON.stringify({ firstFrameMs: { game: median(times.game), minimal: median(times.minimal), all: times }, missionFps: fps }));
