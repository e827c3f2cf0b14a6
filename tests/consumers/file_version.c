/* Prints what Windows shows in a file's properties, as the version API
   reads it: the fixed version numbers, the file type, then the texts
   FileVersion, ProductVersion and OriginalFilename, one file a line. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static const char *text(void *info, const char *name)
{
    char path[64];
    char *value = NULL;
    UINT length = 0;

    sprintf(path, "\\StringFileInfo\\040904E4\\%s", name);
    if (!VerQueryValueA(info, path, (void **)&value, &length) || length == 0)
        return "-";
    return value;
}

int main(int argc, char **argv)
{
    int i;

    for (i = 1; i < argc; i++) {
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeA(argv[i], &ignored);
        void *info;
        VS_FIXEDFILEINFO *fixed = NULL;
        UINT length = 0;

        if (size == 0) {
            printf("%s: no version resource\n", argv[i]);
            return 1;
        }
        info = malloc(size);
        if (info == NULL || !GetFileVersionInfoA(argv[i], 0, size, info) ||
            !VerQueryValueA(info, "\\", (void **)&fixed, &length) || length < sizeof *fixed) {
            printf("%s: unreadable version resource\n", argv[i]);
            return 1;
        }
        printf("%lu.%lu.%lu.%lu %s %s %s %s\n",
               fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
               fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF,
               fixed->dwFileType == VFT_DLL ? "dll" : fixed->dwFileType == VFT_APP ? "app" : "other",
               text(info, "FileVersion"), text(info, "ProductVersion"),
               text(info, "OriginalFilename"));
        free(info);
    }
    return 0;
}
