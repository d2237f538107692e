#include "platform/ProcessEnd.h"

#include <cstdio>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VELMORA_LEAK_CHECK_AT_END 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VELMORA_LEAK_CHECK_AT_END 1
#endif

#ifdef VELMORA_LEAK_CHECK_AT_END
#include <sanitizer/lsan_interface.h>
#endif

void EndProcess(int code)
{
    std::fflush(nullptr);
#ifdef VELMORA_LEAK_CHECK_AT_END
    // the leak check the sanitizer runs at a normal exit, which _exit skips
    __lsan_do_leak_check();
#endif
    _exit(code);
}
