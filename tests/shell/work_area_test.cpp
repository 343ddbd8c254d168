#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTimer>

#include "items/framework/item_registry.h"
#include "job/job_file.h"
#include "shell_fixture.h"
#include "support/patience.h"

namespace {
// Whether the whole widget lies inside the work area's viewport.
bool InView(QMdiArea* area, QWidget* w) {
    const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return area->viewport()->rect().contains(r);
}
}  // namespace

TEST_F(ShellTest, AWindowSmallerThanTheFormScrollsToItsLastSlot) {
    enterNewJob("A");
    ItemForm* beams = choose(ItemId::Kobari);
    auto* area = main->findChild<QMdiArea*>(QStringLiteral("MDIClient"));
    ASSERT_NE(area, nullptr);
    QApplication::processEvents();
    // At its designed size everything fits, without scroll bars.
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_TRUE(InView(area, beams->slotOption(30)));

    main->resize(520, 380);
    QApplication::processEvents();
    QWidget* last = beams->slotOption(30);
    ASSERT_FALSE(InView(area, last));
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(InView(area, last));
    EXPECT_TRUE(InView(area, beams->cmd("cmd3")));

    // A form shown while the area is scrolled still stands at its place
    // beside the navigator.
    ItemForm* purlins = choose(ItemId::Moya);
    const QPoint gap = purlins->mapTo(area->viewport(), QPoint(0, 0)) -
                       main->form2()->mapTo(area->viewport(), QPoint(0, 0));
    EXPECT_EQ(gap, QPoint(Twips(1815), 0));
}

// A window that closes takes away only the view it set: a later window of
// the item (or a later navigator) keeps hearing of every change, and once
// that one closes too nothing is told any more.
TEST_F(ShellTest, AClosingWindowTakesAwayOnlyItsOwnView) {
    enterNewJob("J");
    ItemForm* first = choose(ItemId::Moya);
    ASSERT_NE(first, nullptr);
    auto second = std::unique_ptr<ItemForm>(CreateItemForm(ItemId::Moya, nullptr));
    auto navigator = std::make_unique<Form2>(main.get());

    main->closeItemForms();
    main->closeNavigator();
    CaseBook& book = second->book();
    book.setBlock({QStringLiteral("P1")}, {1});
    EXPECT_EQ(second->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(second->slotTick(1)->value(), 1);
    EnteredJobTicks().setItem(ItemId::Moya, 1);
    EXPECT_EQ(navigator->tick(ItemId::Moya)->value(), 1);

    // The owners gone, a change reaches no window (the sanitizer build
    // would see a call into a freed one).
    second.reset();
    navigator.reset();
    book.setCaption(2, QStringLiteral("P2"));
    EnteredJobTicks().setItem(ItemId::Moya, 0);
    EXPECT_EQ(book.caption(2), QStringLiteral("P2"));
}

// A modal dialog is not announced to forms that are hidden meanwhile: a form
// hidden while the dialog is up, or shown under it, takes clicks and keys
// once the dialog is gone, as the form that stayed in front does.
TEST_F(ShellTest, FormsHiddenOrShownUnderADialogTakeInputOnceItCloses) {
    enterNewJob("J");
    ItemForm* purlins = choose(ItemId::Moya);
    ItemForm* girts = choose(ItemId::Doubuti);  // the purlins' form is hidden
    ASSERT_FALSE(visible(purlins));

    QDialog dialog(main.get());
    dialog.setModal(true);
    QTimer::singleShot(0, &dialog, [&] {
        choose(ItemId::Moya);  // shown while the dialog blocks the window
        dialog.accept();
    });
    dialog.exec();
    ASSERT_TRUE(visible(purlins));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kPatienceMs));

    for (ItemForm* f : {purlins, girts}) {
        choose(f == purlins ? ItemId::Moya : ItemId::Doubuti);
        QApplication::processEvents();
        auto* box = qobject_cast<QLineEdit*>(f->ctl().widget(f == purlins ? "txt_N" : "txt_M"));
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), box) << f->objectName().toStdString();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("12"));
        EXPECT_EQ(box->text(), QStringLiteral("12")) << f->objectName().toStdString();
    }
}
