#pragma once
#include <QIcon>
#include <QPixmap>

// The program's icon: a green "V" in a green frame, drawn rather than shipped
// so that the window, the task bar and the version box show the same mark.
QPixmap ProgramIconPixmap(int size);
// Each size drawn when first asked for, after the font substitutions are
// installed.
QIcon ProgramIcon();
