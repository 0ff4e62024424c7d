#include "platform/os/module_path.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <memory>

namespace r14::os {

QByteArray modulePath(const void* address)
{
    // dladdr names the file as the loader was asked for it (perhaps "./libr14quartos.so");
    // realpath makes that absolute and resolves links while the working folder is still the
    // one it was loaded from.
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(info.dli_fname, nullptr), &::free);
    return real ? QByteArray(real.get()) : QByteArray();
}

void keepModuleLoaded(const void* address)
{
    // A reference that no dlclose gives back: RTLD_NODELETE on a module already loaded.
    Dl_info info{};
    if (dladdr(address, &info) != 0 && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

bool releasesAtUnload()
{
    return true;
}

} // namespace r14::os
