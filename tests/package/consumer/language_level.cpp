// Prints the language level this file was compiled for, which must be the consumer's
// own (CMAKE_CXX_STANDARD), not one that the library forced on it.
#include <console/console.h>

#include <cstdio>

int main() {
    std::printf("%ld\n", static_cast<long>(__cplusplus));
    return 0;
}
