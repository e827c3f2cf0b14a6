// The answer of --version, worded as GNU tools word it, so that help2man and
// scripts that read the first line find the name and the version.

#include "cli.h"
#include "morvex.h"

namespace cli {

void PrintVersion(const char *program)
{
    Print("%s (Morvex) %s\n"
          "Copyright (C) 2026 The Morvex developers.\n"
          "This is free software under the MIT License: you are free to change and\n"
          "redistribute it. There is NO WARRANTY, to the extent permitted by law.\n",
          program, MORVEX_VERSION);
}

}  // namespace cli
