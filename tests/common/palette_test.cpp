// The windows' colours by role are the designed ones: the screens' pixels
// depend on each value.
#include <gtest/gtest.h>

#include "common/palette.h"

// Each role in the table must give exactly its listed RGB value; a role left out of the table is
// not checked here.
TEST(PaletteRoles, EachIsItsDesignedColour) {
    const struct {
        PaletteRole role;
        QRgb rgb;
    } roles[] = {
        {PaletteRole::Ink, qRgb(0, 0, 0)},
        {PaletteRole::Member, qRgb(192, 64, 0)},
        {PaletteRole::Title, qRgb(0, 128, 0)},
        {PaletteRole::Help, qRgb(0, 0, 128)},
        {PaletteRole::ButtonFrame, qRgb(128, 128, 128)},
        {PaletteRole::CalculateButton, qRgb(255, 224, 192)},
        {PaletteRole::SaveButton, qRgb(0xc0, 0xff, 0xc0)},
        {PaletteRole::ShowButton, qRgb(0x80, 0xff, 0xff)},
        {PaletteRole::ChangeButton, qRgb(0xff, 0xff, 0x80)},
        {PaletteRole::DeleteButton, qRgb(0xff, 0xc0, 0xc0)},
        {PaletteRole::PrintButton, qRgb(0xc0, 0xc0, 0xff)},
    };
    for (const auto& r : roles) {
        const QColor c = RoleColor(r.role);
        // The role's number goes out with a failure, so a mismatch names the table entry that
        // failed.
        EXPECT_EQ(c.rgb(), r.rgb) << static_cast<int>(r.role);
        // Requiring the Rgb spec rejects a colour whose rgb() matches but which is held in another
        // spec, such as HSV.
        EXPECT_EQ(c.spec(), QColor::Rgb) << static_cast<int>(r.role);
    }
    // Ink must also equal the palette entry kColorOk.
    EXPECT_EQ(RoleColor(PaletteRole::Ink), PaletteColor(kColorOk));
}
