#!/usr/bin/env python3
"""Section 3 manual pages made from docs/reference.md, so that the two never
disagree: one page per function (each "### Utl..." entry, with the text of
its group before it) and libmorvex(3), the overview, from the introduction,
the conventions and the differences between the builds.

The reference must describe every export of the .def file and nothing else.
The pages carry the date of SOURCE_DATE_EPOCH where it is set (package
builds), else that of the reference, so the same text gives the same pages.

Usage: reference_man.py REFERENCE_MD DEF_FILE VERSION OUTPUT_DIR
"""
import datetime
import os
import re
import sys

OVERVIEW = "libmorvex"


def parse_blocks(lines):
    """The Markdown of the reference as (kind, content) blocks: heading
    (level, text), code (lines), list (items), table (rows) and para."""
    blocks = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
        elif line.startswith("```"):
            end = lines.index("```", i + 1)
            blocks.append(("code", lines[i + 1:end]))
            i = end + 1
        elif line.startswith("#"):
            hashes, _, text = line.partition(" ")
            blocks.append(("heading", (len(hashes), text.strip())))
            i += 1
        elif line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
                if not all(re.fullmatch(r"-+", c) for c in cells):
                    rows.append(cells)
                i += 1
            blocks.append(("table", rows))
        elif line.startswith("- "):
            items = []
            while i < len(lines) and (lines[i].startswith("- ") or lines[i].startswith("  ")):
                if lines[i].startswith("- "):
                    items.append(lines[i][2:].strip())
                else:
                    items[-1] += " " + lines[i].strip()
                i += 1
            blocks.append(("list", items))
        else:
            text = []
            while i < len(lines) and lines[i].strip() and not lines[i].startswith(("```", "#", "|", "- ")):
                text.append(lines[i].strip())
                i += 1
            blocks.append(("para", " ".join(text)))
    return blocks


def escape(text):
    """Text as roff reads it literally."""
    return text.replace("\\", "\\e")


def inline(text, functions):
    """A line of Markdown as roff text: code in bold, a function's name as a
    reference to its page, emphasis in bold, links as their text."""
    out = []
    for n, part in enumerate(re.split(r"(``.+?``|`[^`]+`)", text)):
        if n % 2:
            code = part.strip("`")
            code = code[1:-1] if part.startswith("``") else code
            if code in functions:
                out.append("\\%%\\fB%s\\fR(3)" % code)
            else:
                out.append("\\%%\\fB%s\\fR" % escape(code).replace("-", "\\-"))
        else:
            part = escape(part)
            part = re.sub(r"\*\*(.+?)\*\*", r"\\fB\1\\fR", part)
            part = re.sub(r"\[([^]]+)\]\([^)]+\)", r"\1", part)
            out.append(part)
    line = "".join(out)
    return "\\&" + line if line.startswith((".", "'")) else line


def code_lines(lines):
    return ["\\&" + escape(l) if l.startswith((".", "'")) else escape(l) for l in lines]


def render(blocks, functions):
    """Body blocks of a page as roff requests."""
    out = []
    for kind, content in blocks:
        if kind == "para":
            out += [".PP", inline(content, functions)]
        elif kind == "list":
            for item in content:
                out += [".IP \\(bu 2", inline(item, functions)]
        elif kind == "code":
            out += [".PP", ".EX"] + code_lines(content) + [".EE"]
        elif kind == "table":
            header, rows = content[0], content[1:]
            for row in rows:
                out += [".TP", inline(row[0], functions)]
                cells = ["%s: %s" % (inline(h, functions), inline(c, functions))
                         for h, c in zip(header[1:], row[1:])]
                out += "\n.br\n".join(cells).split("\n")
        elif kind == "heading":
            out += [".SS " + inline(content[1], functions)]
    return out


def tidy(lines):
    """The requests without a paragraph break right after a heading, which
    starts one of its own."""
    return [l for n, l in enumerate(lines)
            if not (l == ".PP" and n and lines[n - 1].startswith((".SH", ".SS")))]


def page_head(name, description, version, date):
    return ['.\\" Made from docs/reference.md by tools/reference_man.py; edit that instead.',
            '.TH %s 3 %s "morvex %s" "Morvex Library Functions"' % (name.upper(), date, version),
            ".SH NAME", "%s \\- %s" % (name, description),
            ".SH LIBRARY", "Morvex library", '.RI ( libmorvex ", " \\-lmorvex )']


def see_also(names):
    refs = [".BR \\%%%s (3)" % n for n in sorted(names, key=str.lower)]
    return [".SH SEE ALSO"] + [r + "," for r in refs[:-1]] + refs[-1:]


def split_sections(blocks):
    """(title, blocks) for the text before the first "##" and each "##"."""
    sections = [("", [])]
    for block in blocks:
        if block[0] == "heading" and block[1][0] == 2:
            sections.append((block[1][1], []))
        elif block[0] != "heading" or block[1][0] > 2:
            sections[-1][1].append(block)
    return sections


def function_entries(blocks):
    """The group's own text and its (name, blocks) entries."""
    intro, entries = [], []
    for block in blocks:
        if block[0] == "heading" and block[1][0] == 3:
            entries.append((block[1][1], []))
        elif entries:
            entries[-1][1].append(block)
        else:
            intro.append(block)
    return intro, entries


def block_text(block):
    kind, content = block
    if kind == "para":
        return content
    if kind == "table":
        return " ".join(" ".join(row) for row in content)
    if kind == "heading":
        return content[1]
    return " ".join(content)


def function_page(name, group, intro, body, functions, siblings, version, date):
    synopsis, rest = body[0], body[1:]
    if synopsis[0] != "code":
        sys.exit("reference_man.py: %s does not begin with its declaration" % name)
    example = []
    if rest and rest[-1][0] == "code":
        example, rest = [rest[-1]], rest[:-1]
    out = page_head(name, group[0].lower() + group[1:], version, date)
    out += [".SH SYNOPSIS", ".nf", ".B #include <morvex.h>", ".PP"]
    out += code_lines(synopsis[1]) + [".fi", ".SH DESCRIPTION"]
    out += render(intro + rest, functions)
    if example:
        out += [".SH EXAMPLES"] + render(example, functions)[1:]
    text = " ".join(block_text(b) for b in intro + rest)
    referenced = {f for f in functions if "`%s`" % f in text}
    out += see_also(({OVERVIEW} | set(siblings) | referenced) - {name})
    return out


def overview_page(sections, groups, functions, version, date):
    out = page_head(OVERVIEW, "utility functions for 8-bit text, paths and files", version, date)
    out += [".SH SYNOPSIS", ".nf", ".B #include <morvex.h>", ".PP",
            "cc program.c $(pkg-config \\-\\-cflags \\-\\-libs morvex)",
            "cc \\-static program.c $(pkg-config \\-\\-static \\-\\-cflags \\-\\-libs morvex)",
            ".fi", ".SH DESCRIPTION"]
    out += render(sections[0][1], functions)
    for title, blocks in sections[1:]:
        if title in groups:
            continue
        out += [".SH " + escape(title.upper())] + render(blocks, functions)
    out += [".SH FUNCTIONS"]
    for title, names in groups.items():
        out += [".SS " + escape(title)]
        for n, name in enumerate(names):
            out += [".BR \\%%%s (3)%s" % (name, "," if n < len(names) - 1 else "")]
    out += [".SH SEE ALSO", ".BR morvex (1)"]
    return out


def main():
    reference, def_file, version, output = sys.argv[1:]
    with open(reference, encoding="ascii") as f:
        blocks = parse_blocks(f.read().split("\n"))
    with open(def_file, encoding="ascii") as f:
        exports = set(re.findall(r"^\s+(Utl[A-Za-z0-9]+)", f.read(), re.M))
    epoch = os.environ.get("SOURCE_DATE_EPOCH") or os.stat(reference).st_mtime
    date = datetime.datetime.fromtimestamp(int(float(epoch)), datetime.timezone.utc).strftime("%Y-%m-%d")

    sections = split_sections(blocks)
    groups, pages = {}, {}
    for title, section in sections[1:]:
        intro, entries = function_entries(section)
        if entries:
            groups[title] = [name for name, _ in entries]
            for name, body in entries:
                pages[name] = (title, intro, body)
    if set(pages) != exports:
        sys.exit("reference_man.py: %s lacks an entry for: %s; has one for what is not exported: %s" % (
            reference, " ".join(sorted(exports - set(pages))) or "-",
            " ".join(sorted(set(pages) - exports)) or "-"))

    os.makedirs(output, exist_ok=True)
    for name, (group, intro, body) in pages.items():
        lines = function_page(name, group, intro, body, exports, groups[group], version, date)
        with open(os.path.join(output, name + ".3"), "w", encoding="ascii") as f:
            f.write("\n".join(tidy(lines)) + "\n")
    with open(os.path.join(output, OVERVIEW + ".3"), "w", encoding="ascii") as f:
        f.write("\n".join(tidy(overview_page(sections, groups, exports, version, date))) + "\n")


if __name__ == "__main__":
    main()
