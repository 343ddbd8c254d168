/*
 * Holds a file open for reading for as long as the object lives, sharing only what the chosen
 * OtherProgramShares allows, so Windows refuses other opens that ask for more.
 */
#include "support/exclusive_open.h"

#include <QDir>

#include <windows.h>

ExclusiveOpen::ExclusiveOpen(const QString& path, OtherProgramShares shares) {
    DWORD share = 0;
    switch (shares) {
        case OtherProgramShares::Nothing: break;
        case OtherProgramShares::Reading: share = FILE_SHARE_READ; break;
        case OtherProgramShares::ReadingAndWriting: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
        case OtherProgramShares::Everything: share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE; break;
    }
    const HANDLE h = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, share, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // INVALID_HANDLE_VALUE is not null, so it is never stored, and the destructor closes only a
    // handle that opened.
    if (h != INVALID_HANDLE_VALUE) handle_ = h;
}

ExclusiveOpen::~ExclusiveOpen() {
    if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
}
