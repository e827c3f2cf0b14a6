// Every export that takes text, handed the texts of support::BadTexts() in
// buffers of exactly their size with guards on both sides: no byte outside
// the caller's buffers is read (AddressSanitizer) or written (the guards),
// and no answer depends on what lies past a terminator (the same call with
// NUL guards and with non-NUL guards answers alike).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "morvex.h"
#include "support/bad_texts.h"
#include "support/guarded_buffer.h"
#include "support/temp_dir.h"

namespace {

using support::BadText;
using support::GuardedBuffer;

// One call of an export on a text; returns the answer as text and clears
// `intact` when a guard, or a read-only input, changed.
using Call = std::function<std::string(const std::string &text, unsigned char guard, bool &intact)>;

struct Export {
    const char *name;
    Call call;
};

constexpr unsigned char kNulGuard = 0x00;
constexpr unsigned char kByteGuard = 0xA5;

// A read-only text in a buffer of exactly its size.
struct Input {
    Input(const std::string &text, unsigned char guard) : text(text), buffer(text, text.size() + 1, guard) {}
    bool Unharmed() { return buffer.GuardsIntact() && buffer.Text() == text; }
    std::string text;
    GuardedBuffer buffer;
};

// An export that only reads its one text and answers a number.
template <auto Check>
std::string ReadOnly(const std::string &text, unsigned char guard, bool &intact)
{
    Input input(text, guard);
    const auto answer = Check(input.buffer.data());
    intact = input.Unharmed();
    return std::to_string(answer);
}

// A conversion of one read-only text, at its own count of decimals and at
// the ends of the range of counts.
template <auto Convert>
std::string WithDecimals(const std::string &text, unsigned char guard, bool &intact)
{
    Input input(text, guard);
    std::string answers;
    for (int decimals : {-1, 0, 10, 15, 40})
        answers += std::to_string(Convert(input.buffer.data(), decimals)) + " ";
    intact = input.Unharmed();
    return answers;
}

// A path that Windows opens as a device (the console, a serial port) would
// wait for input: the file exports are spared those.
bool NamesADevice(const std::string &path)
{
    std::string head = path.substr(0, 6);
    for (char &c : head)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const char *device : {"CON", "AUX", "PRN", "NUL", "COM", "LPT", "CLOCK$"})
        if (head.compare(0, std::string(device).size(), device) == 0)
            return true;
    return false;
}

// The text as one name in the current directory: separators and drive
// colons made plain letters, and a letter in front so that it is neither
// ".." nor a device.
std::string OneLocalComponent(const std::string &text, char first = 'z')
{
    std::string name = first + text;
    for (char &c : name)
        if (c == '\\' || c == '/' || c == ':')
            c = 'x';
    return name;
}

int UTL_CALL AcceptAll(char, char *, unsigned int)
{
    return 1;
}

const Export kExports[] = {
    {"UtlBuildBlock",
     [](const std::string &text, unsigned char guard, bool &intact) {
         Input name(text, guard), data(text, guard);
         GuardedBuffer block("", 289, guard);
         UtlBuildBlock(name.buffer.data(), data.buffer.data(), block.data());
         intact = name.Unharmed() && data.Unharmed() && block.GuardsIntact();
         return block.Text();
     }},
    {"UtlSplitBlock",
     [](const std::string &text, unsigned char guard, bool &intact) {
         Input block(text, guard);
         const std::size_t bar = text.find('|');
         const std::size_t rest = bar == std::string::npos ? 0 : text.size() - bar - 1;
         GuardedBuffer name("", 33, guard), data("", rest + 1, guard);
         UtlSplitBlock(block.buffer.data(), name.data(), data.data());
         intact = block.Unharmed() && name.GuardsIntact() && data.GuardsIntact();
         return name.Text() + "|" + data.Text();
     }},
    {"UtlStripBlanks",
     [](const std::string &text, unsigned char guard, bool &intact) {
         GuardedBuffer buffer(text, text.size() + 1, guard);
         const bool same = UtlStripBlanks(buffer.data()) == buffer.data();
         intact = buffer.GuardsIntact() && same;
         return buffer.Text();
     }},
    {"UtlIsBlankStr", ReadOnly<UtlIsBlankStr>},
    {"UtlPadStr",
     [](const std::string &text, unsigned char guard, bool &intact) {
         // Cut to half the text, and padded three bytes beyond it, each in a
         // buffer of the length + 1 that the caller owes.
         GuardedBuffer cut(text, text.size() + 1, guard);
         GuardedBuffer padded(text, text.size() + 4, guard);
         const bool same = UtlPadStr(cut.data(), static_cast<unsigned>(text.size() / 2), 'x') == cut.data() &&
                           UtlPadStr(padded.data(), static_cast<unsigned>(text.size() + 3), '\xFF') ==
                               padded.data();
         intact = cut.GuardsIntact() && padded.GuardsIntact() && same;
         return cut.Text() + "|" + padded.Text();
     }},
    {"UtlStripQuotesStr",
     [](const std::string &text, unsigned char guard, bool &intact) {
         GuardedBuffer buffer(text, text.size() + 1, guard);
         UtlStripQuotesStr(buffer.data());
         intact = buffer.GuardsIntact();
         return buffer.Text();
     }},
    {"UtlParseOptions",
     [](const std::string &text, unsigned char guard, bool &intact) {
         // The text as the line, and as the option specification of a fixed line.
         Input spec(text, guard);
         GuardedBuffer line(text, text.size() + 1, guard);
         GuardedBuffer fixedLine("/a /b v /c w /ab:c x", 21, guard);
         Input fixedSpec("ab:c::", guard);
         const UTL_HRESULT first = UtlParseOptions(line.data(), fixedSpec.buffer.data(), AcceptAll, 0);
         const UTL_HRESULT second = UtlParseOptions(fixedLine.data(), spec.buffer.data(), AcceptAll, 0);
         intact = spec.Unharmed() && fixedSpec.Unharmed() && line.GuardsIntact() && fixedLine.GuardsIntact();
         return std::to_string(first) + "|" + line.Text() + "|" + std::to_string(second) + "|" +
                fixedLine.Text();
     }},
    {"UtlIsValidInt", ReadOnly<UtlIsValidInt>},
    {"UtlIsValidFloat", ReadOnly<UtlIsValidFloat>},
    {"UtlLocaleIsValidFloat", ReadOnly<UtlLocaleIsValidFloat>},
    {"UtlFloatStringToULong", WithDecimals<UtlFloatStringToULong>},
    {"UtlIsConvertibleFloatString", WithDecimals<UtlIsConvertibleFloatString>},
    {"UtlBaseFilenameValid", ReadOnly<UtlBaseFilenameValid>},
    {"UtlFilenameValid", ReadOnly<UtlFilenameValid>},
    {"UtlDirNameValid", ReadOnly<UtlDirNameValid>},
    {"UtlFileCRC",
     [](const std::string &text, unsigned char guard, bool &intact) {
         if (NamesADevice(text))
             return std::string("device");
         Input path(text, guard);
         GuardedBuffer checksum("\x34\x12", 2, guard);
         const int result = UtlFileCRC(path.buffer.data(), reinterpret_cast<unsigned short *>(checksum.data()));
         intact = path.Unharmed() && checksum.GuardsIntact();
         return std::to_string(result) + " " + std::to_string(static_cast<unsigned char>(checksum.data()[0])) +
                " " + std::to_string(static_cast<unsigned char>(checksum.data()[1]));
     }},
    {"UtlDriveExists", ReadOnly<UtlDriveExists>},
    {"UtlLongFilenameSupported",
     [](const std::string &text, unsigned char guard, bool &intact) {
         return NamesADevice(text) ? std::string("device") : ReadOnly<UtlLongFilenameSupported>(text, guard, intact);
     }},
    // The free space itself may change between the two calls; that the call
    // answers and stays in its buffers is what counts here.
    {"UtlGetDiskFreeSpace",
     [](const std::string &text, unsigned char guard, bool &intact) {
         if (NamesADevice(text))
             return std::string("device");
         Input input(text, guard);
         UtlGetDiskFreeSpace(input.buffer.data());
         intact = input.Unharmed();
         return std::string("answered");
     }},
    {"UtlDirectoryExists",
     [](const std::string &text, unsigned char guard, bool &intact) {
         return NamesADevice(text) ? std::string("device") : ReadOnly<UtlDirectoryExists>(text, guard, intact);
     }},
    // The two that change the file system get one component, relative to
    // the test's own directory, so that nothing is made elsewhere.
    {"UtlDirectoryCreate",
     [](const std::string &text, unsigned char guard, bool &intact) {
         return ReadOnly<UtlDirectoryCreate>(OneLocalComponent(text), guard, intact);
     }},
    {"UtlFileCopy",
     [](const std::string &text, unsigned char guard, bool &intact) {
         Input missing(OneLocalComponent(text, 'm'), guard), source("source.txt", guard),
             target(OneLocalComponent(text), guard);
         const int fromMissing = UtlFileCopy(missing.buffer.data(), "target.txt");
         // A real copy costs a file each: made for every byte value up to 16
         // bytes, and for the names too long for any file system.
         const bool copies = text.size() <= 16 || text.size() > 260;
         const int toText = copies ? UtlFileCopy(source.buffer.data(), target.buffer.data()) : -1;
         intact = missing.Unharmed() && source.Unharmed() && target.Unharmed();
         return std::to_string(fromMissing) + " " + std::to_string(toText);
     }},
};

// Test listings name the export instead of dumping its bytes.
void PrintTo(const Export &e, std::ostream *out)
{
    *out << e.name;
}

class BadInput : public testing::TestWithParam<Export> {};

TEST_P(BadInput, NoExportReachesPastTheCallersBuffers)
{
#if defined(MORVEX_BAD_INPUT_ON)
    GTEST_SKIP() << "the " MORVEX_BAD_INPUT_ON " build runs these texts through the same portable "
                    "loops, with this build's word size and byte order";
#endif
    const Export &e = GetParam();
    support::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ASSERT_TRUE(support::WriteFile("source.txt", "copied\n"));
    int failures = 0;
    for (const BadText &t : support::BadTexts()) {
        bool intactWithNul = true, intactWithByte = true;
        const std::string withNul = e.call(t.bytes, kNulGuard, intactWithNul);
        const std::string withByte = e.call(t.bytes, kByteGuard, intactWithByte);
        const bool sound = intactWithNul && intactWithByte && withNul == withByte;
        EXPECT_TRUE(intactWithNul && intactWithByte) << e.name << ": " << t.label;
        EXPECT_EQ(withNul, withByte) << e.name << ": answer depends on the bytes past the "
                                     << "terminator: " << t.label;
        if (!sound && ++failures == 5)
            break;
    }
    std::filesystem::current_path(before);
}

// One test per export, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(EveryTextExport, BadInput, testing::ValuesIn(kExports),
                         [](const testing::TestParamInfo<Export> &info) { return std::string(info.param.name); });

}  // namespace
