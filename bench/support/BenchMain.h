#pragma once
// The body of a benchmark program's main(): Qt's application object, then the benchmarks named
// on the command line. Returns the exit code (1 for arguments it does not know).
int vxRunBenchmarks(int argc, char **argv);
