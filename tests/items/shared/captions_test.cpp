// Every fixed caption of every item form shows whole with the fonts the
// program substitutes: its ink stays inside the room its control gives it,
// and no control stacked above covers it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "support/app_fixture.h"

namespace {

struct Ink {
    QRect room;  // where the caption may draw, in the control
    QRect ink;   // where it draws, in the control
};

// The caption's ink, drawn as its control draws it but with room to spare
// on the sides where the text runs on: what would show if nothing cut it.
Ink CaptionInk(const QWidget* w, const QString& text, QRect room, Qt::Alignment align, bool wrap) {
    const int pad = 400;
    QImage image(w->width() + 2 * pad, w->height() + 2 * pad, QImage::Format_RGB32);
    image.fill(Qt::white);
    QRect open = room.translated(pad, pad);
    if (wrap) {
        open.setBottom(open.bottom() + pad);
    } else {
        if (!(align & Qt::AlignRight)) open.setRight(open.right() + pad);
        if (!(align & Qt::AlignLeft)) open.setLeft(open.left() - pad);
        if (align & Qt::AlignVCenter) open.adjust(0, -pad, 0, pad);
        else open.setBottom(open.bottom() + pad);
    }
    {
        QPainter p(&image);
        p.setFont(w->font());
        p.setPen(Qt::black);
        p.drawText(open, static_cast<int>(align) | (wrap ? Qt::TextWordWrap : 0), text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qGray(line[x]) < 160) ink |= QRect(x, y, 1, 1);
    }
    return {room, ink.translated(-pad, -pad)};
}

// The fixed caption of a label, option, tick box or button, or nothing.
std::optional<Ink> FixedCaptionInk(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->objectName() == u"lbl_k"_qs) return std::nullopt;  // the job's name
        return CaptionInk(l, l->text(), l->contentsRect(), l->alignment(), l->wordWrap());
    }
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || b->text().isEmpty()) return std::nullopt;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QStyle::SubElement inside = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(b)) inside = QStyle::SE_RadioButtonContents;
    if (qobject_cast<const QCheckBox*>(b)) inside = QStyle::SE_CheckBoxContents;
    const QRect room = b->style()->subElementRect(inside, &opt, b);
    const Qt::Alignment align = qobject_cast<const QPushButton*>(b) ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter;
    return CaptionInk(b, b->text(), room, align, false);
}

// Where the caption is cut or covered; empty when it shows whole.
QString Fault(const QWidget* w, const Ink& c) {
    const QRect& r = c.room;
    const QRect& i = c.ink;
    if (i.isEmpty()) return {};
    // The ink may reach into the control's own margin, not past the control
    // nor over an option's mark.
    const QRect allowed(r.left(), 0, w->width() - r.left(), w->height());
    if (!allowed.contains(i))
        return QStringLiteral("cut (ink %1,%2 %3x%4 in %5x%6 from x %7)")
            .arg(i.left()).arg(i.top()).arg(i.width()).arg(i.height()).arg(w->width()).arg(w->height()).arg(r.left());
    // Siblings stacked above it, shown, that cover part of the ink.
    const QWidget* parent = w->parentWidget();
    const QRect inkThere = i.translated(w->pos());
    bool above = false;
    for (QObject* o : parent->children()) {
        if (o == w) {
            above = true;
            continue;
        }
        auto* s = qobject_cast<const QWidget*>(o);
        if (!above || !s || !s->isVisibleTo(parent)) continue;
        if (s->geometry().intersects(inkThere) && !s->testAttribute(Qt::WA_TransparentForMouseEvents))
            return QStringLiteral("covered by %1").arg(s->objectName());
    }
    return {};
}

}  // namespace

class Captions : public AppFixture {};

TEST_F(Captions, EveryFixedCaptionOfEveryFormShowsWhole) {
    enterNewJob(QStringLiteral("J"));
    int walked = 0;
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        for (const QWidget* w : f->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(f)) continue;
            const std::optional<Ink> ink = FixedCaptionInk(w);
            if (!ink) continue;
            ++walked;
            const QString fault = Fault(w, *ink);
            EXPECT_TRUE(fault.isEmpty()) << it.form << " " << w->objectName().toStdString() << " \""
                                         << (qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text()
                                                                            : qobject_cast<const QAbstractButton*>(w)->text())
                                                .toStdString()
                                         << "\": " << fault.toStdString();
        }
    }
    EXPECT_GT(walked, 9 * 10);
}

// The rules between the slot columns pass under the tick boxes, which hide
// them like the designed controls: every slot's tick box looks the same.
TEST_F(Captions, TickBoxesOfEverySlotColumnLookAlike) {
    enterNewJob(QStringLiteral("J"));
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        const QImage form = f->grab().toImage();
        auto look = [&](int n) {
            QWidget* tick = f->slotTick(n);
            return form.copy(QRect(tick->mapTo(f, QPoint(0, 0)), tick->size()));
        };
        const QImage first = look(1);
        for (int n = 2; n <= f->slotCount(); ++n) EXPECT_EQ(look(n), first) << it.form << " chk_h" << n;
    }
}

// A job name too long for the top right of a form shows whole characters up
// to an ellipsis, with the whole name as the tooltip; a short one shows whole
// without a tooltip. The caption itself keeps the whole name.
TEST_F(Captions, ALongJobNameIsCutAtACharacterWithItsNameAsTooltip) {
    const QString longName = QStringLiteral("東京都港区芝浦三丁目地区再開発計画新築工事（第二期）鉄骨二次部材の検討 B-12");
    enterNewJob(longName);
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        CaptionLabel* k = f->lbl_k();
        EXPECT_EQ(k->caption(), longName) << it.form;
        EXPECT_EQ(k->toolTip(), longName) << it.form;
        const QString shown = k->shownCaption();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << it.form << " " << shown.toStdString();
        EXPECT_TRUE(longName.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_GT(shown.size(), 10);
        EXPECT_LE(k->fontMetrics().horizontalAdvance(shown), k->contentsRect().width()) << it.form;
        // Nothing of a glyph at the left edge: the text no longer runs out of the label.
        const QImage drawn = k->grab().toImage();
        int inkAtLeftEdge = 0;
        for (int y = 0; y < drawn.height(); ++y) inkAtLeftEdge += qGray(drawn.pixel(0, y)) < 160;
        EXPECT_EQ(inkAtLeftEdge, 0) << it.form;
    }
}

TEST_F(Captions, AShortJobNameShowsWhole) {
    enterNewJob(QStringLiteral("倉庫A棟"));
    ItemForm* f = choose(ItemId::Moya);
    EXPECT_EQ(f->lbl_k()->shownCaption(), QStringLiteral("倉庫A棟"));
    EXPECT_TRUE(f->lbl_k()->toolTip().isEmpty());
}

// Every slot's tick box shows its whole mark: the box's right side stands in
// its last column as its left side in its first. The gaps between the tick
// boxes of a column are plain form, without pieces of a rule.
TEST_F(Captions, SlotTickBoxesAreDrawnWholeWithNothingBetweenThem) {
    enterNewJob(QStringLiteral("J"));
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        const QImage form = f->grab().toImage();
        auto edge = [](const QImage& tick, int x) {
            int inked = 0;
            for (int y = 0; y < tick.height(); ++y) inked += qGray(tick.pixel(x, y)) < 200;
            return inked;
        };
        for (int n = 1; n <= f->slotCount(); ++n) {
            QWidget* tick = f->slotTick(n);
            const QRect at(tick->mapTo(f, QPoint(0, 0)), tick->size());
            const QImage look = form.copy(at);
            EXPECT_GT(edge(look, 0), 8) << it.form << " chk_h" << n;
            EXPECT_EQ(edge(look, look.width() - 1), edge(look, 0)) << it.form << " chk_h" << n << " right side";
            if (n == f->slotCount()) continue;
            const QRect next(f->slotTick(n + 1)->mapTo(f, QPoint(0, 0)), f->slotTick(n + 1)->size());
            if (next.left() != at.left() || next.top() <= at.bottom() + 1) continue;
            const QImage gap = form.copy(at.left(), at.bottom() + 1, at.width(), next.top() - at.bottom() - 1);
            const QRgb plain = gap.pixel(0, 0);
            int marks = 0;
            for (int y = 0; y < gap.height(); ++y)
                for (int x = 0; x < gap.width(); ++x) marks += gap.pixel(x, y) != plain;
            EXPECT_EQ(marks, 0) << it.form << " between chk_h" << n << " and chk_h" << n + 1;
        }
    }
}
