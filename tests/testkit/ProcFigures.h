// Benchmarks: what /proc tells of the machine and of a process, in the figures the
// benchmarks print.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// The machine's load average over the last minute.
inline double LoadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// The resident memory of the process `pid` (VmRSS) in KiB; -1 when it cannot be read.
inline long ResidentKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace bench
