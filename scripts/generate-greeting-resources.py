#!/usr/bin/python3
"""Writes the greeting page's binary resources and their resource file.

Usage: generate-greeting-resources.py <output folder> <font folder>
The background picture and the icon are drawn here; the two fonts are copies of Lato (Debian's
fonts-lato) under the names the page's style sheet asks for.
"""
import os
import shutil
import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 900, 500


def background():
    image = Image.new("RGB", (WIDTH, HEIGHT))
    draw = ImageDraw.Draw(image)
    top, bottom = (32, 74, 120), (120, 168, 206)
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line((0, y, WIDTH, y), fill=colour)
    # A few soft hills on the left, where the sidebar leaves room.
    draw.ellipse((-200, 330, 420, 760), fill=(54, 110, 70))
    draw.ellipse((180, 370, 760, 800), fill=(70, 132, 84))
    draw.ellipse((60, 60, 150, 150), fill=(250, 226, 140))
    return image


def icon():
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((1, 1, 30, 30), radius=6, fill=(17, 122, 203, 255))
    draw.rectangle((8, 8, 23, 11), fill=(255, 255, 255, 255))
    draw.rectangle((14, 8, 17, 24), fill=(255, 255, 255, 255))
    return image


def main():
    folder, fonts = sys.argv[1], sys.argv[2]
    for sub in ("Bitmaps", "Icons", "Fonts"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    background().save(os.path.join(folder, "Bitmaps", "background.jpg"), quality=85)
    icon().save(os.path.join(folder, "Icons", "ZrTest.ico"), sizes=[(16, 16), (32, 32)])
    shutil.copyfile(os.path.join(fonts, "Lato-Regular.ttf"), os.path.join(folder, "Fonts", "Muli-Regular.ttf"))
    shutil.copyfile(os.path.join(fonts, "Lato-Semibold.ttf"), os.path.join(folder, "Fonts", "Muli-SemiBold.ttf"))
    files = ["Bitmaps/background.jpg", "Icons/ZrTest.ico", "Fonts/Muli-Regular.ttf", "Fonts/Muli-SemiBold.ttf"]
    with open(os.path.join(folder, "ZrBaseGreeting.qrc"), "w") as qrc:
        qrc.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/">\n%s\n  </qresource>\n</RCC>\n'
                  % "\n".join("    <file>%s</file>" % name for name in files))


if __name__ == "__main__":
    main()
