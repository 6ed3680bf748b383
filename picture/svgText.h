#ifndef VELKORA_PICTURE_SVGTEXT_H
#define VELKORA_PICTURE_SVGTEXT_H

// Whether an SVG picture holds text. The toolkit draws SVG text with the fonts of a GUI
// application, and without one it crashes; velkora-print's printing commands run
// without one, so a picture with text is refused before the toolkit draws it.

#include <QtCore/QIODevice>

namespace velkora {

// Reads the document from where the device stands, a piece at a time, gzip-compressed
// (.svgz) or not: true at its first text or textArea element. A document that is no
// XML holds none; the toolkit's reader says what is wrong with it.
bool svgHoldsText(QIODevice &device);

} // namespace velkora

#endif
