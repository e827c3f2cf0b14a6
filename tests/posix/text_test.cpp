// The Linux build's own text-mode translation, with each register width it
// has, against a byte-by-byte model of it. (On Windows the runtime
// translates; the file tests compare the two builds.)
#include <gtest/gtest.h>


#include <random>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/os_posix_text.h"
#include "support/file_mode.h"
#include "support/temp_dir.h"

namespace {

struct Result {
    std::string bytes;
    bool ended;
};

Result Model(const std::string &bytes)
{
    Result result{"", false};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1a') {
            result.ended = true;
            break;
        }
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            result.bytes += bytes[i];
    }
    return result;
}

#if defined(__x86_64__) || defined(__i386__)
// The widest loop that the usable features allow, so that the tests of
// every width below run each one this machine has.
TEST(TextMode, TheWidthIsTheWidestThatTheProcessorAndSystemAllow)
{
    EXPECT_EQ(platform::TextModeWidth(), platform::TextModeWidthFor(platform::UsableVectorFeatures()));
}

// The choice for each set of features a detector can report, not only
// this machine's: a loop chosen without its instructions would fault on
// the processors that lack them, where no test of the loops runs.
TEST(TextMode, EachWidthNeedsTheFeatureOfItsLoop)
{
    struct Case {
        bool sse2, avx2, vbmi2;
        int width;
    } cases[] = {
        {false, false, false, 0},
        {true, false, false, 16},
        {true, true, false, 32},
        {true, true, true, 64},
    };
    for (const Case &c : cases) {
        platform::VectorFeatures usable{};
        usable.sse2 = c.sse2;
        usable.avx2 = c.avx2;
        usable.vbmi2 = c.vbmi2;
        // The checksum's features play no part in text mode.
        usable.pclmul = usable.vpclmul256 = usable.vpclmul512 = true;
        EXPECT_EQ(platform::TextModeWidthFor(usable), c.width)
            << "sse2 " << c.sse2 << ", avx2 " << c.avx2 << ", vbmi2 " << c.vbmi2;
    }
}
#endif

// Byte by byte everywhere, and every register width up to the widest
// that this processor and system allow.
std::vector<int> Widths()
{
    std::vector<int> widths{0};
    for (int width : {16, 32, 64}) {
        if (width <= platform::TextModeWidth())
            widths.push_back(width);
        else
            std::printf("[ note     ] %d-byte translation not run here\n", width);
    }
    return widths;
}

TEST(TextMode, EveryWidthMatchesTheByteByByteModel)
{
    const std::vector<int> widths = Widths();
    // From CRs and LFs everywhere to a line end every 32 bytes or so, for
    // none, one, two and more pairs within a register; a rare Ctrl-Z cuts
    // some blocks short.
    std::mt19937 random(17);
    const std::string alphabets[] = {"ab\r\n\r\n", "abcdefghijkl\r\n",
                                     "abcdefghijklmnopqrstuvwxyz0123\r\n"};
    for (int width : widths) {
        for (std::size_t length = 0; length <= 700; ++length) {
            for (const std::string &alphabet : alphabets) {
                std::string bytes(length, ' ');
                for (char &c : bytes)
                    c = random() % 4096 == 0 ? '\x1a' : alphabet[random() % alphabet.size()];
                Result expected = Model(bytes);
                std::string buffer = bytes;
                bool ended = false;
                std::size_t count = platform::DropCrBeforeLf(
                    reinterpret_cast<unsigned char *>(buffer.data()), buffer.size(), width, ended);
                ASSERT_EQ(buffer.substr(0, count), expected.bytes) << "width " << width << ", " << length << " bytes";
                ASSERT_EQ(ended, expected.ended) << "width " << width << ", " << length << " bytes";
            }
        }
        // A Ctrl-Z at every place of a block dense with CR LF, so that it
        // falls at each offset within a register and next to every pair.
        for (std::size_t at = 0; at < 300; ++at) {
            std::string bytes(300, ' ');
            for (char &c : bytes)
                c = alphabets[0][random() % alphabets[0].size()];
            bytes[at] = '\x1a';
            Result expected = Model(bytes);
            bool ended = false;
            std::size_t count = platform::DropCrBeforeLf(
                reinterpret_cast<unsigned char *>(bytes.data()), bytes.size(), width, ended);
            ASSERT_EQ(bytes.substr(0, count), expected.bytes) << "width " << width << ", Ctrl-Z at " << at;
            ASSERT_TRUE(ended) << "width " << width << ", Ctrl-Z at " << at;
        }
    }
}

// A CR LF pair, a lone CR and a Ctrl-Z at every place of blocks a byte
// short of, on and past a whole number of pieces of each register width
// (a route may step by more than its own): each falls on every offset
// within a register, on each piece's end and on the block's last byte,
// where the partner of a CR lies in the next block. Each block is given
// once in a buffer of its own size, so that the sanitizer sees any load
// past its end, and once followed by LFs, as an earlier and longer block
// leaves them: a CR in the last byte must not take one for its partner.
TEST(TextMode, EveryWidthTakesACrAtEachBoundaryAsTheModelDoes)
{
    std::vector<std::size_t> lengths;
    for (std::size_t piece : {16, 32, 64})
        lengths.insert(lengths.end(), {3 * piece - 1, 3 * piece, 3 * piece + 1, 3 * piece + 2});
    for (int width : Widths()) {
        for (std::size_t length : lengths) {
            for (const char *placed : {"\r\n", "\r", "\r\r\n", "\x1a", "\r\x1a"}) {
                for (std::size_t at = 0; at < length; ++at) {
                    std::string bytes(length, 'a');
                    for (std::size_t k = 5; k < length; k += 37)
                        bytes.replace(k, 2, "\r\n");
                    bytes.replace(at, std::string(placed).size(), placed);
                    bytes.resize(length);
                    const Result expected = Model(bytes);
                    for (std::size_t past : {0, 2}) {
                        std::vector<unsigned char> block(bytes.begin(), bytes.end());
                        block.resize(length + past, '\n');
                        bool ended = false;
                        const std::size_t count =
                            platform::DropCrBeforeLf(block.data(), length, width, ended);
                        ASSERT_EQ(std::string(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count)),
                                  expected.bytes)
                            << "width " << width << ", " << length << " bytes, "
                            << testing::PrintToString(std::string(placed)) << " at " << at
                            << ", " << past << " LFs past";
                        ASSERT_EQ(ended, expected.ended) << "width " << width << ", " << length
                                                         << " bytes, at " << at;
                    }
                }
            }
        }
    }
}

// The reader with buffers of every size around the register widths: what
// it delivers, joined, is the model's answer for the whole file, whatever
// falls on a buffer's end.
TEST(TextMode, TheReaderDeliversTheModelsBytesWithAnyBufferSize)
{
    support::DefaultFileMode text(support::kTextMode);
    support::TempDir dir;
    const std::string path = dir / "text";
    std::mt19937 random(41);
    const std::string alphabet = "abcdefgh\r\n\r\n";
    std::string bytes(5000, ' ');
    for (char &c : bytes)
        c = alphabet[random() % alphabet.size()];
    for (std::size_t ctrlZ : {bytes.size(), std::size_t{4321}}) {
        std::string file = bytes;
        if (ctrlZ < file.size())
            file[ctrlZ] = '\x1a';
        ASSERT_TRUE(support::WriteFile(path, file));
        const Result expected = Model(file);
        for (unsigned int size : {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 66u, 129u, 1000u}) {
            platform::FileReader reader;
            ASSERT_TRUE(platform::OpenFileReader(path.c_str(), reader));
            std::string delivered;
            std::vector<unsigned char> buffer(size);
            int count;
            while ((count = platform::ReadFileBlock(reader, buffer.data(), size)) > 0)
                delivered.append(reinterpret_cast<const char *>(buffer.data()),
                                 static_cast<std::size_t>(count));
            EXPECT_EQ(count, 0) << "buffer of " << size;
            EXPECT_TRUE(platform::CloseFileReader(reader));
            ASSERT_EQ(delivered, expected.bytes) << "buffer of " << size << ", Ctrl-Z at " << ctrlZ;
        }
    }
}

}  // namespace
