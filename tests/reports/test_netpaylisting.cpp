// Report 48 through the Common Reports run: "Current Net Pay" (kind "N") and the non-transferable
// amounts (kind "T") over a company beside a second company whose employees have the same numbers
// and ten times the figures. The PDF read back by pdftotext lists exactly the employees the run
// chose with their own net pays and sums; the spreadsheet is compared byte for byte.
#include "reports/commonrun.h"
#include "reports/monthendset.h"
#include "reports/netpaylisting.h"
#include "reports/pdftext.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "reports/twocompanyreport.h"

#include "common/sharedvars.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture for the tests below. SetUp creates the two companies and sets the context, addCompany
// supplies their rows, and run drives one Common Reports run and hands back the path of its
// output. Googletest builds a fresh fixture for each test, but the loops inside a test share one:
// the context, the request and the output folder carry over from case to case, so a value a case
// depends on has to be set again in the loop.
class NetPayListing : public qvtest::TwoCompanyReportTest {
protected:
    void SetUp() override
    {
        setUpCompanies();
        Context& c = ctx();
        c.p7flag122 = QStringLiteral("E");
        c.periodmode = QStringLiteral("E");
        // Splits the bank-transfer staff of kind "T": the net of 40 for employee 1 lies below 50
        // and is listed as non-transferable, while the 1250.75 of employee 4 is not. Raising an
        // employee's net past this limit changes the expected lists.
        c.p7minbank = 50;
        c.q1greyrate = 30;
        dm().ibquorin.commit();
    }

    // Rows of one company, with the money figures multiplied by `k` and the numbers, names and pay
    // points left the same. A query that forgets the company would therefore bring in rows that
    // look right but carry scaled figures, such as 6,000.00 for Rudo instead of 600.00.
    void addCompany(const QString& comp, double k) override
    {
        // Point 003 gets no employees, so the tests can check that an empty pay point is not
        // printed. Point 999 holds no employees either; it is the pay point under which the period
        // rows in qvcotots are stored further down.
        for (const QString& ppt : {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("999")})
            exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {comp, ppt, QStringLiteral("Point ") + ppt});
        // `net` is the local net pay and `usd` the US$ net. An empty `acnt` means no bank account,
        // and shows as a missing word in the PDF line and as an empty cell in the spreadsheet.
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
            // Employee numbers are right-aligned to five characters in the tables. Any SQL literal
            // has to keep the padding, as '    3' does in the month-end test, while the reports
            // show the bare "3".
            const QString number = QString::fromLatin1(e.number);
            exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, "
                                "m1net, m1pmethod, m1acnt, m1grade, m1job, m1idno) values (?, ?, ?, 'Moyo', ?, 'Y', 'N', 0, 0, ?, ?, ?, ?, ?, ?)"),
                 {comp, number, QString::fromLatin1(e.ppt), QString::fromLatin1(e.first), e.net * k, QString::fromLatin1(e.pmethod),
                  QString::fromLatin1(e.acnt), QString::fromLatin1(e.grade), QString::fromLatin1(e.job), QString::fromLatin1(e.idno)});
            // The pay-master row is written without its net pay, p5net. The Common Reports tests
            // get by with the nets in the other tables; the month-end test fills p5net itself
            // before it runs.
            exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5grade, p5pmethod, p5fmedaid, "
                                "p5current, p5endyr, p5enddm, p5absent) values (?, ?, ?, 'Moyo', ?, ?, ?, 'Q', 'Y', 0, 0, 'N')"),
                 {comp, QString::fromLatin1(e.ppt), number, QString::fromLatin1(e.first), QString::fromLatin1(e.grade),
                  QString::fromLatin1(e.pmethod)});
            // The local net goes into both qvmaster and qvmtd, so the two must stay equal. The US$
            // net is stored here alone.
            exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3net, m3nstnet) values (?, ?, ?, ?)"), {comp, number, e.net * k, e.usd * k});
            exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3start) values (?, ?, ?)"), {comp, number, QStringLiteral("01/02/2020")});
        }
        // Pay dates are built from the period number: period 3 gives 20 + 3 and a zero-padded
        // month, so 23/03/2025. The spreadsheet title expects exactly that date.
        for (int period = 1; period <= 3; ++period)
            addPeriod(comp, 2025, period, QStringLiteral("%1/%2/2025").arg(20 + period).arg(period, 2, 10, QLatin1Char('0')), QString());
        for (int period = 1; period <= 3; ++period)
            exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values (?, '999', 2025, ?, 'E')"),
                 {comp, period});
    }

    // Report 48 of `kind` to `printmode`; the written file.
    QString run(const QString& kind, const QString& method, const QString& includeCash, const QString& printmode)
    {
        // The context is shared state that the report reads, so the choices of this run are
        // written there first; payment method and cash choice travel in the boxes instead. Print
        // mode "E" writes the spreadsheet and "F" the PDF.
        Context& c = ctx();
        c.netpaykind = kind;
        c.reportno = 48;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Net Pay");
        vars().outfilename = QStringLiteral("ABC Net Pay.csv");
        vars().outfilepath = out.filePath(QStringLiteral("ABC Net Pay.csv"));
        // Output of an earlier run in the same test is deleted first. Otherwise a run that wrote
        // nothing could pass on the file left by the previous case.
        QFile::remove(vars().outfilepath);
        QFile::remove(out.filePath(QStringLiteral("ABC Net Pay.pdf")));
        CommonRunBoxes b;
        b.cmbpmethod = method;
        b.boxes.cmbusd = includeCash;
        // EXPECT and not ASSERT, because googletest's fatal assertions need a function returning
        // void. A failed run still returns a path, and the callers then check that the file exists
        // or opens. The dialog texts show what the run told the user.
        EXPECT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }

    static QStringList pdfLines(const QString& pdf)
    {
        // The qualified name is needed: a plain pdfLines would find this member first and call
        // itself without end.
        const QStringList lines = qvtest::pdfLines(pdf);
        return lines;
    }
};

// One run and what its PDF must show. `cash` goes to the cmbusd box, and `mode` to p7flag122,
// where "E" brings the US$ column and "N" leaves it out. `lines` must match completely and in
// order; `heads` and `absent` are looked for anywhere in the text.
struct Case {
    const char *kind, *method, *cash, *mode;
    QStringList lines;     // employee and total lines, in order
    QStringList heads;     // heading texts that must show
    QStringList absent;    // texts that must not
};

TEST_F(NetPayListing, PdfListsTheRunsEmployeesWithTheirOwnFigures)
{
    // The totals follow from the employees in addCompany. Kind "N" with all methods gives 40 + 600
    // = 640.00 and 300 + 1250.75 = 1,550.75, together 2,190.75. Kind "T" with cash staff takes 40
    // (under the minimum), 600 (cash) and 300 (no account), so 940.00; without cash staff the 600
    // drops out and 340.00 remains. The absent 6,000.00 is Rudo's net in the other company.
    const Case cases[] = {
        // Every current employee, both currencies.
        {"N", "All", "No", "E",
         {"1 Moyo Tendai 01/02/2020 G1 Clerk 123 63-1A 40.00 4.00", "2 Moyo Rudo 01/02/2020 G2 Driver 456 63-2B 600.00 0.00",
          "Employees Printed 2 Pay Point Totals 640.00 4.00", "3 Moyo Farai 01/02/2020 G3 Guard 63-3C 300.00 12.50",
          "4 Moyo Chipo 01/02/2020 G4 Cook 789 63-4D 1,250.75 0.00", "Employees Printed 2 Pay Point Totals 1,550.75 12.50",
          "Employees Printed 4 Company Totals 2,190.75 16.50"},
         {"Current Net Pay", "Net US$", "Pay Point 001 Point 001", "Pay Point 002 Point 002", "End of Report"},
         {"Paid by", "Non-Transferable", "Point 003", "6,000.00"}},
        // One payment method, one currency.
        {"N", "Bank Transfer", "No", "N",
         {"1 Moyo Tendai 01/02/2020 G1 Clerk 123 63-1A 40.00", "Employees Printed 1 Pay Point Totals 40.00",
          "3 Moyo Farai 01/02/2020 G3 Guard 63-3C 300.00", "4 Moyo Chipo 01/02/2020 G4 Cook 789 63-4D 1,250.75",
          "Employees Printed 2 Pay Point Totals 1,550.75", "Employees Printed 3 Company Totals 1,590.75"},
         {"Paid by Bank Transfer"},
         {"Net US$", "Rudo", "Non-Transferable"}},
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
        // Overrides the "E" from SetUp and has to be set before run, which does not touch it.
        ctx().p7flag122 = QString::fromLatin1(k.mode);
        const QString pdf = run(QString::fromLatin1(k.kind), QString::fromLatin1(k.method), QString::fromLatin1(k.cash), QStringLiteral("F"));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        const QStringList lines = pdfLines(pdf);
        const QString text = lines.join(QLatin1Char('\n'));
        // Keeps the employee lines, recognised by the surname they share, and the total lines, so
        // headings and page texts don't disturb the comparison. Employees of the second company
        // are called Moyo too, so a leaked row would land in this list and fail the test.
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

// The spreadsheet of every current employee, byte for byte: with all payment methods the method
// column, with the two currencies the US$ column; one method and one currency drop both.
TEST_F(NetPayListing, SpreadsheetByteForByte)
{
    // Runs kind "N" to the spreadsheet and returns its bytes with the run's date and time replaced
    // by fixed words, so that the rest can be compared exactly.
    const auto sheet = [&](const QString& method, const QString& mode) {
        ctx().p7flag122 = mode;
        QFile f(run(QStringLiteral("N"), method, QStringLiteral("No"), QStringLiteral("E")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        QByteArray bytes = f.readAll();
        // The time of the run is the only thing that moves.
        const QByteArray stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const int at = bytes.indexOf(stamp);
        EXPECT_GE(at, 0);
        // The replaced stretch is the date of 10 characters plus 8 more: the three characters ","
        // between the cells and a time of five characters. The outer quotes stay, which is why the
        // replacement carries only the inner ones.
        if (at >= 0)
            bytes.replace(at, stamp.size() + 8, "DATE\",\"TIME");
        return bytes;
    };
    const Context& c = ctx();
    // The eight title cells common to both expected sheets. Each sheet then pads the title to its
    // own number of columns: four empty cells make 12 with both optional columns, while the method
    // caption and one empty cell make 10 without them.
    const QByteArray title = QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"Current Net Pay\",\"Run on\",\"DATE\",\"TIME\"")
                                 .arg(repvars().progname, c.versioncaption, c.compheading, QStringLiteral("Pay Date 23/03/2025"))
                                 .toLatin1();
    const QByteArray all = sheet(QStringLiteral("All"), QStringLiteral("E"));
    // Amounts have no thousands separator here, 1250.75 against 1,250.75 in the PDF, and there are
    // no pay point totals, just the company total.
    const QByteArray expectAll =
        title + ",\"\",\"\",\"\",\"\"\r\n"
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"Job Title\",\"Net Pay\",\"Net US$ Pay\",\"Pay Method\",\"Bank Acnt Number\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1A\",\"Clerk\",\"40.00\",\"4.00\",\"B\",\"123\"\r\n"
        "\"001\",\"Point 001\",\"2\",\"Moyo\",\"Rudo\",\"G2\",\"63-2B\",\"Driver\",\"600.00\",\"0.00\",\"C\",\"456\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G3\",\"63-3C\",\"Guard\",\"300.00\",\"12.50\",\"B\",\"\"\r\n"
        "\"002\",\"Point 002\",\"4\",\"Moyo\",\"Chipo\",\"G4\",\"63-4D\",\"Cook\",\"1250.75\",\"0.00\",\"B\",\"789\"\r\n"
        "\"Company Totals\",\"4\",\"Employees Printed\",\"-----\",\"-----\",\"-----\",\"-----\",\"-----\",\"2190.75\",\"16.50\",\"\",\"\"\r\n";
    // Compared as std::string so that a mismatch prints as readable text.
    EXPECT_EQ(all.toStdString(), expectAll.toStdString());
    const QByteArray one = sheet(QStringLiteral("Bank Transfer"), QStringLiteral("N"));
    // Rudo is paid in cash and drops out, which leaves three employees and 40 + 300 + 1250.75 =
    // 1590.75.
    const QByteArray expectOne =
        title + ",\"Paid by Bank Transfer\",\"\"\r\n"
        "\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"ID Number\",\"Job Title\",\"Net Pay\",\"Bank Acnt Number\"\r\n"
        "\"001\",\"Point 001\",\"1\",\"Moyo\",\"Tendai\",\"G1\",\"63-1A\",\"Clerk\",\"40.00\",\"123\"\r\n"
        "\"002\",\"Point 002\",\"3\",\"Moyo\",\"Farai\",\"G3\",\"63-3C\",\"Guard\",\"300.00\",\"\"\r\n"
        "\"002\",\"Point 002\",\"4\",\"Moyo\",\"Chipo\",\"G4\",\"63-4D\",\"Cook\",\"1250.75\",\"789\"\r\n"
        "\"Company Totals\",\"3\",\"Employees Printed\",\"-----\",\"-----\",\"-----\",\"-----\",\"-----\",\"1590.75\",\"\"\r\n";
    EXPECT_EQ(one.toStdString(), expectOne.toStdString());
}

// The month-end set's net pay spreadsheet: the pay-master rows of this company with a net pay,
// only the company's payment method unless it is "A", whatever net-pay kind and payment-method
// caption an earlier Common Reports run left.
TEST_F(NetPayListing, MonthEndNetPaySpreadsheet)
{
    Context& c = ctx();
    // The run's nets; employee 3 is paid nothing this period.
    exec(QStringLiteral("update qvpmaster p set p5net = (select m3net from qvmtd t where t.m3comp = p.p5comp and t.m3number = p.p5number)"));
    // Zeroed in company ABC alone; the other company's employee 3 keeps a net pay and would show
    // up if the company were not checked. Must follow the general update, which would overwrite
    // the 0.
    exec(QStringLiteral("update qvpmaster set p5net = 0 where p5comp = 'ABC' and p5number = '    3'"));
    struct Case {
        const char* method;   // P7FLAG83
        QStringList numbers;  // the employees listed
        const char* paidby;   // the method line of the title, "" for none
        const char* total;    // the net pay total
    };
    // "A" sums 40 + 600 + 1250.75 = 1890.75, and "B" leaves out the cash employee for 1290.75.
    // Employee 1 stays listed under "B" although his 40 is below the bank minimum.
    const Case cases[] = {{"A", {"1", "2", "4"}, "", "1890.75"}, {"B", {"1", "4"}, "Paid by Transfer", "1290.75"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        c.p7flag122 = QStringLiteral("N");
        c.p7flag83 = QString::fromLatin1(k.method);
        // Kind and caption are deliberately set to values that don't belong to this listing, again
        // in each pass because the run changes the kind. The title checks below fail if either one
        // gets through.
        c.netpaykind = QStringLiteral("T");
        request().pmethodcaption = QStringLiteral("EcoCash");
        c.printmode = QStringLiteral("E");
        c.outfileext = QStringLiteral("csv");
        c.fromppt = QStringLiteral("001");
        c.toppt = QStringLiteral("003");
        ASSERT_TRUE(d92netpay()) << dialogs->texts().join('|').toStdString();
        const QString file = vars().outfilepath;
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("ABC Current Net Pay "))) << file.toStdString();
        EXPECT_TRUE(file.endsWith(QLatin1String(".csv"))) << file.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Title, column headings and total line are the least a sheet can have; the indexing below
        // relies on it.
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[0].contains(QLatin1String("\"Current Net Pay\""))) << lines[0].toStdString();
        // An empty `paidby` means the title must have no method line, so its first character
        // decides which check applies.
        if (*k.paidby)
            EXPECT_TRUE(lines[0].contains(QLatin1String(k.paidby))) << lines[0].toStdString();
        else
            EXPECT_FALSE(lines[0].contains(QLatin1String("Paid by"))) << lines[0].toStdString();
        QStringList numbers;
        // Skips the title and heading lines and stops before the total. The number is the third
        // cell, and splitting at commas works because the cells before it contain none.
        for (int i = 2; i + 1 < lines.size(); ++i)
            numbers << lines[i].split(QLatin1Char(',')).value(2).remove(QLatin1Char('"'));
        EXPECT_EQ(numbers, k.numbers) << lines.join(QLatin1Char('\n')).toStdString();
        // Only this company's figures: the other company's are ten times larger.
        const QString total = lines.last();
        EXPECT_TRUE(total.startsWith(QStringLiteral("\"Company Totals\",\"%1\"").arg(int(k.numbers.size())))) << total.toStdString();
        // The quotes are part of the search, so the whole cell must match and not just some digits
        // within a larger amount.
        EXPECT_TRUE(total.contains(QStringLiteral("\"%1\"").arg(QLatin1String(k.total)))) << total.toStdString();
    }
    // Each pass started with "T", so an "N" here shows that the run set the kind itself.
    EXPECT_EQ(c.netpaykind, QStringLiteral("N"));
}

} // namespace
