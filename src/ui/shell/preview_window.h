#pragma once
// The two page preview windows (Form24: first page, Form25: next page) and
// the controller that creates, shows and closes them inside the main
// window's MDI area.
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "shell/page_surface.h"

class QAction;
class QScrollBar;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { First, Next };  // Form24, Form25

    PreviewWindow(Kind kind, const PageMetrics& metrics, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    PageSurface* page() const { return page_; }
    QWidget* viewport() const { return viewport_; }
    QScrollBar* verticalBar() const { return vscroll_; }
    QScrollBar* horizontalBar() const { return hscroll_; }

    // The window's two top-level menu entries, for the main window's menu bar
    // while this window is the active child: Men_Nex or Men_Pre, then Men_Cls.
    QList<QAction*> menuActions() const { return {pageAction_, closeAction_}; }
    QAction* nextAction() const { return kind_ == Kind::First ? pageAction_ : nullptr; }
    QAction* previousAction() const { return kind_ == Kind::Next ? pageAction_ : nullptr; }
    QAction* closeAction() const { return closeAction_; }

signals:
    void nextPageTriggered();      // Men_Nex
    void previousPageTriggered();  // Men_Pre
    void closeTriggered();         // Men_Cls
    void closeRequested();         // any close of the window

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Kind kind_;
    QWidget* viewport_ = nullptr;
    PageSurface* page_ = nullptr;
    QScrollBar* vscroll_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    QAction* pageAction_ = nullptr;
    QAction* closeAction_ = nullptr;
};

// Scroll range for a page in a viewport (twips): maximum = page - viewport,
// large step = maximum / 2, small step = large step / 10, each rounded half
// to even. A page that fits gives maximum 0 (the bar is then disabled).
struct ScrollSteps {
    int maximum = 0;
    int largeStep = 0;
    int smallStep = 0;
};
ScrollSteps PreviewScrollSteps(double pageTwips, double viewportTwips);

class Previews : public QObject {
    Q_OBJECT
public:
    explicit Previews(QMdiArea* area, QObject* parent = nullptr);
    ~Previews() override;

    // Created on first use (frameless, at 0,0, not yet shown).
    PreviewWindow* Form24();
    PreviewWindow* Form25();
    // The open windows, or nullptr; never create.
    PreviewWindow* ExistingForm24() const { return form24_; }
    PreviewWindow* ExistingForm25() const { return form25_; }
    QMdiSubWindow* SubWindow24() const { return sub24_; }
    QMdiSubWindow* SubWindow25() const { return sub25_; }

    // What a show button does: OutputSurface to Form24's page, Form24 at 0,0
    // shown in front, page cleared. Returns the page.
    PageSurface* ShowForm24();
    // Greys out "次のﾍﾟｰｼﾞ(&N)" until Form24 is closed.
    void DisableNext();
    // Closes Form24, then Form25.
    void CloseBoth();

    // Drawing supplied by the item whose sheet has a next page: that page
    // (run by the next page menu) and the heading with the first page (run
    // by the previous page menu). OutputSurface is set before each runs.
    std::function<void()> drawNextPage;
    std::function<void()> drawFirstPage;
    // Run after both windows were closed (the main window restores its menus).
    std::function<void()> closed;

    // Where a newly created window takes its paper size from.
    void setPageMetricsSource(std::function<PageMetrics()> source) { metrics_ = std::move(source); }

    void NextPage();      // "次のﾍﾟｰｼﾞ(&N)"
    void PreviousPage();  // "前のﾍﾟｰｼﾞ(&F)"

private:
    PreviewWindow* create(PreviewWindow::Kind kind, QPointer<QMdiSubWindow>& sub);
    void showInFront(QMdiSubWindow* sub);

    QPointer<QMdiArea> area_;
    QPointer<PreviewWindow> form24_, form25_;
    QPointer<QMdiSubWindow> sub24_, sub25_;
    std::function<PageMetrics()> metrics_ = DefaultPageMetrics;
};
