/*
 * Maps symbol codes to consecutive picture indexes and back. The code ranges in kRuns are expanded
 * at compile time into kCodes, and a code's place there is also the number in its picture's
 * resource name, so reordering or inserting a run shifts the pictures of the codes behind it.
 */
#include "objects/GarminSymbols.h"

#include <QString>
#include <array>
#include <vector>

namespace {

// Both ends belong to the run, so {8282, 8282} is one code.
struct Run {
    int first;
    int last;
};

constexpr Run kRuns[] = {{0, 19},       {21, 37},      {150, 167},   {169, 179},   {8195, 8200},
                         {8203, 8221},  {8226, 8227},  {8233, 8246}, {8255, 8276}, {8282, 8282},
                         {16384, 16384}, {16388, 16395}, {16402, 16402}};

constexpr int CountRuns()
{
    int n = 0;
    // The first run holds 19 - 0 + 1 = 20 codes, which puts code 21 at index 20.
    for (const Run& r : kRuns)
        n += r.last - r.first + 1;
    return n;
}

constexpr int kCount = CountRuns();
static_assert(kCount == 140);

constexpr std::array<int, kCount> MakeTable()
{
    std::array<int, kCount> table{};
    int i = 0;
    for (const Run& r : kRuns)
        for (int code = r.first; code <= r.last; ++code)
            table[i++] = code;
    return table;
}

constexpr std::array<int, kCount> kCodes = MakeTable();

// Loaded on the first request and kept until the program ends, so references into the list stay
// valid.
const std::vector<QImage>& Pictures()
{
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> list;
        list.reserve(kCount);
        for (int i = 0; i < kCount; ++i)
            list.push_back(QImage(QStringLiteral(":/garmin/%1.png").arg(i, 3, 10, QLatin1Char('0'))));
        return list;
    }();
    return pictures;
}

} // namespace

int GarminSymbolCount()
{
    return kCount;
}

int GarminSymbolIndex(int code)
{
    for (int i = 0; i < kCount; ++i)
        if (kCodes[i] == code)
            return i;
    return -1;
}

int GarminSymbolCode(int index)
{
    return index >= 0 && index < kCount ? kCodes[index] : -1;
}

const QImage& GarminSymbolPicture(int index)
{
    // Static because the function returns a reference, which must outlive the call.
    static const QImage none;
    return index >= 0 && index < kCount ? Pictures()[index] : none;
}
