// Payslips of a closed period rebuilt in memory from the history of company ABC, beside company
// XYZ with the same employee numbers: the slots of both columns, the sundry line past the tenth,
// the special codes, the year's medical totals, and no table touched.
#include "reports/pastslips.h"

#include "common/companytest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// These tests call rebuildPastSlips directly and inspect the returned structures, so no layout or
// PDF is involved. The helpers take the period as an argument, unlike a fixed-period setup,
// because the medical totals need rows before, in and after the requested period 4.
class PastSlips : public qvtest::CompanyTest {
protected:
    // PAYE is taken as gross less net and the other deductions as 0, so 5000 and 4000 give a PAYE
    // of 1000. The rate 25.5 and the pension figure 7 are constants that the first test looks for
    // in usdrate and qty[1].
    void tran(const QString& comp, const QString& number, int period, double gross, double net, double nstgross = 0)
    {
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross, t1net, t1salary, t1paye, t1dedns, "
                            "t1nstgross, t1nstnet, t1usdrate, t1pensionc) values (?, ?, 2024, ?, ?, ?, ?, ?, ?, ?, ?, 25.5, 7)"),
             {comp, number, period, gross, net, gross, gross - net, 0.0, nstgross, nstgross});
    }
    // The amount comes before the quantity in the arguments but after it in the insert, so the
    // bound values are listed in the order of the columns, not of the parameters.
    void allow(const QString& comp, const QString& number, int period, int seq, int code, double amt, double qty = 0)
    {
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1actyear) "
                            "values (?, ?, 2024, ?, ?, ?, ?, ?, 2024)"),
             {comp, number, period, seq, code, qty, amt});
    }
    void dedn(const QString& comp, const QString& number, int period, int seq, int code, double amt, double qty = 0)
    {
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2qty, y2amt, y2actyear) "
                            "values (?, ?, 2024, ?, ?, ?, ?, ?, 2024)"),
             {comp, number, period, seq, code, qty, amt});
    }
    // An employee needs this master row besides his history. The pay point defaults to 001, inside
    // the range that request asks for.
    void master(const QString& comp, const QString& number, const QString& ppt = QStringLiteral("001"))
    {
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1ppt) values (?, ?, 'Name', ?)"), {comp, number, ppt});
    }
    PastSlipRequest request(const QString& mode) const
    {
        PastSlipRequest rq;
        rq.comp = QStringLiteral("ABC");
        rq.year = 2024;
        rq.period = 4;
        rq.mode = mode;
        rq.fromppt = QStringLiteral("001");
        rq.toppt = QStringLiteral("999");
        return rq;
    }
    // Counts the rows of both companies together, so an insert or delete under either one changes
    // the number.
    int rows(const char* table) { return scalar(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt(); }
};

TEST_F(PastSlips, TwelveLinesGiveTheSundryLineAndDeductionsAreRoundedToCents)
{
    master(QStringLiteral("ABC"), QStringLiteral("00001"));
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 5000, 4000);
    // Twelve lines are two more than the ten slots of the first column, which forces the last
    // three into one slot. The codes skip from 7 to 18.
    for (int k = 1; k <= 12; ++k) {
        allow(QStringLiteral("ABC"), QStringLiteral("00001"), 4, k, k < 8 ? k : k + 10, 10.0 * k, k);
        dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 4, k, 20 + k, 1.234 * k);
    }
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 3, 'Housing')"));
    const std::vector<PastSlip> slips = rebuildPastSlips(request(QStringLiteral("A")));
    ASSERT_EQ(slips.size(), 1u);
    const PastSlip& s = slips[0];
    for (int k = 1; k <= 9; ++k) {
        EXPECT_DOUBLE_EQ(s.allow[size_t(k)].amt, 10.0 * k) << k;
        // The expected value is rounded to whole cents first: for k = 3 the stored 3.702 becomes
        // 370 cents and then 3.70. The allowances above are compared without such rounding.
        EXPECT_NEAR(s.dedn[size_t(k)].amt, std::round(123.4 * k) / 100, 1e-9) << k;
    }
    EXPECT_EQ(s.allow[3].desc, QStringLiteral("Housing"));
    // The tenth slot holds the tenth and every later line, under the sundry caption.
    EXPECT_EQ(s.allow[10].code, 0);
    EXPECT_EQ(s.allow[10].desc, QStringLiteral("Sundry Allow"));
    EXPECT_DOUBLE_EQ(s.allow[10].amt, 100.0 + 110.0 + 120.0);
    EXPECT_EQ(s.dedn[10].desc, QStringLiteral("Sundry Dedns"));
    EXPECT_NEAR(s.dedn[10].amt, 12.34 + 13.57 + 14.81, 1e-9);
    // Slots 11 to 20 are the second column. In mode "A" they stay empty, so the eleventh and
    // twelfth lines did not spill over into them.
    for (int k = 11; k <= 20; ++k) EXPECT_DOUBLE_EQ(s.allow[size_t(k)].amt, 0);
    EXPECT_DOUBLE_EQ(s.usdrate, 25.5);
    EXPECT_DOUBLE_EQ(s.amt[4], 5000);    // t1gross
    EXPECT_DOUBLE_EQ(s.damt[11], 4000);  // t1net
    EXPECT_DOUBLE_EQ(s.qty[1], 7);       // t1pensionc
}

TEST_F(PastSlips, ModeEPlacesUsdCodesAndFlaggedAllowancesInTheSecondColumn)
{
    master(QStringLiteral("ABC"), QStringLiteral("00001"));
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 0, 0, 300);   // US$ pay only still prints
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values ('ABC', 7, 'Transport', 'Y')"));
    exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values ('ABC', 5, 'Overtime', 'N')"));
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 1, 5, 100);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 2, 221, 40);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 3, 7, 25);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 4, 99, 0.4);
    allow(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 5, 95, 0.3);
    const std::vector<PastSlip> slips = rebuildPastSlips(request(QStringLiteral("E")));
    ASSERT_EQ(slips.size(), 1u);
    const PastSlip& s = slips[0];
    EXPECT_EQ(s.allow[1].code, 5);
    // The second column starts at slot 11 and is filled separately from the first: 221 and 7 take
    // slots 11 and 12, while code 5 stays alone in slot 1 and slot 2 remains empty.
    EXPECT_EQ(s.allow[11].code, 221);
    EXPECT_EQ(s.allow[12].code, 7);
    EXPECT_EQ(s.allow[12].desc, QStringLiteral("Transport"));
    EXPECT_EQ(s.allow[2].code, 0);
    EXPECT_DOUBLE_EQ(s.roundall, 0.4);   // code 95 outside mode "A" is written nowhere
    struct Case {
        int code;
        const char* mode;
        const char* flag;
        bool second;
    };
    // The flag moves code 5 to the second column in mode "E" but not in "A" or "C". Code 221 goes
    // there in "E" and "C" without a flag yet stays in the first column in "N", and mode "U" sends
    // even an unflagged code 5 there.
    const Case cases[] = {{5, "A", "Y", false}, {221, "N", "N", false}, {5, "E", "N", false}, {5, "E", "Y", true},
                          {221, "E", "N", true}, {5, "C", "Y", false}, {221, "C", "N", true}, {5, "U", "N", true}};
    for (const Case& c : cases)
        EXPECT_EQ(pastAllowanceInSecondColumn(c.code, QString::fromLatin1(c.mode), QString::fromLatin1(c.flag)), c.second)
            << c.code << c.mode << c.flag;
}

TEST_F(PastSlips, SpecialCodesMedicalTotalsAndOnlyThisCompanysEmployees)
{
    for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
        master(comp, QStringLiteral("00001"));
        master(comp, QStringLiteral("00002"));
    }
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 1000, 800);
    tran(QStringLiteral("ABC"), QStringLiteral("00002"), 4, 0, 0);   // nothing paid: left out
    tran(QStringLiteral("XYZ"), QStringLiteral("00002"), 4, 9999, 9999);
    // The code-88 row fills two fields: its amount 30.004 is rounded to 30.00 for pension2e, and
    // its quantity 45 goes to pension2c.
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 1, 88, 30.004, 45);
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 2, 98, 50);
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 3, 89, -12);
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 4, 85, 77);
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 5, 100, 200);
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 3, 1, 93, 20, 40);
    // Code 93 is summed over the year up to the requested period. Periods 3 and 4 give 20 + 20 =
    // 40 in amounts and 40 + 40 = 80 in quantities; the 999 of period 5 and XYZ's 555 must stay
    // out of both totals.
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 6, 93, 20, 40);
    dedn(QStringLiteral("ABC"), QStringLiteral("00001"), 5, 1, 93, 999, 999);   // after the period
    dedn(QStringLiteral("XYZ"), QStringLiteral("00001"), 4, 1, 93, 555, 555);
    // The medical expense belongs to period 2, so it counts in the year's total of 15 although
    // nothing of the kind was entered in period 4.
    exec(QStringLiteral("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5actyear, m5amt, m5date, m5refer) values ('ABC', '00001', 2024, 2, 2024, 15, '10/02/2024', 'R1')"));
    exec(QStringLiteral("insert into qvmedexp (m5comp, m5number, m5year, m5period, m5actyear, m5amt, m5date, m5refer) values ('XYZ', '00001', 2024, 2, 2024, 77, '10/02/2024', 'R1')"));
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Y'"));
    const int before[] = {rows("qvpayallow"), rows("qvpaydedn"), rows("qvpayline"), rows("qvtmaster"), rows("qvytddedn")};

    const std::vector<PastSlip> slips = rebuildPastSlips(request(QStringLiteral("N")));
    // Four employees exist, yet one slip comes back: ABC's 00002 has a history row without pay,
    // and XYZ's 00002 has pay but belongs to the other company.
    ASSERT_EQ(slips.size(), 1u);
    const PastSlip& s = slips[0];
    EXPECT_EQ(s.number, QStringLiteral("00001"));
    EXPECT_DOUBLE_EQ(s.pension2e, 30.0);
    EXPECT_DOUBLE_EQ(s.pension2c, 45);   // the code-88 row's quantity
    EXPECT_DOUBLE_EQ(s.loanamt, 50);
    EXPECT_DOUBLE_EQ(s.negbf, -12);
    EXPECT_DOUBLE_EQ(s.ytdmedaide, 40);
    EXPECT_DOUBLE_EQ(s.ytdmedaidc, 80);
    EXPECT_DOUBLE_EQ(s.ytdmedexp, 15);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(s.dedn[size_t(k)].code, 0) << k;   // 85, 93, 100: no slot

    const int after[] = {rows("qvpayallow"), rows("qvpaydedn"), rows("qvpayline"), rows("qvtmaster"), rows("qvytddedn")};
    for (size_t i = 0; i < std::size(before); ++i) EXPECT_EQ(after[i], before[i]) << i;

    EXPECT_TRUE(pastDataExists(QStringLiteral("ABC"), 2024, 4));
    EXPECT_FALSE(pastDataExists(QStringLiteral("ABC"), 2024, 6));
    // A deduction line of XYZ is added to period 6 and the same question is asked again.
    // Deductions count as history too, so the answer for ABC stays false only if the company is
    // part of the search.
    dedn(QStringLiteral("XYZ"), QStringLiteral("00001"), 6, 1, 40, 5);
    EXPECT_FALSE(pastDataExists(QStringLiteral("ABC"), 2024, 6));   // another company's rows do not count
}

} // namespace
