#!/usr/bin/python3
"""Writes the controls library's loading animations (animated GIFs) and their resource file.

Usage: generate-animations.py <output folder>
The pictures are our own: simple dots and spinner arcs drawn frame by frame.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

FRAMES = 12
DELAY_MS = 80


def save(frames, path):
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=DELAY_MS, loop=0,
                   transparency=0, disposal=2, optimize=False)


def paletted(image):
    # Index 0 is the transparent background.
    return image.convert("RGB").quantize(colors=64, dither=Image.Dither.NONE)


def bar_of_dots(width, height, colour, dots):
    frames = []
    radius = height // 6
    gap = (width - 2 * radius * dots) // (dots + 1)
    for frame in range(FRAMES):
        image = Image.new("RGBA", (width, height), (255, 255, 255, 0))
        draw = ImageDraw.Draw(image)
        lit = frame % dots
        for index in range(dots):
            x = gap + index * (2 * radius + gap) + radius
            y = height // 2
            r = radius + (radius // 2 if index == lit else 0)
            fill = colour if index == lit else tuple(c + (255 - c) * 2 // 3 for c in colour)
            draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)
        frames.append(image)
    return frames


def spinner(size, colour):
    frames = []
    for frame in range(FRAMES):
        image = Image.new("RGBA", (size, size), (255, 255, 255, 0))
        draw = ImageDraw.Draw(image)
        centre = size / 2
        for spoke in range(FRAMES):
            angle = 2 * math.pi * spoke / FRAMES
            age = (frame - spoke) % FRAMES
            fade = age / FRAMES
            fill = tuple(int(c + (255 - c) * fade) for c in colour)
            inner, outer = size * 0.22, size * 0.45
            draw.line((centre + inner * math.cos(angle), centre + inner * math.sin(angle),
                       centre + outer * math.cos(angle), centre + outer * math.sin(angle)),
                      fill=fill, width=max(2, size // 12))
        frames.append(image)
    return frames


def to_gif_frames(frames):
    result = []
    for image in frames:
        background = Image.new("RGBA", image.size, (255, 0, 255, 255))
        background.alpha_composite(image)
        frame = paletted(background)
        # Make the key colour the transparent index 0.
        palette = frame.getpalette()
        key = None
        for index in range(len(palette) // 3):
            if palette[3 * index:3 * index + 3] == [255, 0, 255]:
                key = index
                break
        if key is not None and key != 0:
            pixels = frame.load()
            for y in range(frame.height):
                for x in range(frame.width):
                    if pixels[x, y] == key:
                        pixels[x, y] = 0
                    elif pixels[x, y] == 0:
                        pixels[x, y] = key
            palette[0:3], palette[3 * key:3 * key + 3] = palette[3 * key:3 * key + 3], palette[0:3]
            frame.putpalette(palette)
        result.append(frame)
    return result


def main():
    out = sys.argv[1]
    folder = os.path.join(out, "Animations")
    os.makedirs(folder, exist_ok=True)
    animations = {
        "Load.gif": bar_of_dots(240, 55, (90, 90, 90), 5),
        "Load-new.gif": bar_of_dots(120, 30, (47, 128, 237), 3),
        "orangeSpinner.gif": spinner(64, (245, 130, 32)),
        "blackSpinner.gif": spinner(64, (20, 20, 20)),
    }
    for name, frames in animations.items():
        save(to_gif_frames(frames), os.path.join(folder, name))
    with open(os.path.join(out, "ZrControlsAnimations.qrc"), "w") as qrc:
        qrc.write("<RCC><qresource prefix=\"/\">\n")
        for name in animations:
            qrc.write("<file>Animations/%s</file>\n" % name)
        qrc.write("</qresource></RCC>\n")


if __name__ == "__main__":
    main()
