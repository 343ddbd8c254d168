#include "shell/page_surface.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <thread>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "common/twips.h"
#include "platform/printer_dialog.h"

PageMetrics A4PageMetrics() { return {11906, 16838, 11906, 16838}; }

namespace {
using Clock = std::chrono::steady_clock;

// What the printer system says, and when it had said it.
struct PrinterAnswer {
    PageMetrics metrics;
    bool printersInstalled = false;
    Clock::time_point at;
};

PageMetrics defaultPrinterMetrics() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return A4PageMetrics();
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    PageMetrics m{std::round(TwipsOfMm(paper.width())), std::round(TwipsOfMm(paper.height())),
                  std::round(TwipsOfMm(paint.width())), std::round(TwipsOfMm(paint.height()))};
    if (m.paperWidth <= 0 || m.paperHeight <= 0) return A4PageMetrics();
    if (m.printableWidth <= 0 || m.printableHeight <= 0) {
        m.printableWidth = m.paperWidth;
        m.printableHeight = m.paperHeight;
    }
    return m;
}

PrinterAnswer askPrinterSystem() {
    PrinterAnswer answer;
    answer.metrics = defaultPrinterMetrics();
    answer.printersInstalled = !QPrinterInfo::availablePrinterNames().isEmpty();
    answer.at = Clock::now();
    return answer;
}

QImage whitePage(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPixelsPerMetre);
    image.setDotsPerMeterY(kPixelsPerMetre);
    image.fill(Qt::white);
    return image;
}

QSize pageImageSize(const PageMetrics& m) { return {std::max(1, Twips(m.paperWidth)), std::max(1, Twips(m.paperHeight))}; }

// What runs beside the window's thread: the question to the printer system.
// One worker at most: its answer is taken, and the worker joined, on the
// window's thread, and at the program's end (SettlePrinterQuestion) while it
// still can be. A test program's own end, where nothing settles it, waits
// for it here: its printer system is a socket no server listens on, which
// answers at once.
struct Background {
    std::mutex mutex;
    std::shared_future<PrinterAnswer> answer;  // of the question asked, until taken
    std::thread worker;
    Clock::time_point askedAt;
    std::optional<PrinterAnswer> kept;  // the answer that came in time
    std::function<void()> holdForTests;
    ~Background() {
        if (worker.joinable()) worker.join();
    }
};
Background& background() {
    static Background b;
    return b;
}

// The worker's answer once it has come, kept where it came in time; a late
// one, or a question that failed, leaves the next print command to ask
// again. Called with the mutex held.
void takeAnswer(Background& b) {
    if (!b.answer.valid() || b.answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    if (b.worker.joinable()) b.worker.join();
    try {
        const PrinterAnswer got = b.answer.get();
        if (got.at - b.askedAt <= std::chrono::seconds(kPrinterAnswerSeconds)) b.kept = got;
    } catch (...) {
    }
    b.answer = {};
}

void ask(Background& b) {
    if (b.kept || b.answer.valid()) return;
    auto answer = std::make_shared<std::promise<PrinterAnswer>>();
    b.answer = answer->get_future().share();
    b.askedAt = Clock::now();
    b.worker = std::thread([answer, hold = b.holdForTests] {
        try {
            if (hold) hold();
            answer->set_value(askPrinterSystem());
        } catch (...) {
            answer->set_exception(std::current_exception());
        }
    });
}

std::optional<PrinterAnswer> keptAnswer() {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    takeAnswer(b);
    return b.kept;
}

// A page at the preview's resolution, for the font metrics the page draws with.
const QImage& metricsDevice() {
    static const QImage device = whitePage({1, 1});
    return device;
}

// The most rows drawn at once: a part of the page is drawn in bands, so that
// no paper-sized image is ever held.
constexpr int kBandRows = 256;
}  // namespace

PageMetrics DefaultPageMetrics() {
    const std::optional<PrinterAnswer> answer = keptAnswer();
    return answer ? answer->metrics : A4PageMetrics();
}

namespace {
std::optional<bool> printersForTests;
}  // namespace

bool PrintersInstalled() {
    if (printersForTests) return *printersForTests;
    const std::optional<PrinterAnswer> answer = keptAnswer();
    return answer && answer->printersInstalled;
}

void SetPrintersInstalledForTests(std::optional<bool> installed) { printersForTests = installed; }

namespace {
std::optional<bool> dialogPrintsToFileForTests;
}  // namespace

bool PrinterDialogPrintsToFile() {
    return dialogPrintsToFileForTests ? *dialogPrintsToFileForTests : platform::PrinterDialogPrintsToFile();
}

void SetPrinterDialogPrintsToFileForTests(std::optional<bool> prints) { dialogPrintsToFileForTests = prints; }

bool DefaultPrinterKnown() {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    return !b.answer.valid() || b.answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AskDefaultPrinterInBackground() {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    takeAnswer(b);
    ask(b);
}

void SetPrinterQuestionHeldForTests(std::function<void()> hold) {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.holdForTests = std::move(hold);
}

void ForgetPrinterAnswerForTests() {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    if (b.worker.joinable()) b.worker.join();
    b.answer = {};
    b.kept.reset();
}

bool PrinterSystemAnswered() { return keptAnswer().has_value(); }

bool AwaitPrinterSystem() {
    Background& b = background();
    std::shared_future<PrinterAnswer> asked;
    Clock::time_point until;
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        takeAnswer(b);
        ask(b);
        if (b.kept) return true;
        asked = b.answer;
        until = b.askedAt + std::chrono::seconds(kPrinterAnswerSeconds);
    }
    // A few seconds at most, and only once per question: no event is
    // handled meanwhile, so that nothing else runs in the middle of the
    // command. A question asked longer ago is not waited for at all.
    asked.wait_until(until);
    return PrinterSystemAnswered();
}

bool SettlePrinterQuestion() {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    if (!b.worker.joinable()) return true;
    if (b.answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    b.worker.join();
    return true;
}

void PreparePageFont(double points) {
    QImage scratch = whitePage({64, 32});
    QPainter p(&scratch);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(NamedFont(QString::fromUtf8(kMincho), points));
    // Figures and signs only: the first Japanese or symbol glyph makes
    // FreeType's hinter load dozens of sample ideographs, about 2 MiB of the
    // font file, which waits for the first page that needs it.
    p.drawText(QPointF(0, 24), QStringLiteral("0123456789.,-+=()/:<>"));
}

PageSurface::PageSurface(const PageMetrics& metrics, QWidget* parent) : QWidget(parent), metrics_(metrics) {
    setObjectName(QStringLiteral("Picture2"));
    if (metrics.printableWidth > 0) sx_ = Pixels(metrics.paperWidth / metrics.printableWidth);
    if (metrics.printableHeight > 0) sy_ = Pixels(metrics.paperHeight / metrics.printableHeight);
    setFixedSize(pageImageSize(metrics));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PageSurface::~PageSurface() {
    // A closed preview leaves nothing to draw on: OutputSurface must not dangle.
    if (State().Surface == static_cast<DrawingSurface*>(this)) SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
}

QPointF PageSurface::toPixels(double x, double y) const { return {x * sx_, y * sy_}; }

void PageSurface::Print(const std::vector<PrintItem>& items) {
    const QString text = PrintStatementText(items);
    if (!text.isEmpty()) {
        const double points = fontSize_ > 0 ? fontSize_ : 11;
        auto font = fonts_.find(points);
        if (font == fonts_.end()) {
            QFont f = NamedFont(QString::fromUtf8(kMincho), points);
            const QFontMetricsF fm(f, &metricsDevice());
            font = fonts_.emplace(points, CachedFont{f, fm.ascent(), fm.descent()}).first;
        }
        const QPointF at = toPixels(x_, y_);
        // CurrentY is the top of the text line.
        const QPointF baseline(at.x(), at.y() + font->second.ascent);
        // A glyph may reach beyond the face's ascent and descent: a line's height more either way.
        const double reach = font->second.ascent + font->second.descent;
        marks_.push_back({Mark::Kind::Text, baseline, {}, points, color_, 1, text,
                          baseline.y() - font->second.ascent - reach, baseline.y() + font->second.descent + reach});
        update();
    }
    x_ = 0;
    y_ += lineAdvanceTwips(fontSize_);
}

void PageSurface::Line(double x1, double y1, double x2, double y2) {
    const QPointF from = toPixels(x1, y1), to = toPixels(x2, y2);
    const int width = std::max(1, width_);
    marks_.push_back({Mark::Kind::Line, from, to, 0, 0, width, QString(),
                      std::min(from.y(), to.y()) - width - 1, std::max(from.y(), to.y()) + width + 1});
    update();
}

void PageSurface::Clear() {
    marks_.clear();
    x_ = 0;
    y_ = 0;
    update();
}

void PageSurface::draw(QImage& band, const QRect& area) const {
    QPainter p(&band);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-area.topLeft());
    for (const Mark& m : marks_) {
        if (m.bottom < area.top() || m.top > area.bottom() + 1) continue;
        if (m.kind == Mark::Kind::Text) {
            p.setFont(fonts_.at(m.points).font);
            p.setPen(PaletteColor(m.color));
            p.drawText(m.from, m.text);
        } else {
            QPen pen(Qt::black);
            pen.setWidth(m.width);
            const bool finite = std::isfinite(m.from.x()) && std::isfinite(m.from.y()) && std::isfinite(m.to.x()) &&
                                std::isfinite(m.to.y());
            if (m.from.x() == m.to.x() || m.from.y() == m.to.y() || !finite) {
                p.setPen(pen);
                p.drawLine(m.from, m.to);
                continue;
            }
            // A sloping line cut at the band's edge would be stepped from
            // where it is cut, a pixel off here and there: it is drawn whole,
            // as on the whole page, and laid on the band. One that leaves
            // the page is cut where the page ends, as on the whole page.
            const QRect pageRect = rect();
            QRect box = pageRect;
            if (pageRect.contains(m.from.toPoint()) && pageRect.contains(m.to.toPoint())) {
                const int reach = m.width + 1;
                box = QRect(QPoint(int(std::floor(std::min(m.from.x(), m.to.x()))) - reach, int(std::floor(m.top)) - 1),
                            QPoint(int(std::ceil(std::max(m.from.x(), m.to.x()))) + reach, int(std::ceil(m.bottom)) + 1))
                          .intersected(pageRect);
            }
            QImage whole(box.size(), QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            QPainter q(&whole);
            q.translate(-box.topLeft());
            q.setPen(pen);
            q.drawLine(m.from, m.to);
            q.end();
            p.drawImage(box.topLeft(), whole);
        }
    }
}

QImage PageSurface::image() const {
    QImage page = whitePage(size());
    draw(page, page.rect());
    return page;
}

void PageSurface::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect shown = e->rect().intersected(rect());
    for (int top = shown.top(); top <= shown.bottom(); top += kBandRows) {
        const QRect area(shown.left(), top, shown.width(), std::min(kBandRows, shown.bottom() + 1 - top));
        QImage band = whitePage(area.size());
        draw(band, area);
        p.drawImage(area.topLeft(), band);
    }
}
