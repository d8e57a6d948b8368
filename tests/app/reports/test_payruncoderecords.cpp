// The year-to-date code records of the Common Reports (the allowance and deduction lines of a
// range, reports 1, 5, 6, 10, 18, 19, 20 and 28) over what the pay run stored: a company made by
// the take-on run for tax year 2025 (local currency only, the net rounded as the take-on sets
// it), an employee made through his own routine on a salary with a housing allowance, overtime
// (ten hours and an hour more each period), a Christmas bonus in period 3, a savings withdrawal in
// period 2, a canteen deduction and savings of 40 a period on his money record; one too poorly
// paid for PAYE; four periods paid by pay generation and closed by the pay update and the fifth
// generated. Each record over periods 2 and 3 is the sum of the year-to-date lines the pay update
// posted for those periods, by the report's codes; periods 1 and 4 and a second company's lines
// under the same numbers never count.
#include "reports/common/coderecords.h"
#include "reports/common/commonrun.h"
#include "reports/common/payerecords.h"
#include "common/ytdvalues.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kRecCodePaid = QStringLiteral("    1"), kRecCodeLow = QStringLiteral("    2");
constexpr int kRecCodeOvertime = 1, kRecCodeBonus = 4, kRecCodeDrawings = 9, kRecCodeHousing = 14, kRecCodeCanteen = 6;

class RecCodes : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kRecCodePaid, ppt, QStringLiteral("Tendai"));
        createEmployee(kRecCodeLow, ppt, QStringLiteral("Rudo"));
        setSalary(kRecCodePaid, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kRecCodeLow, 600, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(kRecCodePaid, 1, kRecCodeHousing, 1500.55, 0, QStringLiteral("N"));
        addEarning(kRecCodePaid, 2, kRecCodeOvertime, 0, 10, QStringLiteral("N"));
        addDeduction(kRecCodePaid, 1, kRecCodeCanteen, 35.25, QStringLiteral("N"));
        // His savings of the period, as Monetary Details keeps them.
        exec(QStringLiteral("update qvmoney set m2savings = 40 where m2comp = 'ABC' and m2number = ?"), {kRecCodePaid});
        payHistory(4, {}, [this](int closed) {
            // The clerk's lines of the month (the pay update clears the overtime and the canteen
            // lines after each period): the overtime and the canteen again, a savings withdrawal in
            // period 2, a bonus in period 3.
            exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = ? and e2seq in (2, 3)"), {kRecCodePaid});
            exec(QStringLiteral("delete from qvless where l1comp = 'ABC' and l1number = ? and l1seq = 1"), {kRecCodePaid});
            addEarning(kRecCodePaid, 2, kRecCodeOvertime, 0, 10 + closed, QStringLiteral("N"));
            addDeduction(kRecCodePaid, 1, kRecCodeCanteen, 35.25, QStringLiteral("N"));
            if (closed == 1)
                addEarning(kRecCodePaid, 3, kRecCodeDrawings, 100, 0, QStringLiteral("N"));
            if (closed == 2)
                addEarning(kRecCodePaid, 3, kRecCodeBonus, 2000, 0, QStringLiteral("N"));
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        recCodeOtherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Two companies in one file: the take-on gives each company a database file of its own, so a
    // second company "XYZ" holding this company's year-to-date lines under the same numbers, each
    // amount eleven times this company's, is written by hand.
    static void recCodeOtherCompany()
    {
        const struct {
            const char* table;
            QStringList elevenfold;
        } copies[] = {{"QVYTDALLOW", {QStringLiteral("Y1AMT"), QStringLiteral("Y1QTY")}}, {"QVYTDDEDN", {QStringLiteral("Y2AMT")}}};
        // The second company's rows, by hand: two companies in one file.
        for (const auto& k : copies)
            copyToSecondCompany(k.table, k.elevenfold, 11);
    }

    // The sum of the employee's year-to-date allowance lines of periods 2 and 3 that `where`
    // picks (`a` the allowance code table), in cents: their amounts, or with `qty` their quantities.
    static long long recAllow(const QString& where, bool qty = false, const QString& number = kRecCodePaid)
    {
        return cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow y left join qvallow a on a.a1comp = y.y1comp and "
                                        "a.a1allow = y.y1allow where y.y1comp = 'ABC' and y.y1number = ? and y.y1year = 2025 and "
                                        "y.y1period between 2 and 3 and (%2)")
                             .arg(qty ? QStringLiteral("y.y1qty") : ytdAllowValue(QStringLiteral("y.")), where),
                         {number}));
    }
    static long long recDedn(const QString& where, const QString& number = kRecCodePaid)
    {
        return cents(num(QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = 2025 "
                                        "and y2period between 2 and 3 and (%1)")
                             .arg(where),
                         {number}));
    }

    // The record of `r` for the employee over periods 2 and 3, the allowance or deduction code
    // `code` chosen on the screen.
    static void recCodeRecord(int r, int code, bool deductions, const QString& number = kRecCodePaid)
    {
        Context& c = ctx();
        c.reportno = r;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2025;
        c.fromperiod = 2;
        c.toperiod = 3;
        c.viewperiod = ctx().c2period;
        c.m1number = number;
        c.allowcode = code;
        c.dedncode = code;
        clearaccumulators();
        c.willprint = QStringLiteral("N");
        if (deductions)
            ytddednrecord();
        else
            ytdallowrecord();
    }
    static long long recCodeAt(int k) { return std::llround(double(commonrun().rowamt[size_t(k)]) * 100); }
};

struct RecCodeWant {
    int k;
    const char* where;   // the lines summed; "-" their sum negated
    bool qty = false;
};

// Each report's allowance record of periods 2 and 3 against the lines the pay update posted:
// report 1 the salary lines; 20 the rounding allowances (95 and 99); 5 and 10 the chosen code's
// amounts and quantities; 19 and 28 every code whichever the screen shows (19 the salary apart
// from the rest, 28 the bonuses of type "X" apart from the rest); 18 the savings withdrawals.
TEST_F(RecCodes, AllowanceRowsByReport)
{
    if (HasFatalFailure())
        return;
    ASSERT_GT(recAllow(QStringLiteral("y.y1allow = 0")), 0);
    ASSERT_GT(recAllow(QStringLiteral("y.y1allow = 1"), true), 0);
    ASSERT_GT(recAllow(QStringLiteral("y.y1allow = 4")), 0);
    ASSERT_GT(recAllow(QStringLiteral("y.y1allow = 9")), 0);
    ASSERT_GT(recAllow(QStringLiteral("y.y1allow in (95, 99)")), 0) << "the take-on rounds the net";
    const struct {
        int report, code;
        bool selected;
        std::vector<RecCodeWant> want;
    } cases[] = {
        {1, kRecCodeBonus, false, {{5, "y.y1allow = 0"}, {6, "y.y1allow = 100"}, {1, "1 = 0"}}},
        {20, 0, true, {{4, "y.y1allow = 95"}, {3, "y.y1allow = 99"}, {1, "1 = 0"}}},
        {5, kRecCodeOvertime, true, {{5, "y.y1allow = 1"}, {6, "y.y1allow = 1", true}, {1, "1 = 0"}}},
        {5, kRecCodeBonus, true, {{5, "y.y1allow = 4"}, {6, "y.y1allow = 4", true}}},
        {19, 0, false, {{5, "y.y1allow = 0"}, {6, "y.y1allow <> 0"}, {7, "1 = 1"}, {8, "1 = 1"}}},
        {19, kRecCodeHousing, false, {{5, "y.y1allow = 0"}, {6, "y.y1allow <> 0"}, {7, "1 = 1"}, {8, "1 = 1"}}},
        {28, kRecCodeHousing, true, {{4, "y.y1allow > 0 and a.a1type = 'X'"}, {3, "y.y1allow > 0 and a.a1type <> 'X'"}}},
        {28, 0, true, {{4, "y.y1allow > 0 and a.a1type = 'X'"}, {3, "y.y1allow > 0 and a.a1type <> 'X'"}}},
        {18, kRecCodeBonus, false, {{4, "y.y1allow = 9"}, {1, "1 = 0"}}},
        {10, kRecCodeHousing, true, {{1, "y.y1allow = 14"}, {2, "y.y1allow = 14", true}}},
        {10, 44, false, {{1, "1 = 0"}, {2, "1 = 0"}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 code %2").arg(k.report).arg(k.code).toStdString());
        recCodeRecord(k.report, k.code, false);
        EXPECT_EQ(ctx().willprint == QLatin1String("Y"), k.selected);
        for (const RecCodeWant& w : k.want)
            EXPECT_EQ(recCodeAt(w.k), recAllow(QLatin1String(w.where), w.qty)) << "rowamt" << w.k << " " << w.where;
    }
    // The employee's number decides whose lines: the other one's salary alone.
    recCodeRecord(19, 0, false, kRecCodeLow);
    EXPECT_EQ(recCodeAt(5), recAllow(QStringLiteral("y.y1allow = 0"), false, kRecCodeLow));
    EXPECT_GT(recCodeAt(5), 0);
    EXPECT_NE(recCodeAt(5), recAllow(QStringLiteral("y.y1allow = 0")));
}

// Each report's deduction record of periods 2 and 3: 18 the savings (95; extra savings 26 none
// here); 19 every deduction but short time out of the gross, the ordinary ones (below 88, 98 and
// 99) and the others below 100 apart; 20 the rounding deductions (99 and 85); 6 the chosen code.
TEST_F(RecCodes, DeductionRowsByReport)
{
    if (HasFatalFailure())
        return;
    ASSERT_GT(recDedn(QStringLiteral("y2dedn = 95")), 0);
    ASSERT_GT(recDedn(QStringLiteral("y2dedn = 6")), 0);
    ASSERT_GT(recDedn(QStringLiteral("y2dedn = 100")), 0);
    const struct {
        int report, code;
        bool selected;
        std::vector<std::pair<int, long long>> want;
    } cases[] = {
        {18, 0, false, {{1, recDedn(QStringLiteral("y2dedn = 95"))}, {2, recDedn(QStringLiteral("y2dedn = 26"))}}},
        {19, 0, false,
         {{8, -recDedn(QStringLiteral("y2dedn <> 96"))},
          {10, recDedn(QStringLiteral("y2dedn < 88 or y2dedn in (98, 99)"))},
          {12, recDedn(QStringLiteral("y2dedn between 88 and 97 and y2dedn <> 96"))}}},
        {20, 0, recDedn(QStringLiteral("y2dedn in (85, 99)")) != 0,
         {{1, recDedn(QStringLiteral("y2dedn = 99"))}, {2, recDedn(QStringLiteral("y2dedn = 85"))}}},
        {6, kRecCodeCanteen, true, {{1, recDedn(QStringLiteral("y2dedn = 6"))}}},
        {6, 41, false, {{1, 0}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 code %2").arg(k.report).arg(k.code).toStdString());
        recCodeRecord(k.report, k.code, true);
        EXPECT_EQ(ctx().willprint == QLatin1String("Y"), k.selected);
        for (const auto& [at, v] : k.want)
            EXPECT_EQ(recCodeAt(at), v) << "rowamt" << at;
    }
}

// The employee without PAYE has no PAYE lines: over past periods only "Print Salary" selects
// him (his salary lines beside), and never on report 1.
TEST_F(RecCodes, PrintSalarySelectsOnTheRemittanceAdviceNotOnReportOne)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(recDedn(QStringLiteral("y2dedn in (100, 111)"), kRecCodeLow), 0);
    const struct {
        int report;
        const char* box;
        bool selected;
    } cases[] = {{22, "Yes", true}, {22, "No", false}, {1, "Yes", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("report %1 %2").arg(k.report).arg(QLatin1String(k.box)).toStdString());
        Context& c = ctx();
        c.reportno = k.report;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2025;
        c.fromperiod = 2;
        c.toperiod = 3;
        c.m1number = kRecCodeLow;
        c.allowcode = 0;
        commonrun().payeytd.reset();
        commonrun().boxes.boxes.cmbsalary = QLatin1String(k.box);
        commonrun().allflag = QStringLiteral("N");
        clearaccumulators();
        c.willprint = QStringLiteral("N");
        ytdpayerecord();
        EXPECT_EQ(c.willprint == QLatin1String("Y"), k.selected);
        if (k.selected)
            EXPECT_EQ(recCodeAt(1), recAllow(QStringLiteral("y.y1allow = 0"), false, kRecCodeLow));
    }
}

// The top-code walks over past periods: report 12 posts each deduction of periods 2 and 3 under its
// place in the list (places 1 to 4 into the row, the later ones into the code totals), a code not
// listed adding nothing; report 11 the allowances of the first period of the range, the overtime's
// hours in place of its amount under "Print Qty when Rate".
TEST_F(RecCodes, TopCodesOfTheRangeByPlace)
{
    if (HasFatalFailure())
        return;
    struct Listed {
        const char* what;
        int report;
        std::vector<int> codes;
        const char* salaryprint;
    };
    const Listed cases[] = {
        {"deductions", 12, {kRecCodeCanteen, 95, 100, 91, 99, 85}, "N"},
        {"allowances", 11, {0, kRecCodeHousing, kRecCodeOvertime, kRecCodeDrawings, kRecCodeBonus, 99}, "N"},
        {"allowances, hours of the rate codes", 11, {0, kRecCodeHousing, kRecCodeOvertime, kRecCodeDrawings, kRecCodeBonus, 99}, "Y"},
    };
    ASSERT_GT(recDedn(QStringLiteral("y2dedn = 91")), 0) << "NSSA";
    for (const Listed& k : cases) {
        SCOPED_TRACE(k.what);
        topcodes() = {};
        for (int code : k.codes)
            topcodes().list.push_back({code, 1, {}, {}});
        Context& c = ctx();
        c.reportno = k.report;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2025;
        c.fromperiod = 2;
        c.toperiod = 3;
        c.m1number = kRecCodePaid;
        commonrun() = CommonRun{};
        commonrun().salaryprint = QLatin1String(k.salaryprint);
        c.willprint = QStringLiteral("N");
        if (k.report == 12)
            topdedns();
        else
            ytdtopallow();
        EXPECT_EQ(c.willprint, QStringLiteral("Y"));
        std::vector<long double> totals = commonrun().topcodetotals;
        totals.resize(k.codes.size() - 4, 0);
        for (size_t i = 0; i < k.codes.size(); ++i) {
            const int code = k.codes[i];
            long long want = 0;
            if (k.report == 12) {
                want = recDedn(QStringLiteral("y2dedn = %1").arg(code));
            } else {
                // The first period of the range alone.
                const bool hours = QByteArray(k.salaryprint) == "Y" && code == kRecCodeOvertime;
                want = cents(num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and "
                                                "y1year = 2025 and y1period = 2 and y1allow = ?")
                                     .arg(hours ? QStringLiteral("y1qty") : ytdAllowValue()),
                                 {kRecCodePaid, code}));
            }
            const long long got = i < 4 ? recCodeAt(int(i) + 1) : std::llround(double(totals[i - 4]) * 100);
            EXPECT_EQ(got, want) << "code " << code << " at place " << i + 1;
        }
    }
    topcodes() = {};
    // The hours of period 2's overtime are not its amount.
    EXPECT_NE(cents(num(QStringLiteral("select sum(y1qty) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = 2025 and "
                                       "y1period = 2 and y1allow = 1"),
                        {kRecCodePaid})),
              recAllow(QStringLiteral("y.y1allow = 1 and y.y1period = 2")));
}

} // namespace
