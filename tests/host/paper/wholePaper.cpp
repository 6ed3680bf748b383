// The paper of a job drawn whole into one picture and saved by the toolkit, as
// velkora-print drew it before it drew in bands: the reference the banded drawing is
// held against. The toolkit's glyph rendering shifts by a shade after other drawing
// in the same process, so the reference is drawn in a fresh one.
//
// velkora-whole-paper JOB OUT.png SCALE AS-SENT

#include "jobReader.h"
#include "paperRenderer.h"

#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 5)
        return 2;
    QFile job(QString::fromLocal8Bit(argv[1]));
    if (!job.open(QIODevice::ReadOnly))
        return 3;
    velkora::PaperLook look;
    look.scale = std::atoi(argv[3]);
    look.asSent = std::atoi(argv[4]) != 0;
    const velkora::PaperPicture picture = velkora::drawPaper(velkora::decodeJob(job.readAll()).items, look);
    return picture.image.save(QString::fromLocal8Bit(argv[2]), "png") ? 0 : 1;
}
