// The net pay listing (report 48: "Current Net Pay" and the non-transferable amounts) and the
// month-end set's net pay spreadsheet over what the pay run stored: a company made by the take-on
// run paying in local currency only or in both currencies, four employees through their own
// routine (a bank transfer whose net is under the company's minimum for a transfer, a cash-paid
// employee, a transfer without an account number, whom the run pays in cash, and a transfer above
// the minimum with an account),
// two periods paid by pay generation and closed by the pay update and a third generated, beside
// a second company's employee with the same number (by hand: two companies in one file). Each
// line the employee's stored net pay (and US$ net), the totals their sums, the other company's
// figures never shown.
#include "common/sharedvars.h"
#include "reports/amounttexts.h"
#include "reports/common/commonrun.h"
#include "reports/common/monthendset.h"
#include "reports/period/netpaylisting.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PrlNetStaff {
    const char *number, *first, *pmethod, *acnt, *grade, *job;
    double salary, usd;
};
// The minimum net for a transfer is 5,000.00: Tendai's net is under it.
const PrlNetStaff kPrlNetStaff[] = {{"    1", "Tendai", "B", "123", "G1", "Clerk", 2000, 40},
                                    {"    2", "Rudo", "C", "456", "G2", "Driver", 9000, 0},
                                    {"    3", "Farai", "B", "", "G3", "Guard", 16000, 100},
                                    {"    4", "Chipo", "B", "789", "G4", "Cook", 30000, 0}};
constexpr double kPrlMinimumTransfer = 5000;

class PrlNetPay : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString mode() const { return QString::fromLatin1(GetParam()); }
    bool both() const { return mode() == QLatin1String("E"); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode());
        if (HasFatalFailure())
            return;
        // The minimum net for a transfer, as the company's parameters screen saves it.
        exec(QStringLiteral("update qvparam set p7minbank = ? where p7comp = 'ABC'"), {kPrlMinimumTransfer});
        for (const PrlNetStaff& s : kPrlNetStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, ppt, QString::fromLatin1(s.first));
            setSalary(number, s.salary, both() ? s.usd : 0,
                      QStringLiteral("m1pmethod = '%1', m1nstpmethod = '%1', m1acnt = '%2', m1grade = '%3', m1job = '%4'")
                          .arg(QLatin1String(s.pmethod), QLatin1String(s.acnt), QLatin1String(s.grade), QLatin1String(s.job)));
        }
        payHistory(2);
        if (HasFatalFailure())
            return;
        // Two companies in one file (by hand): the other company's employee "    1", his pay-master
        // row and a net pay of this period on his month-to-date record.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm, m1net, "
                            "m1pmethod, m1acnt) values ('XYZ', '    1', ?, 'Dube', 'Nyasha', 'Y', 'N', 0, 0, 99999, 'B', '999')"),
             {ppt});
        // Two companies in one file (by hand): his pay-master row.
        exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5pmethod, p5fmedaid, p5current, p5endyr, p5enddm, "
                            "p5absent, p5net) values ('XYZ', ?, '    1', 'Dube', 'Nyasha', 'B', 'N', 'Y', 0, 0, 'N', 99999)"),
             {ppt});
        // Two companies in one file (by hand): his month-to-date record.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3net, m3nstnet) values ('XYZ', '    1', 99999, 8888)"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Report 48 of `kind` for `method`, the cash staff included when `cash`, to `printmode`: the
    // PDF's lines or the spreadsheet's lines without their CR; the whole text in `all`.
    QStringList prlRun(const QString& kind, const QString& method, bool cash, const QString& printmode, QString* all)
    {
        Context& c = ctx();
        c.netpaykind = kind;
        c.reportno = 48;
        c.callmode = QStringLiteral("C");
        c.printmode = printmode;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Net Pay");
        vars().outfilename = QStringLiteral("ABC Net Pay.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
        QFile::remove(vars().outfilepath);
        CommonRunBoxes b;
        b.cmbpmethod = method;
        b.boxes.cmbusd = cash ? QStringLiteral("Yes") : QStringLiteral("No");
        dialogs->clear();
        if (!runCommonReport(b)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        if (printmode == QLatin1String("E")) {
            QFile f(vars().outfilepath);
            if (!f.open(QIODevice::ReadOnly))
                return {};
            *all = QString::fromLatin1(f.readAll());
            return all->split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }

    static double prlNet(const QString& number) { return money("qvmtd", "m3", number, "m3net"); }
    static double prlUsd(const QString& number) { return money("qvmtd", "m3", number, "m3nstnet"); }

    // His printed line: number, surname, first name, start, grade, job, account, ID, net (and US$).
    QString prlPrinted(const QString& number) const
    {
        QStringList words{number.trimmed(), QStringLiteral("Moyo"), text("qvmaster", "m1", number, "m1first"), text("qvdates", "d3", number, "d3start"),
                          text("qvmaster", "m1", number, "m1grade"), text("qvmaster", "m1", number, "m1job"),
                          text("qvmaster", "m1", number, "m1acnt"), text("qvmaster", "m1", number, "m1idno"), reporttest::money(prlNet(number))};
        if (both())
            words << reporttest::money(prlUsd(number));
        return words.join(QLatin1Char(' ')).simplified();
    }
    QString prlTotals(const QString& lead, const QStringList& numbers) const
    {
        double net = 0, usd = 0;
        for (const QString& n : numbers) {
            net += prlNet(n);
            usd += prlUsd(n);
        }
        QString line = QStringLiteral("Employees Printed %1 %2 %3").arg(numbers.size()).arg(lead, reporttest::money(net));
        if (both())
            line += QLatin1Char(' ') + reporttest::money(usd);
        return line;
    }
};

// Printed: every current employee; those paid by bank transfer with the method's caption; the
// non-transferable amounts (a transfer under the minimum, one without an account) with and
// without the cash staff. Each line the employee's stored net pay (and US$ net in both
// currencies), the pay-point and company totals their sums; printed twice, the same.
TEST_P(PrlNetPay, PrintedLinesAreTheStoredNetPays)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_LT(prlNet(QStringLiteral("    1")), kPrlMinimumTransfer);
    ASSERT_GT(prlNet(QStringLiteral("    1")), 0);
    for (const char* n : {"    2", "    3", "    4"})
        ASSERT_GT(prlNet(QString::fromLatin1(n)), kPrlMinimumTransfer) << n;
    if (both())
        ASSERT_GT(prlUsd(QStringLiteral("    3")), 0);
    // The run pays the transfer without an account number in cash.
    ASSERT_EQ(text("qvmaster", "m1", QStringLiteral("    3"), "m1pmethod"), QStringLiteral("C"));
    struct Case {
        const char *kind, *method;
        bool cash;
        QStringList numbers, heads, absent;
    };
    const Case cases[] = {
        {"N", "All", false, {"    1", "    2", "    3", "    4"}, {"Current Net Pay", "End of Report"}, {"Paid by", "Non-Transferable"}},
        {"N", "Bank Transfer", false, {"    1", "    4"}, {"Paid by Bank Transfer"}, {"Rudo", "Farai", "Non-Transferable"}},
        {"T", "All", true, {"    1", "    2", "    3"}, {"Non-Transferable Amounts Including Cash Staff"}, {"Chipo", "Paid by"}},
        {"T", "All", false, {"    1"}, {"Non-Transferable Amounts Excluding Cash Staff"}, {"Chipo", "Rudo", "Farai"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + " " + k.method + (k.cash ? " with cash" : ""));
        QString all;
        const QStringList lines = prlRun(QString::fromLatin1(k.kind), QString::fromLatin1(k.method), k.cash, QStringLiteral("F"), &all);
        ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
        QStringList listed, want;
        for (const QString& l : lines)
            if (l.contains(QLatin1String("Moyo")) || l.startsWith(QLatin1String("Employees Printed")))
                listed << l;
        for (const QString& n : k.numbers)
            want << prlPrinted(n);
        want << prlTotals(QStringLiteral("Pay Point Totals"), k.numbers) << prlTotals(QStringLiteral("Company Totals"), k.numbers);
        EXPECT_EQ(listed, want) << all.toStdString();
        EXPECT_EQ(all.contains(QLatin1String("Net US$")), both()) << all.toStdString();
        for (const QString& h : k.heads)
            EXPECT_TRUE(all.contains(h)) << h.toStdString() << "\n" << all.toStdString();
        for (const QString& a : k.absent + QStringList{QStringLiteral("Nyasha"), QStringLiteral("99,999")})
            EXPECT_FALSE(all.contains(a)) << a.toStdString() << "\n" << all.toStdString();
        QString again;
        EXPECT_EQ(prlRun(QString::fromLatin1(k.kind), QString::fromLatin1(k.method), k.cash, QStringLiteral("F"), &again), lines);
    }
}

// The spreadsheet of every current employee: with all payment methods the method column, in both
// currencies the US$ column; one method drops the method column and says the method in the title.
// Each row the employee's stored figures, the company totals their sums.
TEST_P(PrlNetPay, SpreadsheetRowsAreTheStoredNetPays)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const bool allMethods : {true, false}) {
        SCOPED_TRACE(allMethods ? "all methods" : "bank transfer");
        QString all;
        const QStringList lines = prlRun(QStringLiteral("N"), allMethods ? QStringLiteral("All") : QStringLiteral("Bank Transfer"), false,
                                         QStringLiteral("E"), &all);
        ASSERT_GE(lines.size(), 3) << all.toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String("\"Current Net Pay\""))) << lines[0].toStdString();
        EXPECT_EQ(lines[0].contains(QLatin1String("\"Paid by Bank Transfer\"")), !allMethods) << lines[0].toStdString();
        QStringList head{QStringLiteral("Pay Point"), QStringLiteral("Desc"), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("First Name"),
                         QStringLiteral("Grade"), QStringLiteral("ID Number"), QStringLiteral("Job Title"), QStringLiteral("Net Pay")};
        if (both())
            head << QStringLiteral("Net US$ Pay");
        if (allMethods)
            head << QStringLiteral("Pay Method");
        head << QStringLiteral("Bank Acnt Number");
        auto quoted = [](const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); };
        EXPECT_EQ(lines[1], quoted(head));
        QStringList want;
        double net = 0, usd = 0;
        int count = 0;
        for (const PrlNetStaff& s : kPrlNetStaff) {
            const QString number = QString::fromLatin1(s.number);
            const QString pmethod = text("qvmaster", "m1", number, "m1pmethod");
            if (!allMethods && pmethod != QLatin1String("B"))
                continue;
            QStringList cells{ppt.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed(),
                              number.trimmed(), QStringLiteral("Moyo"), QLatin1String(s.first), QLatin1String(s.grade),
                              text("qvmaster", "m1", number, "m1idno"), QLatin1String(s.job), reporttest::sheetMoney(prlNet(number))};
            if (both())
                cells << reporttest::sheetMoney(prlUsd(number));
            if (allMethods)
                cells << pmethod;
            cells << QLatin1String(s.acnt);
            want << quoted(cells);
            net += prlNet(number);
            usd += prlUsd(number);
            ++count;
        }
        QStringList total{QStringLiteral("Company Totals"), QString::number(count), QStringLiteral("Employees Printed"), QStringLiteral("-----"),
                          QStringLiteral("-----"), QStringLiteral("-----"), QStringLiteral("-----"), QStringLiteral("-----"), reporttest::sheetMoney(net)};
        if (both())
            total << reporttest::sheetMoney(usd);
        if (allMethods)
            total << QString();
        total << QString();
        want << quoted(total);
        EXPECT_EQ(lines.mid(2), want) << all.toStdString();
    }
}

// The month-end set's net pay spreadsheet: the pay-master rows of this company with a net pay, as
// the run stored them, of the company's payment method unless it is "A", whatever net-pay kind
// and payment-method caption an earlier Common Reports run left.
TEST_P(PrlNetPay, MonthEndNetPaySpreadsheetIsTheStoredNets)
{
    ASSERT_FALSE(HasFatalFailure());
    Context& c = ctx();
    struct Case {
        const char* method;   // P7FLAG83
        QStringList numbers;  // the employees listed
        const char* paidby;   // the method line of the title, "" for none
    };
    const Case cases[] = {{"A", {"    1", "    2", "    3", "    4"}, ""}, {"B", {"    1", "    4"}, "Paid by Transfer"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.method);
        c.p7flag83 = QString::fromLatin1(k.method);
        c.netpaykind = QStringLiteral("T");
        request().pmethodcaption = QStringLiteral("EcoCash");
        c.printmode = QStringLiteral("E");
        c.outfileext = QStringLiteral("csv");
        dialogs->clear();
        ASSERT_TRUE(d92netpay()) << dialogs->texts().join('|').toStdString();
        const QString file = vars().outfilepath;
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("ABC Current Net Pay "))) << file.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[0].contains(QLatin1String("\"Current Net Pay\""))) << lines[0].toStdString();
        if (*k.paidby)
            EXPECT_TRUE(lines[0].contains(QLatin1String(k.paidby))) << lines[0].toStdString();
        else
            EXPECT_FALSE(lines[0].contains(QLatin1String("Paid by"))) << lines[0].toStdString();
        QStringList numbers, want;
        double total = 0;
        for (int i = 2; i + 1 < lines.size(); ++i) {
            const QStringList cells = lines[i].mid(1, lines[i].size() - 2).split(QStringLiteral("\",\""));
            numbers << cells.value(2);
            const QString number = cells.value(2).rightJustified(5, QLatin1Char(' '));
            EXPECT_EQ(cells.value(8), reporttest::sheetMoney(money("qvpmaster", "p5", number, "p5net"))) << lines[i].toStdString();
            EXPECT_EQ(cents(money("qvpmaster", "p5", number, "p5net")), cents(prlNet(number)));
        }
        for (const QString& n : k.numbers) {
            want << n.trimmed();
            total += prlNet(n);
        }
        EXPECT_EQ(numbers, want) << lines.join(QLatin1Char('\n')).toStdString();
        const QString last = lines.last();
        EXPECT_TRUE(last.startsWith(QStringLiteral("\"Company Totals\",\"%1\"").arg(int(k.numbers.size())))) << last.toStdString();
        EXPECT_TRUE(last.contains(QStringLiteral("\"%1\"").arg(reporttest::sheetMoney(total)))) << last.toStdString();
    }
    EXPECT_EQ(c.netpaykind, QStringLiteral("N"));
}

INSTANTIATE_TEST_SUITE_P(Modes, PrlNetPay, ::testing::Values("N", "E"));

// Employees "    9" and "9", two employees whose numbers differ only by blanks, paid in cash
// with different salaries, one period generated.
class PrlBlankNet : public qvtest::PayRunCompany<> {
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
        createEmployee(QStringLiteral("    9"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    9"), 20000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'R9', m1job = 'Driver'"));
        createEmployee(QStringLiteral("9"), ppt, QStringLiteral("Farai"));
        setSalary(QStringLiteral("9"), 9000, 0, QStringLiteral("m1pmethod = 'C', m1grade = 'F9', m1job = 'Guard'"));
        generatePeriod();
    }
};

// Report 48 prints each of them with his own grade, job and net pay, and the company total is the
// sum of the two.
TEST_F(PrlBlankNet, EachNumberPrintsHisOwnNetPay)
{
    ASSERT_FALSE(HasFatalFailure());
    const double justified = money("qvmtd", "m3", QStringLiteral("    9"), "m3net"), bare = money("qvmtd", "m3", QStringLiteral("9"), "m3net");
    ASSERT_GT(justified, bare);
    ASSERT_GT(bare, 0);
    Context& c = ctx();
    c.netpaykind = QStringLiteral("N");
    c.reportno = 48;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("F");
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Net Pay");
    vars().outfilename = QStringLiteral("ABC Net Pay.csv");
    vars().outfilepath = QDir(qv::filesFolder()).filePath(vars().outfilename);
    CommonRunBoxes b;
    b.cmbpmethod = QStringLiteral("All");
    ASSERT_TRUE(runCommonReport(b)) << dialogs->texts().join('|').toStdString();
    const QStringList lines = qvtest::pdfLines(repvars().pdffile);
    const QString all = lines.join(QLatin1Char('\n'));
    QStringList rudo = lines.filter(QStringLiteral("Rudo")), farai = lines.filter(QStringLiteral("Farai"));
    ASSERT_EQ(rudo.size(), 1) << all.toStdString();
    ASSERT_EQ(farai.size(), 1) << all.toStdString();
    EXPECT_TRUE(rudo[0].contains(QLatin1String(" R9 Driver "))) << rudo[0].toStdString();
    EXPECT_TRUE(rudo[0].endsWith(QLatin1Char(' ') + reporttest::money(justified))) << rudo[0].toStdString();
    EXPECT_TRUE(farai[0].contains(QLatin1String(" F9 Guard "))) << farai[0].toStdString();
    EXPECT_TRUE(farai[0].endsWith(QLatin1Char(' ') + reporttest::money(bare))) << farai[0].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Employees Printed 2 Company Totals ") + reporttest::money(justified + bare))) << all.toStdString();
}

} // namespace
