// velkora-photo-png FILE WIDTH HEIGHT [KIND]: the long photo-like PNG that the picture
// path is measured on, the tests' photo, of one kind: grey, grey-alpha, palette, rgb (the
// default) or rgba.

#include "photoPng.h"

#include <QtCore/QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    PhotoKind kind = PhotoKind::Rgb;
    const int width = argc >= 4 ? std::atoi(argv[2]) : 0;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 0;
    if ((argc != 4 && argc != 5) || (argc == 5 && !photoKindFromName(argv[4], kind)) || width <= 0 || width > 100000
        || height <= 0 || height > 10000000) {
        std::fprintf(stderr, "usage: velkora-photo-png FILE WIDTH HEIGHT [grey|grey-alpha|palette|rgb|rgba]\n");
        return 2;
    }
    if (!writePhotoPng(QString::fromLocal8Bit(argv[1]), width, height, kind)) {
        std::fprintf(stderr, "velkora-photo-png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
