// Only for sanitizer builds: Mesa's software GL driver keeps a few compiler tables for
// the life of the process, which LeakSanitizer would report as ours at exit. The driver
// is held mapped (SDL unloads it when the display closes) so those frames can be named,
// and they are suppressed by library name, with the X11 and D-Bus libraries' own that
// SDL's window system brings along.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace brakmoor {

void KeepGlDriverMapped() {
    static void* const driver = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    (void)driver;
}

}  // namespace brakmoor

// LeakSanitizer's guess at where a dynamic thread-local block starts follows glibc 2.19;
// on Debian's 2.36 a block that lands 16 bytes past a page boundary makes it read a
// wrong header, and its exit scan crashes. glibc's own pointers to those blocks lie in
// the static thread-local area, which is scanned anyway, so nothing goes unseen.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\nleak:libgallium\nleak:libdbus-1.so\nleak:libX11.so\n";
}
#else
namespace brakmoor {
void KeepGlDriverMapped() {}
}  // namespace brakmoor
#endif
