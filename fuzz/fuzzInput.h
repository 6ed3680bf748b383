#ifndef VELKORA_FUZZ_FUZZINPUT_H
#define VELKORA_FUZZ_FUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads the fuzzer's bytes front to back. Past the end every read gives zeros, so any
// input, the empty one included, is a whole case.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : next(data), left(size) {}

    bool atEnd() const { return left == 0; }
    size_t remaining() const { return left; }
    const uint8_t *position() const { return next; }

    uint8_t byte()
    {
        if (left == 0)
            return 0;
        --left;
        return *next++;
    }

    uint16_t uint16()
    {
        const uint16_t low = byte();
        return uint16_t(low | byte() << 8);
    }

    int32_t int32()
    {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= uint32_t(byte()) << shift;
        int32_t result;
        std::memcpy(&result, &value, sizeof result);
        return result;
    }

private:
    const uint8_t *next;
    size_t left;
};

#endif
