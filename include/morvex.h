/*
 * morvex.h - the Morvex utility library.
 *
 * 27 functions for programs that work with 8-bit (ANSI) text: name checks,
 * UNC and drive paths, directory trees, file copy, volume queries, the
 * CRC-16 of a file, number syntax and fixed-point text, an option parser,
 * block strings, trimming, security mask letters and time conversion.
 *
 * On 32-bit Windows every function uses the standard calling convention
 * (stdcall) and is exported from morvex.dll under its plain name.
 * docs/reference.md describes each function in full.
 */
#ifndef MORVEX_H
#define MORVEX_H

/*
 * The version of this header and of the library it comes with: a program
 * can test the numbers with #if, and print the text.
 */
#define MORVEX_VERSION_MAJOR 1
#define MORVEX_VERSION_MINOR 0
#define MORVEX_VERSION_PATCH 0
#define MORVEX_VERSION "1.0.0"

#if defined(_WIN32)
#  define UTL_CALL __stdcall
#else
#  define UTL_CALL
#endif

/* A status of UtlParseOptions: 0 is success, the top bit marks a failure. */
#if defined(_WIN32)
typedef long UTL_HRESULT;
#else
typedef int UTL_HRESULT;
#endif

#define UTL_S_OK                   ((UTL_HRESULT)0)
#define UTL_E_POINTER              ((UTL_HRESULT)0x80004003UL)
#define UTL_E_OPTION_VALUE_MISSING ((UTL_HRESULT)0x80043000UL)
#define UTL_E_OPTION_REJECTED      ((UTL_HRESULT)0x80043002UL)

/*
 * The broken-down time that UtlConvertToSystemTime fills. On Windows it is
 * the platform's own SYSTEMTIME (include <windows.h> to use its fields).
 */
#if defined(_WIN32)
/* NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the platform's own tag */
typedef struct _SYSTEMTIME UTL_SYSTEMTIME;
#else
typedef struct UTL_SYSTEMTIME {
    unsigned short wYear;
    unsigned short wMonth;
    unsigned short wDayOfWeek;
    unsigned short wDay;
    unsigned short wHour;
    unsigned short wMinute;
    unsigned short wSecond;
    unsigned short wMilliseconds;
} UTL_SYSTEMTIME;
#endif

/*
 * Called by UtlParseOptions once for every option letter. value is NULL for
 * a flag, an unknown letter or a missing optional value; it points into the
 * caller's command line and is valid only until the callback returns.
 * Return nonzero to go on, 0 to stop the parse with UTL_E_OPTION_REJECTED.
 */
typedef int (UTL_CALL *OptionCallback)(char letter, char *value,
                                       unsigned int userValue);

#ifdef __cplusplus
extern "C" {
#endif

/* Name validation */
int UTL_CALL UtlBaseFilenameValid(const char *name);
int UTL_CALL UtlFilenameValid(const char *path);
int UTL_CALL UtlDirNameValid(const char *path);

/* Drives, directories and files */
int UTL_CALL UtlDriveExists(const char *path);
int UTL_CALL UtlDirectoryExists(const char *path);
int UTL_CALL UtlDirectoryCreate(const char *path);
int UTL_CALL UtlFileCopy(const char *existingPath, const char *newPath);

/* Volumes and checksums */
int UTL_CALL UtlLongFilenameSupported(const char *path);
unsigned int UTL_CALL UtlGetDiskFreeSpace(const char *path);
int UTL_CALL UtlFileCRC(const char *path, unsigned short *checksum);

/*
 * The translation mode in which UtlFileCRC reads the files it opens: text
 * (CR LF read as LF, the first Ctrl-Z ends the data) or binary (the bytes as
 * stored). Text at start on Linux; on Windows the C runtime's default of
 * msvcrt.dll holds until the first call. Returns the mode in force before,
 * or -1 for any other value. docs/reference.md has more.
 */
#define UTL_O_TEXT   0x4000
#define UTL_O_BINARY 0x8000
int UTL_CALL UtlSetDefaultFileMode(int mode);

/* Number syntax and scaled integers */
int UTL_CALL UtlIsValidInt(const char *text);
int UTL_CALL UtlIsValidFloat(const char *text);
int UTL_CALL UtlLocaleIsValidFloat(const char *text);
const char *UTL_CALL UtlULongToFloatString(unsigned int value, int decimals);
unsigned int UTL_CALL UtlFloatStringToULong(const char *text, int decimals);
int UTL_CALL UtlIsConvertibleFloatString(const char *text, int decimals);

/* Option parser */
UTL_HRESULT UTL_CALL UtlParseOptions(char *commandLine, const char *optionSpec,
                                     OptionCallback callback,
                                     unsigned int userValue);

/* Block strings: a name of up to 32 bytes and data of up to 255, "name|data" */
void UTL_CALL UtlBuildBlock(const char *name, const char *data, char *block);
void UTL_CALL UtlSplitBlock(const char *block, char *name, char *data);

/* Blanks, padding and quotes */
char *UTL_CALL UtlStripBlanks(char *text);
int UTL_CALL UtlIsBlankStr(const char *text);
char *UTL_CALL UtlPadStr(char *text, unsigned int length, char pad);
void UTL_CALL UtlStripQuotesStr(char *text);

/* Security mask letters */
char UTL_CALL UtlSecMapMaskToChar(unsigned short mask);
unsigned short UTL_CALL UtlSecMapCharToMask(char letter);

/* Calendar time: seconds since 1970-01-01 00:00 UTC to local broken-down time */
int UTL_CALL UtlConvertToSystemTime(int time, UTL_SYSTEMTIME *systemTime);

#ifdef __cplusplus
}
#endif

#endif /* MORVEX_H */
