#include "platform/open_in_browser.h"

#include <QUrl>

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace platform {

qint64 StartPageOpening(const QString& page) {
    // The page's file URL goes to the default browser, as a link clicked
    // elsewhere does; the answer comes at once.
    const std::wstring url = QUrl::fromLocalFile(page).toString().toStdWString();
    const HINSTANCE done = ::ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(done) > 32 ? 1 : 0;
}

Opening PageOpening(qint64) { return Opening::Opened; }

}  // namespace platform
