// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real browser (headless chromium), used as a user uses it:
//
//   node browser.test.js behaviour|a11y|geometry|served|startup|screens|lighthouse PAGE UI
//
// behaviour  the worked rows typed in, the warnings with box, restore and
//            focus, the overflow box, completion, the interval list's search,
//            tab order, typing limits, Enter and Esc, the hint, "schliessen",
//            results whole or marked where they go on, and that the page
//            asks the network for nothing; the first click's times printed;
// a11y       axe-core finds no violation; every control is named by its
//            caption; the result boxes are read-only; the warning box is an
//            alert dialog; the results are said in a polite status; the
//            interval list's value; the page not busy; the focus shows;
// geometry   every control's rectangle at scale 1 against the form
//            description's, within 1 px;
// served     from a web server on this computer: the manifest makes it an
//            installable app, the service worker keeps it, and it works on
//            once the server is gone;
// startup    the page's start beside a bare page, the window without its script and the page without its core, printed;
// screens    a phone's width with touch, larger minimum fonts, forced colours;
// lighthouse the web auditor's mobile preset on the served page.
// The behaviour tests also run in Firefox ESR and in WebKitGTK
// (OSTAVEL_WEB_ENGINE=firefox or webkit; WebKitGTK through webkit.sh).
// Waits are bounded, scaled by OSTAVEL_TEST_TIMEOUT_SCALE.
// Exits 77 when the browser or the node modules are missing.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { screenshot } = require("./screenshot.js");

const [mode, pagePath, uiPath] = process.argv.slice(2);
// Bounds of the waits, stretched on a slow or busy machine.
const SCALE = Number(process.env.OSTAVEL_TEST_TIMEOUT_SCALE) || 1;
// The engine: chromium over its DevTools protocol, or Firefox ESR over
// WebDriver BiDi (OSTAVEL_WEB_ENGINE=firefox), which runs the behaviour tests.
// WebKitGTK (OSTAVEL_WEB_ENGINE=webkit) runs them over WebDriver classic, in
// the X server that webkit.sh starts for it.
const engine = process.env.OSTAVEL_WEB_ENGINE || "chromium";
const firefox = engine === "firefox";
const webkit = engine === "webkit";
// The space bar as each protocol names it.
const SPACE = firefox || webkit ? " " : "Space";
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const firefoxPath = process.env.FIREFOX || "/usr/bin/firefox-esr";
const webkitDriver = process.env.WEBKIT_WEBDRIVER || "/usr/bin/WebKitWebDriver";
if (firefox && !fs.existsSync(firefoxPath)) skip(`${firefoxPath} missing (Debian package firefox-esr)`);
if (webkit && !fs.existsSync(webkitDriver)) skip(`${webkitDriver} missing (Debian package webkit2gtk-driver)`);
if (webkit && !process.env.DISPLAY) skip("WebKitGTK needs an X server: run it through webkit.sh");
if (!firefox && !webkit && !fs.existsSync(chromium)) skip(`${chromium} missing (Debian package chromium)`);
let puppeteer;
try {
  puppeteer = require("puppeteer-core");
} catch (e) {
  if (!webkit) skip("the node module puppeteer-core is missing (npm ci in tests/web)");
}

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}

// ----- Checks -------------------------------------------------------------

let failures = 0;
function check(ok, what, detail) {
  if (ok) {
    console.log(`  ok: ${what}`);
  } else {
    failures += 1;
    console.log(`  FAIL: ${what}${detail === undefined ? "" : `: ${JSON.stringify(detail)}`}`);
  }
}
// Objects compare by their keys and values, whatever the order of the keys
// (which WebDriver's answers do not keep).
const canonical = (v) =>
  JSON.stringify(v, (k, x) => (x && typeof x === "object" && !Array.isArray(x) ? Object.fromEntries(Object.entries(x).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) : x));
const same = (actual, expected, what) => check(canonical(actual) === canonical(expected), what, { actual, expected });

// ----- WebKitGTK over WebDriver classic ----------------------------------------

// The few things the tests ask of a browser, over WebKitGTK's WebDriver
// (WebKitWebDriver driving its MiniBrowser), shaped like puppeteer's pages.
// WebDriver classic has no script that runs before the page's own: the page
// is opened from a copy with the recorder as the first script of its head,
// ahead of the page's policy, which therefore governs the page's script
// alone, as it does in the original. Errors and requests are read from the
// page (its error events, its resource timing) rather than from events of
// the protocol.
const WEBDRIVER_KEYS = {
  Backspace: "\uE003", Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", Control: "\uE009", Alt: "\uE00A",
  Escape: "\uE00C", Space: " ", PageUp: "\uE00E", PageDown: "\uE00F", End: "\uE010", Home: "\uE011",
  ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014", ArrowDown: "\uE015", Delete: "\uE017",
};

// Records what WebDriver cannot report: the page's script errors and the
// resources it asked for.
function recordErrors() {
  window.__errors = [];
  addEventListener("error", (e) => window.__errors.push(String(e.message)));
  addEventListener("unhandledrejection", (e) => window.__errors.push(String(e.reason)));
}

class WebDriverPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.timeout = 30000 * SCALE;
    this.scripts = [recordErrors];
    this.handlers = { request: [], pageerror: [] };
    this.closed = false;
    const press = async (actions) => {
      await this.use();
      await this.browser.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    };
    const key = (k) => WEBDRIVER_KEYS[k] ?? k;
    this.keyboard = {
      down: (k) => press([{ type: "keyDown", value: key(k) }]),
      up: (k) => press([{ type: "keyUp", value: key(k) }]),
      press: (k) => press([{ type: "keyDown", value: key(k) }, { type: "keyUp", value: key(k) }]),
      type: (text) => press([...text].flatMap((c) => [{ type: "keyDown", value: c }, { type: "keyUp", value: c }])),
    };
  }

  async use() {
    if (this.closed) throw new Error("the page is closed");
    if (this.browser.current !== this.handle) {
      await this.browser.call("POST", "/window", { handle: this.handle });
      this.browser.current = this.handle;
    }
  }

  setDefaultTimeout(ms) {
    this.timeout = ms;
  }

  on(event, handler) {
    this.handlers[event]?.push(handler);
  }

  async evaluateOnNewDocument(fn) {
    this.scripts.push(fn);
  }

  // The viewport's size, through the window's: the window holds the
  // browser's own bars besides.
  async setViewport({ width, height }) {
    await this.use();
    for (let k = 0; k < 3; ++k) {
      const [w, h] = await this.evaluate(() => [innerWidth, innerHeight]);
      if (w === width && h === height) return;
      const rect = await this.browser.call("GET", "/window/rect");
      await this.browser.call("POST", "/window/rect", { width: rect.width + width - w, height: rect.height + height - h });
    }
  }

  async goto(url) {
    await this.use();
    let target = url;
    if (url.startsWith("file://")) {
      const source = fs.readFileSync(new URL(url), "utf8");
      const recorder = `<script>${this.scripts.map((s) => `(${s})();`).join("\n")}</script>`;
      const at = source.indexOf(">", source.indexOf("<meta charset")) + 1;
      const copy = path.join(this.browser.profile, `page-${++this.browser.copies}.html`);
      fs.writeFileSync(copy, source.slice(0, at) + recorder + source.slice(at));
      target = "file://" + copy;
    }
    await this.browser.call("POST", "/url", { url: target });
  }

  // Runs FN in the page with ARGS and gives back its result, awaited.
  async evaluate(fn, ...args) {
    await this.use();
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => (${fn}).apply(null, args)).then(
        (value) => done({ value: value === undefined ? null : value }),
        (e) => done({ error: String((e && e.stack) || e) }));`;
    const result = await this.browser.call("POST", "/execute/async", { script, args });
    if (result.error !== undefined) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(
      new Function("selector", "...args", `const e = document.querySelector(selector);
        if (!e) throw new Error("no element " + selector);
        return (${fn})(e, ...args);`),
      selector, ...args);
  }

  async waitForFunction(fn, options = {}, ...args) {
    const end = Date.now() + (options.timeout ?? this.timeout);
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > end) throw new Error(`waited ${options.timeout ?? this.timeout} ms in vain for ${fn}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  async element(selector) {
    await this.use();
    const found = await this.browser.call("POST", "/element", { using: "css selector", value: selector });
    return Object.values(found)[0];
  }

  focus(selector) {
    return this.$eval(selector, (e) => e.focus());
  }

  async click(selector) {
    const id = await this.element(selector);
    await this.browser.call("POST", `/element/${id}/click`, {});
  }

  async hover(selector) {
    const id = await this.element(selector);
    const origin = { "element-6066-11e4-a52e-4f735466cecf": id };
    await this.browser.call("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [{ type: "pointerMove", origin, x: 0, y: 0 }] }],
    });
  }

  async bringToFront() {
    await this.use();
  }

  // What the page recorded since it was last asked: its errors and the
  // resources it asked for, handed to the handlers as the protocol's events
  // would have been.
  async flush() {
    if (this.closed) return;
    const seen = await this.evaluate(() => ({
      errors: (window.__errors ?? []).splice(0),
      requests: performance.getEntriesByType("resource").map((e) => e.name),
    })).catch(() => ({ errors: [], requests: [] }));
    seen.requests = seen.requests.filter((u) => !(this.reported ??= new Set()).has(u) && this.reported.add(u));
    for (const message of seen.errors) this.handlers.pageerror.forEach((h) => h({ message }));
    for (const u of seen.requests) this.handlers.request.forEach((h) => h({ url: () => u }));
  }

  isClosed() {
    return this.closed;
  }

  // The session ends with its last window: that one is emptied and kept
  // for the next page instead.
  async close() {
    if (this.closed) return;
    await this.flush();
    await this.use();
    if (this.browser.pages.size === 1) {
      await this.browser.call("POST", "/url", { url: "about:blank" });
      this.browser.spare = this.handle;
    } else {
      await this.browser.call("DELETE", "/window");
      this.browser.current = null;
    }
    this.closed = true;
    this.browser.pages.delete(this);
    // WebDriver works on a window that is still there.
    if (!this.browser.current) await [...this.browser.pages][0].use();
  }
}

// A WebKitWebDriver of its own on a free port, and one session of it, whose
// browser speaks LANGUAGE.
async function launchWebKit(language) {
  const { spawn } = require("child_process");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-webkit-"));
  const port = await new Promise((resolve) => {
    const s = require("net").createServer().listen(0, "127.0.0.1", () => {
      const p = s.address().port;
      s.close(() => resolve(p));
    });
  });
  // WebKitGTK takes its language from the C library's locale: one of its
  // own, made from the system's locale sources.
  const locale = language.replace("-", "_") + ".UTF-8";
  const locales = path.join(profile, "locale");
  fs.mkdirSync(locales);
  require("child_process").spawnSync("localedef", ["-i", language.replace("-", "_"), "-f", "UTF-8", path.join(locales, locale)]);
  if (!fs.existsSync(path.join(locales, locale, "LC_NUMERIC"))) {
    fs.rmSync(profile, { recursive: true, force: true });
    skip(`localedef could not make the locale ${locale} (Debian packages libc-bin and locales)`);
  }
  const driver = spawn(webkitDriver, [`--port=${port}`], {
    stdio: ["ignore", "ignore", "inherit"],
    env: { ...process.env, LOCPATH: locales, LC_ALL: locale, LANG: locale, NO_AT_BRIDGE: "1", HOME: profile,
      // An X server without a graphics card: the drawing in software, with no
      // compositing through an emulated GL.
      WEBKIT_DISABLE_COMPOSITING_MODE: "1",
      XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile, XDG_DATA_HOME: profile },
  });
  webkitDrivers.add(driver);
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, url, body) => {
    const response = await fetch(url, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(300000 * SCALE),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`WebDriver ${method} ${url}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  };
  // The driver is up once it answers.
  const end = Date.now() + 60000 * SCALE;
  for (;;) {
    const ready = await request("GET", `${base}/status`).then((v) => v.ready, () => false);
    if (ready) break;
    if (Date.now() > end || driver.exitCode !== null) throw new Error(`${webkitDriver} did not answer on port ${port}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  const session = await request("POST", `${base}/session`, {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { args: ["--automation", "--autoplay-policy=allow"] } } },
  });
  const browser = {
    profile,
    language,
    copies: 0,
    pages: new Set(),
    current: null,
    call: (method, at, body) => request(method, `${base}/session/${session.sessionId}${at}`, body),
    async newPage() {
      // The session's first window serves the first page, and the last
      // window kept serves the next.
      let handle;
      if (!this.first || this.spare) {
        this.first = true;
        handle = this.spare ?? (await this.call("GET", "/window"));
        this.spare = null;
      } else {
        // A window of its own, not a tab: a tab behind another draws no frames.
        handle = (await this.call("POST", "/window/new", { type: "window" })).handle;
      }
      const page = new WebDriverPage(this, handle);
      this.pages.add(page);
      return page;
    },
    async flush() {
      for (const page of this.pages) await page.flush();
    },
    async close() {
      await this.flush();
      await request("DELETE", `${base}/session/${session.sessionId}`).catch(() => {});
      driver.kill();
      webkitDrivers.delete(driver);
    },
  };
  await browser.call("POST", "/timeouts", { script: 300000 * SCALE, pageLoad: 300000 * SCALE });
  return browser;
}
// Every driver still running when the test ends, for whatever reason.
const webkitDrivers = new Set();
process.on("exit", () => webkitDrivers.forEach((d) => d.kill()));

// ----- The browser ------------------------------------------------------------

// Recorded in the page before its own script runs: the beeps, the boxes as
// they open (with the entries' texts at that moment), the focus as it moves
// (with the text of the focused control), key times.
function instrument() {
  window.__log = [];
  const log = (entry) => window.__log.push(entry);
  const texts = () =>
    Object.fromEntries([...document.querySelectorAll("#Form1 input")].map((i) => [i.id.replace(/-field$/, ""), i.value]));
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    log({ beep: true });
    return start.apply(this, args);
  };
  const showModal = HTMLDialogElement.prototype.showModal;
  HTMLDialogElement.prototype.showModal = function () {
    const result = showModal.call(this);
    log({
      box: document.getElementById("box-caption").textContent,
      message: document.getElementById("box-message").textContent,
      buttons: [...this.querySelectorAll("button")].map((b) => b.textContent),
      texts: texts(),
    });
    return result;
  };
  document.addEventListener(
    "focusin",
    (e) => {
      if (e.target.closest("#Form1")) log({ focus: e.target.id.replace(/-field$/, ""), text: e.target.value ?? e.target.textContent });
    },
    true,
  );
  window.__keys = [];
  document.addEventListener("keydown", (e) => window.__keys.push(e.timeStamp), true);
}

async function launch(language = "de-DE") {
  if (webkit) return launchWebKit(language);
  if (firefox) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-firefox-"));
    const browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: firefoxPath,
      headless: true,
      userDataDir: profile,
      protocolTimeout: 300000 * SCALE,
      extraPrefsFirefox: { "intl.accept_languages": language, "media.autoplay.default": 0, "media.autoplay.blocking_policy": 0 },
    });
    browser.profile = profile;
    browser.language = language;
    return browser;
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    protocolTimeout: 300000 * SCALE,
    args: [
      "--no-sandbox",
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--force-device-scale-factor=1",
      "--autoplay-policy=no-user-gesture-required",
    ],
  });
  browser.profile = profile;
  return browser;
}

const requests = [];
// Firefox takes its language from its settings: a browser of its own for
// each other language, ended with the test.
const otherBrowsers = {};
let expectingRefusal = false;
async function open(browser, language = "de-DE", url = "file://" + path.resolve(pagePath), before = null) {
  if ((firefox || webkit) && language !== browser.language) browser = otherBrowsers[language] ??= await launch(language);
  const page = await browser.newPage();
  page.setDefaultTimeout(120000 * SCALE);
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
  if (!firefox && !webkit) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setUserAgentOverride", { userAgent: await browser.userAgent(), acceptLanguage: language });
  }
  page.on("request", (r) => requests.push(r.url()));
  // Firefox reports the refusal the policy test provokes as a page error.
  page.on("pageerror", (e) => {
    if (!(expectingRefusal && /^Content-Security-Policy/.test(e.message))) check(false, "no error in the page's script", e.message);
  });
  await page.evaluateOnNewDocument(instrument);
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  await page.waitForFunction(() => "ready" in document.documentElement.dataset);
  // Headless chromium runs no animation frames in a page behind another.
  await page.bringToFront();
  return page;
}

const text = (page, name) =>
  page.evaluate((n) => {
    const f = document.getElementById(n + "-field");
    return f instanceof HTMLInputElement ? f.value : f.textContent;
  }, name);
const texts = (page) =>
  page.evaluate(() => Object.fromEntries([...document.querySelectorAll("#Form1 input")].map((i) => [i.id.replace(/-field$/, ""), i.value])));
const active = (page) => page.evaluate(() => document.activeElement.id.replace(/-field$/, ""));
const selection = (page) =>
  page.evaluate(() => {
    const f = document.activeElement;
    return [f.value, f.value.slice(f.selectionStart, f.selectionEnd)];
  });
const takeLog = (page) => page.evaluate(() => window.__log.splice(0));
// Until what the page had scheduled after its next painted frame has run: two
// frames, each followed by a task (a page behind another paints no frames;
// then its own fallback timer has run once this resolves).
const settled = (page) =>
  page.evaluate(
    () =>
      new Promise((done) => {
        const frame = (then) => {
          let ran = false;
          const next = () => {
            if (!ran) (ran = true), setTimeout(then, 0);
          };
          requestAnimationFrame(next);
          if (document.visibilityState !== "visible") setTimeout(next, 300);
        };
        frame(() => frame(done));
      }),
  );
// Until the page has beeped or opened a box since the log was last taken.
const sounded = (page) => page.waitForFunction(() => window.__log.some((e) => "beep" in e || "box" in e));
// The focus back to the first control, as Tab round the window brings it.
const focusFirst = (page) => page.focus("#Anlagebetrag-field");
const boxOpen = (page) => page.evaluate(() => document.getElementById("box").open);

// Puts the focus into a control as a user does with the mouse, and selects
// its whole text as a user does with Ctrl+A.
async function into(page, name) {
  await page.click(`#${name}-field`);
  await page.keyboard.down("Control");
  await page.keyboard.press("a");
  await page.keyboard.up("Control");
}

// Until 600 ms have passed since the last key: the interval list's next
// letter then starts a new search.
const quiet = (page) =>
  page.evaluate(
    () =>
      new Promise((done) => {
        const last = window.__keys.at(-1) ?? -Infinity;
        const wait = () => (performance.now() - last >= 600 ? done() : requestAnimationFrame(wait));
        wait();
      }),
  );

// The interval as a user picks it: the list's first letter.
async function pick(page, interval) {
  await page.focus("#Zinsverrechnung-field");
  await quiet(page);
  await page.keyboard.type(interval[0]);
}
const sounds = (log) => log.filter((e) => "beep" in e || "box" in e);

// ----- behaviour ------------------------------------------------------------

// The worked rows as typed: each field's keys as a user presses them, with
// what the completion of the lists makes of them (a completed rest taken
// away with Backspace where the user wants less).
const ROWS = [
  // row, amount, duration keys, rate keys, interval, duration shown, Zinsertrag, Rendite
  [1, "500", "360", "1", "monatlich", "360", "5,02", "1,00"],
  [2, "500", "360", "1", "vierteljährlich", "360", "5,02", "1,00"],
  [3, "500", "360", "1", "jährlich", "360", "5,00", "1,00"],
  [4, "500", "45\b", "2", "monatlich", "45", "1,25", "2,00"],
  [5, "100", "1\b", "3", "jährlich", "1", "0,01", "3,00"],
  [6, "100", "30", "1", "monatlich", "30", "0,08", "1,00"],
  [7, "100", "31", "1", "monatlich", "31", "0,09", "1,00"],
  [8, "280", "160", "6", "halbjährlich", "160", "7,47", "6,00"],
  [9, "250", "100", "3,3", "vierteljährlich", "100", "2,29", "3,30"],
  [10, "484", "334", "3,89", "vierteljährlich", "334", "17,70", "3,94"],
  [11, "200", "5e4", "5", "halbjährlich", "50000", "190304,08", "685,09"],
  // The rate 0,00108 is longer than the rate box takes (5 characters): set
  // as a program would, not typed (typing gives 0,001, which is refused).
  [12, "1000", "5e4", null, "jährlich", "50000", "1,50", "0,00"],
  [13, "750", "4110", "6", "monatlich", "4110", "735,29", "8,59"],
];

async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key === "\b") await page.keyboard.press("Backspace");
    else await page.keyboard.type(key);
  }
}

async function behaviour(browser) {
  // The first page warms the browser up; the second is timed. "Berechnen" is
  // clicked the moment the page says its core is ready.
  const clickWhenReady = () => {
    // When the interest is written: the result box's text set.
    const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value");
    Object.defineProperty(HTMLInputElement.prototype, "value", {
      ...value,
      set(v) {
        value.set.call(this, v);
        if (this.id === "Zinsertrag-field" && window.__result === undefined) {
          window.__result = performance.now();
          // The frame that shows it: its callbacks run before it is painted,
          // a task they post runs after.
          requestAnimationFrame(() => setTimeout(() => (window.__painted = performance.now()), 0));
        }
      },
    });
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
      if (window.__beeped === undefined) window.__beeped = performance.now();
      return start.apply(this, args);
    };
    new MutationObserver((changes, observer) => {
      if (!document.documentElement || !("ready" in document.documentElement.dataset)) return;
      observer.disconnect();
      document.getElementById("Anlagebetrag-field").value = "500";
      document.getElementById("Zinsverrechnung-field").dispatchEvent(new KeyboardEvent("keydown", { key: "m" }));
      window.__clicked = performance.now();
      document.getElementById("btn_berechnen").click();
      window.__answered = performance.now();
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
  };
  for (const label of ["a cold browser", "a warm browser"]) {
    const first = await open(browser, "de-DE", undefined, clickWhenReady);
    await first.waitForFunction(() => window.__painted !== undefined && window.__beeped !== undefined);
    const times = await first.evaluate(() => {
      const n = performance.getEntriesByType("navigation")[0];
      const mark = (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN;
      return { result: window.__result, answered: window.__answered, clicked: window.__clicked, painted: window.__painted, beeped: window.__beeped, responseEnd: n.responseEnd, script: mark("ostavel-script"), ready: mark("ostavel-ready"), text: document.getElementById("Zinsertrag-field").value };
    });
    const ms = (v) => `${v.toFixed(1)} ms`;
    same(times.text, "5,02", `${label}: the first click answered at once`);
    console.log(`time from navigation to the first result, ${label}: ${ms(times.result)}` +
      ` (page read ${ms(times.responseEnd)}, page script started ${ms(times.script)}, core ready ${ms(times.ready)},` +
      ` command done ${ms(times.answered)})`);
    console.log(`the first click, ${label}: the click handled in ${ms(times.answered - times.clicked)}, the results painted` +
      ` ${ms(times.painted - times.clicked)} and the beep begun ${ms(times.beeped - times.clicked)} after the click`);
    check(times.beeped >= times.painted, `${label}: the beep follows the painted results`, times);
    await first.close();
  }

  console.log("start-up");
  const fresh = await open(browser);
  same(await texts(fresh), { Anlagebetrag: "0", Anlagedauer: "360", Zinssatz: "1,00", EffZinssatz: "0", Zinsertrag: "0" }, "the texts at start");
  same(await text(fresh, "Zinsverrechnung"), "", "no interval chosen at start");
  same(await selection(fresh), ["0", "0"], "the focus in the amount with its text selected");
  await fresh.keyboard.type("500");
  same(await text(fresh, "Anlagebetrag"), "500", "typing 500 at start leaves 500");

  await fresh.close();

  console.log("the worked rows, typed");
  const page = await open(browser);
  for (const [row, amount, days, rate, interval, shownDays, zinsertrag, rendite] of ROWS) {
    await into(page, "Anlagebetrag");
    await page.keyboard.type(amount);
    await into(page, "Anlagedauer");
    await typeKeys(page, days);
    if (rate === null) {
      await page.$eval("#Zinssatz-field", (f) => (f.value = "0,00108"));
    } else {
      await into(page, "Zinssatz");
      await typeKeys(page, rate);
    }
    await pick(page, interval);
    same(await text(page, "Zinsverrechnung"), interval, `row ${row}: interval chosen by its letter`);
    await takeLog(page);
    await page.click("#btn_berechnen");
    const t = await texts(page);
    same([t.Anlagedauer, t.Zinsertrag, t.EffZinssatz], [shownDays, zinsertrag, rendite], `row ${row}`);
    await sounded(page);
    await settled(page);
    same(sounds(await takeLog(page)), [{ beep: true }], `row ${row}: one beep after the results`);
  }

  // For information: the longest computation, timed in the page.
  await into(page, "Anlagebetrag");
  await page.keyboard.type("1000");
  await into(page, "Anlagedauer");
  await page.keyboard.type("5e4");
  await into(page, "Zinssatz");
  await page.keyboard.type("5");
  await pick(page, "monatlich");
  const worst = await page.evaluate(() => {
    const button = document.getElementById("btn_berechnen");
    const times = [];
    for (let k = 0; k < 21; ++k) {
      const start = performance.now();
      button.click();
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return { median: times[10], least: times[0], text: document.getElementById("Zinsertrag-field").value };
  });
  same(worst.text, "1021513,24", "the worst case's interest, as the native ostavel-calc gives it");
  await settled(page);
  console.log(`worst case (1000 euros, 50000 days, 5 %, monatlich) in the page: median ${worst.median.toFixed(2)} ms, least ${worst.least.toFixed(2)} ms of 21 runs; Zinsertrag ${worst.text}`);
  await takeLog(page);

  console.log("the four warnings: beep, box, restore, focus");
  const warnings = [
    ["Anlagebetrag", "0,99", "Anlage-Betrag ungültig!", "0", "Enter"],
    ["Anlagedauer", "0", "Anlage-Dauer ungültig!", "360", "Escape"],
    ["Zinssatz", "90,01", "Zinssatz ungültig!", "1,00", "Space"],
    ["Zinsverrechnung", null, "Bitte Zinsverrechnung auswählen!", "", "click"],
  ];
  for (const [name, bad, message, restored, closeBy] of warnings) {
    const w = await open(browser);
    await into(w, "Anlagebetrag");
    await w.keyboard.type("500");
    if (name !== "Zinsverrechnung") await pick(w, "monatlich");
    if (bad !== null) {
      await into(w, name);
      await w.keyboard.type(bad);
    }
    const before = await texts(w);
    takeLog(w);
    await w.click("#btn_berechnen");
    await w.waitForFunction(() => document.getElementById("box").open);
    const during = sounds(await takeLog(w));
    same(during.slice(0, 2).map((e) => ("beep" in e ? "beep" : e.box)), ["beep", "Warnung"], `${name}: the beep, then the box`);
    same([during[1]?.message, during[1]?.buttons], [message, ["OK"]], `${name}: the message and one OK`);
    same(during[1]?.texts[name] ?? "", before[name] ?? "", `${name}: the entry keeps its text while the box is open`);
    same(await active(w), "box-ok", `${name}: OK has the focus`);
    // The page takes no input while the box is open.
    await w.keyboard.press("Tab");
    same(await w.evaluate(() => document.activeElement.closest("#box") !== null), true, `${name}: the focus stays in the box`);
    if (closeBy === "click") await w.click("#box-ok");
    else if (closeBy === "Space") {
      await w.focus("#box-ok");
      await w.keyboard.press(SPACE);
    } else {
      await w.focus("#box-ok");
      await w.keyboard.press(closeBy);
    }
    await w.waitForFunction((n) => !document.getElementById("box").open && document.activeElement.id === n + "-field", {}, name);
    const after = await takeLog(w);
    const focus = after.filter((e) => "focus" in e).pop();
    same([focus?.focus, focus?.text], [name, restored], `${name}: after the box (closed by ${closeBy}), the text restored, then the focus`);
    same(sounds(after), [], `${name}: no second beep or box`);
    const t = await texts(w);
    same([t.Zinsertrag, t.EffZinssatz], ["0", "0"], `${name}: the results untouched`);
    if (name === "Anlagebetrag") same(await selection(w), ["0", "0"], "the amount's restored text is selected");
    if (name === "Zinssatz") same(t.Anlagedauer, "360", "the day count written back before the rate failed stays");
    await w.close();
  }

  console.log("the overflow box, and the page goes on");
  {
    const w = await open(browser);
    await into(w, "Anlagebetrag");
    await w.keyboard.type("1e308");
    await into(w, "Anlagedauer");
    await w.keyboard.type("5e4");
    await into(w, "Zinssatz");
    await w.keyboard.type("90");
    await pick(w, "monatlich");
    takeLog(w);
    await w.click("#btn_berechnen");
    await w.waitForFunction(() => document.getElementById("box").open);
    const during = sounds(await takeLog(w));
    same(during.map((e) => ("beep" in e ? "beep" : [e.box, e.message, e.buttons])), [["Ostavel", "Gleitkommaüberlauf.", ["OK"]]], "one error box, captioned Ostavel, no beep");
    await w.keyboard.press("Enter");
    await w.waitForFunction(() => !document.getElementById("box").open);
    same(await texts(w), { Anlagebetrag: "1e308", Anlagedauer: "50000", Zinssatz: "90", EffZinssatz: "0", Zinsertrag: "0" }, "the texts as they were when the error came");
    await into(w, "Anlagebetrag");
    await w.keyboard.type("500");
    await into(w, "Anlagedauer");
    await w.keyboard.type("360");
    await into(w, "Zinssatz");
    await w.keyboard.type("1");
    await w.click("#btn_berechnen");
    same([await text(w, "Zinsertrag"), await text(w, "EffZinssatz")], ["5,02", "1,00"], "the next calculation runs normally");
    await w.close();
  }

  console.log("completion in the editable lists");
  await page.bringToFront();
  const completions = [
    ["Anlagedauer", ["1"], ["180", "80"]],
    ["Anlagedauer", ["1", "2"], ["12", ""]],
    ["Anlagedauer", ["5"], ["540", "40"]],
    ["Anlagedauer", ["0"], ["0", ""]],
    ["Zinssatz", ["2"], ["2,00", ",00"]],
    ["Zinssatz", ["2", ","], ["2,00", "00"]],
    ["Zinssatz", ["2", ",", "5"], ["2,50", "0"]],
    ["Anlagedauer", ["1", "\b"], ["1", ""]],
  ];
  for (const [name, keys, expected] of completions) {
    await into(page, name);
    await typeKeys(page, keys);
    same(await selection(page), expected, `${name}: ${JSON.stringify(keys.join(""))} shows ${expected[0]} with ${JSON.stringify(expected[1])} selected`);
  }
  for (const [keys, left] of [["1", "180"], ["5", "540"], ["0", "0"]]) {
    await into(page, "Anlagedauer");
    await page.keyboard.type(keys);
    await page.keyboard.press("Tab");
    same(await text(page, "Anlagedauer"), left, `duration: ${keys} then Tab leaves ${left}`);
  }
  // The list opens to at most 8 rows and its entries can be picked.
  await page.click("#Anlagedauer .arrow");
  const rows = await page.$eval("#Anlagedauer-list", (l) => [l.hidden, Math.round(l.clientHeight / l.querySelector("li").offsetHeight)]);
  same(rows, [false, 8], "the duration list opens to 8 rows");
  await page.click("#Anlagedauer-2");
  same(await text(page, "Anlagedauer"), "90", "a click on an entry picks it");

  console.log("the interval list");
  {
    const w = await open(browser);
    await w.focus("#Zinsverrechnung-field");
    for (const [key, chosen] of [["v", "vierteljährlich"], ["h", "halbjährlich"], ["j", "jährlich"], ["m", "monatlich"]]) {
      await quiet(w);
      await w.keyboard.type(key);
      same(await text(w, "Zinsverrechnung"), chosen, `'${key}' chooses ${chosen}`);
    }
    for (const key of ["Backspace", "Delete", "Escape"]) await w.keyboard.press(key);
    same(await text(w, "Zinsverrechnung"), "monatlich", "a chosen interval cannot be emptied again");
    // Two letters in one search, or two searches: as the keys' times say.
    await w.keyboard.press("ArrowDown");
    same(await text(w, "Zinsverrechnung"), "vierteljährlich", "ArrowDown steps to the next entry");
    await quiet(w);
    await w.keyboard.type("h");
    same(await text(w, "Zinsverrechnung"), "halbjährlich", "'h' chooses halbjährlich");
    await w.keyboard.type("m");
    const gap = await w.evaluate(() => window.__keys.at(-1) - window.__keys.at(-2));
    same(await text(w, "Zinsverrechnung"), gap < 500 ? "halbjährlich" : "monatlich", `'m' ${gap.toFixed(0)} ms after 'h' ${gap < 500 ? "extends the search to 'hm', which matches nothing" : "starts a new search"}`);
    // Space opens and closes the list whatever was typed just before, and
    // ends the search: the next letter starts a new one.
    const opened = () => w.$eval("#Zinsverrechnung-list", (l) => !l.hidden);
    await quiet(w);
    await w.keyboard.type("v");
    await w.keyboard.press(SPACE);
    same([await opened(), await text(w, "Zinsverrechnung")], [true, "vierteljährlich"], "Space right after a letter opens the list");
    await w.keyboard.press(SPACE);
    same(await opened(), false, "Space again closes it");
    await w.keyboard.type("j");
    same(await text(w, "Zinsverrechnung"), "jährlich", "after Space, 'j' starts a new search");
    await w.close();
  }

  console.log("tab order, typing limits, Enter and Esc");
  {
    const w = await open(browser);
    const order = ["Anlagebetrag", "Anlagedauer", "Zinssatz", "Zinsverrechnung", "btn_berechnen", "EffZinssatz", "Zinsertrag", "btn_ende"];
    const seen = [await active(w)];
    for (let k = 0; k < 8; ++k) {
      await w.keyboard.press("Tab");
      seen.push(await active(w));
    }
    same(seen, [...order, order[0]], "Tab through the eight controls in order, wrapping round");
    const back = [];
    for (let k = 0; k < 8; ++k) {
      await w.keyboard.down("Shift");
      await w.keyboard.press("Tab");
      await w.keyboard.up("Shift");
      back.push(await active(w));
    }
    same(back, [...order].reverse(), "Shift+Tab the other way round");

    for (const [name, keys, left] of [["Anlagebetrag", "12345678", "1234567"], ["Anlagedauer", "99999", "9999"], ["Zinssatz", "123456", "12345"]]) {
      await into(w, name);
      await w.keyboard.type(keys);
      same(await text(w, name), left, `${name} takes ${left.length} characters, no more`);
    }

    await into(w, "Anlagebetrag");
    await w.keyboard.type("1000000");
    await into(w, "Anlagedauer");
    await w.keyboard.type("3600");
    await into(w, "Zinssatz");
    await w.keyboard.type("6");
    await pick(w, "monatlich");
    await into(w, "Anlagebetrag");
    takeLog(w);
    await w.keyboard.press("Enter");
    await settled(w);
    same([await text(w, "Zinsertrag"), sounds(await takeLog(w))], ["0", []], "Enter in the amount starts nothing");
    await w.keyboard.press("Escape");
    await settled(w);
    same([await text(w, "Zinsertrag"), sounds(await takeLog(w))], ["0", []], "Esc starts nothing");
    await w.focus("#btn_berechnen");
    await w.keyboard.press("Enter");
    const long = await text(w, "Zinsertrag");
    same(long.length, 9, `Enter on Berechnen runs the command, and the 9-character result ${long} is held whole`);
    await w.focus("#Zinsertrag-field");
    await w.keyboard.press("End");
    await w.keyboard.type("7");
    await w.keyboard.press("Backspace");
    same(await text(w, "Zinsertrag"), long, "typing into a result box changes nothing");
    same(await w.$eval("#Zinsertrag-field", (f) => f.selectionStart), 9, "the caret reaches the end of the 9 characters");
    await w.focus("#btn_ende");
    await w.keyboard.press("Escape");
    same(await w.$eval("#Form1", (f) => f.isConnected), true, "Esc on schliessen does nothing");
    // Firefox lets the page close the window it was opened into, which may
    // end the key's own action.
    const gone = await w.keyboard.press("Enter").then(() => false, (e) => (firefox && /no such frame|BrowsingContext/.test(e.message)) || (webkit && /no such window/.test(e.message)));
    const ended = gone || w.isClosed() || (await w.evaluate(() => !document.getElementById("Form1") && document.querySelector(".ended") !== null));
    check(ended, "Enter on schliessen ends the app: the window closed, or the page says the calculator has ended");
    if (!gone && !w.isClosed()) await w.close();
  }

  console.log("the logo's hint");
  {
    const w = await open(browser);
    const times = await w.evaluate(
      () =>
        new Promise((done) => {
          const hint = document.getElementById("Image1-hint");
          const picture = document.getElementById("Image1");
          const t = { enter: performance.now() };
          new MutationObserver(() => {
            if (!hint.hidden) t.shown = performance.now();
            else if (t.shown) {
              t.hidden = performance.now();
              done({ ...t, text: hint.textContent });
            }
          }).observe(hint, { attributes: true });
          picture.dispatchEvent(new MouseEvent("mouseenter"));
        }),
    );
    check(times.shown - times.enter >= 500 && times.shown - times.enter < 5000, "the hint shows after 500 ms of rest", times);
    check(times.hidden - times.shown >= 2500 && times.hidden - times.shown < 10000, "and goes after 2500 ms", times);
    same(times.text, "Brelmark im Internet: https://www.brelmark.example/", "the hint's text");
    await w.close();
  }

  console.log("separator from the browser's language");
  {
    const w = await open(browser, "en-US");
    same(await text(w, "Zinssatz"), "1.00", "the rate's default with the point");
    await into(w, "Anlagebetrag");
    await w.keyboard.type("500");
    await pick(w, "monatlich");
    await w.click("#btn_berechnen");
    same([await text(w, "Zinsertrag"), await text(w, "EffZinssatz")], ["5.02", "1.00"], "results with the point");
    await w.close();
  }

  console.log("results whole, or marked where they go on");
  {
    const w = await open(browser);
    const calculate = async (amount, days, rate) => {
      for (const [name, value] of [["Anlagebetrag", amount], ["Anlagedauer", days], ["Zinssatz", rate]]) {
        await into(w, name);
        await w.keyboard.type(value);
      }
      await pick(w, "monatlich");
      await w.click("#btn_berechnen");
    };
    // What the box shows: its text, whether it is wider than the box, and the
    // marks and the whole text as they are drawn.
    const shown = (name) =>
      w.evaluate((n) => {
        const f = document.getElementById(n + "-field");
        const visible = (e) => getComputedStyle(e).display !== "none" && !e.hidden;
        const [before, after] = document.querySelectorAll(`#${n} .more`);
        const whole = document.getElementById(n + "-whole");
        return { text: f.value, over: f.scrollWidth > f.clientWidth, before: visible(before), after: visible(after), whole: visible(whole) ? whole.textContent : null };
      }, name);
    await calculate("250000", "3600", "4");
    same(await shown("Zinsertrag"), { text: "122708,17", over: false, before: false, after: false, whole: null }, "250000 / 3600 / 4,00 / monatlich: 122708,17 whole, no mark");
    // The longest interest below 10^10, set as the command sets it.
    const widest = await w.$eval("#Zinsertrag-field", (f) => {
      f.value = "9999999999,99";
      return [f.scrollWidth, f.clientWidth];
    });
    check(widest[0] <= widest[1], "9999999999,99 fits its box", widest);
    await calculate("1E300", "5000", "90");
    const long = "1,71787609669106E305";
    same(await shown("Zinsertrag"), { text: long, over: true, before: false, after: true, whole: null }, "1E300 / 5000 / 90 / monatlich: the whole text in the box, its start shown, a mark that it goes on");
    same((await shown("EffZinssatz")).over, false, "its yield 1236870,79 whole");
    await w.focus("#EffZinssatz-field");
    await w.keyboard.press("Tab");
    const focused = await shown("Zinsertrag");
    same([focused.text, focused.whole], [long, long], "on keyboard focus the whole text shows beside the box");
    same([focused.before, focused.after], [false, true], "its start still in view, the mark on the right");
    same(await selection(w), [long, long], "and all of it is selected, to copy");
    const copied = await w.$eval("#Zinsertrag-field", (f) => {
      f.setSelectionRange(3, 3);
      const data = new DataTransfer();
      const event = new ClipboardEvent("copy", { clipboardData: data, bubbles: true, cancelable: true });
      if (!event.clipboardData) return null;
      f.dispatchEvent(event);
      return event.clipboardData.getData("text/plain");
    });
    if (copied === null) console.log("  (a copy event made by a script carries no clipboard in this engine: the copy is tested in chromium)");
    else same(copied, long, "a copy with nothing selected copies the whole text");
    // Scrolled to its end (as by the pointer; End in a read-only box scrolls
    // the page), the mark stands on the left. (After the frame in which the
    // page takes the focus's selection again and shows the start.)
    await settled(w);
    const scrolled = await w.$eval("#Zinsertrag-field", (f, bound) => new Promise((done) => {
      const timer = setTimeout(() => done(false), bound);
      f.addEventListener("scroll", () => {
        clearTimeout(timer);
        done(true);
      }, { once: true });
      f.scrollLeft = f.scrollWidth;
    }), 5000 * SCALE);
    if (!scrolled) console.log("  (this engine tells no scroll of a box's text: the mark on the left is tested in chromium and Firefox)");
    else {
      const end = await shown("Zinsertrag");
      same([end.before, end.after], [true, false], "at its end the mark stands on the left");
    }
    await w.focus("#btn_ende");
    const left = await shown("Zinsertrag");
    same(left.whole, null, "the whole text goes with the focus");
    same([left.before, left.after], [false, true], "and the box shows its start again");
    await w.hover("#Zinsertrag");
    await w.waitForFunction(() => !document.getElementById("Zinsertrag-whole").hidden);
    same((await shown("Zinsertrag")).whole, long, "and shows while the pointer rests on the box");
    await w.close();
  }

  console.log("offline and private");
  {
    const w = await open(browser);
    expectingRefusal = true;
    const blocked = await w.evaluate(async (bound) => {
      const violations = [];
      const reported = new Promise((done) => {
        document.addEventListener("securitypolicyviolation", (e) => {
          violations.push(e.violatedDirective);
          done();
        });
        setTimeout(done, bound);
      });
      let fetched = true;
      try {
        await fetch("https://example.invalid/");
      } catch (e) {
        fetched = false;
      }
      await reported;
      return { fetched, violations };
    }, 30000 * SCALE);
    check(!blocked.fetched && blocked.violations.length > 0, "the page's policy refuses a request to another site", blocked);
    const stored = await w.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]);
    same(stored, [0, 0, ""], "nothing stored");
    await w.close();
    expectingRefusal = false;
    // WebKitGTK's pages tell what they asked for when asked.
    await browser.flush?.();
    const foreign = requests.filter((u) => !u.startsWith("data:") && u !== "file://" + path.resolve(pagePath) && u !== "about:blank");
    same(foreign, [], "no request but for the page itself");
  }
}

// ----- a11y ---------------------------------------------------------------------

async function a11y(browser) {
  let axeSource;
  try {
    axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
  } catch (e) {
    skip("the node module axe-core is missing (npm ci in tests/web)");
  }
  const page = await open(browser);
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
  const violations = (r) => r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`);
  same(violations(results), [], "axe-core: no violations");

  const names = {
    Anlagebetrag: ["textbox", "Anlage-Betrag in EUR:", false],
    Anlagedauer: ["combobox", "Anlage-Dauer in Tagen:", false],
    Zinssatz: ["combobox", "Zinssatz pro Jahr in Prozent:", false],
    Zinsverrechnung: ["combobox", "Zinsverrechnung:", false],
    btn_berechnen: ["button", "Berechnen", false],
    EffZinssatz: ["textbox", "Rendite in Prozent:", true],
    Zinsertrag: ["textbox", "Zinsertrag in EUR:", true],
    btn_ende: ["button", "schliessen", false],
  };
  for (const [name, [role, caption, readonly]] of Object.entries(names)) {
    const handle = (await page.$(`#${name}-field`)) || (await page.$(`#${name}`));
    const node = await page.accessibility.snapshot({ root: handle, interestingOnly: false });
    same([node?.role, node?.name, Boolean(node?.readonly)], [role, caption, readonly], `${name}: ${role} named "${caption}"${readonly ? ", read-only" : ""}`);
  }
  const modes = await page.$$eval("#Form1 input:not([readonly])", (fs) => fs.map((f) => [f.id, f.inputMode]));
  same(modes, [["Anlagebetrag-field", "decimal"], ["Anlagedauer-field", "numeric"], ["Zinssatz-field", "decimal"]], "on-screen keyboards: decimal for amount and rate, numeric for the days");
  const completion = await page.$$eval("#Anlagedauer-field, #Zinssatz-field", (fs) => fs.map((f) => f.getAttribute("aria-autocomplete")));
  same(completion, ["both", "both"], "the editable lists complete inline");

  // With a list open, and with a warning box open.
  await page.click("#Zinssatz .arrow");
  same(violations(await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }))), [], "axe-core: no violations with the rate list open");
  await page.keyboard.press("Escape");
  same(await page.$eval("#Zinssatz-list", (l) => l.hidden), true, "Esc closes the list");
  await page.click("#btn_berechnen");
  await page.waitForFunction(() => document.getElementById("box").open);
  same(violations(await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }))), [], "axe-core: no violations with the warning box open");
  const dialog = await page.accessibility.snapshot({ root: await page.$("#box"), interestingOnly: false });
  same([dialog?.role, dialog?.name, dialog?.description], ["alertdialog", "Warnung", "Anlage-Betrag ungültig!"], "the box: an alert dialog named Warnung, described by its message");
  same(await active(page), "box-ok", "the focus on its OK");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("box").open && document.activeElement.id === "Anlagebetrag-field");

  // The page is no longer busy once it has loaded.
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const root = nodes.find((n) => n.role?.value === "RootWebArea");
  same((root?.properties ?? []).filter((q) => q.name === "busy").map((q) => q.value.value), [], "the page not busy once loaded");

  // The lists' popups are named, and the interval list shows its choice as
  // its value.
  const popups = await page.$$eval("[role=listbox]", (ls) => ls.map((l) => l.id));
  for (const id of popups) {
    await page.$eval(`#${id}`, (l) => (l.hidden = false));
    const node = await page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
    await page.$eval(`#${id}`, (l) => (l.hidden = true));
    check(node?.role === "listbox" && /:$/.test(node?.name ?? ""), `${id}: a list named by its caption`, node && [node.role, node.name]);
  }
  const interval = async () => {
    const node = await page.accessibility.snapshot({ root: await page.$("#Zinsverrechnung-field"), interestingOnly: false });
    return [node?.name, node?.value ?? ""];
  };
  same(await interval(), ["Zinsverrechnung:", ""], "the interval list: no value while nothing is chosen");
  await page.focus("#Zinsverrechnung-field");
  await page.keyboard.press("ArrowDown");
  same(await interval(), ["Zinsverrechnung:", "monatlich"], "ArrowDown: the list's value is the chosen entry");
  await page.keyboard.press("ArrowDown");
  same(await interval(), ["Zinsverrechnung:", "vierteljährlich"], "and the next one");
  const choiceSaid = await page
    .waitForFunction(() => document.getElementById("said").textContent === "vierteljährlich", { timeout: 30000 * SCALE })
    .then(() => true, () => false);
  check(choiceSaid, "with its list closed, the choice is said in the status", await page.$eval("#said", (e) => e.textContent));

  // After "Berechnen" the results are said once, and the focus stays.
  await into(page, "Anlagebetrag");
  await page.keyboard.type("500");
  await page.focus("#btn_berechnen");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.getElementById("said").textContent !== "");
  const said = await page.$eval("#said", (e) => [e.getAttribute("role"), e.getAttribute("aria-live"), e.textContent]);
  same(said, ["status", "polite", "Rendite in Prozent 1,00, Zinsertrag in EUR 5,02"], "a polite status says the results with their captions");
  same(await active(page), "btn_berechnen", "the focus stays on Berechnen");
  await focusFirst(page);

  // The focus shows on every control that takes it.
  for (let k = 0; k < 8; ++k) {
    const style = await page.evaluate(() => {
      const s = getComputedStyle(document.activeElement);
      return { id: document.activeElement.id, outline: s.outlineStyle, width: s.outlineWidth };
    });
    check(style.outline !== "none" && style.width !== "0px", `the focus shows on ${style.id}`, style);
    await page.keyboard.press("Tab");
  }
}

// ----- geometry -------------------------------------------------------------------

// Name -> [x, y, width, height] of every control of the description.
function designed(ui) {
  const xml = fs.readFileSync(ui, "utf8");
  const rects = {};
  const widget = /<widget class="(\w+)" name="(\w+)">\s*<property name="geometry">\s*<rect>\s*<x>(\d+)<\/x>\s*<y>(\d+)<\/y>\s*<width>(\d+)<\/width>\s*<height>(\d+)<\/height>/g;
  for (const m of xml.matchAll(widget)) rects[m[2]] = [m[3], m[4], m[5], m[6]].map(Number);
  return rects;
}

async function geometry(browser) {
  const rects = designed(uiPath);
  const form = rects.Form1;
  delete rects.Form1;
  same(Object.keys(rects).length, 18, "the description has 18 controls");
  const page = await open(browser);
  const shown = await page.evaluate((names) => {
    const origin = document.getElementById("Form1").getBoundingClientRect();
    const out = { Form1: [0, 0, origin.width, origin.height] };
    for (const n of names) {
      const r = document.getElementById(n).getBoundingClientRect();
      out[n] = [r.left - origin.left, r.top - origin.top, r.width, r.height];
    }
    return out;
  }, Object.keys(rects));
  same(shown.Form1.slice(2), form.slice(2), "the client area's size");
  for (const [name, rect] of Object.entries(rects)) {
    const off = Math.max(...rect.map((v, k) => Math.abs(v - shown[name][k])));
    check(off <= 1, `${name} at ${rect.join(",")}`, { shown: shown[name], off });
  }
  // The two result boxes are the one change to the window's layout: wider, to
  // just inside the result frame's lines, from the entries' left edge.
  for (const name of ["EffZinssatz", "Zinsertrag"]) {
    const [x, , width] = shown[name];
    const frameRight = shown.Bevel1[0] + shown.Bevel1[2];
    same([x, width], [184, 101], `${name}: from x 184, 101 px wide`);
    check(x + width <= frameRight - 2, `${name}: ends inside the frame's two lines`, { right: x + width, frameRight });
  }
  // The fields fill their controls, so what the user sees is where the
  // description puts it.
  for (const name of ["Anlagebetrag", "Anlagedauer", "Zinssatz", "Zinsverrechnung", "EffZinssatz", "Zinsertrag"]) {
    const [outer, inner] = await page.evaluate((n) => [document.getElementById(n), document.getElementById(n + "-field")].map((e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    }), name);
    check(inner.every((v, k) => Math.abs(v - outer[k]) <= 1), `${name}: the field fills the control`, { outer, inner });
  }
  const fonts = await page.evaluate(() => ["Label1", "Label6", "Label8", "Anlagebetrag-field", "btn_berechnen"].map((id) => {
    const s = getComputedStyle(document.getElementById(id));
    return [id, s.fontSize, s.fontWeight, s.fontStyle];
  }));
  same(fonts, [
    ["Label1", "12px", "400", "normal"],
    ["Label6", "12px", "700", "normal"],
    ["Label8", "11px", "400", "italic"],
    ["Anlagebetrag-field", "12px", "400", "normal"],
    ["btn_berechnen", "11px", "700", "normal"],
  ], "fonts at the description's heights in pixels");
}

// ----- startup --------------------------------------------------------------------

// The page's start beside three pages of the same size made here: a bare
// page (one paragraph), the same window without its script (replaced by a
// comment as long), and the page without its core (below), which shows what
// the core's parse, base64, compile and start add. Each in a new browser (cold) and again in a new tab of it
// (warm), alternated: the time from navigation until the page has loaded and
// its core is ready, and the main thread's CPU time until then (thread time
// from a trace, which holds up on a busy machine). The figures are reported,
// not checked.
async function startup() {
  const source = fs.readFileSync(pagePath, "utf8");
  const size = Buffer.byteLength(source);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-bare-"));
  const bare = path.join(dir, "bare.html");
  const head = '<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Ostavel</title></head><body><p>Ostavel</p><!--';
  const tail = "--></body></html>\n";
  fs.writeFileSync(bare, head + "x".repeat(size - head.length - tail.length) + tail);
  const from = source.indexOf("<script>");
  const to = source.indexOf("</script>", from) + "</script>".length;
  check(from > 0 && to > from, "the page has its script");
  const windowOnly = path.join(dir, "window.html");
  fs.writeFileSync(windowOnly, source.slice(0, from) + "<!--" + "x".repeat(Buffer.byteLength(source.slice(from, to)) - 7) + "-->" + source.slice(to));
  // The page without its core: the loader and the WebAssembly replaced by a
  // stand-in that never answers and a comment as long, the rest of the
  // script as it is. Beside it the page shows what the core's parse,
  // base64, compile and start cost.
  const coreFrom = from + "<script>".length;
  const coreTo = source.indexOf("const FORM = ", coreFrom);
  check(coreTo > coreFrom && source.slice(coreFrom, coreTo).includes("CORE_WASM"), "the page's script starts with its core");
  const standIn = 'const CORE_WASM = "", OstavelCore = () => {};';
  const noCore = path.join(dir, "nocore.html");
  const scriptEnd = source.indexOf("</script>", coreFrom);
  const script = source.slice(coreFrom, scriptEnd);
  const otherScript = standIn + "/*" + "x".repeat(Buffer.byteLength(source.slice(coreFrom, coreTo)) - standIn.length - 5) + "*/\n" + source.slice(coreTo, scriptEnd);
  // The page's policy runs only the script of its hash: the stand-in's, as long.
  const hash = (text) => `sha256-${require("crypto").createHash("sha256").update(text).digest("base64")}`;
  check(source.includes(hash(script)), "the page's policy names its script by its hash");
  fs.writeFileSync(noCore, (source.slice(0, coreFrom) + otherScript + source.slice(scriptEnd)).replace(hash(script), hash(otherScript)));
  for (const file of [bare, windowOnly, noCore]) same(fs.statSync(file).size, size, `${path.basename(file)} as large as the page`);
  const pages = { bare: "file://" + bare, window: "file://" + windowOnly, nocore: "file://" + noCore, page: "file://" + path.resolve(pagePath) };
  const runs = Number(process.env.OSTAVEL_STARTUP_RUNS) || 7;
  const times = {};
  const trace = path.join(dir, "trace.json");
  const load = async (browser, kind) => {
    const tab = await browser.newPage();
    await tab.tracing.start({ path: trace, categories: ["toplevel", "devtools.timeline", "blink.user_timing"] });
    await tab.goto(pages[kind], { waitUntil: "load" });
    if (kind === "page") await tab.waitForFunction(() => performance.getEntriesByName("ostavel-ready").length > 0);
    const t = await tab.evaluate(() => {
      const n = performance.getEntriesByType("navigation")[0];
      const mark = (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN;
      const paint = performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN;
      const core = mark("ostavel-ready");
      return { load: n.loadEventEnd, started: Math.max(n.loadEventEnd, Number.isNaN(core) ? 0 : core), paint, core, script: mark("ostavel-script") };
    });
    await tab.tracing.stop();
    // The renderer's main thread is the one that parses the page: the CPU
    // time of its tasks from the navigation until the page has started.
    const events = JSON.parse(fs.readFileSync(trace, "utf8")).traceEvents;
    const parse = events.find((e) => e.name === "ParseHTML");
    const begin = events.find((e) => e.name === "navigationStart" && e.pid === parse.pid)?.ts ?? parse.ts;
    const end = begin + t.started * 1000;
    const tasks = events
      .filter((e) => e.pid === parse.pid && e.tid === parse.tid && e.ph === "X" && e.ts >= begin && e.ts < end)
      .sort((x, y) => x.ts - y.ts || y.dur - x.dur);
    t.cpu = 0;
    let until = -Infinity;
    for (const e of tasks) {
      if (e.ts < until) continue; // inside a task already counted
      t.cpu += (e.tdur ?? e.dur) / 1000;
      until = e.ts + e.dur;
    }
    await tab.close();
    return t;
  };
  for (let k = 0; k < runs; ++k) {
    const order = Object.keys(pages);
    for (let j = 0; j < k % order.length; ++j) order.push(order.shift());
    for (const kind of order) {
      const browser = await launch();
      try {
        for (const when of ["cold", "warm"]) ((times[kind] ??= {})[when] ??= []).push(await load(browser, kind));
      } finally {
        await browser.close();
        fs.rmSync(browser.profile, { recursive: true, force: true });
      }
    }
  }
  fs.rmSync(dir, { recursive: true, force: true });
  // A moment the browser did not report (a warm tab may paint before the
  // timeline reaches it) counts as missing.
  const median = (v) => {
    const known = v.filter((x) => typeof x === "number" && !Number.isNaN(x)).sort((a, b) => a - b);
    return known.length ? known[Math.floor(known.length / 2)] : NaN;
  };
  const ms = (v) => (Number.isNaN(v) ? "not reported" : `${v.toFixed(0)} ms`);
  for (const when of ["cold", "warm"]) {
    const m = (kind, key) => median(times[kind][when].map((t) => t[key]));
    const ratio = (key, base) => (m("page", key) / m(base, key)).toFixed(2);
    check(times.page[when].every((t) => t.core > 0 && t.cpu > 0), `${when}: the core started, its main thread seen`, times.page[when]);
    check(times.nocore[when].every((t) => t.script > 0), `${when}: the page without its core ran its script`, times.nocore[when]);
    console.log(`start, ${when} (medians of ${runs}): to loaded and started: bare page ${m("bare", "started").toFixed(0)} ms, window without its script ${m("window", "started").toFixed(0)} ms, page ${m("page", "started").toFixed(0)} ms;` +
      ` main-thread CPU ${m("bare", "cpu").toFixed(1)}, ${m("window", "cpu").toFixed(1)}, ${m("page", "cpu").toFixed(1)} ms`);
    console.log(`  the page without its core: ${m("nocore", "started").toFixed(0)} ms, CPU ${m("nocore", "cpu").toFixed(1)} ms; the page to it (what the core's parse, base64, compile and start add): ${ratio("started", "nocore")} (CPU ${ratio("cpu", "nocore")})`);
    console.log(`  ratios of the page: to the bare page ${ratio("started", "bare")} (CPU ${ratio("cpu", "bare")}), to the window without its script ${ratio("started", "window")} (CPU ${ratio("cpu", "window")});` +
      ` page's first paint ${ms(m("page", "paint"))}, window's ${ms(m("window", "paint"))}, core ready ${ms(m("page", "core"))}`);
  }
}

// ----- screens --------------------------------------------------------------------

// A browser whose settings hold a minimum font size.
async function launchWithMinimumFont(size) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-chromium-"));
  fs.mkdirSync(path.join(profile, "Default"));
  fs.writeFileSync(path.join(profile, "Default", "Preferences"),
    JSON.stringify({ webkit: { webprefs: { minimum_font_size: size, minimum_logical_font_size: size } } }));
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile,
    protocolTimeout: 300000 * SCALE, args: ["--no-sandbox", "--headless", "--disable-gpu", "--no-first-run"] });
  browser.profile = profile;
  return browser;
}

// Each caption's text ends before its box begins: [caption, text's right, box's left].
const collisions = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("#Form1 label.TLabel")].flatMap((label) => {
      const range = document.createRange();
      range.selectNodeContents(label);
      const right = range.getBoundingClientRect().right;
      const left = document.getElementById(label.htmlFor).getBoundingClientRect().left;
      return right > left ? [[label.id, right, left]] : [];
    }),
  );

// The page on a phone (chromium's mobile emulation, with touch), with a
// larger minimum font size, and in forced colours; screenshots into DIR
// (OSTAVEL_SCREENSHOTS, else beside the page) to look at.
async function screens(browser) {
  const shots = process.env.OSTAVEL_SCREENSHOTS || path.join(path.dirname(path.resolve(pagePath)), "screens");
  fs.mkdirSync(shots, { recursive: true });
  for (const [width, height] of [[360, 640], [390, 844]]) {
    console.log(`a phone of ${width} x ${height}, with touch`);
    const w = await browser.newPage();
    w.setDefaultTimeout(120000 * SCALE);
    await w.setViewport({ width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const cdp = await w.createCDPSession();
    await cdp.send("Emulation.setUserAgentOverride", { userAgent: await browser.userAgent(), acceptLanguage: "de-DE" });
    await w.goto("file://" + path.resolve(pagePath));
    await w.waitForFunction(() => "ready" in document.documentElement.dataset);
    const form = await w.evaluate(() => {
      const r = document.getElementById("Form1").getBoundingClientRect();
      return [r.left, r.top, r.width, innerWidth];
    });
    check(Math.abs(form[0]) <= 1 && Math.abs(form[1]) <= 1 && Math.abs(form[2] - form[3]) <= 1, "the window fills the width, at the top", form);
    // Drawn so from its first frame: nothing moved while the page started.
    const shifts = await w.evaluate(() => {
      const observer = new PerformanceObserver(() => {});
      observer.observe({ type: "layout-shift", buffered: true });
      const entries = observer.takeRecords();
      observer.disconnect();
      return entries.map((e) => e.value);
    });
    same(shifts, [], "no layout shift as the page starts");
    same(await collisions(w), [], "no caption runs into its box");
    // The lists' entries and arrows as a finger meets them.
    const sizes = {};
    for (const name of ["Anlagedauer", "Zinssatz", "Zinsverrechnung"]) {
      // The arrow's reach, with every list closed: where a point on the
      // arrow's middle line, or on a line across its middle, meets the arrow
      // and nothing drawn over it.
      const reach = await w.evaluate((n) => {
        const arrow = document.querySelector(`#${n} .arrow`);
        const r = arrow.getBoundingClientRect();
        const span = (from, to, at) => {
          const hits = [];
          for (let v = from; v <= to; v += 0.25) if (document.elementFromPoint(...at(v)) === arrow) hits.push(v);
          return hits.length ? [hits[0], hits.at(-1) + 0.25] : [NaN, NaN];
        };
        const x = r.left + r.width / 2;
        const y = r.top + r.height / 2;
        return { x, vertical: span(r.top - 60, r.bottom + 60, (v) => [x, v]), across: span(r.left - 60, r.right + 60, (v) => [v, y]) };
      }, name);
      const [top, bottom] = reach.vertical;
      check(bottom - top >= 44, `${name}: the arrow's reach at least 44 px tall`, reach);
      for (const y of [top + 0.5, bottom - 0.5]) {
        await w.touchscreen.tap(reach.x, y);
        const open = await w.$eval(`#${name}-list`, (l) => !l.hidden);
        check(open, `${name}: a tap ${(y - top).toFixed(1)} px below the reach's top opens the list`, reach);
        if (open) await w.tap(`#${name} .arrow`);
      }
      await w.tap(`#${name} .arrow`);
      sizes[name] = await w.evaluate((n) => {
        const list = document.getElementById(n + "-list");
        const entry = list.querySelector("[role=option]").getBoundingClientRect();
        const arrow = document.querySelector(`#${n} .arrow`).getBoundingClientRect();
        const form = document.getElementById("Form1").getBoundingClientRect();
        return { open: !list.hidden, entry: entry.height, arrow: [arrow.width, arrow.height],
          inside: list.getBoundingClientRect().bottom <= form.bottom + 1, whole: list.scrollHeight <= list.clientHeight };
      }, name);
      sizes[name].reach = [reach.across[1] - reach.across[0], bottom - top];
      check(sizes[name].open && sizes[name].entry >= 44 && sizes[name].inside, `${name}: a tap on the arrow opens the list, entries at least 44 px tall, inside the window`, sizes[name]);
      if (name === "Zinsverrechnung") check(sizes[name].whole, "the interval list shows all four entries", sizes[name]);
      await screenshot(w, w, { path: path.join(shots, `phone-${width}x${height}-${name}.png`) }, SCALE);
      await w.tap(`#${name} .arrow`);
    }
    console.log(`  measured: ${JSON.stringify(sizes)}`);
    // One case, tapped and typed as on a phone: a tap selects the box's text,
    // the on-screen keyboard's Enter moves on, and from the interval list
    // calculates.
    await w.tap("#Anlagebetrag-field");
    same(await selection(w), ["0", "0"], "a tap into the amount selects its text");
    await w.keyboard.type("500");
    await w.keyboard.press("Enter");
    same([await active(w), ...(await selection(w))], ["Anlagedauer", "360", "360"], "Enter moves to the days, their text selected");
    await w.keyboard.press("Enter");
    same(await active(w), "Zinssatz", "Enter moves to the rate");
    await w.tap("#Anlagedauer-field");
    same(await selection(w), ["360", "360"], "a tap into the days selects their text");
    await w.tap("#Zinssatz-field");
    await w.keyboard.press("Enter");
    same(await active(w), "Zinsverrechnung", "Enter moves to the interval list");
    await w.tap("#Zinsverrechnung .arrow");
    await w.tap("#Zinsverrechnung-0");
    same(await text(w, "Zinsverrechnung"), "monatlich", "a tap on an entry chooses it");
    await w.keyboard.press("Enter");
    await w.waitForFunction(() => document.getElementById("Zinsertrag-field").value !== "0");
    same([await text(w, "Zinsertrag"), await text(w, "EffZinssatz")], ["5,02", "1,00"], "Enter in the interval list calculates");
    await screenshot(w, w, { path: path.join(shots, `phone-${width}x${height}.png`) }, SCALE);
    await w.close();
  }

  console.log("a desktop keyboard keeps the window's rule");
  {
    const w = await open(browser);
    await w.keyboard.press("Enter");
    same(await active(w), "Anlagebetrag", "Enter in the amount moves nowhere");
    await w.close();
  }

  for (const size of [16, 20]) {
    console.log(`a minimum font size of ${size} px`);
    const b = await launchWithMinimumFont(size);
    try {
      const w = await b.newPage();
      await w.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
      await w.goto("file://" + path.resolve(pagePath));
      await w.waitForFunction(() => "ready" in document.documentElement.dataset);
      const fonts = await w.evaluate(() => ["Label8", "btn_berechnen", "Label1"].map((id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize)));
      check(fonts.every((f) => f >= size), "every font at least the minimum", fonts);
      same(await collisions(w), [], "no caption runs into its box");
      const scale = await w.evaluate(() => document.getElementById("Form1").getBoundingClientRect().width / 297);
      console.log(`  the window scaled by ${scale.toFixed(3)}; fonts ${fonts.join(", ")} px`);
      await screenshot(w, w, { path: path.join(shots, `minimum-font-${size}.png`) }, SCALE);
    } finally {
      await b.close();
      fs.rmSync(b.profile, { recursive: true, force: true });
    }
  }

  console.log("forced colours");
  {
    const w = await open(browser);
    const cdp = await w.createCDPSession();
    await cdp.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }, { name: "prefers-color-scheme", value: "dark" }] });
    await w.click("#Zinssatz .arrow");
    const look = await w.evaluate(() => {
      const chosen = getComputedStyle(document.querySelector("#Zinssatz-list [aria-selected=true]"));
      const list = getComputedStyle(document.getElementById("Zinssatz-list"));
      const arrow = getComputedStyle(document.querySelector("#Zinssatz .arrow"), "::after");
      return { chosen: chosen.backgroundColor, list: list.backgroundColor, side: arrow.borderLeftColor, point: arrow.borderTopColor };
    });
    check(look.chosen !== look.list, "the chosen entry stands out from the list", look);
    check(look.side === "rgba(0, 0, 0, 0)" && look.point !== look.side, "the arrows stay triangles", look);
    await screenshot(w, w, { path: path.join(shots, "forced-colours.png") }, SCALE);
    await w.close();
  }
  console.log(`screenshots in ${shots}`);
}

// ----- served ---------------------------------------------------------------------

// A web server on 127.0.0.1 for the page's folder, which records the paths
// asked for into ASKED.
async function serve(asked) {
  const http = require("http");
  const root = path.dirname(path.resolve(pagePath));
  const types = { ".html": "text/html", ".js": "text/javascript", ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png" };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/\/$/, "/index.html");
    asked.push(name);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" }).end(fs.readFileSync(file));
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return server;
}

async function served(browser) {
  const asked = [];
  const server = await serve(asked);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  try {
    const page = await open(browser, "de-DE", url);
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null);
    const cdp = await page.createCDPSession();
    const manifest = await cdp.send("Page.getAppManifest");
    same(manifest.errors, [], "the manifest reads without errors");
    check(/"name": "Ostavel"/.test(manifest.data), "the manifest names the app", manifest.data);
    const app = JSON.parse(manifest.data);
    check(typeof app.id === "string" && app.id !== "", "the manifest gives the app an id", app.id);
    const maskable = (app.icons ?? []).filter((i) => (i.purpose ?? "").split(" ").includes("maskable"));
    check(maskable.some((i) => i.sizes === "512x512"), "and a maskable icon of 512 x 512", app.icons);
    const installable = await cdp.send("Page.getInstallabilityErrors");
    same(installable.installabilityErrors.map((e) => e.errorId), [], "the browser can install it as an app");
    same([...new Set(asked)].sort(), ["/index.html", "/ostavel-192.png", "/ostavel-512.png", "/ostavel-maskable.png", "/ostavel.svg", "/ostavel.webmanifest", "/sw.js"], "it asks its own site for its own files only");
    await page.close();
  } finally {
    await new Promise((r) => server.close(r));
    server.closeAllConnections?.();
  }
  // The server is gone: the service worker answers.
  const again = await open(browser, "de-DE", url);
  await into(again, "Anlagebetrag");
  await again.keyboard.type("500");
  await pick(again, "monatlich");
  await again.click("#btn_berechnen");
  same([await text(again, "Zinsertrag"), await text(again, "EffZinssatz")], ["5,02", "1,00"], "offline, from the service worker's cache, it calculates");
  const foreign = requests.filter((u) => !u.startsWith("data:") && !u.startsWith(new URL(url).origin + "/"));
  same(foreign, [], "no request to any other site");
}

// ----- lighthouse -------------------------------------------------------------------

// What a web auditor sees: Lighthouse's mobile preset (its default: a phone
// 412 px wide, touch, a slow network and processor simulated) on the page
// served from 127.0.0.1, in chromium. Accessibility and best practices at
// 100, and no pass/fail audit failing but robots.txt, which is the host's;
// the performance score and its measures printed, not checked: they follow
// the machine's load.
async function lighthouse() {
  let cli;
  try {
    cli = path.join(path.dirname(require.resolve("lighthouse/package.json")), "cli", "index.js");
  } catch (e) {
    skip("the node module lighthouse is missing (npm ci in tests/web)");
  }
  const { execFile } = require("child_process");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-lighthouse-"));
  const server = await serve([]);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  let report;
  try {
    const out = path.join(dir, "report.json");
    const flags = "--headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking --disable-component-update";
    const run = await new Promise((resolve) =>
      execFile(process.execPath, [cli, url, "--output=json", `--output-path=${out}`, `--chrome-flags=${flags}`, "--quiet"],
        { env: { ...process.env, CHROME_PATH: chromium, TMPDIR: dir }, timeout: 600000 * SCALE, maxBuffer: 1 << 24 },
        (error, stdout, stderr) => resolve({ error, stderr })));
    check(!run.error, "lighthouse ran", run.error && `${run.error.message} ${run.stderr}`);
    if (run.error) return;
    report = JSON.parse(fs.readFileSync(out, "utf8"));
  } finally {
    await new Promise((r) => server.close(r));
    server.closeAllConnections?.();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`lighthouse ${report.lighthouseVersion}, ${report.configSettings.formFactor} preset, ${report.environment.hostUserAgent}`);
  same(report.configSettings.formFactor, "mobile", "the mobile preset");
  same(report.runtimeError ?? null, null, "no error of the run");
  const score = (id) => report.categories[id].score;
  const failing = (id) =>
    report.categories[id].auditRefs.map((r) => report.audits[r.id]).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== "informative" && a.scoreDisplayMode !== "manual")
      .map((a) => `${a.id}: ${a.title}${a.displayValue ? ` (${a.displayValue})` : ""}`);
  for (const id of ["accessibility", "best-practices"]) check(score(id) === 1, `${id} scores 100`, { score: score(id), failing: failing(id) });
  // A host's robots.txt is not the page's.
  const host = new Set(["robots-txt"]);
  const failed = Object.values(report.audits).filter((a) => a.scoreDisplayMode === "binary" && a.score === 0);
  same(failed.filter((a) => !host.has(a.id)).map((a) => `${a.id}: ${a.title}`), [], "no pass/fail audit fails, robots.txt aside");
  for (const a of failed.filter((a) => host.has(a.id))) console.log(`  the host's: ${a.id}: ${a.title}`);
  const metric = (id) => report.audits[id]?.displayValue ?? "?";
  console.log(`performance ${Math.round(score("performance") * 100)}: first contentful paint ${metric("first-contentful-paint")},` +
    ` largest ${metric("largest-contentful-paint")}, speed index ${metric("speed-index")}, total blocking time ${metric("total-blocking-time")},` +
    ` layout shift ${metric("cumulative-layout-shift")}`);
  for (const line of failing("performance")) console.log(`  performance: ${line}`);
  for (const id of ["seo"]) console.log(`${id} ${Math.round(score(id) * 100)}${failing(id).length ? `: ${failing(id).join("; ")}` : ""}`);
  // Audits this Lighthouse could not run against this chromium are reported,
  // as neither passed nor failed.
  for (const a of Object.values(report.audits).filter((a) => a.scoreDisplayMode === "error")) {
    console.log(`  not run: ${a.id}: ${a.errorMessage}`);
  }
}

// ----- main -------------------------------------------------------------------------

(async () => {
  const tests = { behaviour, a11y, geometry, served, startup, screens, lighthouse };
  if (!tests[mode] || !pagePath || !uiPath) {
    console.error("usage: browser.test.js behaviour|a11y|geometry|served|startup|screens|lighthouse PAGE UI");
    process.exit(2);
  }
  if ((firefox || webkit) && mode !== "behaviour") skip(`the ${mode} tests run in chromium only`);
  const browser = mode === "startup" || mode === "lighthouse" ? null : await launch();
  try {
    await tests[mode](browser);
  } catch (e) {
    check(false, "the test ran to its end", e.stack);
  } finally {
    for (const b of [browser, ...Object.values(otherBrowsers)]) {
      if (!b) continue;
      await b.close();
      fs.rmSync(b.profile, { recursive: true, force: true });
    }
  }
  console.log(failures === 0 ? "all passed" : `${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
})();
