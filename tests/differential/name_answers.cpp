/*
 * Puts each generated text through the three name checks, so one input gives three answer lines
 * that can be compared with each other. The word list mixes device names, a drive, a share and
 * dots into the single characters.
 */
#include "answers.h"
#include "morvex.h"

namespace answers {

namespace {
const char kNameAlphabet[] = "abcXYZ019._- \\//::*?\"<>|\t$~\x7F\x80\xFF";
const char *const kNameWords[] = {"CON", "con", "LPT1", "clock$", "NUL.", "C:", "\\\\srv\\shr\\", ".txt", "..", nullptr};
}  // namespace

void NameValidation(Random &random, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string text = random.Below(8) == 0 ? random.Bytes(30) : random.Text(kNameAlphabet, kNameWords, 14);
        // About one text in sixteen gets 240 to 269 more characters, to reach length limits.
        if (random.Below(16) == 0)
            text += std::string(240 + random.Below(30), 'n');
        Print("UtlBaseFilenameValid", Escaped(text), Number(UtlBaseFilenameValid(text.c_str())));
        Print("UtlFilenameValid", Escaped(text), Number(UtlFilenameValid(text.c_str())));
        Print("UtlDirNameValid", Escaped(text), Number(UtlDirNameValid(text.c_str())));
    }
}

}  // namespace answers
