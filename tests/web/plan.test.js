// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The section "Zinsverlauf" below the page's window, in headless chromium:
//
//   node plan.test.js PAGE CLI
//
// CLI is an ostavel-calc that prints the plan (--plan): the native one, or
// the WebAssembly one for node (a .js file, run by this node). Checked: the
// section after a result, replaced by the next, cleared after a warning and
// after the overflow box; the table's texts against the CLI's plan, with the
// comma and with the point; the CSV file's bytes and the clipboard's text;
// the keyboard (Tab round the window as before, F8 into the section and
// back, Tab round the section); axe-core with the section open and the
// table's structure for a screen reader; the chart drawn at 1 and 1667
// periods and every text of the table whole in its column, at scale 1 and 2
// and on a phone's width (screenshots into OSTAVEL_SCREENSHOTS, else beside
// the page in plan-screens/). The time from the click to the frames that
// painted chart and table for 1667 rows is printed, not checked.
// OSTAVEL_PLAN_PARTS=follows,tables,keyboard,accessible,files,charts (any of
// them) runs only those parts. Waits are bounded, scaled by OSTAVEL_TEST_TIMEOUT_SCALE.
// Exits 77 when chromium or the node modules are missing.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { screenshot } = require("./screenshot.js");

const [pagePath, cliPath] = process.argv.slice(2);
const SCALE = Number(process.env.OSTAVEL_TEST_TIMEOUT_SCALE) || 1;
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
if (!pagePath || !cliPath) {
  console.error("usage: plan.test.js PAGE CLI");
  process.exit(2);
}
if (!fs.existsSync(chromium)) skip(`${chromium} missing (Debian package chromium)`);
let puppeteer;
let axeSource;
try {
  puppeteer = require("puppeteer-core");
  axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
} catch (e) {
  skip("the node modules puppeteer-core and axe-core are missing (npm ci in tests/web)");
}

function skip(why) {
  console.log(`SKIP: ${why}`);
  process.exit(77);
}

let failures = 0;
function check(ok, what, detail) {
  if (ok) console.log(`  ok: ${what}`);
  else {
    failures += 1;
    console.log(`  FAIL: ${what}${detail === undefined ? "" : `: ${JSON.stringify(detail)}`}`);
  }
}
const same = (actual, expected, what) => check(JSON.stringify(actual) === JSON.stringify(expected), what, { actual, expected });

// ----- The plan as ostavel-calc prints it ------------------------------------

function cliPlan(separator, [amount, days, rate, interval]) {
  const command = cliPath.endsWith(".js") ? process.execPath : cliPath;
  const args = [...(cliPath.endsWith(".js") ? [cliPath] : []), "--plan", `--separator=${separator}`, amount, days, rate, interval];
  const run = childProcess.spawnSync(command, args, { encoding: "utf8" });
  if (run.status !== 0) check(false, `ostavel-calc ${args.join(" ")} runs`, [run.status, run.stderr]);
  return run.stdout;
}

// ----- The browser ------------------------------------------------------------

let profile;
async function launch() {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-chromium-"));
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    protocolTimeout: 300000 * SCALE,
    args: ["--no-sandbox", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--force-device-scale-factor=1", "--autoplay-policy=no-user-gesture-required"],
  });
}

async function open(browser, { language = "de-DE", width = 800, height = 600, scale = 1, phone = false, before = null } = {}) {
  const page = await browser.newPage();
  page.setDefaultTimeout(120000 * SCALE);
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: phone, hasTouch: phone });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setUserAgentOverride", { userAgent: await browser.userAgent(), acceptLanguage: language });
  page.on("pageerror", (e) => check(false, "no error in the page's script", e.message));
  await page.evaluateOnNewDocument(() => {
    // From each click on "Berechnen": each frame that paints the section
    // with the new plan's rows, as the time from the click to when that
    // frame has been laid out and painted (a task queued from a frame's
    // callback runs after it), and the rows it painted. Until the frame
    // with the rows planShown waits for, a later click or a minute.
    document.addEventListener("click", (e) => {
      if (e.target.id !== "btn_berechnen") return;
      const clicked = performance.now();
      const click = (window.__clicks = (window.__clicks ?? 0) + 1);
      const frames = (window.__frames = []);
      window.__rows = undefined;
      // The plan shown before the click, if any: its first row goes.
      const before = document.getElementById("plan-body").rows[0];
      const frame = () => {
        if (window.__clicks !== click) return;
        const body = document.getElementById("plan-body");
        const first = body.rows[0];
        let whole = false;
        if (!document.getElementById("plan").hidden && first !== undefined && first !== before) {
          const rows = body.rows.length;
          setTimeout(() => frames.push({ rows, painted: performance.now() - clicked }), 0);
          whole = rows === window.__rows;
        }
        if (!whole && performance.now() - clicked < 60000) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }, true);
  });
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto("file://" + path.resolve(pagePath));
  await page.waitForFunction(() => "ready" in document.documentElement.dataset);
  await page.bringToFront();
  return page;
}

const active = (page) => page.evaluate(() => document.activeElement.id.replace(/-field$/, ""));
const shown = (page) => page.$eval("#plan", (s) => !s.hidden);
const boxOpen = (page) => page.evaluate(() => document.getElementById("box").open);

// The four entries set as a program would (the window's own tests type
// them), the interval chosen by its first letter, and "Berechnen" clicked.
async function calculate(page, [amount, days, rate, interval]) {
  await page.evaluate(
    (a, d, r) => {
      for (const [name, v] of [["Anlagebetrag", a], ["Anlagedauer", d], ["Zinssatz", r]]) {
        document.getElementById(name + "-field").value = v;
        document.getElementById(name + "-field").dispatchEvent(new Event("input"));
      }
    },
    amount,
    days,
    rate,
  );
  await page.focus("#Zinsverrechnung-field");
  await page.keyboard.press("Home");
  const steps = ["monatlich", "vierteljährlich", "halbjährlich", "jährlich"].indexOf(interval);
  for (let k = 0; k < steps; ++k) await page.keyboard.press("ArrowDown");
  await page.click("#btn_berechnen");
}

// Until the section shows the whole plan of `rows` rows, drawn and painted;
// the milliseconds from the click to the frames that painted its first rows
// and all of them.
async function planShown(page, rows) {
  await page.evaluate((n) => (window.__rows = n), rows);
  await page.waitForFunction(
    (n) => !document.getElementById("plan").hidden && document.getElementById("plan-body").rows.length === n &&
      document.querySelector("#plan-chart .steps") !== null && window.__frames?.some((f) => f.rows === n),
    {},
    rows,
  );
  return page.evaluate((n) => ({ first: window.__frames[0].painted, whole: window.__frames.find((f) => f.rows === n).painted }), rows);
}

// The table as text: header cells, then each row's cells, TAB between the
// cells and a line end after each row, as ostavel-calc prints the plan.
const tableText = (page) =>
  page.$eval("#plan-table", (t) => [...t.tHead.rows, ...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent).join("\t") + "\n").join(""));

// ----- The cases ---------------------------------------------------------------------

// amount, days, rate, interval as typed with the comma; rows in the plan.
const CASES = [
  [["500", "360", "1", "monatlich"], 12],
  [["500", "45", "2", "monatlich"], 2], // one whole period and a part
  [["100", "1", "3", "jährlich"], 1], // shorter than one period
  [["280", "160", "6", "halbjährlich"], 1],
  [["250", "100", "3,3", "vierteljährlich"], 2],
  [["750", "4110", "6", "monatlich"], 137],
  [["200", "50000", "5", "halbjährlich"], 278],
  [["1000", "50000", "5", "monatlich"], 1667], // the longest plan
];
const LONGEST = CASES.at(-1)[0];
const ONE = CASES[2][0];
// Amounts of up to 18 digits, wider than a phone's box holds.
const WIDE = [["1e15", "50000", "5", "jährlich"], 139];

async function tables(browser) {
  console.log("the table against ostavel-calc --plan, with the comma");
  const page = await open(browser);
  same(await shown(page), false, "no section before the first result");
  for (const [entries, rows] of CASES) {
    await calculate(page, entries);
    await planShown(page, rows);
    same(await tableText(page), cliPlan(",", entries), `${entries.join(" ")}: ${rows} rows as ostavel-calc prints them`);
  }
  // The last case's figures: the last row holds the window's interest.
  const last = await page.$eval("#plan-body", (b) => [...b.rows].at(-1).cells[3].textContent);
  same(last, await page.$eval("#Zinsertrag-field", (f) => f.value), "the last row's interest so far is the window's Zinsertrag");
  await page.close();

  console.log("with the point, as an English browser writes numbers");
  const english = await open(browser, { language: "en-US" });
  for (const [entries, rows] of [CASES[0], CASES[4]]) {
    const typed = entries.map((t) => t.replace(",", "."));
    await calculate(english, typed);
    await planShown(english, rows);
    const table = await tableText(english);
    check(/\t\d+\.\d\d\n/.test(table) && !/,/.test(table), `${typed.join(" ")}: the amounts with the point`, table.slice(0, 200));
    same(table, cliPlan(".", typed), `${typed.join(" ")}: the plan with the point, as ostavel-calc prints it`);
  }
  const ticks = await english.$$eval("#plan-chart .labels text", (ts) => ts.map((t) => t.textContent));
  check(ticks.some((t) => /\d\.\d/.test(t)) && !ticks.some((t) => /\d,\d/.test(t)), "the chart's amounts with the point", ticks);
  await english.close();
}

// The capital axis's unit: euros below ten million, then a thousand's power
// in words, past those a power of ten; its tick texts stay short.
async function units(browser) {
  console.log("the capital axis's unit and its short texts");
  const page = await open(browser, { width: 360, height: 640, phone: true });
  for (const [entries, rows, title] of [
    [["9999000", "30", "0,01", "monatlich"], 1, "Kapital in EUR"], // just below ten million at the end
    [["10000000", "30", "0,01", "monatlich"], 1, "Kapital in Mio. EUR"],
    [WIDE[0], WIDE[1], "Kapital in Brd. EUR"],
    [["1E300", "5000", "90", "monatlich"], 167, "Kapital in 10\u00b3\u2070\u00b3 EUR"], // 1,72E305
  ]) {
    await calculate(page, entries);
    await planShown(page, rows);
    const axis = await page.$$eval("#plan-chart .labels text", (ts) => ts.map((t) => [t.textContent, t.getAttribute("text-anchor")]));
    same(axis.find(([t]) => t.startsWith("Kapital")), [title, "start"], `${entries.join(" ")}: the axis's title`);
    const amounts = axis.filter(([, anchor]) => anchor === "end").map(([t]) => t);
    check(amounts.length >= 2 && amounts.every((t) => t.length <= 12), `${entries.join(" ")}: two or more amounts on the axis, none longer than 12 characters`, amounts);
    // On a phone's width too the day axis ends with the term's last day.
    const days = axis.filter(([t, anchor]) => anchor === "middle" && t !== "Tag").map(([t]) => t);
    same(days.at(-1), entries[1].replace(/\B(?=(\d{3})+(?!\d))/g, "\u202f"), `${entries.join(" ")}: the day axis ends with the last day`);
  }
  await page.close();
}

async function follows(browser) {
  console.log("the section follows the window");
  const page = await open(browser);
  await calculate(page, CASES[0][0]);
  await planShown(page, 12);
  same(await page.$eval("#plan-caption", (h) => h.textContent), "Zinsverlauf", "after a result: the section Zinsverlauf");
  const below = await page.evaluate(() => {
    const w = document.getElementById("Form1").getBoundingClientRect();
    const s = document.getElementById("plan").getBoundingClientRect();
    return s.top >= w.bottom && !document.getElementById("Form1").contains(document.getElementById("plan"));
  });
  same(below, true, "below the window and outside it");
  await calculate(page, CASES[1][0]);
  await planShown(page, 2);
  same(await page.$eval("#plan-table-caption", (c) => c.textContent), "Zinsverlauf nach Perioden (2 Perioden)", "a new result replaces the plan");

  // A refused entry: the section goes with the box.
  await calculate(page, ["0,5", "360", "1", "monatlich"]);
  await page.waitForFunction(() => document.getElementById("box").open);
  same([await shown(page), await page.$eval("#plan-body", (b) => b.rows.length)], [false, 0], "a warning clears the section");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("box").open);
  same(await shown(page), false, "and it stays cleared after the box");

  await calculate(page, CASES[0][0]);
  await planShown(page, 12);
  await calculate(page, ["1e308", "50000", "90", "monatlich"]);
  await page.waitForFunction(() => document.getElementById("box").open);
  same([await page.$eval("#box-message", (m) => m.textContent), await shown(page)], ["Gleitkommaüberlauf.", false], "the overflow box clears the section");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("box").open);
  // A result after the box brings it back.
  await calculate(page, CASES[2][0]);
  await planShown(page, 1);
  same(await page.$eval("#plan-table-caption", (c) => c.textContent), "Zinsverlauf nach Perioden (1 Periode)", "the next result shows its plan again");
  // "schliessen" ends the window, and the plan with it.
  await page.click("#btn_ende");
  const ended = page.isClosed() || (await page.evaluate(() => !document.getElementById("Form1") && document.getElementById("plan").hidden));
  check(ended, "schliessen: the window ended, and the section with it");
  if (!page.isClosed()) await page.close();
}

async function keyboard(browser) {
  console.log("the keyboard: the window's Tab order kept, F8 into the section and back");
  const page = await open(browser);
  await calculate(page, CASES[0][0]);
  await planShown(page, 12);
  const order = ["Anlagebetrag", "Anlagedauer", "Zinssatz", "Zinsverrechnung", "btn_berechnen", "EffZinssatz", "Zinsertrag", "btn_ende"];
  await page.focus("#Anlagebetrag-field");
  const seen = [await active(page)];
  for (let k = 0; k < 8; ++k) {
    await page.keyboard.press("Tab");
    seen.push(await active(page));
  }
  same(seen, [...order, order[0]], "with the section open, Tab goes round the window as before");

  await page.focus("#btn_berechnen");
  await page.keyboard.press("F8");
  same(await active(page), "plan-caption", "F8 from the window: the section's heading");
  const inside = [];
  for (let k = 0; k < 4; ++k) {
    await page.keyboard.press("Tab");
    inside.push(await active(page));
  }
  same(inside, ["plan-csv", "plan-copy", "plan-table-box", "plan-csv"], "Tab goes round inside the section");
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  same(await active(page), "plan-table-box", "Shift+Tab the other way round");
  // The table scrolls from the keyboard.
  await page.keyboard.press("End");
  await page.waitForFunction(() => document.getElementById("plan-table-box").scrollTop > 0 || document.getElementById("plan-table-box").scrollHeight <= document.getElementById("plan-table-box").clientHeight);
  await page.keyboard.press("F8");
  same(await active(page), "btn_berechnen", "F8 in the section: back to where the focus was in the window");

  // Nothing to reach without a plan, and nothing past an open box.
  await calculate(page, ["0,5", "360", "1", "monatlich"]);
  await page.waitForFunction(() => document.getElementById("box").open);
  await page.keyboard.press("F8");
  same(await active(page), "box-ok", "F8 with the box open: the focus stays on OK");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("box").open && document.activeElement.id === "Anlagebetrag-field");
  await page.keyboard.press("F8");
  same(await active(page), "Anlagebetrag", "F8 without a plan: the focus stays in the window");
  await page.close();
}

async function accessible(browser) {
  console.log("axe-core and a screen reader's view, with the section open");
  const page = await open(browser);
  await calculate(page, CASES[5][0]);
  await planShown(page, 137);
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
  same(results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`), [], "axe-core: no violations with the section open");

  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const role = (n) => n.role?.value;
  const name = (n) => n.name?.value;
  const region = nodes.find((n) => role(n) === "region" && name(n) === "Zinsverlauf");
  check(region !== undefined, "a region landmark named Zinsverlauf");
  const table = nodes.find((n) => role(n) === "table");
  same(name(table), "Zinsverlauf nach Perioden (137 Perioden)", "the table named by its caption");
  same(nodes.filter((n) => role(n) === "columnheader").map(name), ["Periode", "Tag", "Zinsgutschrift", "Zinsen bisher", "Kapital"], "five column headers");
  same(nodes.filter((n) => role(n) === "rowheader").length, 137, "each row headed by its period");
  same(nodes.filter((n) => role(n) === "row").length, 138, "a row for the header and each period");
  const chart = nodes.find((n) => role(n) === "image" && /^Kapital/.test(name(n) ?? ""));
  check(/^Kapital nach 4110 Tagen und 137 Perioden: \d+,\d\d EUR, Zinsen 735,29 EUR$/.test(name(chart) ?? ""), "the chart: an image named by what it shows", name(chart));
  const keys = await page.$eval("#plan-caption", (h) => h.getAttribute("aria-keyshortcuts"));
  same(keys, "F8", "the heading names its key");
  await page.close();
}

async function files(browser) {
  console.log("the CSV file and the clipboard");
  const page = await open(browser);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "ostavel-download-"));
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
  await cdp.send("Browser.grantPermissions", { permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] });
  const requests = [];
  page.on("request", (r) => requests.push(r.url()));
  for (const [entries, rows] of [CASES[1], CASES[7]]) {
    await calculate(page, entries);
    await planShown(page, rows);
    for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f));
    await page.click("#plan-csv");
    const file = path.join(dir, "Zinsverlauf.csv");
    await page.waitForFunction(() => document.getElementById("plan-said").textContent !== "");
    const deadline = Date.now() + 60000 * SCALE;
    while (!fs.existsSync(file) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    const bytes = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
    const cli = cliPlan(",", entries);
    const expected = Buffer.from(cli.replace(/\t/g, ";").replace(/\n/g, "\r\n"), "utf8");
    check(bytes.equals(expected), `${entries.join(" ")}: Zinsverlauf.csv holds the plan, ';' between fields, ',' in the amounts, CR LF`, bytes.subarray(0, 120).toString());
    same(bytes.subarray(0, 50).toString("latin1"), "Periode;Tag;Zinsgutschrift;Zinsen bisher;Kapital\r\n", "its first line, byte for byte");

    await page.click("#plan-copy");
    await page.waitForFunction(() => /kopiert/.test(document.getElementById("plan-said").textContent));
    same(await page.evaluate(() => navigator.clipboard.readText()), cli, `${entries.join(" ")}: the clipboard holds the table, TAB between fields`);
  }
  fs.rmSync(dir, { recursive: true, force: true });
  same(requests.filter((u) => u.startsWith("http")), [], "nothing sent anywhere");

  // Where the page has no clipboard interface (served over plain HTTP), the
  // copy command copies the same text.
  const plain = await open(browser, { before: () => Object.defineProperty(Navigator.prototype, "clipboard", { get: () => undefined }) });
  await calculate(plain, CASES[4][0]);
  await plain.waitForFunction(() => document.getElementById("plan-body").rows.length === 2);
  await plain.click("#plan-copy");
  await plain.waitForFunction(() => document.getElementById("plan-said").textContent !== "");
  same(await plain.$eval("#plan-said", (e) => e.textContent), "Tabelle in die Zwischenablage kopiert.", "without the clipboard interface: copied all the same");
  const copied = await tableText(plain);
  await plain.close();
  await page.bringToFront();
  same(await page.evaluate(() => navigator.clipboard.readText()), copied, "the clipboard holds the table");
  await page.close();
}

// ----- The chart -----------------------------------------------------------------------

// The chart's own pixels from a screenshot: columns and rows where the
// steps' colour (#005a9e) shows, read in a blank page.
async function stepPixels(browser, page, png) {
  const blank = await browser.newPage();
  const seen = await blank.evaluate(async (data) => {
    const image = new Image();
    image.src = "data:image/png;base64," + data;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data: px } = context.getImageData(0, 0, image.width, image.height);
    const columns = new Set();
    let top = Infinity;
    let bottom = -Infinity;
    for (let y = 0; y < image.height; ++y)
      for (let x = 0; x < image.width; ++x) {
        const k = 4 * (y * image.width + x);
        if (Math.abs(px[k] - 0) < 40 && Math.abs(px[k + 1] - 90) < 40 && Math.abs(px[k + 2] - 158) < 40) {
          columns.add(x);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y);
        }
      }
    return { width: image.width, height: image.height, columns: columns.size, top, bottom };
  }, png);
  await blank.close();
  // Closing a tab brings some other one to the front, not always the one
  // it was opened from; headless chromium paints no frame for a tab in the
  // background, and a screenshot of it waits for one without end.
  await page.bringToFront();
  return seen;
}

// The table's cells whose text does not fit them (shown cut or running
// into the next cell).
const cutTexts = (page) =>
  page.$$eval("#plan-table th, #plan-table td", (cells) => cells.filter((c) => c.scrollWidth > c.clientWidth).map((c) => c.textContent).slice(0, 5));

async function charts(browser) {
  console.log("the chart at 1 and 1667 periods, at scale 1 and 2 and on a phone");
  const shots = process.env.OSTAVEL_SCREENSHOTS || path.join(path.dirname(path.resolve(pagePath)), "plan-screens");
  fs.mkdirSync(shots, { recursive: true });
  const screens = [
    ["scale-1", { scale: 1 }],
    ["scale-2", { scale: 2 }],
    ["phone-360", { width: 360, height: 640, scale: 2, phone: true }],
  ];
  for (const [label, how] of screens) {
    const page = await open(browser, how);
    for (const [entries, rows] of [[ONE, 1], [LONGEST, 1667]]) {
      await calculate(page, entries);
      const ms = [await planShown(page, rows)];
      if (rows === 1667) {
        // Five clicks more, for a figure a busy machine disturbs less: the
        // least and the median of the six.
        for (let k = 0; k < 5; ++k) {
          await calculate(page, entries);
          ms.push(await planShown(page, rows));
        }
        const figure = (key) => {
          const sorted = ms.map((m) => m[key]).sort((a, b) => a - b);
          return `least ${sorted[0].toFixed(1)} ms, median ${((sorted[2] + sorted[3]) / 2).toFixed(1)} ms`;
        };
        console.log(`  ${label}: from the click to chart and table of 1667 rows (6 clicks): first rows and chart painted ${figure("first")}; whole table ${figure("whole")}`);
      }
      const chart = await page.$("#plan-chart");
      const png = await screenshot(page, chart, { encoding: "base64" }, SCALE);
      const seen = await stepPixels(browser, page, png);
      const plot = await page.$eval("#plan-chart", (s) => {
        const r = s.getBoundingClientRect();
        const axes = s.querySelector(".axes").getBBox();
        return { width: r.width, left: axes.x, right: axes.x + axes.width, height: axes.height };
      });
      const dpr = how.scale;
      check(seen.columns >= 0.9 * (plot.right - plot.left) * dpr, `${label}, ${rows} period(s): the steps drawn across the plot`, seen);
      check(seen.bottom - seen.top >= 0.5 * plot.height * dpr, `${label}, ${rows} period(s): and rising from the deposit`, seen);
      const fits = await page.evaluate(() => {
        const s = document.getElementById("plan").getBoundingClientRect();
        const c = document.getElementById("plan-chart").getBoundingClientRect();
        const texts = [...document.querySelectorAll("#plan-chart text")].map((t) => t.getBoundingClientRect());
        return c.right <= s.right + 0.5 && s.right <= innerWidth + 0.5 && texts.every((t) => t.left >= c.left - 0.5 && t.right <= c.right + 0.5);
      });
      same(fits, true, `${label}, ${rows} period(s): chart and its texts inside the section and the screen`);
      same(await cutTexts(page), [], `${label}, ${rows} period(s): every text of the table whole in its cell`);
      await page.evaluate(() => document.getElementById("plan").scrollIntoView());
      await screenshot(page, page, { path: path.join(shots, `plan-${label}-${rows}.png`), fullPage: true }, SCALE);
    }
    // The columns widen to long amounts; the box scrolls sideways where
    // they need more than its width, here on the phone alone.
    await calculate(page, WIDE[0]);
    await planShown(page, WIDE[1]);
    same(await cutTexts(page), [], `${label}, amounts of 18 digits: every text of the table whole in its cell`);
    const sideways = await page.$eval("#plan-table-box", (b) => b.scrollWidth > b.clientWidth);
    same(sideways, label === "phone-360", `${label}, amounts of 18 digits: the box scrolls sideways only where they need more than its width`);
    await page.evaluate(() => document.getElementById("plan-table-box").scrollIntoView());
    await screenshot(page, page, { path: path.join(shots, `plan-${label}-wide.png`), fullPage: true }, SCALE);
    await page.close();
  }
  // Across the phone's width the table's font and padding change: the
  // columns are measured again for the texts as they are then drawn (here
  // wider than the box, which gives them no room to spare).
  const page = await open(browser, { width: 400 });
  await calculate(page, WIDE[0]);
  await planShown(page, WIDE[1]);
  for (const width of [500, 400]) {
    await page.setViewport({ width, height: 600 });
    // The columns are measured again in a frame after the new width; on a
    // busy machine that frame may come late, so the check polls, with a bound.
    const until = Date.now() + 10000 * SCALE;
    let cut = await cutTexts(page);
    while (cut.length && Date.now() < until) {
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
      cut = await cutTexts(page);
    }
    same(cut, [], `the page made ${width} px wide with the plan shown: every text of the table whole in its cell`);
  }
  await page.close();
  console.log(`screenshots in ${shots}`);
}

// ----- main -------------------------------------------------------------------------------

(async () => {
  const browser = await launch();
  try {
    const only = process.env.OSTAVEL_PLAN_PARTS?.split(",");
    for (const part of [follows, tables, units, keyboard, accessible, files, charts]) if (!only || only.includes(part.name)) await part(browser);
  } catch (e) {
    check(false, "the test ran to its end", e.stack);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures === 0 ? "all passed" : `${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
})();
