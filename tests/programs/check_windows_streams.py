#!/usr/bin/env python3
"""The Windows programs as processes under Wine: dialogues with Windows line ends and with byte 26
(Ctrl-Z then Enter at a console), standard input from a file and from a pipe, and standard output
a pipe that nobody reads. The expected bytes are what the Linux programs write.

Usage: check_windows_streams.py WINE_RUN PROGRAM.exe...
"""
import os
import pathlib
import subprocess
import sys
import tempfile

# The programs' texts, from the file every test reads; nothing compiled left beside it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).parent.parent / "support"))
import dialogue_texts as texts  # noqa: E402


def wechsel(first, second):
    return texts.output("wechsel", {"first": first, "second": second}).encode()


# Program, standard input, expected standard output, standard error and exit status.
CASES = [
    ("wechsel", b"3\r\n8\r\n", wechsel(3, 8), b"", 0),
    ("wechsel", b"3\n8\n", wechsel(3, 8), b"", 0),
    ("wechsel", b"3\r\n\x1a\r\n", wechsel(3, 0), b"", 0),
    ("wechsel", b"3\r\n\x1a8\r\n", wechsel(3, 0), b"", 0),
    ("teilung", b"17\r\n5\r\n",
     texts.output("teilung", {"dividend": 17, "divisor": 5, "quotient": 3, "remainder": 2}).encode(),
     b"", 0),
    ("teilung", b"7\r\n0\r\n", texts.refusal_output("teilung").encode(),
     texts.report("teilung", "divisionByZero").encode(), 1),
    ("rechteck", b"3\r\n4\r\n",
     texts.output("rechteck", {"area": 12, "perimeter": 14, "diagonal": 5}).encode(), b"", 0),
]


def from_pipe(command, text):
    done = subprocess.run(command, input=text, capture_output=True, timeout=120)
    return done.stdout, done.stderr, done.returncode


def from_file(command, text):
    with tempfile.TemporaryFile() as source:
        source.write(text)
        source.seek(0)
        done = subprocess.run(command, stdin=source, capture_output=True, timeout=120)
    return done.stdout, done.stderr, done.returncode


def into_closed_pipe(command, text):
    """Standard output a pipe whose reading end is closed: every write fails."""
    reader, writer = os.pipe()
    os.close(reader)
    with tempfile.TemporaryFile() as source:
        source.write(text)
        source.seek(0)
        done = subprocess.run(command, stdin=source, stdout=writer, stderr=subprocess.PIPE,
                              timeout=120)
    os.close(writer)
    return done.stderr, done.returncode


def main():
    wine_run, programs = sys.argv[1], {pathlib.Path(path).stem: path for path in sys.argv[2:]}
    failures = 0
    for program, text, output, error, status in CASES:
        for source in (from_pipe, from_file):
            seen = source([wine_run, programs[program]], text)
            if seen != (output, error, status):
                failures += 1
                print(f"{program} {text!r} {source.__name__}:\n  expected {(output, error, status)!r}"
                      f"\n  seen     {seen!r}")
    seen = into_closed_pipe([wine_run, programs["wechsel"]], b"3\r\n8\r\n")
    if seen != (b"", 0):
        failures += 1
        print(f"wechsel into a closed pipe: expected (b'', 0), seen {seen!r}")
    print(f"{2 * len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
