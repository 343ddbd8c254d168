/*
 * Tests the print preview: how one preview window is laid out and how its scroll bars follow the
 * paper, and how `Previews` shows, reuses, swaps and closes the two preview windows, Form24 and
 * Form25, inside an MDI area. The fixture stands in drawing hooks for the pages. They record how
 * often they ran and which surface was the global output (`State().Surface`) at the time. The
 * tests check that the output surface moves to the page being shown and is cleared when the
 * windows close. Closed windows are deleted only through deferred deletion, so tests flush it with
 * `settle()` before counting sub-windows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <memory>

#include "common/state.h"
#include "common/twips.h"
#include "shell/preview_window.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Only pure white counts as blank, so any drawn pixel, even an anti-aliased grey one, makes the
// page non-blank. An empty image is blank.
bool blank(const PageSurface* page) {
    const QImage& img = page->image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

// One expected scroll bar setup for a paper size. Steps are left at zero for a bar that is
// expected disabled, because they are not checked then.
struct Bars {
    const char* situation;
    PageMetrics metrics;
    ScrollSteps vertical, horizontal;
    bool verticalEnabled, horizontalEnabled;
};

// gtest prints the parameter by its situation rather than as raw bytes; the same text names each
// case, so it must stay a valid test-name identifier.
void PrintTo(const Bars& b, std::ostream* os) { *os << b.situation; }

class PreviewScroll : public ::testing::TestWithParam<Bars> {};

TEST_P(PreviewScroll, BarsFollowThePaperSize) {
    const Bars& b = GetParam();
    PreviewWindow w(PreviewWindow::Kind::First, b.metrics);
    QScrollBar* v = w.findChild<QScrollBar*>("VScroll1");
    QScrollBar* h = w.findChild<QScrollBar*>("HScroll1");
    ASSERT_TRUE(v && h);
    // Each maximum is the paper's extent less the viewport's (Picture1, 10665 x 7065 twips). For
    // A4 portrait that is 16838 - 7065 = 9773 down and 11906 - 10665 = 1241 across.
    EXPECT_EQ(v->maximum(), b.vertical.maximum);
    EXPECT_EQ(h->maximum(), b.horizontal.maximum);
    EXPECT_EQ(v->minimum(), 0);
    EXPECT_EQ(v->value(), 0);
    EXPECT_EQ(v->isEnabled(), b.verticalEnabled);
    EXPECT_EQ(h->isEnabled(), b.horizontalEnabled);
    if (b.verticalEnabled) {
        EXPECT_EQ(v->pageStep(), b.vertical.largeStep);
        EXPECT_EQ(v->singleStep(), b.vertical.smallStep);
    }
    if (b.horizontalEnabled) {
        EXPECT_EQ(h->pageStep(), b.horizontal.largeStep);
        EXPECT_EQ(h->singleStep(), b.horizontal.smallStep);
    }
}

// The small step is a tenth of the large one, rounded: 4886 / 10 = 488.6 -> 489. A paper only one
// twip taller than the viewport still gets steps of 1, not 0.5 rounded to 0. A paper whose width
// equals the viewport's has maximum 0 and a disabled bar.
INSTANTIATE_TEST_SUITE_P(
    Papers, PreviewScroll,
    ::testing::Values(
        // 9773 / 2 = 4886.5 -> 4886; 1241 / 2 = 620.5 -> 620 (halves to even).
        Bars{"A4Portrait", A4PageMetrics(), {9773, 4886, 489}, {1241, 620, 62}, true, true},
        // 4841 / 2 = 2420.5 -> 2420; 6173 / 2 = 3086.5 -> 3086; 308.6 -> 309.
        Bars{"A4Landscape", {16838, 11906, 16838, 11906}, {4841, 2420, 242}, {6173, 3086, 309}, true, true},
        Bars{"PostcardFitsTheViewport", {2835, 4196, 2835, 4196}, {}, {}, false, false},
        Bars{"WidthExactlyTheViewport", {10665, 9000, 10665, 9000}, {1935, 968, 97}, {}, true, false},
        Bars{"OneTwipTallerThanTheViewport", {10000, 7066, 10000, 7066}, {1, 1, 1}, {}, true, false}),
    [](const auto& info) { return std::string(info.param.situation); });

TEST(PreviewWindow, LaidOutAsDesignedAndScrollsTheWholePage) {
    PreviewWindow w(PreviewWindow::Kind::First, A4PageMetrics());
    EXPECT_EQ(w.objectName(), "Form24");
    // Geometry is given in twips and compared in pixels through `Twips()`. The scroll bar values
    // themselves stay in twips.
    EXPECT_EQ(w.size(), QSize(Twips(10920), Twips(7335)));
    struct Place { const char* name; double left, top, width, height; };
    for (const Place& p : {Place{"Picture1", 0, 0, 10665, 7065}, Place{"VScroll1", 10680, 0, 255, 7065},
                           Place{"HScroll1", 0, 7080, 10665, 255}}) {
        QWidget* c = w.findChild<QWidget*>(p.name);
        ASSERT_TRUE(c) << p.name;
        EXPECT_EQ(c->geometry(), QRect(Twips(p.left), Twips(p.top), Twips(p.width), Twips(p.height))) << p.name;
    }
    // The page sits inside Picture1, so moving it is what scrolls the view; at A4 it is larger
    // than its parent.
    auto* page = w.findChild<PageSurface*>("Picture2");
    ASSERT_EQ(page, w.page());
    EXPECT_EQ(page->parentWidget()->objectName(), "Picture1");
    EXPECT_EQ(page->size(), QSize(794, 1123));

    QScrollBar* v = w.verticalBar();
    QScrollBar* h = w.horizontalBar();
    // Without tracking, a drag moves the page only when the slider is released. `setValue` below
    // still moves it at once.
    EXPECT_FALSE(v->hasTracking());
    EXPECT_FALSE(h->hasTracking());
    v->setValue(v->maximum());
    h->setValue(h->maximum());
    // The bottom-right corner of the paper meets the viewport's corner.
    EXPECT_EQ(page->pos(), QPoint(-Twips(1241), -Twips(9773)));
    EXPECT_NEAR(page->geometry().bottom() + 1, Twips(7065), 1);
    EXPECT_NEAR(page->geometry().right() + 1, Twips(10665), 1);

    QStringList names;
    for (QAction* a : w.menuActions()) names << a->objectName() + "=" + a->text();
    EXPECT_EQ(names, QStringList({u("Men_Nex=次のﾍﾟｰｼﾞ(&N)"), u("Men_Cls=閉じる(&C)")}));
    // The Next kind is Form25, which offers the previous page where Form24 offers the next one.
    PreviewWindow w25(PreviewWindow::Kind::Next, A4PageMetrics());
    names.clear();
    for (QAction* a : w25.menuActions()) names << a->objectName() + "=" + a->text();
    EXPECT_EQ(w25.objectName(), "Form25");
    EXPECT_EQ(names, QStringList({u("Men_Pre=前のﾍﾟｰｼﾞ(&F)"), u("Men_Cls=閉じる(&C)")}));
}

class PreviewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The area takes the main window's client size in twips, so the previews placed in it show
        // Picture1 whole.
        area.resize(Twips(10980), Twips(7710));
        area.show();
        previews = std::make_unique<Previews>(&area);
        // A4 metrics make the bar values fixed; the previous-page test relies on the maximum 9773.
        previews->setPageMetricsSource(A4PageMetrics);
        // Each hook records the output surface current when it runs. It prints one line so the
        // page is no longer blank.
        previews->drawNextPage = [this] {
            ++nextDrawn;
            nextTarget = State().Surface;
            Out().PrintText(u("軒先の頁"));
        };
        previews->drawFirstPage = [this] {
            ++firstDrawn;
            firstTarget = State().Surface;
            Out().PrintText(u("            §2.母屋の設計"));
        };
    }
    void TearDown() override {
        // Closing, then flushing deferred deletes, frees both windows before the global output
        // pointer is cleared. The next test then starts with no surface.
        previews->CloseBoth();
        settle();
        SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    }
    // Lets closed windows go away.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    int visiblePreviews() const {
        int n = 0;
        for (QMdiSubWindow* s : area.subWindowList())
            if (s->isVisible()) ++n;
        return n;
    }

    QMdiArea area;
    std::unique_ptr<Previews> previews;
    int nextDrawn = 0, firstDrawn = 0;
    DrawingSurface* nextTarget = nullptr;
    DrawingSurface* firstTarget = nullptr;
};

TEST_F(PreviewsTest, ShowForm24PlacesAFramelessWindowAndClearsItsPage) {
    // Showing makes the returned page the output surface, so later drawing lands on it.
    PageSurface* page = previews->ShowForm24();
    EXPECT_EQ(State().Surface, static_cast<DrawingSurface*>(page));
    QMdiSubWindow* sub = previews->SubWindow24();
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->widget(), previews->Form24());
    EXPECT_TRUE(previews->Form24()->nextAction()->isEnabled());

    page->PrintText(u("前の表示"));
    // A second show reuses the window and page, clears what was printed, and adds no second
    // sub-window.
    PageSurface* again = previews->ShowForm24();
    EXPECT_EQ(again, page);
    EXPECT_TRUE(blank(page));
    EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(PreviewsTest, DisabledNextPageStaysDisabledUntilTheWindowIsClosed) {
    previews->ShowForm24();
    previews->DisableNext();
    // The disabled state is held by the window rather than reset on show. Only a fresh window,
    // after close and `settle()`, has next enabled again.
    previews->ShowForm24();  // a later show does not enable it again
    QAction* next = previews->Form24()->nextAction();
    EXPECT_FALSE(next->isEnabled());
    // Triggering the disabled action neither opens Form25 nor calls the hook.
    next->trigger();
    EXPECT_EQ(previews->ExistingForm25(), nullptr);
    EXPECT_EQ(nextDrawn, 0);

    previews->Form24()->closeAction()->trigger();
    EXPECT_EQ(previews->ExistingForm24(), nullptr);
    settle();
    previews->ShowForm24();
    EXPECT_TRUE(previews->Form24()->nextAction()->isEnabled());
}

TEST_F(PreviewsTest, NextPageShowsForm25InFrontAndDrawsOnIt) {
    previews->ShowForm24();
    previews->Form24()->nextAction()->trigger();
    PreviewWindow* w25 = previews->ExistingForm25();
    ASSERT_TRUE(w25);
    EXPECT_EQ(nextDrawn, 1);
    EXPECT_EQ(nextTarget, static_cast<DrawingSurface*>(w25->page()));
    EXPECT_EQ(State().Surface, static_cast<DrawingSurface*>(w25->page()));
    EXPECT_FALSE(blank(w25->page()));
    // The last entry in stacking order is the front window, so Form25 covers Form24 at the same
    // origin.
    EXPECT_EQ(area.subWindowList(QMdiArea::StackingOrder).last(), previews->SubWindow25());
    EXPECT_EQ(previews->SubWindow25()->pos(), QPoint(0, 0));
    EXPECT_TRUE(previews->SubWindow24()->isVisible());  // stays open behind

    // Without a drawing hook the page stays empty.
    previews->drawNextPage = nullptr;
    // With the hook cleared, the existing Form25 is reused and only cleared, so a blank page shows
    // it was reset.
    previews->Form24()->nextAction()->trigger();
    EXPECT_TRUE(blank(w25->page()));
}

TEST_F(PreviewsTest, CloseOnEitherWindowClosesBoth) {
    enum class How { Form25Menu, Form24Menu, Form25CloseRequest, Form24CloseRequest };
    // Every way of closing, from either window's menu or its close request, must close both
    // windows.
    for (How how : {How::Form25Menu, How::Form24Menu, How::Form25CloseRequest, How::Form24CloseRequest}) {
        SCOPED_TRACE(static_cast<int>(how));
        previews->ShowForm24();
        previews->Form24()->nextAction()->trigger();
        ASSERT_EQ(visiblePreviews(), 2);
        switch (how) {
            case How::Form25Menu: previews->Form25()->closeAction()->trigger(); break;
            case How::Form24Menu: previews->Form24()->closeAction()->trigger(); break;
            case How::Form25CloseRequest: previews->SubWindow25()->close(); break;
            case How::Form24CloseRequest: previews->SubWindow24()->close(); break;
        }
        // Both windows count as gone as soon as the close happens, although deletion waits for
        // `settle()`.
        EXPECT_EQ(previews->ExistingForm24(), nullptr);
        EXPECT_EQ(previews->ExistingForm25(), nullptr);
        EXPECT_EQ(visiblePreviews(), 0);
        settle();
        EXPECT_TRUE(area.subWindowList().isEmpty());
        // The closed page is gone, so nothing may draw on it any more.
        EXPECT_EQ(State().Surface, nullptr);
    }
}

TEST_F(PreviewsTest, PreviousPageRecreatesForm24WithNextPageEnabled) {
    previews->ShowForm24();
    PreviewWindow* old24 = previews->Form24();
    old24->nextAction()->trigger();
    previews->DisableNext();
    ASSERT_FALSE(old24->nextAction()->isEnabled());

    // Going back does not reuse the old Form24: a new one is built, with next enabled even though
    // `DisableNext` was called, and the first-page hook draws on it once.
    previews->Form25()->previousAction()->trigger();
    EXPECT_EQ(previews->ExistingForm25(), nullptr);
    PreviewWindow* new24 = previews->ExistingForm24();
    ASSERT_TRUE(new24);
    EXPECT_NE(new24, old24);
    EXPECT_TRUE(new24->nextAction()->isEnabled());
    EXPECT_EQ(firstDrawn, 1);
    EXPECT_EQ(firstTarget, static_cast<DrawingSurface*>(new24->page()));
    EXPECT_EQ(State().Surface, static_cast<DrawingSurface*>(new24->page()));
    EXPECT_FALSE(blank(new24->page()));
    EXPECT_EQ(new24->verticalBar()->maximum(), 9773);
    settle();
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(previews->SubWindow24()->isVisible());
    EXPECT_EQ(previews->SubWindow24()->pos(), QPoint(0, 0));
}

TEST_F(PreviewsTest, ScrollPositionSurvivesARedraw) {
    PageSurface* page = previews->ShowForm24();
    QScrollBar* v = previews->Form24()->verticalBar();
    // Page-step add from 0 moves by the large step, 4886 twips.
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(v->value(), 4886);
    // A redraw through `ShowForm24` clears the page but keeps the bar value and the page's offset.
    previews->ShowForm24();
    EXPECT_EQ(v->value(), 4886);
    EXPECT_EQ(page->y(), -Twips(4886));
}

}  // namespace
