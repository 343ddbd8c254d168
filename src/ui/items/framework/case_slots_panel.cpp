#include "items/framework/case_slots_panel.h"

#include <QScopedValueRollback>

#include "items/framework/form_builder.h"
#include "items/framework/item_form.h"

CaseSlotsPanel::CaseSlotsPanel(ControlSet& ctl, const SlotLayout& L, CaseBook& book, std::function<void(int)> open)
    : book_(book) {
    const int count = book.slotCount();
    const int perColumn = (count + L.columns - 1) / L.columns;
    for (int n = 1; n <= count; ++n) {
        const int col = (n - 1) / perColumn, row = (n - 1) % perColumn;
        const int left = L.slotLeft + col * L.columnPitch;
        const int top = L.slotTop + row * L.slotPitch;
        auto* opt = static_cast<PushOption*>(ctl.build({"", CtlKind::PushOpt, left, top, L.slotWidth, L.slotHeight}));
        opt->setObjectName(QStringLiteral("opt_h%1").arg(n));
        ctl.add(opt->objectName(), opt);
        auto* tick = static_cast<TickBox*>(ctl.build({"", CtlKind::Tick, left - 240, top + 60, 195, 255}));
        tick->setObjectName(QStringLiteral("chk_h%1").arg(n));
        ctl.add(tick->objectName(), tick);
        group_.add(opt);
        // A click on the slot already on turns nothing on: the slot to go
        // back to, should its opening be refused, is that slot itself.
        opt->onClick = [this, open, n] {
            if (cameOn_ != n) previous_ = n;
            cameOn_ = 0;
            open(n);
        };
        // However the option comes on or off (a click, code, the group), the
        // book's selection follows before the slot opens.
        links_.push_back(QObject::connect(opt->button(), &QAbstractButton::toggled, opt->button(), [this, n](bool on) {
            if (drawing_) return;
            if (on) {
                previous_ = turnedOff_ ? turnedOff_ : book_.selected();
                turnedOff_ = 0;
                cameOn_ = n;
                book_.select(n);
            } else if (book_.selected() == n) {
                turnedOff_ = n;
                book_.select(0);
            }
        }));
        // Setting a tick from code blocks its signals: only the engineer's
        // click reaches here.
        links_.push_back(QObject::connect(tick, &QCheckBox::stateChanged, tick, [this, n, tick] {
            if (!drawing_) book_.setTick(n, tick->value());
        }));
        options_.push_back(opt);
        ticks_.push_back(tick);
    }
    draw(0);
    book_.setView(this, [this](int slot) { draw(slot); });
}

CaseSlotsPanel::~CaseSlotsPanel() {
    // The slot controls outlive the panel by a moment (they go with the
    // window): they must not reach it or the book any more.
    for (const auto& link : links_) QObject::disconnect(link);
    for (PushOption* o : options_) o->onClick = nullptr;
    book_.clearView(this);
}

void CaseSlotsPanel::draw(int slot) {
    QScopedValueRollback<bool> guard(drawing_, true);
    if (slot >= 1 && slot <= static_cast<int>(options_.size())) {
        drawSlot(slot);
        return;
    }
    for (int n = 1; n <= static_cast<int>(options_.size()); ++n) drawSlot(n);
    drawSelection();
}

void CaseSlotsPanel::drawSlot(int n) {
    PushOption* opt = option(n);
    if (opt->text() != book_.caption(n)) opt->setText(book_.caption(n));
    if (tick(n)->value() != book_.tick(n)) tick(n)->setValue(book_.tick(n));
}

void CaseSlotsPanel::drawSelection() {
    // The selection as the book has it, without opening the slot.
    const int sel = book_.selected();
    for (int n = 1; n <= static_cast<int>(options_.size()); ++n) {
        QAbstractButton* b = option(n)->button();
        if (b->isChecked() != (n == sel)) b->setChecked(n == sel);
    }
}

void CaseSlotsPanel::putBackSelection() {
    // An empty slot stays chosen: it is where the engineer puts the next
    // case, and it holds none to lose. A slot that holds a case is never
    // left selected unopened: whatever was typed would put that case under
    // change unseen, and the next store would write over it. The selection
    // goes back to the slot whose case the form shows, or to none (an item
    // just chosen shows no case).
    const int refused = book_.selected();
    const bool empty = refused && book_.caption(refused).isEmpty() && book_.tick(refused) == 0;
    if (!empty) book_.select(previous_);
    // Drawn also where the book's selection did not move.
    draw(0);
}
