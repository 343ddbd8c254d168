#include "support/exclusive_open.h"

ExclusiveOpen::ExclusiveOpen(const QString&) {}

ExclusiveOpen::~ExclusiveOpen() = default;
