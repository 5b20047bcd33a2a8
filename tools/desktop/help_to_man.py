#!/usr/bin/env python3
"""Writes the manual page cargohaul.6 from the game's --help text.

    build/cargohaul --help | tools/desktop/help_to_man.py VERSION > cargohaul.6

The help text is the one source: its usage line is the synopsis, the line after it the
description, and each "Heading:" section (Options, Keys, Files, Environment) a section of the
page whose two-column lines become tagged paragraphs.
"""

import re
import sys

ENTRY = re.compile(r"^  (\S.*?)(?:\s{2,}|\t)(\S.*)$")


def roff(text):
    """Escapes what roff would read as markup."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def tag(term, heading):
    if heading != "OPTIONS":
        return f".B {roff(term)}"
    flag, _, argument = term.partition(" ")
    return f".B {roff(flag)}" if not argument else f'.BI {roff(flag)} " {roff(argument)}"'


def convert(help_text, version):
    lines = help_text.rstrip("\n").split("\n")
    usage = lines[0]
    if not usage.startswith("Usage: "):
        raise ValueError("the help text does not start with a usage line")
    program, _, arguments = usage[len("Usage: "):].partition(" ")
    out = [f'.TH {program.upper()} 6 "" "{program} {version}" "Games Manual"',
           ".SH NAME", f"{program} \\- {roff(lines[1].split(': ', 1)[-1].rstrip('.'))}",
           ".SH SYNOPSIS", f".B {program}", roff(arguments),
           ".SH DESCRIPTION", roff(lines[1])]
    heading = None
    for line in lines[2:]:
        if not line.strip():
            continue
        if not line.startswith(" ") and line.endswith(":"):
            heading = line[:-1].upper()
            out.append(f".SH {heading}")
            continue
        match = ENTRY.match(line)
        if match and heading:
            out += [".TP", tag(match.group(1), heading), roff(match.group(2))]
        elif line.startswith("    ") and out and heading:
            out.append(roff(line.strip()))  # a description running on
        else:
            raise ValueError(f"cannot place this help line: {line!r}")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    sys.stdout.write(convert(sys.stdin.read(), sys.argv[1]))


if __name__ == "__main__":
    main()
