// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Uses the page in chromium, with its accessibility on, as a screen reader
// user does, and waits for what Orca says: each control named as the focus
// reaches it, the interval as it is chosen, the results after "Berechnen"
// with the focus still on the button, and a warning's message. Started by
// page-driver.sh, which gives it the X server, the buses and Orca.
//
//   node page-driver.js PAGE
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [pagePath] = process.argv.slice(2);
const spokenFile = process.env.ORCA_SPOKEN;
const stepBound = Number(process.env.X11_BOUND_STEP || 30) * 1000;
const startBound = Number(process.env.X11_BOUND_START || 60) * 1000;

let failures = 0;
function check(ok, what, detail) {
  console.log(ok ? `  ok: ${what}` : `  FAIL: ${what}${detail === undefined ? "" : `: ${JSON.stringify(detail)}`}`);
  if (!ok) failures += 1;
}

const spoken = () => fs.readFileSync(spokenFile, "utf8").split("\n").filter((l) => l !== "");
const mark = () => spoken().length;
// The first line spoken since FROM that matches, waiting for it up to the
// step's bound; null if none came.
async function heard(from, pattern) {
  const until = Date.now() + stepBound;
  for (;;) {
    const line = spoken().slice(from).find((l) => pattern.test(l));
    if (line !== undefined || Date.now() > until) return line ?? null;
    await new Promise((r) => setTimeout(r, 100));
  }
}
async function expectSaid(from, pattern, what) {
  const line = await heard(from, pattern);
  check(line !== null, `${what}: Orca says ${line === null ? pattern : JSON.stringify(line)}`, line === null ? spoken().slice(from) : undefined);
}

// The page's document as chromium shows it over the accessibility bus:
// "busy", "idle", or "none" where it is not found.
const documentScript = `
import sys
sys.path.insert(0, sys.argv[1])
from xsession import Atspi, has, walk
desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    if app is None or not (app.get_name() or "").lower().startswith("chromium"):
        continue
    for node in walk(app):
        if node.get_role() == Atspi.Role.DOCUMENT_WEB and node.get_name() == "Ostavel":
            print("busy" if has(node, Atspi.StateType.BUSY) else "idle")
            sys.exit(0)
print("none")
`;
function documentState() {
  const run = require("child_process").spawnSync("/usr/bin/python3", ["-c", documentScript, path.join(__dirname, "..", "ui")], { encoding: "utf8", timeout: stepBound });
  return (run.stdout || "").trim() || `none (${(run.stderr || "").trim().split("\n").at(-1)})`;
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-orca-chromium-"));
  // No "Translate this page?" bubble: it takes the screen reader's attention
  // while the page loads. The feature flag is gone from current chromium; the
  // profile's preference is the switch left.
  fs.mkdirSync(path.join(profile, "Default"));
  fs.writeFileSync(path.join(profile, "Default", "Preferences"), JSON.stringify({ translate: { enabled: false } }));
  const url = "file://" + path.resolve(pagePath);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: false,
    userDataDir: profile,
    defaultViewport: null,
    protocolTimeout: startBound * 5,
    env: { ...process.env, ACCESSIBILITY_ENABLED: "1", LANGUAGE: "de_DE" },
    // The page opened as the window's first page, so that the window starts
    // with the focus in it rather than in the address bar.
    args: [url, "--lang=de-DE", "--accept-lang=de-DE", "--no-sandbox", "--force-renderer-accessibility", "--no-first-run", "--disable-gpu",
      "--disable-background-networking", "--disable-component-update", "--disable-sync", "--password-store=basic",
      "--autoplay-policy=no-user-gesture-required", "--window-position=0,0", "--window-size=800,600"],
  });
  try {
    const target = await browser.waitForTarget((t) => t.url() === url, { timeout: startBound });
    const page = await target.page();
    page.setDefaultTimeout(startBound);
    await page.waitForFunction(() => "ready" in document.documentElement.dataset);
    const separator = await page.$eval("#Zinssatz-field", (f) => f.value);
    check(separator === "1,00", "the page in German, with the decimal comma", separator);
    await page.bringToFront();
    // The page leaves its busy state once it has loaded, and Orca says so,
    // unless the focus is already in the amount's box when it handles the
    // change (on a busy machine its events queue up behind the focus): in a
    // form field it keeps quiet about the document ("Not presenting due to
    // focus mode"), and its log shows that it handled the change. On a busy
    // machine Orca may also come to the page after it has loaded and
    // announce neither; then the document's own state over the
    // accessibility bus shows that it is no longer busy.
    const handling = /OBJECT EVENT: object:state-changed:busy \(0, 0, 0\)\n[^\n]*name='Ostavel' role='document web'([^]*?)\^{5} PROCESS OBJECT EVENT/;
    const loaded = await (async () => {
      const until = Date.now() + stepBound;
      // The bus is asked only after Orca has had a few seconds to speak.
      let asked = Date.now() + 1000;
      for (;;) {
        const said = spoken().find((l) => /Finished loading Ostavel/.test(l));
        if (said !== undefined) return `Orca says ${JSON.stringify(said)}`;
        const handled = handling.exec(fs.readFileSync(process.env.ORCA_DEBUG_LOG, "utf8"));
        if (handled && /Not presenting due to focus mode/.test(handled[1])) return "Orca handled it, quiet in focus mode with the focus in the amount's box";
        if (!spoken().some((l) => /Loading/.test(l)) && Date.now() - asked > 2000) {
          asked = Date.now();
          const state = documentState();
          if (state === "idle") return "Orca announced no loading, and the document is not busy over the accessibility bus";
        }
        if (Date.now() > until) return null;
        await new Promise((r) => setTimeout(r, 100));
      }
    })();
    check(loaded !== null, `the page left its busy state: ${loaded ?? "neither said nor handled"}`, loaded === null ? spoken() : undefined);

    console.log("each control named as the focus reaches it");
    const order = [
      ["Anlagedauer", /Anlage-Dauer in Tagen/],
      ["Zinssatz", /Zinssatz pro Jahr in Prozent/],
      ["Zinsverrechnung", /Zinsverrechnung/],
      ["btn_berechnen", /Berechnen/],
      ["EffZinssatz", /Rendite in Prozent/],
      ["Zinsertrag", /Zinsertrag in EUR/],
      ["btn_ende", /schliessen/],
      ["Anlagebetrag", /Anlage-Betrag in EUR/],
    ];
    for (const [name, pattern] of order) {
      const from = mark();
      await page.keyboard.press("Tab");
      await expectSaid(from, pattern, `Tab to ${name}`);
    }

    console.log("the amount typed, the interval chosen with the arrow keys");
    await page.keyboard.type("500");
    for (const [k, chosen] of [[0, "monatlich"], [1, "vierteljährlich"]]) {
      if (k === 0) {
        // Once Orca has read the list, the choice is news.
        let from = mark();
        for (let t = 0; t < 3; ++t) await page.keyboard.press("Tab");
        await expectSaid(from, /Zinsverrechnung: combo box/, "Tab to Zinsverrechnung");
      }
      const from = mark();
      await page.keyboard.press("ArrowDown");
      await expectSaid(from, new RegExp(`^${chosen}`), `ArrowDown in Zinsverrechnung chooses ${chosen}`);
    }

    console.log("the results after Berechnen");
    {
      let from = mark();
      await page.keyboard.press("Tab");
      await expectSaid(from, /Berechnen/, "Tab to Berechnen");
      from = mark();
      await page.keyboard.press("Enter");
      await expectSaid(from, /Rendite in Prozent 1,00, Zinsertrag in EUR 5,02/, "after Berechnen");
      const lines = spoken().slice(from);
      check(lines.some((l) => /1,00/.test(l)) && lines.some((l) => /5,02/.test(l)), "1,00 and 5,02 heard", lines);
      check(lines.filter((l) => /5,02/.test(l)).length === 1, "once", lines);
      const focus = await page.evaluate(() => document.activeElement.id);
      check(focus === "btn_berechnen", "the focus still on Berechnen", focus);
    }

    console.log("a warning");
    {
      await page.focus("#Anlagebetrag-field");
      await page.$eval("#Anlagebetrag-field", (f) => f.select());
      await page.keyboard.type("0,99");
      await page.focus("#btn_berechnen");
      const from = mark();
      await page.keyboard.press("Enter");
      await expectSaid(from, /Anlage-Betrag ungültig!/, "the warning box");
      const focus = await page.evaluate(() => document.activeElement.id);
      check(focus === "box-ok", "the focus on OK", focus);
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => !document.getElementById("box").open);
    }
  } catch (e) {
    check(false, "the driver ran to its end", e.stack);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures === 0 ? "all passed" : `${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
})();
