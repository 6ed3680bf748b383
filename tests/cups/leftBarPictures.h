#ifndef VELKORA_TESTS_CUPS_LEFTBARPICTURES_H
#define VELKORA_TESTS_CUPS_LEFTBARPICTURES_H

// What a user prints: a picture and a one-page PDF, white with a black bar in the left
// half. However CUPS scales and places them, the bar stays left of the middle, so the
// printer, which gets every row turned end to end, must have all its ink right of it.

#include <QtCore/QString>

bool writeLeftBarPng(const QString &path);
bool writeLeftBarPdf(const QString &path);

#endif
