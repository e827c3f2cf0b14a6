// The three number syntax checks: each is a state machine over byte classes,
// driven by a table, that accepts only on the terminator.
#include <array>

#include "morvex.h"
#include "strings/byte_spans.h"
#include "strings/mbstring.h"
#include "platform/os.h"

namespace {

// The classes a syntax has come first, so that a class at or beyond the
// table's width is one the syntax lacks, which rejects like an invalid byte.
enum ByteClass : unsigned char { kBlank, kSign, kDigit, kEnd, kPoint, kExponent, kInvalid };

constexpr signed char kReject = -1;
constexpr signed char kAccept = -2;
constexpr int kNoPoint = -1;

enum IntState : signed char { kIntStart, kIntAfterSign, kIntDigits, kIntTrailingBlanks };

constexpr signed char kIntTable[][kEnd + 1] = {
    //                    blank               sign           digit       end
    /* start */           {kIntStart,          kIntAfterSign, kIntDigits, kReject},
    /* after sign */      {kReject,            kReject,       kIntDigits, kReject},
    /* digits */          {kIntTrailingBlanks, kReject,       kIntDigits, kAccept},
    /* trailing blanks */ {kIntTrailingBlanks, kReject,       kReject,    kAccept},
};

enum FloatState : signed char {
    kStart, kAfterSign, kIntegerPart, kBarePoint, kFractionPart,
    kExponentLetter, kExponentSign, kExponentPart, kTrailingBlanks,
};

constexpr signed char kFloatTable[][kExponent + 1] = {
    //                    blank            sign           digit          end      point          exponent letter
    /* start */           {kStart,          kAfterSign,    kIntegerPart,  kReject, kBarePoint,    kReject},
    /* after sign */      {kReject,         kReject,       kIntegerPart,  kReject, kBarePoint,    kReject},
    /* integer part */    {kReject,         kReject,       kIntegerPart,  kAccept, kFractionPart, kExponentLetter},
    /* bare point */      {kReject,         kReject,       kFractionPart, kReject, kReject,       kReject},
    /* fraction part */   {kReject,         kReject,       kFractionPart, kAccept, kReject,       kExponentLetter},
    /* exponent letter */ {kReject,         kExponentSign, kExponentPart, kReject, kReject,       kReject},
    /* exponent sign */   {kReject,         kReject,       kExponentPart, kReject, kReject,       kReject},
    /* exponent part */   {kTrailingBlanks, kReject,       kExponentPart, kAccept, kReject,       kReject},
    /* trailing blanks */ {kTrailingBlanks, kReject,       kReject,       kAccept, kReject,       kReject},
};

// The classes of every byte but the decimal point, which is the caller's.
constexpr ByteClass ClassWithoutPoint(unsigned char byte)
{
    // Widened as a signed byte, 0x80 to 0xFF reach the character tests as
    // values above 0xFF, which they take for double-byte codes.
    const unsigned int widened = strings::SignExtended(static_cast<char>(byte));
    if (strings::_ismbcspace(widened))
        return kBlank;
    if (strings::_ismbcdigit(widened))
        return kDigit;
    if (byte == '+' || byte == '-')
        return kSign;
    if (byte == 'e' || byte == 'E')
        return kExponent;
    if (byte == '\0')
        return kEnd;
    return kInvalid;
}

constexpr auto kClassWithoutPoint = [] {
    std::array<ByteClass, 256> classes{};
    for (int byte = 0; byte < 256; ++byte)
        classes[byte] = ClassWithoutPoint(static_cast<unsigned char>(byte));
    return classes;
}();

ByteClass Classify(unsigned char byte, int point)
{
    // A blank, a digit or a sign is that even where it is the point too.
    const ByteClass byteClass = kClassWithoutPoint[byte];
    return byteClass > kDigit && byte == point ? kPoint : byteClass;
}

template <int Rows, int Columns>
int RunCheck(const char *text, const signed char (&table)[Rows][Columns], int point)
{
    if (text == nullptr)
        return 0;
    int state = 0;
    for (const char *p = text;; ++p) {
        const ByteClass byteClass = Classify(static_cast<unsigned char>(*p), point);
        if (byteClass >= Columns)
            return 0;
        // NOLINTNEXTLINE(bugprone-signed-char-misuse,cert-str34-c): the table holds states, not text
        const int next = table[state][byteClass];
        if (next == kReject)
            return 0;
        if (next == kAccept)
            return 1;
        state = next;
        // A digit leaves the digit-run states as they are, so a run of
        // digits is passed over without the table.
        if (table[state][kDigit] == state)
            p += strings::SpanOfDigits(p + 1);
    }
}

}  // namespace

extern "C" int UTL_CALL UtlIsValidInt(const char *text)
{
    return RunCheck(text, kIntTable, kNoPoint);
}

extern "C" int UTL_CALL UtlIsValidFloat(const char *text)
{
    return RunCheck(text, kFloatTable, '.');
}

extern "C" int UTL_CALL UtlLocaleIsValidFloat(const char *text)
{
    if (text == nullptr)
        return 0;
    std::optional<char> separator = platform::DecimalSeparator();
    if (!separator)
        return 0;
    const auto first = static_cast<unsigned char>(*separator);
    return RunCheck(text, kFloatTable, first != '\0' ? first : kNoPoint);
}
