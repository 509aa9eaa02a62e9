#!/usr/bin/env bash
# Draws the game's icon from its own restaurant: the menu screen's lit patty at 4.99, rendered
# by the game under Xvfb (content/scripts/shots/icon.txt), cut out and scaled down to the sizes
# desktops use, with rounded corners. Writes packaging/icons/<size>.png, which are committed:
# run it again only when the restaurant's look changes. Needs a built build/bin/game, xvfb-run
# and Debian's python3.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin/game
[ -x "$bin" ] || { echo "make-icons: no $bin, build first" >&2; exit 1; }
shot=$(mktemp --suffix=.png)
trap 'rm -f "$shot"' EXIT
# Large, so the cut-out is bigger than the largest icon; slow on a software renderer (~2 min).
size=2048
xvfb-run -a -s "-screen 0 ${size}x${size}x24" "$bin" --scene SampleScene \
  --script content/scripts/shots/icon.txt --width $size --height $size --quality Ultra \
  --screenshot "$shot" --log /dev/null
mkdir -p packaging/icons
/usr/bin/python3 - "$shot" packaging/icons <<'EOF'
import struct, sys, zlib

# The burger's panel of the menu screen, as fractions of the square shot (left, top, side).
CROP = (0.230, 0.392, 0.155)
SIZES = (16, 24, 32, 48, 64, 128, 256)
CORNER = 0.18  # radius of the rounded corners, as a fraction of the side


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and not interlace, "8-bit RGB(A) only"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def weights(src, dst):
    # Each target pixel averages the source pixels it covers, in part at its edges.
    out = []
    for t in range(dst):
        lo, hi, w = t * src / dst, (t + 1) * src / dst, []
        for s in range(int(lo), min(src, int(hi) + 1)):
            cover = min(hi, s + 1) - max(lo, s)
            if cover > 0: w.append((s, cover / (hi - lo)))
        out.append(w)
    return out


def scale(pixels, side, dst):
    ws = weights(side, dst)
    rows = [[tuple(sum(pixels[y][s][k] * w for s, w in wx) for k in range(3)) for wx in ws]
            for y in range(side)]
    return [[tuple(sum(rows[s][x][k] * w for s, w in wy) for k in range(3)) for x in range(dst)]
            for wy in ws]


def corner_alpha(x, y, n):
    # Coverage of a rounded square, 4x4 samples a pixel.
    r, inside = CORNER * n, 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            dx, dy = max(r - px, px - (n - r), 0), max(r - py, py - (n - r), 0)
            inside += dx * dx + dy * dy <= r * r
    return round(255 * inside / 16)


def write_png(path, pixels, n):
    raw = b"".join(b"\0" + bytes(v for x in range(n) for v in (
        *(min(255, round(c)) for c in pixels[y][x]), corner_alpha(x, y, n))) for y in range(n))
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                struct.pack(">I", zlib.crc32(kind + body)))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


width, height, channels, rows = read_png(sys.argv[1])
left, top, side = (round(v * width) for v in CROP)
cut = [[tuple(row[x * channels:x * channels + 3]) for x in range(left, left + side)]
       for row in rows[top:top + side]]
for n in SIZES:
    write_png(f"{sys.argv[2]}/{n}.png", scale(cut, side, n), n)
    print(f"make-icons: {sys.argv[2]}/{n}.png from a {side} px cut-out")
EOF
