// Report 48's non-transferable amounts (kind "T") through the Common Reports run over a company
// beside a second company whose employees have the same numbers and ten times the figures, with
// a transfer that has no account number: the pay run pays such an employee in cash (his master
// row says "C" once his pay is generated), so no run leaves one for the listing, and his rows are
// written here. The PDF read back by pdftotext lists exactly the employees the run chose with
// their own net pays and sums. The net pay listing and the month-end net pay spreadsheet over
// what the pay run stored are tested in app_payrunnetpaylisting.
#include "reports/common/commonrun.h"
#include "reports/period/netpaylisting.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class NetPayListing : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag122 = QStringLiteral("E");
        c.periodmode = QStringLiteral("E");
        c.p7minbank = 50;
        c.q1greyrate = 30;
        dm().ibquorin.commit();
    }

    void addCompany(const QString& comp, double k) override
    {
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        struct Emp {
            const char *number, *ppt, *pmethod, *acnt, *first, *grade, *job, *idno;
            double net, usd;
        };
        // 1: a bank transfer under the minimum; 2: cash; 3: a transfer without an account; 4: a
        // transfer above the minimum with an account.
        const Emp emps[] = {{"    1", "001", "B", "123", "Tendai", "G1", "Clerk", "63-1A", 40, 4},
                            {"    2", "001", "C", "456", "Rudo", "G2", "Driver", "63-2B", 600, 0},
                            {"    3", "002", "B", "", "Farai", "G3", "Guard", "63-3C", 300, 12.5},
                            {"    4", "002", "B", "789", "Chipo", "G4", "Cook", "63-4D", 1250.75, 0}};
        for (const Emp& e : emps) {
            const QString number = QString::fromLatin1(e.number);
            // By hand: a transfer without an account number among them, which the pay run pays in cash; two companies in one file.
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1net, m1pmethod, m1acnt, m1grade, m1job, m1idno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(e.ppt), QString::fromLatin1(e.first), e.net * k, QString::fromLatin1(e.pmethod),
                  QString::fromLatin1(e.acnt), QString::fromLatin1(e.grade), QString::fromLatin1(e.job), QString::fromLatin1(e.idno)});
            // By hand with the master row: his work row.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5grade, p5pmethod, p5fmedaid, "
                                "p5current, p5endyr, p5enddm, p5absent) values (?, ?, ?, 'Moyo', ?, ?, ?, 'Q', 'Y', 0, 0, 'N')"),
                 {comp, QString::fromLatin1(e.ppt), number, QString::fromLatin1(e.first), QString::fromLatin1(e.grade),
                  QString::fromLatin1(e.pmethod)});
            // By hand with the master row above (a transfer without an account among them, which the run pays in cash): the net pays.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3net, m3nstnet) values (?, ?, ?, ?)"), {comp, number, e.net * k, e.usd * k});
            // By hand with the master row: his dates.
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start) values (?, ?, ?)"), {comp, number, QStringLiteral("01/02/2020")});
        }
        for (int period = 1; period <= 3; ++period)
            // By hand: the calendar of both companies of the file, beside the hand rows above.
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
        for (int period = 1; period <= 3; ++period)
            // By hand: the company totals of the hand rows above, paid in both currencies.
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'E')"),
                 {comp, period});
    }

    // Report 48 of `kind` to `printmode`; the written file.
    QString run(const QString& kind, const QString& method, const QString& includeCash, const QString& printmode)
    {
        Context& c = ctx();
        c.netpaykind = kind;
        c.reportno = 48;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Net Pay");
        vars().outfilename = QStringLiteral("ABC Net Pay.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Net Pay.csv"));
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Net Pay.pdf")));
        CommonRunBoxes b;
        b.cmbpmethod = method;
        b.boxes.cmbusd = includeCash;
        EXPECT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    static QStringList pdfLines(const QString& pdf)
    {
        const QStringList lines = qvtest::pdfLines(pdf);
        return lines;
    }
};

struct Case {
    const char *kind, *method, *cash, *mode;
    QStringList lines;     // employee and total lines, in order
    QStringList heads;     // heading texts that must show
    QStringList absent;    // texts that must not
};

// The non-transferable amounts: a transfer under the minimum, a transfer without an account
// number, and with "Include Cash" the cash staff; a transfer above the minimum with an account
// is never listed.
TEST_F(NetPayListing, NonTransferableAmountsTakeATransferWithoutAnAccount)
{
    const Case cases[] = {
        // The non-transferable amounts with and without the cash staff.
        {"T", "All", "Yes", "E",
         {"1 Moyo Tendai 01/02/2020 G1 Clerk 123 63-1A 40.00 4.00", "2 Moyo Rudo 01/02/2020 G2 Driver 456 63-2B 600.00 0.00",
          "Employees Printed 2 Pay Point Totals 640.00 4.00", "3 Moyo Farai 01/02/2020 G3 Guard 63-3C 300.00 12.50",
          "Employees Printed 1 Pay Point Totals 300.00 12.50", "Employees Printed 3 Company Totals 940.00 16.50"},
         {"Non-Transferable Amounts Including Cash Staff"},
         {"Chipo", "Paid by"}},
        {"T", "All", "No", "E",
         {"1 Moyo Tendai 01/02/2020 G1 Clerk 123 63-1A 40.00 4.00", "Employees Printed 1 Pay Point Totals 40.00 4.00",
          "3 Moyo Farai 01/02/2020 G3 Guard 63-3C 300.00 12.50", "Employees Printed 1 Pay Point Totals 300.00 12.50",
          "Employees Printed 2 Company Totals 340.00 16.50"},
         {"Non-Transferable Amounts Excluding Cash Staff"},
         {"Chipo", "Rudo"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.method + " " + k.cash + " " + k.mode);
        ctx().p7flag122 = QString::fromLatin1(k.mode);
        const QString pdf = run(QString::fromLatin1(k.kind), QString::fromLatin1(k.method), QString::fromLatin1(k.cash), QStringLiteral("F"));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        const QStringList lines = pdfLines(pdf);
        const QString text = lines.join(QLatin1Char('\n'));
        QStringList listed;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.startsWith(QLatin1String("Employees Printed")))
                listed << l;
        EXPECT_EQ(listed, k.lines) << text.toStdString();
        for (const QString& h : k.heads)
            EXPECT_TRUE(text.contains(h)) << h.toStdString() << "\n" << text.toStdString();
        for (const QString& a : k.absent)
            EXPECT_FALSE(text.contains(a)) << a.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
