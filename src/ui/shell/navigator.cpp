/*
 * Lays out its controls in twips through ControlSet: a title, one option and one tick per design
 * item, two entries placed outside the visible width, a note and a back button. It then sets the
 * focus order and links the ticks with EnteredJobTicks both ways: a click writes one line, and the
 * registered view repaints every box when the lines change. Choose hides the other item forms,
 * shows the chosen one through the main window, makes it current, selects a case slot and may
 * reload it. The destructor removes the view, so the ticks store no longer calls this form.
 */
#include "shell/navigator.h"

#include <array>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/state.h"
#include "common/twips.h"
#include "items/framework/item_form.h"
#include "job/job_file.h"
#include "shell/main_window.h"
#include "shell/start_screen.h"

Form2::Form2(MDIForm1* main) : main_(main), ctl_(this) {
    setObjectName(QStringLiteral("Form2"));
    setFont(FormFont(QString::fromUtf8(kGothic), 9));
    setFixedSize(Twips(1845), Twips(7350));
    setAutoFillBackground(true);
    ctl_.build({
        {"Shape1", CtlKind::Box, 180, 180, 1455, 375},
        {"Label2", CtlKind::Label, 240, 240, 1335, 255, "項目の選択", kGothic, 11.25},
    });
    ctl_.get<QLabel>("Label2")->setAlignment(Qt::AlignCenter);
    // The two hidden entries lie beyond the window's width and never show.
    ctl_.build({
        {"opt_sn", CtlKind::PushOpt, 2100, 1620, 1395, 375, "積雪荷重"},
        {"opt_wi", CtlKind::PushOpt, 2100, 2100, 1395, 375, "風  圧  力"},
        {"chk_sn", CtlKind::Tick, 1860, 1680, 195, 255},
        {"chk_wi", CtlKind::Tick, 1860, 2160, 195, 255},
    });
    for (const char* n : {"opt_sn", "opt_wi", "chk_sn", "chk_wi"}) ctl_.widget(n)->hide();
    // The hidden entries join the group first, matching their place at the start of the focus
    // order below.
    options_.add(ctl_.get<PushOption>("opt_sn"));
    options_.add(ctl_.get<PushOption>("opt_wi"));
    for (const DesignItem& it : DesignItems()) {
        auto* o = static_cast<PushOption*>(
            ctl_.build({it.optionName, CtlKind::PushOpt, 300, it.navTop, 1395, 375, it.navCaption, it.navFont, 9.75}));
        ctl_.build({it.tickName, CtlKind::Tick, 60, it.navTop + 60, 195, 255});
        options_.add(o);
        const ItemId id = it.id;
        o->onClick = [this, id] { Choose(id); };
    }
    ctl_.build({
        {"Label1", CtlKind::WrapLabel, 60, 6120, 1695, 615, "計算結果が保存された項目には、チェックが入ります。"},
        {"cmd1", CtlKind::Button, 60, 6840, 1635, 375, "＜ 起動画面"},
        {"Line1", CtlKind::VLine, 1785, 0, 30, 7320},
    });
    auto* note = ctl_.get<QLabel>("Label1");
    SetTextColour(note, RoleColor(PaletteRole::Help));
    connect(ctl_.get<QPushButton>("cmd1"), &QPushButton::clicked, this, [this] { BackToStart(); });

    // Focus order: the hidden entries and the items' options in the items'
    // navigator Tab order, the ticks likewise, the button.
    std::array<const DesignItem*, kItemCount> byTab{};
    // Every item's navTabOrder must be a distinct value from 0 to kItemCount-1, so that every slot
    // is filled before the loops below read it.
    for (const DesignItem& it : DesignItems()) byTab[static_cast<size_t>(it.navTabOrder)] = &it;
    QList<QWidget*> order{ctl_.widget("opt_sn"), ctl_.widget("opt_wi")};
    for (const DesignItem* it : byTab) order << option(it->id);
    order << ctl_.widget("chk_sn") << ctl_.widget("chk_wi");
    for (const DesignItem* it : byTab) order << tick(it->id);
    order << ctl_.widget("cmd1");
    // Each widget is chained to the next, e.g. opt_sn, opt_wi, then the item options.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

    // Each box shows its line of the job's ticks. The engineer may tick or
    // untick a box by hand: nothing reacts at once, and the next job-file
    // write stores the tick as the box shows it.
    ticks_ = {{ctl_.get<TickBox>("chk_sn"), 0}, {ctl_.get<TickBox>("chk_wi"), 1}};
    for (const DesignItem& it : DesignItems()) ticks_.push_back({tick(it.id), TickLineIndex(it.id)});
    for (const auto& t : ticks_) {
        TickBox* box = t.first;
        const int line = t.second;
        // A click writes only that box's line, with the value the box now shows.
        connect(box, &QCheckBox::clicked, this, [box, line] { EnteredJobTicks().setLine(line, box->value()); });
    }
    showTicks();
    // The boxes are filled once now; the view then repaints them whenever the job's ticks change.
    EnteredJobTicks().setView(this, [this] { showTicks(); });
}

Form2::~Form2() { EnteredJobTicks().clearView(this); }

PushOption* Form2::option(ItemId id) const { return ctl_.get<PushOption>(Item(id).optionName); }
TickBox* Form2::tick(ItemId id) const { return ctl_.get<TickBox>(Item(id).tickName); }

void Form2::showTicks() {
    const auto& lines = EnteredJobTicks().lines();
    // Each box reads the line stored with it, not its place in the list.
    for (const auto& [box, line] : ticks_) box->setValue(lines[static_cast<size_t>(line)]);
}

void Form2::clearOptions() { options_.clear(); }

void Form2::Choose(ItemId id) {
    const DesignItem& it = Item(id);
    main_->hideItemForms();
    ItemForm* form = main_->itemForm(id);
    // Placed at 1815 twips, where the strip's dividing line ends.
    main_->showChild(form, 1815, 0);

    // Read before the current item changes; an item without itemNo never counts as current.
    const bool wasCurrent = it.itemNo && State().CurrentItemNo == it.itemNo;
    // The chosen item becomes current before its first case opens, so the
    // case is calculated in its own section slot.
    State().CurrentItemLetter = QString::fromUtf8(it.itemLetter);
    if (it.itemNo) State().CurrentItemNo = *it.itemNo;

    form->forgetReadFailure();
    int first = 0;
    bool anyGrey = false;
    // Example: slot ticks 0,2,1 give first = 3, which is selected and focused with the case
    // buttons on. Ticks 0,2,0 leave the selection as it was. All zeros select slot 1 with the case
    // buttons off.
    for (int n = 1; n <= form->slotCount(); ++n) {
        const int v = form->book().tick(n);
        if (v == 1) {
            first = n;
            break;
        }
        if (v == 2) anyGrey = true;
    }
    if (first) {
        form->slotOption(first)->setValue(true);
        form->slotOption(first)->setFocus();
        form->SetCaseButtons(true);
    } else if (!anyGrey) {
        form->slotOption(1)->setValue(true);
        form->SetCaseButtons(false);
    }
    // Reloaded when the item was already current, and always for Stairs, unless reading failed.
    if ((wasCurrent || id == ItemId::Stairs) && !form->readFailed()) Reload(id);
    // The form may have just been built, so it gets the read-only mark here.
    main_->markOpenedToRead(form);
}

void Form2::BackToStart() {
    // Only hidden, not destroyed, so its tick view stays registered and the main window can show
    // it again.
    main_->hideChild(this);
    main_->hideItemForms();
    main_->showChild(main_->form19(), 0, 0);
    State().CurrentFolder = State().ProgramFolder;
}

void Form2::Reload(ItemId id) { main_->itemForm(id)->Reload(); }
