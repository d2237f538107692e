// Prints the Brazilian tide stations of the Neaps tide database as the lines
// write-tcd reads (tab-separated):
//   Y <first year> <years>
//   K <name> <speed deg/h> <V0+u per year, space separated> <f per year>
//   S <name> <latitude> <longitude> <tz file> <MSL above chart datum, m>
//     <chart datum name> <station id> <attribution> <pairs "name amplitude phase" separated by ';'>
// The K lines are the constituents the stations use, with the package
// predictor's own equilibrium arguments (at the start of each year) and node
// factors (at its middle): the stations' phases were fitted to its conventions
// (M1, M3, S3, the node factors of J1, OO1, MF and MM differ from Debian's file).
// Each constituent goes by the predictor's name for it in capitals; names it
// takes as aliases of one (3N2 of MKS2, R3 of SK3) have their phasors added.
// usage: node export.mjs <first year> <years>
import { stations } from "@neaps/tide-database";
import { astro, constituents } from "@neaps/tide-predictor";

const [firstYear, years] = [Number(process.argv[2]), Number(process.argv[3])];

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

const used = new Map();
const lines = [];
for (const s of brazil) {
  const datum = s.chart_datum;
  const msl = s.datums?.MSL, low = s.datums?.[datum];
  if (!chartDatumNames[datum] || typeof msl !== "number" || typeof low !== "number")
    throw new Error(`${s.id}: no chart datum`);
  const sum = new Map();
  for (const c of s.harmonic_constituents) {
    const model = constituents[c.name];
    if (!model) throw new Error(`${s.id}: unknown constituent ${c.name}`);
    const name = model.name.toUpperCase();
    used.set(name, model);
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
for (const [name, model] of [...used].sort((a, b) => a[0].localeCompare(b[0]))) {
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
