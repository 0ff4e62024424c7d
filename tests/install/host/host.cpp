// A host program as a host author builds one against the installed library: it includes the
// installed header and links the library (no dlopen), connects with the settings text given as
// its first argument, sets a company and releases the library. Prints "connected" or what the
// library raised.

#include <r14quartos.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: host SETTINGS-TEXT\n");
        return 2;
    }
    try {
        DBSyncXE(0, 0, argv[1]);
        SetEmpresa(1);
        LibExit();
    } catch (const std::exception& e) {
        std::printf("r14quartos: %s\n", e.what());
        LibExit();
        return 1;
    }
    std::printf("connected\n");
    return 0;
}
