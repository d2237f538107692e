// Writes brazil-extremes.tsv: a week of high and low waters (UTC, metres above
// the station's chart datum) at six Brazilian stations, from the tide
// database's own predictor. Made once with:
//   mkdir /tmp/ref && cd /tmp/ref && echo '{"private": true}' >package.json &&
//   npm install --ignore-scripts --save-exact @neaps/tide-database@0.10.20260924 @neaps/tide-predictor@0.11.0 &&
//   cp <source>/tests/data/tides/make-reference.mjs . &&
//   node make-reference.mjs >"<source>/tests/data/tides/brazil-extremes.tsv"
// Lines: <station name> TAB <YYYY-MM-DDTHH:MM:SSZ> TAB <H|L> TAB <height m>
import { stations } from "@neaps/tide-database";
import { useStation } from "@neaps/tide-predictor";

const ids = [
  "ticon/ilha_fiscal_rj-280-bra-uhslc_fd",
  "ticon/ubatuba-282a-bra-uhslc_rq",
  "ticon/salvador-708b-bra-uhslc_rq",
  "ticon/recife_uscgs-712a-bra-uhslc_rq",
  "ticon/belem_uscgs-229a-bra-uhslc_rq",
  "ticon/rio_grande-714a-bra-uhslc_rq",
];
const start = new Date("2026-03-16T00:00:00Z");
const end = new Date("2026-03-23T00:00:00Z");
for (const id of ids) {
  const station = stations.find((s) => s.id === id);
  if (!station) throw new Error(`no station ${id}`);
  const { datum, extremes } = useStation(station).getExtremesPrediction({ start, end });
  if (datum !== "MLWS") throw new Error(`${id}: datum ${datum}`);
  for (const e of extremes) {
    const when = e.time.toISOString().replace(/\.\d+Z$/, "Z");
    process.stdout.write(`${station.name}\t${when}\t${e.high ? "H" : "L"}\t${e.level.toFixed(4)}\n`);
  }
}
