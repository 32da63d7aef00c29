#!/usr/bin/env python3
"""Runs the same dialogues through the programs of two builds, the second started through a
launcher (an emulator or another runtime), and fails on any difference in standard output,
standard error or exit status.

Usage: compare_architectures.py NATIVE_BIN OTHER_BIN [generated dialogues per program]
           [--launcher "COMMAND ..."] [--suffix .exe] [--crlf] [--batch]
With --crlf the other programs get every line of input ended by CR LF, as a Windows console sends
it, and must still write exactly what the native programs write for LF. With --batch the launcher
runs many dialogues in one start (web/test/run_wasi.mjs does, each in a fresh instance of the
program, and tests/compare/wine_batch.sh, each in a Windows process of its own): it is given
--batch and a list file, a line per dialogue with the program, its input file and an output prefix, and
leaves PREFIX.out, PREFIX.err and PREFIX.status.
Example: compare_architectures.py build/release/bin build/aarch64/bin 1000
             --launcher "qemu-aarch64-static -L /usr/aarch64-linux-gnu"
"""
import argparse
import concurrent.futures
import os
import random
import shlex
import struct
import subprocess
import sys
import tempfile

WHOLE_ENTRIES = ["17", "5", "-17", "-5", "0", "3", "7", "-3", "-2147483648", "2147483647",
                 "-1", "1", "2147483648", "abc", "12abc", "0x1A", "2.5", "1e3", "- 12", "007"]
DECIMAL_ENTRIES = ["3", "4", "6", "8", "2.5", "1.5", "1", "10", "0", "-3", "-4", "1e19", "1e-30",
                   "1e-40", "1e39", "-1e39", "1e20", "3e38", "-3.75", ".5", "5.", "-.5", "1E+3",
                   "2.5e-3", "0.1", "-0", "1234567", "123456789012345678901234567890", "3,5",
                   "1.2.3", "0x10", "inf", ".", "1e", "1e+", "3.40282357e38", "3.4028237e38",
                   "2e-45", "1e-45", "1e-50", "-1e-50", "1e5000", "0e5000", "99e4931"]


def random_decimal(rng):
    kind = rng.randrange(4)
    if kind == 0:
        bits = rng.getrandbits(32)
        value = struct.unpack("<f", struct.pack("<I", bits))[0]
        return "%.9g" % value if value == value and abs(value) != float("inf") else "1"
    if kind == 1:
        return "%d.%0*d" % (rng.randrange(-10**6, 10**6), rng.randrange(1, 8), rng.randrange(10**7))
    if kind == 2:
        return "%de%d" % (rng.randrange(1, 10**9), rng.randrange(-60, 40))
    return str(rng.uniform(-1e4, 1e4))


def random_whole(rng):
    return str(rng.choice([rng.randrange(-2**31, 2**31), rng.randrange(-100, 100)]))


def dialogues(per_program):
    rng = random.Random(20261215)
    for program, entries, generate in [("rechteck", DECIMAL_ENTRIES, random_decimal),
                                       ("teilung", WHOLE_ENTRIES, random_whole),
                                       ("wechsel", WHOLE_ENTRIES, random_whole)]:
        for first in entries:
            yield program, first + "\n" + entries[(len(first) * 7) % len(entries)] + "\n"
        for _ in range(per_program):
            yield program, generate(rng) + "\n" + generate(rng) + "\n"


def run(command, text):
    done = subprocess.run(command, input=text.encode(), capture_output=True, timeout=60)
    return done.stdout, done.stderr, done.returncode


def other_input(arguments, text):
    return text.replace("\n", "\r\n") if arguments.crlf else text


def run_other(arguments, program, text, native):
    command = shlex.split(arguments.launcher) + [
        f"{arguments.other_bin}/{program}{arguments.suffix}"]
    given = other_input(arguments, text)
    other = run(command, given)
    # The programs are deterministic, but a launcher's start can fail now and then (Wine's, with
    # no output at all): a difference counts when a second run shows it too.
    if other != native:
        other = run(command, given)
    return other


def run_launcher_batch(arguments, listing):
    """Runs the launcher on the list; a start that fails (Wine's has been seen to under load, with
    "Application could not be started") is tried once more, and fails the run when it repeats."""
    command = shlex.split(arguments.launcher) + ["--batch", listing]
    try:
        subprocess.run(command, check=True, timeout=300)
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
        subprocess.run(command, check=True, timeout=300)


def run_batch(arguments, cases):
    with tempfile.TemporaryDirectory() as folder:
        with open(f"{folder}/list", "w", encoding="utf-8") as listing:
            for index, (program, text) in enumerate(cases):
                with open(f"{folder}/{index}.in", "wb") as given:
                    given.write(other_input(arguments, text).encode())
                listing.write(f"{arguments.other_bin}/{program}{arguments.suffix}\t"
                              f"{folder}/{index}.in\t{folder}/{index}\n")
        run_launcher_batch(arguments, f"{folder}/list")
        results = []
        for index in range(len(cases)):
            with open(f"{folder}/{index}.out", "rb") as out, \
                    open(f"{folder}/{index}.err", "rb") as err, \
                    open(f"{folder}/{index}.status", encoding="utf-8") as status:
                results.append((out.read(), err.read(), int(status.read())))
        return results


def run_batches(arguments, cases, pool):
    # A start for every hundred dialogues: a runtime that holds thousands of program instances
    # at once (Node.js reserves address space for each one's memory) has been seen to stall.
    chunks = [cases[start:start + 100] for start in range(0, len(cases), 100)]
    return [result for done in pool.map(lambda chunk: run_batch(arguments, chunk), chunks)
            for result in done]


def run_others(arguments, cases, natives, pool):
    if not arguments.batch:
        return list(pool.map(lambda case, native: run_other(arguments, *case, native), cases,
                             natives))
    others = run_batches(arguments, cases, pool)
    # As for a single start: a difference counts when a second run shows it too.
    again = [index for index, (native, other) in enumerate(zip(natives, others))
             if native != other]
    for index, other in zip(again, run_batches(arguments, [cases[i] for i in again], pool)):
        others[index] = other
    return others


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("native_bin")
    parser.add_argument("other_bin")
    parser.add_argument("per_program", nargs="?", type=int, default=1000)
    parser.add_argument("--launcher", default="")
    parser.add_argument("--suffix", default="")
    parser.add_argument("--crlf", action="store_true")
    parser.add_argument("--batch", action="store_true")
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.native_bin):
        print(f"no native programs in {arguments.native_bin}: build them first "
              "(cmake --workflow --preset release)")
        return 1
    cases = list(dialogues(arguments.per_program))
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        natives = list(pool.map(lambda case: run([f"{arguments.native_bin}/{case[0]}"], case[1]),
                                cases))
        others = run_others(arguments, cases, natives, pool)
    differences = [(program, text, native, other)
                   for (program, text), native, other in zip(cases, natives, others)
                   if native != other]
    for program, text, native, other in differences[:10]:
        print(f"{program} {text!r}:\n  native {native!r}\n  other  {other!r}")
    print(f"{len(cases) - len(differences)} passed, {len(differences)} failed")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
