#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

TEST(TestSupport, ArtefactDirExists) { EXPECT_FALSE(lumora::test::ArtefactDir().empty()); }
