// Each item form's fixed drawing (its sketch, its dividing lines), as the
// form shows it, against a digest of its recorded pixels: a change in how a
// sketch is drawn must not move a pixel.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>

#include "support/app_fixture.h"
#include "support/transcript.h"

namespace {

QString Digest(QWidget* w, QWidget::RenderFlags flags) {
    QPixmap pixmap(w->size());
    pixmap.fill(Qt::transparent);
    w->render(&pixmap, QPoint(), QRegion(), flags);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4));
    return QStringLiteral("%1x%2 %3").arg(image.width()).arg(image.height()).arg(QString::fromLatin1(hash.result().toHex()));
}

}  // namespace

class Sketches : public AppFixture {};

TEST_F(Sketches, EveryFormDrawsItsSketchAsRecorded) {
    enterNewJob(QStringLiteral("J"));
    QStringList lines;
    for (const DesignItem& it : DesignItems()) {
        ItemForm* f = choose(it.id);
        // The form's own drawing, without its controls; then its picture
        // with what it holds.
        lines << QStringLiteral("%1 %2").arg(QString::fromLatin1(it.form), Digest(f, QWidget::DrawWindowBackground));
        for (const char* name : {"Picture1", "pic1"})
            if (QWidget* picture = f->ctl().find(QString::fromLatin1(name)))
                lines << QStringLiteral("%1.%2 %3")
                             .arg(QString::fromLatin1(it.form), QString::fromLatin1(name),
                                  Digest(picture, QWidget::DrawWindowBackground | QWidget::DrawChildren));
    }
    EXPECT_TRUE(MatchesTranscriptFile(lines.join('\n') + '\n', QStringLiteral("sketches.txt")));
}
