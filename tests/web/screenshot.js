// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A screenshot in headless chromium that cannot hang a test.
//
// Chromium captures a screenshot from the next frame the page paints. A tab
// in the background paints none, and now and then a page that has gone
// still paints none either: the capture then waits until the protocol's
// own timeout ends the whole test (seen once, on a busy machine, after the
// plan's long table). So the page is brought to the front first, and a
// capture that has not answered within a generous bound is asked again,
// after a short screencast has made the page paint.
"use strict";

// A short screencast makes the page paint; a frame or the bound ends it.
// Its failure is no failure of the screenshot, which is asked again anyway.
async function wake(page, bound) {
  let timer;
  const cdp = await page.createCDPSession().catch(() => null);
  if (!cdp) return;
  try {
    const frame = new Promise((resolve) => {
      cdp.once("Page.screencastFrame", ({ sessionId }) => {
        cdp.send("Page.screencastFrameAck", { sessionId }).catch(() => {});
        resolve();
      });
      timer = setTimeout(resolve, bound);
    });
    await cdp.send("Page.startScreencast", { format: "jpeg", quality: 10, everyNthFrame: 1 });
    await frame;
    await cdp.send("Page.stopScreencast");
  } catch {
    // asked again all the same
  } finally {
    clearTimeout(timer);
    await cdp.detach().catch(() => {});
  }
}

// target: the page itself or one of its elements; options as puppeteer's.
// scale: the tests' timeout scale.
async function screenshot(page, target, options = {}, scale = 1, tries = 3) {
  const bound = 60000 * scale;
  for (let attempt = 1; ; ++attempt) {
    await page.bringToFront();
    const shot = target.screenshot(options);
    let timer;
    const late = Symbol("late");
    const answer = await Promise.race([shot, new Promise((resolve) => (timer = setTimeout(resolve, bound, late)))])
      .finally(() => clearTimeout(timer));
    if (answer !== late) return answer;
    // The first capture stays asked; its eventual rejection is expected.
    shot.catch(() => {});
    if (attempt === tries) throw new Error(`no screenshot after ${tries} tries of ${bound / 1000} s each`);
    console.log(`  (no screenshot within ${bound / 1000} s; the page made to paint and asked again)`);
    await wake(page, 10000 * scale);
  }
}

module.exports = { screenshot };
