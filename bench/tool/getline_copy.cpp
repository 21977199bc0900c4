// The floor the real6 tool is measured against: a getline and fwrite loop that copies
// each line of standard input to standard output.
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>

int main() {
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, stdin)) >= 0) std::fwrite(line, 1, static_cast<std::size_t>(length), stdout);
    std::free(line);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
