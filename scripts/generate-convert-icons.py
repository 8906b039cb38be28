#!/usr/bin/python3
"""Writes the application base's conversion icons (16x16 bitmaps) and their resource file.

Usage: generate-convert-icons.py <output folder>
The pictures are our own: a coloured tile with a simple sign for each kind of entry.
"""
import os
import sys

from PIL import Image, ImageDraw

SIZE = 16


def tile(colour):
    image = Image.new("RGB", (SIZE, SIZE), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, SIZE - 1, SIZE - 1), radius=3, fill=colour)
    return image, draw


def letter():
    image, draw = tile((70, 110, 170))
    draw.rectangle((3, 4, 12, 11), outline=(255, 255, 255))
    draw.line((3, 4, 8, 8, 12, 4), fill=(255, 255, 255))
    return image


def phone():
    image, draw = tile((60, 140, 80))
    draw.arc((3, 3, 12, 12), 100, 260, fill=(255, 255, 255), width=2)
    draw.rectangle((5, 2, 7, 4), fill=(255, 255, 255))
    draw.rectangle((5, 11, 7, 13), fill=(255, 255, 255))
    return image


def email():
    image, draw = tile((200, 120, 40))
    draw.ellipse((3, 3, 12, 12), outline=(255, 255, 255), width=2)
    draw.ellipse((6, 6, 9, 9), fill=(255, 255, 255))
    return image


def group():
    image, draw = tile((120, 80, 160))
    for x in (3, 9):
        draw.ellipse((x, 3, x + 4, 7), fill=(255, 255, 255))
        draw.rectangle((x - 1, 9, x + 5, 12), fill=(255, 255, 255))
    return image


def fax():
    image, draw = tile((100, 100, 100))
    draw.rectangle((3, 6, 12, 12), fill=(255, 255, 255))
    draw.rectangle((5, 2, 10, 6), outline=(255, 255, 255))
    return image


def arrow(colour, direction):
    image, draw = tile(colour)
    white = (255, 255, 255)
    if direction == "right":
        draw.line((3, 8, 12, 8), fill=white, width=2)
        draw.polygon(((9, 4), (13, 8), (9, 12)), fill=white)
    elif direction == "left":
        draw.line((3, 8, 12, 8), fill=white, width=2)
        draw.polygon(((6, 4), (2, 8), (6, 12)), fill=white)
    elif direction == "both":
        draw.line((3, 8, 12, 8), fill=white, width=2)
        draw.polygon(((9, 4), (13, 8), (9, 12)), fill=white)
        draw.polygon(((6, 4), (2, 8), (6, 12)), fill=white)
    elif direction == "out":
        draw.line((4, 11, 11, 4), fill=white, width=2)
        draw.polygon(((7, 3), (12, 3), (12, 8)), fill=white)
    else:
        draw.ellipse((4, 4, 11, 11), outline=white, width=2)
    return image


ICONS = {
    "convert-letter.bmp": letter,
    "convert-phone.bmp": phone,
    "convert-email.bmp": email,
    "convert-group.bmp": group,
    "convert-direction-external.bmp": lambda: arrow((170, 60, 60), "out"),
    "convert-fax.bmp": fax,
    "convert-direction.bmp": lambda: arrow((90, 90, 90), "both"),
    "convert-direction-inbound.bmp": lambda: arrow((60, 140, 80), "left"),
    "convert-direction-internal.bmp": lambda: arrow((70, 110, 170), "circle"),
    "convert-direction-outbound.bmp": lambda: arrow((200, 120, 40), "right"),
}


def main():
    folder = sys.argv[1]
    icons = os.path.join(folder, "Icons", "ConvertIcons")
    os.makedirs(icons, exist_ok=True)
    entries = []
    for name, draw in ICONS.items():
        draw().save(os.path.join(icons, name), format="BMP")
        entries.append("    <file>Icons/ConvertIcons/%s</file>" % name)
    with open(os.path.join(folder, "ZrBaseConvertIcons.qrc"), "w") as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/">\n%s\n  </qresource>\n</RCC>\n'
                  % "\n".join(entries))


if __name__ == "__main__":
    main()
