"""The sample host's job (windows/package/sample/sample-host.cpp) as files velkora-print
prints: its three lines as UTF-8 text and its picture as a PBM, black where it prints a
dot. velkora-print print TEXT PICTURE then makes the bytes the sample host writes.
    python3 tests/package/sample-job.py FOLDER      (makes sample.txt and sample.pbm)"""
import pathlib
import sys

folder = pathlib.Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
(folder / "sample.txt").write_bytes("velkora-9 sample host\n维尔科拉商店 收据\n合计 12.50 元\n".encode("utf-8"))

# A frame 4 dots wide and diagonal stripes, 576 x 48 dots.
width, height = 576, 48
rows = []
for y in range(height):
    row = bytearray(width // 8)
    for x in range(width):
        frame = x < 4 or x >= width - 4 or y < 4 or y >= height - 4
        if frame or (x + y) % 24 < 6:
            row[x // 8] |= 0x80 >> (x % 8)
    rows.append(bytes(row))
(folder / "sample.pbm").write_bytes(b"P4\n%d %d\n" % (width, height) + b"".join(rows))
