// Prints the Brazilian tide stations of the Neaps tide database as the lines
// write-tcd reads (tab-separated):
//   Y <first year> <years>
//   K <name> <speed deg/h> <V0+u per year, space separated> <f per year>
//   S <name> <latitude> <longitude> <tz file> <MSL above chart datum, m>
//     <chart datum name> <station id> <attribution> <pairs "name amplitude phase" separated by ';'>
// K lines are the constituents the stations use that Debian's harmonics file
// lacks, with the package predictor's own equilibrium arguments (at the start
// of each year) and node factors (at the middle of it).
// usage: node export.mjs <first year> <years> <names of Debian's constituents, comma-separated>
import { stations } from "@neaps/tide-database";
import { astro, constituents } from "@neaps/tide-predictor";

const [firstYear, years] = [Number(process.argv[2]), Number(process.argv[3])];
const known = new Set(process.argv[4].split(","));

// The database's names where Debian's file spells them otherwise. 3N2 is the
// predictor's alias of MKS2 (same speed and node factor): its phasor is added
// to MKS2's.
const renamed = { EP2: "EPS2", LAMBDA2: "LDA2", SGM: "SIG1", R3: "SK3", "3N2": "MKS2" };

const chartDatumNames = {
  MLWS: "Mean Low Water Springs",
  LAT: "Lowest Astronomical Tide",
  MLLW: "Mean Lower Low Water",
  MLW: "Mean Low Water",
};

const brazil = stations
  .filter((s) => s.country_code === "BR" && s.kind === "tide" && s.type === "reference" &&
                 s.license?.commercial_use === true)
  .sort((a, b) => a.id.localeCompare(b.id));

const extra = new Set();
const lines = [];
for (const s of brazil) {
  const datum = s.chart_datum;
  const msl = s.datums?.MSL, low = s.datums?.[datum];
  if (!chartDatumNames[datum] || typeof msl !== "number" || typeof low !== "number")
    throw new Error(`${s.id}: no chart datum`);
  const sum = new Map();
  for (const c of s.harmonic_constituents) {
    const name = renamed[c.name] ?? c.name;
    if (!known.has(name)) {
      if (!constituents[c.name]) throw new Error(`${s.id}: unknown constituent ${c.name}`);
      extra.add(name);
    }
    const [x, y] = sum.get(name) ?? [0, 0];
    const r = (c.phase * Math.PI) / 180;
    sum.set(name, [x + c.amplitude * Math.cos(r), y + c.amplitude * Math.sin(r)]);
  }
  const pairs = [...sum].map(([name, [x, y]]) => {
    const phase = ((Math.atan2(y, x) * 180) / Math.PI + 360) % 360;
    return `${name} ${Math.hypot(x, y)} ${phase}`;
  });
  lines.push(["S", s.name, s.latitude, s.longitude, ":" + s.timezone, msl - low,
              chartDatumNames[datum], s.id, s.attribution, pairs.join(";")].join("\t"));
}

const out = [`Y\t${firstYear}\t${years}`];
for (const name of [...extra].sort()) {
  const model = constituents[name];
  const v = [], f = [];
  for (let y = firstYear; y < firstYear + years; ++y) {
    const start = new Date(Date.UTC(y, 0, 1));
    const middle = new Date(Date.UTC(y, 6, 2, 12));
    const k = model.correction(astro(middle));
    v.push((((model.value(astro(start)) + k.u) % 360) + 360) % 360);
    f.push(k.f);
  }
  out.push(["K", name, model.speed, v.join(" "), f.join(" ")].join("\t"));
}
process.stdout.write(out.concat(lines).join("\n") + "\n");
