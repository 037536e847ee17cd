#!/usr/bin/env python3
"""Finds a picture on the screen, pixel for pixel.

    locate.py <screen.png> <picture.png> [WxH+X+Y]

Prints "X Y", where the picture's top-left pixel (or that of the region WxH+X+Y of
it) lies on the screen, and exits 0; exits 1 when it is nowhere. The pictures are read
through ImageMagick as 8-bit RGB.
"""
import re
import subprocess
import sys


def read_rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True, capture_output=True, text=True)
    width, height = map(int, size.stdout.split())
    pixels = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    if len(pixels) != width * height * 3:
        sys.exit(f"locate.py: {path} did not read as {width} x {height} RGB pixels")
    return width, height, pixels


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    screen_width, screen_height, screen = read_rgb(sys.argv[1])
    width, height, picture = read_rgb(sys.argv[2])
    left, top = 0, 0
    if len(sys.argv) == 4:
        m = re.fullmatch(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[3])
        if not m:
            sys.exit("locate.py: the region is not WxH+X+Y")
        w, h, left, top = map(int, m.groups())
        if w < 1 or h < 1 or left + w > width or top + h > height:
            sys.exit("locate.py: the region is not inside the picture")
    else:
        w, h = width, height
    rows = [picture[((top + y) * width + left) * 3:((top + y) * width + left + w) * 3] for y in range(h)]
    screen_pitch = screen_width * 3
    for y in range(screen_height - h + 1):
        start = y * screen_pitch
        end = start + screen_pitch
        at = screen.find(rows[0], start, end)
        while at >= 0:
            x3 = at - start
            if x3 % 3 == 0 and all(screen[at + i * screen_pitch:at + i * screen_pitch + w * 3] == rows[i] for i in range(1, h)):
                print(x3 // 3, y)
                return 0
            at = screen.find(rows[0], at + 1, end)
    return 1


if __name__ == "__main__":
    sys.exit(main())
