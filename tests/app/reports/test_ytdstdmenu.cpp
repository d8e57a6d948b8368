// The YTD Standard Deductions screen opened from its real menu items, offscreen: each item's report
// number, name and file name, and the "Composite Reports" item, whose request the screen keeps.
#include "inputmenufixture.h"
#include "screens/reports/qvestddednscr.h"
#include "screens/reports/reportscreens.h"

#include <QLineEdit>

namespace {

// Fixture for both tests: company ABC with two 2025 periods to report on. The tests differ only in
// the menu item they open and in what they read from the dialog.
class YtdStdMenu : public InputMenuTest {
protected:
    // The base set-up runs first, since the inserts go through its sql helper. The pay date
    // pattern puts a literal 0 before the period, so 1 gives 28/01/2025; a period of 10 would give
    // 28/010/2025.
    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installReportScreens();
        for (int p : {1, 2})
            sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2025, ?, ?)"),
                {p, QStringLiteral("28/0%1/2025").arg(p)});
    }
    // As a member, it is constructed before SetUp runs and destroyed after TearDown.
    qvtest::TempRoot root;
};

TEST_F(YtdStdMenu, EachItemOpensTheScreenOnItsReport)
{
    // An empty name is a real expectation: the name box must then be blank.
    const struct {
        const char* item;
        int reportno;
        const char* name;
    } items[] = {{"reports_reportsbyperiod_deductions_union", 94, "Union"},
                 {"reports_reportsbyperiod_deductions_unionconstruction", 9, "Construction Union"},
                 {"reports_reportsbyperiod_necreports_nectransport", 92, "NEC Transport"},
                 {"reports_otheroptions_payetesting_excelpayecalculations", 101, "Export PAYE Calculations"},
                 {"reports_otheroptions_previousformats_payrollsummary", 2, "Payroll Summary"},
                 {"nssareturns_exportnssaadjustments", 151, "NSSA Shortfalls"},
                 {"nssareturns_ytdreturns_ytdnssabycurrency", 191, ""},
                 {"USMedicalAid1", 83, "US$ Medical Aid"}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        // Reset for each item, so a callback that never runs leaves 0, which matches no row.
        int reportno = 0;
        QString name, file;
        openFromMenu(it.item, "qvestddedn", [&](QDialog* d) {
            auto* s = static_cast<qv::Tqvestddedn*>(d);
            reportno = s->reportNo();
            name = s->findChild<QLineEdit*>(QStringLiteral("edtrepname"))->text();
            file = s->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text();
        });
        EXPECT_EQ(reportno, it.reportno);
        EXPECT_EQ(name, QString::fromLatin1(it.name));
        // Only the company prefix is checked; the rest of the file name is free.
        EXPECT_TRUE(file.startsWith(QStringLiteral("ABC "))) << file.toStdString();
    }
}

TEST_F(YtdStdMenu, CompositeReportsKeepsItsRequest)
{
    // The flag is set in the table and in the in-memory context, so the two agree.
    sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp = 'ABC'"));
    qv::ctx().p7flag87 = QStringLiteral("Y");
    qv::ctx().reportno = 94;   // what another screen left
    bool asked = false;
    openFromMenu("reports_currentearnings_compositereports", "qvestddedn",
                 [&](QDialog* d) { asked = static_cast<qv::Tqvestddedn*>(d)->compositeAsked(); });
    EXPECT_TRUE(asked);
    // Another item afterwards asks for its own report, not the composite.
    openFromMenu("reports_reportsbyperiod_deductions_union", "qvestddedn",
                 [&](QDialog* d) { asked = static_cast<qv::Tqvestddedn*>(d)->compositeAsked(); });
    // The flag was still true from the first opening, so false also proves that the second
    // callback ran.
    EXPECT_FALSE(asked);
}

} // namespace
