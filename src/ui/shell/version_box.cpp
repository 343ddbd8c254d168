/*
 * Builds the modal version box: a fixed-size dialog with the program icon, a name-and-version
 * line, a release line and an ＯＫ button, each sized and placed through Twips and PlaceTwips. The
 * constructor creates every child. showEvent re-centres the box each time it is shown.
 * keyPressEvent swallows Escape, so the box closes through ＯＫ, Enter or the title bar's close
 * button.
 */
#include "shell/version_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>

#include "common/command_line.h"
#include "common/fonts.h"
#include "common/ui_seam.h"
#include "common/twips.h"
#include "items/framework/form_builder.h"
#include "shell/program_icon.h"

Form22::Form22(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // Title and close button only, with no minimise or maximise; the fixed-size hint matches
    // setFixedSize below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(6255), Twips(1845));
    setModal(true);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(icon, 600, 120, 480, 480);
    // The pixmap is sized from the label's width, so PlaceTwips must run before this line.
    icon->setPixmap(ProgramIconPixmap(icon->width()));
    auto* l1 = new QLabel(QString::fromUtf8(kProgramName) + QStringLiteral("　Version ") + ProgramVersion(), this);
    l1->setObjectName(QStringLiteral("Label1"));
    l1->setFont(FormFont(QString::fromUtf8(kGothic), 12));
    PlaceTwips(l1, 1380, 240, 4095, 255);
    auto* l2 = new QLabel(ReleaseLine(), this);
    l2->setObjectName(QStringLiteral("Label2"));
    l2->setFont(FormFont(QString::fromUtf8(kGothic), 9.75));
    l2->setAlignment(Qt::AlignCenter);
    PlaceTwips(l2, 120, 840, 6015, 255);
    auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QStringLiteral("cmd1"));
    PlaceTwips(ok, 2400, 1320, 1455, 375);
    // ＯＫ is the default button: Enter closes the box, Esc does not.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void Form22::showEvent(QShowEvent* e) {
    // Centred on the screen, not on the main window.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // The box is moved before the base showEvent runs, so it appears already centred; with no
    // screen at all it keeps its position.
    if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(e);
}

void Form22::keyPressEvent(QKeyEvent* e) {
    // Returning without calling the base means QDialog never sees Escape and so never rejects;
    // every other key, Enter included, reaches the base, which clicks the default button.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
