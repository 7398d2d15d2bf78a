#!/usr/bin/env python3
"""Generates the art text data: texture pictures under data/Resource/Texture/ (drawn here,
procedurally) and the art text presets data/Component/arttext/WordArt.Lib, whose texture
presets carry their picture as Base64 in PictureData. Run from the repository root."""
import base64
import math
import random
import struct
import zlib
from xml.sax.saxutils import quoteattr

SIZE = 96


def png(width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(round(v))))


def value_noise(seed, cells):
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):  # tileable smooth noise over [0, SIZE)
        fx, fy = x / SIZE * cells, y / SIZE * cells
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = grid[y0][x0] * (1 - tx) + grid[y0][x1] * tx
        bottom = grid[y1][x0] * (1 - tx) + grid[y1][x1] * tx
        return top * (1 - ty) + bottom * ty

    return at


def fractal(seed):
    layers = [value_noise(seed + i, 4 << i) for i in range(4)]
    return lambda x, y: sum(layer(x, y) / (2 ** i) for i, layer in enumerate(layers)) / 1.875


def wood(x, y, n=fractal(11)):
    ring = math.sin((x * 0.9 + n(x, y) * 60) * 2 * math.pi / SIZE * 3)
    t = 0.5 + 0.5 * ring
    return clamp(120 + 70 * t), clamp(70 + 40 * t), clamp(30 + 15 * t)


def marble(x, y, n=fractal(23)):
    v = abs(math.sin((x + y) * 2 * math.pi / SIZE * 2 + n(x, y) * 9))
    return clamp(235 - 120 * (1 - v) ** 3), clamp(232 - 115 * (1 - v) ** 3), clamp(225 - 95 * (1 - v) ** 3)


def metal(x, y, rnd=random.Random(5), streaks=[random.Random(7).random() for _ in range(SIZE)]):
    shine = 0.5 + 0.5 * math.cos(y * 2 * math.pi / SIZE)
    v = 150 + 60 * shine + 25 * (streaks[y] - 0.5)
    return clamp(v), clamp(v + 4), clamp(v + 10)


def stone(x, y, n=fractal(31)):
    v = n(x, y)
    return clamp(90 + 110 * v), clamp(85 + 100 * v), clamp(80 + 90 * v)


def water(x, y, n=fractal(41)):
    w = math.sin(x * 2 * math.pi / SIZE * 2 + math.sin(y * 2 * math.pi / SIZE * 3) * 1.5 + n(x, y) * 4)
    return clamp(20 + 30 * w), clamp(110 + 50 * w), clamp(190 + 50 * w)


def gold(x, y, n=fractal(53)):
    v = 0.6 + 0.4 * math.sin((x * 2 + y) * 2 * math.pi / SIZE + n(x, y) * 5)
    return clamp(255 * v), clamp(200 * v), clamp(60 * v)


def checks(x, y):
    on = ((x // 12) + (y // 12)) % 2
    return (200, 30, 40) if on else (250, 235, 210)


def stars(x, y, rnd=random.Random(61), sky=None):
    base = (15 + y // 8, 20 + y // 6, 70 + y // 3)
    h = (x * 7919 + y * 104729) % 211
    return (250, 250, 200) if h == 0 else base


TEXTURES = {"wood.png": wood, "marble.png": marble, "metal.png": metal, "stone.png": stone,
            "water.png": water, "gold.png": gold, "checks.png": checks, "stars.png": stars}


def rgb(r, g, b):  # the document's colour number: red in the low byte
    return r | (g << 8) | (b << 16)


# The no-colour value: a preset lays its edges on the colour of the page it is put on.
NO_COLOUR = 536870911

# Each preset: text, font, and the settings that differ from the plain defaults.
PRESETS = [
    ("Sunset", "Arial", 36, rgb(0, 0, 0), 1,
     dict(Gradual=1, GradualStyle=0, GradualStartColor=rgb(255, 140, 0), GradualEndColor=rgb(150, 0, 160),
          Shadow=1, ShadowColor=rgb(90, 90, 90), ShadowOffsetX=3, ShadowOffsetY=3, ShadowBlur=3, ShadowAlpha=60)),
    ("Ocean", "Verdana", 34, rgb(0, 0, 0), 1,
     dict(Gradual=1, GradualStyle=2, GradualStartColor=rgb(120, 210, 255), GradualEndColor=rgb(0, 30, 120))),
    ("Outline", "Times New Roman", 40, rgb(20, 60, 200), 1,
     dict(Outline=1, Shadow=1, ShadowColor=rgb(160, 170, 220), ShadowOffsetX=2, ShadowOffsetY=2, ShadowBlur=1, ShadowAlpha=80)),
    ("Soft Glow", "Arial", 34, rgb(255, 246, 200), 1,
     dict(Shadow=1, ShadowColor=rgb(255, 170, 0), ShadowOffsetX=0, ShadowOffsetY=0, ShadowBlur=6, ShadowAlpha=100)),
    ("Woodwork", "Times New Roman", 40, rgb(0, 0, 0), 1,
     dict(Texture=1, TextureMode=0, TexturePicture="wood.png", Shadow=1, ShadowColor=rgb(60, 40, 20),
          ShadowOffsetX=2, ShadowOffsetY=2, ShadowBlur=2, ShadowAlpha=70)),
    ("Marble", "Times New Roman", 40, rgb(0, 0, 0), 1,
     dict(Texture=1, TextureMode=1, TexturePicture="marble.png", Shadow=1, ShadowColor=rgb(40, 40, 40),
          ShadowOffsetX=3, ShadowOffsetY=3, ShadowBlur=4, ShadowAlpha=50)),
    ("Mirror", "Verdana", 32, rgb(0, 0, 0), 1,
     dict(HorzMirror=1, Gradual=1, GradualStyle=4, GradualStartColor=rgb(0, 150, 80), GradualEndColor=rgb(0, 60, 30))),
    ("Upside Down", "Arial", 32, rgb(200, 30, 30), 1, dict(VertMirror=1)),
    ("Tilted", "Arial", 34, rgb(0, 0, 0), 1,
     dict(Angle=15, Gradual=1, GradualStyle=2, GradualStartColor=rgb(255, 230, 0), GradualEndColor=rgb(220, 20, 0),
          Shadow=1, ShadowColor=rgb(80, 80, 80), ShadowOffsetX=3, ShadowOffsetY=3, ShadowBlur=2, ShadowAlpha=60)),
    ("Uphill", "Verdana", 28, rgb(0, 90, 160), 3, dict(Angle=30)),
    ("Spray Paint", "Arial", 36, rgb(30, 140, 30), 1, dict(Spray=2)),
    ("Grainy", "Courier New", 36, rgb(140, 80, 30), 1, dict(Noise=45)),
    ("Ghost", "Arial", 38, rgb(60, 60, 160), 1,
     dict(Alpha=45, Shadow=1, ShadowColor=rgb(0, 0, 0), ShadowOffsetX=5, ShadowOffsetY=5, ShadowBlur=5, ShadowAlpha=40)),
    ("Neon", "Verdana", 34, rgb(255, 60, 200), 0,
     dict(Outline=1, Shadow=1, ShadowColor=rgb(255, 0, 180), ShadowOffsetX=0, ShadowOffsetY=0, ShadowBlur=4, ShadowAlpha=90)),
    ("Brushed Metal", "Arial", 38, rgb(0, 0, 0), 1,
     dict(Texture=1, TextureMode=1, TexturePicture="metal.png", Shadow=1, ShadowColor=rgb(30, 30, 30),
          ShadowOffsetX=2, ShadowOffsetY=2, ShadowBlur=1, ShadowAlpha=80)),
    ("Diagonal", "Arial", 36, rgb(0, 0, 0), 3,
     dict(Gradual=1, GradualStyle=6, GradualStartColor=rgb(230, 0, 60), GradualEndColor=rgb(40, 40, 230))),
    ("Sunburst", "Verdana", 36, rgb(0, 0, 0), 1,
     dict(Gradual=1, GradualStyle=8, GradualStartColor=rgb(255, 250, 180), GradualEndColor=rgb(230, 90, 0),
          Shadow=1, ShadowColor=rgb(120, 50, 0), ShadowOffsetX=2, ShadowOffsetY=2, ShadowBlur=2, ShadowAlpha=60)),
    ("Stone", "Times New Roman", 40, rgb(0, 0, 0), 1,
     dict(Texture=1, TextureMode=0, TexturePicture="stone.png", Angle=5)),
    ("Deep Water", "Verdana", 36, rgb(0, 0, 0), 1,
     dict(Texture=1, TextureMode=2, TexturePicture="water.png", Blur=1)),
    ("Golden", "Times New Roman", 40, rgb(0, 0, 0), 3,
     dict(Texture=1, TextureMode=1, TexturePicture="gold.png", Shadow=1, ShadowColor=rgb(90, 60, 0),
          ShadowOffsetX=2, ShadowOffsetY=3, ShadowBlur=3, ShadowAlpha=70)),
    ("Picnic", "Arial", 38, rgb(0, 0, 0), 1, dict(Texture=1, TextureMode=0, TexturePicture="checks.png", Outline=0)),
    ("Night Sky", "Verdana", 36, rgb(0, 0, 0), 1,
     dict(Texture=1, TextureMode=1, TexturePicture="stars.png", Shadow=1, ShadowColor=rgb(0, 0, 60),
          ShadowOffsetX=1, ShadowOffsetY=1, ShadowBlur=2, ShadowAlpha=60)),
    ("Blurred", "Arial", 34, rgb(90, 0, 140), 1, dict(Blur=3)),
]

ORDER = ["Alpha", "Blur", "Noise", "Spray", "Angle", "Outline", "HorzMirror", "VertMirror", "Shadow",
         "ShadowAlpha", "ShadowBlur", "ShadowColor", "ShadowOffsetX", "ShadowOffsetY", "Gradual",
         "GradualStyle", "GradualStartColor", "GradualEndColor", "Texture", "TextureMode"]


def main():
    data = {}
    for name, draw in TEXTURES.items():
        blob = png(SIZE, SIZE, draw)
        data[name] = blob
        with open("data/Resource/Texture/" + name, "wb") as f:
            f.write(blob)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<Template>"]
    for text, font, size, colour, style, fx in PRESETS:
        attrs = dict(Alpha=100, Blur=0, Noise=0, Spray=0, Angle=0, Outline=0, HorzMirror=0, VertMirror=0,
                     Shadow=0, ShadowAlpha=60, ShadowBlur=3, ShadowColor=rgb(128, 128, 128), ShadowOffsetX=3,
                     ShadowOffsetY=3, Gradual=0, GradualStyle=0, GradualStartColor=rgb(255, 0, 0),
                     GradualEndColor=rgb(0, 0, 255), Texture=0, TextureMode=0)
        texture = fx.pop("TexturePicture", None)
        attrs.update(fx)
        parts = ['%s="%d"' % (k, attrs[k]) for k in ORDER]
        parts += ["fontname=%s" % quoteattr(font), 'fontsize="%d"' % size, 'fontcolor="%d"' % colour,
                  'fontstyle="%d"' % style, 'textbgcolor="%d"' % NO_COLOUR, "text=%s" % quoteattr(text)]
        if texture:
            b64 = base64.encodebytes(data[texture]).decode().replace("\n", "\r\n")
            parts.append("TexturePicture=%s" % quoteattr(texture))
            parts.append("PictureData=%s" % quoteattr(b64, {"\r": "&#13;", "\n": "&#10;"}))
        lines.append("  <ArtText " + " ".join(parts) + "/>")
    lines.append("</Template>")
    with open("data/Component/arttext/WordArt.Lib", "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
