#ifndef VELKORA_HOST_PAPER_PAPERLENGTH_H
#define VELKORA_HOST_PAPER_PAPERLENGTH_H

// How much paper a job feeds out, as the printer reads it: a raster row one dot line,
// a line of text (empty or not) one cell high for every line of cells it fills.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// Eight dots to the millimetre.
const int dotsPerMetre = 8000;

// The paper of a job counted chunk by chunk, as its chunks come: however they are
// split into lists, the same as paperDots of them all.
class PaperCount
{
public:
    void add(const QByteArray &chunk);
    // A text line the chunks so far leave open counts as ended.
    qint64 dots() const;

private:
    qint64 endedDots = 0;
    qint64 cells = 0;
};

qint64 paperDots(const QVector<QByteArray> &sendList);

// "12.5 m", "0.03 m".
QString paperMetres(qint64 dots);

} // namespace velkora

#endif
