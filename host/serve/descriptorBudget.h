#ifndef VELKORA_HOST_SERVE_DESCRIPTORBUDGET_H
#define VELKORA_HOST_SERVE_DESCRIPTORBUDGET_H

// How many connections the file-handle limit (ulimit -n) leaves room for: each holds a
// socket and, once its bytes arrive, a job file; a few more stay free for drawing.

#include "support/outcome.h"

#include <functional>

namespace velkora {

// wanted, or fewer when the limit has room for fewer (said in the log); a failure when
// it has room for none.
Outcome<int> connectionsWithinDescriptorLimit(int wanted, const std::function<void(const QString &)> &log);

} // namespace velkora

#endif
