// Small half-width Latin letters read as letters on every form: in each font
// a form's controls use, "m", "cm", "mm" and "N/m2" drawn as the screen draws
// them (96 dpi) show the three stems of every "m" as separate dark runs, not
// one grey block.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <map>

#include "support/app_fixture.h"

namespace {

constexpr int kDotsPerMeter = 3780;  // 96 dpi: 9 pt is 12 pixels

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    return image;
}

// Dark runs along row y from x0 to x1: a run ends only at a light pixel, so
// stems joined by grey count as one.
int DarkRuns(const QImage& image, int y, int x0, int x1) {
    int runs = 0;
    bool dark = false;
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
        const int grey = qGray(image.pixel(x, y));
        if (grey < 100 && !dark) {
            ++runs;
            dark = true;
        } else if (grey > 170) {
            dark = false;
        }
    }
    return runs;
}

// For each "m" of the text drawn in the font: the dark runs across its stems.
std::vector<int> StemsOfEachM(const QFont& font, const QString& text) {
    QImage image = Canvas(1, 1);
    const QFontMetricsF fm(font, &image);
    image = Canvas(static_cast<int>(fm.horizontalAdvance(text)) + 16, static_cast<int>(fm.height()) + 16);
    const double left = 8, baseline = 8 + std::round(fm.ascent());
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(left, baseline), text);
    }
    // Below the shoulder of the m, above the baseline.
    const int row = static_cast<int>(baseline - std::max(2.0, std::round(fm.xHeight() * 0.4)));
    std::vector<int> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'm') continue;
        const double x0 = left + fm.horizontalAdvance(text.left(i));
        const double x1 = x0 + fm.horizontalAdvance(QStringLiteral("m"));
        out.push_back(DarkRuns(image, row, static_cast<int>(std::floor(x0)), static_cast<int>(std::ceil(x1))));
    }
    return out;
}

QString Caption(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

}  // namespace

class LegibleUnits : public AppFixture {};

TEST_F(LegibleUnits, EveryFormFontKeepsTheStemsOfMApart) {
    enterNewJob(QStringLiteral("J"));
    struct Use {
        QFont font;
        QStringList where;
        QStringList captions;
    };
    std::map<QString, Use> fonts;  // by the font's description and hinting
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        QList<QWidget*> widgets = f->findChildren<QWidget*>();
        widgets << f;
        for (const QWidget* w : widgets) {
            const QFont font = w->font();
            Use& use = fonts[font.toString() + QString::number(font.hintingPreference())];
            use.font = font;
            use.where << QString::fromUtf8(it.form) + '/' + w->objectName();
            use.captions << Caption(w);
        }
    }
    ASSERT_GE(fonts.size(), 5u);

    static const QRegularExpression latin(QStringLiteral("[a-z]"));
    int checked = 0;
    for (const auto& [key, use] : fonts) {
        const QString name =
            QStringLiteral("%1 %2 pt %3 %").arg(use.font.family()).arg(use.font.pointSizeF()).arg(use.font.stretch());
        QImage probe = Canvas(1, 1);
        if (QFontMetricsF(use.font, &probe).horizontalAdvance(QStringLiteral("m")) < 5) {
            // Too small for three stems and two gaps: no caption may need them.
            EXPECT_FALSE(use.captions.join(' ').contains(latin))
                << name.toStdString() << " on " << use.where.join(' ').toStdString();
            continue;
        }
        for (const char* text : {"m", "cm", "mm", "N/m2"}) {
            for (int stems : StemsOfEachM(use.font, QString::fromLatin1(text)))
                EXPECT_EQ(stems, 3) << "\"" << text << "\" in " << name.toStdString() << " (" << use.where.first().toStdString()
                                    << " and " << use.where.size() - 1 << " more)";
        }
        ++checked;
    }
    EXPECT_GE(checked, 5);
}
