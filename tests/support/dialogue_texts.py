#!/usr/bin/env python3
"""What the three programs write, from dialogue_texts.json, the file every test reads.

As a program: dialogue_texts.py input PROGRAM LINE_END writes the input of PROGRAM's download
dialogue, each line ended by LINE_END; dialogue_texts.py output PROGRAM writes what the program
writes for it.
"""
import json
import pathlib
import re
import sys

TEXTS = json.loads(pathlib.Path(__file__).with_name("dialogue_texts.json").read_text("utf-8"))


def fill(program, text, values):
    """TEXT with each {name} filled from values, or from the program's text of that name."""
    texts = TEXTS["programs"][program]
    return re.sub(r"\{(\w+)\}", lambda found: str(values[found[1]]) if found[1] in values
                  else fill(program, texts[found[1]], values), text)


def prompts(program):
    return "".join(TEXTS["programs"][program]["prompts"])


def output(program, values, line_end=TEXTS["lineEnd"]):
    """Everything a run writes when each prompt is answered."""
    lines = [fill(program, line, values) for line in TEXTS["programs"][program]["results"]]
    return prompts(program) + "".join(line_end + line for line in lines + [TEXTS["closing"]])


def report(program, name):
    """What a run writes on standard error for the program's report of that name."""
    return TEXTS["lineEnd"] + TEXTS["programs"][program][name] + TEXTS["lineEnd"]


def refusal_output(program):
    """Everything a run writes that gives no result: the prompts and the closing pause."""
    return prompts(program) + TEXTS["lineEnd"] + TEXTS["closing"]


def main(what, program, line_end=""):
    download = TEXTS["programs"][program]["download"]
    if what == "input":
        text = "".join(line + line_end for line in download["input"])
    else:
        text = output(program, download["values"])
    sys.stdout.buffer.write(text.encode("utf-8"))


if __name__ == "__main__":
    main(*sys.argv[1:])
