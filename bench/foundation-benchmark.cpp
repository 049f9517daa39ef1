#include "foundation/calendar.h"
#include "foundation/json-coding.h"

#include <benchmark/benchmark.h>

using namespace quorvane;

namespace {

// The monitoring tick asks for the start of the day once a second; this keeps an eye on its cost.
void startOfDayInZone(benchmark::State &state)
{
    const Calendar berlin{QTimeZone("Europe/Berlin")};
    Date date{725760000.0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(berlin.startOfDay(date));
        date = date.addingSeconds(1.0);
    }
}
BENCHMARK(startOfDayInZone);

void dateJsonRoundTrip(benchmark::State &state)
{
    Json document = Json::array();
    for (int index = 0; index < 1000; ++index)
        document.push_back(Date{725760000.0 + index * 0.37});
    const std::string text = dumpJson(document);
    for (auto _ : state) {
        const auto dates = decodeValue<QList<Date>>(parseJson(text));
        benchmark::DoNotOptimize(dates);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(dateJsonRoundTrip);

} // namespace
