#pragma once
// Drives the program's windows from a library loaded into it (LD_PRELOAD),
// with Qt alone and nothing of the program linked in: the windows and their
// controls are found by their object names. Used by the check of the
// installed program and by the script that makes the guide's pictures.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace driving {

// The shown window or control of that name, in any top-level window.
inline QWidget* Shown(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QWidget* w = top->objectName() == QLatin1String(name) ? top : top->findChild<QWidget*>(QLatin1String(name));
        if (w && w->isVisible()) return w;
    }
    return nullptr;
}

template <class T>
T* Control(QWidget* form, const char* name) {
    return form ? form->findChild<T*>(QLatin1String(name)) : nullptr;
}

inline bool Click(QWidget* form, const char* name) {
    auto* b = Control<QAbstractButton>(form, name);
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
}

inline bool Type(QWidget* form, const char* name, const QString& text) {
    auto* box = Control<QLineEdit>(form, name);
    if (!box || !box->isEnabled()) return false;
    box->setFocus();
    box->selectAll();
    box->insert(text);  // as typed: textEdited follows
    return true;
}

}  // namespace driving

// Makes a DRIVER (a class of the loaded library) once the application is
// whole and its loop runs.
#define DRIVE_THE_PROGRAM_WITH(DRIVER)                                  \
    static void StartDriving() {                                        \
        QTimer::singleShot(0, [] { new DRIVER; });                      \
    }                                                                   \
    Q_COREAPP_STARTUP_FUNCTION(StartDriving)
