// Opens the browser game in Debian's Chromium, headless (software WebGL2), accepts the consent as
// a player does and saves the splash, the consent and the menu as PNGs:
//   node tests/web/menu.mjs URL OUTDIR
// It fails when the page reports an error or the game never starts.
import { chromium } from "playwright-core";
import { mkdirSync } from "node:fs";

const [url, out] = process.argv.slice(2);
if (!url || !out) {
  console.error("usage: node tests/web/menu.mjs URL OUTDIR");
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const browser = await chromium.launch({
  executablePath: process.env.GATEHOLD_CHROMIUM || "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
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
  }
} finally {
  await browser.close();
}
if (failure) {
  console.error(failure);
  process.exit(1);
}
