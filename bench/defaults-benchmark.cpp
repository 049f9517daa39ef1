#include "defaults/user-defaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

using namespace quorvane;
using namespace Qt::StringLiterals;

namespace {

// The runtime writes its whole snapshot through a confirmed write on every debounced save: one synced transaction
// with a read-back. Every iteration writes other bytes than the one before, as SQLite skips a write of an unchanged
// value and would leave nothing to measure.
void confirmedDataWrite(benchmark::State &state)
{
    const QTemporaryDir directory;
    UserDefaults defaults(u"benchmark"_s, directory.path());
    QByteArray snapshot(static_cast<qsizetype>(state.range(0)), 'x');
    std::uint32_t generation = 0;
    for (auto _ : state) {
        ++generation;
        std::memcpy(snapshot.data(), &generation, sizeof generation);
        defaults.set(u"mac-focus.snapshot.v5"_s, DefaultsValue::data(snapshot));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(confirmedDataWrite)->Arg(4 * 1024)->Arg(256 * 1024);

// Settings reads happen on view updates; each is a keyed lookup plus a decode.
void typedRead(benchmark::State &state)
{
    const QTemporaryDir directory;
    UserDefaults defaults(u"benchmark"_s, directory.path());
    defaults.set(u"quorvane.analytics-diagnostics.enabled"_s, DefaultsValue::boolean(true));
    for (auto _ : state)
        benchmark::DoNotOptimize(defaults.boolean(u"quorvane.analytics-diagnostics.enabled"_s));
}
BENCHMARK(typedRead);

} // namespace
