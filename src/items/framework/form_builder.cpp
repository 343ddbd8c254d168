#include "items/framework/form_builder.h"

#include <QFrame>

#include "common/fonts.h"
#include "common/twips.h"
#include "items/framework/controls.h"

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Twips(left), Twips(top), std::max(1, Twips(width)), std::max(1, Twips(height)));
}

QWidget* ControlSet::group(const char* name, int left, int top, int width, int height) {
    auto* g = new QWidget(parent_);
    g->setObjectName(QString::fromUtf8(name));
    PlaceTwips(g, left, top, width, height);
    widgets_.insert(g->objectName(), g);
    return g;
}

QWidget* ControlSet::build(const ControlSpec& s, QWidget* parentOverride) {
    QWidget* parent = parentOverride ? parentOverride : parent_;
    QString caption = QString::fromUtf8(s.caption);
    QWidget* w = nullptr;
    switch (s.kind) {
        case CtlKind::Label: {
            auto* l = new QLabel(caption, parent);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
        case CtlKind::Tick: w = new TickBox(parent); break;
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
            f->setStyleSheet(QStringLiteral("background: black; border: none;"));
            w = f;
            break;
        }
    }
    w->setObjectName(QString::fromUtf8(s.name));
    if (s.font) w->setFont(NamedFont(QString::fromUtf8(s.font), s.points));
    PlaceTwips(w, s.left, s.top, s.width, s.height);
    widgets_.insert(w->objectName(), w);
    return w;
}

void ColourItemFormCaptions(ControlSet& ctl) {
    auto colour = [&ctl](const char* name, const QString& style) {
        if (QWidget* w = ctl.widget(QString::fromLatin1(name))) w->setStyleSheet(style);
    };
    for (const char* g : {"lbl_sec", "lbl_title"}) colour(g, QStringLiteral("color: rgb(0,128,0);"));
    for (const char* h : {"lbl_help1", "lbl_help2"}) colour(h, QStringLiteral("color: rgb(0,0,128);"));
    colour("cmd1", QStringLiteral("QPushButton { background: rgb(255,224,192); border: 1px solid gray; }"));
}
