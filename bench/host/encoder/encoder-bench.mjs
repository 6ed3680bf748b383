// The same 576 x 20,000 picture as pictureBench.cpp, through the generic ESC/POS
// encoder: dithered and encoded as a raster image. Prints one JSON line per
// dithering with the median of the runs in milliseconds.
import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';
import ImageData from '@canvas/image-data';

const width = 576;
const height = 20000;
const runs = Number(process.env.RUNS || 5);

function benchPicture() {
    const data = new Uint8ClampedArray(width * height * 4);
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const i = (y * width + x) * 4;
            data[i] = Math.floor(x * 255 / (width - 1));
            data[i + 1] = (y * 7) % 256;
            data[i + 2] = (x ^ y) & 255;
            data[i + 3] = 255;
        }
    }
    return new ImageData(data, width, height);
}

const picture = benchPicture();
for (const algorithm of ['threshold', 'floydsteinberg', 'atkinson']) {
    const times = [];
    let bytes = 0;
    for (let run = 0; run < runs; ++run) {
        const start = performance.now();
        const encoder = new ReceiptPrinterEncoder({ language: 'esc-pos', imageMode: 'raster' });
        bytes = encoder.image(picture, width, height, algorithm, 128).encode().length;
        times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    console.log(JSON.stringify({ algorithm, medianMs: times[Math.floor(times.length / 2)], runs, bytes }));
}
