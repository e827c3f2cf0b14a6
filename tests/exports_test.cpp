// The built library as a program loads it: every export of the table is
// found by name, and on Windows by its ordinal too, at the same address.
#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

struct Export {
    const char *name;
    int ordinal;
};

// The included table must hold brace initialisers in the field order name, then ordinal, because
// they fill this array directly.
const Export kExports[] = {
#include "export_table.inc"
};

#ifdef _WIN32
using Library = HMODULE;
Library Open() { return LoadLibraryA(MORVEX_LIBRARY_FILE); }
void *ByName(Library lib, const char *name) { return (void *)GetProcAddress(lib, name); }
void Close(Library lib) { FreeLibrary(lib); }
#else
using Library = void *;
// RTLD_NOW resolves the library's undefined symbols during the load, so a missing dependency fails
// here and not at some later call.
Library Open() { return dlopen(MORVEX_LIBRARY_SONAME, RTLD_NOW | RTLD_LOCAL); }
void *ByName(Library lib, const char *name) { return dlsym(lib, name); }
void Close(Library lib) { dlclose(lib); }
#endif

TEST(Exports, EveryExportIsFoundByName)
{
    Library lib = Open();
    // ASSERT leaves the test at once, so a failed load reaches neither the lookups nor Close with
    // a null handle.
    ASSERT_NE(lib, nullptr) << MORVEX_LIBRARY_SONAME;
    for (const Export &e : kExports)
        EXPECT_NE(ByName(lib, e.name), nullptr) << e.name;
    Close(lib);
}

#ifdef _WIN32
TEST(Exports, OrdinalAndNameGiveTheSameAddress)
{
    HMODULE lib = LoadLibraryA(MORVEX_LIBRARY_FILE);
    ASSERT_NE(lib, nullptr);
    for (const Export &e : kExports) {
        FARPROC byName = GetProcAddress(lib, e.name);
        // MAKEINTRESOURCEA puts the number in the low word of the pointer, which is how
        // GetProcAddress tells an ordinal from a name.
        FARPROC byOrdinal = GetProcAddress(lib, MAKEINTRESOURCEA(e.ordinal));
        EXPECT_NE(byName, nullptr) << e.name;
        EXPECT_EQ(byName, byOrdinal) << e.name << " @" << e.ordinal;
    }
    // Ordinals 1 and 2 must stay unassigned, so looking them up has to give null.
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCEA(2)), nullptr);
    FreeLibrary(lib);
}

TEST(Exports, LoadAndUnloadWithoutACallSucceed)
{
    for (int i = 0; i < 3; ++i) {
        HMODULE lib = LoadLibraryA(MORVEX_LIBRARY_FILE);
        ASSERT_NE(lib, nullptr);
        EXPECT_TRUE(FreeLibrary(lib));
    }
}
#endif

}  // namespace
