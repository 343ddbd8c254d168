/*
 * Records each drawing call as a transcript line while keeping the position, font and pen state
 * those calls move. Print, Line and NewPage go through pageCall, which counts them and stops
 * recording once a simulated failure or Abort has cleared ok_. EndDoc and Abort always add their
 * line.
 */
#include "common/recording_surface.h"

#include "common/numfmt.h"

namespace {
QString num(double v) { return FileNumberText(v); }
}  // namespace

QString PrintStatementText(const std::vector<PrintItem>& items) {
    QString text;
    for (const auto& item : items) {
        if (const auto* s = std::get_if<QString>(&item))
            text += *s;
        else
            text += PrintNumberText(std::get<double>(item));
    }
    return text;
}

// With failAt(3), the first two page calls are recorded; the third is not, ok_ turns false, and no
// later call is counted or recorded. With failAt_ at 0, no call ever fails.
bool RecordingSurface::pageCall() {
    if (!ok_) return false;
    ++calls_;
    if (failAt_ > 0 && calls_ >= failAt_) {
        ok_ = false;
        return false;
    }
    return true;
}

void RecordingSurface::Print(const std::vector<PrintItem>& items) {
    if (pageCall())
        lines_ << QStringLiteral("T %1 %2 %3 %4 |%5|")
                      .arg(num(x_), num(y_), num(fontSize_), num(color_), PrintStatementText(items));
    // The move to the start of the next line happens whether or not the call was recorded, by the
    // advance for the current font size.
    x_ = 0;
    y_ += lineAdvanceTwips(fontSize_);
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2) {
    if (pageCall())
        lines_ << QStringLiteral("L %1 %2 %3 %4 w%5").arg(num(x1), num(y1), num(x2), num(y2), num(width_));
}

void RecordingSurface::NewPage() {
    if (pageCall()) lines_ << QStringLiteral("NEWPAGE");
    x_ = 0;
    y_ = 0;
}

void RecordingSurface::EndDoc() { lines_ << QStringLiteral("ENDDOC"); }

void RecordingSurface::Abort() {
    lines_ << QStringLiteral("ABORT");
    // Clearing ok_ drops every later page call.
    ok_ = false;
}

QString RecordingSurface::transcript() const {
    QString out;
    // Each line ends in "\n"; with no lines the transcript is empty.
    for (const auto& l : lines_) out += l + QLatin1Char('\n');
    return out;
}
