#pragma once
// The event rules the forms rely on, provided once: options whose Click runs
// when they are turned on (by the user or by code, only on an off-to-on
// change), labels whose Change runs only when the caption really changes,
// tick boxes with a third state that code can set without side effects, text
// boxes with the focus/click/double-click/Enter behaviour, and section lists
// whose ListIndex is -1 after typing.
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "common/section.h"

class OptionGroup;

class OptionBase {
public:
    virtual ~OptionBase() = default;
    std::function<void()> onClick;
    bool value() const { return button()->isChecked(); }
    // Turning an option on from code runs its Click like a user's click, but
    // only when it was off; turning it off, or on when it is on, runs nothing.
    void setValue(bool on);
    void setGroup(OptionGroup* g) { group_ = g; }
    OptionGroup* group() const { return group_; }
    virtual QAbstractButton* button() = 0;
    const QAbstractButton* button() const { return const_cast<OptionBase*>(this)->button(); }

protected:
    // The engineer's click (mouse or space bar) runs Click every time, also
    // on an option that is already on: a case slot under change is stored
    // again by clicking it.
    void userClicked();
    // An arrow key inside a group of one Tab stop; true when it was used.
    bool arrowKey(int key);
    void tabStopMayMove();

private:
    OptionGroup* group_ = nullptr;
};

template <class Base>
class OptionT : public Base, public OptionBase {
public:
    explicit OptionT(QWidget* parent) : Base(parent) {
        Base::setCheckable(true);
        Base::setAutoExclusive(false);
        QObject::connect(this, &QAbstractButton::clicked, [this] { userClicked(); });
    }
    QAbstractButton* button() override { return this; }

protected:
    // A click never turns an option off.
    void nextCheckState() override {
        if (!Base::isChecked()) Base::setChecked(true);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (arrowKey(e->key())) return;
        Base::keyPressEvent(e);
    }
    void changeEvent(QEvent* e) override {
        Base::changeEvent(e);
        if (e->type() == QEvent::EnabledChange) tabStopMayMove();
    }
};

using PushOption = OptionT<QPushButton>;    // option in push-button style
using RadioOption = OptionT<QRadioButton>;  // standard option

// Options of one group: turning one on turns the others off. No option is on
// until one is chosen. On the item forms a group takes one Tab stop, at its
// selected option (the first while none is), and the arrow keys move through
// it and choose; a click still gives any of them the focus.
class OptionGroup {
public:
    enum class TabStops { One, Every };
    explicit OptionGroup(TabStops tabs = TabStops::One) : tabs_(tabs) {}
    ~OptionGroup();
    OptionGroup(const OptionGroup&) = delete;
    OptionGroup& operator=(const OptionGroup&) = delete;
    void add(OptionBase* o);
    void turnOthersOff(OptionBase* on);
    void clear();  // every option off
    OptionBase* selected() const;
    const std::vector<OptionBase*>& members() const { return members_; }
    bool oneTabStop() const { return tabs_ == TabStops::One; }
    // The option that Tab visits; null while no option can take the focus.
    OptionBase* tabStop() const;
    void placeTabStop();
    // The next option that can take the focus, going forward or back, round
    // the group; null when there is none other.
    OptionBase* neighbour(const OptionBase* from, bool forward) const;

private:
    std::vector<OptionBase*> members_;
    TabStops tabs_;
};

// Tick box holding 0, 1 or the greyed 2. Setting it from code runs nothing.
class TickBox : public QCheckBox {
public:
    explicit TickBox(QWidget* parent);
    int value() const;
    void setValue(int v);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The flat controls of the forms, drawn by hand as style rules would draw
// them: a style sheet gives each control its own parsed rules and style
// (some 10 KB each, with about 150 such controls over the nine forms).
// A rule filled black; a dotted rule along the top of its box.
QFrame* MakeSolidRule(QWidget* parent);
QFrame* MakeDottedRule(QWidget* parent);
// A caption drawn in one colour, greyed or not.
void SetTextColour(QWidget* w, const QColor& colour);

// A button of one colour in a one-pixel grey frame, its caption centred in
// the frame. Until it is given its colours it is drawn as any button.
class ColourButton : public QPushButton {
public:
    enum class Greying { Grey, AsOthers };  // a disabled caption in grey, or as other buttons'
    explicit ColourButton(QWidget* parent) : QPushButton(parent) {}
    void setColours(const QColor& back, Greying greying);
    bool coloured() const { return back_.isValid(); }
    QColor back() const { return back_; }
    Greying greying() const { return greying_; }
    // Where the caption goes once coloured: inside the frame.
    QRect captionRoom() const { return rect().adjusted(1, 1, -1, -1); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor back_;
    Greying greying_ = Greying::Grey;
};

// Whether a frame is one of the flat rules, and which.
enum class RuleKind { None, Solid, Dotted };
RuleKind RuleKindOf(const QWidget* w);

// Label whose Change runs only when the caption actually changes.
class CaptionLabel : public QLabel {
public:
    explicit CaptionLabel(QWidget* parent) : QLabel(parent) {}
    std::function<void()> onChange;
    QString caption() const { return text(); }
    void setCaption(const QString& s);
    void setForeColor(int paletteIndex);
    int foreColor() const { return color_; }
    // A caption too long for the label shows whole characters up to an
    // ellipsis, with the whole caption as the tooltip; caption() stays whole.
    void setElided(bool on);
    // The caption as the label draws it.
    QString shownCaption() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTip();

    int color_ = 0;
    bool elided_ = false;
};

// Text box with the program's editing behaviour.
class TextBox : public QLineEdit {
public:
    explicit TextBox(QWidget* parent);
    std::function<void()> onGotFocus;
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onEdit;  // a key typed into the box (its KeyPress)
    // Enter pressed: returns true when the key is swallowed.
    std::function<bool()> onEnter;
    void setBordered(bool on);
    // The double-click selection: start 10 (or the end), length to the end.
    void selectFromTen();
    // Selected with the focus in the box: text put in by code before the
    // engineer's next key or click is selected whole again.
    void selectWhole();
    // Focus with the caret at the start and nothing selected (after an
    // input message), also where the focus comes once the window is active.
    void focusCaretAtStart();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool pendingClick_ = false;
    bool caretAtStart_ = false;
    // The whole text selected as the focus came, nothing typed or clicked since.
    bool wholeUntilTouched_ = false;
    // The input method's composition as last shown.
    QString preeditText_;
};

// Editable drop-down list; ListIndex is -1 when the text was typed.
class ListBox : public QComboBox, public SectionList {
public:
    explicit ListBox(QWidget* parent, bool editable = true);
    void AddItem(const QString& text) override { addItem(text); }
    int ListIndex() const override;
    void setListIndex(int i);
    std::function<void()> onGotFocus;
    std::function<bool()> onEnter;
    std::function<void()> onKey;         // a key typed into the list (its KeyPress)

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool key(QKeyEvent* e);  // true when the key is swallowed
};
