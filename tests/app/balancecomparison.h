#pragma once
// The balance comparison over periods the runs paid and closed, as the tests read it: the marked
// rows of a side, and the checks every clean comparison passes (each column's net is its gross less
// its deductions; run again, the same figures to the cent).
#include "repairs/balancecompare.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>

namespace qvtest {

struct BalanceComparisonChecks {
    // The labels of the rows marked on `side`, joined by commas.
    static QString markedRows(const qv::BalanceComparison& r, int side)
    {
        QStringList out;
        for (int row = 0; row < qv::BrRowCount; ++row)
            if (r.marks[size_t(side)][size_t(row)])
                out << qv::balanceRowLabel(qv::BalanceRow(row));
        return out.join(QLatin1Char(','));
    }
    static long long centsOf(double v) { return std::llround(v * 100); }
    // The net of every column is its gross less its deductions.
    static void expectNetsAreGrossLessDeductions(const qv::BalanceComparison& r)
    {
        for (int col = 0; col < qv::BcColumnCount; ++col)
            EXPECT_EQ(centsOf(double(r.cells[size_t(col)][qv::BrNet])),
                      centsOf(double(r.cells[size_t(col)][qv::BrGross] - r.cells[size_t(col)][qv::BrTotDedns])))
                << "column " << col;
    }
    // Two comparisons of the same stores hold the same figures.
    static void expectSameFigures(const qv::BalanceComparison& again, const qv::BalanceComparison& r)
    {
        for (int col = 0; col < qv::BcColumnCount; ++col)
            for (int row = 0; row < qv::BrRowCount; ++row)
                EXPECT_EQ(centsOf(double(again.cells[size_t(col)][size_t(row)])), centsOf(double(r.cells[size_t(col)][size_t(row)])))
                    << qv::balanceRowLabel(qv::BalanceRow(row)).toStdString() << " column " << col;
    }
};

} // namespace qvtest
