#pragma once
// The smoke run: scripts/test runs every benchmark program once with VELMORAN_BENCH_HUMO set
// (bench/humo), so that a benchmark that no longer compiles, throws, crashes or skips with an
// error fails the test run. A benchmark with a fixed number of iterations asks Veces() for it:
// one in the smoke run, its own count otherwise. The fixtures stay the benchmark's own.
#include <benchmark/benchmark.h>

#include <cstdlib>

inline bool EnHumo() { return std::getenv("VELMORAN_BENCH_HUMO") != nullptr; }

inline benchmark::IterationCount Veces(benchmark::IterationCount n) { return EnHumo() ? 1 : n; }
