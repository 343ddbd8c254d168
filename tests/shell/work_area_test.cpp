#include <QMdiArea>
#include <QScrollBar>

#include "shell_fixture.h"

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
