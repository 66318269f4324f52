#pragma once
// The workloads of the script-speed suite, each written once in the script language and once
// in Lua. Both sides do the same work and print the same lines. "@REPS@" stands for the number
// of repetitions the driver chooses so that each side runs long enough to be timed; the
// printed lines never depend on it.
#include <vector>

namespace bench {

struct Workload {
    const char *name;
    const char *what;
    const char *script;    // script language, Windows-1251 once written to its file
    const char *lua;       // Lua 5.4, Windows-1251 bytes once written (the text workload)
    int runsPerRep = 0;    // > 0: the script is one event script, run this many times a repetition
};

const std::vector<Workload> &workloads();

} // namespace bench
