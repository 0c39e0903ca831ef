// Prints the shared objects of a GPU stack mapped into a running process, one a line
// (harness/GpuStack.h), for the end-to-end scripts: nothing for a process without any.
//   gpustack <pid>
#include <cstdio>
#include <string>

#include "harness/GpuStack.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <pid>\n", argv[0]);
        return 2;
    }
    for (const std::string& path : e2e::GpuStackObjects(std::stoi(argv[1]))) {
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
