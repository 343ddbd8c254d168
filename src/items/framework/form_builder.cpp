/*
 * Builds item-form controls from specs at twips positions, registers each one under its name in
 * the ControlSet, and shrinks captions that do not fit their room. CaptionOverflow measures how
 * far a caption overruns. FitCaption tries, in turn, wrapping a plain push button's caption,
 * narrowing the font stretch and lowering the point size until that overrun is zero.
 * ControlSet::build fits a caption only after setting the font and the place, because the fit
 * measures against both.
 */
#include "items/framework/form_builder.h"

#include <QFrame>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "common/fonts.h"
#include "common/twips.h"
#include "items/framework/controls.h"

// Width and height are kept at 1 or more after conversion, so a control sized under one pixel
// still gets a nonzero size.
void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Twips(left), Twips(top), std::max(1, Twips(width)), std::max(1, Twips(height)));
}

namespace {

// The part of a caption that shows: blanks at its open end take no room.
QString Inked(const QString& text, Qt::Alignment align) {
    // Right-aligned text ends at its left, so its leading blanks go: "  ab" gives "ab". Centred
    // text keeps all its blanks, and any other text loses its trailing ones.
    if (align & Qt::AlignRight) {
        qsizetype i = 0;
        while (i < text.size() && text[i].isSpace()) ++i;
        return text.mid(i);
    }
    if (align & Qt::AlignHCenter) return text;
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace()) --n;
    return text.left(n);
}

// Splits the text at '\n' and measures each line after Inked; the widest advance wins, and an
// empty text gives 0.
int WidestLine(const QFontMetrics& fm, const QString& text, Qt::Alignment align) {
    int widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(Inked(line, align)));
    return widest;
}

}  // namespace

// Returns the overrun in pixels. It is 0 when the caption fits, is empty or is set as rich text,
// and also when the widget is neither a QLabel nor a button.
int CaptionOverflow(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText) return 0;
        const QFontMetrics fm(l->font());
        const QRect room = l->contentsRect();
        if (l->wordWrap()) {
            // A wrapping label is laid out at its own width in a very tall box, so only the height
            // it needs counts against its room.
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                               Qt::TextWordWrap | static_cast<int>(l->alignment()), l->text());
            return std::max(0, need.height() - room.height());
        }
        return std::max(0, WidestLine(fm, l->text(), l->alignment()) - room.width());
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) return 0;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement inside = QStyle::SE_PushButtonContents;
        // Radio and check buttons take their caption room from their own style sub-element.
        if (qobject_cast<const QRadioButton*>(b)) inside = QStyle::SE_RadioButtonContents;
        if (qobject_cast<const QCheckBox*>(b)) inside = QStyle::SE_CheckBoxContents;
        const QRect room = b->style()->subElementRect(inside, &opt, b);
        const QFontMetrics fm(b->font());
        const int lines = static_cast<int>(b->text().count('\n')) + 1;
        // Height counts only for a multi-line caption: two lines at a font height of 12 need 24
        // pixels, and anything over the room's height is overrun.
        return std::max({0, WidestLine(fm, b->text(), Qt::AlignLeft) - room.width(),
                         lines > 1 ? lines * fm.height() - room.height() : 0});
    }
    return 0;
}

namespace {

// A narrow graphical button shows its caption over several lines, as the
// forms were designed; the object keeps its caption as one text for tests.
void WrapButtonCaption(QPushButton* b) {
    // Newlines are dropped first, so a caption wrapped before is wrapped again from its whole
    // text. Characters then fill each line greedily, and a line always takes at least one
    // character, even one that alone is too wide.
    const QString caption = QString(b->text()).remove('\n');
    const QFontMetrics fm(b->font());
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
    QString wrapped, line;
    for (QChar c : caption) {
        if (!line.isEmpty() && fm.horizontalAdvance(line + c) > room) {
            wrapped += line + '\n';
            line.clear();
        }
        line += c;
    }
    b->setText(wrapped + line);
    b->setAccessibleName(caption);
}

}  // namespace

void FitCaption(QWidget* w) {
    if (CaptionOverflow(w) == 0) return;
    auto* button = qobject_cast<QPushButton*>(w);
    // Only a plain push button is wrapped; OptionBase controls go straight on to the font steps.
    if (button && !dynamic_cast<OptionBase*>(w)) {
        WrapButtonCaption(button);
        if (CaptionOverflow(w) == 0) return;
    }
    QFont f = w->font();
    // A wrapping label is too tall, not too wide: only a smaller size helps.
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || !label->wordWrap()) {
        // Five stretches, 95 down to 75 in steps of 5, are tried before the size changes, and the
        // last one tried stays set.
        for (int stretch = 95; stretch >= 75; stretch -= 5) {
            f.setStretch(stretch);
            w->setFont(f);
            if (CaptionOverflow(w) == 0) return;
        }
    }
    // The size then falls by 0.25 pt while it is 6 or more: from 9 pt that gives twelve tries,
    // 8.75, 8.5 and so on down to 6. If the caption still overruns, the font is left at 6 pt.
    for (double points = f.pointSizeF() - 0.25; points >= 6; points -= 0.25) {
        f.setPointSizeF(points);
        w->setFont(f);
        if (CaptionOverflow(w) == 0) return;
    }
}

// A plain QWidget registered under its name; controls built with it as parent are placed relative
// to its corner.
QWidget* ControlSet::group(const char* name, int left, int top, int width, int height) {
    auto* g = new QWidget(parent_);
    g->setObjectName(QString::fromUtf8(name));
    PlaceTwips(g, left, top, width, height);
    widgets_.insert(g->objectName(), g);
    return g;
}

QWidget* ControlSet::build(const GroupSpec& g) {
    QWidget* frame = group(g.name, g.left, g.top, g.width, g.height);
    // The group font is set before its controls are built, so they inherit it when FitCaption
    // measures them.
    if (g.font) frame->setFont(NamedFont(QString::fromUtf8(g.font), g.points));
    build(g.controls, frame);
    return frame;
}

QWidget* ControlSet::place(QWidget* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromUtf8(name));
    PlaceTwips(w, left, top, width, height);
    widgets_.insert(w->objectName(), w);
    return w;
}

namespace {

QWidget* MakeControl(const ControlSpec& s, QWidget* parent) {
    const QString caption = QString::fromUtf8(s.caption);
    QWidget* w = nullptr;
    switch (s.kind) {
        case CtlKind::Label:
        case CtlKind::WrapLabel: {
            auto* l = new QLabel(caption, parent);
            // WrapLabel differs from Label only in word wrap, which CaptionOverflow then checks by
            // height rather than width.
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            l->setWordWrap(s.kind == CtlKind::WrapLabel);
            w = l;
            break;
        }
        case CtlKind::Caption: {
            auto* l = new CaptionLabel(parent);
            l->setText(caption);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = l;
            break;
        }
        case CtlKind::Text: {
            auto* t = new TextBox(parent);
            t->setText(caption);
            w = t;
            break;
        }
        case CtlKind::Button: {
            // Enter on a focused button presses it, as at the end of a form's Enter chain.
            auto* b = new QPushButton(caption, parent);
            b->setAutoDefault(true);
            w = b;
            break;
        }
        case CtlKind::PushOpt: {
            auto* o = new PushOption(parent);
            o->setText(caption);
            w = o;
            break;
        }
        case CtlKind::RadioOpt: {
            auto* o = new RadioOption(parent);
            o->setText(caption);
            w = o;
            break;
        }
        case CtlKind::Tick: {
            auto* t = new TickBox(parent);
            t->setText(caption);
            w = t;
            break;
        }
        case CtlKind::List: w = new ListBox(parent, true); break;
        case CtlKind::DropList: w = new ListBox(parent, false); break;
        case CtlKind::Box: {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::Box);
            f->setLineWidth(1);
            f->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = f;
            break;
        }
        case CtlKind::HLine:
        case CtlKind::VLine: {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::Box);
            // A line is a black-filled frame whose thickness is the control's own width or height.
            f->setStyleSheet(QStringLiteral("background: black; border: none;"));
            w = f;
            break;
        }
        case CtlKind::DotLine: {
            auto* f = new QFrame(parent);
            f->setStyleSheet(QStringLiteral("border-top: 1px dotted black;"));
            w = f;
            break;
        }
    }
    // An alignment given in the spec replaces the default only for QLabel controls; other controls
    // ignore it.
    if (s.align != Qt::Alignment{})
        if (auto* l = qobject_cast<QLabel*>(w)) l->setAlignment(s.align);
    return w;
}

}  // namespace

// The font is set before the place, and the place before FitCaption, because the fit must see the
// final font and size. A name that is already registered now leads to the new widget in the
// lookup.
QWidget* ControlSet::build(const ControlSpec& s, QWidget* parentOverride) {
    QWidget* w = MakeControl(s, parentOverride ? parentOverride : parent_);
    w->setObjectName(QString::fromUtf8(s.name));
    if (s.font) w->setFont(NamedFont(QString::fromUtf8(s.font), s.points));
    PlaceTwips(w, s.left, s.top, s.width, s.height);
    FitCaption(w);
    widgets_.insert(w->objectName(), w);
    return w;
}

void StyleItemFormTexts(ControlSet& ctl, std::initializer_list<const char*> title,
                        std::initializer_list<const char*> help, const char* calculate) {
    for (const char* t : title) ctl.widget(QString::fromUtf8(t))->setStyleSheet(QStringLiteral("color: rgb(0,128,0);"));
    for (const char* h : help) ctl.widget(QString::fromUtf8(h))->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
    ctl.widget(QString::fromUtf8(calculate))
        ->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255,224,192); border: 1px solid gray; }"));
    // Fitting comes after the styling, so the room it measures already reflects the style sheets.
    for (auto names : {title, help})
        for (const char* n : names) FitCaption(ctl.widget(QString::fromUtf8(n)));
    FitCaption(ctl.widget(QString::fromUtf8(calculate)));
}
