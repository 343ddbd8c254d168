/*
 * Sets or clears a file's read-only attribute, keeping its other attributes; false when they
 * cannot be read or written.
 */
#include "file_attribute.h"

#include <QDir>

#include <windows.h>

bool SetRemovalRefused(const QString& path, bool on) {
    const std::wstring p = QDir::toNativeSeparators(path).toStdWString();
    const DWORD a = ::GetFileAttributesW(p.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD now = on ? (a | FILE_ATTRIBUTE_READONLY) : (a & ~DWORD(FILE_ATTRIBUTE_READONLY));
    return ::SetFileAttributesW(p.c_str(), now ? now : FILE_ATTRIBUTE_NORMAL) != 0;
}
