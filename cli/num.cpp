// morvex num: number syntax checks.
#include <cstdio>
#include <cstring>

#include "cli.h"
#include "morvex.h"

namespace cli {

namespace {

struct Syntax {
    const char *name;
    int(UTL_CALL *valid)(const char *text);
};

const Syntax kSyntaxes[] = {
    {"int", UtlIsValidInt},
    {"float", UtlIsValidFloat},
    {"locale", UtlLocaleIsValidFloat},
};

int Check(const Command &self, int argc, char **argv)
{
    if (argc < 2)
        return UsageError(self, "check takes int, float or locale and one TEXT or more");
    for (const Syntax &syntax : kSyntaxes) {
        if (std::strcmp(argv[0], syntax.name) != 0)
            continue;
        int status = kOk;
        for (int i = 1; i < argc; ++i) {
            bool valid = syntax.valid(argv[i]) != 0;
            std::printf("%s %s\n", valid ? "valid" : "invalid", argv[i]);
            if (!valid)
                status = kFalse;
        }
        return status;
    }
    return UsageError(self, "unknown syntax '%s': int, float or locale expected", argv[0]);
}

int Run(const Command &self, int argc, char **argv)
{
    if (argc == 0)
        return UsageError(self, "a subcommand expected");
    if (std::strcmp(argv[0], "check") == 0)
        return Check(self, argc - 1, argv + 1);
    return UsageError(self, "unknown subcommand '%s'", argv[0]);
}

}  // namespace

const Command kNumCommand = {
    "num",
    "check the syntax of integer and decimal texts",
    "usage: morvex num check int|float|locale TEXT...\n"
    "\n"
    "check prints 'valid TEXT' or 'invalid TEXT' for each TEXT and exits with 1\n"
    "when any is invalid. int: blanks, a sign, digits, blanks. float: a decimal\n"
    "number with '.' as the point and an optional exponent. locale: the same with\n"
    "the decimal separator of the system's locale as the point.\n",
    Run,
};

}  // namespace cli
