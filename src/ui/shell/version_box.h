#pragma once
#include <QDialog>

// Form22: the version box.
class Form22 : public QDialog {
public:
    explicit Form22(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;  // no cancel key
    void showEvent(QShowEvent* e) override;
};
