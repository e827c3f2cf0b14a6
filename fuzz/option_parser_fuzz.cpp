// The option parser on any line and any option specification: the line never grows
// and keeps its terminator; what stays is a subsequence of the line; every
// value handed to the callback lies inside the buffer, is terminated there
// and holds the line's own bytes at that place; the user value arrives
// unchanged; a callback that says no stops the parse at once.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "morvex.h"
#include "system_settings.h"

namespace {

constexpr unsigned int kUserValue = 0x5EEDF00Du;

struct Watch {
    const char *begin;
    std::size_t size;  // the line's bytes, its terminator at begin[size]
    const std::string *line;
    int calls;
    int rejectAt;  // 0: accept every letter
};
Watch watch;

int UTL_CALL Callback(char letter, char *value, unsigned int userValue)
{
    const std::string &line = *watch.line;
    ++watch.calls;
    fuzz::Require(userValue == kUserValue, "the user value arrives unchanged", line);
    fuzz::Require(letter != ':' && line.find(letter) != std::string::npos,
                  "every letter comes from the line and is not ':'", line);
    if (value != nullptr) {
        fuzz::Require(value >= watch.begin && value < watch.begin + watch.size,
                      "a value points into the line", line);
        const std::size_t offset = static_cast<std::size_t>(value - watch.begin);
        const void *end = std::memchr(value, '\0', watch.size + 1 - offset);
        fuzz::Require(end != nullptr, "a value ends inside the buffer", line);
        const std::size_t length = static_cast<const char *>(end) - value;
        fuzz::Require(length > 0, "an empty value is handed over as NULL", line);
        fuzz::Require(line.compare(offset, length, value, length) == 0,
                      "a value holds the line's bytes at its own place", line);
    }
    return watch.calls == watch.rejectAt ? 0 : 1;
}

bool IsSubsequence(const std::string &part, const std::string &whole)
{
    std::size_t at = 0;
    for (char c : part) {
        at = whole.find(c, at);
        if (at == std::string::npos)
            return false;
        ++at;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const std::size_t settings = fuzz::ChooseCodePage(bytes, size);
    fuzz::Fields fields(bytes + settings, size - settings);
    const std::string &line = fields[0];
    const std::string &spec = fields[1];
    const int rejectAt = fields[2].empty() ? 0 : static_cast<unsigned char>(fields[2][0]) % 8;

    fuzz::Buffer buffer(line), specBuffer(spec);
    watch = Watch{buffer.data(), line.size(), &line, 0, rejectAt};
    const UTL_HRESULT result = UtlParseOptions(buffer.data(), specBuffer.data(), Callback, kUserValue);
    fuzz::Require(result == UTL_S_OK || result == UTL_E_OPTION_VALUE_MISSING ||
                      result == UTL_E_OPTION_REJECTED,
                  "the result is one of the parser's own", line);
    fuzz::Require(buffer.data()[line.size()] == '\0', "the line keeps its terminator", line);
    fuzz::Require(specBuffer.data() == spec, "the option specification is only read", line);
    const std::string after = buffer.data();
    fuzz::Require(after.size() <= line.size(), "the line never grows", line);
    fuzz::Require((result == UTL_E_OPTION_REJECTED) == (rejectAt != 0 && watch.calls == rejectAt),
                  "a callback that says no stops the parse at once, and only then", line,
                  "calls " + std::to_string(watch.calls) + ", reject at " + std::to_string(rejectAt));
    if (result != UTL_E_OPTION_REJECTED)
        fuzz::Require(IsSubsequence(after, line), "what stays is a subsequence of the line", line,
                      "after: " + fuzz::Escaped(after));
    if (line.empty())
        fuzz::Require(result == UTL_S_OK && watch.calls == 0, "an empty line makes no callback", line);

    fuzz::Buffer untouched(line);
    fuzz::Require(UtlParseOptions(untouched.data(), specBuffer.data(), nullptr, 0) == UTL_E_POINTER &&
                      untouched.data() == line,
                  "without a callback: E_POINTER and the line untouched", line);
    return 0;
}
