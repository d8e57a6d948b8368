// The top current allowances (report 11) and top current sundry deductions (report 12) over what
// the pay run stored: a company made by the take-on run, paying in the local currency only, three
// employees through their own routine on two pay points (standing earnings as the earnings screen
// keeps them, deductions of the period paid as the deductions screen keeps them), two periods
// paid by pay generation and closed by the pay update and a third generated, beside a second
// company holding a copy of the period's control rows, pay masters, lines and month-to-date
// figures, the amounts ten times over (by hand: two companies in one file). The code columns are
// the codes of the period's company-total control rows the generation wrote, each employee's
// cells his stored lines (the net-salary column and PAYE his month-to-date figures), the company
// totals the sums of the lines; run twice, the same file. A period not yet generated has no codes
// and the run says so.
#include "common/sharedvars.h"
#include "reports/amounttexts.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/period/topcodelayouts.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

struct PclTopStaff {
    const char *number, *first;
    bool secondPoint;
    double salary;
};
const PclTopStaff kPclTopStaff[] = {{"    1", "Tendai", false, 60000}, {"    2", "Rudo", false, 9000}, {"    3", "Farai", true, 16000}};

class PclTopCodes : public qvtest::PayRunCompany<> {
protected:
    QString second = QStringLiteral("  2");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {second});
        for (const PclTopStaff& s : kPclTopStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.secondPoint ? second : ppt, QString::fromLatin1(s.first));
            setSalary(number, s.salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        // Standing lines as the earnings and deductions screens keep them: Tendai's housing (14)
        // and transport (6), Farai's housing; Rudo's canteen (6).
        addEarning(QStringLiteral("    1"), 1, 14, 3000, 0, QStringLiteral("Y"));
        addEarning(QStringLiteral("    1"), 2, 6, 500, 0, QStringLiteral("Y"));
        addEarning(QStringLiteral("    3"), 1, 14, 455.5, 0, QStringLiteral("Y"));
        addDeduction(QStringLiteral("    2"), 1, 6, 12.25, QStringLiteral("N"));
        payHistory(2, {}, [this](int closed) {
            // The period now paid: Rudo's canteen (6) and Tendai's rent (7), deductions the update
            // clears once taken, as the deductions screen keeps them.
            if (closed == 2) {
                addDeduction(QStringLiteral("    2"), 1, 6, 12.25, QStringLiteral("N"));
                addDeduction(QStringLiteral("    1"), 1, 7, 120, QStringLiteral("N"));
            }
        });
        if (HasFatalFailure())
            return;
        // Two companies in one file (by hand): the other company's copy of the period's control
        // rows, pay masters, lines and month-to-date figures, the amounts ten times over.
        copyToSecondCompany("QVCONTROL", {}, 1);
        copyToSecondCompany("QVPMASTER", {}, 1);
        copyToSecondCompany("QVMASTER", {}, 1);
        copyToSecondCompany("QVEARN", {QStringLiteral("E2AMT")}, 10);
        copyToSecondCompany("QVLESS", {QStringLiteral("L1AMT")}, 10);
        copyToSecondCompany("QVMTD", {QStringLiteral("M3NETSAL"), QStringLiteral("M3PAYE")}, 10);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // A pay-point key as the report ranges hold it, the code's own three characters (the
    // take-on's key is read through min(), which pads it).
    static QString pclKey(QString key)
    {
        while (key.endsWith(QLatin1Char(' ')))
            key.chop(1);
        return key;
    }

    // Report `report` of the current period over the pay points "  1" to "  2" to `printmode`:
    // the written file's text, the run's date and time replaced by "DATE" and "TIME" (a
    // spreadsheet), or the PDF's lines joined by newlines; empty when the run did not go out.
    QString pclRun(int report, const QString& printmode)
    {
        Context& c = ctx();
        c.reportno = report;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        c.fromppt = pclKey(ppt);
        c.toppt = second;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Top");
        vars().outfilename = QStringLiteral("ABC Top.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport({}))
            return {};
        if (printmode != QLatin1String("E"))
            return qvtest::pdfLines(repvars().pdffile).join(QLatin1Char('\n'));
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString bytes = QString::fromLatin1(f.readAll());
        const QString stamp = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const int at = int(bytes.indexOf(stamp));
        EXPECT_GE(at, 0) << bytes.toStdString();
        if (at >= 0)
            bytes.replace(at, stamp.size() + 8, QStringLiteral("DATE\",\"TIME"));
        return bytes;
    }

    // The employee's stored figure under `code` of report `report` this period: PAYE (100) his
    // month-to-date PAYE, the net salary (0) his month-to-date net salary, any other code the sum
    // of his current earning (report 11) or deduction (12) lines of the code.
    static double pclStored(int report, const QString& number, int code)
    {
        if (report == 12 && code == 100)
            return money("qvmtd", "m3", number, "m3paye");
        if (report == 11 && code == 0)
            return money("qvmtd", "m3", number, "m3netsal");
        return report == 11 ? num(QStringLiteral("select coalesce(sum(e2amt), 0) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = ?"),
                                  {number, code})
                            : num(QStringLiteral("select coalesce(sum(l1amt), 0) from qvless where l1comp = 'ABC' and l1number = ? and l1dedn = ?"),
                                  {number, code});
    }
    static QString pclDesc(int report, int code)
    {
        if (code == 0)
            return QStringLiteral("Net Salary");
        return (report == 11 ? scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = ?"), {code})
                             : scalar(QStringLiteral("select d1desc from qvdedn where d1comp = 'ABC' and d1dedn = ?"), {code}))
            .toString()
            .trimmed();
    }
    QString pclPoint(const PclTopStaff& s) const { return pclKey(s.secondPoint ? second : ppt); }
    QString pclPointDesc(const PclTopStaff& s) const
    {
        return scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {pclPoint(s)}).toString().trimmed();
    }
    // The other company's pay-master rows, every field.
    static QStringList pclOtherPayMasters()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvpmaster where p5comp = 'XYZ' order by p5ppt, p5number"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// The codes of the period's company-total control rows the generation wrote, in their order, as
// each report lists them (the work codes 103 to 110 and the control totals' own lines never).
struct PclTopReport {
    int report;
    const char* title;
    std::vector<int> codes;
};
const PclTopReport kPclTopReports[] = {{11, "Top Current Allowances", {6, 14, 101}}, {12, "Top Current Sundry Deductions", {6, 7, 91, 99, 100}}};

// Each spreadsheet byte for byte: the title line, the code columns, a line per employee of the
// range with a figure under one of them (his stored lines, PAYE his month-to-date figure), the
// company totals the sums of the lines; every line as wide as the widest, ended by CR LF. Run
// twice, the same file; the other company's rows neither listed nor touched.
TEST_F(PclTopCodes, SpreadsheetsAreTheStoredLinesByteForByte)
{
    ASSERT_FALSE(HasFatalFailure());
    const QStringList otherBefore = pclOtherPayMasters();
    ASSERT_FALSE(otherBefore.isEmpty());
    const Context& c = ctx();
    for (const PclTopReport& k : kPclTopReports) {
        SCOPED_TRACE(k.report);
        // The generation counted each code's employees on the company-total control rows.
        for (int code : k.codes)
            ASSERT_GT(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6ppt = '999' and c6taxyear = ? and c6period = ? and "
                                         "%1 = ? and %2 > 0")
                              .arg(k.report == 11 ? QStringLiteral("c6acode") : QStringLiteral("c6dcode"),
                                   k.report == 11 ? QStringLiteral("c6anum") : QStringLiteral("c6dnum")),
                          {historyYear, openPeriod, code}),
                      0)
                << code;
        const int width = std::max(8, int(4 + k.codes.size()));
        const QString pad = QStringLiteral(",\"\"").repeated(width - 4 - int(k.codes.size()));
        QStringList heads{QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name")};
        for (int code : k.codes)
            heads << QString::number(code) + QLatin1Char(' ') + pclDesc(k.report, code);
        QStringList lines{QStringLiteral("\"%1\",\"%2\",\"%3\",\"Pay Date %4\",\"%5\",\"Run on\",\"DATE\",\"TIME\"")
                              .arg(repvars().progname, c.versioncaption, c.compheading, c.c2paydate.trimmed(), QLatin1String(k.title)) +
                          QStringLiteral(",\"\"").repeated(width - 8),
                          QLatin1Char('"') + heads.join(QStringLiteral("\",\"")) + QLatin1Char('"') + pad};
        std::vector<double> sums(k.codes.size(), 0.0);
        int count = 0;
        for (const PclTopStaff& s : kPclTopStaff) {
            const QString number = QString::fromLatin1(s.number);
            QStringList cells{pclPoint(s).trimmed(), pclPointDesc(s), number.trimmed(), QStringLiteral("Moyo")};
            bool any = false;
            for (size_t i = 0; i < k.codes.size(); ++i) {
                const double v = pclStored(k.report, number, k.codes[i]);
                any = any || cents(v) != 0;
                cells << reporttest::sheetMoney(v);
                sums[i] += v;
            }
            if (!any)
                continue;
            ++count;
            lines << QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"') + pad;
        }
        // Rudo has no allowance line; everyone pays PAYE.
        EXPECT_EQ(count, k.report == 11 ? 2 : 3);
        QStringList total{QStringLiteral("Company Totals"), QString::number(count), QStringLiteral("Employees Printed"), QStringLiteral("-----")};
        for (double v : sums)
            total << reporttest::sheetMoney(v);
        lines << QLatin1Char('"') + total.join(QStringLiteral("\",\"")) + QLatin1Char('"') + pad;
        const QString want = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(pclRun(k.report, QStringLiteral("E")).toStdString(), want.toStdString()) << "pass " << pass << " " << dialogs->texts().join('|').toStdString();
    }
    EXPECT_EQ(pclOtherPayMasters(), otherBefore) << "the other company's pay masters";
}

// Report 11 printed: the allowance codes, then the net salary (code 0) and each employee's total
// of his line; Rudo, with no allowance, is listed for his net salary; the pay-point and company
// totals the sums of the lines. Report 12 printed: the deduction codes and each total. Run twice,
// the same lines.
TEST_F(PclTopCodes, PrintedReportsAddTheNetSalaryColumnToTheAllowances)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const PclTopReport& k : kPclTopReports) {
        SCOPED_TRACE(k.report);
        std::vector<int> codes = k.codes;
        if (k.report == 11)
            codes.push_back(0);
        auto line = [](const QString& lead, const std::vector<double>& v) {
            QStringList words{lead};
            double sum = 0;
            for (double a : v) {
                words << reporttest::money(a);
                sum += a;
            }
            words << reporttest::money(sum);
            return words.join(QLatin1Char(' '));
        };
        QStringList want;
        std::vector<double> company(codes.size(), 0.0);
        int companyCount = 0;
        for (bool secondPoint : {false, true}) {
            std::vector<double> point(codes.size(), 0.0);
            int count = 0;
            for (const PclTopStaff& s : kPclTopStaff) {
                if (s.secondPoint != secondPoint)
                    continue;
                const QString number = QString::fromLatin1(s.number);
                std::vector<double> v;
                for (size_t i = 0; i < codes.size(); ++i) {
                    v.push_back(pclStored(k.report, number, codes[i]));
                    point[i] += v.back();
                    company[i] += v.back();
                }
                want << line(QStringLiteral("%1 Moyo %2").arg(number.trimmed(), QLatin1String(s.first)), v);
                ++count;
            }
            want << line(QStringLiteral("Employees %1 Pay Point Totals").arg(count), point);
            companyCount += count;
        }
        want << line(QStringLiteral("Employees %1 Company Totals").arg(companyCount), company);
        QString first;
        for (int pass = 0; pass < 2; ++pass) {
            const QString text = pclRun(k.report, QStringLiteral("F"));
            ASSERT_FALSE(text.isEmpty()) << dialogs->texts().join('|').toStdString();
            QStringList listed;
            for (const QString& l : text.split(QLatin1Char('\n')))
                if (l.contains(QLatin1String("Moyo")) || l.contains(QLatin1String("Totals")))
                    listed << l;
            EXPECT_EQ(listed, want) << text.toStdString();
            QStringList numbers;
            for (int code : codes)
                numbers << QString::number(code);
            EXPECT_TRUE(text.contains(numbers.join(QLatin1Char(' ')))) << text.toStdString();
            EXPECT_TRUE(text.contains(k.report == 11 ? QLatin1String("Top 10 Current Allowances") : QLatin1String("Top 10 Current Deductions")))
                << text.toStdString();
            if (k.report == 11) {
                EXPECT_TRUE(text.contains(QLatin1String("Net Salary Total"))) << text.toStdString();
            }
            if (pass == 0)
                first = listed.join(QLatin1Char('\n'));
            else
                EXPECT_EQ(listed.join(QLatin1Char('\n')), first);
        }
    }
}

// A company whose current period is started but not yet generated: the period has no control
// rows, so neither report has codes to list.
class PclTopCodesUngenerated : public qvtest::PayRunCompany<> {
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
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(QStringLiteral("    1"), 1, 14, 3000, 0, QStringLiteral("Y"));
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        startNextPeriod();
    }
    static QStringList pclPayMasters()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from qvpmaster where p5comp = 'ABC' order by p5ppt, p5number"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// The run stops with its message and writes no file; the pay masters keep what they held.
TEST_F(PclTopCodesUngenerated, APeriodWithoutCodesStopsTheRun)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ?"),
                  {ctx().c2taxyear, ctx().c2period}),
              0);
    ASSERT_GT(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ?"),
                  {ctx().c2taxyear, ctx().c2period - 1}),
              0)
        << "the closed period's control rows";
    const QStringList before = pclPayMasters();
    struct Case {
        int report;
        const char* mode;
        QString message;
    } cases[] = {{11, "F", QStringLiteral("No Allowances to Print")},
                 {12, "F", QStringLiteral("No Deductions to Print")},
                 {11, "E", kNoInformationToPrint},
                 {12, "E", kNoInformationToPrint}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.report);
        Context& c = ctx();
        c.reportno = k.report;
        c.callmode = QStringLiteral("C");
        c.printmode = QLatin1String(k.mode);
        c.fromppt = c.toppt = scalar(QStringLiteral("select p5ppt from qvpmaster where p5comp = 'ABC' and p5number = '    1'")).toString();
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Top");
        vars().outfilename = QStringLiteral("ABC Top.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        EXPECT_FALSE(runCommonReport({})) << k.mode;
        EXPECT_EQ(dialogs->texts(), QStringList{k.message}) << k.mode;
        EXPECT_FALSE(QFile::exists(vars().outfilepath)) << k.mode;
        EXPECT_EQ(pclPayMasters(), before) << k.mode;
    }
}

// The overtime line of report 11: the values are printed unless a stored setting says quantities.
TEST(PclTopCodeCaptions, OvertimeLine)
{
    EXPECT_EQ(overtimePrintCaption(QStringLiteral("Y")), QStringLiteral("Quantity printed for Overtime"));
    for (const char* s : {"N", "A", "C", ""})
        EXPECT_EQ(overtimePrintCaption(QLatin1String(s)), QStringLiteral("Value printed for Overtime")) << s;
}

} // namespace
