#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>

#include "common/fonts.h"

int main(int argc, char** argv) {
    // Every save syncs its file and folder; on a memory file system that
    // costs nothing, and a test's scratch folders are thrown away anyway.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
