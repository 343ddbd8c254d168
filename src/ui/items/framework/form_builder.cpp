/*
 * Builds form controls from spec tables, places them at twip positions, and shrinks captions that
 * do not fit. ControlSet::build makes each widget through MakeControl, then sets its label
 * alignment, name and font, places it, and only then calls FitCaption, because fitting measures
 * the current font against the current geometry. FitCaption uses CaptionOverflow to decide each
 * step: it wraps a push button's caption first, then draws the font narrower, then smaller. Every
 * widget that is built, grouped or placed goes into one hash keyed by name. A widget() lookup of a
 * missing name goes to a replaceable handler.
 */
#include "items/framework/form_builder.h"

#include <QFrame>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/twips.h"
#include "items/framework/controls.h"

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    // A size that converts to fewer than one pixel is kept at one, so a rule only a few twips
    // thick still shows.
    w->setGeometry(Twips(left), Twips(top), std::max(1, Twips(width)), std::max(1, Twips(height)));
}

namespace {

// The part of a caption that shows: blanks at its open end take no room.
QString Inked(const QString& text, Qt::Alignment align) {
    // Right-aligned text measures without its leading blanks and centred text measures whole. Any
    // other text drops its trailing blanks, so "ab  " left-aligned measures as "ab".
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

// The room a button's caption has: inside a coloured button's frame, or
// where its style puts the caption.
QRect ButtonRoom(const QAbstractButton* b, QStyle::SubElement inside) {
    // A coloured button draws its own frame, so its own caption room takes priority over the
    // style's rectangle.
    if (auto* coloured = dynamic_cast<const ColourButton*>(b); coloured && coloured->coloured())
        return coloured->captionRoom();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    return b->style()->subElementRect(inside, &opt, b);
}

int WidestLine(const QFontMetrics& fm, const QString& text, Qt::Alignment align) {
    int widest = 0;
    // Each line of a multi-line caption is measured on its own, and the widest one decides.
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(Inked(line, align)));
    return widest;
}

}  // namespace

int CaptionOverflow(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText) return 0;
        const QFontMetrics fm(l->font());
        const QRect room = l->contentsRect();
        if (l->wordWrap()) {
            // A height of 1 << 20 pixels is used so the height never limits the result. The
            // bounding rectangle then gives the full height of the wrapped text, and only the
            // amount it exceeds the label's height counts.
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                               Qt::TextWordWrap | static_cast<int>(l->alignment()), l->text());
            return std::max(0, need.height() - room.height());
        }
        return std::max(0, WidestLine(fm, l->text(), l->alignment()) - room.width());
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) return 0;
        QStyle::SubElement inside = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QRadioButton*>(b)) inside = QStyle::SE_RadioButtonContents;
        if (qobject_cast<const QCheckBox*>(b)) inside = QStyle::SE_CheckBoxContents;
        const QRect room = ButtonRoom(b, inside);
        const QFontMetrics fm(b->font());
        // Height only counts for a caption with more than one line. The result is the larger of
        // the width overflow and that height overflow, and never less than 0.
        const int lines = static_cast<int>(b->text().count('\n')) + 1;
        return std::max({0, WidestLine(fm, b->text(), Qt::AlignLeft) - room.width(),
                         lines > 1 ? lines * fm.height() - room.height() : 0});
    }
    return 0;
}

namespace {

// A narrow graphical button shows its caption over several lines, as the
// forms were designed; the object keeps its caption as one text for tests.
void WrapButtonCaption(QPushButton* b) {
    // Line breaks are removed first, so a caption that was already wrapped is wrapped again from
    // its plain text.
    const QString caption = QString(b->text()).remove('\n');
    const QFontMetrics fm(b->font());
    const int room = ButtonRoom(b, QStyle::SE_PushButtonContents).width();
    QString wrapped, line;
    for (QChar c : caption) {
        // A line breaks before the character that would make it wider than the room. Each line
        // keeps at least one character, so a character wider than the whole room still sits on a
        // line of its own.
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
    // Option buttons are never wrapped; they go straight to the font steps.
    if (button && !dynamic_cast<OptionBase*>(w)) {
        WrapButtonCaption(button);
        if (CaptionOverflow(w) == 0) return;
    }
    QFont f = w->font();
    // A wrapping label is too tall, not too wide: only a smaller size helps.
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || !label->wordWrap()) {
        // Five stretches are tried in turn: 95, 90, 85, 80 and 75 percent.
        for (int stretch = 95; stretch >= 75; stretch -= 5) {
            f.setStretch(stretch);
            w->setFont(f);
            if (CaptionOverflow(w) == 0) return;
        }
    }
    // The size drops by 0.25 pt each step and keeps the last stretch tried. If nothing fits, the
    // control is left at the smallest size tried that is still at least 6 pt.
    for (double points = f.pointSizeF() - 0.25; points >= 6; points -= 0.25) {
        f.setPointSizeF(points);
        w->setFont(f);
        if (CaptionOverflow(w) == 0) return;
    }
}

namespace {

// Debug builds stop at the first unknown name, while other builds only warn and go on.
void DefaultUnknownControl(const QString& name) {
#ifndef NDEBUG
    qFatal("no control named %s", qUtf8Printable(name));
#else
    qWarning("no control named %s", qUtf8Printable(name));
#endif
}

UnknownControlHandler unknownControl = DefaultUnknownControl;

}  // namespace

void SetUnknownControlHandler(UnknownControlHandler handler) {
    // A null handler puts the default back.
    unknownControl = handler ? handler : DefaultUnknownControl;
}

QWidget* ControlSet::widget(const QString& name) const {
    QWidget* w = widgets_.value(name);
    // If the handler returns, the caller still gets null.
    if (!w) unknownControl(name);
    return w;
}

QWidget* ControlSet::group(const char* name, int left, int top, int width, int height) {
    auto* g = new QWidget(parent_);
    g->setObjectName(QString::fromUtf8(name));
    PlaceTwips(g, left, top, width, height);
    // A name that is used again replaces the earlier widget in the lookup.
    widgets_.insert(g->objectName(), g);
    return g;
}

QWidget* ControlSet::build(const GroupSpec& g) {
    QWidget* frame = group(g.name, g.left, g.top, g.width, g.height);
    // The frame's font is set before its controls are built, so a control without a font of its
    // own takes the frame's.
    if (g.font) frame->setFont(FormFont(QString::fromUtf8(g.font), g.points));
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

template <class W>
W* Captioned(W* w, const QString& caption) {
    w->setText(caption);
    return w;
}

QWidget* MakeControl(const ControlSpec& s, QWidget* parent) {
    const QString caption = QString::fromUtf8(s.caption);
    switch (s.kind) {
        case CtlKind::Label:
        case CtlKind::WrapLabel: {
            auto* l = new QLabel(caption, parent);
            l->setWordWrap(s.kind == CtlKind::WrapLabel);
            return l;
        }
        case CtlKind::Caption: return Captioned(new CaptionLabel(parent), caption);
        case CtlKind::Text: return Captioned(new TextBox(parent), caption);
        case CtlKind::Button: {
            // Enter on a focused button presses it, as at the end of a form's Enter chain.
            auto* b = new ColourButton(parent);
            b->setText(caption);
            b->setAutoDefault(true);
            return b;
        }
        case CtlKind::PushOpt: return Captioned(new PushOption(parent), caption);
        case CtlKind::RadioOpt: return Captioned(new RadioOption(parent), caption);
        case CtlKind::Tick: return Captioned(new TickBox(parent), caption);
        case CtlKind::List: return new ListBox(parent, true);
        case CtlKind::DropList: return new ListBox(parent, false);
        case CtlKind::Box: {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::Box);
            f->setLineWidth(1);
            // The box only draws a border, so clicks pass through it to the controls underneath.
            f->setAttribute(Qt::WA_TransparentForMouseEvents);
            return f;
        }
        case CtlKind::HLine:
        case CtlKind::VLine: return MakeSolidRule(parent);
        case CtlKind::DotLine: return MakeDottedRule(parent);
    }
    return nullptr;
}

}  // namespace

QWidget* ControlSet::build(const ControlSpec& s, QWidget* parentOverride) {
    // Controls in a group are built with the group's frame as parent, so their twips count from
    // that frame.
    QWidget* w = MakeControl(s, parentOverride ? parentOverride : parent_);
    // Labels read from the top left unless their row says otherwise.
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setAlignment(s.align != Qt::Alignment{} ? s.align : Qt::AlignLeft | Qt::AlignTop);
    w->setObjectName(QString::fromUtf8(s.name));
    if (s.font) w->setFont(FormFont(QString::fromUtf8(s.font), s.points));
    PlaceTwips(w, s.left, s.top, s.width, s.height);
    FitCaption(w);
    widgets_.insert(w->objectName(), w);
    return w;
}

void StyleItemFormTexts(ControlSet& ctl, std::initializer_list<const char*> title,
                        std::initializer_list<const char*> help, const char* calculate) {
    for (const char* t : title) SetTextColour(ctl.widget(QString::fromUtf8(t)), RoleColor(PaletteRole::Title));
    for (const char* h : help) SetTextColour(ctl.widget(QString::fromUtf8(h)), RoleColor(PaletteRole::Help));
    if (auto* b = dynamic_cast<ColourButton*>(ctl.widget(QString::fromUtf8(calculate))))
        b->setColours(RoleColor(PaletteRole::CalculateButton), ColourButton::Greying::AsOthers);
    for (auto names : {title, help})
        for (const char* n : names) FitCaption(ctl.widget(QString::fromUtf8(n)));
    FitCaption(ctl.widget(QString::fromUtf8(calculate)));
}
