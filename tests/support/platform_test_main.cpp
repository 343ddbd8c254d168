// main() of the platform layer's tests: GoogleTest alone, as the layer needs
// no application.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
