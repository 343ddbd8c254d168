/*
 * Here an exclusive open does nothing: both constructor and destructor are empty.
 */
#include "support/exclusive_open.h"

ExclusiveOpen::ExclusiveOpen(const QString&, OtherProgramShares) {}

ExclusiveOpen::~ExclusiveOpen() = default;
