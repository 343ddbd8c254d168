#pragma once
// Forms are laid out at absolute positions in twips from one table of
// controls; every widget carries its control name as object name. A
// WrapLabel breaks its caption over the lines of its box.
#include <QHash>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <span>

// DotLine: a dotted rule along the top of its box.
enum class CtlKind {
    Label, WrapLabel, Caption, Text, Button, PushOpt, RadioOpt, Tick, List, DropList, Box, HLine, VLine, DotLine
};

struct ControlSpec {
    const char* name;
    CtlKind kind;
    int left, top, width, height;  // twips
    const char* caption = "";
    const char* font = nullptr;  // null: the form's font
    double points = 0;
    Qt::Alignment align = {};  // a label's; none: left and top
};

// A borderless frame and the controls it holds, placed relative to it; the
// frame's own font, when it has one, is its controls' too.
struct GroupSpec {
    const char* name;
    int left, top, width, height;  // twips
    std::span<const ControlSpec> controls;
    const char* font = nullptr;
    double points = 0;
};

void PlaceTwips(QWidget* w, int left, int top, int width, int height);

// How far (pixels) a caption reaches past the room its control gives it: the
// label's inside, the room beside an option's or tick box's mark, a button's
// inside; for a label that wraps, how much taller it is. 0 when it fits.
int CaptionOverflow(const QWidget* w);
// Fits a fixed caption into its control with the fonts the program
// substitutes, without moving or resizing the control: the control's font is
// drawn narrower (down to 75 %), then smaller (down to 6 pt).
void FitCaption(QWidget* w);

// What a lookup of a name no control has does. A table that names a control
// its form lacks would otherwise skip its row without a word (an input
// check that never runs): debug builds stop, tests fail the running test,
// other builds warn.
using UnknownControlHandler = void (*)(const QString& name);
void SetUnknownControlHandler(UnknownControlHandler handler);

class ControlSet {
public:
    explicit ControlSet(QWidget* parent) : parent_(parent) {}
    QWidget* build(const ControlSpec& control, QWidget* parent = nullptr);
    void build(std::initializer_list<ControlSpec> specs, QWidget* parent = nullptr) {
        for (const auto& s : specs) build(s, parent);
    }
    void build(std::span<const ControlSpec> specs, QWidget* parent = nullptr) {
        for (const auto& s : specs) build(s, parent);
    }
    // A borderless frame holding a group of controls placed relative to it.
    QWidget* group(const char* name, int left, int top, int width, int height);
    QWidget* build(const GroupSpec& group);
    void build(std::span<const GroupSpec> groups) {
        for (const auto& g : groups) build(g);
    }
    // A widget made elsewhere (a form's sketch), named and placed like the rest.
    QWidget* place(QWidget* w, const char* name, int left, int top, int width, int height);
    // The control of that name, which must exist; get gives null when it
    // is of another kind (a field's control is tried as each kind in turn).
    template <class T>
    T* get(const QString& name) const {
        return dynamic_cast<T*>(widget(name));
    }
    QWidget* widget(const QString& name) const;
    // For a control that only some forms have: null when there is none.
    QWidget* find(const QString& name) const { return widgets_.value(name); }
    bool has(const QString& name) const { return widgets_.contains(name); }
    void add(const QString& name, QWidget* w) { widgets_.insert(name, w); }

private:
    QWidget* parent_;
    QHash<QString, QWidget*> widgets_;
};

// The designed colours of an item form's common texts: the title texts green,
// the help lines dark blue, the calculate button light orange.
void StyleItemFormTexts(ControlSet& ctl, std::initializer_list<const char*> title,
                        std::initializer_list<const char*> help, const char* calculate);
