// morvex num: number syntax checks and scaled integers.
#include <cstdio>
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

// Dispatches through two tables of names and functions: one picks the subcommand, the other the
// syntax that check applies. At each step the matched word is dropped, so a function sees only its
// own operands. Counts and ranges are tested before the library is called, and those mistakes are
// usage errors with status 2. A well-formed question with a negative answer gives status 1
// instead.
struct Syntax {
    const char *name;
    // The calling convention is part of the type and must match the library's functions for the
    // table to hold them directly.
    int(UTL_CALL *valid)(const char *text);
};

const Syntax kSyntaxes[] = {
    {"int", UtlIsValidInt},
    {"float", UtlIsValidFloat},
    {"locale", UtlLocaleIsValidFloat},
};

// Needs the syntax and at least one text; the verdict on the texts, and so the status, comes from
// PrintVerdicts.
int Check(const Command &self, int argc, char **argv)
{
    if (argc < 2)
        return UsageError(self, "check takes int, float or locale and one TEXT or more");
    for (const Syntax &syntax : kSyntaxes) {
        if (std::strcmp(argv[0], syntax.name) != 0)
            continue;
        return PrintVerdicts(syntax.valid, argc - 1, argv + 1);
    }
    return UsageError(self, "unknown syntax '%s': int, float or locale expected", argv[0]);
}

// The count of decimals of to-int, to-text and fits: any 32-bit int, since
// the library itself says which counts it takes.
bool ParseDecimals(const Command &self, const char *text, int *decimals, int *status)
{
    long long value = 0;
    // The limits are those of a 32-bit int, so the cast below keeps the value. On failure
    // *decimals is left alone and *status holds what the caller must return.
    if (!ParseInteger(text, -2147483647LL - 1, 2147483647LL, &value)) {
        *status = UsageError(self, "'%s' is no count of decimals", text);
        return false;
    }
    *decimals = (int)value;
    return true;
}

int ToText(const Command &self, int argc, char **argv)
{
    long long value = 0;
    int decimals = 0;
    int status = kOk;
    if (argc != 2)
        return UsageError(self, "to-text takes VALUE and DECIMALS");
    // A negative VALUE is refused here and not wrapped; the upper limit, 2^32 - 1, makes the cast
    // to unsigned int exact.
    if (!ParseInteger(argv[0], 0, 4294967295LL, &value))
        return UsageError(self, "'%s' is no unsigned 32-bit value", argv[0]);
    if (!ParseDecimals(self, argv[1], &decimals, &status))
        return status;
    const char *text = UtlULongToFloatString((unsigned int)value, decimals);
    // The library refuses the count by returning nullptr. That is a failure with status 1, whereas
    // a count that is no integer at all was a usage error.
    if (text == nullptr)
        return Failure(self, "%d decimals are outside 0 to 15", decimals);
    // VALUE 12345 with 2 decimals stands for 123.45.
    Print("%s\n", text);
    return kOk;
}

// Does not judge TEXT: a number is printed and the status is kOk whatever it holds. Scripts that
// need certainty ask fits first.
int ToInt(const Command &self, int argc, char **argv)
{
    int decimals = 0;
    int status = kOk;
    if (argc != 2)
        return UsageError(self, "to-int takes TEXT and DECIMALS");
    if (!ParseDecimals(self, argv[1], &decimals, &status))
        return status;
    // "42949672.96" with 2 decimals scales to 4294967296, which is 2^32 and wraps to 0; fits
    // answers no for it.
    Print("%u\n", UtlFloatStringToULong(argv[0], decimals));
    return kOk;
}

int Fits(const Command &self, int argc, char **argv)
{
    int decimals = 0;
    int status = kOk;
    if (argc != 2)
        return UsageError(self, "fits takes TEXT and DECIMALS");
    if (!ParseDecimals(self, argv[1], &decimals, &status))
        return status;
    // Made a bool once, so that the printed word and the exit status cannot disagree.
    bool fits = UtlIsConvertibleFloatString(argv[0], decimals) != 0;
    Print("%s\n", fits ? "yes" : "no");
    return fits ? kOk : kFalse;
}

// The functions get no OptionValues, since num defines no options of its own.
struct Subcommand {
    const char *name;
    int (*run)(const Command &self, int argc, char **argv);
};

// A new subcommand needs its entry here and its line in the help text below, which is not built
// from this table.
const Subcommand kSubcommands[] = {
    {"check", Check},
    {"to-text", ToText},
    {"to-int", ToInt},
    {"fits", Fits},
};

int Run(const Command &self, int argc, char **argv, const OptionValues &)
{
    if (argc == 0)
        return UsageError(self, "a subcommand expected");
    // Passes on the operands after the subcommand's name, so argc may be 0 there; each function
    // tests it before it reads argv.
    for (const Subcommand &subcommand : kSubcommands)
        if (std::strcmp(argv[0], subcommand.name) == 0)
            return subcommand.run(self, argc - 1, argv + 1);
    return UsageError(self, "unknown subcommand '%s'", argv[0]);
}

}  // namespace

const Command kNumCommand = {
    "num",
    "check number syntax, convert between decimal text and scaled integers",
    "Usage: morvex num check int|float|locale TEXT...\n"
    "       morvex num to-text VALUE DECIMALS\n"
    "       morvex num to-int TEXT DECIMALS\n"
    "       morvex num fits TEXT DECIMALS\n"
    "\n"
    "check prints 'valid TEXT' or 'invalid TEXT' for each TEXT and exits with 1\n"
    "when any is invalid. int: blanks, a sign, digits, blanks. float: a decimal\n"
    "number with '.' as the point and an optional exponent. locale: the same with\n"
    "the decimal separator of the system's locale as the point. A TEXT with a line\n"
    "break is printed escaped, as a checksum line prints a name.\n"
    "\n"
    "A scaled integer is an unsigned 32-bit VALUE holding a number times\n"
    "10^DECIMALS. to-text prints VALUE as decimal text (DECIMALS 0 to 15, else\n"
    "exit status 1). to-int prints the scaled integer of TEXT, cut off after\n"
    "DECIMALS places and wrapped modulo 2^32; a negative DECIMALS takes the\n"
    "text's own count. fits prints yes when TEXT is a valid decimal number whose\n"
    "scaled value fits 32 bits, else no (exit status 1).\n",
    nullptr,
    Run,
};

}  // namespace cli
