// The entry point of every test program. Windows are drawn off screen, as
// ctest has them, unless the caller names a platform of their own, so that a
// test program run by hand checks what it checks under ctest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
