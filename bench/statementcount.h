#pragma once
// A count of the statements the engine runs while it lives, for the benches' BENCH_STATEMENTS.
#include "db/database.h"
#include "db/fbdriver.h"

#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace qv {

// Counts the statements run while it lives (every SELECT and write the driver is told of), each
// handed on to the database as before; a null driver counts nothing. print gives the total per
// employee and, with BENCH_STATEMENTS=<n>, the n texts run most often.
struct StatementCount {
    QHash<QByteArray, quint64> texts;
    quint64 total = 0;
    FbDriver* fb = nullptr;
    const char* what;
    const int top = qEnvironmentVariableIntValue("BENCH_STATEMENTS");
    StatementCount(FbDriver* driver, const char* name) : fb(driver), what(name)
    {
        if (fb)
            fb->setExecuteHook([this](const QByteArray& text, bool query) {
                ++total;
                if (top > 0)
                    ++texts[text];
                Database::statementRun(text, query);
            });
    }
    ~StatementCount()
    {
        if (fb)
            fb->setExecuteHook(&Database::statementRun);
    }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;
    void print(int employees) const
    {
        if (!fb)
            return;
        std::printf("statements run by %s: %llu (%.1f per employee)\n", what, (unsigned long long)total,
                    employees > 0 ? double(total) / employees : 0.0);
        std::vector<std::pair<quint64, QByteArray>> byCount;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            byCount.emplace_back(it.value(), it.key());
        std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t k = 0; k < byCount.size() && int(k) < top; ++k)
            std::printf("  %8llu  %s\n", (unsigned long long)byCount[k].first, byCount[k].second.left(200).constData());
    }
};


} // namespace qv
