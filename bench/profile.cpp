// Reading a settings file of 300 keys one key at a time, as the settings
// loader does, through the profile-string layer.
#include "platform/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kSections = 15;
constexpr int kKeysPerSection = 20;

struct SettingsFile {
    QTemporaryDir dir;
    QString path;
    std::vector<std::pair<QString, QString>> keys;

    SettingsFile()
    {
        path = dir.filePath("redov.ini");
        QByteArray text;
        for (int s = 0; s < kSections; ++s) {
            const QString section = QString("Secao%1").arg(s);
            text += "[" + section.toLatin1() + "]\r\n";
            for (int k = 0; k < kKeysPerSection; ++k) {
                const QString key = QString("Chave%1_%2").arg(s).arg(k);
                text += key.toLatin1() + "=Valor de exemplo n\xBA " + QByteArray::number(k) + "\r\n";
                keys.emplace_back(section, key);
            }
            text += "\r\n";
        }
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
};

void ReadAllKeys(benchmark::State& state, SettingsFile& file)
{
    for (auto _ : state)
        for (const auto& [section, key] : file.keys)
            benchmark::DoNotOptimize(GetPrivateProfileString(section, key, "", 256, file.path));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(file.keys.size()));
}

// The usual case: the file has not changed for a while, so each call checks
// its size, times and identity only.
void BM_Read300KeysSettledFile(benchmark::State& state)
{
    SettingsFile file;
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    ReadAllKeys(state, file);
}
BENCHMARK(BM_Read300KeysSettledFile)->Unit(benchmark::kMicrosecond);

// A file written within the last seconds: each call also compares its bytes,
// since file times cannot tell two changes within one clock tick apart.
void BM_Read300KeysFreshFile(benchmark::State& state)
{
    SettingsFile file;
    ReadAllKeys(state, file);
}
BENCHMARK(BM_Read300KeysFreshFile)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// Saving: 300 keys written one by one, then one flush.
void BM_Write300KeysAndFlush(benchmark::State& state)
{
    SettingsFile file;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const auto& [section, key] : file.keys)
            WritePrivateProfileString(section, key, QString::number(round), file.path);
        FlushPrivateProfile(file.path);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(file.keys.size()));
}
BENCHMARK(BM_Write300KeysAndFlush)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
