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

void DirectoryLookups(Random &random, int count)
{
    // A small tree of the printer's own: d, d/e, and the files f and d/g.
    // Drive letters are left out, since the two systems have different ones.
    if (UtlDirectoryCreate("d\\e") != 1)
        Print("UtlDirectoryCreate", "d\\e", "could not make the tree");
    for (const char *name : {"f", "d/g"}) {
        std::FILE *file = std::fopen(name, "wb");
        if (file != nullptr)
            std::fclose(file);
    }
    // Names joined by runs of either separator, after an optional "." or
    // "..". Left out, as the two systems differ there by nature: a trailing
    // separator (the Windows runtime's _stat refuses it), names ending in a
    // dot or a space (Windows drops those), ".." after a name (Windows
    // resolves it by the text, Linux by what is on disk), drive letters.
    static const char *const starts[] = {"", "", "/", "\\", "./", ".\\", "../"};
    static const char *const components[] = {"d", "e", "f", "g", "x"};
    static const char *const separators[] = {"/", "\\", "//", "\\/"};
    for (int i = 0; i < count; ++i) {
        std::string path = starts[random.Below(7)];
        for (std::uint32_t n = 1 + random.Below(4); n > 0; --n) {
            path += components[random.Below(5)];
            if (n > 1)
                path += separators[random.Below(4)];
        }
        Print("UtlDirectoryExists", Escaped(path), Number(UtlDirectoryExists(path.c_str())));
        Print("UtlDriveExists", Escaped(path), Number(UtlDriveExists(path.c_str())));
    }
    Print("UtlDriveExists", "NULL", Number(UtlDriveExists(nullptr)));
    // The volume of the current directory allows long names on both; paths
    // that name no root get no figure.
    for (const char *path : {".", "", "d", "d\\e", "\\\\srv", "\\\\srv\\", "0:\\x"})
        Print("UtlLongFilenameSupported", Escaped(path), Number(UtlLongFilenameSupported(path)));
    for (const char *path : {"\\\\srv", "\\\\srv\\", "0:\\x", "0:"})
        Print("UtlGetDiskFreeSpace", Escaped(path), Number(UtlGetDiskFreeSpace(path)));
}

}  // namespace answers
