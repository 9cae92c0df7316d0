// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The section "Zinsverlauf" below the window: the plan of the last result as
// a chart and a table, saved as CSV or copied on request. It shows the texts
// of the plan exactly as the core writes them (ostavel_plan: a header line
// and one TAB-separated line a row); the numbers it reads back from them
// only place the chart's lines.
//
// The window keeps its own Tab order, wrapping round inside it. The section
// is a landmark of its own; F8, the key that opens the plan beside the
// desktop window, moves the focus from the window into it and back, and Tab
// goes round inside it as it does inside the window.
"use strict";
const OstavelPlan = (() => {
  const $ = (id) => document.getElementById(id);
  const SVG = "http://www.w3.org/2000/svg";
  // The plan on show: { text, separator, rows, unit (the capital axis's),
  // longest (the row of each column's longest text), drawnAt (the width its
  // chart was drawn at) }.
  let shown = null;
  let revoke = 0;

  // ----- From the core ---------------------------------------------------------

  // The plan of the four entry texts as the calculate command reads them,
  // with the separator as a code point; "" where the command computes nothing.
  function ask(core, texts, separator) {
    const args = texts.map((t) => {
      const size = core.lengthBytesUTF8(t) + 1;
      const copy = core._malloc(size);
      core.stringToUTF8(t, copy, size);
      return copy;
    });
    try {
      return core.UTF8ToString(core._ostavel_plan(...args, separator));
    } finally {
      for (const a of args) core._free(a);
    }
  }

  // ----- Numbers for the chart's axes ------------------------------------------

  // A plan amount's text as a number: its separator read as the point.
  const value = (text, separator) => Number(text.replace(separator, "."));

  // A tick's text: the separator in force, thousands set apart by a narrow
  // space (which reads the same beside a point or a comma), and as many
  // decimals as the step between ticks needs.
  function tickText(v, decimals, separator) {
    const [whole, part] = Math.abs(v).toFixed(decimals).split(".");
    const grouped = whole.replace(/\B(?=(\d{3})+(?!\d))/g, "\u202f");
    return (v < 0 ? "\u2212" : "") + grouped + (part ? separator + part : "");
  }

  // Steps of 1, 2 or 5 times a power of ten and at least `least`, about
  // `count` of them from low to high, and a finer step where that leaves
  // fewer than two; steps below 1 with the decimals they need, at least the
  // cents where `cents` is set.
  function ticks(low, high, count, least, cents) {
    const rough = (high - low) / count;
    const power = 10 ** Math.floor(Math.log10(rough));
    const steps = [1, 2, 5, 10].map((m) => Math.max(least, m * power));
    let at = steps.findIndex((s) => s >= rough);
    if (at < 0) at = steps.length - 1;
    let step, list;
    for (;; --at) {
      step = steps[at];
      list = [];
      for (let k = Math.ceil(low / step - 1e-9); k * step <= high + step * 1e-9; ++k) list.push(k * step);
      if (list.length >= 2 || at === 0 || steps[at - 1] === step) break;
    }
    const needed = Math.min(20, Math.max(0, Math.ceil(-Math.log10(step) - 1e-9)));
    const decimals = step >= 1 ? 0 : cents ? Math.max(2, needed) : needed;
    return { list, decimals, step };
  }

  // ----- The chart ---------------------------------------------------------------

  // The capital axis's unit of the plan the core made last, chosen by the
  // core on its exact amounts (as the desktop window's chart has it):
  // { factor, name }.
  function unitOf(core) {
    const [power, name] = core.UTF8ToString(core._ostavel_axis_unit()).split("\t");
    return { factor: 10 ** Number(power), name };
  }

  function element(name, attributes, text) {
    const e = document.createElementNS(SVG, name);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The capital over the days as steps: flat through each period, up at
  // its end by what it credits. Drawn at the width the page gives it, so
  // that its texts keep their size on a phone.
  function drawChart() {
    const svg = $("plan-chart");
    svg.replaceChildren();
    if (!shown) return;
    const { rows, separator } = shown;
    shown.drawnAt = svg.parentElement.clientWidth;
    const width = Math.max(200, Math.round(shown.drawnAt));
    const height = Math.round(Math.min(300, Math.max(200, width * 0.5)));
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.setAttribute("width", width);
    svg.setAttribute("height", height);
    const font = 12;
    const lastDay = rows.at(-1).day;
    // The amounts in the axis's unit.
    const { unit } = shown;
    const scaled = (v) => v / unit.factor;
    const deposit = scaled(rows[0].capital - rows[0].sofar);
    const top = scaled(rows.at(-1).capital);
    // The deposit at the bottom and room above the last capital; a plan
    // that adds less than a cent still gets a cent's height.
    const cent = scaled(0.01);
    const span = Math.max(top - deposit, cent);
    const y = ticks(deposit, deposit + span * 1.05, height < 250 ? 4 : 5, cent, unit.factor === 1);
    const low = Math.min(deposit, y.list[0] ?? deposit);
    const high = Math.max(deposit + span * 1.05, y.list.at(-1) ?? top);
    const yTexts = y.list.map((v) => tickText(v, y.decimals, separator));
    const left = 10 + Math.ceil(Math.max(...yTexts.map((t) => t.length)) * font * 0.6);
    // Room on the right for half the widest day's text, centred on its tick.
    const right = Math.max(14, Math.ceil((tickText(lastDay, 0, separator).length * font * 0.6) / 2) + 4);
    const upper = 24;
    const lower = 44;
    const plotWidth = width - left - right;
    const plotHeight = height - upper - lower;
    const px = (day) => left + (day / lastDay) * plotWidth;
    const py = (v) => upper + (1 - (v - low) / (high - low)) * plotHeight;
    const r = (n) => Math.round(n * 10) / 10;

    const grid = element("g", { class: "grid" });
    const labels = element("g", { class: "labels" });
    y.list.forEach((v, k) => {
      grid.append(element("line", { x1: left, x2: width - right, y1: r(py(v)), y2: r(py(v)) }));
      labels.append(element("text", { x: left - 6, y: r(py(v)), "text-anchor": "end", "dominant-baseline": "middle" }, yTexts[k]));
    });
    const x = ticks(0, lastDay, Math.max(2, Math.min(6, Math.floor(plotWidth / 70))), 1, false);
    // The term's last day too, where the round days stop short of it and
    // its text has room beside the last of them: the axis shows where the
    // plan ends.
    const days = [...x.list];
    // (A digit is at most 0.6 of the font's size wide, the narrow space
    // between thousands a quarter.)
    const textWidth = (d) => [...tickText(d, 0, separator)].reduce((w, c) => w + (c === "\u202f" ? 0.25 : 0.6), 0) * font;
    if (days.at(-1) < lastDay && px(lastDay) - px(days.at(-1)) >= (textWidth(days.at(-1)) + textWidth(lastDay)) / 2 + 6) days.push(lastDay);
    for (const d of days) {
      grid.append(element("line", { x1: r(px(d)), x2: r(px(d)), y1: upper, y2: upper + plotHeight }));
      labels.append(element("text", { x: r(px(d)), y: upper + plotHeight + 16, "text-anchor": "middle" }, tickText(d, 0, separator)));
    }
    labels.append(element("text", { x: left + plotWidth / 2, y: height - 6, "text-anchor": "middle", class: "title" }, "Tag"));
    labels.append(element("text", { x: left, y: 14, "text-anchor": "start", class: "title" }, `Kapital in ${unit.name}`));

    // The deposit as the base line, named at its start: the capital grows by
    // the least there, so the steps leave the name room.
    const base = r(py(deposit));
    const baseLine = element("line", { class: "deposit", x1: left, x2: width - right, y1: base, y2: base });
    const baseName = element("text", { class: "deposit-name", x: left + 6, y: base - 5, "text-anchor": "start" }, "Anlagebetrag");

    let d = `M${left} ${base}`;
    const marks = element("g", { class: "marks" });
    const dots = plotWidth / rows.length >= 8;
    for (const row of rows) {
      const to = r(px(row.day));
      const level = r(py(scaled(row.capital)));
      d += `H${to}V${level}`;
      if (dots) marks.append(element("circle", { cx: to, cy: level, r: 3 }));
    }
    const steps = element("path", { class: "steps", d });
    const frame = element("path", { class: "axes", d: `M${left} ${upper}V${upper + plotHeight}H${width - right}` });
    svg.append(grid, baseLine, frame, steps, marks, labels, baseName);
  }

  // ----- The table -----------------------------------------------------------------

  const escape = (t) => t.replace(/&/g, "&amp;").replace(/</g, "&lt;");

  const row = (fields) =>
    `<tr><th scope="row">${escape(fields[0])}</th>` + fields.slice(1).map((f) => `<td>${escape(f)}</td>`).join("") + "</tr>";

  // The columns as wide as their widest texts, so that every text shows
  // whole and the table's fixed layout need not measure its rows. Where the
  // columns need more than the box's width, the box scrolls sideways.

  // The row of each column's longest text (the digits are all as wide).
  const widest = (lines) =>
    lines[0].map((_, k) => lines.reduce((w, f, i) => (f[k].length > lines[w][k].length ? i : w), 0));

  // The header, and one row of the longest texts in place of the rows, to
  // measure the columns on without laying out the plan's rows.
  function sampleTable(header, lines, longest) {
    $("plan-head").innerHTML = "<tr>" + header.map((h) => `<th scope="col">${escape(h)}</th>`).join("") + "</tr>";
    $("plan-body").innerHTML = row(longest.map((i, k) => lines[i][k]));
  }

  // Each column's width: its header's or its cell's text, whichever is
  // wider, and the cell's padding.
  function columnWidths(cell) {
    const range = document.createRange();
    const text = (c) => {
      range.selectNodeContents(c);
      return range.getBoundingClientRect().width;
    };
    return [...$("plan-head").rows[0].cells].map((head, k) => {
      const style = getComputedStyle(cell(k));
      const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
      return Math.ceil(Math.max(text(head), text(cell(k))) + padding) + 1;
    });
  }

  function setColumns(widths) {
    $("plan-table").querySelectorAll("col").forEach((col, k) => {
      if (col.style.width !== `${widths[k]}px`) col.style.width = `${widths[k]}px`;
    });
  }

  // The rows a box shows at first are in place at once, with the chart;
  // all the others follow in one piece after that frame. Laying out all
  // rows takes as long either way (on a slow machine well over 100 ms for
  // 1667 rows), but so the chart and the rows in view need not wait for it.
  // The table says it is busy until it is whole. Each piece is one string,
  // parsed at once: far quicker than a node at a time.
  const FIRST_ROWS = 40;
  // After the next frame (a page not shown paints no frames: at once).
  const later = (step) => {
    if (document.visibilityState !== "visible") setTimeout(step, 0);
    else requestAnimationFrame(() => setTimeout(step, 0));
  };
  let filling = 0; // the fill under way: a later fill or a clear ends it
  function fillTable(lines, widths) {
    const mine = ++filling;
    setColumns(widths);
    const body = $("plan-body");
    body.innerHTML = lines.slice(0, FIRST_ROWS).map(row).join("");
    const box = $("plan-table-box");
    if (lines.length <= FIRST_ROWS) {
      box.removeAttribute("aria-busy");
      return;
    }
    box.setAttribute("aria-busy", "true");
    later(() => {
      if (mine !== filling) return;
      body.insertAdjacentHTML("beforeend", lines.slice(FIRST_ROWS).map(row).join(""));
      box.removeAttribute("aria-busy");
    });
  }

  // The columns measured on the rows of the longest texts, once they are in.
  function measureAgain() {
    if (!shown) return;
    if ($("plan-table-box").hasAttribute("aria-busy")) later(measureAgain);
    else setColumns(columnWidths((k) => $("plan-body").rows[shown.longest[k]].cells[k]));
  }

  // ----- Show and clear ----------------------------------------------------------

  // Shows the plan's text (header line, one TAB-separated line a row) with
  // `separator`, the one character between the whole and the cents.
  function show(text, separator, unit) {
    const lines = text.split("\n").filter((l) => l !== "").map((l) => l.split("\t"));
    const [header, ...body] = lines;
    if (!header || body.length === 0) {
      clear();
      return;
    }
    const rows = body.map((f) => ({ day: Number(f[1]), sofar: value(f[3], separator), capital: value(f[4], separator) }));
    const longest = widest(body);
    shown = { text, separator, rows, unit, longest };
    // The last plan's rows go first: the page is laid out once here, without
    // them, for the chart's and the columns' widths, and then not before the
    // next frame lays out the new rows.
    sampleTable(header, body, longest);
    $("plan").hidden = false;
    const last = body.at(-1);
    const periods = body.length === 1 ? "1 Periode" : `${body.length} Perioden`;
    $("plan-table-caption").textContent = `Zinsverlauf nach Perioden (${periods})`;
    $("plan-chart-name").textContent =
      `Kapital nach ${last[1]} ${last[1] === "1" ? "Tag" : "Tagen"} und ${periods}: ${last[4]} EUR, Zinsen ${last[3]} EUR`;
    const widths = columnWidths((k) => $("plan-body").rows[0].cells[k]);
    $("plan-table-box").scrollTop = 0;
    drawChart();
    fillTable(body, widths);
    $("plan-said").textContent = "";
  }

  function clear() {
    shown = null;
    ++filling;
    $("plan-table-box").removeAttribute("aria-busy");
    $("plan").hidden = true;
    $("plan-head").replaceChildren();
    $("plan-body").replaceChildren();
    $("plan-chart").replaceChildren();
    $("plan-said").textContent = "";
  }

  // ----- Saving and copying ------------------------------------------------------

  // For spreadsheets set to German: fields between semicolons, the amounts
  // with the separator in force, lines ended by CR LF.
  const csv = (text) => text.replace(/\t/g, ";").replace(/\n/g, "\r\n");

  function save() {
    if (!shown) return;
    const url = URL.createObjectURL(new Blob([csv(shown.text)], { type: "text/csv;charset=utf-8" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = "Zinsverlauf.csv";
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // The browser reads the file after the click: let it go a good while later.
    clearTimeout(revoke);
    revoke = setTimeout(() => URL.revokeObjectURL(url), 60000);
    tell("Als Zinsverlauf.csv gespeichert.");
  }

  // The table as text, TAB between the fields, as spreadsheets paste it.
  async function copy() {
    if (!shown) return;
    const text = shown.text;
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      // No clipboard interface (a page served over plain HTTP): the copy
      // command, whose event takes the text.
      const put = (event) => {
        event.clipboardData.setData("text/plain", text);
        event.preventDefault();
      };
      document.addEventListener("copy", put, { once: true });
      const done = document.execCommand("copy");
      document.removeEventListener("copy", put);
      if (!done) {
        tell("Die Tabelle konnte nicht kopiert werden.");
        return;
      }
    }
    tell("Tabelle in die Zwischenablage kopiert.");
  }

  function tell(line) {
    const said = $("plan-said");
    said.textContent = "";
    setTimeout(() => (said.textContent = line), 100);
  }

  // ----- Keyboard ------------------------------------------------------------------

  const stops = () => [...$("plan").querySelectorAll("button, [tabindex='0']")];

  function wire() {
    const section = $("plan");
    $("plan-csv").addEventListener("click", save);
    $("plan-copy").addEventListener("click", copy);
    // Tab goes round inside the section, as it does inside the window; the
    // window's own handler does not see it.
    section.addEventListener("keydown", (e) => {
      if (e.key !== "Tab" || e.altKey || e.ctrlKey || e.metaKey) return;
      e.stopPropagation();
      const list = stops();
      const at = list.indexOf(document.activeElement);
      e.preventDefault();
      const next = at >= 0 ? (at + (e.shiftKey ? list.length - 1 : 1)) % list.length : e.shiftKey ? list.length - 1 : 0;
      list[next].focus();
    });
    // F8: from the window into the section, and back to where the focus
    // was in the window.
    let back = null;
    document.addEventListener("keydown", (e) => {
      if (e.key !== "F8" || e.altKey || e.ctrlKey || e.metaKey || $("box").open) return;
      if (section.hidden) return;
      e.preventDefault();
      if (section.contains(document.activeElement)) {
        const to = back && back.isConnected ? back : $("Form1").querySelector("[tabindex='0']");
        to.focus();
        if (to instanceof HTMLInputElement) to.select();
      } else {
        back = document.activeElement !== document.body ? document.activeElement : null;
        $("plan-caption").focus();
      }
    });
    // A new width: the chart drawn to it, and the columns measured again
    // where the page's width changes the table's font or padding.
    new ResizeObserver(() => {
      if (!shown || $("plan-chart").parentElement.clientWidth === shown.drawnAt) return;
      drawChart();
      measureAgain();
    }).observe($("plan-chart").parentElement);
  }
  wire();

  // The plan of a new result (the entries' texts as the command read them),
  // made and shown once the window's results are on the screen: the window
  // answers first. A later result or a clear in between takes its place.
  let generation = 0;
  function follow(core, texts, separator) {
    const mine = ++generation;
    let ran = false;
    const run = () => {
      if (ran || mine !== generation) return;
      ran = true;
      const text = ask(core, texts, separator);
      show(text, String.fromCodePoint(separator), unitOf(core));
    };
    requestAnimationFrame(() => setTimeout(run, 0));
    // A page that is not shown paints no frames.
    setTimeout(run, document.visibilityState === "visible" ? 250 : 0);
  }

  function clearNow() {
    ++generation;
    clear();
  }

  return { follow, show, clear: clearNow };
})();
