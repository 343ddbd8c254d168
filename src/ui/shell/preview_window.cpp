/*
 * Builds the two fixed-size preview windows and the controller that creates, shows and closes
 * them. Each PreviewWindow holds a PageSurface inside a viewport widget and moves it by scroll
 * bars sized from the paper against the viewport. Previews creates a window on demand inside a
 * frameless MDI subwindow, points the output surface at its page, shows it in front and clears it.
 * The menu actions go back through Previews: next page draws into the second window only while the
 * first window's next entry is enabled, and previous page closes both windows and rebuilds the
 * first.
 */
#include "shell/preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <cmath>

#include "common/state.h"
#include "common/twips.h"
#include "shell/work_area.h"

namespace {

// Window, viewport and scroll bar geometry in twips; the bars start just right of and just below
// the viewport.
constexpr double kWindowWidth = 10920, kWindowHeight = 7335;
constexpr double kViewportWidth = 10665, kViewportHeight = 7065;
constexpr double kVScrollLeft = 10680, kHScrollTop = 7080, kBarThickness = 255;

// Rounds to the nearest integer and sends exact halves to the even one: 2.5 gives 2, 3.5 gives 4,
// -2.5 gives -2.
int roundHalfEven(double v) {
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return static_cast<int>(r);
}

QRect twipsRect(double left, double top, double width, double height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Every bar starts at 0, so a new window shows the page's top-left; a zero maximum leaves the bar
// disabled.
void applySteps(QScrollBar* bar, const ScrollSteps& s) {
    bar->setRange(0, s.maximum);
    bar->setValue(0);
    bar->setPageStep(s.largeStep);
    bar->setSingleStep(s.smallStep);
    bar->setEnabled(s.maximum > 0);
}

}  // namespace

// Example with a page of 16840 and a viewport of 7065: maximum 9775, large step 4887.5 rounds to
// 4888, small step 488.8 rounds to 489.
ScrollSteps PreviewScrollSteps(double pageTwips, double viewportTwips) {
    ScrollSteps s;
    s.maximum = roundHalfEven(pageTwips - viewportTwips);
    // A page no larger than the viewport, or larger by less than half a twip, gives all zeros.
    if (s.maximum <= 0) return {};
    // A page only just larger than the viewport still scrolls by at least one.
    s.largeStep = std::max(1, roundHalfEven(s.maximum / 2.0));
    // With maximum 1, the large step 0.5 rounds to 0 and is raised to 1; the small step 0.1 rounds
    // to 0 and is raised to 1.
    s.smallStep = std::max(1, roundHalfEven(s.largeStep / 10.0));
    return s;
}

PreviewWindow::PreviewWindow(Kind kind, const PageMetrics& metrics, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setObjectName(kind == Kind::First ? QStringLiteral("Form24") : QStringLiteral("Form25"));
    setFixedSize(Twips(kWindowWidth), Twips(kWindowHeight));

    viewport_ = new QWidget(this);
    viewport_->setObjectName(QStringLiteral("Picture1"));
    viewport_->setGeometry(twipsRect(0, 0, kViewportWidth, kViewportHeight));

    // The page is a child of the viewport at (0, 0); scrolling moves it to negative offsets inside
    // it.
    page_ = new PageSurface(metrics, viewport_);
    page_->move(0, 0);

    vscroll_ = new QScrollBar(Qt::Vertical, this);
    vscroll_->setObjectName(QStringLiteral("VScroll1"));
    vscroll_->setGeometry(twipsRect(kVScrollLeft, 0, kBarThickness, kViewportHeight));
    hscroll_ = new QScrollBar(Qt::Horizontal, this);
    hscroll_->setObjectName(QStringLiteral("HScroll1"));
    hscroll_->setGeometry(twipsRect(0, kHScrollTop, kViewportWidth, kBarThickness));

    // The ranges come from the paper size, not the printable area, since the page surface covers
    // the whole paper.
    applySteps(vscroll_, PreviewScrollSteps(metrics.paperHeight, kViewportHeight));
    applySteps(hscroll_, PreviewScrollSteps(metrics.paperWidth, kViewportWidth));
    // Only a completed change moves the page, not dragging the thumb.
    vscroll_->setTracking(false);
    hscroll_->setTracking(false);
    // A bar's value is the twips scrolled; the page moves by the negative pixel equivalent and
    // keeps its other coordinate.
    connect(vscroll_, &QScrollBar::valueChanged, this, [this](int v) { page_->move(page_->x(), -Twips(v)); });
    connect(hscroll_, &QScrollBar::valueChanged, this, [this](int v) { page_->move(-Twips(v), page_->y()); });

    // Only the first window gets the next page entry, and only the second the previous page entry;
    // nextAction and previousAction return null on the other kind.
    if (kind == Kind::First) {
        pageAction_ = new QAction(QString::fromUtf8("次のﾍﾟｰｼﾞ(&N)"), this);
        pageAction_->setObjectName(QStringLiteral("Men_Nex"));
        connect(pageAction_, &QAction::triggered, this, &PreviewWindow::nextPageTriggered);
    } else {
        pageAction_ = new QAction(QString::fromUtf8("前のﾍﾟｰｼﾞ(&F)"), this);
        pageAction_->setObjectName(QStringLiteral("Men_Pre"));
        connect(pageAction_, &QAction::triggered, this, &PreviewWindow::previousPageTriggered);
    }
    closeAction_ = new QAction(QString::fromUtf8("閉じる(&C)"), this);
    closeAction_->setObjectName(QStringLiteral("Men_Cls"));
    connect(closeAction_, &QAction::triggered, this, &PreviewWindow::closeTriggered);
}

// Any close, from the frame or the system, is accepted and reported, so that Previews closes the
// other window too.
void PreviewWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closeRequested();
}

Previews::Previews(QMdiArea* area, QObject* parent) : QObject(parent), area_(area) {}

Previews::~Previews() = default;

PreviewWindow* Previews::create(PreviewWindow::Kind kind, QPointer<QMdiSubWindow>& sub) {
    // An empty metrics source falls back to the default printer's page.
    auto* window = new PreviewWindow(kind, metrics_ ? metrics_() : DefaultPageMetrics());
    auto* frame = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
    // The frame is deleted when closed, taking the window with it, and the QPointers holding them
    // then read null.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWidget(window);
    if (area_) area_->addSubWindow(frame, Qt::FramelessWindowHint);
    frame->resize(window->size());
    PlaceInWorkArea(frame, 0, 0);
    sub = frame;

    connect(window, &PreviewWindow::closeTriggered, this, &Previews::CloseBoth);
    connect(window, &PreviewWindow::closeRequested, this, &Previews::CloseBoth);
    if (kind == PreviewWindow::Kind::First)
        connect(window, &PreviewWindow::nextPageTriggered, this, &Previews::NextPage);
    else
        connect(window, &PreviewWindow::previousPageTriggered, this, &Previews::PreviousPage);
    return window;
}

// Because form24_ is a QPointer, a window deleted on close is created afresh here on the next
// call.
PreviewWindow* Previews::Form24() {
    if (!form24_) form24_ = create(PreviewWindow::Kind::First, sub24_);
    return form24_;
}

PreviewWindow* Previews::Form25() {
    if (!form25_) form25_ = create(PreviewWindow::Kind::Next, sub25_);
    return form25_;
}

void Previews::showInFront(QMdiSubWindow* sub) {
    PlaceInWorkArea(sub, 0, 0);
    sub->show();
    sub->raise();
    if (area_) area_->setActiveSubWindow(sub);
}

PageSurface* Previews::ShowForm24() {
    PageSurface* page = Form24()->page();
    SetOutputSurface(static_cast<DrawingSurface*>(page));
    showInFront(sub24_);
    // Clearing on every show means a repeated show draws on an empty page from (0, 0).
    page->Clear();
    return page;
}

void Previews::DisableNext() {
    // Has no effect before Form24 exists; a Form24 created later starts with the entry enabled.
    if (form24_) form24_->nextAction()->setEnabled(false);
}

void Previews::CloseBoth() {
    // Forget both first: closing one asks to close the other again.
    QPointer<QMdiSubWindow> first = sub24_, second = sub25_;
    QPointer<PreviewWindow> w24 = form24_, w25 = form25_;
    form24_ = nullptr;
    form25_ = nullptr;
    sub24_ = nullptr;
    sub25_ = nullptr;
    if (first) first->close();
    else if (w24) w24->deleteLater();
    if (second) second->close();
    else if (w25) w25->deleteLater();
    // Runs even when neither window was open.
    if (closed) closed();
}

void Previews::NextPage() {
    // A trigger arriving while the first window is gone or its next entry is disabled draws
    // nothing.
    if (!form24_ || !form24_->nextAction()->isEnabled()) return;
    PageSurface* page = Form25()->page();
    SetOutputSurface(static_cast<DrawingSurface*>(page));
    showInFront(sub25_);
    page->Clear();
    if (drawNextPage) drawNextPage();
}

void Previews::PreviousPage() {
    // Closing both discards Form25 too, so the first page is drawn into a newly created Form24, on
    // which ShowForm24 has already set the output surface.
    CloseBoth();
    ShowForm24();  // a fresh Form24: "次のﾍﾟｰｼﾞ(&N)" is enabled again
    if (drawFirstPage) drawFirstPage();
}
