// The forms' flat controls (black rules, the dotted rule, coloured captions
// and coloured buttons in a grey frame) are drawn by hand. Each is compared,
// pixel for pixel, with the same control drawn by the style sheet it
// replaces, in the states an engineer sees: enabled and greyed, focused by
// Tab, pressed, on one line and on two.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <vector>

#include "common/fonts.h"
#include "items/framework/controls.h"
#include "support/patience.h"

namespace {

constexpr char kCaseButton[] =
    "QPushButton { background: %1; border: 1px solid gray; padding: 0px; }QPushButton:disabled { color: gray; }";
constexpr char kCalculateButton[] = "QPushButton { background: rgb(255,224,192); border: 1px solid gray; }";

// A shown window in the forms' font, holding the control drawn both ways.
// Controls stay until the window goes: a style sheet's rules are cached by
// the control's address, and a new control at a freed one could be drawn by
// the rules of the old.
struct Bench {
    QWidget window;
    Bench() {
        window.setFont(FormFont(QStringLiteral("ＭＳ ゴシック"), 9));
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kPatienceMs));
    }
};

QImage Shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void Place(QWidget* w, const QRect& r) {
    w->setGeometry(r);
    w->show();
}

}  // namespace

TEST(FlatControls, RulesAreDrawnAsTheirStyleRules) {
    Bench b;
    struct Rule {
        QFrame::Shape shape;
        const char* style;
        QFrame* (*make)(QWidget*);
        std::vector<QRect> places;
    };
    const Rule rules[] = {
        {QFrame::Box, "background: black; border: none;", MakeSolidRule,
         {{5, 5, 1, 120}, {5, 5, 200, 1}, {5, 5, 2, 2}, {5, 5, 197, 3}}},
        {QFrame::NoFrame, "border-top: 1px dotted black;", MakeDottedRule,
         {{0, 0, 197, 1}, {0, 0, 198, 1}, {0, 0, 197, 2}, {0, 0, 200, 10}}},
    };
    for (const Rule& rule : rules)
        for (const QRect& r : rule.places) {
            auto* styled = new QFrame(&b.window);
            styled->setFrameShape(rule.shape);
            styled->setStyleSheet(QString::fromLatin1(rule.style));
            Place(styled, r);
            QFrame* drawn = rule.make(&b.window);
            Place(drawn, r);
            EXPECT_EQ(Differing(Shot(styled), Shot(drawn)), 0) << rule.style << " " << r.width() << "x" << r.height();
        }
}

TEST(FlatControls, CaptionsKeepTheirColourInEveryState) {
    Bench b;
    const QString texts[] = {QStringLiteral("母屋の計算"), QStringLiteral("数値を入力して、計算ボタンを押して下さい。")};
    for (const QString& text : texts)
        for (bool wrap : {false, true})
            for (bool enabled : {true, false}) {
                auto* styled = new QLabel(text, &b.window);
                auto* drawn = new QLabel(text, &b.window);
                for (QLabel* l : {styled, drawn}) {
                    l->setWordWrap(wrap);
                    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                }
                styled->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
                SetTextColour(drawn, QColor(0, 0, 128));
                for (QLabel* l : {styled, drawn}) {
                    Place(l, QRect(3, 3, 150, 40));
                    l->setEnabled(enabled);
                }
                EXPECT_EQ(Differing(Shot(styled), Shot(drawn)), 0)
                    << text.toStdString() << " wrap " << wrap << " enabled " << enabled;
            }
}

TEST(FlatControls, ColouredButtonsLookAsTheirStyleRules) {
    Bench b;
    struct Case {
        const char* caption;
        QRect place;
    };
    const Case cases[] = {{"表示", {10, 10, 41, 25}},
                          {"計算結果の保存", {10, 10, 105, 25}},
                          {"全頁\n印刷", {10, 10, 41, 37}},
                          {"計算", {10, 10, 64, 33}}};
    enum State { Plain, Greyed, Focused, Pressed };
    for (bool calculate : {false, true})
        for (const Case& c : cases)
            for (State s : {Plain, Greyed, Focused, Pressed}) {
                auto* styled = new QPushButton(QString::fromUtf8(c.caption), &b.window);
                const QColor back = calculate ? QColor(255, 224, 192) : QColor(0xc0, 0xc0, 0xff);
                styled->setStyleSheet(calculate ? QString::fromLatin1(kCalculateButton)
                                               : QString::fromLatin1(kCaseButton).arg(QStringLiteral("#c0c0ff")));
                auto* drawn = new ColourButton(&b.window);
                drawn->setColours(back, calculate ? ColourButton::Greying::AsOthers : ColourButton::Greying::Grey);
                drawn->setText(QString::fromUtf8(c.caption));
                for (QPushButton* w : {styled, static_cast<QPushButton*>(drawn)}) {
                    w->setAutoDefault(true);
                    Place(w, c.place);
                }
                QStyleOptionButton opt;
                opt.initFrom(styled);
                EXPECT_EQ(styled->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, styled),
                          drawn->captionRoom());
                auto shoot = [&](QPushButton* w) {
                    if (s == Greyed) w->setEnabled(false);
                    if (s == Focused) {
                        w->setFocus(Qt::TabFocusReason);
                        // As after a Tab key: the focus frame shows.
                        w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                        EXPECT_TRUE(w->hasFocus());
                    }
                    if (s == Pressed) w->setDown(true);
                    const QImage shot = Shot(w);
                    w->setDown(false);
                    w->setEnabled(true);
                    w->clearFocus();
                    w->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
                    return shot;
                };
                EXPECT_EQ(Differing(shoot(styled), shoot(drawn)), 0)
                    << c.caption << " state " << s << (calculate ? " calculate" : "");
                for (QWidget* w : {static_cast<QWidget*>(styled), static_cast<QWidget*>(drawn)}) w->hide();
            }
}

// The style's own focus frame, drawn solid in a colour nothing else on a
// tick box has, so that a shot tells whether the frame was drawn at all
// (the style's mark changes with the focus too).
class MarkedFocusFrame : public QProxyStyle {
public:
    static constexpr QRgb kFrame = 0xffff0000;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        if (pe == PE_FrameFocusRect) {
            p->fillRect(o->rect, QColor::fromRgb(kFrame));
            return;
        }
        QProxyStyle::drawPrimitive(pe, o, p, w);
    }
};

int FramePixels(const QImage& shot) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += shot.pixel(x, y) == MarkedFocusFrame::kFrame;
    return n;
}

// A case slot's tick box is narrower than the style's mark and draws the
// mark itself: tabbed to, it still shows the focus frame, and loses it with
// the focus, in each of its three states.
TEST(FlatControls, ANarrowSlotTickBoxShowsItsFocusFrameWhenTabbedTo) {
    MarkedFocusFrame style;  // outlives the box
    Bench b;
    auto* tick = new TickBox(&b.window);
    Place(tick, QRect(5, 5, 13, 17));  // 195 x 255 twips
    QStyleOptionButton opt;
    opt.initFrom(tick);
    ASSERT_LT(tick->width(), tick->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, tick));
    for (bool marked : {false, true}) {
        tick->setStyle(marked ? static_cast<QStyle*>(&style) : nullptr);
        ASSERT_LT(tick->width(), tick->style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, tick));
        for (int value : {0, 1, 2}) {
            SCOPED_TRACE(marked ? "frame marked" : "as the style draws it");
            tick->setValue(value);
            const QImage plain = Shot(tick);
            tick->setFocus(Qt::TabFocusReason);
            b.window.setAttribute(Qt::WA_KeyboardFocusChange);
            ASSERT_TRUE(tick->hasFocus());
            const QImage focused = Shot(tick);
            tick->clearFocus();
            b.window.setAttribute(Qt::WA_KeyboardFocusChange, false);
            const QImage after = Shot(tick);
            EXPECT_GT(Differing(plain, focused), 0) << "no focus frame at " << value;
            EXPECT_EQ(Differing(plain, after), 0) << "the frame stays at " << value;
            if (marked) {
                // The frame over the whole mark, drawn only with the focus.
                EXPECT_EQ(FramePixels(plain), 0) << value;
                EXPECT_GE(FramePixels(focused), 12 * 12) << value;
                EXPECT_EQ(FramePixels(after), 0) << value;
            }
        }
    }
}
