// The head of the control totals sheet of a month paid in both currencies, line by line: a company
// made by the take-on run and switched to Both Currencies through the Currency Flags routine, five
// employees made by their own routine (paid by CBZ, by Stanbic, by transfer into a CBZ account, in
// cash, and in US$ only; one of them with another job), the period paid by pay generation. Each
// count and amount on the sheet is the sum of what its line names, read from what the run stored
// for each employee.
#include "common/sharedvars.h"
#include "reports/period/controltotals.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class ControlTotalsLines : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // Banks and branches of the take-on's own list, found by their names.
        const auto bankNamed = [](const char* name) {
            return scalar(QStringLiteral("select b3bank from qvbnk where b3comp = 'ABC' and b3name = ?"), {QString::fromLatin1(name)}).toInt();
        };
        const int cbz = bankNamed("CBZ"), stanbic = bankNamed("Stanbic");
        ASSERT_GT(cbz, 0);
        ASSERT_GT(stanbic, 0);
        const auto branchOf = [](int bank) {
            return scalar(QStringLiteral("select min(b1branch) from qvbranch where b1comp = 'ABC' and b1bank = ?"), {bank}).toInt();
        };
        const auto account = [&](const QString& number, const char* method, int bank, const char* usdMethod) {
            return QStringLiteral("m1pmethod = '%1', m1bank = %2, m1branch = %3, m1acnt = '10%4', m1nstpmethod = '%5', m1nstbank = %6, "
                                  "m1nstbranch = %7, m1nstacnt = '20%4'")
                .arg(QLatin1String(method)).arg(bank).arg(branchOf(bank)).arg(number, QLatin1String(usdMethod)).arg(stanbic).arg(branchOf(stanbic));
        };
        createEmployee(QStringLiteral("00001"), ppt, QStringLiteral("Bycbz"));
        setSalary(QStringLiteral("00001"), 20000, 500, account(QStringLiteral("00001"), "Y", cbz, "C"));
        createEmployee(QStringLiteral("00002"), ppt, QStringLiteral("Bystanbic"));
        setSalary(QStringLiteral("00002"), 18000, 0, account(QStringLiteral("00002"), "S", stanbic, "C") + QStringLiteral(", m1otherjob = 'Y'"));
        createEmployee(QStringLiteral("00003"), ppt, QStringLiteral("Transfer"));
        setSalary(QStringLiteral("00003"), 16000, 300, account(QStringLiteral("00003"), "B", cbz, "B"));
        createEmployee(QStringLiteral("00004"), ppt, QStringLiteral("Cashpaid"));
        setSalary(QStringLiteral("00004"), 14000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("00005"), ppt, QStringLiteral("Usdonly"));
        setSalary(QStringLiteral("00005"), 0, 800, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        generatePeriod();
        if (HasFatalFailure())
            return;
        ctx().pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
        QDir().mkpath(ctx().pdffolder);
    }

    // The employees' stored figures, over those whose master row meets `where`.
    static double mtd(const char* what, const char* where)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvmaster join qvmtd on m3comp = m1comp and m3number = m1number "
                                  "where m1comp = 'ABC' and m1number <> '99999' and (%2)")
                       .arg(QLatin1String(what), QLatin1String(where)));
    }
    static QString count(const char* where) { return QString::number(qlonglong(mtd("1", where))); }
    static QString money2(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
};

// Each line of the sheet's head, its figures in print, against the employees' stored figures: the
// tax basis by the other-job switch (no one here started in the year or has a tax directive), the
// local payment lines by the local method (a transfer into a CBZ account is a bank transfer, the
// CBZ and Stanbic methods the banks' own line), the US$ lines by the US$ method, and this run's
// gross and net in each currency.
TEST_F(ControlTotalsLines, EachLineIsTheSumOfWhatItNames)
{
    ctx().printmode = QStringLiteral("F");
    repvars().pdffile.clear();
    ASSERT_TRUE(d11printcotots()) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(repvars().pdffile); ++p) lines += qvtest::pdfPageLines(repvars().pdffile, p);
    const QString all = lines.join(QLatin1Char('\n'));
    ASSERT_TRUE(all.contains(QStringLiteral("Payments in Both US$ & ZWG"))) << all.toStdString();

    struct Case {
        const char* line;
        QStringList figures;
    };
    const Case cases[] = {
        {"Current Employees", {count("m1current = 'Y'")}},
        {"FDS Staff", {count("m1current = 'Y' and m1otherjob <> 'Y'")}},
        {"Normal PAYE", {count("m1otherjob = 'Y'")}},
        {"Other Job", {count("m1otherjob = 'Y'")}},
        {"Male Staff", {count("m1sex = 'M'")}},
        {"Cash /Cheque",
         {QString::number(qlonglong(mtd("1", "m1pmethod in ('C', 'Q') and (m3net > 0 or m3nstnet > 0)"))), money2(mtd("m3net", "m1pmethod in ('C', 'Q')")),
          count("m1nstpmethod in ('C', 'Q') and m3nstnet > 0"), money2(mtd("m3nstnet", "m1nstpmethod in ('C', 'Q')"))}},
        {"CBZ/Stan/Nedbank", {count("m1pmethod in ('Y', 'S', 'N') and m3net > 0"), money2(mtd("m3net", "m1pmethod in ('Y', 'S', 'N')"))}},
        {"Bank Transfer",
         {count("m1pmethod = 'B' and m3net > 0"), money2(mtd("m3net", "m1pmethod = 'B'")), count("m1nstpmethod = 'B' and m3nstnet > 0"),
          money2(mtd("m3nstnet", "m1nstpmethod = 'B'"))}},
        {"ZWG $", {money2(mtd("m3gross", "1 = 1")), money2(mtd("m3net", "1 = 1")), money2(mtd("m3nstgr", "1 = 1")), money2(mtd("m3nstnet", "1 = 1"))}},
    };
    // The figures the case rests on are there to be counted.
    ASSERT_EQ(count("m1pmethod in ('Y', 'S', 'N') and m3net > 0"), QStringLiteral("2"));
    ASSERT_EQ(count("m1pmethod = 'B' and m3net > 0"), QStringLiteral("1"));
    ASSERT_EQ(count("m1nstpmethod = 'B' and m3nstnet > 0"), QStringLiteral("1"));
    ASSERT_EQ(count("m1otherjob = 'Y'"), QStringLiteral("1"));
    for (const Case& k : cases) {
        const QString expected = QString::fromLatin1(k.line) + QLatin1Char(' ') + k.figures.join(QLatin1Char(' '));
        const QRegularExpression at(QStringLiteral("(^| )") + QRegularExpression::escape(expected) + QStringLiteral("( |$)"));
        EXPECT_EQ(lines.filter(at).size(), 1) << expected.toStdString() << "\n" << all.toStdString();
    }
}

} // namespace
