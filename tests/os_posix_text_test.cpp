// The Linux build's own text-mode translation, with each register width it
// has, against a byte-by-byte model of it. (On Windows the runtime
// translates; the file tests compare the two builds.)
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <random>
#include <string>

#include "platform/text_mode.h"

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

TEST(TextMode, EveryWidthMatchesTheByteByByteModel)
{
    // Byte by byte everywhere, and every register width up to the widest
    // that this processor and system allow.
    std::vector<int> widths{0};
    for (int width : {16, 32}) {
        if (width <= platform::TextModeWidth())
            widths.push_back(width);
        else
            std::printf("[ note     ] %d-byte translation not run here\n", width);
    }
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

// The translation from a mapped file into a buffer of its own, beside the
// one in place: the same bytes, for every width.
TEST(TextMode, CopyingIntoABufferApartGivesWhatInPlaceGives)
{
    std::vector<int> widths{0};
    for (int width : {16, 32})
        if (width <= platform::TextModeWidth())
            widths.push_back(width);
    std::mt19937 random(29);
    const std::string alphabet = "abcdefghij\r\n\r\n\x1a";
    for (int width : widths) {
        for (std::size_t length = 0; length <= 400; ++length) {
            std::string bytes(length, ' ');
            for (char &c : bytes)
                c = alphabet[random() % (random() % 64 == 0 ? alphabet.size() : alphabet.size() - 1)];
            Result expected = Model(bytes);
            // Filled, so that a byte written past the count would show.
            std::string out(length + 64, '#');
            bool ended = false;
            std::size_t count = platform::CopyDroppingCrBeforeLf(
                reinterpret_cast<const unsigned char *>(bytes.data()), length,
                reinterpret_cast<unsigned char *>(out.data()), width, ended);
            ASSERT_EQ(out.substr(0, count), expected.bytes) << "width " << width << ", " << length << " bytes";
            ASSERT_EQ(ended, expected.ended) << "width " << width << ", " << length << " bytes";
            ASSERT_EQ(out.substr(length), std::string(64, '#')) << "width " << width << ", " << length << " bytes";
        }
    }
}

}  // namespace

#endif
