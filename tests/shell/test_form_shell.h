#pragma once
// The running program over the test item forms, with the start screen's
// picks as the engineer makes them; every seam of the files is put back
// after each test.
#include <QDir>
#include <QListWidget>
#include <QString>

#include "shell_fixture.h"
#include "support/fake_dialogs.h"
#include "support/file_seams.h"
#include "test_item_form.h"

// The advice of a job opened to read, as a refused store or delete says it:
// the way back to the start screen that keeps the window's cases.
inline QString KeepingCasesWhenPickedAgain(QString advice) {
    return advice.replace(QStringLiteral("起動画面の「既計算建物の再計算」でこの件名を選び直してください。"),
                          QStringLiteral("「＜ 起動画面」ボタンで起動画面に戻り、「既計算建物の再計算」でこの件名を選び直して"
                                         "「計　算」をクリックしてください。入力した値とケースは、このウィンドウにそのまま残ります。"));
}

// The question asked of a file whose bytes read as Shift_JIS and as UTF-8
// alike; unanswered, the file is taken for UTF-8.
inline bool AsksHowToRead(const MessageRequest& m) {
    return m.buttons == MsgButtons::YesNo && m.text.contains(QStringLiteral("としても UTF-8 としても読めるため"));
}

class TestFormShellTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterTestForms();
    }
    void TearDown() override {
        ResetFileSeams();
        ShellTest::TearDown();
    }
    TestItemForm* choose(ItemId id) { return AppFixture::choose<TestItemForm>(id); }
    void typeCase(TestItemForm* f, const char* no, const char* place, const char* value) { TypeTestCase(f, no, place, value); }
    void storeCase(TestItemForm* f, const char* no, const char* place, const char* value) {
        StoreTestCase(f, no, place, value);
    }
    // The job's row in the start screen's list, or nullptr.
    QListWidgetItem* row(const QString& name) {
        start()->RefreshList();
        const QList<QListWidgetItem*> items = start()->File1()->findItems(name, Qt::MatchExactly);
        return items.size() == 1 ? items[0] : nullptr;
    }
    // A pick in the re-calculation mode's list.
    void pick(const QString& name) {
        start()->opt2()->setValue(true);
        QListWidgetItem* it = row(name);
        ASSERT_TRUE(it) << name.toStdString();
        start()->File1()->setCurrentItem(it);
    }
    void pickAndEnter(const QString& name) {
        pick(name);
        start()->Calculate();
    }
    // The start screen's delete of a job, answered yes.
    void deleteJob(const QString& name) {
        start()->opt3()->setValue(true);
        ui.answers = {MsgAnswer::Yes};
        QListWidgetItem* it = row(name);
        ASSERT_TRUE(it) << name.toStdString();
        start()->File1()->setCurrentItem(it);
    }
    // A job "J" with one purlin case "P1" stored by this program, then closed.
    void makeJobJ() {
        enterNewJob("J");
        storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
        main->FileNew();
        ui.shown.clear();
    }
    // A new job whose purlins hold two stored cases, the form left on the
    // second; nullptr when anything said a word.
    TestItemForm* jobWithTwoCases(const QString& job) {
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "B通り", "0.5");
        storeCase(f, "2", "北面", "0.6");
        return ui.shown.empty() ? f : nullptr;
    }
    QString lastMessage() const { return ui.lastText(); }
    // Every file of the program folder and DataFile, as "./J", "DataFile/J_Moya.text".
    QStringList files() const {
        QStringList all;
        for (const QString& sub : {QStringLiteral("."), QStringLiteral("DataFile")})
            for (const QString& n : QDir(root->file(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System))
                all << sub + QLatin1Char('/') + n;
        return all;
    }
    // Every message shown, for a failure's words.
    QString allSaid() const {
        QString all;
        for (size_t i = 0; i < ui.shown.size(); ++i) all += ui.shown[i].text + QStringLiteral("\n----\n");
        return all;
    }
};
