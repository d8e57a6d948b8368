// Reports 59 and 60 over a range: the archived employees' year-to-date earnings and deductions of
// the chosen code, through the Common Reports run, beside a second company whose archived
// employees have the same numbers and ten times the figures. The archived year-to-date rows are
// another program's: no routine of this program that a menu, screen or run reaches writes
// QVXYTDEARN or QVXYTDLESS (the archive run deletes the old years' year-to-date rows, it does not
// keep them), so these rows are made here by hand. The current-period listings of the same file
// run over the pay run's own data in tests/app/reports/test_payruncurrentlistings.cpp.
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "support/fixtures.h"

#include <QFile>
#include <tuple>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class CurrentListings : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        for (int period = 1; period <= 3; ++period)
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
        // Archived employees: 7 and 8 under pay point 001, 9 under 003 (outside the range).
        const std::tuple<const char*, const char*, const char*> archived[] = {{"    7", "001", "Tsitsi"}, {"    8", "001", "Kuda"}, {"    9", "003", "Ruva"}};
        for (const auto& [number, ppt, first] : archived)
            // The archived employees' pay-point index, kept with the archived year-to-date rows
            // below, which no run of this program makes.
            exec(QStringLiteral("insert into qvxpmaster (x3comp, x3ppt, x3number, x3name, x3firstname) values (?, ?, ?, 'Banda', ?)"),
                 {comp, QString::fromLatin1(ppt), QString::fromLatin1(number), QString::fromLatin1(first)});
        const std::tuple<const char*, int, int, double, double> earned[] = {{"    7", 2023, 12, 3, 150},  {"    7", 2024, 12, 2.5, 125.5},
                                                                             {"    7", 2024, 14, 1, 999},  {"    8", 2024, 12, 1, 60},
                                                                             {"    9", 2024, 12, 4, 400}};
        for (const auto& [number, year, code, qty, amt] : earned)
            // Another program's archived year-to-date earnings: no run of this program writes them.
            exec(QStringLiteral("insert into qvxytdearn (x3comp, x3number, x3taxyear, x3allow, x3qty, x3amt) values (?, ?, ?, ?, ?, ?)"),
                 {comp, QString::fromLatin1(number), year, code, qty, amt * k});
        const std::tuple<const char*, int, int, double> deducted[] = {{"    7", 2024, 30, 45.25}, {"    8", 2024, 31, 10}, {"    9", 2024, 30, 5}};
        for (const auto& [number, year, code, amt] : deducted)
            // Another program's archived year-to-date deductions: no run of this program writes them.
            exec(QStringLiteral("insert into qvxytdless (x5comp, x5number, x5taxyear, x5dedn, x5qty, x5amt) values (?, ?, ?, ?, 0, ?)"),
                 {comp, QString::fromLatin1(number), year, code, amt * k});
        exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, 30, 'Canteen')"), {comp});
        exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 12, ?, 'N')"),
             {comp, comp == QLatin1String("ABC") ? QStringLiteral("Cash in Lieu") : QStringLiteral("Other")});
    }
};

// Report 59: the archived employees' earnings of the chosen code, a line per employee and year,
// this company's only, within the pay-point range.
TEST_F(CurrentListings, ArchivedAllowanceOfTheChosenCode)
{
    Context& c = ctx();
    c.allowcode = 12;
    c.reportno = 59;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Archive All");
    vars().outfilepath = out.filePath(QStringLiteral("ABC Archive All.csv"));
    ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (const QString& l : qvtest::pdfLines(repvars().pdffile))
        if (l.contains(QLatin1String("Banda")) || l.startsWith(QLatin1String("Lines Printed")))
            lines << l;
    EXPECT_EQ(lines, (QStringList{"7 Banda Tsitsi 2023 3.00 150.00", "7 Banda Tsitsi 2024 2.50 125.50", "8 Banda Kuda 2024 1.00 60.00",
                                  "Lines Printed 3 Pay Point Totals 6.50 335.50", "Lines Printed 3 Company Totals 6.50 335.50"}));
    const QString text = qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Allowance Code 12 Cash in Lieu"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Ruva"))) << text.toStdString();

    c.printmode = QStringLiteral("E");
    QFile::remove(vars().outfilepath);
    ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = f.readAll().split('\n');
    ASSERT_GE(rows.size(), 6);
    EXPECT_TRUE(rows[0].contains("\"Allowance Code 12 Cash in Lieu\"")) << rows[0].toStdString();
    EXPECT_EQ(rows[1].toStdString(), "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Tax Year\",\"Quantity\",\"Amount\"\r");
    EXPECT_EQ(rows[2].toStdString(), "\"001\",\"Point 001\",\"7\",\"Banda\",\"Tsitsi\",\"2023\",\"3.00\",\"150.00\"\r");
    EXPECT_EQ(rows[3].toStdString(), "\"001\",\"Point 001\",\"7\",\"Banda\",\"Tsitsi\",\"2024\",\"2.50\",\"125.50\"\r");
    EXPECT_EQ(rows[4].toStdString(), "\"001\",\"Point 001\",\"8\",\"Banda\",\"Kuda\",\"2024\",\"1.00\",\"60.00\"\r");
    EXPECT_EQ(rows[5].toStdString(), "\"Company Totals\",\"3\",\"Lines Printed\",\"\",\"\",\"\",\"6.50\",\"335.50\"\r");
}

// Report 60 over a range (archived employees): the archived deductions of the chosen code.
TEST_F(CurrentListings, ArchivedDeductionOfTheChosenCode)
{
    Context& c = ctx();
    c.dedncode = 30;
    c.reportno = 60;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = 2;
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Archive Dedn");
    vars().outfilepath = out.filePath(QStringLiteral("ABC Archive Dedn.csv"));
    ASSERT_TRUE(runCommonReport({})) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (const QString& l : qvtest::pdfLines(repvars().pdffile))
        if (l.contains(QLatin1String("Banda")) || l.startsWith(QLatin1String("Lines Printed")))
            lines << l;
    EXPECT_EQ(lines, (QStringList{"7 Banda Tsitsi 2024 0.00 45.25", "Lines Printed 1 Pay Point Totals 0.00 45.25",
                                  "Lines Printed 1 Company Totals 0.00 45.25"}));
    const QString text = qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Deduction Code 30 Canteen"))) << text.toStdString();
}

} // namespace
