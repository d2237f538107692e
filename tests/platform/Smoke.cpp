/*
 * Checks that the test support code reports a data root that is not empty.
 */
#include <gtest/gtest.h>
#include "TestSupport.h"

TEST(Build, TestDataRootIsSet)
{
    EXPECT_FALSE(testsupport::DataRoot().isEmpty());
}
