// Every item form as it stands after it is built, against a walk recorded
// from the forms: each control's name, kind, place, font, caption, colours
// and state in creation order, the Tab chain, where Enter moves from each box
// and list, and which editing events empty the shown results.
#include <gtest/gtest.h>

#include <QFrame>
#include <QRegularExpression>
#include <map>

#include "support/app_fixture.h"
#include "support/transcript.h"

namespace {

QString Kind(const QWidget* w) {
    if (dynamic_cast<const TextBox*>(w)) return QStringLiteral("text");
    if (auto* l = dynamic_cast<const ListBox*>(w))
        return l->isEditable() ? QStringLiteral("list") : QStringLiteral("droplist");
    if (dynamic_cast<const PushOption*>(w)) return QStringLiteral("pushopt");
    if (dynamic_cast<const RadioOption*>(w)) return QStringLiteral("radioopt");
    if (dynamic_cast<const TickBox*>(w)) return QStringLiteral("tick");
    if (dynamic_cast<const CaptionLabel*>(w)) return QStringLiteral("caption");
    if (qobject_cast<const QLabel*>(w)) return QStringLiteral("label");
    if (qobject_cast<const QPushButton*>(w)) return QStringLiteral("button");
    if (qobject_cast<const QFrame*>(w)) return QStringLiteral("frame");
    return QStringLiteral("widget");
}

QString Quoted(QString s) { return '"' + s.replace('\\', "\\\\").replace('\n', "\\n") + '"'; }

QString Describe(const QWidget* w, const QWidget* form) {
    const QRect g = w->geometry();
    QStringList out{w->objectName(), Kind(w),
                    QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())};
    if (!w->isVisibleTo(form)) out << QStringLiteral("hidden");
    if (!w->isEnabledTo(form)) out << QStringLiteral("disabled");
    const QFont f = w->font();
    out << QStringLiteral("font=%1/%2/%3").arg(f.family()).arg(f.pointSizeF()).arg(f.stretch());
    out << QStringLiteral("focus=%1").arg(static_cast<int>(w->focusPolicy()));
    if (w->inputMethodHints() != Qt::ImhNone)
        out << QStringLiteral("ime=%1").arg(static_cast<int>(w->inputMethodHints()));
    if (!w->styleSheet().isEmpty()) out << QStringLiteral("style=") + Quoted(w->styleSheet());
    // The flat controls' looks, drawn without style sheets.
    if (RuleKindOf(w) == RuleKind::Solid) out << QStringLiteral("rule=solid");
    if (RuleKindOf(w) == RuleKind::Dotted) out << QStringLiteral("rule=dotted");
    if (auto* b = dynamic_cast<const ColourButton*>(w); b && b->coloured())
        out << QStringLiteral("colours=%1/%2")
                   .arg(b->back().name(), b->greying() == ColourButton::Greying::Grey ? QStringLiteral("grey-when-off")
                                                                                     : QStringLiteral("plain-when-off"));
    if (qobject_cast<const QLabel*>(w) && w->palette().isBrushSet(QPalette::Active, QPalette::WindowText) &&
        !dynamic_cast<const CaptionLabel*>(w))
        out << QStringLiteral("text-colour=%1").arg(w->palette().color(QPalette::WindowText).name());
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        out << QStringLiteral("align=%1").arg(static_cast<int>(l->alignment())) << Quoted(l->text());
        if (l->wordWrap()) out << QStringLiteral("wrap");
    }
    if (auto* c = dynamic_cast<const CaptionLabel*>(w)) out << QStringLiteral("colour=%1").arg(c->foreColor());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        out << Quoted(b->text());
        if (b->isChecked()) out << QStringLiteral("on");
        if (!b->accessibleName().isEmpty()) out << QStringLiteral("as=") + Quoted(b->accessibleName());
    }
    if (auto* t = qobject_cast<const QLineEdit*>(w); t && !dynamic_cast<const ListBox*>(w->parentWidget()))
        out << Quoted(t->text()) << QStringLiteral("max=%1").arg(t->maxLength());
    if (auto* l = dynamic_cast<const ListBox*>(w))
        out << QStringLiteral("rows=%1 at=%2").arg(l->count()).arg(l->currentIndex()) << Quoted(l->currentText());
    return out.join(' ');
}

// The form's controls, depth first in creation (and stacking) order, each
// under the path of the frames that hold it.
void Walk(const QWidget* w, const QWidget* form, const QString& path, QStringList& out) {
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->objectName().startsWith(QStringLiteral("qt_"))) continue;
        if (dynamic_cast<const ListBox*>(w)) continue;  // the list's own parts
        out << path + Describe(c, form);
        Walk(c, form, path + c->objectName() + '/', out);
    }
}

}  // namespace

class ControlTables : public AppFixture {
protected:
    // Named controls of the form that can take the focus, in focus-chain
    // (Tab) order; an option group's other options included.
    static QStringList TabChain(ItemForm* f) {
        QStringList out;
        for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain())
            if (f->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !w->objectName().isEmpty())
                out << w->objectName();
        return out;
    }

    // Which of the editing events on a box empty the shown results.
    static QString Clears(ItemForm* f, QWidget* w) {
        CaptionLabel* result = f->resultLabel();
        QStringList out;
        auto probe = [&](const char* name, const std::function<void()>& act) {
            f->setFocus();
            result->setCaption(QStringLiteral("9.999"));
            act();
            if (result->caption().isEmpty()) out << QString::fromLatin1(name);
        };
        probe("focus", [&] { w->setFocus(Qt::TabFocusReason); });
        if (dynamic_cast<TextBox*>(w)) {
            probe("click", [&] { QTest::mouseClick(w, Qt::LeftButton); });
            probe("key", [&] {
                w->setFocus(Qt::TabFocusReason);
                result->setCaption(QStringLiteral("9.999"));
                QTest::keyClick(w, Qt::Key_5);
            });
            probe("dblclick", [&] {
                w->setFocus(Qt::TabFocusReason);
                result->setCaption(QStringLiteral("9.999"));
                QTest::mouseDClick(w, Qt::LeftButton);
            });
        }
        return out.isEmpty() ? QStringLiteral("-") : out.join(',');
    }

    // Where Enter moves from each box and list that takes the focus, and
    // whether it empties the results; which options and tick boxes clear
    // on getting the focus.
    static QStringList EnterMoves(ItemForm* f) {
        QStringList out;
        CaptionLabel* result = f->resultLabel();
        for (const QString& name : TabChain(f)) {
            QWidget* w = f->ctl().widget(name);
            if (!w || !w->isEnabled() || !w->isVisible()) continue;
            // Options and tick boxes of the form's own (not the case slots'):
            // whether getting the focus clears.
            static const QRegularExpression slot(QStringLiteral("^(opt|chk)_h\\d+$"));
            if ((dynamic_cast<OptionBase*>(w) || dynamic_cast<TickBox*>(w)) && !slot.match(name).hasMatch()) {
                out << QStringLiteral("%1 clears %2").arg(name, Clears(f, w));
                continue;
            }
            if (!dynamic_cast<TextBox*>(w) && !dynamic_cast<ListBox*>(w)) continue;
            const QString clears = Clears(f, w);
            w->setFocus(Qt::TabFocusReason);
            result->setCaption(QStringLiteral("9.999"));
            QTest::keyClick(w, Qt::Key_Return);
            out << QStringLiteral("%1 clears %2 enter-> %3%4")
                       .arg(name, clears, focusName(), result->caption().isEmpty() ? QStringLiteral(" (clears)") : "");
        }
        return out;
    }
};

TEST_F(ControlTables, EveryFormIsBuiltAsRecorded) {
    enterNewJob(QStringLiteral("J"));
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        QStringList lines;
        Walk(f, f, QString(), lines);
        lines << QString() << QStringLiteral("tab: ") + TabChain(f).join(' ') << QString();
        lines << EnterMoves(f);
        EXPECT_TRUE(MatchesTranscriptFile(lines.join('\n') + '\n', QStringLiteral("forms/%1.txt").arg(it.form)))
            << it.form;
    }
}

// Where Enter moves from every text box and list of each form (sorted by
// name), with every control enabled and shown so that a move to a control
// that is off as the form starts still shows; the options as the form
// starts. "-" where Enter stays. The secondary beam's moves that hang on
// its options (from L, a2 and a3) follow the options as the walk leaves them.
TEST_F(ControlTables, EnterMovesFromEveryBoxAndList) {
    const std::map<QString, QString> expected = {
        {"Form3", "cbo1>cmd1 cbo2>- txt_A>- txt_B>txt_G txt_G>txt_S txt_L1>txt_B txt_L2>txt_Wh txt_N>txt_L1 txt_S>txt_W1 txt_W1>txt_W2 txt_W2>- txt_Wh>- txt_o>txt_N"},
        {"Form4", "cbo1>cmd1 cbo2>- txt_B>txt_G txt_G>txt_W txt_L>txt_B txt_M>- txt_S>txt_M txt_W>-"},
        {"Form5", "cbo1>cmd1 cbo2>- txt_B>txt_G txt_C>txt_H txt_G>txt_J txt_H>txt_LK txt_J>txt_W txt_LK>txt_B txt_W>cbo2 txt_o>txt_C"},
        {"Form6", "cbo1>cmd1 cbo2>- txt_B>txt_L txt_G1>txt_G2 txt_G2>txt_J txt_H1>txt_H2 txt_H2>txt_G1 txt_J>txt_W txt_L>txt_LB txt_LB>txt_H1 txt_S>txt_B txt_W>-"},
        {"Form7", "cbo1>cmd1 txt1>txt2 txt2>txt3 txt3>cmd1 txt_G>- txt_L>txt_G txt_N>txt_L txt_S>- txt_o>txt_N"},
        {"Form8", "cbo1>cmd1 cbo2>- txt_L1>txt_L2 txt_L2>txt_T txt_L>- txt_M>txt_P txt_N>txt_L1 txt_P>txt_N txt_T>txt_L txt_o>txt_M"},
        {"Form9", "txt_B>txt_H txt_G>- txt_H>txt_PT txt_L1>txt_L2 txt_L2>txt_L3 txt_L3>txt_B txt_N>txt_G txt_PH>cmd1 txt_PT>txt_PH txt_S>- txt_o>txt_N"},
        {"Form10", "txt1>txt2 txt2>txt3 txt3>txt4 txt4>txt5 txt5>cmd1 txt_G>txt_S txt_L1>txt_G txt_L2>txt_Wh txt_N>txt_L1 txt_S>txt_W1 txt_W1>txt_W2 txt_W2>- txt_Wh>opt1 txt_o>txt_N"},
        {"Form11", "cbo1>cmd1 txt_B>- txt_L>- txt_a1>txt_a2 txt_a2>- txt_a3>- txt_a4>- txt_o>txt_B txt_p11>txt_p12 txt_p12>txt_p21 txt_p21>txt_p22 txt_p22>txt_p31 txt_p31>txt_p32 txt_p32>opt_L txt_w11>txt_w12 txt_w12>-"},
    };
    enterNewJob(QStringLiteral("J"));
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        for (QWidget* w : f->findChildren<QWidget*>()) {
            w->setEnabled(true);
            if (!w->objectName().isEmpty() && !dynamic_cast<ListBox*>(w->parentWidget())) w->setVisible(true);
        }
        QStringList moves;
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || (!dynamic_cast<TextBox*>(w) && !dynamic_cast<ListBox*>(w))) continue;
            w->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w, Qt::Key_Return);
            const QString to = focusName();
            moves << w->objectName() + '>' + (to == w->objectName() ? QStringLiteral("-") : to);
        }
        moves.sort();
        EXPECT_EQ(moves.join(' '), expected.count(it.form) ? expected.at(it.form) : QString()) << it.form;
    }
}
