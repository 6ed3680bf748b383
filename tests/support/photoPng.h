#ifndef VELKORA_TESTS_PHOTOPNG_H
#define VELKORA_TESTS_PHOTOPNG_H

// A long photo-like RGB PNG written a row at a time: gradients under noise, so that
// it stays near its raw size compressed, as a photograph does.

#include <QtCore/QString>

bool writePhotoPng(const QString &file, int width, int height);

#endif
