#!/usr/bin/env python3
"""Writes the texts of the window designs (resources/designs/*.dfm) as a gettext template
on stdout: each Caption and Text that a person reads, with the context the design loader
looks it up by ("<form>.<component>.<property>") and a note for its translators saying
where it shows and how much room it has. A text of a design that has no note here, and
is not listed as never shown, fails the run: a new text is either translated or
explained.
    design-texts.py <design file>...
"""
import re
import sys

# Where each text shows, and its room. The game window is 144 pixels wide inside.
NOTES = {
    "Form1.Label_Sample.Caption":
        "Game window: the bold label above the small view of the solved picture. "
        "Room: about 128 pixels, about 14 letters.",
    "Form1.SB_Reset.Caption":
        "Game window: the button above the board that deals a new puzzle. 128 pixels "
        "wide, about 16 capital letters; capitals, as in English, if the language "
        "writes them.",
    "Form1.MM01.Caption":
        "Game window: the menu bar's first item (in bold), which closes the game. It "
        "shares the 144-pixel menu bar with \"Settings\": both together about 16 letters.",
    "Form1.MM_Settings.Caption":
        "Game window: the menu bar's second item, the drop-down of the options. It "
        "shares the 144-pixel menu bar with \"Exit\": both together about 16 letters.",
    "Form1.Smooth1.Caption":
        "Settings drop-down: tiles slide in small steps (animated). The drop-down grows "
        "to its widest item.",
    "Form1.Rapid1.Caption":
        "Settings drop-down: tiles move at once, without animation.",
    "Form1.KeyR.Caption":
        "Settings drop-down: the sub-menu of the arrow keys' mapping (Normal, Reverse).",
    "Form1.KeyNormal.Caption":
        "Key sub-menu: an arrow key moves the tile beside the empty cell that way.",
    "Form1.KeyReverse.Caption":
        "Key sub-menu: an arrow key moves the empty cell that way (the tile the other way).",
    "Form1.About1.Caption":
        "Settings drop-down: opens the About window; the dots say that a window opens.",
    "Form2.Label_HP.Caption":
        "About window: the bold label above the home page's address. Room: about 300 "
        "pixels.",
    "Form2.Btn_Close.Caption":
        "About window: the button that closes it, 75 pixels wide.",
}
# Texts a person never sees: the program replaces them at start-up (the window titles,
# the picture items' titles, the product's name, version and address), or they name a
# component that lies outside the window.
NEVER_SHOWN = {
    "Form1.Caption", "Form1.Button1.Caption",
    "Form1.Image11.Caption", "Form1.Image21.Caption", "Form1.Image31.Caption",
    "Form1.Image41.Caption", "Form1.Image51.Caption",
    "Form2.Caption", "Form2.LabelAbout.Caption", "Form2.Lbl_ver.Caption",
    "Form2.Ed_URL.Text",
}


def string_value(text):
    """A design's string value: quoted parts ('' is a quote) and #<code> characters."""
    value, i = "", 0
    while i < len(text):
        if text[i] == "'":
            j = i + 1
            while True:
                k = text.index("'", j)
                if text[k + 1:k + 2] == "'":
                    value += text[j:k] + "'"
                    j = k + 2
                else:
                    value += text[j:k]
                    i = k + 1
                    break
        elif text[i] == "#":
            m = re.match(r"#(\d+)", text[i:])
            value += chr(int(m.group(1)))
            i += len(m.group(0))
        else:
            raise ValueError("not a string: " + text)
    return value


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(files):
    entries, faults = [], []
    for path in files:
        names = []
        with open(path, encoding="utf-8") as design:
            for number, line in enumerate(design, 1):
                line = line.strip()
                if m := re.match(r"object (\w+): \w+$", line):
                    names.append(m.group(1))
                elif line == "end":
                    names.pop()
                elif m := re.match(r"(Caption|Text) = ('.*|#.*)$", line):
                    text = string_value(m.group(2))
                    owner = names if len(names) == 1 else [names[0], names[-1]]
                    context = ".".join(owner + [m.group(1)])
                    if text == "-" or context in NEVER_SHOWN:
                        continue
                    if context not in NOTES:
                        faults.append(f"{path}:{number}: {context} = {text!r} has no "
                                      "translator's note in scripts/design-texts.py")
                        continue
                    entries.append((path, number, context, text))
    if faults:
        sys.exit("\n".join(faults))
    out = ['msgid ""', 'msgstr ""', r'"Content-Type: text/plain; charset=UTF-8\n"', ""]
    for path, number, context, text in entries:
        out += [f"#. TRANSLATORS: {NOTES[context]}", f"#: {path}:{number}",
                f"msgctxt {quoted(context)}", f"msgid {quoted(text)}", 'msgstr ""', ""]
    sys.stdout.write("\n".join(out))


main(sys.argv[1:])
