#ifndef VELKORA_HOST_COMMANDS_FRAMEWARNING_H
#define VELKORA_HOST_COMMANDS_FRAMEWARNING_H

// The printer prints a still picture: of an animation, the user is told that only its
// first frame went on paper.

#include <QtCore/QString>

namespace velkora {

// One line on standard error, naming it name, when file holds several frames; nothing
// otherwise.
void warnOfFrames(const QString &file, const QString &name);

} // namespace velkora

#endif
