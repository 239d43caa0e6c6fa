// The grid with a listing of a million rows of ten columns: fill, sort, scroll, memory.
// Run from a Release build: build/grid_bench (offscreen unless QT_QPA_PLATFORM says otherwise).

#include "loja_bench.h"
#include "platform/grid.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <numeric>
#include <random>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kCols = 10;

// One row of a product listing, as a window builds it from a query: code, description,
// supplier, group, tax situation, cost, price, promotion, stock, last purchase.
QStringList listingRow(int r, std::mt19937& rng) {
    static const QStringList words = {"ARROZ",    "FEIJÃO",  "AÇÚCAR", "CAFÉ", "LEITE", "ÓLEO",
                                      "MILHO",    "SABÃO",   "TIPO 1", "500G", "1KG",   "5KG",
                                      "INTEGRAL", "PREMIUM", "LIGHT",  "ZERO", "CX 12", "PCT"};
    static const QStringList suppliers = {"DISTRIBUIDORA SUL", "ATACADO CENTRAL", "COOP. ALIANÇA",
                                          "MERCANTIL NORTE"};
    static const QStringList groups = {"MERCEARIA", "LATICÍNIOS", "LIMPEZA", "BEBIDAS", "PADARIA"};
    auto pick = [&](const QStringList& l) { return l.at(int(rng() % unsigned(l.size()))); };
    const int cost = int(rng() % 100000);
    return {QString::number(7890000000000LL + r),
            pick(words) + u' ' + pick(words) + u' ' + pick(words),
            pick(suppliers),
            pick(groups),
            QString::number(1 + rng() % 12),
            QString::number(cost / 100.0, 'f', 2),
            QString::number(cost * 1.3 / 100.0, 'f', 2),
            QStringLiteral("0.00"),
            QString::number(double(rng() % 5000000) / 1000.0, 'f', 3),
            QStringLiteral("%1/%2/2024")
                .arg(1 + rng() % 28, 2, 10, QChar(u'0'))
                .arg(1 + rng() % 12, 2, 10, QChar(u'0'))};
}

std::unique_ptr<kv::Grid> listing;

enum class Fill { ByRows, CellByCell, Appending };

void makeListing(Fill how) {
    std::mt19937 rng(42);
    listing = std::make_unique<kv::Grid>();
    listing->setMaxCols(kCols);
    if (how != Fill::Appending) listing->setMaxRows(kRows);
    for (int r = 1; r <= kRows; ++r) {
        const QStringList texts = listingRow(r, rng);
        switch (how) {
        case Fill::ByRows:
            listing->setRowTexts(r, texts);
            break;
        case Fill::CellByCell:
            for (int c = 1; c <= kCols; ++c)
                listing->setText(r, c, texts.at(c - 1));
            break;
        case Fill::Appending:
            listing->appendRow(texts);
            break;
        }
    }
    QCoreApplication::processEvents();
}

// The benchmarks after the fill work on its listing; run alone, they make their own.
kv::Grid& theListing() {
    if (!listing) makeListing(Fill::ByRows);
    return *listing;
}

// grid_MiB is the heap the filled grid holds; rss_MiB what the process's resident size grew by.
void fillListing(benchmark::State& state, Fill how) {
    for (auto _ : state) {
        state.PauseTiming();
        listing.reset();
        malloc_trim(0);
        const double heap = heapMiB();
        const double rss = statusMiB("VmRSS:");
        state.ResumeTiming();
        makeListing(how);
        state.PauseTiming();
        state.counters["grid_MiB"] = heapMiB() - heap;
        state.counters["rss_MiB"] = statusMiB("VmRSS:") - rss;
        state.ResumeTiming();
    }
}

// What building the texts alone costs, to tell it from the grid's share of the fill.
void BM_BuildTextsOnly(benchmark::State& state) {
    for (auto _ : state) {
        std::mt19937 rng(42);
        for (int r = 1; r <= kRows; ++r)
            benchmark::DoNotOptimize(listingRow(r, rng));
    }
}
BENCHMARK(BM_BuildTextsOnly)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillByRows(benchmark::State& state) {
    fillListing(state, Fill::ByRows);
}
BENCHMARK(BM_FillByRows)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillCellByCell(benchmark::State& state) {
    fillListing(state, Fill::CellByCell);
}
BENCHMARK(BM_FillCellByCell)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FillAppending(benchmark::State& state) {
    fillListing(state, Fill::Appending);
}
BENCHMARK(BM_FillAppending)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sorts the shuffled listing by one column, as a heading click does.
void sortBy(benchmark::State& state, int col) {
    kv::Grid& grid = theListing();
    std::mt19937 rng(7);
    std::vector<int> order(kRows);
    for (auto _ : state) {
        state.PauseTiming();
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), rng);
        grid.reorderRows(1, order);
        state.ResumeTiming();
        grid.sortByColumn(col);
    }
    state.counters["peak_MiB"] = statusMiB("VmHWM:");
}

void BM_SortByDescription(benchmark::State& state) {
    sortBy(state, 2);
}
BENCHMARK(BM_SortByDescription)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SortByPrice(benchmark::State& state) {
    sortBy(state, 7);
}
BENCHMARK(BM_SortByPrice)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SortByDate(benchmark::State& state) {
    sortBy(state, 10);
}
BENCHMARK(BM_SortByDate)->Iterations(3)->Unit(benchmark::kMillisecond);

// Makes row 900,000 the active cell of the shown grid and paints it, then goes back to row 1.
void BM_ScrollToRow(benchmark::State& state) {
    kv::Grid& grid = theListing();
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();
    int target = 900'000;
    for (auto _ : state) {
        grid.setActiveCell(target, 2);
        grid.viewport()->repaint();
        benchmark::DoNotOptimize(grid.currentRow());
        target = target == 1 ? 900'000 : 1;
    }
}
BENCHMARK(BM_ScrollToRow)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return kv::bench::rodarBenchmarks(
        argc, argv,
        [] {
            listing.reset();
            std::printf("peak memory of the run (VmHWM): %.0f MiB\n", statusMiB("VmHWM:"));
        },
        kv::bench::AplicacaoBench::Janelas);
}
