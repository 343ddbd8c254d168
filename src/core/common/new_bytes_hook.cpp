#include "common/new_bytes_hook.h"

#include <utility>

namespace {
// In a function: set by another file's static initialisation.
NewBytesHook& hook() {
    static NewBytesHook h;
    return h;
}
}  // namespace

void SetBeforeNewBytesTakeName(NewBytesHook h) { hook() = std::move(h); }

void BeforeNewBytesTakeName(const QString& path, const QByteArray& bytes) {
    if (const NewBytesHook& h = hook()) h(path, bytes);
}
