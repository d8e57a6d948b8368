// Payslips of a closed period rebuilt in memory from history rows written by hand: twelve lines
// with amounts in tenths of a cent, each deduction rounded to cents, the tenth slot the sundry
// line; and the column rule of an allowance code.
#include "reports/payslips/pastslips.h"

#include "common/companytest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class PastSlips : public qvtest::CompanyTest {
protected:
    // The history rows of the case below are written by hand for their amounts in tenths of a
    // cent, a figure the rebuild must round; the history rows of the pay update are tested over
    // run-made periods.
    void tran(const QString& comp, const QString& number, int period, double gross, double net, double nstgross = 0)
    {
        // A period's history row of the hand-written history (see above).
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1gross, t1net, t1salary, t1paye, t1dedns, "
                            "t1nstgross, t1nstnet, t1usdrate, t1pensionc) values (?, ?, 2024, ?, ?, ?, ?, ?, ?, ?, ?, 25.5, 7)"),
             {comp, number, period, gross, net, gross, gross - net, 0.0, nstgross, nstgross});
    }
    void allow(const QString& comp, const QString& number, int period, int seq, int code, double amt, double qty = 0)
    {
        // An allowance line of the hand-written history (see above).
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1qty, y1amt, y1actyear) "
                            "values (?, ?, 2024, ?, ?, ?, ?, ?, 2024)"),
             {comp, number, period, seq, code, qty, amt});
    }
    void dedn(const QString& comp, const QString& number, int period, int seq, int code, double amt, double qty = 0)
    {
        // A deduction line of the hand-written history: amounts in tenths of a cent (see above).
        exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2qty, y2amt, y2actyear) "
                            "values (?, ?, 2024, ?, ?, ?, ?, ?, 2024)"),
             {comp, number, period, seq, code, qty, amt});
    }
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
};

TEST_F(PastSlips, TwelveLinesGiveTheSundryLineAndDeductionsAreRoundedToCents)
{
    master(QStringLiteral("ABC"), QStringLiteral("00001"));
    tran(QStringLiteral("ABC"), QStringLiteral("00001"), 4, 5000, 4000);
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
        EXPECT_NEAR(s.dedn[size_t(k)].amt, std::round(123.4 * k) / 100, 1e-9) << k;
    }
    EXPECT_EQ(s.allow[3].desc, QStringLiteral("Housing"));
    // The tenth slot holds the tenth and every later line, under the sundry caption.
    EXPECT_EQ(s.allow[10].code, 0);
    EXPECT_EQ(s.allow[10].desc, QStringLiteral("Sundry Allow"));
    EXPECT_DOUBLE_EQ(s.allow[10].amt, 100.0 + 110.0 + 120.0);
    EXPECT_EQ(s.dedn[10].desc, QStringLiteral("Sundry Dedns"));
    EXPECT_NEAR(s.dedn[10].amt, 12.34 + 13.57 + 14.81, 1e-9);
    for (int k = 11; k <= 20; ++k) EXPECT_DOUBLE_EQ(s.allow[size_t(k)].amt, 0);
    EXPECT_DOUBLE_EQ(s.usdrate, 25.5);
    EXPECT_DOUBLE_EQ(s.amt[4], 5000);    // t1gross
    EXPECT_DOUBLE_EQ(s.damt[11], 4000);  // t1net
    EXPECT_DOUBLE_EQ(s.qty[1], 7);       // t1pensionc
}

// The column of an allowance code by the period's currency mode and the code's US$ mark.
TEST(PastSlipRules, AllowanceColumnByCodeModeAndUsdMark)
{
    struct Case {
        int code;
        const char* mode;
        const char* flag;
        bool second;
    };
    const Case cases[] = {{5, "A", "Y", false}, {221, "N", "N", false}, {5, "E", "N", false}, {5, "E", "Y", true},
                          {221, "E", "N", true}, {5, "C", "Y", false}, {221, "C", "N", true}, {5, "U", "N", true}};
    for (const Case& c : cases)
        EXPECT_EQ(pastAllowanceInSecondColumn(c.code, QString::fromLatin1(c.mode), QString::fromLatin1(c.flag)), c.second)
            << c.code << c.mode << c.flag;
}

} // namespace
