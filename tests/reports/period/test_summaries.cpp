// The current payroll summary over figures no pay run leaves, on hand rows: a company of 48
// employees in three pay points whose period is a final FDS run of a year paid in US$ alone not
// marked for both currencies. (The summaries over the runs' own periods are in
// tests/app/reports/test_payrunsummaries.cpp and test_payrunsummaries2.cpp.)
#include "reports/period/composite.h"
#include "reports/period/controltotals.h"
#include "reports/engine/engineframe.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/period/summaries.h"

#include "common/companytest.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "reports/pdftext.h"
#include "support/fixtures.h"
#include "reports/previewviewers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// 1234.4 -> "1,234"; half away from zero.
QString whole(double v)
{
    const long long n = std::llround(v);
    QString digits = QString::number(std::llabs(n));
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return (n < 0 ? QStringLiteral("-") : QString()) + digits;
}
QString fixed2(double v) { return QString::number(v, 'f', 2); }

struct Emp {
    QString ppt, number, fullname, surname, first;
    double netsal, earnings, gross, ben, dedns, odedns, paye, net, nettime;
};

class Summaries : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("ABC Holdings");
        c.compheading = QStringLiteral("ABC ABC Holdings");
        c.c2period = 6;
        c.c2paydate = QStringLiteral("25/06/2024");
        c.c2pdaysleft = 6;
        c.updatescaption = QStringLiteral("Updates 5");
        c.versioncaption = QStringLiteral("Version 1.0.836");
        c.c3finalfds = QStringLiteral("N");
        c.p7flag119 = QStringLiteral("N");
        c.p7flag58 = QStringLiteral("N");
        c.q1flag41 = QStringLiteral("N");
        c.periodmode = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        c.csvfolder = root.path() + QStringLiteral("/csv");
        c.pdffolder = root.path() + QStringLiteral("/pdf");
        QDir().mkpath(c.csvfolder);
        QDir().mkpath(c.pdffolder);
        addPeriod(QStringLiteral("ABC"), 2024, 6, QStringLiteral("25/06/2024"), QStringLiteral("30/06/2024"));
        addTotals(2024, 6, QStringLiteral("N"));
        setTotals(2024, 6, QStringLiteral("c7paye = ?"), {48});
        const std::pair<const char*, const char*> ppts[] = {{"001", "Head Office"}, {"002", "Factory"}, {"003", "Farm"}};
        for (const auto& [code, desc] : ppts)
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {QStringLiteral("ABC"), QString::fromLatin1(code), QString::fromLatin1(desc)});
        // Another company's pay point and employee never show.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {QStringLiteral("XYZ"), QStringLiteral("001"), QStringLiteral("Other")});
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fullname) values (?, ?, ?, ?)"),
             {QStringLiteral("XYZ"), QStringLiteral("001"), QStringLiteral("9999"), QStringLiteral("Stranger")});
        for (int i = 1; i <= 48; ++i) {
            Emp e;
            e.ppt = i <= 30 ? QStringLiteral("001") : i <= 40 ? QStringLiteral("002") : QStringLiteral("003");
            e.number = QString::number(1000 + i);
            e.fullname = QStringLiteral("Worker %1").arg(i, 2, 10, QLatin1Char('0'));
            e.surname = QStringLiteral("Surname%1").arg(i, 2, 10, QLatin1Char('0'));
            e.first = QStringLiteral("First%1").arg(i, 2, 10, QLatin1Char('0'));
            e.netsal = 500 + 10 * i + 0.4;
            e.earnings = 50 * (i % 4);
            e.gross = e.netsal + e.earnings;
            e.ben = (i % 2) * 25;
            e.dedns = 20 + i * 0.25;
            e.odedns = 5 * (i % 3);
            e.paye = std::floor(e.gross * 0.1 * 100) / 100;
            e.net = e.gross - e.dedns - e.odedns - e.paye;
            e.nettime = 20 + (i % 3);
            emps.push_back(e);
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5fullname) values (?, ?, ?, ?)"),
                 {QStringLiteral("ABC"), e.ppt, e.number, e.fullname});
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1idno, m1name, m1first, m1grade, m1cost, m1nettime, m1ppt) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("ABC"), e.number, QStringLiteral("ID%1").arg(i), e.surname, e.first, QStringLiteral("G1"), QStringLiteral("C1"), e.nettime, e.ppt});
            // By hand, as the whole period here: its month-to-date rows belong to the final FDS
            // period no run makes (see the case below).
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3earnings, m3gross, m3ben, m3dedns, m3odedns, m3paye, m3net) "
                                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("ABC"), e.number, e.netsal, e.earnings, e.gross, e.ben, e.dedns, e.odedns, e.paye, e.net});
        }
        request(QStringLiteral("F"));
    }

    void request(const QString& printmode, int report = 2)
    {
        Context& c = ctx();
        c.reportno = report;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        c.outfiletitle = QStringLiteral("Payroll Summary");
        c.outfileext = QStringLiteral("csv");
        n127filename();
        repvars().newpagebox = &pagebox;
    }

    QString pdf() const { return ctx().pdffolder + QStringLiteral("/ABC Payroll Summary 250624.pdf"); }

    QString row(const Emp& e) const
    {
        return QStringList{e.number, e.fullname, whole(e.netsal), whole(e.earnings), whole(e.gross), whole(e.ben), whole(e.dedns),
                           whole(e.odedns), whole(e.paye), whole(e.net), QString::number(e.nettime)}
            .join(QLatin1Char(' '));
    }
    QStringList rows(int from, int to) const
    {
        QStringList out;
        for (int i = from; i <= to; ++i) out << row(emps[size_t(i - 1)]);
        return out;
    }
    // The sums of the month-to-date rows of a pay point ("" the company).
    QString totals(const QString& label, const QString& ppt)
    {
        QString where = QStringLiteral(" from qvmtd join qvpmaster on p5comp = m3comp and p5number = m3number where m3comp = 'ABC'");
        QVariantList b;
        if (!ppt.isEmpty()) {
            where += QStringLiteral(" and p5ppt = ?");
            b << ppt;
        }
        QStringList parts{label};
        for (const char* f : {"m3netsal", "m3earnings", "m3gross", "m3ben", "m3dedns", "m3odedns", "m3paye", "m3net"})
            parts << whole(scalar(QStringLiteral("select sum(") + QString::fromLatin1(f) + QLatin1Char(')') + where, b).toDouble());
        double nettime = 0;
        for (const Emp& e : emps)
            if (ppt.isEmpty() || e.ppt == ppt) nettime += e.nettime;
        parts << whole(nettime);
        return parts.join(QLatin1Char(' '));
    }
    QStringList heading() const
    {
        return {QStringLiteral("ABC ABC Holdings Payroll Summary Pay Date 25/06/2024"),
                QStringLiteral("Pay Period 6 Updates 5 Pay Days Left 6 Version 1.0.836"),
                QStringLiteral("Net Standard Sundry Net Net"),
                QStringLiteral("Number Name Salary Earnings Gross Benefits Dedns Dedns PAYE Pay Time")};
    }

    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    PlainTextField pagebox{QStringLiteral("No")};
    std::vector<Emp> emps;
};

} // namespace

// Kept on hand rows (the final FDS period the runs make is tested in
// tests/app/reports/test_payrunsummaries2.cpp): the caption of a final FDS period with employees in a year
// paid in US$ alone whose final run is not marked for both currencies. No run makes one: Start of
// Pay marks a final run "U" (both currencies) whenever the company does not pay in the local
// currency alone, and a final run marked for the local currency ("R") pays only the employees with
// a local-currency period in the year, of whom a year paid in US$ alone has none.
TEST_F(Summaries, FinalFdsRunOfAYearPaidInUsdAloneSaysJustUsd)
{
    Context& c = ctx();
    c.c3finalfds = QStringLiteral("Y");
    c.c3zfinalfds = QStringLiteral("R");
    c.periodmode = QStringLiteral("A");
    c.twosem = false;
    exec(QStringLiteral("update qvmaster set m1salary = 900"));
    ASSERT_TRUE(printpayrollsummary());
    const QStringList lines = qvtest::pdfPageLines(pdf(), 1);
    EXPECT_EQ(lines[1], QStringLiteral("Pay Period 6 Updates 5 Final FDS Run - Just US$ Version 1.0.836"));
    EXPECT_EQ(lines[2], QStringLiteral("All Employees"));
    EXPECT_EQ(lines[3], QStringLiteral("Net Standard Sundry Net Master"));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" 900"))) << lines[6].toStdString();
    EXPECT_EQ(repvars().daysleftcaption, QStringLiteral("Final FDS Run  - Just US$"));
}
