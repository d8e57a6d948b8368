// Payslips of the current period: the rules of the layout choice, the selection filter, the AIDS
// levy split and the file name; and a payslip line stored at nothing, a row no pay run writes.
#include "reports/payslips/payslipforms.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportoutput.h"

#include "common/companytest.h"
#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class SlipCaptureViewer : public rep::ReportViewer {
public:
    void preview(const rep::Document& doc, int) override { last = doc; }
    static inline rep::Document last;
};

// A company of bare rows: one employee's payslip rows as a pay run leaves them, but for one line
// that no run can write.
class Payslips : public qvtest::CompanyTest {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.p7lastendday = QStringLiteral("31/05/2024");
        c.c3finalfds = QStringLiteral("N");
        c.c2f6 = QStringLiteral("N");
        c.c2sw = QStringLiteral("S");
        c.c2country = QStringLiteral("Zim");
        c.p7flag122 = QStringLiteral("N");
        c.p7flag52 = QStringLiteral("N");
        c.p7flag62 = QStringLiteral("N");
        c.p7flag84 = QStringLiteral("N");
        c.p7flag114 = QStringLiteral("N");
        c.q1flag41 = QStringLiteral("N");
        c.callmode = QStringLiteral("C");
        c.printmode = QStringLiteral("P");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.pdffolder);
        // The bare company's switches: the layout of the last run and the questions row.
        exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values ('ABC', 'B')"));
        exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('ABC', '0')"));
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '001', 'Office')"));
        for (const char* p : {"001", "999"}) {
            addTotals(2024, 6, QStringLiteral("N"), QString::fromLatin1(p));
            exec(QStringLiteral("update qvcotots set c7gross = 1100, c7net = 980, c7anyrtgs = 'Y', c7rtnogross = 1, c7payeamt = 120, c7count = 1 "
                                "where c7comp = 'ABC' and c7ppt = ?"),
                 {QString::fromLatin1(p)});
        }
        // The employee's pay-master and master rows of a company of bare rows (no take-on here).
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5endyr, p5enddm, p5absent, p5current, p5herenow, p5anyrtgs, p5anynts) "
                            "values ('ABC', '001', '00001', 0, 0, 'N', 'Y', 'Y', 'Y', 'N')"));
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1cost, m1idno, m1job, m1grade, m1stime) "
                            "values ('ABC', '00001', 'Moyo', 'Tendai', '001', 'C1', 'ID1', 'Clerk', 'G1', 2)"));
        // His month-to-date row as a run leaves it for the lines below (salary 1,000.00, a short-hours
        // allowance of 100.00, PAYE 120.00), written by hand because one of those lines is not a run's.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3salary, m3net, m3earnings, m3prgross, m3odedns, m3totdedns, m3paye) "
                            "values ('ABC', '00001', 1000, 980, 100, 1100, 0, 120, 120)"));
        // The payslip lines: the pay generation writes no payslip line for an earning typed at
        // nothing (it skips an amount of 0), so only a hand row shows how the layout prints a line
        // stored at nothing.
        exec(QStringLiteral("insert into qvpayallow (p3comp, p3number, p3all1, p3desc1, p3amt1, p3all2, p3desc2, p3amt2) "
                            "values ('ABC', '00001', 3, 'Short Hours', 100, 5, 'Zero Line', 0)"));
        // His PAYE line, beside the hand-written allowance lines above.
        exec(QStringLiteral("insert into qvpaydedn (p4comp, p4number, p4ded1, p4desc1, p4amt1) values ('ABC', '00001', 100, 'PAYE', 120)"));
        rep::setReportViewer(std::make_unique<SlipCaptureViewer>());
    }
};

// ---- rules ------------------------------------------------------------------------------------

TEST(PayslipRules, OpeningTypeByCurrencyModeAndTwentyAllowances)
{
    struct Case {
        const char *stored, *mode, *twenty, *opens;
    } cases[] = {
        {"L", "E", "N", "B"}, {"L", "A", "N", "L"}, {"D", "A", "N", "B"}, {"P", "N", "N", "B"}, {"M", "E", "N", "B"},
        {"M", "A", "N", "M"}, {"Y", "C", "N", "B"}, {"Y", "N", "N", "Y"}, {"T", "N", "N", "B"}, {"B", "N", "Y", "T"},
        {"Q", "A", "N", "B"}, {"K", "N", "N", "K"}, {"N", "A", "N", "N"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openingPayslipType(QString::fromLatin1(c.stored), QString::fromLatin1(c.mode), QString::fromLatin1(c.twenty)),
                  QString::fromLatin1(c.opens))
            << c.stored << " " << c.mode;
    EXPECT_EQ(payslipTypeName(QStringLiteral("D")), QStringLiteral("Bordered"));
    EXPECT_EQ(payslipTypeName(QStringLiteral("N")), QStringLiteral("Payroll Analysis"));
    EXPECT_EQ(payslipTypeLetter(QStringLiteral("Logo")), QStringLiteral("L"));
    EXPECT_EQ(payslipTypeLetter(QStringLiteral("Dot Matrix")), QStringLiteral("B"));
}

TEST(PayslipRules, LayoutGroupChangesAndPageKinds)
{
    EXPECT_FALSE(payslipKindAllowed(QStringLiteral("B"), QStringLiteral("M")));   // "Mini" refused on a "B" company
    EXPECT_TRUE(payslipKindAllowed(QStringLiteral("M"), QStringLiteral("N")));    // "Payroll Analysis" accepted on "M"
    EXPECT_TRUE(payslipKindAllowed(QStringLiteral("B"), QStringLiteral("L")));
    EXPECT_FALSE(payslipKindAllowed(QStringLiteral("T"), QStringLiteral("B")));   // outside both groups
    EXPECT_FALSE(payslipKindAllowed(QStringLiteral("Y"), QStringLiteral("C")));
    EXPECT_EQ(payslipPageKind(QStringLiteral("D")), QStringLiteral("P"));
    EXPECT_EQ(payslipPageKind(QStringLiteral("N")), QStringLiteral("Q"));
    EXPECT_EQ(payslipPageKind(QStringLiteral("Y")), QStringLiteral("T"));
    EXPECT_EQ(payslipSortIndex(QStringLiteral("S")), QStringLiteral("M1COMP;M1PPT;M1NAME"));
    EXPECT_EQ(payslipSortIndex(QStringLiteral("F"), QStringLiteral("T6")), QStringLiteral("T6COMP;T6PPT;T6FIRSTNAME"));
    EXPECT_EQ(payslipSortIndex(QStringLiteral("Z")), QStringLiteral("M1COMP;M1FIRST"));
}

TEST(PayslipRules, AidsLevySplitOfTheCompanyPaye)
{
    const PayeSplit s = aidsLevySplit(1030);
    EXPECT_NEAR(s.levy, 30.00, 1e-9);
    EXPECT_NEAR(s.paye, 1000.00, 1e-9);
    const PayeSplit z = aidsLevySplit(0);
    EXPECT_EQ(z.levy, 0);
    EXPECT_EQ(z.paye, 0);
    const PayeSplit odd = aidsLevySplit(100);
    EXPECT_NEAR(odd.paye + odd.levy, 100, 1e-9);
    EXPECT_NEAR(odd.paye, 97.09, 1e-9);
}

TEST(PayslipRules, SelectionFilterTexts)
{
    PayslipRequest r;
    r.fromppt = QStringLiteral("001");
    r.toppt = QStringLiteral("002");
    r.startfromppt = QStringLiteral("001");
    r.starttoppt = QStringLiteral("002");
    r.earlychoice = QStringLiteral("N");
    SlipFilterInputs in;
    in.comp = QStringLiteral("ABC");
    in.mode = QStringLiteral("N");
    in.side = QStringLiteral("A");
    in.finalfds = QStringLiteral("N");
    in.bonusrun = QStringLiteral("N");
    in.viewyear = 2024;
    in.lastendday = 152;
    const QString staff = QStringLiteral("((p5endyr = 0) or (p5endyr > 2024) or ((p5endyr = 2024) and (p5enddm > 152)))");
    EXPECT_EQ(payslipFilterText(r, in), QStringLiteral("(p5comp = 'ABC') and (p5ppt >= '001') and (p5ppt <= '002') and ") + staff
                                            + QStringLiteral(" and (p5absent <> 'Y') and (p5number <> '99999') and (p5herenow = 'Y') and (p5current = 'Y')"));
    // Mode "E": the local side takes employees with local lines, the US$ side those with US$ lines;
    // "Print All" adds no early-paid clause; a bonus run only the bonus rows.
    in.mode = QStringLiteral("E");
    r.earlychoice = QStringLiteral("A");
    in.bonusrun = QStringLiteral("Y");
    QString f = payslipFilterText(r, in);
    EXPECT_TRUE(f.contains(QStringLiteral("(p5anyrtgs = 'Y')")));
    EXPECT_FALSE(f.contains(QStringLiteral("p5herenow")));
    EXPECT_TRUE(f.contains(QStringLiteral("(p5sepbonus = 'Y')")));
    in.side = QStringLiteral("N");
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5anynts = 'Y')")));
    in.mode = QStringLiteral("A");
    in.side = QStringLiteral("A");
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5anynts = 'Y')")));
    // Early-paid choices; a final FDS run takes the current rows instead.
    in.mode = QStringLiteral("N");
    in.bonusrun = QStringLiteral("N");
    for (const auto& [choice, clause] : {std::pair{"E", "(p5herenow = 'E')"}, std::pair{"Y", "(p5herenow = 'P')"}}) {
        r.earlychoice = QString::fromLatin1(choice);
        EXPECT_TRUE(payslipFilterText(r, in).contains(QString::fromLatin1(clause))) << choice;
    }
    in.finalfds = QStringLiteral("Y");
    EXPECT_FALSE(payslipFilterText(r, in).contains(QStringLiteral("p5herenow")));
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5current = 'Y')")));
    in.finalfds = QStringLiteral("N");
    // A single pay point other than the starting range narrows to the employee range inside it.
    r.toppt = QStringLiteral("001");
    r.firstemp = QStringLiteral("00002");
    r.lastemp = QStringLiteral("00004");
    EXPECT_TRUE(payslipFilterText(r, in).contains(QStringLiteral("(p5ppt = '001') and (p5number >= '00002') and (p5number <= '00004')")));
    // Picked employees: one "or" clause, the company kept, no range.
    r.specificstaff = QStringLiteral("Y");
    r.picked[1] = QStringLiteral("00001");
    r.picked[4] = QStringLiteral("O'Br");
    f = payslipFilterText(r, in);
    EXPECT_TRUE(f.startsWith(QStringLiteral("(p5comp = 'ABC') and ((p5number = '00001') or (p5number = 'O''Br'))")));
    EXPECT_FALSE(f.contains(QStringLiteral("p5ppt")));
    // The payslip kind: the twenty-allowance and small layouts only, by layout and side.
    const QString bordered = QStringLiteral("(p5pslip = 'B')"), small = QStringLiteral("((p5pslip = 'S') or (p5pslip = 'Y'))");
    for (const auto& [layout, side, clause] : {std::tuple{"T", "A", &bordered}, std::tuple{"T", "N", &bordered},
                                               std::tuple{"Y", "N", &small}, std::tuple{"Y", "A", &small},
                                               std::tuple{"Y", "B", &bordered}, std::tuple{"M", "N", (const QString*)nullptr},
                                               std::tuple{"B", "B", (const QString*)nullptr}}) {
        in.layout = QString::fromLatin1(layout);
        in.side = QString::fromLatin1(side);
        f = payslipFilterText(r, in);
        if (clause) EXPECT_TRUE(f.endsWith(QStringLiteral(" and ") + *clause)) << layout << side << " " << f.toStdString();
        else EXPECT_FALSE(f.contains(QStringLiteral("p5pslip"))) << layout << side;
    }
}

TEST(PayslipRules, FileTitles)
{
    PayslipRequest r;
    r.typeletter = QStringLiteral("L");
    r.fromppt = r.startfromppt = QStringLiteral("001");
    r.toppt = r.starttoppt = QStringLiteral("009");
    EXPECT_EQ(payslipFileTitle(QStringLiteral("ABC"), r, QStringLiteral(" 250624")), QStringLiteral("ABC L Payslip 250624"));
    r.toppt = QStringLiteral("003");
    EXPECT_EQ(payslipFileTitle(QStringLiteral("ABC"), r, QStringLiteral(" 250624")), QStringLiteral("ABC L Payslip 250624 Ppt 001-003"));
    r.specificstaff = QStringLiteral("Y");
    r.picked[2] = QStringLiteral("00007");
    r.picked[5] = QStringLiteral("00003");
    EXPECT_EQ(payslipFileTitle(QStringLiteral("ABC"), r, QStringLiteral(" 250624")), QStringLiteral("ABC L Payslip 250624 - 00007 - 00003"));
}

// ---- a line no run writes ----------------------------------------------------------------------

// A payslip line stored at nothing prints its code and name and no amount.
TEST_F(Payslips, ALineStoredAtNothingPrintsItsCodeAndNameAndNoAmount)
{
    resetPayslipRequest();
    loadStoredPayslipOptions();
    payslipreq().earlychoice = QStringLiteral("A");
    payslipreq().typeletter = QStringLiteral("B");
    SlipCaptureViewer::last = {};
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(SlipCaptureViewer::last.pages.empty());
    const QString slip = rep::pageLines(SlipCaptureViewer::last, 0).join(QLatin1Char('\n'));
    EXPECT_TRUE(slip.contains(QStringLiteral("5 Zero Line"))) << slip.toStdString();
    EXPECT_FALSE(slip.contains(QStringLiteral("Zero Line 0.00"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Short Hours 100.00"))) << slip.toStdString();
}

} // namespace
