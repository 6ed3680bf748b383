// velkora-make-ppd: writes the PPD from its template with the roll's sizes and the
// head's pitch as printer/ gives them, so the PPD cannot hold numbers of its own. Run by
// the build:
//   velkora-make-ppd TEMPLATE OUTPUT VERSION
// Every @NAME@ in the template is one of the values below; any other is an error.

#include "paperRoll.h"
#include "printerBytes.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace velkora;
using namespace velkora;

namespace {

const double pointsPerMillimetre = 72 / 25.4;

std::string hundredths(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string points(int millimetres)
{
    return hundredths(millimetres * pointsPerMillimetre);
}

std::map<std::string, std::string> values(const std::string &version)
{
    const std::string receipt = std::to_string(rollWidthMm) + "x" + std::to_string(receiptPageMm) + "mm";
    const double widthPoints = std::round(rollWidthMm * pointsPerMillimetre * 100) / 100;
    // The head at the PPD's whole-number dpi, in points: taken down to the hundredth, the
    // margins leave a printable width that rasterises to all of the head's dots.
    const double headPoints = dotsPerLine * 72.0 / dotsPerInch;
    const double marginPoints = std::floor((widthPoints - headPoints) / 2 * 100) / 100;
    return {
        {"VERSION", version},
        {"DPI", std::to_string(dotsPerInch)},
        {"HEAD_DOTS", std::to_string(dotsPerLine)},
        {"HEAD_MM", std::to_string(dotsPerLine / dotsPerMillimetre)},
        {"ROLL_MM", std::to_string(rollWidthMm)},
        {"SIDE_MARGIN_MM", std::to_string(rollSideMarginMm)},
        {"ROLL_WIDTH_POINTS", hundredths(widthPoints)},
        {"SIDE_MARGIN_POINTS", hundredths(marginPoints)},
        {"PRINTABLE_RIGHT_POINTS", hundredths(widthPoints - marginPoints)},
        {"MIN_LENGTH_POINTS", points(shortestPageMm)},
        {"MAX_LENGTH_POINTS", points(longestPageMm)},
        {"RECEIPT", receipt},
        {"RECEIPT_TITLE", std::to_string(rollWidthMm) + " x " + std::to_string(receiptPageMm) + " mm"},
        {"RECEIPT_LENGTH_POINTS", points(receiptPageMm)},
    };
}

int fail(const std::string &message)
{
    std::fprintf(stderr, "velkora-make-ppd: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return fail("usage: velkora-make-ppd TEMPLATE OUTPUT VERSION");
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    if (!in)
        return fail(std::string("cannot read ") + argv[1]);
    const std::string text = read.str();
    const std::map<std::string, std::string> known = values(argv[3]);
    std::string ppd;
    for (std::size_t at = 0;;) {
        const std::size_t open = text.find('@', at);
        if (open == std::string::npos) {
            ppd += text.substr(at);
            break;
        }
        const std::size_t close = text.find('@', open + 1);
        if (close == std::string::npos)
            return fail(std::string(argv[1]) + " has an @ without its closing @");
        const auto value = known.find(text.substr(open + 1, close - open - 1));
        if (value == known.end())
            return fail(std::string(argv[1]) + " names no value of the roll: " + text.substr(open, close - open + 1));
        ppd += text.substr(at, open - at) + value->second;
        at = close + 1;
    }
    // Written whole to a file of its own, then put in place: a build stopped half way
    // leaves no half a PPD behind.
    const std::string part = std::string(argv[2]) + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << ppd;
    out.close();
    if (!out)
        return fail("cannot write " + part);
    if (std::rename(part.c_str(), argv[2]) != 0)
        return fail(std::string("cannot put ") + argv[2] + " in place");
    return 0;
}
