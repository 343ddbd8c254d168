/*
 * Declares one accessor per family, each returning that family's constant rows; catalogue.cpp
 * reaches them only through the function pointers in its family array.
 */
#pragma once
// The fifteen family tables, one source file each.
#include <span>

#include "catalogue/catalogue.h"

namespace family_tables {

// Each span covers a constant array at namespace scope, so it stays valid for the whole run.
std::span<const SectionRow> ISectionRows();
std::span<const SectionRow> ChannelRows();
std::span<const SectionRow> HSectionRows();
std::span<const SectionRow> EqualAngleRows();
std::span<const SectionRow> UnequalAngleRows();
std::span<const SectionRow> LippedChannelRows();
std::span<const SectionRow> DoubleLippedChannelIRows();
std::span<const SectionRow> DoubleLippedChannelBoxRows();
std::span<const SectionRow> SquareTubeRows();
std::span<const SectionRow> RectangularTubeRows();
std::span<const SectionRow> DeckPlateRows();
std::span<const SectionRow> FlatBarRows();
std::span<const SectionRow> BraceAngleRows();
std::span<const SectionRow> RoundBarRows();
std::span<const SectionRow> BoltRows();

}  // namespace family_tables
