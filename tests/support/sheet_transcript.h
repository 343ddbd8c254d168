#pragma once
// The reviewed whole-page transcripts of every item, checked by one test: an
// item's sheet test includes this once and instantiates SheetTranscript with
// its table of cases, named after the item (Purlin/SheetTranscript...).
//
// VARDENEL_UPDATE_TRANSCRIPTS=1 rewrites the files under tests/data before
// comparing; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <ostream>
#include <string>

#include "common/recording_surface.h"
#include "support/fake_dialogs.h"
#include "support/transcript.h"

struct SheetTranscriptCase {
    const char* name;  // the case, last part of the test's name
    const char* file;  // under tests/data
    // The page or block as it is printed, its failing checks sounded.
    std::function<RecordingSurface()> draw;
    int beeps = 0;  // one for each failing check
    // When given: the calculation succeeds for the case, checked first.
    std::function<bool()> calculates = nullptr;
};

inline void PrintTo(const SheetTranscriptCase& c, std::ostream* os) { *os << c.name; }

class SheetTranscript : public ::testing::TestWithParam<SheetTranscriptCase> {};

TEST_P(SheetTranscript, MatchesReviewedFile) {
    const SheetTranscriptCase& c = GetParam();
    FakeUi ui;
    if (c.calculates) {
        ASSERT_TRUE(c.calculates());
    }
    RecordingSurface s = c.draw();
    ASSERT_TRUE(MatchesTranscriptFile(s.transcript(), QString::fromUtf8(c.file)));
    EXPECT_EQ(ui.beeps, c.beeps);
    // What the next page or block inherits.
    EXPECT_EQ(s.foreColor(), 0);
    EXPECT_EQ(s.drawWidth(), 1);
    EXPECT_EQ(s.fontSize(), 11);
}

// The test's last name part is the case's name.
inline std::string SheetTranscriptName(const ::testing::TestParamInfo<SheetTranscriptCase>& info) {
    return info.param.name;
}
