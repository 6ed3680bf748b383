#include "receiptDriver.h"

#include "jobFileFilter.h"
#include "rasterPages.h"
#include "receiptRoll.h"

#include <cstdio>
#include <cstring>

namespace velkora {

pappl_pr_driver_t receiptDrivers[1] = {
    {"velkora9_80mm", "velkora-9 80 mm receipt roll", nullptr, nullptr},
};

namespace {

// PAPPL's grey to black for grey raster pages: a 16 x 16 ordered dither, the
// thresholds spread evenly over 0 to 255 in Bayer's order, built up from the 2 x 2 one.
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
            dither[y][x] = static_cast<unsigned char>(order[y][x]);
}

void setMedia(pappl_media_col_t &media)
{
    media.size_width = rollWidth;
    media.size_length = rollMostLength;
    media.left_margin = rollSideMargin;
    media.right_margin = rollSideMargin;
    std::snprintf(media.size_name, sizeof media.size_name, "%s", rollMediaName);
    std::snprintf(media.source, sizeof media.source, "%s", "main-roll");
    std::snprintf(media.type, sizeof media.type, "%s", "continuous");
    media.tracking = PAPPL_MEDIA_TRACKING_CONTINUOUS;
}

} // namespace

bool setUpReceiptDriver(pappl_system_t *, const char *driverName, const char *, const char *,
                        pappl_pr_driver_data_t *driverData, ipp_t **, void *)
{
    if (std::strcmp(driverName, receiptDrivers[0].name) != 0)
        return false;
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
    data.orient_default = IPP_ORIENT_NONE;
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
    data.num_media = 2;
    data.media[0] = rollMediaName;
    data.media[1] = rollLeastMediaName;
    data.num_source = 1;
    data.source[0] = "main-roll";
    setMedia(data.media_default);
    data.media_ready[0] = data.media_default;
    data.tracking_supported = PAPPL_MEDIA_TRACKING_CONTINUOUS;
    data.num_type = 1;
    data.type[0] = "continuous";
    return true;
}

const char *receiptDriverFor(const char *, const char *, const char *deviceId, void *)
{
    if (deviceId && std::strstr(deviceId, "velkora"))
        return receiptDrivers[0].name;
    return nullptr;
}

} // namespace velkora
