// Opens the browser game in Debian's Chromium, headless (software WebGL2), and goes where a player
// goes: accepts the consent, opens the missions and starts the first. Saves the splash, the
// consent, the menu, the missions and the battle as PNGs and prints the battle's frame rate:
//   node tests/web/shots.mjs URL OUTDIR
// It fails when the page reports an error or the game never starts.
import { launch } from "./browser.mjs";
import { mkdirSync } from "node:fs";

const [url, out] = process.argv.slice(2);
if (!url || !out) {
  console.error("usage: node tests/web/shots.mjs URL OUTDIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const browser = await launch();
let failure = "";
try {
  const width = 1280, height = 720;
  const page = await browser.newPage({ viewport: { width, height } });
  const started = new Promise((resolve) =>
    page.on("console", (m) => {
      console.log(`page: ${m.text()}`);
      if (m.text().startsWith("seed=")) resolve();
    }));
  page.on("pageerror", (e) => (failure ||= `page error: ${e.message}`));
  await page.goto(url);
  await Promise.race([started, page.waitForTimeout(30000).then(() => (failure ||= "the game did not start in 30 s"))]);
  if (!failure) {
    await page.waitForTimeout(1500);
    await page.screenshot({ path: `${out}/splash.png` });
    await page.waitForTimeout(6000);
    await page.screenshot({ path: `${out}/consent.png` });
    // The consent's Accept button, right of the middle near the foot of its panel.
    await page.mouse.click(width * 0.62, height * 0.73);
    await page.waitForTimeout(2500);
    await page.screenshot({ path: `${out}/menu.png` });
    await page.mouse.click(width * 0.21, height * 0.54);  // Play
    await page.waitForTimeout(2500);
    await page.screenshot({ path: `${out}/missions.png` });
    await page.mouse.click(width * 0.833, height * 0.88);  // Start, the first mission chosen
    await page.waitForTimeout(5000);
    await page.screenshot({ path: `${out}/battle.png` });
    const fps = await page.evaluate(() => new Promise((resolve) => {
      const frames = 60, start = performance.now();
      let n = 0;
      const step = () => (++n < frames ? requestAnimationFrame(step) : resolve((frames * 1000) / (performance.now() - start)));
      requestAnimationFrame(step);
    }));
    console.log(`battle: ${fps.toFixed(1)} frames a second at ${width} x ${height}`);
  }
} finally {
  await browser.close();
}
if (failure) {
  console.error(failure);
  process.exit(1);
}
