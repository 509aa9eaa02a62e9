// Debian's Chromium driven by playwright-core, headless with software WebGL, and the page's
// own state read back: shared by the browser tests.
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

// Chromium from PATH, or the one HS_CHROMIUM names.
export function chromiumPath() {
  if (process.env.HS_CHROMIUM) return process.env.HS_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (scripts/setup.sh --web installs it)");
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Software WebGL (SwiftShader) and no calls to the outside.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-quic"],
  });
}

// Waits until the page's state is `state` (title, playing, failed), or throws with what the
// game said.
export async function waitForState(page, state, timeout = 60000) {
  try {
    await page.waitForFunction((s) => window.hollowShift && window.hollowShift.state === s,
                               state, { timeout });
  } catch (e) {
    const info = await page.evaluate(() => window.hollowShift &&
      { state: window.hollowShift.state, log: window.hollowShift.log.slice(-30) });
    throw new Error(`the page never reached "${state}": ${JSON.stringify(info, null, 1)}`);
  }
}

// Waits for a line of the game's log (the frame prefix left off) to be `text`.
export async function waitForLine(page, text, timeout = 60000) {
  try {
    await page.waitForFunction((t) => window.hollowShift.log.some((l) =>
      l.replace(/^\[\d+\] /, "") === t), text, { timeout });
  } catch (e) {
    const tail = await page.evaluate(() => window.hollowShift.log.slice(-30));
    throw new Error(`no log line "${text}"; last lines:\n${tail.join("\n")}`);
  }
}
