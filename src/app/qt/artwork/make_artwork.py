#!/usr/bin/env python3
"""Writes the tool's two picture sets as SVG files next to this script.

Set 0 (scale pitch units) is drawn in a blue family and marked "SP"; set 1 (resolution units) in
green with amber accents and marked "RES", so an operator sees at a glance which presentation the
connected unit uses. Run it again after changing the drawings; the output is committed.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
# One family: the SVG renderer takes no list of families, and the skin maps Arial to the fonts the
# machine has (Liberation Sans first, which has Arial's metrics).
FONT = "Arial"

# The sizes of the controls that show the panel headers and the unit badge (MainWindowBuilder),
# so the pictures are drawn 1:1 and not stretched.
PANEL_W = 202
BADGE = (78, 20)

SETS = {
    0: dict(mark="SP", dark="#0b3d91", mid="#1f6fd1", light="#8fc1ff", pale="#e6f0ff",
            led="#22d34a", accent="#ffffff", title="VORN-1000", sub="Scale pitch"),
    1: dict(mark="RES", dark="#1d5e20", mid="#3f9a3a", light="#b5e3a1", pale="#eef8e6",
            led="#ffb000", accent="#ffcf4d", title="VORN-1000", sub="Resolution"),
}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def grad(gid, top, bottom):
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
            f'</linearGradient></defs>')


def text(x, y, size, content, fill, weight="bold", anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" '
            f'font-weight="{weight}" fill="{fill}" text-anchor="{anchor}">{content}</text>')


def mark(s, w, h, size=8):
    """The set mark in the lower right corner: a small tag with SP or RES."""
    tw = size * 0.62 * len(s["mark"]) + 4
    x = w - tw - 2
    y = h - size - 4
    return (f'<rect x="{x:.1f}" y="{y}" width="{tw:.1f}" height="{size + 2}" rx="2" '
            f'fill="{s["accent"]}" stroke="{s["dark"]}" stroke-width="0.6"/>'
            + text(x + tw / 2, y + size, size, s["mark"], s["dark"]))


def button(s, w, h, label, pressed, sub=None, size=None):
    """A raised (normal) or sunken (pressed) picture button with its caption."""
    top, bottom = (s["light"], s["mid"]) if not pressed else (s["mid"], s["dark"])
    off = 1 if pressed else 0
    size = size or min(h * 0.45, w / (0.62 * max(len(label), 1) + 0.5))
    fg = "#ffffff" if pressed else s["dark"]
    body = grad("g", top, bottom)
    body += (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="{min(6, h / 4):.1f}" '
             f'fill="url(#g)" stroke="{s["dark"]}" stroke-width="1"/>')
    if not pressed:
        body += (f'<rect x="2" y="2" width="{w - 4}" height="{h / 2 - 2:.1f}" '
                 f'rx="{min(5, h / 5):.1f}" fill="#ffffff" opacity="0.25"/>')
    cy = h / 2 + size * 0.35 + off
    if sub:
        cy = h * 0.42 + size * 0.35 + off
        # White: the small caption sits on the darker lower half of the button.
        body += text(w / 2 + off, h * 0.42 + size * 0.35 + size * 0.9 + off, size * 0.42, sub,
                     "#ffffff")
    body += text(w / 2 + off, cy, f"{size:.1f}", label, fg)
    return svg(w, h, body)


def connector_button(s, w, h, k, pressed):
    """CN1..CN4: a tall tile with a connector drawing, the name and its role."""
    role = "Input" if k == 1 or (k == 2 and s["mark"] == "SP") else "Output"
    top, bottom = (s["pale"], s["light"]) if not pressed else (s["mid"], s["dark"])
    fg = s["dark"] if not pressed else "#ffffff"
    off = 1 if pressed else 0
    body = grad("g", top, bottom)
    body += (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="8" fill="url(#g)" '
             f'stroke="{s["dark"]}" stroke-width="1.2"/>')
    # A D-sub style connector shell with pins.
    body += (f'<path d="M {14 + off} {16 + off} h {w - 28} l -6 30 h {-(w - 40)} z" '
             f'fill="{s["mid"] if not pressed else s["light"]}" stroke="{s["dark"]}" stroke-width="1"/>')
    for i in range(5):
        body += f'<circle cx="{22 + off + i * (w - 44) / 4:.1f}" cy="{26 + off}" r="2.2" fill="{s["pale"]}"/>'
    for i in range(4):
        body += f'<circle cx="{27 + off + i * (w - 54) / 3:.1f}" cy="{36 + off}" r="2.2" fill="{s["pale"]}"/>'
    body += text(w / 2 + off, 82 + off, 24, f"CN{k}", fg)
    body += text(w / 2 + off, 100 + off, 11, role, fg, weight="normal")
    body += mark(s, w, h)
    return svg(w, h, body)


def state(s, k, on):
    w, h = 55, 26
    led = s["led"] if on else "#6b6b6b"
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="5" fill="{s["pale"]}" '
            f'stroke="{s["dark"]}" stroke-width="1"/>')
    if on:
        body += f'<circle cx="13" cy="13" r="8" fill="{led}" opacity="0.35"/>'
    body += f'<circle cx="13" cy="13" r="5.5" fill="{led}" stroke="#333333" stroke-width="0.8"/>'
    body += text(37, 17.5, 12, f"CN{k}", s["dark"])
    return svg(w, h, body)


def link(s, connected, phase):
    w, h = 55, 26
    if connected:
        led = s["led"] if phase == 0 else s["light"]
        label = "LINK"
    else:
        led = "#e02020" if phase == 0 else "#7a1010"
        label = "OFF"
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="5" fill="{s["dark"]}" '
            f'stroke="#222222" stroke-width="1"/>')
    body += f'<circle cx="12" cy="13" r="6" fill="{led}" stroke="#111111" stroke-width="0.8"/>'
    body += text(35, 17.5, 11, label, "#ffffff")
    return svg(w, h, body)


def header(s, w, h, label):
    body = grad("g", s["mid"], s["dark"])
    body += f'<rect x="0" y="0" width="{w}" height="{h}" rx="4" fill="url(#g)"/>'
    body += f'<rect x="0" y="{h - 4}" width="{w}" height="4" fill="{s["accent"]}" opacity="0.8"/>'
    body += text(10, h / 2 + 6, 17, label, "#ffffff", anchor="start")
    if w > 120:
        body += text(w - 8, h / 2 + 5, 10, s["sub"], s["pale"], weight="normal", anchor="end")
    return svg(w, h, body)


def badge(s, label):
    w, h = BADGE
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="9" fill="{s["accent"]}" '
            f'stroke="{s["dark"]}" stroke-width="1"/>')
    body += text(w / 2, 14, 10.5, label, s["dark"])
    return svg(w, h, body)


def logo(s, w, h, pressed=False):
    top, bottom = (s["mid"], s["dark"]) if not pressed else (s["dark"], s["dark"])
    off = 1 if pressed else 0
    body = grad("g", top, bottom)
    body += (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="6" fill="url(#g)" '
             f'stroke="#10223f" stroke-width="1"/>')
    body += text(8 + off, 27 + off, 20, "VORN", "#ffffff", anchor="start")
    # Right-aligned at the edge, clear of "VORN" whatever the font's width.
    body += text(w - 8 + off, 19 + off, 10, "1000", s["accent"], anchor="end")
    body += text(w - 8 + off, 32 + off, 9, s["mark"], s["accent"], anchor="end")
    return svg(w, h, body)


def blank(s, w, h):
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="8" fill="{s["pale"]}" '
            f'stroke="{s["light"]}" stroke-width="1.2" stroke-dasharray="4 3"/>')
    body += text(w / 2, 62, 16, "CN2", s["mid"])
    body += text(w / 2, 80, 11, "not used", s["dark"], weight="normal")
    body += mark(s, w, h)
    return svg(w, h, body)


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main():
    for n, s in SETS.items():
        out = lambda name: os.path.join(HERE, f"set{n}", name + ".svg")
        pics = {}
        pics["logo"] = logo(s, 116, 41)
        for p in (False, True):
            suffix = "pressed" if p else "normal"
            pics[f"btn_logo_{suffix}"] = logo(s, 116, 41, p)
            pics[f"btn_mtr_{suffix}"] = button(s, 180, 22, "MONITOR", p, size=13)
            pics[f"btn_com_{suffix}"] = button(s, 69, 61, "COM", p, sub="port", size=20)
            pics[f"btn_hide_{suffix}"] = button(s, 76, 32, "HIDE", p, size=14)
            pics[f"btn_save_{suffix}"] = button(s, 36, 32, "SAVE", p, size=10)
            pics[f"btn_open_{suffix}"] = button(s, 36, 32, "OPEN", p, size=10)
            for k in range(1, 5):
                pics[f"btn_cn{k}_{suffix}"] = connector_button(s, 85, 124, k, p)
        for k in range(1, 5):
            pics[f"cn{k}_off"] = state(s, k, False)
            pics[f"cn{k}_on"] = state(s, k, True)
            pics[f"header_cn{k}"] = header(s, PANEL_W, 34, f"CN{k} Setting")
        for ph in (0, 1):
            pics[f"link_on_{ph}"] = link(s, True, ph)
            pics[f"link_off_{ph}"] = link(s, False, ph)
        pics["header_com"] = header(s, 80, 34, "COM")
        pics["header_full"] = header(s, PANEL_W, 34, "Full Setting")
        pics["badge_scale"] = badge(s, "Scale pitch")
        pics["badge_resolution"] = badge(s, "Resolution")
        pics["cn2_blank"] = blank(s, 85, 124)
        for name, content in pics.items():
            write(out(name), content)


if __name__ == "__main__":
    main()
