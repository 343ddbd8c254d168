/*
 * Maps palette indices and window roles to fixed RGB colours; Ink and any unlisted role take
 * palette entry 0, and the other roles have their own RGB values.
 */
#include "common/palette.h"

QColor PaletteColor(int index) {
    static const QColor table[16] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
        {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // Any index outside 0..15 falls back to entry 0, black.
    if (index < 0 || index > 15) return table[0];
    return table[index];
}

QColor RoleColor(PaletteRole role) {
    switch (role) {
        case PaletteRole::Ink: return PaletteColor(kColorOk);
        case PaletteRole::Member: return {192, 64, 0};
        case PaletteRole::Title: return {0, 128, 0};
        case PaletteRole::Help: return {0, 0, 128};
        case PaletteRole::ButtonFrame: return {128, 128, 128};
        case PaletteRole::CalculateButton: return {255, 224, 192};
        case PaletteRole::SaveButton: return {192, 255, 192};
        case PaletteRole::ShowButton: return {128, 255, 255};
        case PaletteRole::ChangeButton: return {255, 255, 128};
        case PaletteRole::DeleteButton: return {255, 192, 192};
        case PaletteRole::PrintButton: return {192, 192, 255};
    }
    // Reached only by a value outside the listed roles, which gets the ink colour.
    return PaletteColor(kColorOk);
}
