#include "leftBarPictures.h"

#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace {

// From a tenth to two fifths of the width, from a tenth to nine tenths of the height.
QRectF leftBar(const QSizeF &size)
{
    return QRectF(size.width() * 0.1, size.height() * 0.1, size.width() * 0.3, size.height() * 0.8);
}

} // namespace

bool writeLeftBarPng(const QString &path)
{
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(leftBar(picture.size()), Qt::black);
    painter.end();
    return picture.save(path, "PNG");
}

bool writeLeftBarPdf(const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QSizeF(80, 150), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(203);
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    painter.fillRect(leftBar(QSizeF(pdf.width(), pdf.height())), Qt::black);
    return painter.end();
}
