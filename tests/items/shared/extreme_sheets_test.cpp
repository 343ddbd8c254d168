// Every case the checks accept prints a PDF that readers take: each item's
// stored cases with each typed number (span, length, height, pitch, load,
// size) pushed to the largest and to the smallest value "計　算" accepts,
// printed as the print command prints them and checked by qpdf.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <set>

#include "common/state.h"
#include "items/brace/brace_sheet.h"
#include "items/deckplate/deckplate_sheet.h"
#include "items/foldedplate/foldedplate_sheet.h"
#include "items/framework/case_book.h"
#include "items/framework/item_file.h"
#include "items/framework/print_job.h"
#include "items/framework/sheet_description.h"
#include "items/girt/girt_sheet.h"
#include "items/item_records.h"
#include "items/item_sheets.h"
#include "items/purlin/purlin_sheet.h"
#include "items/secondarybeam/sheets/secondarybeam_sheet.h"
#include "items/stair/stair_sheet.h"
#include "items/stud/stud_sheet.h"
#include "items/windbeam/windbeam_sheet.h"
#include "shell/page_surface.h"
#include "support/linux_only.h"
#include "support/fake_dialogs.h"
#include "support/road.h"
#include "support/transcript.h"

namespace {

template <auto Arrays>
bool Valid(int caseNo) {
    return Arrays()[static_cast<size_t>(caseNo)].valid;
}

struct ExtremeItem {
    ItemId id;
    bool (*valid)(int caseNo);  // case n's recomputed results carry a verdict
};

const ExtremeItem kItems[] = {
    {ItemId::Seppan, Valid<FoldedPlateResultArrays>}, {ItemId::Moya, Valid<PurlinResultArrays>},
    {ItemId::Doubuti, Valid<GirtResultArrays>},       {ItemId::Mabasira, Valid<StudResultArrays>},
    {ItemId::Taifubari, Valid<WindBeamResultArrays>}, {ItemId::Dekki, Valid<DeckPlateResultArrays>},
    {ItemId::Kobari, Valid<BeamResultArrays>},        {ItemId::Bresu, Valid<BraceResultArrays>},
    {ItemId::Stairs, Valid<StairResultArrays>},
};

void PrintTo(const ExtremeItem& c, std::ostream* os) { *os << Item(c.id).itemWord; }

// The item's cases as a print command sees them.
struct Sheets {
    explicit Sheets(const ExtremeItem& item) : item(Item(item.id)), book(this->item.caseSlots) {}
    const DesignItem& item;
    CaseBook book;
    BlockPaging paging;
    SheetCases cases() { return {item, book, ItemSheet(item.id), paging, RecordOf(item.id).storedInputs}; }
};

// Whether "計　算" accepts the record: its input checks pass and its
// calculation gives a verdict (no result out of range).
bool Accepted(const ExtremeItem& it, const CaseRecord& record) {
    Sheets s(it);
    s.book.records.assign(static_cast<size_t>(s.item.caseSlots), CaseRecord{});
    s.book.records[0] = record;
    RecomputeStoredCases(s.cases());
    return it.valid(1);
}

CaseRecord With(CaseRecord record, int field, double value) {
    SetField(record, field, value);
    return record;
}

// The largest and the smallest value of the field the checks accept, the
// rest of the case as it is: found to within a thousandth of its size.
std::pair<double, double> AcceptedRange(const ExtremeItem& it, const CaseRecord& base, int field) {
    auto ok = [&](double exponent) { return Accepted(it, With(base, field, std::pow(10.0, exponent))); };
    auto edge = [&](double inside, double outside) {
        for (int i = 0; i < 40 && std::fabs(outside - inside) > 4e-4; ++i) {
            const double mid = (inside + outside) / 2;
            (ok(mid) ? inside : outside) = mid;
        }
        return std::pow(10.0, inside);
    };
    const double at = std::log10(RecordNumber(base, field));
    const double largest = ok(120) ? 1e120 : edge(at, 120);
    const double smallest = ok(-120) ? 1e-120 : edge(at, -120);
    return {largest, smallest};
}

// The typed numbers of the item's record.
std::vector<int> TypedNumberFields(ItemId id) {
    std::vector<int> out;
    for (const FieldSpec& f : RecordOf(id).specs)
        if (f.kind == FieldKind::Number && f.control && QString::fromUtf8(f.control).startsWith(u"txt_") &&
            std::holds_alternative<std::monostate>(f.section))
            out.push_back(f.field);
    return out;
}

// The item's stored cases of the fixture file that "計　算" accepts, one for
// each choice of its options (they decide what the sketch draws).
std::vector<CaseRecord> AcceptedCases(const ExtremeItem& it) {
    const DesignItem& item = Item(it.id);
    const QString path = QStringLiteral(VARDENEL_TEST_DATA "/extremes/%1.text").arg(item.itemWord);
    ItemFile::Read read = ItemFile(path, RecordLayoutOf(it.id)).load();
    EXPECT_TRUE(read.ok) << read.why.toStdString();
    std::vector<CaseRecord> out;
    std::set<QString> choices;
    for (const CaseRecord& r : read.records) {
        if (r.empty() || FieldText(r[0]).isEmpty() || !Accepted(it, r)) continue;
        QString options;
        for (const FieldSpec& f : RecordOf(it.id).specs)
            if (f.kind == FieldKind::Bool) options += RecordOn(r, f.field) ? u'1' : u'0';
        if (choices.insert(options).second) out.push_back(r);
    }
    return out;
}

class ExtremeSheets : public ::testing::TestWithParam<ExtremeItem> {
protected:
    void SetUp() override { ResetJobState(); }
    void TearDown() override { ResetJobState(); }
    FakeUi ui;
};

TEST_P(ExtremeSheets, EveryAcceptedExtremePrintsAPdfReadersTake) {
    SKIP_UNLESS_LINUX("qpdf, which checks the PDF's structure");
    const ExtremeItem& it = GetParam();
    const std::vector<CaseRecord> bases = AcceptedCases(it);
    ASSERT_FALSE(bases.empty());
    const std::vector<int> fields = TypedNumberFields(it.id);
    ASSERT_GE(fields.size(), 2u);

    // Every base case with one typed number at each end of its range.
    std::vector<std::pair<QString, CaseRecord>> extremes;
    std::set<int> pushed;
    for (size_t b = 0; b < bases.size(); ++b) {
        for (int field : fields) {
            if (!(RecordNumber(bases[b], field) > 0)) continue;  // a zero stays a zero (no landing, no snow)
            pushed.insert(field);
            const auto [largest, smallest] = AcceptedRange(it, bases[b], field);
            // Also a large typed number with digits after the leading one.
            for (double v : {largest, smallest, 123456789.0}) {
                CaseRecord r = With(bases[b], field, v);
                if (v == 123456789.0 && !Accepted(it, r)) continue;
                ASSERT_TRUE(Accepted(it, r));
                extremes.push_back({QStringLiteral("case %1, field %2 = %3").arg(b + 1).arg(field).arg(v), r});
            }
        }
    }
    EXPECT_GE(pushed.size(), 3u);

    // Printed as "全頁印刷" prints them, a slot-full to a file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Sheets s(it);
    const size_t slotCount = static_cast<size_t>(s.item.caseSlots);
    for (size_t first = 0; first < extremes.size(); first += slotCount) {
        s.book.records.assign(slotCount, CaseRecord{});
        QStringList printed;
        for (size_t i = first; i < extremes.size() && i < first + slotCount; ++i) {
            s.book.records[i - first] = extremes[i].second;
            printed << extremes[i].first;
        }
        RecomputeStoredCases(s.cases());
        const QString pdf = dir.filePath(QStringLiteral("%1-%2.pdf").arg(s.item.itemWord).arg(first));
        PrintJob job(road::PdfPrinter(pdf)());
        DrawAllCases(job.begin(), s.cases());
        ASSERT_TRUE(job.finish()) << pdf.toStdString();
        const QString faults = road::PdfFaults(pdf);
        EXPECT_TRUE(faults.isEmpty()) << printed.join(u"; ").toStdString() << "\n" << faults.toStdString();

        // The preview draws the same cases on its page.
        PageSurface page(A4PageMetrics());
        for (int n = 1; n <= s.item.caseSlots; ++n) {
            if (!s.book.isStored(n)) continue;
            page.Clear();
            DrawPreviewPage(page, s.cases(), n);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllItems, ExtremeSheets, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(Item(info.param.id).itemWord); });

}  // namespace
