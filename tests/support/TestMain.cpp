// The entry point of every test program. Windows are drawn off screen, as
// ctest has them, unless the caller names a platform of their own, so that a
// test program run by hand checks what it checks under ctest. The interface
// is in the program's own English unless the caller names a language, so
// that a test reads the texts it expects whatever the user's locale.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LANGUAGE", "en", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
