// velkora-photo-png FILE WIDTH HEIGHT: the long photo-like PNG that the picture
// path is measured on.

#include "photoPng.h"

#include <QtCore/QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: velkora-photo-png FILE WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (width <= 0 || height <= 0 || !writePhotoPng(QString::fromLocal8Bit(argv[1]), width, height)) {
        std::fprintf(stderr, "velkora-photo-png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
