// The page around the browser game: the title card with its Play control, the options a run
// takes (from the page's address, for tests), touch or desktop controls, pausing while the tab
// is hidden, the preferences kept in IndexedDB, and a readable message when a run fails.
"use strict";
(function () {
  const card = document.getElementById("card");
  const status = document.getElementById("status");
  const play = document.getElementById("play");
  const failure = document.getElementById("failure");
  const failureText = document.getElementById("failure-text");
  const canvas = document.getElementById("canvas");
  const params = new URLSearchParams(location.search);
  // What the run said on its error stream, kept for the failure message.
  const said = [];
  const PREFS = "/prefs";

  // The page's state for whoever looks (the browser tests, a person in the console).
  const page = (window.hollowShift = { state: "loading", exitCode: null, runs: 0, log: [] });
  function setState(s) {
    page.state = s;
    document.body.dataset.state = s;
  }

  // The command line of a run. Address parameters name options without their dashes:
  // ?scene=SampleScene&script=/content/scripts/restaurant/visit.txt&touch&width=2400...
  function runArguments() {
    const args = ["--log", "-", "--prefs", PREFS + "/prefs.json"];
    const flags = ["touch", "frame-stats"];
    const valued = ["scene", "script", "dt", "max-frames", "seed", "quality", "ads", "width",
                    "height", "log", "draw-every"];
    let touch = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    for (const [name, value] of params) {
      if (name === "touch") { touch = value !== "0"; continue; }
      if (flags.includes(name)) args.push("--" + name);
      else if (valued.includes(name)) {
        if (name === "log") { args.splice(0, 2); }
        args.push("--" + name, value);
      }
    }
    if (touch) args.push("--touch");  // a phone's primary pointer is a finger
    if (!params.has("width")) args.push("--width", String(window.innerWidth || 1280));
    if (!params.has("height")) args.push("--height", String(window.innerHeight || 720));
    return args;
  }

  function showFailure(text) {
    failureText.textContent = text;
    failure.hidden = false;
    card.hidden = true;
    setState("failed");
  }

  function start() {
    card.hidden = true;
    failure.hidden = true;
    said.length = 0;
    page.runs += 1;
    page.exitCode = null;
    setState("playing");
    canvas.focus();
    const args = runArguments().join("\n");
    const code = Module.ccall("hs_play", "number", ["string"], [args]);
    if (code !== 0 && page.state === "playing") showFailure(said.join("\n") || "exit " + code);
  }

  var Module = (window.Module = {
    canvas: canvas,
    print: function (line) {
      console.log(line);
      page.log.push(line);
    },
    printErr: function (line) {
      console.error(line);
      said.push(line);
      if (said.length > 200) said.shift();
      page.log.push(line);
    },
    setStatus: function (text) {
      if (text) status.textContent = text.replace(/\(\d+\/\d+\)/, "").trim() || "Loading\u2026";
    },
    // The preferences folder comes back from IndexedDB before the game starts.
    preRun: [function () {
      FS.mkdir(PREFS);
      FS.mount(IDBFS, {}, PREFS);
      Module.addRunDependency("prefs");
      FS.syncfs(true, function (err) {
        if (err) console.error("the saved settings could not be read: " + err);
        Module.removeRunDependency("prefs");
      });
    }],
    gameReady: function () {
      status.textContent = "";
      play.hidden = false;
      setState("title");
      page.readyAt = performance.now();
      play.focus();
    },
    syncPrefs: function () {
      FS.syncfs(false, function (err) {
        if (err) console.error("the settings could not be kept: " + err);
      });
    },
    // A run's end: the title card again (there is no leaving a web page from the game), or
    // what went wrong.
    runEnded: function (code) {
      page.exitCode = code;
      if (document.pointerLockElement) document.exitPointerLock();
      if (code === 0) {
        card.hidden = false;
        setState("title");
        play.focus();
      } else {
        showFailure(said.join("\n") || "The game stopped (exit " + code + ").");
      }
    },
    onAbort: function (what) {
      showFailure((said.join("\n") + "\n" + what).trim());
    },
  });

  play.addEventListener("click", start);
  document.getElementById("again").addEventListener("click", function () {
    failure.hidden = true;
    card.hidden = false;
    setState("title");
  });
  // A hidden tab stops the game's frames; it goes on where it was when shown again.
  document.addEventListener("visibilitychange", function () {
    if (page.state !== "playing" || !Module.pauseMainLoop) return;
    if (document.hidden) Module.pauseMainLoop();
    else Module.resumeMainLoop();
  });
  window.addEventListener("error", function (e) {
    if (page.state === "loading") showFailure("The game could not load: " + e.message);
  });
})();
