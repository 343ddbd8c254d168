#pragma once
// MDIForm1: the program's frame. Holds every other screen as a borderless
// child window placed by code, carries the menus, ends the program, and
// serves the item forms (job list, preview, reload, catalogue).
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

#include "common/design_item.h"
#include "items/framework/shell_services.h"

class QMdiArea;
class QMdiSubWindow;
class QAction;
class Form19;
class Form2;
class ItemForm;
class PreviewHost;

class MDIForm1 : public QMainWindow, public ShellServices {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;
    static MDIForm1* instance();

    void Load();  // start-up: show, start screen, new-building mode

    // Child windows, created on first use.
    Form19* form19();
    Form2* form2();
    ItemForm* itemForm(ItemId id);
    bool hasForm19() const { return !form19_.isNull(); }
    bool hasForm2() const { return !form2_.isNull(); }
    // A job entered (its navigator shown or behind the start screen) that
    // has its file.
    bool mayAskAgain() const;
    bool hasItemForm(ItemId id) const { return !items_[static_cast<size_t>(id)].isNull(); }
    PreviewHost& previews();

    // Placement in twips within the client area.
    void showChild(QWidget* w, int leftTwips, int topTwips);
    void hideChild(QWidget* w);
    bool childVisible(QWidget* w) const;

    // Hides the item forms that have been built.
    void hideItemForms();
    void closeNavigator();
    void closeItemForms();
    void closeStartScreen();
    void closePreviews();
    // Navigator, item forms, version box and previews.
    void closeWorkWindows();

    // The entered job is open to read and print only: the title, and each
    // item window's job name and store and delete buttons, say so until its
    // windows close.
    void SetOpenedToRead(bool toRead);
    bool openedToRead() const { return openedToRead_; }
    void markOpenedToRead(ItemForm* f) const;

    // Menus.
    void FileNew();
    void MenuClose();
    void MenuEnd();
    void MenuVersion();
    // The engineer's guide in the desktop's browser (also F1).
    void MenuGuide();
    // Forgets how the entered job's files were read, and opens it again.
    void MenuAskAgain();
    QAction* menuAction(const QString& name) const;

    // Ends the program at once; tests replace it.
    std::function<void()> endProgram;
    void requestEnd() { if (endProgram) endProgram(); }

    // ShellServices
    void JobFileWritten() override;
    void RereadJob(FileCommand command) override;
    bool MayWrite(ItemId id, FileCommand command) override;
    DrawingSurface* ShowPreview(bool keepNext) override;
    bool ReloadItem(ItemId id, bool checkOnly, QString* why) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QMdiSubWindow* subOf(QWidget* w) const;
    QMdiSubWindow* adopt(QWidget* w, bool show);
    void destroyChild(QWidget* w);
    void activeChildChanged();
    // The built item form whose next and first preview pages the page menus
    // draw; currentOnly: only the current item's.
    ItemForm* pagedItemForm(bool currentOnly);

    QMdiArea* area_;
    QPointer<Form19> form19_;
    QPointer<Form2> form2_;
    std::array<QPointer<ItemForm>, 9> items_;
    PreviewHost* previews_ = nullptr;
    QObject* quietHidden_ = nullptr;
    QList<QAction*> mainMenus_;
    QList<QAction*> previewMenus_;
    bool openedToRead_ = false;
    // The job the start screen being built is to open again at once: that
    // opening resolves what a cut command left, and says it once.
    QString reopening_;
};
