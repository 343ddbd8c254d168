#pragma once
#include <QColor>

// The 16-colour palette by index; the program uses 0 (black) and 13.
QColor PaletteColor(int index);
inline constexpr int kColorOk = 0;
inline constexpr int kColorNg = 13;

// The colours of the windows by what they show: every colour a window or a
// form's sketch draws in is one of these.
enum class PaletteRole {
    Ink,              // lines and texts of the sketches, the rules: palette colour 0
    Member,           // the member itself in a form's sketch (brown)
    Title,            // a window's title (green)
    Help,             // help and hint lines (dark blue)
    ButtonFrame,      // the frame of a coloured button, and its greyed caption
    CalculateButton,  // "計　算"
    SaveButton,       // "計算結果の保存"
    ShowButton,       // "表示"
    ChangeButton,     // "変更"
    DeleteButton,     // "削除"
    PrintButton,      // "全頁印刷", "表示頁印刷"
};
QColor RoleColor(PaletteRole role);
