// The story roads of tests/story played by the node build of the browser's code, each log
// compared with the native game's for the same script: the browser plays the same game.
// One difference is expected and left out: Emscripten's OpenAL has no loopback renderer, so
// the node build says once, at frame 0, that sounds keep time but are not heard (the native
// headless run renders them unheard through OpenAL Soft's loopback). Nothing else may differ.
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
      if (gotLog !== want.log) {
        const a = want.log.split("\n"), b = gotLog.split("\n");
        let i = 0;
        while (i < a.length && a[i] === b[i]) ++i;
        assert.fail(`the logs part at line ${i + 1}:\nnative: ${a[i]}\nnode:   ${b[i]}`);
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
