#include "jobFilters.h"

namespace velkora {

namespace {

const unsigned char escape = 0x1b;

// Bytes a text file holds besides printable characters: tab, line feed, form feed,
// carriage return.
bool isTextControl(unsigned char byte)
{
    return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
}

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// Valid UTF-8 with no control bytes but a text file's; the header may end inside a
// character.
bool isUtf8Text(const unsigned char *bytes, size_t size)
{
    size_t at = 0;
    while (at < size) {
        const unsigned char lead = bytes[at];
        if ((lead < 0x20 && !isTextControl(lead)) || lead == 0x7f)
            return false;
        const int length = sequenceLength(lead);
        if (length == 0)
            return false;
        for (int i = 1; i < length; ++i)
            if (at + size_t(i) < size && (bytes[at + size_t(i)] & 0xc0) != 0x80)
                return false;
        at += size_t(length);
    }
    return true;
}

// The printer's own text, as a job of it holds it: every line ends in CR LF and
// tabs are already set as spaces. GBK bytes can happen to be valid UTF-8 as well.
bool isPrinterText(const unsigned char *bytes, size_t size)
{
    bool lineBreak = false;
    for (size_t at = 0; at < size; ++at) {
        if (bytes[at] == '\t')
            return false;
        if (bytes[at] == '\n') {
            if (at == 0 || bytes[at - 1] != '\r')
                return false;
            lineBreak = true;
        }
    }
    return lineBreak;
}

} // namespace

const char *documentFormatOf(const unsigned char *header, size_t size, void *)
{
    if (size > 0 && header[0] != escape && isUtf8Text(header, size) && !isPrinterText(header, size))
        return "text/plain";
    return jobFileFormat;
}

} // namespace velkora
