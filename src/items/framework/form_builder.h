#pragma once
// Forms are laid out at absolute positions in twips from one table of
// controls; every widget carries its control name as object name.
#include <QHash>
#include <QString>
#include <QWidget>
#include <initializer_list>

enum class CtlKind { Label, Caption, Text, Button, PushOpt, RadioOpt, Tick, List, DropList, Box, HLine, VLine };

struct ControlSpec {
    const char* name;
    CtlKind kind;
    int left, top, width, height;  // twips
    const char* caption = "";
    const char* font = nullptr;  // null: the form's font
    double points = 0;
};

void PlaceTwips(QWidget* w, int left, int top, int width, int height);

class ControlSet {
public:
    explicit ControlSet(QWidget* parent) : parent_(parent) {}
    QWidget* build(const ControlSpec& control, QWidget* parent = nullptr);
    void build(std::initializer_list<ControlSpec> specs, QWidget* parent = nullptr) {
        for (const auto& s : specs) build(s, parent);
    }
    // A borderless frame holding a group of controls placed relative to it.
    QWidget* group(const char* name, int left, int top, int width, int height);
    template <class T>
    T* get(const QString& name) const {
        return dynamic_cast<T*>(widgets_.value(name));
    }
    QWidget* widget(const QString& name) const { return widgets_.value(name); }
    void add(const QString& name, QWidget* w) { widgets_.insert(name, w); }

private:
    QWidget* parent_;
    QHash<QString, QWidget*> widgets_;
};

// The colours the item forms share: the § mark and the title in green, the
// two help lines in dark blue, "計　算" on light orange. Controls not built
// are passed over.
void ColourItemFormCaptions(ControlSet& ctl);
