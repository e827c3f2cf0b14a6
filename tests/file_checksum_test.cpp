// UtlFileCRC on real files, in both translation modes. The expected value is
// always the reference routine over the bytes that the mode delivers.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string>

#include "morvex.h"
#include "checksum/crc16.h"
#include "support/file_mode.h"
#include "support/standard_input.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#endif

namespace {

// Cases place a byte against this size: after kBlock - 1 filler bytes the next one is byte 65536,
// the last of the first block, and the one after it opens the second.
constexpr std::size_t kBlock = 65536;

// Starts from 0, so a text of no bytes has the checksum 0. The narrowing to 32 bits loses nothing
// here, as the longest text passed in has about 300,000 bytes.
std::uint16_t Crc(const std::string &bytes)
{
    return Crc16Update(0, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

std::string RandomText(std::size_t count, const std::string &alphabet, unsigned int seed)
{
    // The standard fixes the output of mt19937 for a given seed, so a failing text comes back the
    // same on each run and platform. A distribution object would not promise that, hence the plain
    // remainder.
    std::mt19937 random(seed);
    std::string text(count, ' ');
    for (char &c : text)
        c = alphabet[random() % alphabet.size()];
    return text;
}

// One file as stored and the bytes that the mode in force must hand to the checksum.
struct Case {
    const char *what;
    std::string file, delivered;
};

// Runs in whatever mode is in force when it is called, so a caller that wants binary mode must set
// it first.
void ExpectChecksums(const Case *cases, std::size_t count)
{
    support::TempDir dir;
    for (std::size_t i = 0; i < count; ++i) {
        const Case &c = cases[i];
        std::string path = dir / std::to_string(i);
        // A failed assertion returns from this helper only: the remaining cases are skipped, but
        // the calling test goes on.
        ASSERT_TRUE(support::WriteFile(path, c.file)) << c.what;
        // The preset shows that the call really wrote a result. With a preset of 0 the empty file,
        // whose checksum is 0, would pass even if nothing were stored.
        unsigned short checksum = 0xDEAD;
        EXPECT_EQ(UtlFileCRC(path.c_str(), &checksum), 1) << c.what;
        EXPECT_EQ(checksum, Crc(c.delivered)) << c.what;
    }
}

TEST(FileCRC, TextModeReadsLineEndsAsLfAndStopsAtCtrlZ)
{
    // One filler stops a byte short of the block end, so that "\r\n" after it is split between two
    // blocks; the other fills a block exactly.
    const std::string a(kBlock - 1, 'a'), b(kBlock, 'b');
    // At 300,000 bytes the text crosses four block ends, with CRs and LFs making up about half of
    // it.
    const std::string text = RandomText(300000, "ab\r\n", 3);
    // In the case of the shorter block, "ab\n" and 65,533 letters fill the first block and the
    // second holds just "a\r". Index 2 of a reused buffer then still has the old LF, and a look
    // past the CR without regard to the count would drop the CR. Literals are split after \x1a
    // because a hex escape would swallow a following a to f.
    const Case cases[] = {
        {"check value", "123456789", "123456789"},
        {"empty", "", ""},
        {"CR LF line ends", "one\r\ntwo\r\n", "one\ntwo\n"},
        {"lone CRs", "\ra\rb\r", "\ra\rb\r"},
        {"CR before CR LF", "a\r\r\nb\n\r", "a\r\nb\n\r"},
        {"Ctrl-Z in the middle", "ab\r\ncd\x1a" "ef\r\n", "ab\ncd"},
        {"Ctrl-Z first", "\x1a" "abc", ""},
        {"CR before Ctrl-Z", "a\r\x1a\n", "a\r"},
        {"CR LF across blocks", a + "\r\n" + "z", a + "\nz"},
        {"lone CR ends a block", a + "\rz\r\n", a + "\rz\n"},
        {"CR ends the file on a block end", a + "\r", a + "\r"},
        {"CR ends a block shorter than the one before, whose LF is still in the buffer",
         "ab\n" + std::string(kBlock - 3, 'c') + "a\r", "ab\n" + std::string(kBlock - 3, 'c') + "a\r"},
        {"CR then Ctrl-Z across blocks", a + "\r\x1a" "zz", a + "\r"},
        {"Ctrl-Z starts the second block", b + "\x1a" "zz", b},
        {"CR LF at every block end", a + "\r\n" + a + "\r\n" + a, a + "\n" + a + "\n" + a},
        {"random CRs and LFs", text, support::Translated(text)},
        {"random text ended by Ctrl-Z", text + "\x1a" + text, support::Translated(text)},
    };
    ExpectChecksums(cases, std::size(cases));
}

TEST(FileCRC, BinaryModeChecksumsTheBytesAsStored)
{
    // Has to come before the files are read: in text mode the case with CR LF and Ctrl-Z would
    // give the checksum of "ab\ncd" instead.
    support::DefaultFileMode binary(support::kBinaryMode);
    // Three full blocks and a rest of five bytes. Ctrl-Z is in the alphabet, so a read that
    // stopped at it would show at once.
    const std::string random = RandomText(3 * kBlock + 5, std::string("\r\n\x1a" "abc", 6), 5);
    const Case cases[] = {
        {"check value", "123456789", "123456789"},
        {"empty", "", ""},
        {"CR LF and Ctrl-Z", "ab\r\ncd\x1a" "ef\r", "ab\r\ncd\x1a" "ef\r"},
        {"exactly one block", random.substr(0, kBlock), random.substr(0, kBlock)},
        {"a block and a byte", random.substr(0, kBlock + 1), random.substr(0, kBlock + 1)},
        {"several blocks", random, random},
    };
    ExpectChecksums(cases, std::size(cases));
}

// An error number that a call of the caller's own left in errno says
// nothing of the file, however the reads end.
TEST(FileCRC, AnErrnoLeftByTheCallerIsNoAnswer)
{
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "empty", ""));
    ASSERT_TRUE(support::WriteFile(dir / "check", "123456789"));
    const struct {
        const char *name;
        std::uint16_t checksum;
    } files[] = {{"empty", 0}, {"check", 0xBB3D}};
    for (int mode : {support::kTextMode, support::kBinaryMode}) {
        support::DefaultFileMode chosen(mode);
        // A read that meets the end of the file returns 0 and sets no errno. A leftover EINTR
        // could then pass for a reason to read again, and a leftover EIO for a failed read.
        for (int left : {EINTR, EAGAIN, EISDIR, EACCES, EIO}) {
            for (const auto &file : files) {
                unsigned short checksum = 0xDEAD;
                // Set anew right before each call, since the call before it may have changed
                // errno.
                errno = left;
                EXPECT_EQ(UtlFileCRC((dir / file.name).c_str(), &checksum), 1)
                    << file.name << ", mode " << mode << ", errno " << left;
                EXPECT_EQ(checksum, file.checksum) << file.name << ", mode " << mode << ", errno " << left;
            }
        }
    }
}

TEST(FileCRC, CrLfFileGivesTheChecksumOfItsLfTwin)
{
    // The alphabet has no CR, so putting one before each LF is exactly what text mode undoes. The
    // added CRs also shift the block ends, so the two files are cut at different places.
    std::string lf = RandomText(200000, "abcdefgh\n", 9), crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "lf", lf));
    ASSERT_TRUE(support::WriteFile(dir / "crlf", crlf));
    // The two start values differ, so results that were never written could not compare equal.
    unsigned short fromLf = 0, fromCrlf = 1;
    ASSERT_EQ(UtlFileCRC((dir / "lf").c_str(), &fromLf), 1);
    ASSERT_EQ(UtlFileCRC((dir / "crlf").c_str(), &fromCrlf), 1);
    EXPECT_EQ(fromCrlf, fromLf);
}

TEST(FileCRC, WhatCannotBeOpenedLeavesTheChecksumAlone)
{
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "file", "123456789"));
    const std::string missing = dir / "missing";
    // Cutting the directory's path off the front of the full name leaves the joining part and
    // "file", which puts a file name below a directory that does not exist.
    const std::string inMissing = missing + (dir / "file").substr(dir.path().size());
    // A directory is no file either: neither build opens it, and errno says
    // so as the Windows runtime does.
    struct Failure {
        const char *path;
        int error;
    } failures[] = {{missing.c_str(), ENOENT}, {inMissing.c_str(), ENOENT}, {"", ENOENT},
                    {dir.path().c_str(), EACCES}};
    for (const Failure &f : failures) {
        unsigned short checksum = 0xABCD;
        // Cleared for each path, as three of them expect the same ENOENT and a value left by one
        // would satisfy the next.
        errno = 0;
        EXPECT_EQ(UtlFileCRC(f.path, &checksum), 0) << f.path;
        EXPECT_EQ(errno, f.error) << f.path;
        EXPECT_EQ(checksum, 0xABCD) << f.path;
    }
    unsigned short checksum = 0xABCD;
    EXPECT_EQ(UtlFileCRC(nullptr, &checksum), 0);
    EXPECT_EQ(checksum, 0xABCD);
    // The file exists and can be read, so only the null result pointer can make this call fail.
    EXPECT_EQ(UtlFileCRC((dir / "file").c_str(), nullptr), 0);
}

TEST(FileCRC, TheFileMayGetDescriptorZero)
{
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "file", "123456789"));
    // With standard input closed, 0 is the lowest free descriptor and the next open gets it. Code
    // that took only values above 0 for success would report a failure here.
    support::StandardInputClosed closed;
    unsigned short checksum = 0;
    EXPECT_EQ(UtlFileCRC((dir / "file").c_str(), &checksum), 1);
    EXPECT_EQ(checksum, 0xBB3D);
}

// What each call returns and the mode the checksums after it read in; a
// refused mode changes nothing. Each test program starts in text mode: on
// Windows the library follows msvcrt's _fmode until its first call, and a
// MinGW program leaves that at text.
TEST(SetDefaultFileMode, ReturnsThePreviousModeAndRefusesAnyOther)
{
    support::TempDir dir;
    const std::string path = dir / "lines";
    // The six stored bytes tell the modes apart: text mode delivers the three bytes "a\nb", binary
    // mode all six.
    const std::string stored = "a\r\nb\x1a" "c";
    ASSERT_TRUE(support::WriteFile(path, stored));
    const std::uint16_t text = Crc("a\nb"), binary = Crc(stored);
    auto checksum = [&path] {
        unsigned short value = 0;
        EXPECT_EQ(UtlFileCRC(path.c_str(), &value), 1);
        return value;
    };
    // Has to run before the first call that sets a mode, or it would not show the starting one.
    EXPECT_EQ(checksum(), text) << "at start";
    // Both modes at once are refused too, as is the value next to the text mode.
    const int refused[] = {0, -1, 1, UTL_O_TEXT | UTL_O_BINARY, UTL_O_TEXT + 1, 0x10000, 0x20000};
    // Each previous mode is the one the step before chose, and the four steps cover every pair of
    // old and new mode.
    struct Step {
        int mode, previous;
    } steps[] = {
        {UTL_O_BINARY, UTL_O_TEXT},
        {UTL_O_BINARY, UTL_O_BINARY},
        {UTL_O_TEXT, UTL_O_BINARY},
        {UTL_O_TEXT, UTL_O_TEXT},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(UtlSetDefaultFileMode(step.mode), step.previous) << step.mode;
        const std::uint16_t now = step.mode == UTL_O_TEXT ? text : binary;
        EXPECT_EQ(checksum(), now) << step.mode;
        for (int mode : refused) {
            EXPECT_EQ(UtlSetDefaultFileMode(mode), -1) << mode << " after " << step.mode;
            // The return value alone would not show that the mode held, so the file is read again
            // after each refusal.
            EXPECT_EQ(checksum(), now) << mode << " after " << step.mode;
        }
    }
#ifdef _WIN32
    // Once chosen, the library's mode holds whatever the runtime's default
    // says, and the runtime's default stays as the program set it.
    const int runtimeDefault = _fmode;
    // The steps above end in text mode, so this sets the runtime's default to the opposite of the
    // library's.
    _fmode = _O_BINARY;
    EXPECT_EQ(checksum(), text) << "_fmode binary after the library's choice";
    EXPECT_EQ(UtlSetDefaultFileMode(UTL_O_BINARY), UTL_O_TEXT);
    EXPECT_EQ(UtlSetDefaultFileMode(UTL_O_TEXT), UTL_O_BINARY);
    // Neither of the two mode changes above may have written through to the runtime's variable.
    EXPECT_EQ(_fmode, _O_BINARY);
    // Put back so that later tests in this process find the default they started with.
    _fmode = runtimeDefault;
#endif
}

}  // namespace
