#!/usr/bin/env python3
"""Reads velkora-print's preview back with an OCR program, as a person reads the paper.

Lines printed with `velkora-print text` and drawn by `preview` at its default scale are
read by Debian's tesseract (--psm 6): English lines with tesseract-ocr-eng, each to be
read back exactly; the sample receipt's Chinese with tesseract-ocr-chi-sim, at most one
character in ten wrong. tesseract sets word spaces by its own measure (it reads the
receipt's "2 x" as "2x"), so lines are compared without their spaces, and it takes a
line of dashes for a rule and drops it, so such lines are not asked for. One thread, as
tesseract gives the same reading for the same picture then.

  ocrReading.py --velkora-print PATH --receipt samples/receipt.txt [--keep DIR]

Exit status 0 when every reading is right, 1 when not, 77 (skipped) without tesseract or
its two languages.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

# Words an OCR program misreads when a glyph is drawn wrong at this size: m as rn,
# w as vv, letters that touch.
HARD_LINES = [
    "Soup dumplings 28.00",
    "Thank you, come again!",
    "minimum murmur mammoth",
    "Swimming Wombats mow MMM",
    "Qty 3 x 9.50 = 28.50",
]

HAN = re.compile("[\u3400-\u9fff]")


def ascii_part(line):
    """The line with every other character made blank in the cells it takes."""
    return "".join(
        c if ord(c) < 128 else " " * (2 if unicodedata.east_asian_width(c) in "WF" else 1) for c in line
    )


def without_spaces(line):
    return "".join(line.split())


def is_rule(line):
    return set(line.strip()) == {"-"}


def distance(a, b):
    """Levenshtein distance: characters wrong, missing or added."""
    previous = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        current = [i]
        for j, y in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (x != y)))
        previous = current
    return previous[-1]


class Failed(Exception):
    pass


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, **kwargs)
    if done.returncode != 0:
        raise Failed("%s: status %d: %s" % (" ".join(command), done.returncode, done.stderr.decode(errors="replace")))
    return done


def drawing_of(tool, lines, folder, name):
    text = os.path.join(folder, name + ".txt")
    job = os.path.join(folder, name + ".bin")
    png = os.path.join(folder, name + ".png")
    with open(text, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    run([tool, "text", text, "--to", job])
    run([tool, "preview", job, "--png", png])
    return png


def read(png, language):
    environment = dict(os.environ, OMP_THREAD_LIMIT="1")
    answer = run(["tesseract", png, "-", "--psm", "6", "-l", language], env=environment)
    return [line for line in answer.stdout.decode("utf-8").splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--velkora-print", required=True)
    parser.add_argument("--receipt", required=True)
    parser.add_argument("--keep", help="a folder to keep the jobs and drawings in")
    options = parser.parse_args()

    if not shutil.which("tesseract"):
        print("skipped: no tesseract (Debian: tesseract-ocr)")
        return 77
    languages = run(["tesseract", "--list-langs"]).stdout.decode().split()
    missing = [language for language in ("eng", "chi_sim") if language not in languages]
    if missing:
        print("skipped: tesseract lacks " + ", ".join(missing) + " (Debian: tesseract-ocr-eng, tesseract-ocr-chi-sim)")
        return 77

    with open(options.receipt, encoding="utf-8") as file:
        receipt = [line.rstrip("\n") for line in file if line.strip()]
    folder = options.keep or tempfile.mkdtemp(prefix="velkora-ocr-")
    os.makedirs(folder, exist_ok=True)
    try:
        english = HARD_LINES + [ascii_part(line) for line in receipt]
        wanted = [without_spaces(line) for line in english if line.strip() and not is_rule(line)]
        got = [without_spaces(line) for line in read(drawing_of(options.velkora_print, english, folder, "english"), "eng")]
        right = sum(1 for line in wanted if line in got)
        print("eng: %d of %d lines read back exactly" % (right, len(wanted)))
        for line in wanted:
            if line not in got:
                print("  not read: %s" % line)
        if len(got) != len(wanted):
            print("  read %d lines for %d:\n    %s" % (len(got), len(wanted), "\n    ".join(got)))

        wanted_han = "".join(HAN.findall("".join(receipt)))
        read_lines = read(drawing_of(options.velkora_print, receipt, folder, "receipt"), "chi_sim")
        got_han = "".join(HAN.findall("".join(read_lines)))
        wrong = distance(wanted_han, got_han)
        print("chi_sim: %d of the receipt's %d Chinese characters wrong (%s read for %s)"
              % (wrong, len(wanted_han), got_han, wanted_han))
        passed = right == len(wanted) and len(got) == len(wanted) and wrong * 10 <= len(wanted_han)
        print("passed" if passed else "failed")
        return 0 if passed else 1
    finally:
        if not options.keep:
            shutil.rmtree(folder)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failed, OSError) as failure:
        print("failed: %s" % failure)
        sys.exit(1)
