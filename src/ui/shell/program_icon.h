#pragma once
#include <QIcon>
#include <QPixmap>

// The program's icon: a green "V" on a white plate in a green frame with
// rounded corners, transparent outside them, drawn rather than shipped
// so that the window, the task bar and the version box show the same mark.
QPixmap ProgramIconPixmap(int size);
// Each size drawn when first asked for, after the font substitutions are
// installed.
QIcon ProgramIcon();
