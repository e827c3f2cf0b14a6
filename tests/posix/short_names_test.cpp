// UtlLongFilenameSupported on a volume of short names beside the test's own
// volume of long ones: the answer follows the volume that the path chooses
// (its own, for a path from the root; the current directory's, for any
// other), whichever of the two the current directory lies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "morvex.h"
#include "posix/short_name_volume.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

enum class Volume { Short, Long };

TEST(ShortNameVolume, TheAnswerIsThatOfTheVolumeThePathChooses)
{
    support::TempDir temp;
    // Every path here has an empty root, so a volume of 12-byte names, the
    // current directory's or not, already counts as one of long names.
    for (unsigned int longest : {8u, 11u, 12u, 13u}) {
        const std::string name = "short" + std::to_string(longest);
        support::ShortNameVolume volume(temp / name, longest);
        if (volume.path().empty())
            GTEST_SKIP() << volume.why();
        struct Case {
            Volume current;    // where the current directory lies
            std::string path;  // "NULL" for a null pointer
            Volume asked;
        } cases[] = {
            {Volume::Long, volume.path(), Volume::Short},
            {Volume::Long, volume.path() + "/missing/name", Volume::Short},
            {Volume::Long, support::Backslashed(volume.path()) + "\\missing", Volume::Short},
            {Volume::Long, name, Volume::Long},
            {Volume::Long, "X:" + name, Volume::Long},
            {Volume::Short, "NULL", Volume::Short},
            {Volume::Short, "a long file name.text", Volume::Short},
            {Volume::Short, ".", Volume::Short},
            {Volume::Short, "X:a", Volume::Short},
            {Volume::Short, temp.path(), Volume::Long},
            {Volume::Short, support::Backslashed(temp.path()), Volume::Long},
            {Volume::Short, temp / "missing", Volume::Long},
        };
        const fs::path before = fs::current_path();
        for (const Case &c : cases) {
            fs::current_path(c.current == Volume::Short ? volume.path() : temp.path());
            const int got = UtlLongFilenameSupported(c.path == "NULL" ? nullptr : c.path.c_str());
            fs::current_path(before);
            const int expected = c.asked == Volume::Long || longest > 11 ? 1 : 0;
            EXPECT_EQ(got, expected) << c.path << " from the volume of "
                                     << (c.current == Volume::Short ? "short" : "long")
                                     << " names, names of at most " << longest << " bytes";
        }
    }
}

}  // namespace
