// The leading-number rule, the masks and the file form of numbers: nothing
// crashes, a finite value never shows as inf or nan, and every finite value
// written to a file reads back as the same text.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/numfmt.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const masks[] = {"0.000", "0", "0.00", "0.0#", "0.0", "0.0000", "0,000", " 000", "000"};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const double lead = LeadingNumber(text);
    if (IsCompleteNumber(text)) FUZZ_CHECK(std::isfinite(lead), text);

    double raw = 0;
    if (size >= sizeof raw) std::memcpy(&raw, data, sizeof raw);
    for (double v : {lead, raw}) {
        if (!std::isfinite(v)) continue;
        for (const char* m : masks) {
            const QString shown = Format(v, QString::fromLatin1(m));
            FUZZ_CHECK(!shown.contains(QStringLiteral("inf")) && !shown.contains(QStringLiteral("nan")), shown);
        }
        PrintNumberText(v);
        const QString written = FileNumberText(v);
        double back = 0;
        FUZZ_CHECK(ParseFileNumber(written, &back), written);
        FUZZ_CHECK(FileNumberText(back) == written, written + QStringLiteral(" -> ") + FileNumberText(back));
        FUZZ_CHECK(!written.contains('e') && !written.contains('E'), written);
    }
    return 0;
}
