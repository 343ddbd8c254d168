// The print job and the recomputation of stored cases on their own, without
// a form: how a job ends whatever happens while it draws, and which stored
// cases get a verdict.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <stdexcept>

#include "common/fonts.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "items/framework/print_job.h"
#include "items/framework/sheet_description.h"

namespace {

// A recording printer whose transcript outlives it, as a print job owns and
// releases its printer.
struct Printer {
    QStringList lines;
    RecordingSurface* live = nullptr;
    std::unique_ptr<DrawingSurface> open(int failAt = 0) {
        struct Keep : RecordingSurface {
            Printer* p;
            explicit Keep(Printer* printer) : p(printer) {}
            ~Keep() override {
                p->lines = lines();
                p->live = nullptr;
            }
        };
        auto s = std::make_unique<Keep>(this);
        s->failAt(failAt);
        live = s.get();
        return s;
    }
};

class PrintJobTest : public ::testing::Test {
protected:
    void TearDown() override { SetOutputSurface(static_cast<DrawingSurface*>(nullptr)); }
    Printer printer;
};

void drawThreeLines(DrawingSurface& s) {
    for (int i = 0; i < 3; ++i) s.PrintText(QStringLiteral("行"));
}

}  // namespace

TEST_F(PrintJobTest, ACompleteJobIsEndedWithTheSheetsFontAndGivesTheSurfaceBack) {
    {
        PrintJob job(printer.open());
        ASSERT_TRUE(job.opened());
        DrawingSurface& s = job.begin();
        EXPECT_EQ(State().Surface, &s);
        EXPECT_EQ(printer.live->fontSize(), 11);
        EXPECT_EQ(printer.live->fontName(), QString::fromUtf8(kMincho));
        drawThreeLines(s);
        EXPECT_TRUE(job.finish());
        EXPECT_EQ(State().Surface, nullptr);
    }
    ASSERT_EQ(printer.lines.size(), 4);
    EXPECT_EQ(printer.lines.last(), QStringLiteral("ENDDOC"));
    EXPECT_FALSE(printer.lines.contains(QStringLiteral("ABORT")));
}

// However the drawing goes wrong, the job is aborted, never ended as if
// printed, and the output surface is reset.
TEST_F(PrintJobTest, AJobThatGoesWrongIsAbortedAndGivesTheSurfaceBack) {
    struct Case {
        const char* name;
        void (*run)(PrintJob& job);
        bool finishes;  // finish() reports the failure
    };
    const Case cases[] = {
        {"a draw fails midway",
         [](PrintJob& job) {
             drawThreeLines(job.begin());
             EXPECT_FALSE(job.finish());
         },
         true},
        {"an early return", [](PrintJob& job) { drawThreeLines(job.begin()); }, false},
        {"an exception while drawing",
         [](PrintJob& job) {
             try {
                 job.begin().PrintText(QStringLiteral("行"));
                 throw std::runtime_error("draw");
             } catch (const std::runtime_error&) {
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            PrintJob job(printer.open(c.finishes ? 2 : 0));
            c.run(job);
        }
        EXPECT_EQ(State().Surface, nullptr);
        ASSERT_FALSE(printer.lines.isEmpty());
        EXPECT_EQ(printer.lines.last(), QStringLiteral("ABORT"));
        EXPECT_FALSE(printer.lines.contains(QStringLiteral("ENDDOC")));
    }
}

TEST_F(PrintJobTest, AJobOpenedButNeverBegunIsAbortedAndLeavesTheOutputAlone) {
    RecordingSurface preview;
    SetOutputSurface(&preview);
    { PrintJob job(printer.open()); }  // a reload that throws before drawing
    EXPECT_EQ(printer.lines, QStringList{QStringLiteral("ABORT")});
    EXPECT_EQ(State().Surface, &preview);
}

TEST_F(PrintJobTest, ACancelledDialogIsNoJob) {
    RecordingSurface preview;
    SetOutputSurface(&preview);
    {
        PrintJob job(nullptr);
        EXPECT_FALSE(job.opened());
        EXPECT_FALSE(job.finish());
    }
    EXPECT_EQ(State().Surface, &preview);
}

// --- Recomputing stored cases from their records ----------------------------

namespace {

// What the fake sheet was asked to do, one entry a call.
QStringList g_calls;

const SheetDescription& fakeSheet() {
    static const SheetDescription s{
        .recompute = [](int n, CaseRecord& rec) { g_calls << QStringLiteral("calc %1 %2").arg(n).arg(rec.size()); },
        .noVerdict = [](int n) { g_calls << QStringLiteral("none %1").arg(n); },
        .drawBlock = [](DrawingSurface&, int, const CaseRecord&, double) {},
    };
    return s;
}

CaseRecord stored(const char* no, size_t fields) {
    CaseRecord r(fields);
    r[0] = QString::fromUtf8(no);
    return r;
}

}  // namespace

TEST(RecomputeStoredCases, EveryStoredSlotInOrderAndNoVerdictWhereTheChecksFail) {
    const DesignItem& item = Item(ItemId::Moya);  // 8 slots of 47 fields
    CaseBook table(item.caseSlots);
    table.records = {stored("1", 47), CaseRecord(47), stored("3", 2), stored("bad", 47),
                     stored("", 47), CaseRecord{},    CaseRecord(47), stored("8", 47),
                     stored("9", 47)};  // a ninth record lies past the last slot
    BlockPaging paging;
    g_calls.clear();
    RecomputeStoredCases({item, table, fakeSheet(), paging, [](const CaseRecord& r) {
                              return FieldText(r[0]) == QStringLiteral("bad") ? QStringLiteral("missing") : QString();
                          }});
    // A short stored record is read with every field of the item.
    EXPECT_EQ(g_calls, QStringList({"calc 1 47", "calc 3 47", "none 4", "calc 8 47"}));
    EXPECT_EQ(table.caseNo, 9);

    // Without checks every stored case gets its verdict; a table shorter
    // than the slots ends where it ends.
    table.records.resize(4);
    g_calls.clear();
    RecomputeStoredCases({item, table, fakeSheet(), paging, {}});
    EXPECT_EQ(g_calls, QStringList({"calc 1 47", "calc 3 47", "calc 4 47"}));
}
