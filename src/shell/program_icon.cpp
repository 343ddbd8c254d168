/*
 * Draws the program icon: a green frame on white around a bold centred V. It is made in six sizes
 * and gathered into one icon on first use.
 */
#include "shell/program_icon.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPen>

#include "common/fonts.h"

QPixmap ProgramIconPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0, 128, 0);
    // The frame is a sixteenth of the size, at least 1 pixel, and the rectangle is inset by half
    // its width so the stroke stays inside.
    const int frame = qMax(1, size / 16);
    p.setPen(QPen(green, frame));
    p.drawRect(QRectF(frame / 2.0, frame / 2.0, size - frame, size - frame));
    QFont f = NamedFont(QString::fromUtf8(kGothic), 10);
    // The letter is three quarters of the size tall, at least 6 pixels: 12 for the 16-pixel icon.
    f.setPixelSize(qMax(6, size * 3 / 4));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("V"));
    return pm;
}

QIcon ProgramIcon() {
    // Drawn once per run: six pixmaps with bold text are not free.
    static QIcon* icon = nullptr;
    if (!icon) {
        icon = new QIcon;
        for (int s : {16, 24, 32, 48, 64, 128}) icon->addPixmap(ProgramIconPixmap(s));
        // Pixmaps must go before the application does.
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}
