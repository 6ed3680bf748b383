#ifndef VELKORA_JOBS_PAPERLENGTH_H
#define VELKORA_JOBS_PAPERLENGTH_H

// A length of paper as velkora-print tells it; the dots are the printer's to count
// (paperRows.h, and the reader's paperRowsOf for a job read back).

#include <QtCore/QString>

namespace velkora {

// "12.5 m", "0.03 m".
QString paperMetres(qint64 dots);

} // namespace velkora

#endif
