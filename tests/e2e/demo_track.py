"""The positions of the demo log the flows replay, and whether a position is
one of them: the replay moves each later round on by the whole log's drift."""
FIELDS_OF = {"RMC": (3, 5), "GLL": (1, 3), "GGA": (2, 4)}


def degrees(value, hemisphere, width):
    d = int(value[:width]) + float(value[width:]) / 60.0
    return -d if hemisphere in ("S", "W") else d


class DemoTrack:
    def __init__(self, path):
        self.log = []
        for line in open(path, encoding="latin-1"):
            f = line.strip().split("*")[0].split(",")
            kind = f[0][3:]
            if kind in FIELDS_OF:
                la, lo = FIELDS_OF[kind]
                if f[la] and f[lo]:
                    self.log.append((degrees(f[la], f[la + 1], 2), degrees(f[lo], f[lo + 1], 3)))
        self.drift = (self.log[-1][0] - self.log[0][0], self.log[-1][1] - self.log[0][1])

    def holds(self, lat, lon, rounds=20):
        return any(abs(lat - a - k * self.drift[0]) < 1e-6 and abs(lon - b - k * self.drift[1]) < 1e-6
                   for k in range(rounds) for a, b in self.log)
