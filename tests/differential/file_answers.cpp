// Exports that read files: the printer writes each file itself, in the
// directory it runs in, from the same seed on both builds.
#include <cstdio>

#include "answers.h"
#include "morvex.h"

namespace answers {

void FileChecksums(Random &random, int count)
{
    for (int i = 0; i < count / 25; ++i) {
        // Line ends of both kinds, lone CRs, Ctrl-Z: what the default text
        // mode translates, across block boundaries too.
        const std::uint32_t size = random.Below(4) == 0 ? random.Below(200000) : random.Below(300);
        std::string bytes;
        for (std::uint32_t n = 0; n < size; ++n) {
            const std::uint32_t kind = random.Below(64);
            bytes += kind == 0 ? '\x1A' : kind < 6 ? '\r' : kind < 12 ? '\n' : static_cast<char>(random.Next());
        }
        const std::string name = "answer" + Number(i) + ".bin";
        std::FILE *file = std::fopen(name.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0) {
            Print("UtlFileCRC", name, "could not write the file");
            continue;
        }
        unsigned short checksum = 0x1234;
        const int result = UtlFileCRC(name.c_str(), &checksum);
        Print("UtlFileCRC", name + "|" + Number(size), Number(result) + "|" + Number(checksum));
        std::remove(name.c_str());
    }
    unsigned short untouched = 0x1234;
    Print("UtlFileCRC", "missing.bin", Number(UtlFileCRC("missing.bin", &untouched)) + "|" + Number(untouched));
}

}  // namespace answers
