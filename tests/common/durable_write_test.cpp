// The names a durable write gives the files it makes beside a target: by
// their shape, and of those only the program's own, of each kind.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

#include "common/durable_write.h"

// Names beside a file: "<name>.<8 lower-case hex>.<ending>" by their shape
// (as a journal's names are judged), and of those only the ones this program
// gives are its own for a scan to remove or put back.
TEST(SideNames, OnlyTheNamesThisProgramGivesAreItsOwn) {
    using namespace durable;
    struct Shape {
        const char* name;
        const char* target;  // "" where the name is not of the shape
    };
    const Shape shapes[] = {
        {"J.0123abcd.old", "J"},
        {"J_Moya.text.0123abcd.old", "J_Moya.text"},
        {"J.0123abcg.old", ""},   // g is no hex
        {"J.0123abcz.old", ""},
        {"J.0123ABCD.old", ""},   // hex in lower case only
        {"J-12345678.old", ""},   // a point before the eight hex
        {"J_12345678.old", ""},
        {"J.1234567.old", ""},
        {"J.123456789.old", ""},
        {".12345678.old", ""},
        {"J.12345678.tmp", ""},   // another ending
        {"J.12345678.old.bak", ""},
    };
    for (const Shape& c : shapes)
        EXPECT_EQ(sideNameTarget(QString::fromUtf8(c.name), "old"), QString::fromUtf8(c.target)) << c.name;

    // Every name a write gives is its own, with its target, and 13 bytes
    // longer than it.
    for (const char* ending : {"tmp", "old", "del"}) {
        for (int i = 0; i < 200; ++i) {
            const QString name = QFileInfo(sideName(QFileInfo(QStringLiteral("/data/DataFile/J_Moya.text")), ending)).fileName();
            ASSERT_EQ(ownSideNameTarget(name, ending), QStringLiteral("J_Moya.text")) << name.toStdString();
            ASSERT_EQ(name.size(), QStringLiteral("J_Moya.text").size() + kWriteNameExtraBytes) << name.toStdString();
        }
    }
    // Of the right shape but not given by this program: an engineer's dated
    // copy, a name given to another file, or with another ending.
    const QString given = ownSideName(QStringLiteral("J"), 0x0123, "old");
    const QString notOwn[] = {
        QStringLiteral("J.20241216.old"), QStringLiteral("J.20241217.old"), QStringLiteral("J.0123abcd.old"),
        QStringLiteral("K") + given.mid(1), QString(given).replace(QStringLiteral(".old"), QStringLiteral(".tmp")),
    };
    ASSERT_EQ(ownSideNameTarget(given, "old"), QStringLiteral("J"));
    for (const QString& n : notOwn) {
        EXPECT_FALSE(sideNameTarget(n, n.endsWith(QLatin1String("tmp")) ? "tmp" : "old").isEmpty()) << n.toStdString();
        EXPECT_EQ(ownSideNameTarget(n, n.endsWith(QLatin1String("tmp")) ? "tmp" : "old"), QString()) << n.toStdString();
    }
    // The names are the same from one version to the next: what a cut write
    // of an earlier one left is still known as the program's own.
    EXPECT_EQ(given, QStringLiteral("J.01230cc4.old"));
    EXPECT_EQ(ownSideName(QStringLiteral("J_Moya.text"), 0xbeef, "tmp"), QStringLiteral("J_Moya.text.beef70b0.tmp"));
    // A name of a kind says it: a delete's new file, a copy that reserved
    // its name. Of the same shape, it is the program's own only of that kind.
    const QString deletes = ownSideName(QStringLiteral("J_Moya.text"), 0xbeef, "tmp", kDeleteKind);
    EXPECT_EQ(deletes, QStringLiteral("J_Moya.text.beef705e.tmp"));
    EXPECT_EQ(ownSideNameTarget(deletes, "tmp", kDeleteKind), QStringLiteral("J_Moya.text"));
    EXPECT_EQ(ownSideNameTarget(deletes, "tmp"), QString());
    EXPECT_EQ(ownSideNameTarget(QStringLiteral("J_Moya.text.beef70b0.tmp"), "tmp", kDeleteKind), QString());
    EXPECT_EQ(ownSideNameTarget(QStringLiteral("J.保存前.0a0b9be4.cpy"), "cpy", "reserved"), QStringLiteral("J.保存前"));
}
