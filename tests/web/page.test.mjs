// The browser game in Debian's Chromium (software WebGL), driven as a player would: the title
// card, Play, the main menu drawn, Start; the whole first restaurant visit played inside the
// page from its input script, by keyboard and mouse and by touch on a phone's 2400x1080; and a
// changed setting still there after a reload.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { spawnSync } from "node:child_process";
import { serve } from "../../scripts/web-serve.mjs";
import { launch, waitForState, waitForLine } from "./browser.mjs";
import { luminance } from "./png.mjs";

const root = resolve(import.meta.dirname, "../..");
const webDir = process.env.HS_WEB_DIR || join(root, "build-web/game/web");
const native = process.env.HS_NATIVE_GAME || join(root, "build/bin/game");
let server, url, browser;

before(async () => {
  assert.ok(existsSync(join(webDir, "game.wasm")), `${webDir} is built (scripts/web.sh --no-serve)`);
  ({ server, url } = await serve(webDir, 0));
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// The story's lines of a native headless run of the same script (frame prefixes and the
// every-frame "can interact" left out), in order.
function nativeStory(args) {
  const run = spawnSync(native, ["--headless", ...args, "--log", "-"], { cwd: root,
                                                                          encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  return storyOf(run.stdout.split("\n"));
}
function storyOf(lines) {
  return lines.filter((l) => /^\[\d+\] /.test(l)).map((l) => l.replace(/^\[\d+\] /, ""))
    .filter((l) => l !== "can interact" && !l.startsWith("warning: [audio]") &&
                   !l.startsWith("renderer: ") && !l.startsWith("warning: no game controllers"));
}

async function open(context, query = "") {
  const page = await context.newPage();
  const started = Date.now();
  await page.goto(url + query);
  await waitForState(page, "title");
  return { page, readyMs: Date.now() - started };
}

test("the title card, Play, the main menu drawn, Start asks for the menu's advert", async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const { page, readyMs } = await open(context);
  assert.ok(await page.isVisible("#play"), "the title card shows Play");
  await page.click("#play");
  await waitForLine(page, "[ads] rewarded loaded hs-r****");
  // A new player's first start asks for the brightness first: its Done sits at the bottom
  // middle (150 of the card's 1080 rows up).
  await page.mouse.click(640, 720 - 150 * 720 / 1080);
  await page.waitForTimeout(1500);  // the menu's fade
  const shot = luminance(await page.screenshot());
  // The menu over the lit restaurant front: not one flat colour.
  assert.ok(shot.spread > 10 && shot.mean > 5, `menu screenshot ${JSON.stringify(shot)}`);
  const before = await page.evaluate(() => window.hollowShift.log.length);
  // Start sits at (0.19, 0.51) of the screen, as the native menu draws it.
  await page.mouse.click(0.19 * 1280, 0.51 * 720);
  await waitForLine(page, "Show Inter Ads", 15000);
  const after = await page.evaluate((n) => window.hollowShift.log.slice(n), before);
  assert.ok(after.some((l) => l.endsWith("Show Inter Ads")));
  const timings = await page.evaluate(() => window.hollowShift.readyAt);
  console.log(`# ready in ${readyMs} ms (page ${Math.round(timings)} ms after navigation)`);
  assert.ok(readyMs < 3000, `the title card took ${readyMs} ms`);
  await context.close();
});

// Software WebGL draws a few frames a second (about seven at 960x540, three at a phone's
// 2400x1080, fewer on a busy machine), so each whole visit, from the front door to the back
// door, is played drawing only every Nth frame: the game still steps every frame at the fixed
// step, and its story lines must be the native run's, every one, in order.
const visits = [
  { name: "by keyboard and mouse", viewport: { width: 960, height: 540 }, touch: false,
    script: "content/scripts/restaurant/visit.txt", drawEvery: 10,
    flags: ["--width", "960", "--height", "540"] },
  { name: "by touch on a phone's 2400x1080", viewport: { width: 2400, height: 1080 },
    touch: true, script: "content/scripts/restaurant/visit_touch.txt", drawEvery: 20,
    flags: ["--touch", "--width", "2400", "--height", "1080"] },
];

for (const v of visits) {
  test(`the whole first restaurant visit ${v.name}, played inside the page`, async () => {
    const context = await browser.newContext({ viewport: v.viewport, hasTouch: v.touch,
                                               isMobile: false });
    const query = `?scene=SampleScene&script=/${v.script}` + (v.touch ? "&touch" : "&touch=0") +
                  `&draw-every=${v.drawEvery}`;
    const { page } = await open(context, query);
    await page.click("#play");
    await page.waitForFunction(() => window.hollowShift.exitCode !== null, null,
                               { timeout: 900000 });
    const state = await page.evaluate(() => window.hollowShift);
    assert.equal(state.exitCode, 0, state.log.slice(-20).join("\n"));
    assert.equal(state.state, "title", "a finished run returns to the title card");
    const want = nativeStory([...v.flags, "--scene", "SampleScene", "--script", v.script]);
    // The native visit ends at the kitchen's back door.
    assert.ok(want.includes("OpenTheDoor"), `native story of ${want.length} lines`);
    assert.deepEqual(storyOf(state.log), want);
    // The page drew the first frame and every Nth after it, no more and no fewer.
    const drew = state.log.map((l) => l.match(/^drew (\d+) of (\d+) frames \(--draw-every (\d+)\)$/))
      .filter(Boolean);
    assert.equal(drew.length, 1, "the run says once how many frames it drew");
    const [, drawn, stepped, every] = drew[0].map(Number);
    assert.equal(every, v.drawEvery);
    assert.equal(drawn, 1 + Math.floor(stepped / v.drawEvery), `drew ${drawn} of ${stepped}`);
    await context.close();
  });
}

test("the settings changed in the page are all there after a reload", async () => {
  // The pair of scripts the desktop plays on one preference file: the first changes every
  // control (each saved at once), the second, after the reload, finds each one applied.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const run = async (page, script) => {
    // Every fifth frame drawn: the menus are stepped and saved as ever, sooner.
    await page.goto(url + `?scene=MainMenu&script=/content/scripts/menus/${script}&draw-every=5`);
    await waitForState(page, "title");
    await page.click("#play");
    await page.waitForFunction(() => window.hollowShift.exitCode !== null, null,
                               { timeout: 60000 });
    const state = await page.evaluate(() => window.hollowShift);
    assert.equal(state.exitCode, 0, script + ":\n" + state.log.slice(-20).join("\n"));
  };
  const page = await context.newPage();
  await run(page, "settings_change.txt");
  // The copy to IndexedDB runs after each save; let the last one finish before leaving.
  await page.waitForTimeout(500);
  await run(page, "settings_kept.txt");
  const stored = await page.evaluate(() => new TextDecoder().decode(
    FS.readFile("/prefs/prefs.json")));
  assert.match(stored, /Sensitivity/);
  await context.close();
});
