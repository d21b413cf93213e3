// Where the game's UI elements sit on a screen and what colour they are, read from its scene and
// prefab files and laid out as the engine does it: a root Canvas maps its reference resolution to
// the screen by the log-average of the width and height ratios, each element is placed by its
// RectTransform (anchors, pivot, size delta) and its Transform (position, scale about the pivot).
// The browser's safe area is the whole screen here (a headless page has no notch).
import { readFileSync } from "node:fs";

const ASSETS = new URL("../../assets/", import.meta.url);
const cache = new Map();
function asset(path) {
  if (!cache.has(path)) cache.set(path, JSON.parse(readFileSync(new URL(path, ASSETS), "utf8")));
  return cache.get(path);
}

// An object as the loader builds it: a prefab instance is the prefab's root with the instance's
// name and transform, its "set" fields over the root's components, its own components added and
// its children after the prefab's.
function built(o) {
  if (!o.prefab) return o;
  const root = built(asset(o.prefab));
  return {
    ...root,
    name: o.name ?? root.name,
    position: o.position ?? root.position,
    scale: o.scale ?? root.scale,
    components: [...(root.components ?? []).map((c) => ({ ...c, ...o.set?.[c.type] })), ...(o.components ?? [])],
    children: [...(root.children ?? []), ...(o.children ?? [])],
  };
}

const component = (o, type) => o.components?.find((c) => c.type === type);

// A frame: the element's rect in its layout space (min, size) and the map to screen pixels,
// screen = p * scale + offset, y up from the screen's foot.
function canvasFrame(canvas, screen) {
  const ref = canvas.referenceResolution ?? [1920, 1080], match = canvas.matchWidthOrHeight ?? 0.5;
  const lw = Math.log2(screen.width / ref[0]), lh = Math.log2(screen.height / ref[1]);
  const s = 2 ** (lw + (lh - lw) * match);
  return { min: [0, 0], size: [screen.width / s, screen.height / s], scale: [s, s], offset: [0, 0] };
}

function childFrame(f, o) {
  const rt = component(o, "RectTransform");
  const aMin = rt ? (rt.anchorMin ?? [0.5, 0.5]) : [0, 0], aMax = rt ? (rt.anchorMax ?? [0.5, 0.5]) : [1, 1];
  const pivot = rt?.pivot ?? [0.5, 0.5], delta = rt ? (rt.sizeDelta ?? [100, 100]) : [0, 0];
  const pos = o.position ?? [0, 0], local = o.scale ?? [1, 1];
  const out = { min: [], size: [], scale: [], offset: [] };
  for (const i of [0, 1]) {
    const lo = f.min[i] + aMin[i] * f.size[i], hi = f.min[i] + aMax[i] * f.size[i];
    out.size[i] = hi - lo + delta[i];
    const p = lo + (hi - lo) * pivot[i] + pos[i];
    out.min[i] = p - pivot[i] * out.size[i];
    out.scale[i] = f.scale[i] * local[i];
    out.offset[i] = f.scale[i] * (p - local[i] * p) + f.offset[i];
  }
  return out;
}

// What a check needs of an element: its rect in screenshot pixels (x, y from the top left), its
// Image's colour (0-255) and opacity, and its frame and object for looking further down.
function element(frame, o, screen) {
  const a = frame.min.map((v, i) => v * frame.scale[i] + frame.offset[i]);
  const b = frame.min.map((v, i) => (v + frame.size[i]) * frame.scale[i] + frame.offset[i]);
  const image = component(o, "Image");
  const [r, g, bl, alpha] = image ? (image.color ?? [1, 1, 1, 1]) : [0, 0, 0, 0];
  return {
    x: Math.min(a[0], b[0]),
    y: screen.height - Math.max(a[1], b[1]),
    width: Math.abs(b[0] - a[0]),
    height: Math.abs(b[1] - a[1]),
    colour: [r, g, bl].map((v) => v * 255),
    alpha,
    // The rounded corners' radius in pixels (the renderer keeps it within half the short side).
    radius: Math.min((image?.cornerRadius ?? 0) * Math.abs(frame.scale[1]), Math.abs(b[0] - a[0]) / 2,
      Math.abs(b[1] - a[1]) / 2),
    // The rects of the pictures drawn on it: its shown children with an Image.
    pictures: (o.children ?? []).map(built).filter((c) => c.active !== false && component(c, "Image"))
      .map((c) => element(childFrame(frame, c), { ...c, children: [] }, screen)),
    frame,
    object: o,
  };
}

function walk(frame, o, names, screen) {
  for (const name of names) {
    const next = (o.children ?? []).map(built).find((c) => c.name === name);
    if (!next) throw new Error(`no "${name}" under "${o.name}"`);
    o = next;
    frame = childFrame(frame, o);
  }
  return element(frame, o, screen);
}

/// The element at `path` ("MenuCanvas/Popup/Panel") of `scenes/<scene>.json` on a screen of
/// {width, height} pixels; the path's first name is a root object carrying the Canvas.
export function uiElement(scene, path, screen) {
  const [rootName, ...names] = path.split("/");
  const root = asset(`scenes/${scene}.json`).objects.map(built).find((o) => o.name === rootName);
  const canvas = root && component(root, "Canvas");
  if (!canvas) throw new Error(`scenes/${scene}.json has no root canvas "${rootName}"`);
  return walk(canvasFrame(canvas, screen), root, names, screen);
}

/// The element at `path` ("Card/LockBadge") inside mission tile `index` of the menu's missions
/// screen: the tiles are made at run time and placed by the grid's MissionTilesLayout.
export function missionTile(index, path, screen) {
  const grid = uiElement("menu", "MenuCanvas/Missions/Content/MissionGrid", screen);
  const layout = component(grid.object, "MissionTilesLayout");
  const screenManager = component(uiElement("menu", "MenuCanvas/Missions", screen).object, "MissionsUIManager");
  const count = asset(screenManager.missionsList).Missions.length;
  const columns = layout.columns ?? 4, cell = layout.cellSize ?? [230, 240], gap = layout.spacing ?? [20, 20];
  const rows = Math.ceil(count / columns);
  const pitch = [cell[0] + gap[0], cell[1] + gap[1]];
  const need = [columns * pitch[0] - gap[0], rows * pitch[1] - gap[1]];
  const fit = Math.min(1, ...need.map((n, i) => (n > grid.frame.size[i] ? grid.frame.size[i] / n : 1)));
  const column = index % columns, row = Math.floor(index / columns);
  const tile = built({ prefab: screenManager.UITemplete });
  const placed = {
    ...tile,
    position: [(column - (columns - 1) / 2) * pitch[0] * fit, -row * pitch[1] * fit],
    scale: [fit, fit],
    components: tile.components.map((c) =>
      c.type === "RectTransform" ? { ...c, anchorMin: [0.5, 1], anchorMax: [0.5, 1], pivot: [0.5, 1], sizeDelta: cell } : c),
  };
  return walk(childFrame(grid.frame, placed), placed, path ? path.split("/") : [], screen);
}
