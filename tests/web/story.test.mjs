// The story roads of tests/story played by the node build of the browser's code, each log
// compared with the native game's for the same script: the browser plays the same game.
// One difference is expected and left out: Emscripten's OpenAL has no loopback renderer, so
// the node build says once, at frame 0, that sounds keep time but are not heard (the native
// headless run renders them unheard through OpenAL Soft's loopback). Besides that, a number
// may differ in a float's last bits, a few micrometres at most (below).
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const root = resolve(import.meta.dirname, "../..");
const native = process.env.HS_NATIVE_GAME || join(root, "build/bin/game");
const nodeGame = process.env.HS_NODE_GAME || join(root, "build-web/game/bin/game-node.js");
const kNoLoopback =
  "[0] warning: [audio] this OpenAL has no loopback renderer; sounds keep time but are not heard";

function play(command, args, log) {
  const run = spawnSync(command, [...args, "--log", log], { cwd: root, encoding: "utf8",
                                                          timeout: 600000 });
  return { code: run.status, said: (run.stdout || "") + (run.stderr || ""),
           log: existsSync(log) ? readFileSync(log, "utf8") : "" };
}

const kNumber = /-?\d+(?:\.\d+)?(?:e[-+]?\d+)?/g;
function sameButLastBits(x, y) {
  if (x.replace(kNumber, "#") !== y.replace(kNumber, "#")) return false;
  const u = x.match(kNumber), v = y.match(kNumber);
  return u.every((n, k) => {
    const p = Number(n), q = Number(v[k]);
    // A hundred-thousandth of the value: 0.01 mm a metre from the origin.
    return p === q || Math.abs(p - q) <= 1e-5 * Math.max(Math.abs(p), 1);
  });
}

// A log's story lines (frame and words, in order) and the frames that say "can interact".
function storyOf(log) {
  const lines = [], everyFrame = new Set();
  for (const line of log.split("\n")) {
    const m = /^\[(\d+)\] (.*)$/.exec(line);
    const frame = m ? Number(m[1]) : -1, text = m ? m[2] : line;
    if (text === "can interact") everyFrame.add(frame);
    else lines.push({ frame, text });
  }
  return { lines, everyFrame };
}

const roads = [
  { script: "main_road.txt", flags: [] },
  { script: "pursuit_road.txt", flags: [] },
  { script: "restarts_road.txt", flags: [] },
  { script: "menu_return_road.txt", flags: [] },
  { script: "main_road_no_fill.txt", flags: ["--ads", "sim:fill=0"] },
  { script: "main_road_touch.txt", flags: ["--touch", "--width", "2400", "--height", "1080"] },
];

for (const road of roads) {
  test(`the node build plays ${road.script} ${road.flags.join(" ")} as the native game does`, () => {
    assert.ok(existsSync(native), `${native} is built (scripts/test.sh builds it)`);
    assert.ok(existsSync(nodeGame), `${nodeGame} is built (scripts/web.sh --no-serve)`);
    const dir = mkdtempSync(join(tmpdir(), "hs-road-"));
    try {
      const args = ["--headless", "--content", "content", ...road.flags, "--script",
                    "tests/story/" + road.script];
      const want = play(native, args, join(dir, "native.log"));
      const got = play(process.execPath, [nodeGame, ...args], join(dir, "node.log"));
      assert.equal(want.code, 0, want.said);
      assert.equal(got.code, 0, got.said);
      const lines = got.log.split("\n");
      assert.equal(lines.filter((l) => l === kNoLoopback).length, 1,
                   "the node build says once that it has no loopback renderer");
      const gotLog = lines.filter((l) => l !== kNoLoopback).join("\n");
      // A long road: the whole story's lines, every frame's "can interact" with them.
      assert.ok(want.log.length > 100000, `native log of ${want.log.length} bytes`);
      // The second difference allowed: wasm's maths may round a float differently in its last
      // bits, and a walk carries that on (one dumped position of the main road is 1 ulp apart;
      // on the touch road the captive and the player, dumped after 160 s of walking, are up to
      // 9 ulps, 2 micrometres, apart). So a line may differ only in numbers that stay within a
      // hundred-thousandth of each other; the road itself, every line and word, is the same.
      // And a walk that starts turned (the second visit's arrival faces the window table) can
      // carry a sine's last bit to a trigger's edge, so the player gets there a frame sooner or
      // later and every line after it comes a frame apart. So story lines must come in the same
      // order with the same words, each at most a frame from the native one, and the
      // every-frame "can interact" runs may start or end a frame apart (main road: 79 of 147
      // story lines a frame apart, 5 such frames).
      const a = storyOf(want.log), b = storyOf(gotLog);
      assert.equal(b.lines.length, a.lines.length, "as many story lines as the native log");
      let nearly = 0, moved = 0;
      for (let i = 0; i < a.lines.length; ++i) {
        const x = a.lines[i], y = b.lines[i];
        const where = `story line ${i + 1}:\nnative: [${x.frame}] ${x.text}\nnode:   [${y.frame}] ${y.text}`;
        assert.ok(x.text === y.text || sameButLastBits(x.text, y.text), `the logs part at ${where}`);
        assert.ok(Math.abs(x.frame - y.frame) <= 1, `more than a frame apart at ${where}`);
        if (x.text !== y.text) ++nearly;
        if (x.frame !== y.frame) ++moved;
      }
      assert.ok(nearly <= 4, `${nearly} lines differ in a float's last bits`);
      const apart = [...a.everyFrame].filter((f) => !b.everyFrame.has(f)).length +
                    [...b.everyFrame].filter((f) => !a.everyFrame.has(f)).length;
      assert.ok(apart <= 8, `${apart} frames say "can interact" in one log only ` +
                              `(${moved} story lines a frame apart)`);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
