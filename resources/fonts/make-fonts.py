#!/usr/bin/python3
# Makes the shipped faces from Debian's DejaVu Sans files under a family name of our own, so
# that the font database can never match a face the machine has installed in their place.
# Only the names change; outlines, metrics and hinting are the original files'.
# Needs Debian's fonts-dejavu-core, fonts-dejavu-extra and python3-fonttools.
import pathlib
from fontTools.ttLib import TTFont

SOURCE = pathlib.Path("/usr/share/fonts/truetype/dejavu")
HERE = pathlib.Path(__file__).resolve().parent
FACES = {
    "DejaVuSans.ttf": "VelmoraSans.ttf",
    "DejaVuSans-Bold.ttf": "VelmoraSans-Bold.ttf",
    "DejaVuSansCondensed.ttf": "VelmoraSansCondensed.ttf",
}
NAMED = (1, 3, 4, 6, 16)  # family, unique id, full name, PostScript name, typographic family

for source, target in FACES.items():
    font = TTFont(SOURCE / source)
    for record in font["name"].names:
        if record.nameID in NAMED:
            text = record.toUnicode().replace("DejaVu Sans", "Velmora Sans").replace("DejaVuSans", "VelmoraSans")
            record.string = text
    font.save(HERE / target)
    print(f"{source} -> {target}")
