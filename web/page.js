// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own small layer: what each control does when used, the steps of
// the calculate command played on the page (write a text, focus, the boxes,
// the beep), and the two buttons. The command itself, the order of its steps,
// and every rule about numbers and their texts, is the C++ core (OstavelCore).
// FORM, before this script, is what the form description says.
"use strict";
(() => {
  performance.mark("ostavel-script");
  const $ = (id) => document.getElementById(id);
  const field = (name) => $(name + "-field") || $(name);

  // The decimal separator of the browser's language, read again whenever the
  // browser says its languages changed. The first use of the browser's number
  // formats costs tens of milliseconds, so it is read once the window is up,
  // or earlier where the command asks for it.
  const readSeparator = () => {
    try {
      const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
      if (part && part.value) return part.value.codePointAt(0);
    } catch (e) {
      // no Intl: the point, as where the language names none
    }
    return 46;
  };
  let separator = null;
  const currentSeparator = () => (separator === null ? (separator = readSeparator()) : separator);

  // The core, once its runtime is there (see "The two buttons").
  let core = null;
  let loading = null;
  const withCore = (step) => (core ? step(core) : loading.then(step));

  // Texts handed to the core, one after the other, each ended by a NUL byte
  // as the core reads them (a text ends at its first NUL), with the separator
  // in force; the core's answer as text.
  function ask(module, call, texts) {
    const sizes = texts.map((t) => module.lengthBytesUTF8(t.split("\0", 1)[0]) + 1);
    const at = module._malloc(sizes.reduce((a, b) => a + b, 0));
    let to = at;
    texts.forEach((t, k) => {
      module.stringToUTF8(t.split("\0", 1)[0], to, sizes[k]);
      to += sizes[k];
    });
    const answer = module.UTF8ToString(call(at, currentSeparator()));
    module._free(at);
    return answer;
  }
  // A text of the design (a list entry, a default text) as shown with the
  // separator in force, as the core writes it.
  const withSeparator = (module, text) => ask(module, module._ostavel_with_separator, [text]);

  // ----- Lists ------------------------------------------------------------

  // One list control: an editable list (a text field with completion) or a
  // list without a typing field.
  class List {
    constructor(name, items, editable) {
      this.name = name;
      this.designed = items;
      this.editable = editable;
      this.field = field(name);
      this.popup = $(name + "-list");
      this.chosen = -1;
      this.searchText = "";
      this.searchTime = -Infinity;
      this.setItems(items);
      this.field.addEventListener("keydown", (e) => this.onKey(e));
      this.field.addEventListener("blur", () => this.close());
      $(name).querySelector(".arrow").addEventListener("mousedown", (e) => {
        e.preventDefault();
        this.field.focus();
        this.toggle();
      });
      if (!editable) {
        this.field.addEventListener("mousedown", (e) => {
          e.preventDefault();
          this.field.focus();
          this.toggle();
        });
      } else {
        this.field.addEventListener("beforeinput", (e) => this.onBeforeInput(e));
        this.field.addEventListener("input", () => this.follow());
      }
      this.popup.addEventListener("mousedown", (e) => {
        e.preventDefault();
        const option = e.target.closest("[role=option]");
        if (option) this.choose(Number(option.id.slice(this.name.length + 1)), true);
      });
    }

    setItems(items) {
      this.items = items;
      this.popup.querySelectorAll("[role=option]").forEach((li, k) => {
        li.textContent = items[k];
      });
    }

    get text() {
      return this.editable ? this.field.value : this.chosen < 0 ? "" : this.items[this.chosen];
    }

    set text(value) {
      if (this.editable) {
        this.field.value = value;
        this.follow();
      }
    }

    // The first entry that begins with the text, ignoring case, or -1.
    find(text) {
      const wanted = text.toLocaleLowerCase("de");
      return this.items.findIndex((item) => item.toLocaleLowerCase("de").startsWith(wanted));
    }

    // Marks the chosen entry in the list and, for the list without a typing
    // field, shows it.
    mark(index) {
      this.chosen = index;
      this.popup.querySelectorAll("[role=option]").forEach((li, k) => {
        li.setAttribute("aria-selected", String(k === index));
      });
      if (index >= 0) {
        const option = $(this.name + "-" + index);
        this.field.setAttribute("aria-activedescendant", option.id);
        if (!this.popup.hidden) option.scrollIntoView({ block: "nearest" });
      } else {
        this.field.removeAttribute("aria-activedescendant");
      }
      if (!this.editable) this.field.textContent = this.text;
    }

    // The typed text picks the entry equal to it, if any.
    follow() {
      this.mark(this.items.indexOf(this.field.value));
    }

    choose(index, closing) {
      if (index < 0 || index >= this.items.length) return;
      if (this.editable) {
        this.field.value = this.items[index];
        this.field.select();
      }
      const changed = index !== this.chosen;
      this.mark(index);
      if (closing) this.close();
      // With its list closed, the list without a typing field shows a new
      // choice only in itself, which screen readers do not announce; the
      // page says it.
      if (changed && !this.editable && this.popup.hidden && document.activeElement === this.field) say(this.text);
    }

    open() {
      this.popup.hidden = false;
      this.field.setAttribute("aria-expanded", "true");
      this.mark(this.chosen);
    }

    close() {
      this.popup.hidden = true;
      this.field.setAttribute("aria-expanded", "false");
    }

    toggle() {
      if (this.popup.hidden) this.open();
      else this.close();
    }

    // Completion: the text in front of the selection (or the whole text when
    // nothing is selected) and the typed character; an entry that begins with
    // that is shown, its rest selected, and the character used up.
    onBeforeInput(e) {
      if (e.inputType !== "insertText" || !e.data || [...e.data].length !== 1) return;
      const f = this.field;
      const selected = f.selectionStart !== f.selectionEnd;
      const search = (selected ? f.value.slice(0, f.selectionStart) : f.value) + e.data;
      const index = this.find(search);
      if (index < 0) return;
      e.preventDefault();
      f.value = search + this.items[index].slice(search.length);
      f.setSelectionRange(search.length, f.value.length);
      this.mark(index);
    }

    // Incremental search of the list without a typing field: characters within
    // 500 ms of each other make one search text.
    search(character, time) {
      if (time - this.searchTime >= 500) this.searchText = "";
      this.searchTime = time;
      this.searchText += character;
      const index = this.find(this.searchText);
      if (index >= 0) this.choose(index, false);
    }

    onKey(e) {
      const opened = !this.popup.hidden;
      const step = (delta) => {
        e.preventDefault();
        const from = this.chosen < 0 ? (delta > 0 ? -1 : 1) : this.chosen;
        this.choose(Math.max(0, Math.min(this.items.length - 1, from + delta)), false);
      };
      if ((e.altKey && (e.key === "ArrowDown" || e.key === "ArrowUp")) || e.key === "F4") {
        e.preventDefault();
        this.toggle();
      } else if (e.key === "ArrowDown") step(1);
      else if (e.key === "ArrowUp") step(-1);
      else if (e.key === "PageDown" && !this.editable) step(8);
      else if (e.key === "PageUp" && !this.editable) step(-8);
      else if (e.key === "Home" && !this.editable) step(-this.items.length);
      else if (e.key === "End" && !this.editable) step(this.items.length);
      else if ((e.key === "Enter" || e.key === "Escape") && opened) {
        e.preventDefault();
        this.close();
      } else if (!this.editable && e.key.length >= 1 && [...e.key].length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        if (e.key === " ") {
          this.searchText = "";
          this.toggle();
        } else this.search(e.key, e.timeStamp);
      }
    }
  }

  const lists = {};
  for (const [name, items] of Object.entries(FORM.items)) lists[name] = new List(name, items, FORM.editable.includes(name));

  // The editable lists' entries follow the separator; at start, so does the
  // rate's default text, unless the user has already changed it.
  function followSeparator(module, atStart) {
    for (const name of FORM.editable) {
      const list = lists[name];
      list.setItems(list.designed.map((text) => withSeparator(module, text)));
      if (atStart && list.field.value === list.field.defaultValue) list.text = withSeparator(module, list.field.defaultValue);
    }
  }
  addEventListener("languagechange", () => {
    separator = readSeparator();
    withCore((module) => followSeparator(module, false));
  });

  // ----- Tab order: the description's, wrapping round -----------------------

  const tabOrder = FORM.tabOrder.map(field);
  document.addEventListener("keydown", (e) => {
    if (e.key !== "Tab" || e.altKey || e.ctrlKey || e.metaKey) return;
    if ($("box").open) {
      // The box's one button keeps the focus.
      e.preventDefault();
      $("box-ok").focus();
      return;
    }
    const at = tabOrder.indexOf(document.activeElement);
    e.preventDefault();
    const next = at < 0 ? 0 : (at + (e.shiftKey ? tabOrder.length - 1 : 1)) % tabOrder.length;
    focusControl(tabOrder[next]);
  });

  // The on-screen keyboard's Enter, where there is no fine pointer: on to the
  // next box, and from the interval list "Berechnen". A real keyboard beside
  // a mouse keeps the window's rule: Enter only on a button.
  document.addEventListener("keydown", (e) => {
    if (e.key !== "Enter" || !touch() || $("box").open || e.defaultPrevented) return;
    const at = tabOrder.indexOf(document.activeElement);
    const name = FORM.tabOrder[at];
    if (name === undefined || !FORM.entries.includes(name)) return;
    e.preventDefault();
    if (name === FORM.entries.at(-1)) $(FORM.calculate).click();
    else focusControl(tabOrder[at + 1]);
  });

  function focusControl(element) {
    element.focus();
    if (element instanceof HTMLInputElement) element.select();
  }

  // ----- Screens, fingers and larger fonts ------------------------------------

  // The window keeps its layout and is scaled as a whole: on a narrow or
  // touch screen to the width of the screen, at its top; where the browser
  // holds a minimum font size above the window's smallest font, by as much as
  // makes that font reach it, so that captions and boxes keep their places.
  const form = $("Form1");
  const fine = matchMedia("(any-pointer: fine)");
  const coarse = matchMedia("(pointer: coarse)");
  const touch = () => coarse.matches && !fine.matches;
  const probe = $("font-probe");
  function fit() {
    // The size the browser really uses for the window's smallest font, from
    // the probe (ten lines of it), at the designed scale.
    form.style.removeProperty("--s");
    const designed = Number(getComputedStyle(form).getPropertyValue("--smallest-font")) || 11;
    const used = probe.getBoundingClientRect().height / 10;
    let scale = Math.max(1, used / designed);
    const phone = touch() || innerWidth < form.offsetWidth;
    if (phone) scale = Math.max(scale, innerWidth / form.offsetWidth);
    document.documentElement.classList.toggle("phone", phone);
    document.documentElement.classList.toggle("touch", touch());
    if (scale !== 1) form.style.setProperty("--s", String(scale));
  }
  fit();
  addEventListener("resize", fit);
  coarse.addEventListener?.("change", fit);

  // A tap into a box selects its text, as Tab does.
  for (const f of form.querySelectorAll("input")) {
    f.addEventListener("click", (e) => {
      if (e.pointerType === "touch" || (e.pointerType === undefined && touch())) f.select();
    });
  }

  // ----- The logo's hint: after 500 ms of rest, for 2500 ms ----------------

  for (const hint of document.querySelectorAll(".hint")) {
    const picture = $(hint.id.slice(0, -"-hint".length));
    let timer = 0;
    const hide = () => {
      clearTimeout(timer);
      hint.hidden = true;
    };
    picture.addEventListener("mouseenter", () => {
      hide();
      timer = setTimeout(() => {
        hint.hidden = false;
        timer = setTimeout(hide, 2500);
      }, 500);
    });
    picture.addEventListener("mouseleave", hide);
  }

  // ----- The result boxes: whole, or marked where the text goes on ----------

  // A result wider than its box shows a mark at each end where the text goes
  // on, and the whole text beside the box while the pointer rests on it or it
  // has the focus. The box's text itself is never changed, so copying it
  // copies the whole text.
  class Result {
    constructor(name) {
      this.control = $(name);
      this.field = field(name);
      this.whole = $(name + "-whole");
      this.hovered = false;
      const update = () => this.update();
      for (const type of ["focus", "blur", "scroll", "select", "keyup", "mouseup"]) this.field.addEventListener(type, update);
      // A browser selects the text that the keyboard focus reaches with the
      // caret at its end and scrolls a long one to its end, where its last
      // digits read as another number: the same selection, taken backward,
      // keeps the start in view. Left, the box shows its start again.
      const start = (keepSelection) => {
        const f = this.field;
        if (f.scrollWidth <= f.clientWidth) return;
        if (keepSelection && f.selectionStart === 0 && f.selectionEnd === f.value.length) f.setSelectionRange(0, f.value.length, "backward");
        else if (!keepSelection) f.setSelectionRange(0, 0);
        f.scrollLeft = 0;
        this.update();
      };
      this.field.addEventListener("focus", () => {
        start(true);
        // Where the browser selects after the focus event.
        requestAnimationFrame(() => document.activeElement === this.field && start(true));
      });
      this.field.addEventListener("blur", () => start(false));
      this.control.addEventListener("mouseenter", () => {
        this.hovered = true;
        this.update();
      });
      this.control.addEventListener("mouseleave", () => {
        this.hovered = false;
        this.update();
      });
      // With nothing selected, a copy takes the whole text.
      this.field.addEventListener("copy", (e) => {
        const f = this.field;
        if (f.selectionStart !== f.selectionEnd || !e.clipboardData) return;
        e.clipboardData.setData("text/plain", f.value);
        e.preventDefault();
      });
    }

    update() {
      const f = this.field;
      const cut = f.scrollWidth > f.clientWidth;
      this.control.classList.toggle("cut-before", cut && f.scrollLeft > 0);
      this.control.classList.toggle("cut-after", cut && f.scrollLeft + f.clientWidth < f.scrollWidth - 1);
      const show = cut && (this.hovered || document.activeElement === f);
      if (show) this.whole.textContent = f.value;
      this.whole.hidden = !show;
    }
  }
  const results = {};
  for (const name of FORM.results) results[name] = new Result(name);

  // What a screen reader says once after a calculation: each result with its
  // caption, as a sighted user reads them.
  const said = $("said");
  let sayTimer = 0;
  function say(line) {
    // Emptied first, so that the same words twice are said twice.
    said.textContent = "";
    clearTimeout(sayTimer);
    sayTimer = setTimeout(() => (said.textContent = line), 100);
  }
  function sayResults() {
    say(FORM.results.map((name) => $(FORM.captions[name]).textContent.replace(/:\s*$/, "") + " " + field(name).value).join(", "));
  }

  // ----- The boxes and the beep --------------------------------------------

  // The beep and the boxes follow the painted results: the first sound of a
  // page can take the browser a long time to prepare, and the results are on
  // the screen before it. The steps keep their order.
  let later = null;
  function afterPaint(step) {
    if (!later) {
      const steps = (later = []);
      const run = () => {
        if (later !== steps) return;
        later = null;
        for (const s of steps) s();
      };
      requestAnimationFrame(() => setTimeout(run, 0));
      // A page that is not shown paints no frames.
      setTimeout(run, document.visibilityState === "visible" ? 250 : 0);
    }
    later.push(step);
  }

  const box = $("box");
  function showBox(error, message) {
    for (const list of Object.values(lists)) list.close();
    afterPaint(() => {
      box.className = error ? "error" : "warning";
      $("box-caption").textContent = error ? FORM.title : "Warnung";
      $("box-message").textContent = message;
      box.showModal();
      $("box-ok").focus();
    });
  }
  $("box-ok").addEventListener("click", () => box.close());

  let audio = null;
  function sound() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const level = audio.createGain();
      const now = audio.currentTime;
      tone.frequency.value = 880;
      level.gain.setValueAtTime(0.15, now);
      level.gain.exponentialRampToValueAtTime(0.001, now + 0.15);
      tone.connect(level).connect(audio.destination);
      tone.start(now);
      tone.stop(now + 0.15);
    } catch (e) {
      // no sound where the browser gives none
    }
  }

  // ----- The calculate command, played on the page ------------------------

  // The core answers a click with the steps the command took on its window,
  // in their order; the page takes them one after the other. A box holds
  // back the steps after it until the user has closed it, as a box that
  // waits would; from the step that shows it until then, a click of
  // "Berechnen" starts nothing.
  let written = false; // a result box written by the steps played
  const steps = {
    write: (name, text) => {
      if (lists[name]) lists[name].text = text;
      else field(name).value = text;
      if (results[name]) {
        results[name].update();
        written = true;
      }
    },
    focus: (name) => focusControl(field(name)),
    beep: () => afterPaint(sound),
    box: (message) => showBox(false, message),
    error: (message) => showBox(true, message),
  };
  let boxOpen = false;
  let afterBox = []; // the steps held back by the open box
  function play(record) {
    for (let k = 0; k < record.length; ++k) {
      const [kind, ...args] = record[k];
      steps[kind](...args);
      if (kind === "box" || kind === "error") {
        boxOpen = true;
        afterBox = record.slice(k + 1);
        return;
      }
    }
  }
  box.addEventListener("close", () => {
    boxOpen = false;
    const held = afterBox;
    afterBox = [];
    play(held);
  });

  function berechnen(module) {
    showSeparator(module);
    if (boxOpen) return; // the box is modal: nothing starts while it is open
    written = false;
    const entries = FORM.commandEntries.map((name) => (lists[name] ? lists[name].text : field(name).value));
    play(JSON.parse(ask(module, module._ostavel_berechnen, entries)));
    if (written) sayResults();
    // The section "Zinsverlauf" follows the window: the new result's plan,
    // or none after a warning or the error box (web/plan.js).
    if (written) OstavelPlan.follow(module, entries, currentSeparator());
    else OstavelPlan.clear();
  }

  // ----- The two buttons ---------------------------------------------------

  // The core's WebAssembly, from the base64 text it is kept in.
  const wasmBinary = (() => {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(CORE_WASM);
    const text = atob(CORE_WASM);
    const bytes = new Uint8Array(text.length);
    for (let k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k);
    return bytes;
  })();
  // The core compiles away from the page's thread while the window is laid
  // out and drawn; a click before it is there waits for it.
  loading = new Promise((resolve) => {
    OstavelCore({
      wasmBinary,
      onRuntimeInitialized() {
        core = this;
        performance.mark("ostavel-ready");
        resolve(this);
      },
    });
  });

  const handlers = {
    // At once once the core is there; a click before that waits for it.
    btn_berechnenClick: () => withCore(berechnen),
    // Ends the app: the browser closes the window where it lets a page do so
    // (an installed app's window, a window the page was opened into);
    // elsewhere the page puts the calculator away and says that the tab can
    // be closed. Nothing is kept either way.
    btn_endeClick: () => {
      OstavelPlan.clear();
      window.close();
      if (window.closed) return;
      const note = document.createElement("main");
      note.className = "ended";
      note.setAttribute("aria-live", "polite");
      const line = document.createElement("p");
      line.textContent = "Ostavel ist beendet. Sie können dieses Fenster jetzt schließen.";
      const again = document.createElement("button");
      again.type = "button";
      again.textContent = "Neu starten";
      again.addEventListener("click", () => location.reload());
      note.append(line, again);
      $("Form1").replaceWith(note);
      again.focus();
    },
  };
  for (const [sender, slot] of Object.entries(FORM.bindings)) $(sender).addEventListener("click", handlers[slot]);

  // ----- Start: the focus in the amount, its text selected, once loaded ----

  // Once the page has loaded: the focus, so that a screen reader meets a page
  // that is no longer loading; then the separator, and the page is ready.
  let separatorShown = false;
  function showSeparator(module) {
    if (separatorShown) return;
    separatorShown = true;
    followSeparator(module, true);
  }
  addEventListener("load", () => {
    // The focus once a frame after the load has been drawn, which is when the
    // browser has told a screen reader that the page has finished loading (a
    // page not shown draws no frames: then a little later).
    let started = false;
    const start = () => {
      if (started) return;
      started = true;
      if (document.activeElement === document.body) focusControl(tabOrder[0]);
      withCore(showSeparator);
      loading.then(() => {
        performance.mark("ostavel-separator");
        document.documentElement.dataset.ready = "";
      });
    };
    requestAnimationFrame(() => setTimeout(start, 0));
    setTimeout(start, 250);
  });

  // Served from a web site the page can be installed as an app (its manifest
  // lies beside it), and over HTTPS (or from this computer) it works offline
  // once it has been opened.
  // Opened from disk it asks for nothing.
  const served = location.protocol === "https:" || location.protocol === "http:";
  if (served) {
    const manifest = document.createElement("link");
    manifest.rel = "manifest";
    manifest.href = "ostavel.webmanifest";
    document.head.append(manifest);
  }
  if (served && window.isSecureContext && "serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
})();
