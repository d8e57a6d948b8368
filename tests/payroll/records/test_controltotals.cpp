// The company counts and the period's control code totals after the employee loop: the company
// record, the lines that pair the k-th earnings code with the k-th deduction code per pay point and
// for the company under "999", the fixed short-time lines, the currency parts, the names and flags
// of each deduction line's own code, a second run replacing the rows, and a refused row failing
// the run.
#include "payrolltest.h"

#include "payroll/records/controlaccum.h"
#include "payroll/records/controltotals.h"
#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"

using namespace qv;

namespace {

class ControlTotalsTest : public paytest::PayrollTest {
protected:
    // GoogleTest builds a new fixture for each test, so the count starts at 0 every time.
    int leviescalled = 0;

    void SetUp() override
    {
        PayrollTest::SetUp();
        resetPayGen();
        Context& c = ctx();
        // Company XYZ is there to show that the update is confined to ABC: its c2ytdemp of 7 must
        // not change.
        exec("insert into qvcompany (c2comp, c2name, c2taxyear, c2period, c2ytdemp) values ('ABC', 'Abc', 2024, 3, 1)");
        exec("insert into qvcompany (c2comp, c2name, c2taxyear, c2period, c2ytdemp) values ('XYZ', 'Xyz', 2024, 3, 7)");
        for (const char* p : {"001", "002", "999"})
            exec("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, ?)", {QString(p), QString("Ppt ") + p});
        struct Code {
            int code;
            const char *type, *money, *desc;
        };
        // Code 96 exists as an allowance here and as a deduction below. Only the deduction is
        // short time; the allowance takes an ordinary line.
        for (const Code& a : {Code{1, "T", "N", "Basic"}, Code{5, "T", "B", "Housing"}, Code{9, "T", "N", "Transport"},
                              Code{96, "N", "N", "Allowance 96"}})
            exec("insert into qvallow (a1comp, a1allow, a1type, a1nstflag, a1desc) values ('ABC', ?, ?, ?, ?)",
                 {a.code, QString(a.type), QString(a.money), QString(a.desc)});
        // Type and money flag differ between codes, 30 being "B" and "N" and 150 being "A" and
        // "Y", so a line that took another code's flags would show it.
        for (const Code& d : {Code{30, "B", "N", "Code Thirty"}, Code{50, "A", "N", "Canteen"}, Code{86, "A", "N", "Fun"},
                              Code{90, "P", "N", "Pension"}, Code{94, "U", "N", "Union"}, Code{96, "S", "N", "Short"},
                              Code{116, "S", "Y", "US Short"}, Code{150, "A", "Y", "Code 150"}})
            exec("insert into qvdedn (d1comp, d1dedn, d1type, d1nstflag, d1desc) values ('ABC', ?, ?, ?, ?)",
                 {d.code, QString(d.type), QString(d.money), QString(d.desc)});
        commit();
        c.pptcount = 2;
        c.ppttable[1].pptcode = "001";
        c.ppttable[2].pptcode = "002";
        c.ppttable[3].pptcode = "999";
        c.startperiod = 3;
        c.c2period = 3;
        c.actyear = 2024;
        c.c2taxyear = 2024;
        c.semester = 1;
        c.taxsemester = 1;
        // With 0 left the levies are not worked at all; a test that needs them has to set a higher
        // number.
        c.c2pdaysleft = 0;
        c.c2country = "Zim";
        c.p7flag122 = "N";
        // The union name is given and the funeral and short-time names are empty, so both the
        // parameter and the built-in names are seen on the lines.
        c.p7unionname = "Workers Union";
        c.p7funname.clear();
        c.p7stimename.clear();
        clearcodetotals();
        clearcompanyaccum();
        // The lambda holds this fixture's address and is usable only while its test runs; each
        // SetUp replaces the one before.
        installControlLevies([this] { ++leviescalled; });
    }

    // addearningline() takes its column from the context, so pptindex is set first, and it stays
    // changed afterwards. The amount also goes into the company column, which is why tests find
    // the same lines under "999".
    void earning(int ppt, int code, double amount, double qty = 0, bool usd = false)
    {
        ctx().pptindex = ppt;
        addearningline(code, amount, qty, usd);
    }
    // Works like earning(), for the deduction side. The employer's part is passed on separately
    // and is not part of the line's amount.
    void deduction(int ppt, int code, double amount, bool usd = false, double employer = 0)
    {
        ctx().pptindex = ppt;
        adddeductionline(code, amount, usd, employer);
    }

    struct Row {
        int seq = 0;
        // Kept as QVariant because an empty side of a line is null in the table, which toInt()
        // would turn into 0.
        QVariant acode, dcode;
        double aamt = 0, damt = 0, azwl = 0, ausd = 0, dzwl = 0, dusd = 0;
        QString dtype, dmoney, atype, name;
    };
    // The defaults are the key the run posts under; other values fetch the rows of another period,
    // year or company that must be left alone. Texts are trimmed so that padded columns compare
    // equal to plain strings.
    std::vector<Row> rows(const QString& ppt, int period = 3, int year = 2024, const QString& comp = "ABC")
    {
        commit();
        std::vector<Row> out;
        QSqlQuery q = dm().ibquorin.exec("select c6seq, c6acode, c6dcode, c6aamt, c6damt, c6azwl, c6ausd, c6dzwl, c6dusd, c6dtype, "
                                         "c6dmoney, c6atype, c6dednname from qvcontrol where c6comp = ? and c6ppt = ? and c6period = ? "
                                         "and c6taxyear = ? order by c6seq",
                                         {comp, ppt, period, year});
        while (q.next()) {
            Row r;
            r.seq = q.value(0).toInt();
            r.acode = q.value(1);
            r.dcode = q.value(2);
            r.aamt = q.value(3).toDouble();
            r.damt = q.value(4).toDouble();
            r.azwl = q.value(5).toDouble();
            r.ausd = q.value(6).toDouble();
            r.dzwl = q.value(7).toDouble();
            r.dusd = q.value(8).toDouble();
            r.dtype = q.value(9).toString().trimmed();
            r.dmoney = q.value(10).toString().trimmed();
            r.atype = q.value(11).toString().trimmed();
            r.name = q.value(12).toString().trimmed();
            out.push_back(r);
        }
        return out;
    }
    // Gives a pointer into the vector passed in, so keep that vector while the line is used. A
    // line that does not exist gives nullptr, so tests assert on it before reading a field.
    const Row* seq(const std::vector<Row>& rs, int n)
    {
        for (const Row& r : rs)
            if (r.seq == n) return &r;
        return nullptr;
    }
};

TEST_F(ControlTotalsTest, ThreeEarningsAndFiveDeductionsMakeLinesOneToFive)
{
    // The amounts are 100, 500 and 900, so each line can be traced to its code.
    for (int code : {1, 5, 9}) earning(1, code, 100 * code, 1);
    for (int code : {30, 50, 86, 90, 94}) deduction(1, code, code);
    // The employee's count on the total row, as the pay-point totals of the write-back leave it.
    codetotal(409, 1).anum = codetotal(409, 3).anum = 1;
    postcompanycounts();
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join(" | ").toStdString();
    const auto rs = rows("001");
    for (int n = 1; n <= 5; ++n) ASSERT_NE(seq(rs, n), nullptr) << "line " << n;
    // The longer side decides how many lines there are: five deductions against three earnings
    // give five, not eight.
    EXPECT_EQ(seq(rs, 6), nullptr);
    EXPECT_EQ(seq(rs, 1)->acode.toInt(), 1);
    EXPECT_EQ(seq(rs, 1)->dcode.toInt(), 30);
    // The third earnings code, 9, stands beside the third deduction code, 86. The two share a line
    // by position only.
    EXPECT_EQ(seq(rs, 3)->acode.toInt(), 9);
    EXPECT_DOUBLE_EQ(seq(rs, 3)->aamt, 900);
    EXPECT_TRUE(seq(rs, 4)->acode.isNull()) << "lines 4 and 5 have an empty allowance side";
    EXPECT_TRUE(seq(rs, 5)->acode.isNull());
    EXPECT_EQ(seq(rs, 5)->dcode.toInt(), 94);
    // The name of code 94 comes from p7unionname and not from its own description "Union".
    EXPECT_EQ(seq(rs, 5)->name, "Workers Union");
    EXPECT_EQ(seq(rs, 3)->name, "Funeral") << "funeral name when the parameter is empty";
    EXPECT_EQ(seq(rs, 1)->name, "Code Thirty");
    ASSERT_NE(seq(rs, 409), nullptr) << "the deduction total line";
    EXPECT_DOUBLE_EQ(seq(rs, 409)->damt, 30 + 50 + 86 + 90 + 94);
    // The company under "999" has the same lines; the pay point without employees none.
    EXPECT_EQ(rows("999").size(), rs.size());
    EXPECT_TRUE(rows("002").empty());
}

TEST_F(ControlTotalsTest, ShortTimeHasLinesOfItsOwn)
{
    earning(1, 96, 10, 1);
    deduction(1, 96, 25);
    deduction(1, 116, 5, true);
    deduction(1, 50, 7);
    codetotal(409, 1).anum = codetotal(409, 3).anum = 1;
    postcompanycounts();
    const auto rs = rows("001");
    ASSERT_NE(seq(rs, 1), nullptr);
    EXPECT_EQ(seq(rs, 1)->acode.toInt(), 96) << "an earnings code 96 takes an ordinary line";
    EXPECT_EQ(seq(rs, 1)->dcode.toInt(), 50);
    EXPECT_EQ(seq(rs, 2), nullptr);
    ASSERT_NE(seq(rs, 412), nullptr);
    EXPECT_EQ(seq(rs, 412)->dcode.toInt(), 96);
    EXPECT_DOUBLE_EQ(seq(rs, 412)->damt, 25);
    EXPECT_EQ(seq(rs, 412)->name, "Short Time");
    ASSERT_NE(seq(rs, 413), nullptr);
    EXPECT_EQ(seq(rs, 413)->dcode.toInt(), 116);
    EXPECT_EQ(seq(rs, 413)->name, "US$ Short Time");
    // The total is the 7 of code 50; with short time included it would have been 37.
    EXPECT_DOUBLE_EQ(seq(rs, 409)->damt, 7) << "short time stays out of the deduction total";
}

TEST_F(ControlTotalsTest, DeductionTotalLineStandsWithoutAllowances)
{
    // Employees paid a salary only: no earnings line counts on line 409, whose deduction side has
    // amounts but no count of its own; the net line counts the employees paid.
    deduction(2, 30, 60);
    deduction(2, 50, 40, false, 15);
    // Fills row 410 by hand for pay point column 2 and company column 3, since no employee totals
    // are run here.
    for (int column : {2, 3}) {
        CodeTotal& gross = codetotal(410, column);
        gross.aamt = 1000;
        gross.anum = 1;
        // Deductions of 60 + 40 leave 1000 - 100 = 900. The employer's 15 is not taken off.
        gross.damt = 1000 - codetotal(409, column).damt;
        gross.dnum = 1;
    }
    postcompanycounts();
    EXPECT_TRUE(paygen().failures.isEmpty()) << paygen().failures.join(" | ").toStdString();
    for (const char* ppt : {"002", "999"}) {
        const auto rs = rows(ppt);
        const Row* total = seq(rs, 409);
        ASSERT_NE(total, nullptr) << ppt << ": the deduction total line";
        EXPECT_TRUE(total->acode.isNull()) << ppt;
        EXPECT_DOUBLE_EQ(total->damt, 100) << ppt;
        ASSERT_NE(seq(rs, 410), nullptr) << ppt;
        EXPECT_DOUBLE_EQ(seq(rs, 410)->aamt, 1000) << ppt;
        EXPECT_DOUBLE_EQ(seq(rs, 410)->damt, 900) << ppt;
        EXPECT_EQ(seq(rs, 411), nullptr) << ppt << ": a total line without amounts or counts";
    }
    EXPECT_TRUE(rows("001").empty());
}

TEST_F(ControlTotalsTest, CurrencyPartsOnlyInTheTwoCurrencyModes)
{
    struct Case {
        const char *mode, *q1flag1;
        bool parts;
    };
    // The currency parts are filled in modes "E" and "C", and in mode "A" only when q1flag1 is
    // "Y". In mode "N" they stay 0.
    for (const Case& k : {Case{"N", "N", false}, Case{"A", "N", false}, Case{"A", "Y", true}, Case{"E", "N", true}, Case{"C", "N", true}}) {
        // Each case needs empty totals, or its amounts would be added to those of the case before.
        clearcodetotals();
        ctx().p7flag122 = k.mode;
        ctx().q1flag1 = k.q1flag1;
        earning(1, 5, 100);
        earning(1, 5, 40, 0, true);
        deduction(1, 150, 30, true);
        deduction(1, 50, 20);
        postcompanycounts();
        const auto rs = rows("001");
        ASSERT_NE(seq(rs, 1), nullptr) << k.mode;
        // The full amount is 100 + 40 = 140 in every mode; only the split into its parts depends
        // on the mode.
        EXPECT_DOUBLE_EQ(seq(rs, 1)->aamt, 140) << k.mode;
        EXPECT_DOUBLE_EQ(seq(rs, 1)->azwl, k.parts ? 100 : 0) << k.mode << k.q1flag1;
        EXPECT_DOUBLE_EQ(seq(rs, 1)->ausd, k.parts ? 40 : 0) << k.mode << k.q1flag1;
        ASSERT_NE(seq(rs, 2), nullptr);
        EXPECT_DOUBLE_EQ(seq(rs, 2)->dusd, k.parts ? 30 : 0) << k.mode;
        EXPECT_DOUBLE_EQ(seq(rs, 1)->dzwl, k.parts ? 20 : 0) << k.mode;
    }
}

TEST_F(ControlTotalsTest, DeductionLinesTakeTheFlagsOfTheirOwnCode)
{
    deduction(1, 30, 10);
    deduction(1, 150, 20, true);
    earning(1, 5, 100);
    postcompanycounts();
    const auto rs = rows("001");
    ASSERT_NE(seq(rs, 2), nullptr);
    EXPECT_EQ(seq(rs, 2)->dcode.toInt(), 150);
    EXPECT_EQ(seq(rs, 2)->dtype, "A") << "code 150's own type, not code 30's";
    EXPECT_EQ(seq(rs, 2)->dmoney, "Y");
    EXPECT_EQ(seq(rs, 1)->dtype, "B");
    EXPECT_EQ(seq(rs, 1)->atype, "T");
}

TEST_F(ControlTotalsTest, QuantityAloneMakesNoLine)
{
    ctx().pptindex = 1;
    // Written straight into the row, because going through earning() would bring an amount and a
    // count along. A row with a quantity of 8 and nothing else must give no line.
    codetotal(9, 1).aqty = 8;
    postcompanycounts();
    EXPECT_EQ(seq(rows("001"), 1), nullptr);
}

TEST_F(ControlTotalsTest, SecondRunReplacesThePeriodsRowsOnly)
{
    // The four rows test the delete one key part at a time. This one has the run's own key and
    // must go; those below differ in period, year or company and must stay.
    exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt) values ('ABC', '001', 2024, 3, 7, 1)");
    exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt) values ('ABC', '001', 2024, 2, 1, 2)");
    exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt) values ('ABC', '001', 2023, 3, 1, 3)");
    exec("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6aamt) values ('XYZ', '001', 2024, 3, 1, 4)");
    commit();
    earning(1, 1, 500);
    postcompanycounts();
    const auto first = rows("001");
    // The second posting works from the same totals, so it also shows that posting does not use
    // them up.
    postcompanycounts();
    const auto second = rows("001");
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].seq, second[i].seq);
        EXPECT_DOUBLE_EQ(first[i].aamt, second[i].aamt);
    }
    EXPECT_EQ(seq(second, 7), nullptr) << "the earlier row of the period is gone";
    EXPECT_EQ(rows("001", 2).size(), 1u);
    EXPECT_EQ(rows("001", 3, 2023).size(), 1u);
    EXPECT_EQ(rows("001", 3, 2024, "XYZ").size(), 1u);
}

TEST_F(ControlTotalsTest, CompanyRecordTakesTheRunsCounts)
{
    Context& c = ctx();
    // A number above 0 has two effects here: it is stored in the company record and it makes the
    // levies run.
    c.c2pdaysleft = 4;
    c.yearupdates = 2;
    // SetUp leaves semester at 1, so the "2" read back from c2semester can only be the tax
    // semester.
    c.taxsemester = 2;
    c.c2f2 = "Y";
    c.p7flag87 = "N";
    payrun().curempcount = 12;
    // A count of 0 is the special case: the record gets 100 in its place.
    paygen().ytdempcount = 0;
    postcompanycounts();
    commit();
    // The constant 0 fills the first place, so the real columns are read from index 1 on.
    QSqlQuery q = dm().ibquorin.exec("select 0, c2ytdemp, c2pdaysleft, c2period, c2updates, c2semester, c2f2, c2useppts from "
                                     "qvcompany where c2comp = 'ABC'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 100) << "c2ytdemp is posted as 100 when no employee was counted";
    EXPECT_EQ(q.value(2).toInt(), 4);
    EXPECT_EQ(q.value(3).toInt(), 3);
    EXPECT_EQ(q.value(4).toInt(), 2);
    EXPECT_EQ(q.value(5).toString().trimmed(), "2");
    EXPECT_EQ(q.value(6).toString().trimmed(), "Y");
    EXPECT_EQ(q.value(7).toString().trimmed(), "Y");
    EXPECT_EQ(scalar("select c2ytdemp from qvcompany where c2comp = 'XYZ'").toInt(), 7);
    // The posting also changes the context: p7flag87 goes from "N" to "Y", and p7flag88 is "N"
    // afterwards.
    EXPECT_EQ(c.p7flag87, "Y");
    EXPECT_EQ(c.p7flag88, "N");
    // Two calls match the two pay points; the company column, the third, is not worked as a pay
    // point of its own.
    EXPECT_EQ(leviescalled, 2) << "the employer levies of each pay point but the company's";
    // SetUp gave this row the text "Ppt 999", so the posting must have replaced the description.
    EXPECT_EQ(scalar("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = '999'").toString().trimmed(), "Company Totals");
}

TEST_F(ControlTotalsTest, LeviesThatAreNotAvailableStopTheRunWhilePaysAreLeft)
{
    // An empty function stands for levies that were never installed. Posting must then throw while
    // pays are left, instead of carrying on without them.
    installControlLevies({});
    ctx().c2pdaysleft = 3;
    EXPECT_THROW(postcompanycounts(), PayStepMissing);
    ctx().c2pdaysleft = 0;
    EXPECT_NO_THROW(postcompanycounts()) << "no levies are worked when no pays are left";
}

TEST_F(ControlTotalsTest, RefusedRowFailsTheRun)
{
    exec("create exception control_refused 'refused'");
    commit();
    exec("create trigger control_refuse for qvcontrol before insert as begin if (new.c6seq = 409) then exception control_refused; end");
    commit();
    earning(1, 1, 500);
    deduction(1, 50, 20);
    codetotal(409, 1).anum = codetotal(409, 3).anum = 1;
    postcompanycounts();
    // Posting goes on after the refusal at "001" and meets the same one at "999". "002" has no
    // lines and adds nothing.
    ASSERT_EQ(paygen().failures.size(), 2) << paygen().failures.join(" | ").toStdString();
    EXPECT_TRUE(paygen().failures.value(0).startsWith("Qvcontrol Posting Error This Ppt001 Seq 409"))
        << paygen().failures.value(0).toStdString();
    EXPECT_TRUE(paygen().failures.value(1).startsWith("Qvcontrol Posting Error This Ppt999 Seq 409"));
}

} // namespace

namespace {

// Calls controllevies() directly for the pay point in pptindex, without posting. The results land
// in the code rows of the pay point and the company and in the pay point's accumulator. It covers
// both ways of working a levy: from a base, and as a sum already worked per employee.
TEST_F(ControlTotalsTest, LeviesOfAPayPointAtTheControlStage)
{
    Context& c = ctx();
    c.pptindex = 1;
    c.p7flag37 = "Y";
    c.p7flag57 = "Y";
    c.necinuse = 1;
    c.companywcif = 1.5;
    PayPointLevies l;
    // In mode 1 the levies come from the bases: 1 % of 1000 is 10.00 for row 108, 0.5 % is 5.00
    // for row 109, and 1 % of the US$ 300 is 3.00 for row 122.
    l.levymode = 1;
    l.mandevbase = 1000;
    l.stdsbase = 1000;
    l.usdmandevbase = 300;
    l.mandev = 99;   // worked per employee: not used in levy mode 1
    l.wcifpay = 2000;
    l.wciflevy = 77;   // only kept when more than one council is in use
    controllevies(l);
    EXPECT_DOUBLE_EQ(double(codetotal(108, 1).dqty), 10.00) << "a base of 1,000.00 gives 10.00";
    EXPECT_DOUBLE_EQ(double(codetotal(109, 1).dqty), 5.00) << "and 5.00 of standards levy";
    EXPECT_DOUBLE_EQ(double(codetotal(122, 1).dqty), 3.00);
    EXPECT_DOUBLE_EQ(double(codetotal(122, 1).cusd), 3.00);
    EXPECT_DOUBLE_EQ(double(codetotal(110, 1).dqty), 30.00) << "2,000.00 at 1.5 %";
    // The total of the employer's side is 10 + 5 + 3 + 30 = 48, the US$ levy included.
    EXPECT_DOUBLE_EQ(double(codetotal(409, 1).dqty), 48.00);
    EXPECT_DOUBLE_EQ(double(codetotal(409, 1).damt), 0) << "levies are the employer's, never the employees' deductions";
    EXPECT_DOUBLE_EQ(double(codetotal(108, 3).dqty), 10.00) << "and the company column";
    const CototsAccum& p = cototsaccum(1);
    EXPECT_DOUBLE_EQ(double(p[cot::c7mandevamt]), 1000);
    // The accumulator keeps the base of 1000 and the levy of 10 in separate fields; the US$ levy
    // of 3 is not added to c7mandev.
    EXPECT_DOUBLE_EQ(double(p[cot::c7mandev]), 10);
    EXPECT_DOUBLE_EQ(double(p[cot::c7stds]), 5);
    EXPECT_DOUBLE_EQ(double(p[cot::c7wcifamt]), 2000);
    EXPECT_DOUBLE_EQ(double(p[cot::c7wcif]), 30);

    // Levies worked per employee, several councils: the accumulated levies are taken.
    clearcodetotals();
    // Both stores are emptied, so the figures below are those of the second call alone; otherwise
    // row 108 could hold 10 + 99.
    clearcompanyaccum();
    // With more than one council in use the kept levy of 77 is taken, not 2000 at 1.5 %, which
    // would give 30 again.
    c.necinuse = 2;
    // Mode 2 takes mandev 99 and stds 4 as they are and ignores the bases, which are still set.
    l.levymode = 2;
    l.stds = 4;
    controllevies(l);
    EXPECT_DOUBLE_EQ(double(codetotal(108, 1).dqty), 99);
    EXPECT_DOUBLE_EQ(double(codetotal(109, 1).dqty), 4);
    EXPECT_DOUBLE_EQ(double(codetotal(110, 1).dqty), 77);
    EXPECT_DOUBLE_EQ(double(cototsaccum(1)[cot::c7wcif]), 77);
}

} // namespace

namespace {

// Every code row below the total rows makes its line: the other deductions of 181 to 190 and the
// US$ twins above 400 stand in the deduction and allowance totals, so their lines must be there.
TEST_F(ControlTotalsTest, CodesBetweenTheOrdinaryRangesHaveLinesToo)
{
    earning(1, 5, 100, 1);
    earning(1, 405, 40, 1, true);   // the US$ twin of allowance 185
    deduction(1, 50, 7);
    deduction(1, 185, 11);
    // Code 403 lies just under the total rows, which start at 408, and must still get an ordinary
    // line.
    deduction(1, 403, 3, true);
    codetotal(409, 1).anum = codetotal(409, 3).anum = 1;
    postcompanycounts();
    for (const char* ppt : {"001", "999"}) {
        const auto rs = rows(ppt);
        double deductions = 0, earnings = 0;
        std::vector<int> acodes, dcodes;
        for (const Row& r : rs) {
            // Leaves out the totals and the short-time lines, so that only ordinary lines are
            // summed and compared with the total.
            if (r.seq >= 408) continue;
            if (!r.acode.isNull()) acodes.push_back(r.acode.toInt()), earnings += r.aamt;
            if (!r.dcode.isNull()) dcodes.push_back(r.dcode.toInt()), deductions += r.damt;
        }
        // The rows arrive in line order, so this comparison also checks that the codes go up from
        // line to line.
        EXPECT_EQ(acodes, (std::vector<int>{5, 405})) << ppt;
        EXPECT_EQ(dcodes, (std::vector<int>{50, 185, 403})) << ppt;
        EXPECT_DOUBLE_EQ(earnings, 140) << ppt;
        ASSERT_NE(seq(rs, 409), nullptr) << ppt;
        // The ordinary lines must add up to the total line: 7 + 11 + 3 = 21. A code without a line
        // would leave the two apart.
        EXPECT_DOUBLE_EQ(seq(rs, 409)->damt, deductions) << ppt;
    }
}

} // namespace
