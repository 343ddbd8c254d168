/*
 * Opens nothing: POSIX has no such open, so open() stays false.
 */
#include "support/reading_open.h"

ReadingOpen::ReadingOpen(const QString&) {}

ReadingOpen::~ReadingOpen() = default;
