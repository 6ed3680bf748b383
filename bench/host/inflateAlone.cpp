// velkora-png-inflate FILE: the least work any decoder of a PNG must do, the floor the
// picture path and the toolkit are set beside: the file read and its IDAT chunks' one
// zlib stream inflated with zlib, nothing unfiltered, nothing kept. Prints the bytes the
// stream gives; the exit status is 1 for a file that is no whole PNG.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const unsigned char signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
// Chunk lengths are held under 2^31 by the format.
const uint32_t largestChunk = 0x7fffffffu;

uint32_t bigEndian(const unsigned char *bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

class Inflater
{
public:
    Inflater() : output(1 << 16) { ok = inflateInit(&stream) == Z_OK; }
    ~Inflater() { inflateEnd(&stream); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // False once the stream is damaged; bytes after its end are not looked at.
    bool take(unsigned char *bytes, size_t count)
    {
        stream.next_in = bytes;
        stream.avail_in = uInt(count);
        while (ok && !ended && stream.avail_in > 0) {
            stream.next_out = output.data();
            stream.avail_out = uInt(output.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            ended = status == Z_STREAM_END;
            ok = status == Z_OK || status == Z_STREAM_END || (status == Z_BUF_ERROR && stream.avail_in == 0);
            inflated += output.size() - stream.avail_out;
        }
        return ok;
    }

    bool ended = false;
    unsigned long long inflated = 0;

private:
    z_stream stream{};
    std::vector<unsigned char> output;
    bool ok = false;
};

// Reads the file's chunks in pieces of a bounded size; only IDAT's bytes are inflated.
bool inflateFile(FILE *file, Inflater &inflater)
{
    unsigned char header[8];
    if (std::fread(header, 1, 8, file) != 8 || std::memcmp(header, signature, 8) != 0)
        return false;
    std::vector<unsigned char> piece(1 << 18);
    for (;;) {
        if (std::fread(header, 1, 8, file) != 8)
            return false;
        const uint32_t length = bigEndian(header);
        if (length > largestChunk)
            return false;
        const bool data = std::memcmp(header + 4, "IDAT", 4) == 0;
        for (uint32_t left = length; left > 0;) {
            const size_t count = left < piece.size() ? left : piece.size();
            if (std::fread(piece.data(), 1, count, file) != count)
                return false;
            if (data && !inflater.take(piece.data(), count))
                return false;
            left -= uint32_t(count);
        }
        // The CRC, not checked.
        if (std::fread(header, 1, 4, file) != 4)
            return false;
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            return inflater.ended;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkora-png-inflate FILE\n");
        return 2;
    }
    FILE *file = std::fopen(argv[1], "rb");
    if (!file) {
        std::fprintf(stderr, "velkora-png-inflate: cannot open %s\n", argv[1]);
        return 1;
    }
    Inflater inflater;
    const bool whole = inflateFile(file, inflater);
    std::fclose(file);
    if (!whole) {
        std::fprintf(stderr, "velkora-png-inflate: %s is no whole PNG\n", argv[1]);
        return 1;
    }
    std::printf("%llu bytes inflated\n", inflater.inflated);
    return 0;
}
