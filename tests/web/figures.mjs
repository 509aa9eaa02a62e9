// The browser build's figures, measured rather than tested (no test runs this): the files' sizes
// raw and gzipped, the time from the first byte to the main menu's first frames, the wasm
// memory of each story scene early and late in a steady run, and frame times in Chromium's
// software WebGL beside the native game's software GL at the same sizes, one after the other.
// Pin it to quiet cores for frame times that mean something; the load average is printed.
//   taskset -c 0,1 node tests/web/figures.mjs [sizes|menu|heap|frames]...   (all four if none)
// HS_WEB_DIR and HS_NATIVE_GAME name other builds than build-web/game/web and build/bin/game.
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { loadavg } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { serve } from "../../scripts/web-serve.mjs";
import { launch, waitForState } from "./browser.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = process.env.HS_WEB_DIR || join(root, "build-web/game/web");
const native = process.env.HS_NATIVE_GAME || join(root, "build/bin/game");
const wanted = process.argv.slice(2);
const all = ["sizes", "menu", "heap", "frames"];
for (const w of wanted)
  if (!all.includes(w)) throw new Error(`unknown figure "${w}" (${all.join(", ")})`);
const want = (name) => wanted.length === 0 || wanted.includes(name);
if (!existsSync(join(webDir, "game.wasm"))) throw new Error(`${webDir} is not built`);

const mb = (bytes) => (bytes / 1e6).toFixed(3) + " MB";
const load = () => loadavg().map((l) => l.toFixed(1)).join(" ");
console.log(`load average ${load()}`);

if (want("sizes")) {
  for (const file of ["game.wasm", "game.data", "game.js"]) {
    const body = readFileSync(join(webDir, file));
    console.log(`${file}: ${mb(body.length)} raw, ${mb(gzipSync(body, { level: 9 }).length)} gzipped`);
  }
}

const { server, url } = await serve(webDir, 0);
const browser = await launch();

// One run of the page with these address parameters, played from Play until it ends; `during`
// is called about once a second while it runs.
async function run(viewport, query, during = async () => {}) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(url + query);
  await waitForState(page, "title");
  await page.click("#play");
  for (;;) {
    if (await page.evaluate(() => window.hollowShift.exitCode !== null)) break;
    await during(page);
    await page.waitForTimeout(1000);
  }
  const state = await page.evaluate(() => window.hollowShift);
  await context.close();
  if (state.exitCode !== 0) throw new Error(`${query}: exit ${state.exitCode}\n` +
                                            state.log.slice(-10).join("\n"));
  return state.log;
}

if (want("menu")) {
  // A new player's first start: the page from its first byte, Play at once, and the menu (its
  // brightness card first) until three frames are drawn.
  for (let i = 0; i < 3; ++i) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(url + "?max-frames=3");
    await waitForState(page, "title");
    const t = await page.evaluate(() => ({ byte: performance.timing.responseStart -
                                                 performance.timing.navigationStart,
                                           ready: window.hollowShift.readyAt,
                                           clicked: performance.now() }));
    await page.click("#play");
    await page.waitForFunction(() => window.hollowShift.exitCode !== null, null,
                               { timeout: 60000 });
    const menu = await page.evaluate(() => performance.now());
    const title = t.ready - t.byte, play = menu - t.clicked;
    console.log(`menu: first byte after ${t.byte} ms; the title card ${Math.round(title)} ms ` +
                `after it; Play to the menu's third frame ${Math.round(play)} ms; ` +
                `${Math.round(title + play)} ms from the first byte`);
    await context.close();
  }
}

if (want("heap")) {
  // Every scene the story plays, as content/story.json lists them.
  const story = readFileSync(join(root, "content/story.json"), "utf8");
  const scenes = [...story.slice(story.indexOf('"story"')).split("]")[0].matchAll(/"([^"]+)"/g)]
    .map((m) => m[1]).filter((s) => s !== "story");
  for (const scene of scenes) {
    const memory = [];
    await run({ width: 640, height: 360 },
              `?scene=${encodeURIComponent(scene)}&max-frames=200&width=640&height=360&touch=0`,
              async (page) => memory.push(await page.evaluate(() => HEAP8.buffer.byteLength)));
    const first = memory[Math.min(2, memory.length - 1)], last = memory[memory.length - 1];
    console.log(`heap: ${scene}: ${mb(first)} after a few seconds, ${mb(last)} at frame 200`);
  }
}

if (want("frames")) {
  for (const [w, h] of [[1280, 720], [2400, 1080]]) {
    const args = ["--scene", "SampleScene", "--quality", "Low", "--frame-stats", "--max-frames",
                  "60", "--width", String(w), "--height", String(h)];
    const log = await run({ width: w, height: h },
                          `?scene=SampleScene&quality=Low&frame-stats&max-frames=60&width=${w}` +
                          `&height=${h}&touch=0`);
    console.log(`frames ${w}x${h}, Chromium software WebGL: ` +
                log.find((l) => l.startsWith("frame time")) + ` (load ${load()})`);
    const n = spawnSync("bash", [join(root, "tests/support/private-display.sh"), `${w}x${h}`,
                                 native, ...args, "--log", "/dev/null"], { encoding: "utf8" });
    const line = n.stdout.split("\n").find((l) => l.startsWith("frame time"));
    console.log(`frames ${w}x${h}, native software GL: ${line || n.stdout + n.stderr} ` +
                `(load ${load()})`);
  }
}

await browser.close();
server.close();
