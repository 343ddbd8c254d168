#include "items/framework/controls.h"

#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QInputMethodEvent>
#include <QValidator>
#include <algorithm>

#include "common/palette.h"

void OptionBase::setValue(bool on) {
    QAbstractButton* b = button();
    if (!on) {
        b->setChecked(false);
        return;
    }
    if (b->isChecked()) return;
    b->setChecked(true);
    if (group_) group_->turnOthersOff(this);
    if (onClick) onClick();
}

void OptionBase::userClicked() {
    if (group_) group_->turnOthersOff(this);
    if (onClick) onClick();
}

bool OptionBase::arrowKey(int key) {
    if (!group_ || !group_->oneTabStop()) return false;
    bool forward;
    switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Right: forward = true; break;
        case Qt::Key_Up:
        case Qt::Key_Left: forward = false; break;
        default: return false;
    }
    OptionBase* to = group_->neighbour(this, forward);
    if (!to) return true;
    // As the engineer's choice: focus, then a click that turns it on.
    to->button()->setFocus(Qt::TabFocusReason);
    to->button()->click();
    return true;
}

void OptionBase::tabStopMayMove() {
    if (group_) group_->placeTabStop();
}

namespace {
// Whether Tab could land on the option: shown (as far as its own flag goes)
// and enabled.
bool CanTakeFocus(const OptionBase* o) {
    const QAbstractButton* b = o->button();
    return !b->isHidden() && b->isEnabled();
}
}  // namespace

OptionGroup::~OptionGroup() {
    // The options may outlive the group; they must not reach it any more.
    for (auto* m : members_) m->setGroup(nullptr);
}

void OptionGroup::add(OptionBase* o) {
    members_.push_back(o);
    o->setGroup(this);
    if (!oneTabStop()) return;
    QObject::connect(o->button(), &QAbstractButton::toggled, o->button(), [o] {
        if (OptionGroup* g = o->group()) g->placeTabStop();
    });
    placeTabStop();
}

void OptionGroup::turnOthersOff(OptionBase* on) {
    for (auto* m : members_)
        if (m != on) m->button()->setChecked(false);
}

void OptionGroup::clear() {
    for (auto* m : members_) m->button()->setChecked(false);
}

OptionBase* OptionGroup::selected() const {
    for (auto* m : members_)
        if (m->value()) return m;
    return nullptr;
}

OptionBase* OptionGroup::tabStop() const {
    OptionBase* on = selected();
    if (on && CanTakeFocus(on)) return on;
    for (auto* m : members_)
        if (CanTakeFocus(m)) return m;
    return nullptr;
}

void OptionGroup::placeTabStop() {
    if (!oneTabStop()) return;
    OptionBase* stop = tabStop();
    for (OptionBase* m : members_) m->button()->setFocusPolicy(m == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

OptionBase* OptionGroup::neighbour(const OptionBase* from, bool forward) const {
    const auto n = static_cast<int>(members_.size());
    const auto at = std::find(members_.begin(), members_.end(), from);
    if (at == members_.end()) return nullptr;
    const int i = static_cast<int>(at - members_.begin());
    for (int step = 1; step < n; ++step) {
        OptionBase* m = members_[static_cast<size_t>(((forward ? i + step : i - step) % n + n) % n)];
        if (CanTakeFocus(m)) return m;
    }
    return nullptr;
}

TickBox::TickBox(QWidget* parent) : QCheckBox(parent) {
    setTristate(false);
    // Opaque like the designed control: a rule drawn under a tick box does
    // not run through it.
    setAutoFillBackground(true);
}

void TickBox::paintEvent(QPaintEvent* event) {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int mark = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
    if (!text().isEmpty() || mark <= width()) {
        QCheckBox::paintEvent(event);
        return;
    }
    // A case slot's tick box is a pixel narrower than the style's mark, which
    // would lose its right side: the mark is drawn whole in the box's width,
    // as the designed control drew it.
    QStylePainter p(this);
    const int side = std::min(width(), height());
    opt.rect = QRect(0, (height() - side) / 2, side, side);
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, opt);
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

int TickBox::value() const {
    switch (checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

void TickBox::setValue(int v) {
    QSignalBlocker block(this);
    if (v == 2) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
    } else {
        setTristate(false);
        setCheckState(v == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

void CaptionLabel::setCaption(const QString& s) {
    if (s == text()) return;
    setText(s);
    updateTip();
    if (onChange) onChange();
}

void CaptionLabel::setElided(bool on) {
    elided_ = on;
    updateTip();
    update();
}

QString CaptionLabel::shownCaption() const {
    if (!elided_) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void CaptionLabel::updateTip() {
    if (!elided_) return;
    setToolTip(shownCaption() == text() ? QString() : text());
}

namespace {

class SolidRule : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), RoleColor(PaletteRole::Ink)); }
};

class DottedRule : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        // Drawn as a style rule draws its dotted one-pixel edge: smoothed,
        // along the box's very top, so the dots come out grey.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(RoleColor(PaletteRole::Ink), 1, Qt::DotLine, Qt::FlatCap));
        p.drawLine(QLineF(0, 0, width() - 1, 0));
    }
};

}  // namespace

QFrame* MakeSolidRule(QWidget* parent) { return new SolidRule(parent); }
QFrame* MakeDottedRule(QWidget* parent) { return new DottedRule(parent); }

void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

RuleKind RuleKindOf(const QWidget* w) {
    if (dynamic_cast<const SolidRule*>(w)) return RuleKind::Solid;
    if (dynamic_cast<const DottedRule*>(w)) return RuleKind::Dotted;
    return RuleKind::None;
}

void ColourButton::setColours(const QColor& back, Greying greying) {
    back_ = back;
    greying_ = greying;
    update();
}

void ColourButton::paintEvent(QPaintEvent* event) {
    if (!coloured()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, back_);
    const QColor frame = RoleColor(PaletteRole::ButtonFrame);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), frame);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), frame);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), frame);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), frame);
    QPalette pal = palette();
    if (!isEnabled() && greying_ == Greying::Grey) pal.setColor(QPalette::ButtonText, frame);
    style()->drawItemText(&p, captionRoom(), Qt::AlignCenter | Qt::TextShowMnemonic, pal, isEnabled(), text(),
                          QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = captionRoom();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
    if (!elided_) {
        QLabel::paintEvent(event);
        return;
    }
    // Drawn as QLabel draws a plain caption, but cut at a character.
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownCaption(), foregroundRole());
}

void CaptionLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateTip();
}

void CaptionLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateTip();
}

void CaptionLabel::setForeColor(int paletteIndex) {
    color_ = paletteIndex;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, PaletteColor(paletteIndex));
    setPalette(p);
}

namespace {

// The boxes are single-line: a pasted line break would split a case record
// or a job-file caption over two lines, so it never enters the text.
class SingleLine : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const int before = input.size();
        input.remove('\r');
        input.remove('\n');
        pos = std::max(0, pos - (before - static_cast<int>(input.size())));
        return Acceptable;
    }
};

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new SingleLine(this));
    // An opened case fills its boxes after the options' Clicks have given
    // one of them the focus: the filled text is selected as it comes, never
    // later, so no key typed ahead is caught. A text put in (the same one
    // too) leaves the caret at its end; code that puts the caret elsewhere
    // has the last word.
    auto keepWhole = [this] {
        if (!wholeUntilTouched_ || !hasFocus() || selectedText().size() == text().size()) return;
        if (!hasSelectedText() && cursorPosition() == text().size())
            setSelection(0, text().size());
        else
            wholeUntilTouched_ = false;
    };
    connect(this, &QLineEdit::textChanged, this, keepWhole);
    connect(this, &QLineEdit::selectionChanged, this, keepWhole);
    connect(this, &QLineEdit::cursorPositionChanged, this, keepWhole);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
    wholeUntilTouched_ = false;
    // Text the input method commits counts as typed keys, and so does a
    // composition begun or changed: it takes the selected text away as a
    // typed key would.
    const bool edits = !e->commitString().isEmpty() || e->replacementLength() > 0 ||
                       (!e->preeditString().isEmpty() && e->preeditString() != preeditText_);
    preeditText_ = e->preeditString();
    if (edits && onEdit) onEdit();
    QLineEdit::inputMethodEvent(e);
}

void TextBox::dropEvent(QDropEvent* e) {
    wholeUntilTouched_ = false;
    QLineEdit::dropEvent(e);
}

void TextBox::setBordered(bool on) { setFrame(on); }

void TextBox::selectWhole() {
    setSelection(0, text().size());
    wholeUntilTouched_ = hasFocus();
}

void TextBox::selectFromTen() {
    int n = text().size();
    int start = std::min(10, static_cast<int>(n));
    setSelection(start, n - start);
}

void TextBox::focusCaretAtStart() {
    wholeUntilTouched_ = false;
    if (hasFocus()) {
        setCursorPosition(0);
        return;
    }
    // In a window that is not active yet (a message just closed) the focus
    // comes later: that focus-in puts the caret at the start, not a selection.
    caretAtStart_ = true;
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(0);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Selected at once, never later: keys that come with the focus (typed
    // ahead of the window) must not be selected and typed over. A click that
    // brings the focus selects on its release.
    if (caretAtStart_) {
        caretAtStart_ = false;
        setCursorPosition(0);
    } else {
        selectWhole();
    }
    if (onGotFocus) onGotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    wholeUntilTouched_ = false;
    QLineEdit::focusOutEvent(e);
}

void TextBox::mousePressEvent(QMouseEvent* e) {
    wholeUntilTouched_ = false;
    pendingClick_ = true;
    QLineEdit::mousePressEvent(e);
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (!pendingClick_) return;
    pendingClick_ = false;
    selectWhole();
    if (onClick) onClick();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    pendingClick_ = false;
    wholeUntilTouched_ = false;
    selectFromTen();
    if (onDblClick) onDblClick();
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    wholeUntilTouched_ = false;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter && onEnter()) {
        e->accept();
        return;
    }
    // Every key that carries a character counts (Enter, Backspace and Esc
    // included), whether or not it changes the text; Delete and the arrows
    // carry none.
    if (!e->text().isEmpty() && e->key() != Qt::Key_Delete && onEdit) onEdit();
    QLineEdit::keyPressEvent(e);
}

ListBox::ListBox(QWidget* parent, bool editable) : QComboBox(parent) {
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (lineEdit()) {
        lineEdit()->installEventFilter(this);
    }
}

int ListBox::ListIndex() const {
    int i = currentIndex();
    if (i < 0) return -1;
    if (isEditable() && currentText() != itemText(i)) return -1;
    return i;
}

void ListBox::setListIndex(int i) {
    QSignalBlocker block(this);
    if (i < -1 || i >= count()) i = -1;
    setCurrentIndex(i);
    if (i < 0 && lineEdit()) lineEdit()->clear();
}

void ListBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (onGotFocus) onGotFocus();
}

bool ListBox::key(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter && onEnter()) return true;
    if (!e->text().isEmpty() && e->key() != Qt::Key_Delete && onKey) onKey();
    return false;
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    if (key(e)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool ListBox::eventFilter(QObject* watched, QEvent* event) {
    // Keys typed into the list's text part reach its line edit first.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && key(static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}
