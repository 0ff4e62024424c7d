#pragma once
// How many times a text is in the memory a process wrote: its heap and anonymous
// mappings, freed blocks included (a freed buffer keeps its bytes until reused). Files mapped
// into the process (the program and its libraries, read-only data) and the stack, which holds
// the process's own arguments and environment, are left out. The needle and the reading are
// kept in a mapping of their own that the count leaves out too, so that they do not count.

#include <cstddef>
#include <cstdint>
#include <cstring>

class OwnMemory
{
public:
    OwnMemory();
    ~OwnMemory();
    OwnMemory(const OwnMemory&) = delete;
    OwnMemory& operator=(const OwnMemory&) = delete;

    // The Latin-1 text's copies as bytes (Latin-1 and UTF-8 alike for ASCII) and as UTF-16.
    std::size_t bytesCopies(const char* text);
    std::size_t utf16Copies(const char* text);

private:
    std::size_t count(std::size_t needleSize);
    std::size_t countIn(int mem, std::uintptr_t start, std::uintptr_t end, std::size_t needleSize);

    unsigned char* m_scratch = nullptr;
};
