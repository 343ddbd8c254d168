// The job-file reader on any bytes: it refuses or accepts without crashing,
// and what it accepts holds only ticks of 0 and 1 and the announced blocks.
#include <cstdint>

#include "common/textfile.h"
#include "fuzz_support.h"
#include "job/job_file.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWrite(QStringLiteral("J"), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TextReadResult r = ReadTextFile(FuzzPath(QStringLiteral("J")));
    if (!r.ok) return 0;
    JobFileContent content;
    QString why;
    if (!ParseJobFile(r.lines, &content, &why)) return 0;
    for (int t : content.ticks) FUZZ_CHECK(t == 0 || t == 1, QString::number(t));
    for (const auto& [id, block] : content.blocks) {
        FUZZ_CHECK(block.captions.size() == Item(id).caseSlots, QString::fromUtf8(Item(id).itemWord));
        for (int t : block.ticks) FUZZ_CHECK(t == 0 || t == 1, QString::number(t));
    }
    return 0;
}
