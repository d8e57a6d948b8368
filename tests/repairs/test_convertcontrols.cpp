// The control totals in the other currency: the stored ZWG columns of ZiG-marked periods, each
// period judged by its own company-total row; the converted pair of a report, which writes
// nothing; the US$ marks of the company-total rows by code and period.
#include "common/companytest.h"

#include "common/convertcontrols.h"
#include "support/fixtures.h"

#include <QSqlQuery>

using qv::ctx;

namespace {

class ConvertControls : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void control(const QString& comp, int period, int seq, double aamt, double damt, const QString& amoney = "Y", const QString& dmoney = "N")
    {
        exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6aamt, c6dcode, c6damt, c6amoney, c6dmoney) "
             "values (?, '999', 2024, ?, ?, ?, ?, ?, ?, ?, ?)",
             {comp, period, seq, seq, aamt, seq + 80, damt, amoney, dmoney});
    }
    double zwl(int period, const char* side = "a", const QString& comp = "ABC")
    {
        return scalar(QStringLiteral("select coalesce(c6%1zwl, -1) from qvcontrol where c6comp = ? and c6period = ?").arg(QLatin1String(side)),
                      {comp, period})
            .toDouble();
    }
};

TEST_F(ConvertControls, StoredZwgColumnsOfZigMarkedPeriodsJudgedByEachPeriodsOwnRow)
{
    struct Period {
        const char* zig;       // the period's ZiG mark
        const char* mode;      // its currency mode
        const char* zigused;   // its company-total row's c7zigused ("" none)
        bool converted;        // with localconvert "N"
        bool convertedLocal;   // with localconvert "Y"
    };
    const std::vector<Period> periods = {
        {"Y", "N", "N", true, true},    // 1
        {"Y", "A", "N", false, false},  // 2: paid in US$ only
        {"N", "N", "N", false, false},  // 3: not ZiG-marked
        {"X", "N", "N", false, false},  // 4: no company-total row was read
        {"Y", "E", "Y", false, true},   // 5: conversion used: only with localconvert
        {"Y", "N", "", true, true},     // 6: a row without the mark counts as "N"
    };
    for (size_t i = 0; i < periods.size(); ++i) {
        const int p = int(i) + 1;
        addTotals(2024, p, "N");
        if (*periods[i].zigused) setTotals(2024, p, "c7zigused = ?", {QString::fromLatin1(periods[i].zigused)});
        control("ABC", p, 1, 2498724.20, 4997448.40);
        control("XYZ", p, 1, 2498724.20, 4997448.40);
        ctx().periodprezig[size_t(p)] = periods[i].zig;
        ctx().periodcurrency[size_t(p)] = periods[i].mode;
    }
    qv::dm().ibquorin.commit();
    ctx().viewyear = 2024;
    ctx().toperiod = 6;
    for (const char* local : {"N", "Y"}) {
        SCOPED_TRACE(local);
        exec("update qvcontrol set c6azwl = null, c6dzwl = null");
        qv::dm().ibquorin.commit();
        // An earlier caller left the mark of a period whose conversion was used.
        ctx().zigused = "Y";
        qv::n576convertcontrols(QString::fromLatin1(local));
        for (size_t i = 0; i < periods.size(); ++i) {
            const bool expect = *local == 'Y' ? periods[i].convertedLocal : periods[i].converted;
            EXPECT_EQ(zwl(int(i) + 1), expect ? 1000.00 : -1) << "period " << i + 1;
            EXPECT_EQ(zwl(int(i) + 1, "d"), expect ? 2000.00 : -1) << "period " << i + 1;
            EXPECT_EQ(zwl(int(i) + 1, "a", "XYZ"), -1);
        }
    }
}

TEST_F(ConvertControls, TheReportsConvertedPairPerModeWritesNothing)
{
    control("ABC", 3, 1, 1000.005, 250);
    control("ABC", 3, 2, 333.33, 0.01);
    exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt, c6damt) values ('ABC', '010', 2024, 3, 1, 50, 75)");
    control("XYZ", 3, 1, 7, 7);
    qv::dm().ibquorin.commit();
    const QString before = scalar("select list(c6aamt || '/' || c6damt || '/' || coalesce(c6azwl, '') || '/' || "
                                  "coalesce(c6convertedaamt, '') || '/' || coalesce(c6converteddamt, ''), ';') from qvcontrol").toString();
    struct Case {
        const char* mode;
        double rate;
        bool converted;
        double a1, d1, a2, d2;
    };
    const std::vector<Case> cases = {
        {"N", 1, true, 1000.00, 250.00, 333.33, 0.01},      // divided by 1: to the cent
        {"N", 25, true, 40.00, 10.00, 13.33, 0.00},
        {"A", 1, true, 1000.00, 250.00, 333.33, 0.01},
        {"A", 25, true, 25000.12, 6250.00, 8333.25, 0.25},   // 25,000.125: an exact half cent goes down
        {"E", 25, true, 1000.005, 250.00, 333.33, 0.01},    // both currencies: as stored
        {"E", 0, true, 1000.005, 250.00, 333.33, 0.01},
        {"N", 0, false, 0, 0, 0, 0},                          // no rate: no figure, not the amount
        {"A", 0, false, 0, 0, 0, 0},                          // no rate: no figure, not 0 x the amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.rate));
        const auto rows = qv::w01convertcontrols(2024, 3, "999", c.mode, c.rate);
        ASSERT_EQ(rows.size(), 2u);
        for (const auto& r : rows) EXPECT_EQ(r.converted, c.converted);
        EXPECT_NEAR(double(rows[0].convertedaamt), c.a1, 1e-9);
        EXPECT_NEAR(double(rows[0].converteddamt), c.d1, 1e-9);
        EXPECT_NEAR(double(rows[1].convertedaamt), c.a2, 1e-9);
        EXPECT_NEAR(double(rows[1].converteddamt), c.d2, 1e-9);
    }
    // Every pay point of the company's period, in pay-point order; XYZ's row is not among them.
    const auto all = qv::w01convertcontrols(2024, 3, QString(), "N", 25);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].ppt, "010");
    EXPECT_NEAR(double(all[0].convertedaamt), 2.00, 1e-9);
    EXPECT_NEAR(double(all[0].converteddamt), 3.00, 1e-9);
    EXPECT_EQ(all[1].ppt, "999");
    EXPECT_EQ(all[2].seq, 2);
    EXPECT_EQ(scalar("select list(c6aamt || '/' || c6damt || '/' || coalesce(c6azwl, '') || '/' || "
                     "coalesce(c6convertedaamt, '') || '/' || coalesce(c6converteddamt, ''), ';') from qvcontrol").toString(),
              before);
}

TEST_F(ConvertControls, UsdFlagsOfTwoCodesByThreePeriods)
{
    control("ABC", 1, 5, 1, 1, "Y", "N");
    control("ABC", 2, 5, 1, 1, "N", "Y");
    control("ABC", 3, 9, 1, 1, "Y", "Y");
    control("XYZ", 2, 9, 1, 1, "Y", "Y");
    qv::dm().ibquorin.commit();
    ctx().viewyear = 2024;
    ctx().fromperiod = 1;
    ctx().toperiod = 3;
    const qv::UsdFlags f = qv::n428rdusdflags();
    auto row = [](const std::vector<std::array<QString, 201>>& t, int code) {
        QStringList out;
        for (int p = 0; p <= 4; ++p) out << (t[size_t(code)][size_t(p)].isEmpty() ? QStringLiteral("-") : t[size_t(code)][size_t(p)]);
        return out.join(',');
    };
    // Periods 0 and 4 are outside the range; a period without the code's row is empty.
    EXPECT_EQ(row(f.allow, 5), "N,Y,N,-,N");
    EXPECT_EQ(row(f.dedn, 5), "N,N,Y,-,N");
    EXPECT_EQ(row(f.allow, 9), "N,-,-,Y,N");
    EXPECT_EQ(row(f.dedn, 9), "N,-,-,Y,N");
    EXPECT_EQ(row(f.allow, 401), "N,N,N,N,N");
}

} // namespace
