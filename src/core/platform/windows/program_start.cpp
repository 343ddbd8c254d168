#include "platform/program_start.h"

#include <QLocale>

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace platform {

namespace {

// The standard handles, put back once a console this process attached to
// for a moment is left: that console's handles are no longer this
// process's.
class StandardHandles {
public:
    StandardHandles()
        : in_(::GetStdHandle(STD_INPUT_HANDLE)),
          out_(::GetStdHandle(STD_OUTPUT_HANDLE)),
          err_(::GetStdHandle(STD_ERROR_HANDLE)) {}
    void putBack() const {
        ::SetStdHandle(STD_INPUT_HANDLE, in_);
        ::SetStdHandle(STD_OUTPUT_HANDLE, out_);
        ::SetStdHandle(STD_ERROR_HANDLE, err_);
    }

private:
    HANDLE in_, out_, err_;
};

bool IsConsole(HANDLE h) {
    DWORD mode = 0;
    return ::GetConsoleMode(h, &mode) != 0;
}

// A handle that leads somewhere: a window program started from a console or
// the desktop has none, or one that names nothing.
bool LeadsSomewhere(HANDLE h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE && (IsConsole(h) || ::GetFileType(h) != FILE_TYPE_UNKNOWN);
}

void WriteToConsole(HANDLE console, const std::wstring& text) {
    size_t at = 0;
    while (at < text.size()) {
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data() + at, DWORD(text.size() - at), &written, nullptr) || written == 0)
            return;
        at += written;
    }
}

void WriteToFile(HANDLE file, const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(file, bytes.constData() + at, DWORD(bytes.size() - at), &written, nullptr) || written == 0)
            return;
        at += written;
    }
}

// The code page another program reads this one's output in: that of the
// console of the program that started it (cmd, PowerShell, a batch file's
// console, also after chcp), else the system's OEM code page, which a new
// console takes.
UINT ReadersCodePage() {
    if (const UINT own = ::GetConsoleOutputCP()) return own;
    const StandardHandles handles;
    UINT cp = 0;
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        cp = ::GetConsoleOutputCP();
        ::FreeConsole();
        handles.putBack();
    }
    return cp ? cp : ::GetOEMCP();
}

// The text in that code page; in UTF-8 where the page has no code for one of
// its characters (Japanese where the page holds no kanji, a name in a
// script the page lacks): no character is left out or replaced by "?" or a
// lookalike.
QByteArray InCodePage(UINT cp, const std::wstring& text) {
    if (cp == CP_UTF8 || text.empty()) return QString::fromStdWString(text).toUtf8();
    BOOL lost = FALSE;
    const int n = ::WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), nullptr, 0,
                                        nullptr, &lost);
    // A page that takes no such flags (ISO-2022, UTF-7) is no console's.
    if (n <= 0 || lost) return QString::fromStdWString(text).toUtf8();
    QByteArray bytes(n, Qt::Uninitialized);
    ::WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, text.data(), int(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

}  // namespace

QStringList ProgramArguments(int argc, char** argv) {
    QStringList args;
    int n = 0;
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i) args << QString::fromWCharArray(wide[i]);
        ::LocalFree(wide);
        return args;
    }
    // Only where the system had no memory to split it.
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

bool JapaneseMessages() {
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Japanese;
}

bool PluginShowsWindows(const QString& plugin) {
    return plugin.isEmpty() || plugin == QLatin1String("windows");
}

void PrintText(Stream stream, const QString& text) {
    const std::wstring lines = QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdWString();
    const HANDLE own = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (LeadsSomewhere(own)) {
        if (IsConsole(own)) WriteToConsole(own, lines);
        else WriteToFile(own, InCodePage(ReadersCodePage(), lines));
        return;
    }
    // A window program: the console it was started from, if any.
    const StandardHandles handles;
    const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    // Already attached to a console of its own: that one.
    if (!attached && ::GetLastError() != ERROR_ACCESS_DENIED) return;
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        WriteToConsole(console, lines);
        ::CloseHandle(console);
    }
    if (attached) {
        ::FreeConsole();
        handles.putBack();
    }
}

}  // namespace platform
