/*
 * Holds two directories at once to compare their paths, passes a file with a zero byte through
 * one, and checks after the scope ends that this directory is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

TEST(TempDir, IsFreshEmptyAndRemovedWithItsContent)
{
    std::string kept;
    {
        support::TempDir dir;
        support::TempDir other;
        ASSERT_FALSE(dir.path().empty());
        EXPECT_NE(dir.path(), other.path());
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        ASSERT_TRUE(support::WriteFile(dir / "f", std::string("a\0b", 3)));
        EXPECT_EQ(support::ReadFile(dir / "f"), std::string("a\0b", 3));
        kept = dir.path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
