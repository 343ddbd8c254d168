// A job whose files another user owns, in a shared folder with the sticky
// bit: this user can read it but never put a file of it in place. Tests run
// as root, whom the sticky bit does not stop: the file user seam judges for
// another user, and the write hook refuses the rename as the kernel would.
#include <QDir>
#include <QSysInfo>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include "support/file_calls.h"
#include "support/linux_only.h"

#include "common/file_owner.h"
#include "common/textfile.h"
#include "test_form_shell.h"
#include "another_user.h"
#include "support/other_program.h"

class OwnerTest : public TestFormShellTest {
protected:
    void sticky(const QString& folder, mode_t mode = 01777) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
    }
    QString native(const QString& rel) const { return QDir::toNativeSeparators(root->file(rel)); }
};

// Opened to read and print at the pick, with the files, their owner and what
// to do; a store is then refused before anything is written. The DataFile
// folder another user made without room for this user's files is named too.
TEST_F(OwnerTest, AJobWhoseFilesAnotherUserOwnsInAStickyFolderOpensToRead) {
    SKIP_UNLESS_LINUX("other uids");
    makeJobJ();
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    const QString owner = UserNameOf(::geteuid());
    sticky(root->path());
    const QString copyAdvice =
        QStringLiteral("フォルダ「%1」をフォルダ「DataFile」ごと書き込める場所にコピーし、"
                       "プログラムをそのフォルダで起動して（vardenel --data コピー先のフォルダ）、そこで件名を開いてください。"
                       "コピーにロックファイル「J.lock」があれば、それを削除してから開いてください。\n"
                       "件名を開き直すには、起動画面の「既計算建物の再計算」でこの件名を選び直してください。")
            .arg(QDir::toNativeSeparators(root->path()));
    struct Case {
        const char* name;
        mode_t dataFile;
        QString listed;
        const char* what;
    };
    const Case cases[] = {
        {"the folder's files", 01777,
         QStringLiteral("ファイル「%1」（所有者：ユーザー「%3」）\nファイル「%2」（所有者：ユーザー「%3」）\n")
             .arg(native("J"), native("DataFile/J_Moya.text"), owner),
         "ファイル"},
        // Its files there are not in a folder with the sticky bit: the folder says it.
        {"and a DataFile folder this user cannot write", 0755,
         QStringLiteral("フォルダ「%1」（所有者：ユーザー「%3」、このユーザーはファイルを作成できません）\n"
                        "ファイル「%2」（所有者：ユーザー「%3」）\n")
             .arg(native("DataFile"), native("J"), owner),
         "ファイルやフォルダ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sticky(root->dataFile(), c.dataFile);
        const QStringList before = files();
        SetFileUserForTests(platform::UserId{"4321"});
        main->FileNew();
        ui.shown.clear();
        pickAndEnter("J");
        ASSERT_EQ(ui.shown.size(), 1u);
        const QString advice = QStringLiteral("保存するときは、ユーザー「%1」か管理者に、これらの%2をこのユーザーのものにしてもらってから件名を開き直すか、")
                                   .arg(owner, QString::fromUtf8(c.what)) +
                               copyAdvice;
        EXPECT_EQ(lastMessage(),
                  QStringLiteral("件名「J」の次の%1は別のユーザーのもので、このユーザーでは書き換えられません。\n")
                          .arg(QString::fromUtf8(c.what)) +
                      c.listed +
                      QStringLiteral("フォルダにスティッキービットがあるため、ほかのユーザーのファイルは置き換えも削除もできません。\n"
                                     "件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n") +
                      advice);
        ASSERT_TRUE(main->hasForm2());
        EXPECT_TRUE(visible(main->form2()));
        TestItemForm* form = choose(ItemId::Moya);
        EXPECT_EQ(form->slotOption(1)->text(), QStringLiteral("P1"));
        EXPECT_FALSE(root->exists("J.lock"));
        // A store is refused before any file is made, and says what to do.
        ui.shown.clear();
        StoreTestCase(form, "2", "P2", "0.6");
        EXPECT_TRUE(lastMessage().endsWith(QLatin1Char('\n') + KeepingCasesWhenPickedAgain(advice)))
            << lastMessage().toStdString();
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
        EXPECT_EQ(files(), before);
        SetFileUserForTests(std::nullopt);
    }
    // The files this user's again: the job opens to be written, as always.
    main->FileNew();
    ui.shown.clear();
    pickAndEnter("J");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_TRUE(root->exists("J.lock"));
}

// The files became another user's after the job was opened: the store meets
// it at the rename, says whose file it is and what to do, and leaves nothing
// beside the files that this user could not remove.
TEST_F(OwnerTest, AStoreOverAnotherUsersFileSaysWhoseItIsAndLeavesNothing) {
    SKIP_UNLESS_LINUX("other uids");
    makeJobJ();
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    sticky(root->path());
    sticky(root->dataFile());
    pickAndEnter("J");
    ASSERT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    TestItemForm* form = choose(ItemId::Moya);
    const QStringList before = files();
    SetFileUserForTests(platform::UserId{"4321"});
    const QString target = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Rename || (path != target && path != itemPath)) return true;
        errno = EPERM;
        return false;
    });
    StoreTestCase(form, "2", "P2", "0.6");
    EXPECT_TRUE(lastMessage().contains(
        QStringLiteral("ファイル「J_Moya.text」は別のユーザー（ユーザー「%1」）のファイルで、このユーザーでは書き換えられません")
            .arg(UserNameOf(::geteuid()))))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("か管理者に、ファイルをこのユーザーのものにしてもらってから、やり直してください。")));
    EXPECT_FALSE(lastMessage().contains(QStringLiteral("フォルダに書き込む権限がありません")));
    // Not advice for a folder: the folder takes the file, its owner does not.
    EXPECT_FALSE(lastMessage().contains(QStringLiteral("フォルダに書き込めるようにしてから")));
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_EQ(files(), before);
}

// The start screen's delete of a job whose files are another user's in a
// folder with the sticky bit: the job stays listed, and the message names
// every file that stays, whose it is and what to do, not only that it stayed.
TEST_F(OwnerTest, ADeleteThatMeetsAnotherUsersFileSaysWhoseItIs) {
    SKIP_UNLESS_LINUX("other uids");
    makeJobJ();
    sticky(root->path());
    sticky(root->dataFile());
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    SetFileUserForTests(platform::UserId{"4321"});
    const QString itemPath = root->file("DataFile/J_Moya.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Remove || path != itemPath) return true;
        errno = EPERM;
        return false;
    });
    ui.shown.clear();
    deleteJob("J");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(lastMessage(),
              QStringLiteral("件名「J」の次のファイルを削除できないため、件名を削除しませんでした。どのファイルも削除していません。\nJ_Moya.text\nJ\n"
                             "ファイル「J_Moya.text」は別のユーザー（ユーザー「%1」）のファイルで、このユーザーでは書き換えられません"
                             "（フォルダにスティッキービットがあり、ほかのユーザーのファイルは置き換えも削除もできません）。\n"
                             "ユーザー「%1」か管理者に、ファイルをこのユーザーのものにしてもらってから、やり直してください。\n"
                             "ファイル「J」は別のユーザー（ユーザー「%1」）のファイルで、このユーザーでは書き換えられません"
                             "（フォルダにスティッキービットがあり、ほかのユーザーのファイルは置き換えも削除もできません）。\n"
                             "ユーザー「%1」か管理者に、ファイルをこのユーザーのものにしてもらってから、やり直してください。")
                  .arg(UserNameOf(::geteuid())));
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_TRUE(row("J"));
}

// Another user's crash-left lock that this user cannot remove, over files
// that are that user's too: deleting the lock alone would not let this user
// store, so the message does not promise it, and says both.
TEST_F(OwnerTest, AStuckLockOverAnotherUsersFilesAsksForBoth) {
    SKIP_UNLESS_LINUX("other uids");
    makeJobJ();
    sticky(root->path());
    sticky(root->dataFile());
    qint64 pid = 0;
    {
        OtherProgram crashed(root->file("J"));
        ASSERT_TRUE(crashed.locked());
        pid = crashed.pid();
    }
    const QByteArray lock = root->bytes("J.lock");
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Remove || !path.endsWith(QLatin1String(".lock"))) return true;
        errno = EPERM;
        return false;
    });
    SetFileUserForTests(platform::UserId{"4321"});
    const QString owner = UserNameOf(::geteuid());
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(lastMessage(),
              QStringLiteral("件名「J」のロックファイル「%1」は、閉じずに終わったウィンドウが残したもので、"
                             "どのウィンドウも使っていませんが、このユーザーでは削除できません。\n"
                             "（ファイルの所有者：ユーザー「%2」、コンピュータ「%3」のプロセス %4）\n"
                             "件名「J」の次のファイルは別のユーザーのもので、このユーザーでは書き換えられません。\n"
                             "ファイル「%5」（所有者：ユーザー「%2」）\nファイル「%6」（所有者：ユーザー「%2」）\n"
                             "フォルダにスティッキービットがあるため、ほかのユーザーのファイルは置き換えも削除もできません。\n"
                             "件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n"
                             "保存するときは、ユーザー「%2」か管理者に、ロックファイル「%1」を削除し、"
                             "これらのファイルをこのユーザーのものにしてもらってから件名を開き直すか、")
                      .arg(native("J.lock"), owner, QSysInfo::machineHostName())
                      .arg(pid)
                      .arg(native("J"), native("DataFile/J_Moya.text")) +
                  QStringLiteral("フォルダ「%1」をフォルダ「DataFile」ごと書き込める場所にコピーし、")
                      .arg(QDir::toNativeSeparators(root->path())) +
                  QStringLiteral("プログラムをそのフォルダで起動して（vardenel --data コピー先のフォルダ）、そこで件名を開いてください。"
                                 "コピーにロックファイル「J.lock」があれば、それを削除してから開いてください。\n"
                                 "件名を開き直すには、起動画面の「既計算建物の再計算」でこの件名を選び直してください。"));
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_EQ(root->bytes("J.lock"), lock);
}

// The start screen's delete removes all of a job's files or none: each is
// checked before any goes, so that the job is never left listed with some
// items' cases gone. The message names the file that stayed, and why.
TEST_F(OwnerTest, ADeleteWithOneFileItCannotRemoveRemovesNothing) {
    SKIP_UNLESS_LINUX("other uids");
    makeJobJ();
    root->write("DataFile/J_Doubuti.text", "girt\r\n");
    const QStringList names{"J", "DataFile/J_Moya.text", "DataFile/J_Doubuti.text"};
    std::map<QString, QByteArray> before;
    for (const QString& n : names) before[n] = root->bytes(n);
    auto chown = [this](const QString& rel, uid_t uid) {
        ASSERT_EQ(::chown(QFile::encodeName(root->file(rel)).constData(), uid, gid_t(-1)), 0);
    };
    const QString reasonPrefix = QStringLiteral("件名「J」の次のファイルを削除できないため、件名を削除しませんでした。どのファイルも削除していません。\n");
    struct Case {
        const char* name;
        std::function<void()> make;  // the file that cannot go
        QString said;
    };
    const Case cases[] = {
        {"a folder of an item file's name", [this] { ASSERT_TRUE(QDir(root->dataFile()).mkpath("J_Kobari.text/x")); },
         reasonPrefix + QStringLiteral("J_Kobari.text\n同じ名前のフォルダがあります。")},
        // This user's job, one of whose files is another user's (the
        // administrator's) in DataFile, which has the sticky bit.
        {"another user's file in a folder with the sticky bit",
         [&] {
             for (const QString& rel : {QStringLiteral("."), QStringLiteral("J"), QStringLiteral("DataFile/J_Moya.text")})
                 chown(rel, 4321);
             sticky(root->dataFile());
             SetFileUserForTests(platform::UserId{"4321"});
         },
         reasonPrefix +
             QStringLiteral("J_Doubuti.text\nファイル「J_Doubuti.text」は別のユーザー（ユーザー「%1」）のファイルで、"
                            "このユーザーでは書き換えられません"
                            "（フォルダにスティッキービットがあり、ほかのユーザーのファイルは置き換えも削除もできません）。\n"
                            "ユーザー「%1」か管理者に、ファイルをこのユーザーのものにしてもらってから、やり直してください。")
                 .arg(UserNameOf(::geteuid()))},
        {"a DataFile folder another user owns, without room for this user",
         [&] {
             chown(QStringLiteral("."), 4321);
             sticky(root->dataFile(), 0755);
             SetFileUserForTests(platform::UserId{"4321"});
         },
         reasonPrefix + QStringLiteral("J_Moya.text\nJ_Doubuti.text\nフォルダに書き込む権限がありません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ui.shown.clear();
        deleteJob("J");
        EXPECT_EQ(lastMessage(), c.said);
        for (const QString& n : names) EXPECT_EQ(root->bytes(n), before[n]) << n.toStdString();
        EXPECT_TRUE(row("J"));
        SetFileUserForTests(std::nullopt);
        sticky(root->dataFile(), 0755);
        QDir(root->file("DataFile/J_Kobari.text")).removeRecursively();
    }
    // Nothing in the way: every file goes, and the job with them.
    ui.shown.clear();
    deleteJob("J");
    EXPECT_EQ(ui.shown.size(), 1u) << lastMessage().toStdString();
    for (const QString& n : names) EXPECT_FALSE(root->exists(n)) << n.toStdString();
    EXPECT_FALSE(row("J"));
}

// Another user's job in a folder with the sticky bit that this user may
// change all the same opens to be written, and a store there leaves each
// file its owner's: the administrator (no seam: judged as the program runs),
// whose neither the folders nor the files are, and the folders' owner.
TEST_F(OwnerTest, AJobOfAnotherUserOpensToWriteWhereThisUserMayChangeItsFiles) {
    SKIP_UNLESS_LINUX("other uids");
    if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can give a file another user";
    makeJobJ();
    auto chown = [this](const QString& rel, uid_t uid) {
        ASSERT_EQ(::chown(QFile::encodeName(root->file(rel)).constData(), uid, gid_t(-1)), 0);
    };
    auto ownerOf = [this](const QString& rel) {
        struct stat st {};
        return ::stat(QFile::encodeName(root->file(rel)).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
    };
    struct Case {
        const char* name;
        std::optional<uid_t> user;  // judged for, else as the program runs
        uid_t folders, files;       // their owners
    };
    const Case cases[] = {
        {"the administrator", std::nullopt, 4321, 5555},
        {"the folders this user's, the files another's", 4321, 4321, 5555},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& rel : {QStringLiteral("."), QStringLiteral("DataFile")}) {
            chown(rel, c.folders);
            sticky(root->file(rel));
        }
        for (const QString& rel : {QStringLiteral("J"), QStringLiteral("DataFile/J_Moya.text")}) chown(rel, c.files);
        const QByteArray item = root->bytes("DataFile/J_Moya.text");
        SetFileUserForTests(c.user ? std::optional(platform::UserId{QByteArray::number(*c.user)}) : std::nullopt);
        main->FileNew();
        ui.shown.clear();
        pickAndEnter("J");
        EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
        EXPECT_TRUE(root->exists("J.lock"));
        StoreTestCase(choose(ItemId::Moya), n++ == 0 ? "2" : "3", "P2", "0.6");
        EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
        EXPECT_NE(root->bytes("DataFile/J_Moya.text"), item);
        EXPECT_EQ(ownerOf("J"), c.files);
        EXPECT_EQ(ownerOf("DataFile/J_Moya.text"), c.files);
        SetFileUserForTests(std::nullopt);
    }
}

// An item file inside another user's DataFile folder this user may not enter
// (mode 0700) is not missing: choosing the item, clicking its slot and 全頁印刷
// each say it cannot be read and name the folder's owner, as for a job file,
// never that the file is gone.
TEST_F(OwnerTest, AnItemFileInAnotherUsersClosedFolderIsUnreadableNotMissing) {
    SKIP_UNLESS_LINUX("other uids");
    makeJobJ();
    const QString dataFile = root->file("DataFile");
    if (!GiveToColleague(dataFile)) GTEST_SKIP() << "giving a folder to another user needs the administrator";
    ASSERT_EQ(::chmod(QFile::encodeName(dataFile).constData(), 0700), 0);
    struct Opened {
        QString folder;
        ~Opened() {
            ::chown(QFile::encodeName(folder).constData(), ::geteuid(), ::getegid());
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
    } opened{dataFile};
    const QString denied = QStringLiteral("このユーザーには、フォルダ「%1」を読み取る権限がありません（所有者：ユーザー「%2」）。")
                               .arg(QDir::toNativeSeparators(dataFile), ColleagueName());
    LikeAnotherUser me;
    ASSERT_TRUE(me.active());
    pickAndEnter("J");
    ASSERT_TRUE(main->hasForm2());
    ui.shown.clear();
    TestItemForm* f = choose(ItemId::Moya);
    ASSERT_GE(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.lastText().contains(denied)) << allSaid().toStdString();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    struct Step {
        const char* name;
        std::function<void()> press;
    };
    const Step steps[] = {
        {"its slot clicked", [f] { f->slotOption(1)->button()->click(); }},
        // The refused click leaves no slot chosen (nothing of the item was
        // read), so 全頁印刷 is the print that reaches the file.
        {"全頁印刷", [f] { f->cmd("cmd2")->click(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ui.shown.clear();
        step.press();
        ASSERT_GE(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.lastText().contains(denied)) << allSaid().toStdString();
        EXPECT_FALSE(allSaid().contains(QStringLiteral("「J_Moya.text」がありません"))) << allSaid().toStdString();
        EXPECT_FALSE(allSaid().contains(QStringLiteral("計算データがありません"))) << allSaid().toStdString();
    }
    EXPECT_EQ(ui.printerDialogs, 0);
    // An item the job records no case of has no file behind that folder to
    // speak of: chosen, and chosen again later, it says nothing.
    for (const ItemId id : {ItemId::Seppan, ItemId::Doubuti, ItemId::Seppan, ItemId::Seppan}) {
        SCOPED_TRACE(Item(id).itemWord);
        ui.shown.clear();
        TestItemForm* g = choose(id);
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_TRUE(g->slotOption(1)->text().isEmpty());
    }
    // A store there meets the folder, and says whose it is.
    TestItemForm* g = choose(ItemId::Seppan);
    typeCase(g, "1", "S1", "0.5");
    ui.shown.clear();
    g->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    ASSERT_GE(ui.shown.size(), 1u);
    EXPECT_TRUE(allSaid().contains(denied)) << allSaid().toStdString();
    EXPECT_TRUE(g->slotOption(1)->text().isEmpty());
}
