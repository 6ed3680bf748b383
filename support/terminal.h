#ifndef VELKORA_SUPPORT_TERMINAL_H
#define VELKORA_SUPPORT_TERMINAL_H

// Whether a person is likely to watch standard error: a terminal on POSIX, a console on
// Windows. The build takes terminal_posix.cpp or terminal_windows.cpp.

namespace velkora {

bool standardErrorIsTerminal();

} // namespace velkora

#endif
