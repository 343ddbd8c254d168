#pragma once
class QCoreApplication;

// Qt's own dialogs (Yes/No, OK/Cancel, the printer dialog) in Japanese like
// the rest of the program, whatever the system's locale. False when Qt's
// Japanese translations are not installed.
bool InstallJapaneseTranslations(QCoreApplication* app);
