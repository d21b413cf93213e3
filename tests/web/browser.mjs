// What every browser check shares: Debian's Chromium, headless, with software WebGL2 (nothing is
// downloaded at run time), a phone-shaped page with touch, a finger that taps, holds and slides,
// screenshots kept as artifacts and read back as pixels, and a static server for build/web/.
import { chromium } from "playwright-core";
import { createReadStream, mkdirSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, resolve, sep } from "node:path";
import { inflateSync } from "node:zlib";

/// A phone held sideways: 844 x 390 CSS pixels at pixel ratio 3, so the game draws 2532 x 1170.
export const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

/// WebGL2 on Chromium's own software renderer, or on Mesa's llvmpipe (the desktop's under Xvfb).
export const SWIFTSHADER = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
export const LLVMPIPE = ["--use-gl=angle", "--use-angle=gl-egl", "--ignore-gpu-blocklist"];

/// Headless Chromium from Debian (GATEHOLD_CHROMIUM names another), WebGL2 by `renderer`.
export function launch(renderer = SWIFTSHADER) {
  return chromium.launch({
    executablePath: process.env.GATEHOLD_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: renderer,
  });
}

/// Reads `node X.test.mjs URL ARTIFACTS_DIR`, makes the folder, and exits with usage otherwise.
export function checkArgs(script) {
  const [url, out] = process.argv.slice(2);
  if (!url || !out) {
    console.error(`usage: node tests/web/${script} URL ARTIFACTS_DIR`);
    process.exit(2);
  }
  mkdirSync(out, { recursive: true });
  return { url, out };
}

/// One finger on the page's touch screen, driven through the DevTools protocol so that it can be
/// held and slid (playwright's touchscreen only taps). Points are in screen pixels of the
/// drawable (CSS pixels times the pixel ratio), as screenshots and the game's layout count them.
export class Finger {
  constructor(cdp, ratio) {
    this.cdp = cdp;
    this.ratio = ratio;
    this.id = 0;  // a new one for each touch, as a browser numbers them
  }
  static async on(page) {
    const ratio = await page.evaluate(() => window.devicePixelRatio);
    return new Finger(await page.context().newCDPSession(page), ratio);
  }
  #send(type, points) {
    return this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map(([x, y]) => ({ x: x / this.ratio, y: y / this.ratio, id: this.id })),
    });
  }
  down(x, y) {
    ++this.id;
    return this.#send("touchStart", [[x, y]]);
  }
  move(x, y) {
    return this.#send("touchMove", [[x, y]]);
  }
  up() {
    return this.#send("touchEnd", []);
  }
  /// A tap in the middle of a rect ({x, y, width, height}), held for a few frames.
  async tap(rect) {
    await this.down(rect.x + rect.width / 2, rect.y + rect.height / 2);
    await sleep(120);
    await this.up();
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Saves a screenshot of the page as DIR/NAME.png and returns it decoded.
export async function screenshot(page, dir, name) {
  const png = await page.screenshot();
  writeFileSync(join(dir, `${name}.png`), png);
  return readPng(png);
}

/// A quick look: a screenshot at one pixel per CSS pixel, not kept.
export async function glance(page) {
  return readPng(await page.screenshot({ scale: "css" }), 1 / (await page.evaluate(() => window.devicePixelRatio)));
}

/// Decodes an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium writes) into
/// {width, height, ratio, pixel(x, y) -> [r, g, b]}; `ratio` is its pixels per screen pixel, for
/// a screenshot taken smaller than the screen (the checks below take rects in screen pixels).
export function readPng(buf, ratio = 1) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const length = buf.readUInt32BE(at), type = buf.toString("latin1", at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error(`PNG form ${depth}/${colour}/${interlace} not read`);
    } else if (type === "IDAT") idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? px[y * stride + i - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? px[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + i] = (line[i] + predictor) & 255;
    }
  }
  return {
    width,
    height,
    ratio,
    pixel: (x, y) => {
      const o = y * stride + x * channels;
      return [px[o], px[o + 1], px[o + 2]];
    },
  };
}

const inside = (r, x, y) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;

/// The pixels of `rect` (screen pixels, clipped to the image) outside the `skip` rects, every
/// `step`-th in each direction.
function* pixelsIn(img, rect, step = 2, skip = []) {
  if (img.ratio !== 1) {
    const scaled = (r) => ({ x: r.x * img.ratio, y: r.y * img.ratio, width: r.width * img.ratio, height: r.height * img.ratio });
    [rect, skip, step] = [scaled(rect), skip.map(scaled), Math.max(1, Math.round(step * img.ratio))];
  }
  const x0 = Math.max(0, Math.round(rect.x)), x1 = Math.min(img.width, Math.round(rect.x + rect.width));
  const y0 = Math.max(0, Math.round(rect.y)), y1 = Math.min(img.height, Math.round(rect.y + rect.height));
  for (let y = y0; y < y1; y += step)
    for (let x = x0; x < x1; x += step) if (!skip.some((r) => inside(r, x, y))) yield img.pixel(x, y);
}

/// The per-channel median colour of a rect less the `skip` rects: a panel's own colour through
/// the text on it.
export function medianColour(img, rect, skip = []) {
  const channels = [[], [], []];
  for (const p of pixelsIn(img, rect, 2, skip)) for (let c = 0; c < 3; ++c) channels[c].push(p[c]);
  return channels.map((v) => v.sort((a, b) => a - b)[v.length >> 1] ?? 0);
}

/// The share (0 to 1) of a rect's pixels within `tolerance` (0-255, each channel) of `rgb`.
export function shareNear(img, rect, rgb, tolerance = 40) {
  let near = 0, all = 0;
  for (const p of pixelsIn(img, rect)) {
    ++all;
    if (p.every((v, c) => Math.abs(v - rgb[c]) <= tolerance)) ++near;
  }
  return all ? near / all : 0;
}

/// The standard deviation of the grey level over a rect: near 0 where it is one flat colour.
export function spread(img, rect) {
  let n = 0, sum = 0, sq = 0;
  for (const [r, g, b] of pixelsIn(img, rect, 4)) {
    const v = 0.3 * r + 0.59 * g + 0.11 * b;
    ++n;
    sum += v;
    sq += v * v;
  }
  return n ? Math.sqrt(Math.max(0, sq / n - (sum / n) ** 2)) : 0;
}

/// The mean difference (0-255) between the same rect of two screenshots.
export function difference(a, b, rect) {
  const pa = [...pixelsIn(a, rect)], pb = [...pixelsIn(b, rect)];
  if (pa.length !== pb.length || !pa.length) return 255;
  let sum = 0;
  for (let i = 0; i < pa.length; ++i) for (let c = 0; c < 3; ++c) sum += Math.abs(pa[i][c] - pb[i][c]);
  return sum / (pa.length * 3);
}

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".data": "application/octet-stream",
};

/// Serves the files under `dir` on 127.0.0.1 at a free port, as any static host would (nothing
/// outside `dir`, no listings); resolves to {url, close()}.
export function serve(dir) {
  const root = resolve(dir);
  const server = createServer((req, res) => {
    try {
      let file = resolve(root, "." + decodeURIComponent(new URL(req.url, "http://x").pathname));
      if (file !== root && !file.startsWith(root + sep)) throw new Error("outside the folder");
      if (statSync(file).isDirectory()) file = join(file, "index.html");
      const size = statSync(file).size;
      res.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Content-Length": size });
      if (req.method === "HEAD") return res.end();
      createReadStream(file).pipe(res);
    } catch {
      res.writeHead(404).end("not found");
    }
  });
  return new Promise((done) =>
    server.listen(0, "127.0.0.1", () =>
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
}

// `node tests/web/browser.mjs DIR`: serves DIR and prints its address on the first line (for the
// scripts: what they start, they stop).
if (import.meta.url === `file://${process.argv[1]}`) {
  const { url } = await serve(process.argv[2] || ".");
  console.log(url);
}
