"""A binary PPM picture (P6, 8 bits), as ImageMagick's convert writes one."""


def read_ppm(data):
    """(width, height, pixels): the pixels three bytes each, row after row."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:pos + width * height * 3]
