// Sets the Google Benchmark results of pictureBench beside the generic encoder's
// times and prints how many times faster velkora-print is, dithering by dithering.
import { readFileSync } from 'node:fs';

const [oursPath, theirsPath] = process.argv.slice(2);
const ours = JSON.parse(readFileSync(oursPath, 'utf8')).benchmarks;
const theirs = readFileSync(theirsPath, 'utf8').trim().split('\n').map((line) => JSON.parse(line));

const oursMs = (name) => {
    const runs = ours.filter((b) => b.run_name === `picturePath/${name}` && b.run_type !== 'aggregate');
    const times = runs.map((b) => b.real_time).sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
};

const pairs = [
    ['threshold', 'threshold'],
    ['floyd-steinberg', 'floyd_steinberg', 'floydsteinberg'],
    ['atkinson', 'atkinson'],
];
console.log('576 x 20,000 picture to job bytes, median ms');
console.log('dithering         velkora-print   receipt-printer-encoder   ratio');
let slowest = Infinity;
for (const [label, oursName, theirsName = oursName] of pairs) {
    const a = oursMs(oursName);
    const b = theirs.find((t) => t.algorithm === theirsName).medianMs;
    const ratio = b / a;
    slowest = Math.min(slowest, ratio);
    console.log(`${label.padEnd(18)}${a.toFixed(1).padStart(13)}${b.toFixed(1).padStart(26)}${(ratio.toFixed(1) + 'x').padStart(8)}`);
}
const whole = ours.find((b) => b.run_name === 'pngToJobFile/real_time' || b.name === 'pngToJobFile/real_time');
if (whole)
    console.log(`PNG file to job file, whole velkora-print run: ${whole.real_time.toFixed(1)} ms`);
console.log(`slowest ratio: ${slowest.toFixed(1)}x (target: 20x)`);
