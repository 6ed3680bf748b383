#include "jobLimits.h"

#include "printerBytes.h"

#include <cmath>

namespace velkora {

qint64 mostJobBytes(double maxPaperMetres)
{
    return std::llround(maxPaperMetres * dotsPerMetre) * rasterRowCommandSize;
}

} // namespace velkora
