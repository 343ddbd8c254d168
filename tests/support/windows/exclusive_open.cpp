#include "support/exclusive_open.h"

#include <QDir>

#include <windows.h>

ExclusiveOpen::ExclusiveOpen(const QString& path) {
    const HANDLE h = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) handle_ = h;
}

ExclusiveOpen::~ExclusiveOpen() {
    if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
}
