/*
 * Maps two adjacent pages, makes the second inaccessible and copies a text so that it ends against
 * that page. Place reuses the one readable page, so each call overwrites the end of the text
 * placed before.
 */
#include "support/page_end.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace support {

PageEnd::PageEnd()
{
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    pageSize_ = info.dwPageSize;
    pages_ = static_cast<char *>(
        VirtualAlloc(nullptr, 2 * pageSize_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old;
    VirtualProtect(pages_ + pageSize_, pageSize_, PAGE_NOACCESS, &old);
#else
    pageSize_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    pages_ = static_cast<char *>(
        mmap(nullptr, 2 * pageSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(pages_ + pageSize_, pageSize_, PROT_NONE);
#endif
}

PageEnd::~PageEnd()
{
#ifdef _WIN32
    VirtualFree(pages_, 0, MEM_RELEASE);
#else
    munmap(pages_, 2 * pageSize_);
#endif
}

char *PageEnd::Place(const std::string &text)
{
    // With pages of 4096 bytes, "abc" starts at offset 4092 and its terminator lands at 4095.
    char *start = pages_ + pageSize_ - text.size() - 1;
    std::memcpy(start, text.c_str(), text.size() + 1);
    return start;
}

}  // namespace support
