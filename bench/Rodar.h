#pragma once

#include "core/ProgramFolder.h"
#include "core/Services.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace tarvio::bench {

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

/// The benchmark's program folder: the one asked for, or else a temporary one that
/// lives as long as what is returned; messages scripted, as the tests have them.
inline std::unique_ptr<QTemporaryDir> prepararPasta(QString& pasta) {
    std::unique_ptr<QTemporaryDir> temporaria;
    if (pasta.isEmpty()) {
        temporaria = std::make_unique<QTemporaryDir>();
        pasta = temporaria->path();
    }
    QDir().mkpath(pasta);
    tarvio::setProgramFolder(pasta);
    tarvio::services::setMessages(std::make_shared<tarvio::ScriptedMessageService>());
    return temporaria;
}

} // namespace tarvio::bench
