// Cost of reading the status line (the last line of Times.ini) as the file grows: the
// reader starts at the file's end, so the time stays flat from a kilobyte to 64 GiB.
#include "platform/AnsiText.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Sparse files: only the last line occupies the disk.
void BM_LastLine(benchmark::State& state) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Times.ini")));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(state.range(0)) ||
        !file.seek(file.size()) || file.write("\r\n2026-12-13 03:00 latest status\r\n") < 0) {
        state.SkipWithError("cannot write the status file");
        return;
    }
    file.close();
    for (auto _ : state) {
        const platform::TextLine line = platform::readLastAnsiLine(file.fileName());
        benchmark::DoNotOptimize(line.line.constData());
    }
    state.SetLabel(std::to_string(state.range(0) >> 10) + " KiB");
}
BENCHMARK(BM_LastLine)->Arg(1 << 10)->Arg(1 << 20)->Arg(int64_t(1) << 30)->Arg(int64_t(64) << 30);

} // namespace

BENCHMARK_MAIN();
