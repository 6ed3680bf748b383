#ifndef VELKORA_DELIVERY_INPUTASDESTINATION_H
#define VELKORA_DELIVERY_INPUTASDESTINATION_H

// A job sent to one of its own inputs would replace the text or picture with printer
// bytes. The same file is told by its device and inode, however it is named: a hard
// link, a symbolic link, ./r.txt for r.txt, or standard input and output redirected.

#include "destination.h"
#include "outcome.h"

#include <QtCore/QStringList>

namespace velkora {

// The usage failure when destination is one of the regular files in inputs ("-" is
// standard input); none otherwise.
Outcome<Done> refuseInputAsDestination(const QStringList &inputs, const Destination &destination);

} // namespace velkora

#endif
