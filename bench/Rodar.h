#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace bench {

/// Google Benchmark over the arguments the program did not take itself: registers the
/// measures, runs them and ends. False when an argument is unknown (said already).
inline bool rodar(std::vector<char*>& argumentos, const std::function<void()>& registrar) {
    int n = int(argumentos.size());
    benchmark::Initialize(&n, argumentos.data());
    if (benchmark::ReportUnrecognizedArguments(n, argumentos.data()))
        return false;
    registrar();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

} // namespace bench
