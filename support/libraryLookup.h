#ifndef VELKORA_SUPPORT_LIBRARYLOOKUP_H
#define VELKORA_SUPPORT_LIBRARYLOOKUP_H

// For a module that did not load, the library it names that the system finds nowhere:
// Windows says only "Module not found." for the module itself, though its file is there.
// On POSIX the loader's own message names it, and none is looked for. The build takes
// libraryLookup_posix.cpp or libraryLookup_windows.cpp.

#include <QtCore/QString>

namespace velkora {

// The first of the libraries the module names that is neither loaded, nor beside the
// module, nor on the system's search path; empty when each is found.
QString missingLibrary(const QString &modulePath);

} // namespace velkora

#endif
