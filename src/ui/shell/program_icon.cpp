#include "shell/program_icon.h"

#include <QCoreApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPen>
#include <map>

#include "common/fonts.h"
#include "common/palette.h"

QPixmap ProgramIconPixmap(int size) {
    QPixmap pm(size, size);
    // Transparent outside the rounded plate: no white corners on a dark panel.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green = RoleColor(PaletteRole::Title);
    const int frame = qMax(1, size / 16);
    p.setPen(QPen(green, frame));
    p.setBrush(Qt::white);
    const qreal corner = size / 6.0;
    p.drawRoundedRect(QRectF(frame / 2.0, frame / 2.0, size - frame, size - frame), corner, corner);
    QFont f = NamedFont(QString::fromUtf8(kGothic), 10);
    f.setPixelSize(qMax(6, size * 3 / 4));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("V"));
    return pm;
}

namespace {
// Draws the mark at a size only when a window, the task bar or the window
// manager asks for that size, and keeps it.
class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = qMax(1, qMin(size.width(), size.height()));
        auto it = drawn_.find(side);
        if (it == drawn_.end()) it = drawn_.emplace(side, ProgramIconPixmap(side)).first;
        if (mode != QIcon::Disabled) return it->second;
        QIcon plain(it->second);
        return plain.pixmap(size, QIcon::Disabled);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    // What the window system is offered: the title bar's and the task bar's
    // sizes; it scales them for anything else.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{16, 16}, {32, 32}, {48, 48}}; }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("vardenel"); }

private:
    std::map<int, QPixmap> drawn_;
};
}  // namespace

QIcon ProgramIcon() {
    static QIcon* icon = nullptr;
    if (!icon) {
        icon = new QIcon(new ProgramIconEngine);
        // Pixmaps must go before the application does.
        qAddPostRoutine([] {
            delete icon;
            icon = nullptr;
        });
    }
    return *icon;
}
