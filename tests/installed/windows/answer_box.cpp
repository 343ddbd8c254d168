// Answers a window of a Windows program as the engineer would, for the
// installer's test under Wine (tests/installed/windows_installer_test.sh):
//   answer_box box TITLE BUTTON SECONDS     a message box titled TITLE: prints
//                                           its text (UTF-8) and presses BUTTON
//   answer_box window TITLE BUTTON SECONDS  another window titled TITLE:
//                                           presses its BUTTON
//   answer_box list                         prints the titles of the shown
//                                           windows, to tell what came instead
// BUTTON is the button's control id (1 OK or the wizard's next, 2 Cancel,
// 4 Retry; 0 presses none). Ends with 0 once pressed, 1 where no such window
// came within SECONDS.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// A message box's text is the static control with this id.
constexpr int kBoxText = 0xFFFF;

struct Wanted {
    const wchar_t* title;
    bool box;
    HWND found;
};

BOOL CALLBACK Look(HWND w, LPARAM p) {
    auto* wanted = reinterpret_cast<Wanted*>(p);
    if (!IsWindowVisible(w)) return TRUE;
    wchar_t title[512];
    GetWindowTextW(w, title, 512);
    // NSIS's captions end in a space.
    std::wstring t(title);
    while (!t.empty() && t.back() == L' ') t.pop_back();
    if (t != wanted->title) return TRUE;
    if ((GetDlgItem(w, kBoxText) != nullptr) != wanted->box) return TRUE;
    wanted->found = w;
    return FALSE;
}

void Print(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    utf8 += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace

BOOL CALLBACK List(HWND w, LPARAM) {
    wchar_t title[512];
    if (IsWindowVisible(w) && GetWindowTextW(w, title, 512) > 0) Print(title);
    return TRUE;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"list") == 0) {
        EnumWindows(List, 0);
        return 0;
    }
    if (argc != 5) return 2;
    Wanted wanted{argv[2], std::wcscmp(argv[1], L"box") == 0, nullptr};
    const int button = _wtoi(argv[3]);
    const DWORD until = GetTickCount() + static_cast<DWORD>(_wtoi(argv[4])) * 1000;
    while (!wanted.found) {
        if (static_cast<LONG>(GetTickCount() - until) > 0) return 1;
        EnumWindows(Look, reinterpret_cast<LPARAM>(&wanted));
        if (!wanted.found) Sleep(200);
    }
    if (wanted.box) {
        wchar_t text[4096];
        GetDlgItemTextW(wanted.found, kBoxText, text, 4096);
        Print(text);
    }
    if (button == 0) return 0;
    // As a click on the button does.
    PostMessageW(wanted.found, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(wanted.found, button)));
    return 0;
}
