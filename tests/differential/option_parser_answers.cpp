/*
 * Runs UtlParseOptions on generated command lines and option specifications, with Record as its
 * callback. Record writes each call into the global log, and OptionParser resets that log before
 * each parse and prints it afterwards with the result code and the buffer as the parser left it.
 */
#include <cstring>

#include "answers.h"
#include "morvex.h"

namespace answers {

namespace {

struct Log {
    std::string calls;
    int count;
    // Number of the call that Record refuses, counted from 1; 0 refuses none.
    int rejectAt;
};
Log log;

int UTL_CALL Record(char letter, char *value, unsigned int userValue)
{
    ++log.count;
    log.calls += Escaped(std::string(1, letter));
    // A NULL value and an empty one must stay apart in the answer: "=NULL" against "=''".
    if (value != nullptr) {
        log.calls += "='";
        log.calls += Escaped(value);
        log.calls += "'";
    } else {
        log.calls += "=NULL";
    }
    log.calls += "@";
    log.calls += Number(userValue);
    log.calls += ";";
    // The count was raised before this test, so rejectAt 1 refuses the first call.
    return log.count == log.rejectAt ? 0 : 1;
}

const char kLineAlphabet[] = "/abcxy: \t'\"/:\x80";
const char *const kLineWords[] = {"/a", "/b ", "/c ", "/b'", "file.txt", "  ", "'two words'", "\"q\"", "/", nullptr};
const char kSpecAlphabet[] = "abcx::: '\"/";

}  // namespace

void OptionParser(Random &random, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string line = random.Below(8) == 0 ? random.Bytes(30) : random.Text(kLineAlphabet, kLineWords, 14);
        const std::string spec = random.Below(3) == 0 ? "ab:c::" : random.Text(kSpecAlphabet, nullptr, 8);
        log = Log{std::string(), 0, static_cast<int>(random.Below(6))};
        char buffer[128];
        std::strcpy(buffer, line.c_str());
        // The user value changes with each line, so the log shows that it reached the callback
        // unchanged.
        const UTL_HRESULT result = UtlParseOptions(buffer, spec.c_str(), Record, 7u + static_cast<unsigned>(i));
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(result));
        Print("UtlParseOptions", Escaped(line) + "|" + Escaped(spec) + "|" + Number(log.rejectAt),
              std::string(hex) + "|" + Escaped(buffer) + "|" + log.calls);
    }
}

}  // namespace answers
