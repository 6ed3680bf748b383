#ifndef VELKORA_HOST_EXITSTATUSTABLE_H
#define VELKORA_HOST_EXITSTATUSTABLE_H

// What each exit status of velkora-print means, as --help shows it.

#include <QtCore/QString>

namespace velkora {

// "Exit status:" and one indented line per status.
QString exitStatusTable();

} // namespace velkora

#endif
