// real6_lines COUNT SEED [OPERATION]: COUNT random lines for the real6 tool, of all its
// operations or of one, for its benchmark, its cross-check against an earlier build and
// its long soak.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "operation_lines.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: real6_lines COUNT SEED [OPERATION]\n");
        return 2;
    }
    const unsigned long long count = std::strtoull(argv[1], nullptr, 10);
    real6_bench::operation_lines lines(std::strtoull(argv[2], nullptr, 10));
    const std::string_view only = argc == 4 ? argv[3] : "";
    std::string block;
    for (unsigned long long i = 0; i < count; ++i) {
        block += only.empty() ? lines.line() : lines.line(only);
        if (block.size() >= 1 << 16) {
            if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size()) return 1;
            block.clear();
        }
    }
    return std::fwrite(block.data(), 1, block.size(), stdout) == block.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
