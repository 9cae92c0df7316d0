#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the page: one HTML file with the window's layout taken from the
form description (a Designer .ui file), its style, its script and the
calculator core (WebAssembly inside its loader script), and a Content-
Security-Policy that lets it load nothing from anywhere. The texts that
carry a rule (the default texts, the intervals) are the core's, from
WINDOW_JSON (written by ostavel-window-texts), not the description's.

Usage: make-page.py UI QRC CORE_JS PLAN_JS PAGE_JS PAGE_CSS TEMPLATE ICON_SVG OUT_HTML WORKER OUT_WORKER WINDOW_JSON

It also writes the offline worker, whose cache is named after the page's
contents, so that a new page replaces the old one.
"""

import base64
import hashlib
import html
import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

PIXELS_PER_POINT = 96.0 / 72.0


def prop(widget, name):
    """The value element of a property, or None."""
    for p in widget.findall("property"):
        if p.get("name") == name and len(p):
            return p[0]
    return None


def text_of(widget, *names):
    for name in names:
        value = prop(widget, name)
        if value is not None and value.tag in ("string", "cstring"):
            return value.text or ""
    return None


def geometry(widget):
    rect = prop(widget, "geometry")
    return {k: int(rect.find(k).text) for k in ("x", "y", "width", "height")}


def font(widget):
    f = prop(widget, "font")
    if f is None:
        return None
    size = f.find("pointsize")
    return {
        "family": (f.findtext("family") or "").strip(),
        # Points at 96 pixels per inch, as the window lays itself out.
        "px": round(float(size.text) * PIXELS_PER_POINT) if size is not None else None,
        "bold": f.findtext("bold") == "true",
        "italic": f.findtext("italic") == "true",
    }


def qrc_files(qrc_path):
    """Resource path -> file, from the .qrc."""
    root = ET.parse(qrc_path).getroot()
    files = {}
    for res in root.findall("qresource"):
        prefix = res.get("prefix", "/").rstrip("/")
        for f in res.findall("file"):
            alias = f.get("alias") or f.text
            files[":" + prefix + "/" + alias] = qrc_path.parent / f.text
    return files


def read_form(ui_path, qrc_path):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    resources = qrc_files(qrc_path)
    controls = []
    for w in form.findall("widget"):
        c = {"class": w.get("class"), "name": w.get("name"), "geometry": geometry(w), "font": font(w)}
        c["text"] = text_of(w, "text", "Text")
        maxlength = prop(w, "MaxLength")
        c["maxLength"] = int(maxlength.text) if maxlength is not None else None
        readonly = prop(w, "readOnly")
        c["readOnly"] = readonly is not None and readonly.text == "true"
        style = prop(w, "Style")
        c["style"] = style.text if style is not None else None
        items = prop(w, "Items")
        c["items"] = [s.text or "" for s in items.findall("string")] if items is not None else []
        c["hint"] = text_of(w, "Hint")
        c["buddy"] = text_of(w, "buddy")
        c["accessibleName"] = text_of(w, "accessibleName")
        pixmap = prop(w, "Picture")
        c["picture"] = resources[pixmap.text.strip()] if pixmap is not None else None
        controls.append(c)
    tabstops = [t.text for t in root.findall("tabstops/tabstop")]
    bindings = {
        c.findtext("sender"): c.findtext("slot").split("(")[0] for c in root.findall("connections/connection")
    }
    return {
        "title": text_of(form, "windowTitle") or "",
        "client": geometry(form),
        "controls": controls,
        "tabstops": tabstops,
        "bindings": bindings,
    }


def take_window_texts(form, texts):
    """Puts the core's default texts and list entries into the controls; the
    description must hold none of them, so that they have one home."""
    by_name = {c["name"]: c for c in form["controls"]}
    for name in texts["entries"]:
        if name not in by_name:
            raise SystemExit(f"make-page: the description has no control {name}")
    for kind, key in (("defaults", "text"), ("items", "items")):
        for name, value in texts[kind].items():
            c = by_name.get(name)
            if c is None:
                raise SystemExit(f"make-page: the description has no control {name}")
            if c[key]:
                raise SystemExit(f"make-page: the description gives {name} its {key}; they are the core's")
            c[key] = value


def captions(form):
    """Control name -> the caption that names it: the caption's buddy where
    the description gives one, else the caption whose text is the control's
    accessible name."""
    named = {}
    labels = [c for c in form["controls"] if c["class"] == "TLabel"]
    for label in labels:
        if label["buddy"]:
            named[label["buddy"]] = label["name"]
    for c in form["controls"]:
        if c["name"] in named or not c["accessibleName"]:
            continue
        for label in labels:
            if label["text"] == c["accessibleName"]:
                named[c["name"]] = label["name"]
    return named


def px(n):
    """A length in the window's pixels, which page.js may scale (--u)."""
    return f"calc({n} * var(--u))"


def css_font(f):
    if f is None:
        return ""
    family = f["family"]
    # Arial's metric twin from Debian's fonts where Arial itself is missing.
    families = [f'"{family}"'] + (['"Liberation Sans"'] if family == "Arial" else []) + ["sans-serif"]
    rules = [f"font-family:{','.join(families)}"]
    if f["px"]:
        rules.append(f"font-size:{px(f['px'])}")
    rules.append("font-weight:" + ("bold" if f["bold"] else "normal"))
    rules.append("font-style:" + ("italic" if f["italic"] else "normal"))
    return ";".join(rules)


def layout_css(form):
    rules = []
    client = form["client"]
    smallest = min(c["font"]["px"] for c in form["controls"] if c["font"] and c["font"]["px"])
    rules.append(f"#Form1{{width:{px(client['width'])};height:{px(client['height'])};--smallest-font:{smallest}}}")
    # On a touch screen the window fills the width from the first frame, as
    # page.js scales it once it runs (page.css).
    rules.append("@media (pointer:coarse) and (not (any-pointer:fine)){"
                 f"#Form1{{--u:max(calc(var(--s, 1) * 1px),calc(100vw / {client['width']}))}}}}")
    rules.append(f"#font-probe{{font-size:{px(smallest)}}}")
    for c in form["controls"]:
        g = c["geometry"]
        rule = f"left:{px(g['x'])};top:{px(g['y'])};width:{px(g['width'])};height:{px(g['height'])}"
        if c["font"]:
            rule += ";" + css_font(c["font"])
        rules.append(f"#{c['name']}{{{rule}}}")
        if c["picture"]:
            # The bitmap at its own size in window pixels, its pixels kept
            # sharp where the window is scaled.
            width, height = bitmap_size(c["picture"])
            rules.append(f"#{c['name']} img{{width:{px(width)};height:{px(height)};image-rendering:pixelated}}")
        if c["class"] == "TEdit" and c["readOnly"]:
            # The whole text of a result, right under its box and flush with
            # its right edge.
            right = client["width"] - g["x"] - g["width"]
            rules.append(f"#{c['name']}-whole{{top:{px(g['y'] + g['height'] + 1)};right:{px(right)}}}")
    return "\n".join(rules)


def compact_css(text):
    """The style sheet without its comments and spare white space: less for
    the browser to read at start. White space between parts of a selector
    stays, as it may be a combinator."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r"\s+", " ", text)
    text = re.sub(r" ?([{};]) ?", r"\1", text).replace(";}", "}").strip()
    # Inside the declarations (the innermost braces) no space is needed after
    # a colon or a comma.
    return re.sub(r"\{[^{}]*\}", lambda m: m.group(0).replace(": ", ":").replace(", ", ","), text)


def bitmap_size(path):
    """Width and height of a Windows bitmap, from its header."""
    data = path.read_bytes()
    if data[:2] != b"BM":
        raise SystemExit(f"make-page: {path} is not a bitmap")
    return int.from_bytes(data[18:22], "little", signed=True), abs(int.from_bytes(data[22:26], "little", signed=True))


def attr(name, value):
    return f' {name}="{html.escape(str(value), quote=True)}"'


# The on-screen keyboard each entry wants: digits and the separator for the
# amount and the rate, digits alone for the days.
INPUT_MODES = {"Anlagebetrag": "decimal", "Anlagedauer": "numeric", "Zinssatz": "decimal"}


def control_html(c, caption_of, tab_index):
    name = c["name"]
    kind = c["class"]
    esc = html.escape
    tab = attr("tabindex", tab_index[name]) if name in tab_index else ""
    if kind == "TLabel":
        buddy = next((n for n, label in caption_of.items() if label == name), None)
        if buddy:
            return f'<label class="TLabel" id="{name}" for="{buddy}-field">{esc(c["text"] or "")}</label>'
        return f'<div class="TLabel" id="{name}">{esc(c["text"] or "")}</div>'
    if kind == "TBevel":
        return f'<div class="TBevel" id="{name}" aria-hidden="true"></div>'
    if kind == "TImage":
        data = base64.b64encode(c["picture"].read_bytes()).decode()
        width, height = bitmap_size(c["picture"])
        hint = c["hint"] or ""
        return (
            f'<div class="TImage" id="{name}"><img src="data:image/bmp;base64,{data}"'
            f' width="{width}" height="{height}"'
            f'{attr("alt", hint)} aria-describedby="{name}-hint"></div>'
            f'<div class="hint" id="{name}-hint" role="tooltip" hidden>{esc(hint)}</div>'
        )
    if kind == "TBitBtn":
        return f'<button type="button" class="TBitBtn" id="{name}"{tab}>{esc(c["text"] or "")}</button>'
    mode = attr("inputmode", INPUT_MODES[name]) + attr("enterkeyhint", "next") if name in INPUT_MODES else ""
    if kind == "TEdit":
        extra = attr("maxlength", c["maxLength"]) if c["maxLength"] else ""
        extra += mode
        extra += " readonly" if c["readOnly"] else ""
        field = (
            f'<input type="text" id="{name}-field"{tab}'
            f' autocomplete="off" spellcheck="false"{extra}{attr("value", c["text"] or "")}>'
        )
        if not c["readOnly"]:
            return f'<span class="TEdit" id="{name}">{field}</span>'
        # A result longer than its box: marks at the ends that go on, and the
        # whole text beside the box on hover and on focus.
        return (
            f'<span class="TEdit result" id="{name}">{field}'
            f'<span class="more before" aria-hidden="true">\u2026</span>'
            f'<span class="more after" aria-hidden="true">\u2026</span></span>'
            f'<div class="whole" id="{name}-whole" aria-hidden="true" hidden></div>'
        )
    if kind == "TComboBox":
        items = "".join(f'<li role="option" id="{name}-{k}" aria-selected="false">{esc(t)}</li>'
                        for k, t in enumerate(c["items"]))
        listbox = (
            f'<ul role="listbox" id="{name}-list" tabindex="-1"'
            f' aria-labelledby="{caption_of.get(name, "")}" hidden>{items}</ul>'
        )
        if c["style"] == "csDropDownList":
            return (
                f'<span class="TComboBox list-only" id="{name}"><span role="combobox" id="{name}-field"{tab}'
                f' aria-haspopup="listbox" aria-expanded="false" aria-controls="{name}-list"'
                f' aria-labelledby="{caption_of.get(name, "")}"></span>'
                f'<span class="arrow" aria-hidden="true"></span>{listbox}</span>'
            )
        extra = attr("maxlength", c["maxLength"]) if c["maxLength"] else ""
        extra += mode
        return (
            f'<span class="TComboBox" id="{name}"><input type="text" role="combobox" id="{name}-field"{tab}'
            f' autocomplete="off" spellcheck="false" aria-autocomplete="both" aria-expanded="false"'
            f' aria-controls="{name}-list"{extra}{attr("value", c["text"] or "")}>'
            f'<span class="arrow" aria-hidden="true"></span>{listbox}</span>'
        )
    raise SystemExit(f"make-page: no page control for class {kind} ({name})")


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return
    if len(argv) != 13:
        raise SystemExit(__doc__.strip())
    ui, qrc, core_js, plan_js, page_js, page_css, template, icon, out, worker, out_worker, window = map(
        pathlib.Path, argv[1:]
    )
    form = read_form(ui, qrc)
    window_texts = json.loads(window.read_text())
    take_window_texts(form, window_texts)
    caption_of = captions(form)
    for c in form["controls"]:
        if c["class"] in ("TEdit", "TComboBox") and c["name"] not in caption_of:
            raise SystemExit(f"make-page: no caption names {c['name']}")
    tab_index = {name: 0 for name in form["tabstops"]}

    # Captions, frames and pictures in the description's order, which is also
    # the order they are painted in; then the controls that take the focus, in
    # tab order, which is the order the browser moves the focus in.
    by_name = {c["name"]: c for c in form["controls"]}
    ordered = [c for c in form["controls"] if c["name"] not in tab_index]
    ordered += [by_name[n] for n in form["tabstops"]]
    ordered += [c for c in form["controls"] if c["name"] in tab_index and c not in ordered]
    body = "\n".join(control_html(c, caption_of, tab_index) for c in ordered)
    # What the script needs of the description: the tab order, the lists'
    # entries and the two bindings.
    description = {
        "tabOrder": [n for n in form["tabstops"]],
        "items": {c["name"]: c["items"] for c in form["controls"] if c["class"] == "TComboBox"},
        "editable": [c["name"] for c in form["controls"] if c["class"] == "TComboBox" and c["style"] != "csDropDownList"],
        "bindings": form["bindings"],
        "title": form["title"],
        # The result boxes in tab order, and the caption of each box.
        "results": [n for n in form["tabstops"] if by_name[n]["class"] == "TEdit" and by_name[n]["readOnly"]],
        "captions": caption_of,
        # The entries in tab order, and the button that calculates.
        "entries": [n for n in form["tabstops"] if by_name[n]["class"] in ("TEdit", "TComboBox") and not by_name[n]["readOnly"]],
        # The entries in the order the core takes their texts.
        "commandEntries": window_texts["entries"],
        "calculate": next(s for s, slot in form["bindings"].items() if slot == "btn_berechnenClick"),
    }
    style = compact_css(page_css.read_text()) + "\n" + layout_css(form) + "\n"
    # The WebAssembly goes in as base64 and is handed to the loader, which
    # then looks for no file and makes no request.
    wasm = base64.b64encode(core_js.with_suffix(".wasm").read_bytes()).decode()
    script = (
        core_js.read_text()
        + '\nconst CORE_WASM = "'
        + wasm
        + '";\nconst FORM = '
        + json.dumps(description, ensure_ascii=False)
        + ";\n"
        + plan_js.read_text()
        + page_js.read_text()
    )
    # The script must not end the <script> element early.
    if "</script" in script.lower():
        raise SystemExit("make-page: the script holds '</script'")
    csp = "; ".join(
        [
            "default-src 'none'",
            f"script-src {csp_hash(script)} 'wasm-unsafe-eval'",
            f"style-src {csp_hash(style)}",
            # Only when served over HTTP(S): the app's manifest, its icons and
            # its offline worker, from the page's own site.
            "img-src data: 'self'",
            "manifest-src 'self'",
            "worker-src 'self'",
            "base-uri 'none'",
            "form-action 'none'",
        ]
    )
    icon_data = base64.b64encode(icon.read_bytes()).decode()
    page = (
        template.read_text()
        .replace("@CSP@", html.escape(csp, quote=True))
        .replace("@TITLE@", html.escape(form["title"]))
        .replace("@ICON@", "data:image/svg+xml;base64," + icon_data)
        .replace("@STYLE@", style)
        .replace("@CONTROLS@", body)
        .replace("@SCRIPT@", script)
    )
    out.write_text(page)
    version = hashlib.sha256(page.encode()).hexdigest()[:16]
    out_worker.write_text(worker.read_text().replace("@VERSION@", version))


if __name__ == "__main__":
    main(sys.argv)
