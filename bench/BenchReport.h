#pragma once
// What a reporter that prints figures of its own after the table counts: one
// figure a benchmark, the median when the run has repetitions, no failed run.
#include <benchmark/benchmark.h>

inline bool IsFigure(const benchmark::BenchmarkReporter::Run& r) {
    using Run = benchmark::BenchmarkReporter::Run;
    if (r.run_type == Run::RT_Aggregate) return r.aggregate_name == "median";
    return r.repetitions <= 1 && !r.error_occurred;
}
