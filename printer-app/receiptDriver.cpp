#include "receiptDriver.h"

#include "jobFilters.h"
#include "deviceSending.h"

#include "printerBytes.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace velkora {

pappl_pr_driver_t receiptDrivers[1] = {
    {"velkora9_80mm", "velkora-9 80 mm receipt roll", nullptr, nullptr},
};

namespace {

// PAPPL's grey to black for grey raster pages: a 16 x 16 ordered dither, the
// thresholds in Bayer's order, built up from the 2 x 2 one, spread over 0 to 254 so
// that white stays white and black black.
void fillOrderedDither(pappl_dither_t &dither)
{
    int order[16][16] = {{0}};
    for (int size = 1; size < 16; size *= 2)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const int base = order[y][x] * 4;
                order[y][x] = base;
                order[y][x + size] = base + 2;
                order[y + size][x] = base + 3;
                order[y + size][x + size] = base + 1;
            }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            dither[y][x] = static_cast<unsigned char>(order[y][x] * 255 / 256);
}

// The roll's PWG names, made from its sizes: the range of lengths and, beside it, one
// fixed length: CUPS makes a queue's PPD only for a printer that names at least one size
// of its own, and a receipt cut at 200 mm is a usual one.
struct RollMediaNames
{
    char longest[sizeof pappl_media_col_t::size_name] = "";
    char shortest[sizeof pappl_media_col_t::size_name] = "";
    char receipt[sizeof pappl_media_col_t::size_name] = "";
};

const RollMediaNames &rollMediaNames()
{
    static const RollMediaNames names = [] {
        RollMediaNames made;
        pwgFormatSizeName(made.longest, sizeof made.longest, "roll", "max", rollWidth, rollMostLength, "mm");
        pwgFormatSizeName(made.shortest, sizeof made.shortest, "roll", "min", rollWidth, rollLeastLength, "mm");
        pwgFormatSizeName(made.receipt, sizeof made.receipt, "om", "receipt", rollWidth, rollReceiptLength, "mm");
        return made;
    }();
    return names;
}

void setMedia(pappl_media_col_t &media)
{
    media.size_width = rollWidth;
    media.size_length = rollMostLength;
    media.left_margin = rollSideMargin;
    media.right_margin = rollSideMargin;
    std::snprintf(media.size_name, sizeof media.size_name, "%s", rollMediaNames().longest);
    std::snprintf(media.source, sizeof media.source, "%s", "main-roll");
    std::snprintf(media.type, sizeof media.type, "%s", "continuous");
    media.tracking = PAPPL_MEDIA_TRACKING_CONTINUOUS;
}

// What IPP Everywhere clients look for that PAPPL 1.3 does not say of itself. The roll
// is the one supply, its level unknown: the printer reports none.
ipp_t *everywhereAttributes()
{
    ipp_t *attrs = ippNew();
    ippAddBoolean(attrs, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
    static const char *const overrides[] = {"document-number", "pages"};
    ippAddStrings(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "overrides-supported", 2, nullptr, overrides);
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "print-rendering-intent-default", nullptr,
                 "auto");
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "print-rendering-intent-supported", nullptr,
                 "auto");
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "pwg-raster-document-sheet-back", nullptr,
                 "normal");
    const char supply[] = "index=1;class=supplyThatIsConsumed;type=other;unit=percent;maxcapacity=100;level=-1;"
                          "colorantname=unknown;";
    ippAddOctetString(attrs, IPP_TAG_PRINTER, "printer-supply", supply, int(sizeof supply - 1));
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-supply-description", nullptr, "Receipt paper roll");
    return attrs;
}

// Identify-Printer: the paper fed out a little, which the printer is heard to do. It
// goes as a job of its own: PAPPL 1.3 hands a device opened for maintenance on to a
// job that starts meanwhile and then closes it under that job.
void identifyByFeeding(pappl_printer_t *printer, pappl_identify_actions_t, const char *)
{
    char file[1024];
    const int fd = papplCreateTempFile(file, sizeof file, "identify", "prn");
    if (fd < 0)
        return;
    QByteArray feed;
    for (int i = 0; i < paperFeedChunks; ++i)
        feed += lineBreakChunk();
    const bool written = ::write(fd, feed.constData(), size_t(feed.size())) == ssize_t(feed.size());
    ::close(fd);
    if (!written || !papplJobCreateWithFile(printer, "identify", jobFileFormat, "Identify-Printer", 0, nullptr, file))
        ::unlink(file);
}

} // namespace

bool setUpReceiptDriver(pappl_system_t *system, const char *driverName, const char *deviceUri, const char *,
                        pappl_pr_driver_data_t *driverData, ipp_t **driverAttrs, void *)
{
    if (std::strcmp(driverName, receiptDrivers[0].name) != 0)
        return false;
    // A printer whose port cannot work would pause its queue at its first job.
    const QString problem = serialUriProblem(deviceUri);
    if (!problem.isEmpty()) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "Not adding the printer: %s", problem.toUtf8().constData());
        return false;
    }
    pappl_pr_driver_data_t &data = *driverData;
    data.printfile_cb = printJobFile;
    data.rstartjob_cb = startRasterJob;
    data.rstartpage_cb = startRasterPage;
    data.rwriteline_cb = writeRasterLine;
    data.rendpage_cb = endRasterPage;
    data.rendjob_cb = endRasterJob;
    data.format = jobFileFormat;
    std::snprintf(data.make_and_model, sizeof data.make_and_model, "%s", "velkora-9 receipt printer");
    data.ppm = 10;
    data.kind = PAPPL_KIND_RECEIPT | PAPPL_KIND_ROLL;
    data.color_supported = PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_MONOCHROME;
    data.color_default = PAPPL_COLOR_MODE_MONOCHROME;
    data.content_default = PAPPL_CONTENT_AUTO;
    data.quality_default = IPP_QUALITY_NORMAL;
    data.scaling_default = PAPPL_SCALING_AUTO;
    data.orient_default = IPP_ORIENT_PORTRAIT;
    data.identify_cb = identifyByFeeding;
    data.identify_supported = PAPPL_IDENTIFY_ACTIONS_SOUND;
    data.identify_default = PAPPL_IDENTIFY_ACTIONS_SOUND;
    data.raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;
    data.force_raster_type = PAPPL_PWG_RASTER_TYPE_BLACK_1;
    data.duplex = PAPPL_DUPLEX_NONE;
    data.sides_supported = PAPPL_SIDES_ONE_SIDED;
    data.sides_default = PAPPL_SIDES_ONE_SIDED;
    data.num_resolution = 1;
    data.x_resolution[0] = rollDpi;
    data.y_resolution[0] = rollDpi;
    data.x_default = rollDpi;
    data.y_default = rollDpi;
    data.left_right = rollSideMargin;
    data.bottom_top = 0;
    fillOrderedDither(data.gdither);
    fillOrderedDither(data.pdither);
    data.num_media = 3;
    data.media[0] = rollMediaNames().longest;
    data.media[1] = rollMediaNames().shortest;
    data.media[2] = rollMediaNames().receipt;
    data.num_source = 1;
    data.source[0] = "main-roll";
    setMedia(data.media_default);
    data.media_ready[0] = data.media_default;
    data.tracking_supported = PAPPL_MEDIA_TRACKING_CONTINUOUS;
    data.num_type = 1;
    data.type[0] = "continuous";
    *driverAttrs = everywhereAttributes();
    return true;
}

const char *receiptDriverFor(const char *, const char *, const char *deviceId, void *)
{
    if (deviceId && std::strstr(deviceId, "velkora"))
        return receiptDrivers[0].name;
    return nullptr;
}

} // namespace velkora
