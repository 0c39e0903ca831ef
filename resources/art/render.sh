#!/bin/sh
# Renders Varrowin's built-in art from the SVG sources in this folder into the stored files.
# Needs the Debian packages: librsvg2-bin (rsvg-convert), imagemagick (convert), python3
# (standard library only), fonts-liberation (Liberation Sans Bold for the numbers picture).
#
# Usage: resources/art/render.sh        (from anywhere; writes into resources/)
#
# Writes:
#   resources/pictures/picture1.bmp        128x128, 8 bpp, 32-entry colour table
#   resources/pictures/picture2..5.bmp     128x128, 8 bpp, 128-entry colour table
#   resources/about.bmp                    310x104, 4 bpp, 16-entry colour table
#   resources/icon/varrowin.ico            16x16 and 32x32, 4 bpp (16 colours) each
#   resources/icon/varrowin-{16,24,32,48,64,128,256}.png
#   resources/icon/org.example.varrowin-symbolic.svg   the icon's head in one colour
#
# Every output is a pure function of the sources: no timestamps, fixed quantisation (no
# dithering, deterministic k-means), so re-running gives byte-identical files.
set -eu
art=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$art/../.." && pwd)
command -v rsvg-convert >/dev/null || { echo "render.sh: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
command -v convert >/dev/null || { echo "render.sh: needs convert (imagemagick)" >&2; exit 1; }
exec python3 - "$art" "$root" <<'PYTHON'
import re
import struct
import subprocess
import sys
import zlib

ART, ROOT = sys.argv[1], sys.argv[2]


def render(svg, w, h):
    """The SVG rendered at w x h, as a list of (r, g, b, a) tuples, row-major, top row first."""
    png = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png",
                          f"{ART}/{svg}"], check=True, capture_output=True).stdout
    raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png,
                         check=True, capture_output=True).stdout
    assert len(raw) == w * h * 4, (svg, len(raw))
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def opaque(px, bg=(255, 255, 255)):
    """Composites onto bg: list of (r, g, b)."""
    out = []
    for r, g, b, a in px:
        out.append(tuple((c * a + k * (255 - a) + 127) // 255 for c, k in zip((r, g, b), bg)))
    return out


def dist(p, q):
    dr, dg, db = p[0] - q[0], p[1] - q[1], p[2] - q[2]
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db


def declared_colours(svg):
    """The distinct #rrggbb colours written in an SVG, in order of first use."""
    text = open(f"{ART}/{svg}", encoding="utf-8").read()
    seen = []
    for m in re.finditer(r"#([0-9a-fA-F]{6})\b", text):
        c = tuple(int(m.group(1)[i:i + 2], 16) for i in (0, 2, 4))
        if c not in seen:
            seen.append(c)
    return seen


def quantise(px, n, fixed=(), iterations=8):
    """A palette of at most n colours for the pixels px and each pixel's index.

    Colours in fixed stay in the palette unchanged; the other entries start by greedy
    farthest-point choice and are refined by weighted k-means. Deterministic."""
    hist = {}
    for p in px:
        hist[p] = hist.get(p, 0) + 1
    colours = sorted(hist)
    fixed = list(dict.fromkeys(fixed))
    assert len(fixed) <= n
    if len(colours) <= n and not fixed:
        pal = colours
    else:
        pal = list(fixed)
        if not pal:
            pal.append(max(colours, key=lambda c: (hist[c], c)))
        best = [min(dist(c, p) for p in pal) for c in colours]
        while len(pal) < n:
            i = max(range(len(colours)), key=lambda i: (best[i] * hist[colours[i]] ** 0.5, i))
            if best[i] == 0:
                break
            c = colours[i]
            pal.append(c)
            best = [min(b, dist(x, c)) for b, x in zip(best, colours)]
        nfixed = len(fixed)
        for _ in range(iterations if nfixed < len(pal) else 0):
            sums = [[0, 0, 0, 0] for _ in pal]
            for c in colours:
                k = min(range(len(pal)), key=lambda k: dist(c, pal[k]))
                s, w = sums[k], hist[c]
                s[0] += c[0] * w; s[1] += c[1] * w; s[2] += c[2] * w; s[3] += w
            new = list(pal[:nfixed])
            for k in range(nfixed, len(pal)):
                s = sums[k]
                new.append(tuple((s[j] + s[3] // 2) // s[3] for j in range(3)) if s[3] else pal[k])
            if new == pal:
                break
            pal = new
    pal = sorted(set(pal), key=lambda c: (299 * c[0] + 587 * c[1] + 114 * c[2], c))
    lookup = {c: min(range(len(pal)), key=lambda k: (dist(c, pal[k]), k)) for c in colours}
    return pal, [lookup[p] for p in px]


def bmp(path, w, h, bpp, ncolours, pal, idx):
    """Uncompressed bottom-up BMP with a BITMAPINFOHEADER and exactly ncolours palette entries."""
    assert len(pal) <= ncolours and max(idx) < len(pal)
    pal = list(pal) + [(0, 0, 0)] * (ncolours - len(pal))
    stride = (w * bpp + 31) // 32 * 4
    rows = []
    for y in range(h - 1, -1, -1):
        line = idx[y * w:(y + 1) * w]
        if bpp == 8:
            data = bytes(line)
        else:
            line = line + [0] * (w % 2)
            data = bytes(line[i] << 4 | line[i + 1] for i in range(0, len(line), 2))
        rows.append(data + b"\0" * (stride - len(data)))
    pixels = b"".join(rows)
    offset = 14 + 40 + 4 * ncolours
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels), 2835, 2835,
                       ncolours, ncolours)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in pal)
    write(path, head + info + table + pixels)


def png(path, w, h, px):
    """RGBA PNG, fixed compression, no ancillary chunks."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"".join(b"\0" + bytes(v for p in px[y * w:(y + 1) * w] for v in p) for y in range(h))
    write(path, b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
          + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(path, data):
    import os
    os.makedirs(os.path.dirname(f"{ROOT}/{path}"), exist_ok=True)
    with open(f"{ROOT}/{path}", "wb") as f:
        f.write(data)
    print(f"wrote {path} ({len(data)} bytes)")


# --- the five puzzle pictures -----------------------------------------------------------------
for no in range(1, 6):
    svg = f"picture{no}.svg"
    px = opaque(render(svg, 128, 128))
    if no == 1:
        # The 32-colour picture is drawn with flat colours only: its palette is the colours
        # the SVG declares, and anti-aliased edges snap to the nearest of them (no dither).
        fixed = declared_colours(svg)
        pal, idx = quantise(px, 32, fixed=fixed)
        ncol = 32
    else:
        pal, idx = quantise(px, 128)
        ncol = 128
    bmp(f"resources/pictures/picture{no}.bmp", 128, 128, 8, ncol, pal, idx)

# --- About picture: 310 x 104, 16 colours -----------------------------------------------------
px = opaque(render("about.svg", 310, 104))
pal, idx = quantise(px, 16, fixed=declared_colours("about.svg"))
bmp("resources/about.bmp", 310, 104, 4, 16, pal, idx)

# --- Icon ----------------------------------------------------------------------------------
for size in (16, 24, 32, 48, 64, 128, 256):
    rgba = render("icon.svg", size, size)
    png(f"resources/icon/varrowin-{size}.png", size, size, rgba)

entries = []
icon_fixed = declared_colours("icon.svg")
for size in (16, 32):
    rgba = render("icon.svg", size, size)
    solid = [a >= 128 for *_, a in rgba]
    px = [(r, g, b) if s else (0, 0, 0) for (r, g, b, a), s in zip(rgba, solid)]
    # Straight-alpha colours of edge pixels are already full colour; index 0 must be black
    # for the transparent pixels (screen AND mask 1, XOR 0).
    pal, idx = quantise([p for p, s in zip(px, solid) if s] + [(0, 0, 0)], 15,
                        fixed=[(0, 0, 0)] + icon_fixed[:14])
    pal = [(0, 0, 0)] + [c for c in pal if c != (0, 0, 0)]
    lookup = {}
    def nearest(c):
        if c not in lookup:
            lookup[c] = min(range(len(pal)), key=lambda k: (dist(c, pal[k]), k))
        return lookup[c]
    idx = [nearest(p) if s else 0 for p, s in zip(px, solid)]
    pal = pal + [(0, 0, 0)] * (16 - len(pal))
    xor_stride = (size * 4 + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    xor, mask = b"", b""
    for y in range(size - 1, -1, -1):
        line = idx[y * size:(y + 1) * size]
        row = bytes(line[i] << 4 | line[i + 1] for i in range(0, size, 2))
        xor += row + b"\0" * (xor_stride - len(row))
        bits = 0
        mrow = bytearray(and_stride)
        for x in range(size):
            if not solid[y * size + x]:
                mrow[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(mrow)
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask),
                       0, 0, 16, 0)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in pal)
    entries.append((size, info + table + xor + mask))
ico = struct.pack("<HHH", 0, 1, len(entries))
offset = 6 + 16 * len(entries)
for size, data in entries:
    ico += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
    offset += len(data)
write("resources/icon/varrowin.ico", ico + b"".join(d for _, d in entries))

# --- Symbolic icon: the head's outline (face and ears as one shape) with the eyes and
# the nose cut out, in one colour, for panels and lists that draw icons in the text
# colour. Made from the icon's own shapes: the face ellipse and the ear triangles in the
# face's colour, the eyes and nose in the darkest one.
def symbolic():
    import math
    import xml.etree.ElementTree as ET
    svg = ET.parse(f"{ART}/icon.svg").getroot()
    ns = "{http://www.w3.org/2000/svg}"
    face_colour, dark = "#e8792b", "#2a1a14"
    face = [e for e in svg.iter(f"{ns}ellipse") if e.get("fill") == face_colour]
    ears = [e for e in svg.iter(f"{ns}path") if e.get("fill") == face_colour]
    holes = [e for e in svg.iter(f"{ns}ellipse") if e.get("fill") == dark]
    assert len(face) == 1 and len(ears) == 2 and holes, "icon.svg: face, ears or eyes missing"
    cx, cy, rx, ry = (float(face[0].get(k)) for k in ("cx", "cy", "rx", "ry"))

    def inside(p):
        return ((p[0] - cx) / rx) ** 2 + ((p[1] - cy) / ry) ** 2 < 1

    def crossing(p, q):
        """Where the segment from p (inside the face) to q (outside) meets its edge."""
        dx, dy = q[0] - p[0], q[1] - p[1]
        a = (dx / rx) ** 2 + (dy / ry) ** 2
        b = 2 * ((p[0] - cx) * dx / rx ** 2 + (p[1] - cy) * dy / ry ** 2)
        c = ((p[0] - cx) / rx) ** 2 + ((p[1] - cy) / ry) ** 2 - 1
        t = (-b + math.sqrt(b * b - 4 * a * c)) / (2 * a)
        return (p[0] + t * dx, p[1] + t * dy)

    # Each ear: its tip outside the face, its two other corners inside; the outline
    # leaves the face where one edge to the tip crosses it and comes back at the other.
    detours = []
    for ear in ears:
        corners = [tuple(float(v) for v in pair.split(","))
                   for pair in re.findall(r"-?[0-9.]+,-?[0-9.]+", ear.get("d"))]
        tip = [p for p in corners if not inside(p)]
        base = [p for p in corners if inside(p)]
        assert len(tip) == 1 and len(base) == 2, "icon.svg: an ear is not a triangle on the face"
        a, b = (crossing(p, tip[0]) for p in base)
        angle = lambda p: math.atan2((p[1] - cy) / ry, (p[0] - cx) / rx)
        a, b = sorted((a, b), key=angle)
        detours.append((angle(a), a, tip[0], b))
    detours.sort()
    f = lambda v: f"{v:.2f}".rstrip("0").rstrip(".")
    pt = lambda p: f"{f(p[0])},{f(p[1])}"
    # Around the face in the direction of growing angle (clockwise on the screen).
    d = f"M{pt(detours[0][1])}"
    for i, (start, a, tip, b) in enumerate(detours):
        if i:
            d += f"A{f(rx)},{f(ry)} 0 0 1 {pt(a)}"
        d += f"L{pt(tip)}L{pt(b)}"
        end = b
    # Back to the first ear the long way round, under the chin.
    d += f"A{f(rx)},{f(ry)} 0 1 1 {pt(detours[0][1])}Z"
    for e in holes:
        hx, hy, hrx, hry = (float(e.get(k)) for k in ("cx", "cy", "rx", "ry"))
        d += (f"M{f(hx - hrx)},{f(hy)}a{f(hrx)},{f(hry)} 0 1 0 {f(2 * hrx)},0"
              f"a{f(hrx)},{f(hry)} 0 1 0 {f(-2 * hrx)},0Z")
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- Rendered by resources/art/render.sh from icon.svg. -->\n"
            '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="4 1 24 24">\n'
            f'  <path fill="#2e3436" fill-rule="evenodd" d="{d}"/>\n'
            "</svg>\n")
    write("resources/icon/org.example.varrowin-symbolic.svg", text.encode())


symbolic()
PYTHON
