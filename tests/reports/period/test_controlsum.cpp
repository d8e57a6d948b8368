// Report 52 over the stored control totals: the summing of one pass by a table of rows, and the
// two runs over a company with two pay points and two periods beside a second company with the
// same keys: "Sum up Control Totals" writes the total lines back (zeros too, in the currency the
// rows are stored in, this company only, the same after a second run, nothing when refused or
// failed, the message only after the commit); "YTD Control Totals" writes the work rows whose
// total lines are the sums of their code lines.
#include "reports/period/controlsum.h"
#include "reports/common/commonrun.h"

#include "common/companytest.h"
#include "platform/dialogs.h"
#include "support/fixtures.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// ---- one pass, by rows ---------------------------------------------------------------------

ControlRow detail(int period, int acode, int dcode)
{
    ControlRow r;
    r.ppt = QStringLiteral("001");
    r.period = period;
    r.hasacode = acode >= 0;
    r.acode = std::max(acode, 0);
    r.hasdcode = dcode >= 0;
    r.dcode = std::max(dcode, 0);
    return r;
}

ControlSummer summer(bool convertPeriod3 = false)
{
    ControlSummer::Rules rules;
    // Period 1 in both currencies, 2 US$ only, 3 local only.
    rules.periodmodes = {QString(), QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("N")};
    rules.allowtypes.assign(408, QStringLiteral("R"));
    rules.allowtypes[7] = QStringLiteral("B");
    if (convertPeriod3)
        rules.convertperiods = {false, false, false, true};
    return ControlSummer(rules);
}

struct Sums {
    long double azwg, ausd, dzwg, dusd, czwg, cusd;
};
void expectLine(const ControlSummer& s, int n, Sums want, const char* what)
{
    const ControlLineSum& l = s.line(n);
    EXPECT_NEAR(double(l.azwg), double(want.azwg), 1e-9) << what << " line " << n;
    EXPECT_NEAR(double(l.ausd), double(want.ausd), 1e-9) << what << " line " << n;
    EXPECT_NEAR(double(l.dzwg), double(want.dzwg), 1e-9) << what << " line " << n;
    EXPECT_NEAR(double(l.dusd), double(want.dusd), 1e-9) << what << " line " << n;
    EXPECT_NEAR(double(l.czwg), double(want.czwg), 1e-9) << what << " line " << n;
    EXPECT_NEAR(double(l.cusd), double(want.cusd), 1e-9) << what << " line " << n;
}

TEST(ControlSummer, SplitAmountsAndTotalLinesByPeriodMode)
{
    // Both currencies: the row's own split amounts.
    ControlSummer s = summer();
    ControlRow r = detail(1, 5, 20);
    r.aamt = 999;   // the combined amounts are not read in a two-currency period
    r.azwg = 100, r.ausd = 10, r.dzwg = 30, r.dusd = 3, r.czwg = 7, r.cusd = 1;
    s.add(r);
    EXPECT_TRUE(s.anyCode());
    expectLine(s, 5, {100, 10, 0, 0, 0, 0}, "allowance");
    expectLine(s, 20, {0, 0, 30, 3, 7, 1}, "deduction");
    expectLine(s, 409, {100, 10, 30, 3, 7, 1}, "totals");
    expectLine(s, 410, {100, 10, 70, 7, 0, 0}, "gross/net");
    expectLine(s, 411, {100, 10, 70, 7, 0, 0}, "gross+ben/net+ben");

    // US$ only: the combined amounts are US$; local only: they are local.
    ControlSummer a = summer();
    ControlRow ra = detail(2, 5, 20);
    ra.aamt = 50, ra.damt = 20, ra.dqty = 4, ra.azwg = 11;
    a.add(ra);
    expectLine(a, 5, {0, 50, 0, 0, 0, 0}, "US$ only");
    expectLine(a, 409, {0, 50, 0, 20, 0, 4}, "US$ only");
    ControlSummer n = summer();
    ControlRow rn = detail(3, 5, 20);
    rn.aamt = 50, rn.damt = 20, rn.dqty = 4, rn.ausd = 11;
    n.add(rn);
    expectLine(n, 409, {50, 0, 20, 0, 4, 0}, "local only");
    expectLine(n, 410, {50, 0, 30, 0, 0, 0}, "local only");
}

TEST(ControlSummer, BenefitsSalaryShortTimeAndMissingCodes)
{
    struct Case {
        const char* what;
        int period, acode, dcode;
        long double aamt, damt;
        int line;
        Sums own;          // the line of the code (or short-time line)
        Sums l409, l410, l411;
        bool anycode;
    } cases[] = {
        // A benefit goes to 408 and 411, not to 409 or 410.
        {"benefit", 3, 7, -1, 40, 0, 408, {40, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {40, 0, 40, 0, 0, 0}, true},
        // The salary (code 0) is no allowance of line 409, but gross pay.
        {"salary", 3, 0, -1, 500, 0, 0, {500, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {500, 0, 500, 0, 0, 0}, {500, 0, 500, 0, 0, 0}, true},
        // Short time: 96 on line 412 in a local period, 413 in a US$-only period; 116 on 413.
        {"96 local", 3, -1, 96, 0, 8, 412, {0, 0, 8, 0, 0, 0}, {0, 0, 8, 0, 0, 0}, {0, 0, -8, 0, 0, 0}, {0, 0, -8, 0, 0, 0}, true},
        {"96 US$", 2, -1, 96, 0, 8, 413, {0, 0, 0, 8, 0, 0}, {0, 0, 0, 8, 0, 0}, {0, 0, 0, -8, 0, 0}, {0, 0, 0, -8, 0, 0}, true},
        {"116", 3, -1, 116, 0, 6, 413, {0, 0, 6, 0, 0, 0}, {0, 0, 6, 0, 0, 0}, {0, 0, -6, 0, 0, 0}, {0, 0, -6, 0, 0, 0}, true},
        // A stored total line (codes 409) is read, never added.
        {"total line", 3, 409, 409, 90, 90, 409, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& k : cases) {
        ControlSummer s = summer();
        ControlRow r = detail(k.period, k.acode, k.dcode);
        r.aamt = k.aamt;
        r.damt = k.damt;
        s.add(r);
        EXPECT_EQ(s.anyCode(), k.anycode) << k.what;
        expectLine(s, k.line, k.own, k.what);
        expectLine(s, 409, k.l409, k.what);
        expectLine(s, 410, k.l410, k.what);
        expectLine(s, 411, k.l411, k.what);
    }
    // A row without a deduction code adds nothing to the deduction side, whatever it holds.
    ControlSummer s = summer();
    ControlRow r = detail(3, 5, -1);
    r.aamt = 10;
    r.damt = 99;
    r.dqty = 99;
    s.add(r);
    expectLine(s, 409, {10, 0, 0, 0, 0, 0}, "no deduction code");
}

TEST(ControlSummer, ZwlPeriodOf2024RestatedButUsdShortTimeKept)
{
    ControlSummer s = summer(true);
    ControlRow r = detail(3, 5, 20);
    r.aamt = 2498.7242L * 4;
    r.damt = 2498.7242L;
    s.add(r);
    ControlRow st = detail(3, -1, 116);
    st.damt = 6;
    s.add(st);
    expectLine(s, 5, {4, 0, 0, 0, 0, 0}, "restated");
    expectLine(s, 20, {0, 0, 1, 0, 0, 0}, "restated");
    expectLine(s, 413, {0, 0, 6, 0, 0, 0}, "116 kept");
}

// ---- the runs over a company ---------------------------------------------------------------

class ControlSumRun : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("999")})
                exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, 'Point')"), {comp, ppt});
        }
        exec(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (5, 7)"));
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 5, 'Housing', 'R')"));
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 7, 'Car Benefit', 'B')"));
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2025;
        c.viewyear = 2025;
        c.c2period = 3;
        c.yearupdates = 2;
        c.p7flag122 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("P");
        c.reportno = 52;
        c.fromperiod = 1;
        c.toperiod = 2;
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("999");
        c.c3zigrate = 1;
        request().menuoption = QStringLiteral("N");
        for (int p : {1, 2})
            addTotals(2025, p, QStringLiteral("N"));
        dm().ibquorin.commit();
    }

    // A detail row: salary on line 1 with deduction 20, housing with deduction 30 on line 2,
    // the benefit on line 3; the stored totals 408 to 412 hold 1 (wrong); times k.
    void addPeriod(const QString& comp, int year, int period, const QString& ppt, double k)
    {
        auto row = [&](int seq, const QVariant& acode, double aamt, const QVariant& dcode, double damt, double dqty) {
            exec(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6aamt, c6dcode, c6damt, "
                                "c6dqty, c6azwl, c6dzwl, c6czwl, c6ausd, c6dusd, c6cusd, c6anum, c6dnum) values (?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, 1, 1, 1, 1, 1, 1, 1, 1)"),
                 {comp, ppt, year, period, seq, acode, aamt * k, dcode, damt * k, dqty * k});
        };
        row(1, 0, 1000, 20, 100, 10);
        row(2, 5, 200, 30, 50, 0);
        row(3, 7, 40, QVariant(), 0, 0);
        for (int n = 408; n <= 412; ++n)
            row(n, n, 1, n, 1, 1);
    }

    struct Stored {
        double azwg, ausd, dzwg, dusd, czwg, cusd;
    };
    Stored stored(const QString& comp, const QString& ppt, int period, int seq)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6azwl, c6ausd, c6dzwl, c6dusd, c6czwl, c6cusd from qvcontrol where "
                                                        "c6comp = ? and c6ppt = ? and c6taxyear = ? and c6period = ? and c6seq = ?"),
                                         {comp, ppt, ctx().viewyear, period, seq});
        EXPECT_TRUE(q.next()) << seq;
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
    }
    QStringList table(const QString& comp)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c6ppt, c6taxyear, c6period, c6seq, c6azwl, c6ausd, c6dzwl, c6dusd, c6czwl, "
                                                        "c6cusd from qvcontrol where c6comp = ? order by 1, 2, 3, 4"),
                                         {comp});
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 10; ++i)
                f << q.value(i).toString();
            out << f.join(QLatin1Char(' '));
        }
        return out;
    }
    bool run() { return runCommonReport(CommonRunBoxes{}); }
};

TEST_F(ControlSumRun, SumUpWritesTheTotalLinesOfThisCompanyOnly)
{
    for (int p : {1, 2})
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("999")}) {
            addPeriod(QStringLiteral("ABC"), 2025, p, ppt, p);
            addPeriod(QStringLiteral("XYZ"), 2025, p, ppt, 10);
        }
    dm().ibquorin.commit();
    const QStringList other = table(QStringLiteral("XYZ"));
    ASSERT_TRUE(run()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts(), QStringList{kControlCorrectionComplete});
    for (int p : {1, 2})
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("999")}) {
            const double k = p;
            const Stored s408 = stored(QStringLiteral("ABC"), ppt, p, 408);
            EXPECT_DOUBLE_EQ(s408.azwg, 40 * k);
            const Stored s409 = stored(QStringLiteral("ABC"), ppt, p, 409);
            EXPECT_DOUBLE_EQ(s409.azwg, 200 * k);   // housing only: the salary and the benefit are not allowances
            EXPECT_DOUBLE_EQ(s409.dzwg, 150 * k);
            EXPECT_DOUBLE_EQ(s409.czwg, 10 * k);
            const Stored s410 = stored(QStringLiteral("ABC"), ppt, p, 410);
            EXPECT_DOUBLE_EQ(s410.azwg, 1200 * k);
            EXPECT_DOUBLE_EQ(s410.dzwg, 1050 * k);
            const Stored s411 = stored(QStringLiteral("ABC"), ppt, p, 411);
            EXPECT_DOUBLE_EQ(s411.azwg, 1240 * k);
            EXPECT_DOUBLE_EQ(s411.dzwg, 1090 * k);
            // A local period: no US$ side; the old 1s are gone.
            EXPECT_DOUBLE_EQ(s410.ausd, 0);
            EXPECT_DOUBLE_EQ(s409.cusd, 0);
            // No short time any more: the stale total becomes 0.
            const Stored s412 = stored(QStringLiteral("ABC"), ppt, p, 412);
            EXPECT_DOUBLE_EQ(s412.dzwg, 0);
            EXPECT_DOUBLE_EQ(s412.czwg, 0);
            // The detail rows are not touched.
            EXPECT_DOUBLE_EQ(stored(QStringLiteral("ABC"), ppt, p, 1).azwg, 1);
        }
    EXPECT_EQ(table(QStringLiteral("XYZ")), other);
    // A second run leaves everything as the first.
    const QStringList once = table(QStringLiteral("ABC"));
    ASSERT_TRUE(run());
    EXPECT_EQ(table(QStringLiteral("ABC")), once);
    EXPECT_DOUBLE_EQ(ctx().c3zigrate, 1);
}

TEST_F(ControlSumRun, ZwlPeriodOf2024KeepsItsStoredCurrencyAndTheRate)
{
    Context& c = ctx();
    c.c2taxyear = c.viewyear = 2024;
    // The period's company-total row with its ZWL marks, beside the control rows of the
    // correction: those carry total lines with wrong figures, which no run leaves, so the period
    // they belong to is made by hand too.
    exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7zigused) values ('ABC', '999', "
                        "2024, 1, 'N', 'N')"));
    addPeriod(QStringLiteral("ABC"), 2024, 1, QStringLiteral("001"), 2498.7242);
    dm().ibquorin.commit();
    c.fromperiod = c.toperiod = 1;
    ASSERT_TRUE(run()) << dialogs->texts().join('|').toStdString();
    // Each total line is the sum of its stored rows, in ZWL as they are stored.
    EXPECT_NEAR(stored(QStringLiteral("ABC"), QStringLiteral("001"), 1, 410).azwg, 1200 * 2498.7242, 1e-6);
    EXPECT_NEAR(stored(QStringLiteral("ABC"), QStringLiteral("001"), 1, 409).dzwg, 150 * 2498.7242, 1e-6);
    EXPECT_DOUBLE_EQ(c.c3zigrate, 1);
}

TEST_F(ControlSumRun, MoreThanTwoHundredPayPointsRefusedBeforeAnyWrite)
{
    addPeriod(QStringLiteral("ABC"), 2025, 1, QStringLiteral("001"), 1);
    for (int k = 3; k <= 200; ++k)
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Point')"), {QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'))});
    dm().ibquorin.commit();
    const QStringList before = table(QStringLiteral("ABC"));
    ASSERT_TRUE(run());   // 200 pay points fit
    EXPECT_NE(table(QStringLiteral("ABC")), before);
    exec(QStringLiteral("update qvcontrol set c6azwl = 1, c6dzwl = 1 where c6comp = 'ABC'"));
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', 'ZZZ', 'Point')"));
    dm().ibquorin.commit();
    const QStringList stale = table(QStringLiteral("ABC"));
    dialogs->clear();
    EXPECT_FALSE(run());
    EXPECT_EQ(table(QStringLiteral("ABC")), stale);
    EXPECT_FALSE(dialogs->saw(kControlCorrectionComplete));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().front().contains(QStringLiteral("201"))) << dialogs->texts().front().toStdString();
}

TEST_F(ControlSumRun, FailurePartWayKeepsNothingAndShowsNoCompletion)
{
    addPeriod(QStringLiteral("ABC"), 2025, 1, QStringLiteral("001"), 1);
    addPeriod(QStringLiteral("ABC"), 2025, 1, QStringLiteral("999"), 1);
    dm().ibquorin.commit();
    exec(QStringLiteral("create exception qvtestboom 'refused'"));
    dm().ibquorin.commit();
    // The company-total pay point comes after "001": its rows are written after 001's.
    exec(QStringLiteral("create trigger qvtestcontrol for qvcontrol before update as begin if (new.c6ppt = '999') then exception "
                        "qvtestboom; end"));
    dm().ibquorin.commit();
    const QStringList before = table(QStringLiteral("ABC"));
    EXPECT_FALSE(run());
    EXPECT_EQ(table(QStringLiteral("ABC")), before);
    EXPECT_FALSE(dialogs->saw(kControlCorrectionComplete));
    EXPECT_FALSE(dialogs->texts().isEmpty());
}

TEST_F(ControlSumRun, YtdRowsTotalLinesAreTheSumsOfTheirCodeLines)
{
    request().menuoption = QStringLiteral("Y");
    for (int p : {1, 2}) {
        addPeriod(QStringLiteral("ABC"), 2025, p, QStringLiteral("001"), p);
        addPeriod(QStringLiteral("ABC"), 2025, p, QStringLiteral("002"), 1);
    }
    exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4amt2) values ('XYZ', '  001', 409, 5)"));
    dm().ibquorin.commit();
    ctx().toppt = QStringLiteral("002");
    QString refusal;
    ASSERT_TRUE(controltotals(refusal));
    auto amt = [&](int seq, const char* col) {
        return scalar(QStringLiteral("select ") + QLatin1String(col) + QStringLiteral(" from qvtemp where t4comp = 'ABC' and t4seq = ?"), {seq})
            .toDouble();
    };
    // Salary 1000 x (1 + 2 + 1 + 1), housing 200 x 5, benefit 40 x 5; deductions 20 and 30.
    EXPECT_DOUBLE_EQ(amt(0, "t4amt2"), 5000);
    EXPECT_DOUBLE_EQ(amt(409, "t4amt2"), amt(5, "t4amt2"));
    EXPECT_DOUBLE_EQ(amt(410, "t4amt2"), amt(0, "t4amt2") + amt(5, "t4amt2"));
    EXPECT_DOUBLE_EQ(amt(411, "t4amt2"), amt(410, "t4amt2") + amt(7, "t4amt2"));
    EXPECT_DOUBLE_EQ(amt(409, "t4amt3"), amt(20, "t4amt3") + amt(30, "t4amt3"));
    EXPECT_DOUBLE_EQ(amt(410, "t4amt3"), amt(410, "t4amt2") - amt(409, "t4amt3"));
    EXPECT_EQ(scalar(QStringLiteral("select t4field1 from qvtemp where t4comp = 'ABC' and t4seq = 409")).toString().trimmed(),
              QStringLiteral("Total Allowances"));
    // The other company's work rows stay.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvtemp where t4comp = 'XYZ'")).toInt(), 1);
}

} // namespace
