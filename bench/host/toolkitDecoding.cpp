// velkora-toolkit-decode FILE: the toolkit's own decoding of a picture into a
// QImage and nothing else, the mark the picture path is held to.

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkora-toolkit-decode FILE\n");
        return 2;
    }
    QImage picture;
    if (!QImageReader(QString::fromLocal8Bit(argv[1])).read(&picture)) {
        std::fprintf(stderr, "velkora-toolkit-decode: cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("%d x %d\n", picture.width(), picture.height());
    return 0;
}
