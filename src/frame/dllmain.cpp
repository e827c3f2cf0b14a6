// Entry point of morvex.dll. The library keeps no per-thread data, so it asks
// not to be told about threads; there is nothing to set up or release.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}
