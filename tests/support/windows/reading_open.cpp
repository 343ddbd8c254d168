/*
 * Holds a file open for reading while the object lives, sharing reading only, so opens that would
 * write or delete it are refused.
 */
#include "support/reading_open.h"

#include <QDir>

#include <windows.h>

ReadingOpen::ReadingOpen(const QString& path) {
    const HANDLE h = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) handle_ = h;
}

ReadingOpen::~ReadingOpen() {
    if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
}
