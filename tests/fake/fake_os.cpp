/*
 * Stands in for the platform layer: each service calls the matching function in the shared
 * fake::os, or gives a fixed answer if the test has set none. The check for an unset function
 * comes first because calling an empty std::function throws. A test calls Reset(), installs its
 * lambdas and then calls the library, which reaches them through these definitions.
 */
#include "fake_os.h"

namespace fake {

Os os;

void Reset()
{
    // Assigning a new Os drops the installed lambdas, which often hold references to a finished
    // test's local variables.
    os = Os{};
}

}  // namespace fake

namespace platform {

bool IsLeadByte(unsigned char byte)
{
    return fake::os.IsLeadByte ? fake::os.IsLeadByte(byte) : false;
}

bool EntryExists(const char *path)
{
    return fake::os.EntryExists ? fake::os.EntryExists(path) : false;
}

bool IsDirectory(const char *path)
{
    return fake::os.IsDirectory ? fake::os.IsDirectory(path) : false;
}

bool MakeDirectory(const char *path)
{
    return fake::os.MakeDirectory ? fake::os.MakeDirectory(path) : false;
}

bool DriveHasCurrentDirectory(int drive)
{
    return fake::os.DriveHasCurrentDirectory ? fake::os.DriveHasCurrentDirectory(drive) : false;
}

bool OpenFileReader(const char *path, FileReader &reader)
{
    return fake::os.OpenFileReader ? fake::os.OpenFileReader(path, reader) : false;
}

int ReadFileBlock(FileReader &reader, unsigned char *buffer, unsigned int size)
{
    // The default is -1, a read error, because 0 would mean the end of the file and make an unset
    // reader look like an empty file.
    return fake::os.ReadFileBlock ? fake::os.ReadFileBlock(reader, buffer, size) : -1;
}

bool CloseFileReader(FileReader &reader)
{
    return fake::os.CloseFileReader ? fake::os.CloseFileReader(reader) : false;
}

int SetDefaultFileMode(int mode)
{
    return fake::os.SetDefaultFileMode ? fake::os.SetDefaultFileMode(mode) : -1;
}

bool CopyFileReplacing(const char *existingPath, const char *newPath)
{
    return fake::os.CopyFileReplacing ? fake::os.CopyFileReplacing(existingPath, newPath) : false;
}

std::optional<std::uint64_t> VolumeFreeBytes(const char *path, const char *root)
{
    // An empty optional means no figure, which stays distinct from a volume with 0 bytes free.
    return fake::os.VolumeFreeBytes ? fake::os.VolumeFreeBytes(path, root) : std::nullopt;
}

std::optional<unsigned int> LongestNameComponent(const char *path, const char *root)
{
    return fake::os.LongestNameComponent ? fake::os.LongestNameComponent(path, root)
                                         : std::nullopt;
}

std::optional<char> DecimalSeparator()
{
    return fake::os.DecimalSeparator ? fake::os.DecimalSeparator() : std::nullopt;
}

std::optional<CalendarTime> LocalCalendarTime(std::int32_t time)
{
    return fake::os.LocalCalendarTime ? fake::os.LocalCalendarTime(time) : std::nullopt;
}

VectorFeatures UsableVectorFeatures()
{
    return fake::os.UsableVectorFeatures ? fake::os.UsableVectorFeatures() : VectorFeatures{};
}

}  // namespace platform
