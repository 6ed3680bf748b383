#include "paperLimit.h"

#include "paper/paperLength.h"

#include <paperRows.h>
#include <printerBytes.h>

#include <QtCore/QtMath>

#include <cmath>

namespace velkora {

Outcome<QString> paperWithinLimit(qint64 paper, double maxPaperMetres)
{
    if (paper > qint64(std::llround(maxPaperMetres * dotsPerMetre)))
        return Failure(ExitStatus::Input, QStringLiteral("the job takes %1 of paper, more than --max-length %2 allows; "
                                                         "give --max-length %3 to print it")
                                              .arg(paperMetres(paper), QString::number(maxPaperMetres))
                                              .arg(qCeil(double(paper) / dotsPerMetre)));
    return paperMetres(paper);
}

Outcome<QString> paperWithinLimit(const QVector<QByteArray> &sendList, double maxPaperMetres)
{
    return paperWithinLimit(printer::paperDots(sendList), maxPaperMetres);
}

} // namespace velkora
