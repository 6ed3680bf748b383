// Writes the 576 x ROWS picture of the peak-memory run as an RGB PNG: the same
// ramp, stripes and weave as the benchmark picture.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const [path, rowsArgument] = process.argv.slice(2);
const width = 576;
const height = Number(rowsArgument || 50000);

const raw = Buffer.alloc(height * (1 + width * 3));
for (let y = 0, at = 0; y < height; ++y) {
    raw[at++] = 0;
    for (let x = 0; x < width; ++x) {
        raw[at++] = Math.floor(x * 255 / (width - 1));
        raw[at++] = (y * 7) % 256;
        raw[at++] = (x ^ y) & 255;
    }
}

// PNG's CRC-32, by the usual table of 256 entries.
const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes)
        c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])) >>> 0, 0);
    return Buffer.concat([head, data, tail]);
}

const header = Buffer.alloc(13);
header.writeUInt32BE(width, 0);
header.writeUInt32BE(height, 4);
header[8] = 8; // bits per sample
header[9] = 2; // RGB
writeFileSync(path, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
]));
