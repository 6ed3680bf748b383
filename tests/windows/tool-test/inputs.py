"""Writes the inputs of tests/windows/tool-test.sh into a folder: text files of several shapes
and encodings, and pictures of several kinds and sizes, made here without any picture
library so that both tools read the very same bytes."""
import math
import os
import struct
import sys
import zlib

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)


def put(name, data):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def shade(x, y, w, h):
    """A picture with gradients, edges and a circle: every dithering has work to do."""
    v = (x * 255 // max(w - 1, 1) + y * 255 // max(h - 1, 1)) // 2
    if (x - w / 2) ** 2 + (y - h / 2) ** 2 < (min(w, h) / 3) ** 2:
        v = 255 - v
    return v


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(w, h, color, depth=8, alpha=False):
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[color]
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            v = shade(x, y, w, h)
            if color == 0:
                px = [v]
            elif color == 4:
                px = [v, (x * 7) & 255]
            elif color == 2:
                px = [v, (v + 85) & 255, 255 - v]
            else:
                px = [v, 255 - v, (y * 3) & 255, 255 if (x // 8 + y // 8) % 2 else 64]
            for p in px:
                rows += struct.pack(">H", p * 257) if depth == 16 else bytes([p])
    head = struct.pack(">IIBBBBB", w, h, depth, color, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b"")


def bmp(w, h):
    stride = (w * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(h)):
        row = bytearray()
        for x in range(w):
            v = shade(x, y, w, h)
            row += bytes([255 - v, v, v])
        pixels += row + bytes(stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + bytes(pixels)


def pgm(w, h):
    return b"P5\n%d %d\n255\n" % (w, h) + bytes(shade(x, y, w, h) for y in range(h) for x in range(w))


def gif(w, h):
    """A 16-gray GIF whose LZW stream sends a clear code often enough to stay at 5 bits."""
    palette = b"".join(bytes([i * 17] * 3) for i in range(16)) + bytes(16 * 3)
    clear, end = 32, 33
    codes, bits = [], 6
    run = 0
    for y in range(h):
        for x in range(w):
            if run == 0:
                codes.append(clear)
            codes.append(shade(x, y, w, h) >> 4)
            run = (run + 1) % 28
    codes.append(end)
    stream, acc, count = bytearray(), 0, 0
    for code in codes:
        acc |= code << count
        count += bits
        while count >= 8:
            stream.append(acc & 255)
            acc >>= 8
            count -= 8
    if count:
        stream.append(acc & 255)
    blocks = b"".join(bytes([len(stream[i:i + 255])]) + bytes(stream[i:i + 255]) for i in range(0, len(stream), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF4, 0, 0) + palette
            + b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + bytes([5]) + blocks + b"\x00;")


put("plain.txt", b"velkora-9 test page\nline two\n\nafter an empty line\n")
put("no-last-newline.txt", b"no line feed at the end")
put("crlf.txt", b"written on Windows\r\nsecond line\r\n")
put("tabs.txt", b"item\tqty\tprice\ntea\t2\t3.50\n")
put("chinese.txt", "收据 第一行\n中文：你好，世界\n合计 12.50 元\n".encode("utf-8"))
put("gbk.txt", "收据 用 GBK 写的\n".encode("gbk"))
put("latin1.txt", "caf\u00e9 na\u00efve \u00a7 5\n".encode("latin-1"))
put("long-line.txt", (b"0123456789" * 30) + b"\n")
put("many-lines.txt", b"".join(b"line %d\n" % i for i in range(300)))
put("empty.txt", b"")
put("control.txt", b"bell\x07here\n")
put("euro.txt", "price 5 \u20ac\n".encode("utf-8"))
# Byte-order marks, and windows-1252 text whose bytes make GBK text too (è before a
# letter) and some that does not (é before a space).
receipt = "收据 第一行\n"
put("bom-utf8.txt", b"\xef\xbb\xbf" + receipt.encode("utf-8"))
put("bom-utf16le.txt", b"\xff\xfe" + receipt.encode("utf-16-le"))
put("bom-utf16be.txt", b"\xfe\xff" + receipt.encode("utf-16-be"))
put("creme.txt", "Crème\n".encode("cp1252"))
put("cafe.txt", "café au lait\n".encode("cp1252"))

put("gray.png", png(200, 120, 0))
put("rgb.png", png(576, 90, 2))
put("rgba.png", png(96, 96, 6))
put("gray-alpha.png", png(300, 40, 4))
put("deep.png", png(64, 200, 2, depth=16))
put("tiny.png", png(3, 2, 0))
put("wide.png", png(900, 30, 0))
put("picture.bmp", bmp(150, 80))
put("picture.pgm", pgm(120, 120))
put("picture.gif", gif(140, 60))
# Past the toolkit's million pixels each way, which libpng reads and the toolkit does not;
# and a photo's size, where the two readers' scaling tell apart.
put("huge-wide.png", png(1200000, 1, 0))
put("photo.png", png(800, 600, 2))
