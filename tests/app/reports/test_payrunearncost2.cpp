// Report 2 (the payroll by period) over tax year 2024 as the runs made it, each period paid by pay
// generation and closed by the pay update, each currency saved through Currency Flags before the
// period it pays. A company paying in US$ alone from January: a range of it prints its stored
// history under a US$ title (the spreadsheet naming US$). The changeover year run on (January to
// March in ZWL, April in ZWG, May and June in US$ alone, July and August in both currencies): a
// range of the two-currency months prints each employee's stored local and US$ parts side by
// side, and a range of its US$ months (the year's currencies being mixed) the same layout with
// their stored US$ figures on the US$ side. Every line the employee's stored sums, the company
// totals the sums of the printed lines and the company's stored history; a second company in the
// same file never shows; run twice, the same text.
#include "common/sharedvars.h"
#include "reports/amounttexts.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct QeaStaff {
    const char* number;
    const char* first;
    double zwg, usd;   // the salaries of a ZWG month; in US$ alone the US$ one is his salary
};
const QeaStaff kQeaStaff[] = {{"    1", "Tendai", 22000, 900}, {"    2", "Rudo", 11000, 450.5}};

struct QeaRange {
    int from, to;
};
// Periods 5 and 6 paid in US$ alone, 7 and 8 in both currencies.
constexpr QeaRange kQeaUsdMonths{5, 6}, kQeaBothMonths{7, 8};

// The helpers of both histories: the months paid, the stored figures, the report run.
class QeaEarnCost2024Base : public qvtest::PayRunCompany<> {
protected:
    // Two companies in one file: the take-on gives each company a database file of its own, so
    // a second company "XYZ" with this company's pay points, staff, period totals and history
    // under the same numbers, each amount of the history ten times this company's, is copied by
    // hand; a report straying into it shows.
    void qeaSecondCompany()
    {
        QStringList tenfold;
        for (const char* f : {"NETSAL", "ALLOWS", "GROSS", "BEN", "PAYE", "DEDNS", "ODEDNS", "NET", "RTSALARY", "RTEARN", "RTGROSS", "RTBEN",
                              "RTPAYE", "RTDEDNS", "RTODEDNS", "RTNET", "NSTSALARY", "NSTEARN", "NSTGROSS", "NSTBEN", "NSTPAYE", "NSTDEDNS",
                              "NSTODEDNS", "NSTNET"})
            tenfold << QStringLiteral("T1") + QLatin1String(f);
        for (const char* table : {"QVPPT", "QVMASTER", "QVPMASTER", "QVCOTOTS"})
            copyToSecondCompany(table, {}, 1);
        copyToSecondCompany("QVTRAN", tenfold, 10);
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("update qvmaster set m1first = 'Zzyzx' where m1comp = 'XYZ'"));
        exec(QStringLiteral("update qvpmaster set p5firstname = 'Zzyzx', p5fullname = 'Zzyzx Moyo' where p5comp = 'XYZ'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    // Periods `r` started through Start of Pay and paid and closed in currency mode `mode`, saved
    // through Currency Flags before the first; `salaries` sets the month's salaries.
    void qeaPayMonths(const QString& mode, QeaRange r, const std::function<void()>& salaries)
    {
        for (int p = r.from; p <= r.to; ++p) {
            startNextPeriod();
            if (HasFatalFailure())
                return;
            ASSERT_EQ(ctx().c2period, p);
            if (p == r.from) {
                setCurrencyMode(mode);
                if (HasFatalFailure())
                    return;
            }
            salaries();
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            ASSERT_EQ(ctx().c2taxyear, 2024);
            closedPeriods.push_back(p);
        }
    }

    // The stored currency mark of the company-total row of `period`.
    static QString qeaMode(int period)
    {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = 2024 and c7period = ?"),
                      {period})
            .toString()
            .trimmed();
    }
    // The sum of stored history columns `columns` of the employee ("" the company) over `r`, in cents.
    static long long qeaTran(const QString& number, const QStringList& columns, QeaRange r)
    {
        QString sql = QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1year = 2024 and t1period between ? and ?")
                          .arg(columns.join(QStringLiteral(" + ")));
        QVariantList binds{r.from, r.to};
        if (!number.isEmpty()) {
            sql += QStringLiteral(" and t1number = ?");
            binds << number;
        }
        return cents(num(sql, binds));
    }

    // Report 2 over `r` to `printmode`: the written file, "" when the run did not go out.
    QString qeaRun(const QString& printmode, QeaRange r)
    {
        Context& c = ctx();
        c.reportno = 2;
        c.callmode = QStringLiteral("P");
        c.printmode = printmode;
        c.viewyear = 2024;
        c.fromperiod = r.from;
        c.toperiod = r.to;
        c.outfileext = QStringLiteral("csv");
        c.outfiletitle = QStringLiteral("Payroll");
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Payroll.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Payroll.csv"));
        QFile::remove(vars().outfilepath);
        dialogs->clear();
        if (!runCommonReport({}))
            return {};
        return printmode == QLatin1String("E") ? vars().outfilepath : repvars().pdffile;
    }
    QStringList qeaPdf(QeaRange r, QString* all)
    {
        const QString pdf = qeaRun(QStringLiteral("F"), r);
        if (pdf.isEmpty()) {
            *all = QStringLiteral("<no report> ") + dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(pdf);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }

    static QString qeaLine(const QString& lead, const std::vector<long long>& amounts)
    {
        QStringList parts{lead};
        for (long long a : amounts)
            parts << reporttest::money(double(a) / 100);
        return parts.join(QLatin1Char(' '));
    }
    static QString qeaLead(const QeaStaff& s)
    {
        return QString::fromLatin1(s.number).trimmed() + QLatin1Char(' ') + QLatin1String(s.first) + QStringLiteral(" Moyo");
    }

    // Each employee's printed line over `r`: for each column of `columns` the stored sums of its
    // history fields; the company totals the sums of the lines and the company's stored sums.
    void qeaExpectLines(const QStringList& lines, const QString& all, QeaRange r, const std::vector<QStringList>& columns, size_t salary = 0)
    {
        std::vector<long long> company(columns.size(), 0);
        for (const QeaStaff& s : kQeaStaff) {
            std::vector<long long> v;
            for (const QStringList& col : columns)
                v.push_back(qeaTran(QString::fromLatin1(s.number), col, r));
            EXPECT_GT(v[salary], 0) << s.number << ": no salary stored";
            EXPECT_TRUE(lines.contains(qeaLine(qeaLead(s), v))) << qeaLine(qeaLead(s), v).toStdString() << "\n" << all.toStdString();
            for (size_t i = 0; i < v.size(); ++i)
                company[i] += v[i];
        }
        std::vector<long long> stored;
        for (const QStringList& col : columns)
            stored.push_back(qeaTran(QString(), col, r));
        EXPECT_EQ(company, stored) << "the lines are not the company's stored history";
        EXPECT_TRUE(lines.contains(qeaLine(QStringLiteral("Company Totals"), company)))
            << qeaLine(QStringLiteral("Company Totals"), company).toStdString() << "\n" << all.toStdString();
    }
};

// The changeover year run on: January to March in ZWL, April in ZWG, May and June in US$ alone,
// July and August in both currencies.
class QeaEarnCost2024 : public QeaEarnCost2024Base {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlChangeover2024(
            [&] {
                for (const QeaStaff& s : kQeaStaff)
                    createEmployee(QString::fromLatin1(s.number), ppt, QString::fromLatin1(s.first));
            },
            [&](double factor) {
                for (const QeaStaff& s : kQeaStaff)
                    setSalary(QString::fromLatin1(s.number), s.zwg * factor, 0, QStringLiteral("m1pmethod = 'C'"));
            },
            1);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        // The US$ months: the company pays in US$ alone, each employee on his US$ salary.
        qeaPayMonths(QStringLiteral("A"), kQeaUsdMonths, [this] {
            for (const QeaStaff& s : kQeaStaff)
                setSalary(QString::fromLatin1(s.number), s.usd, 0, QStringLiteral("m1pmethod = 'C'"));
        });
        if (HasFatalFailure())
            return;
        // The two-currency months: the local salary with an additional US$ salary beside it.
        qeaPayMonths(QStringLiteral("E"), kQeaBothMonths, [this] {
            for (const QeaStaff& s : kQeaStaff)
                setSalary(QString::fromLatin1(s.number), s.zwg, s.usd, QStringLiteral("m1pmethod = 'C'"));
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        for (int p = kQeaUsdMonths.from; p <= kQeaUsdMonths.to; ++p)
            ASSERT_EQ(qeaMode(p), QStringLiteral("A")) << p;
        for (int p = kQeaBothMonths.from; p <= kQeaBothMonths.to; ++p)
            ASSERT_EQ(qeaMode(p), QStringLiteral("E")) << p;
        qeaSecondCompany();
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

// A company of 2024 paying in US$ alone from its first period (Currency Flags saved before it),
// January and February paid by pay generation and closed by the pay update, each employee on his
// US$ salary.
class QeaEarnCostUsd2024 : public QeaEarnCost2024Base {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("A"));
        if (HasFatalFailure())
            return;
        for (const QeaStaff& s : kQeaStaff) {
            createEmployee(QString::fromLatin1(s.number), ppt, QString::fromLatin1(s.first));
            setSalary(QString::fromLatin1(s.number), s.usd, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        closedPeriods.clear();
        for (int p = 1; p <= 2; ++p) {
            if (p > 1) {
                startNextPeriod();
                if (HasFatalFailure())
                    return;
            }
            ASSERT_EQ(ctx().c2period, p);
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            closedPeriods.push_back(p);
        }
        for (int p : closedPeriods)
            ASSERT_EQ(qeaMode(p), QStringLiteral("A")) << p;
        qeaSecondCompany();
    }
};

// The printed amounts of one currency: salary, allowances, gross with benefits, PAYE, deductions
// (standard and sundry), net; from the history fields of the US$-only months (which hold US$) or
// of the local (t1rt) or US$ (t1nst) parts of a two-currency month.
std::vector<QStringList> qeaColumns(const QString& prefix)
{
    const bool plain = prefix.isEmpty();
    const auto f = [&](const char* plainName, const char* split) { return plain ? QString::fromLatin1(plainName) : prefix + QLatin1String(split); };
    return {{f("t1netsal", "salary")},
            {f("t1allows", "earn")},
            {f("t1gross", "gross"), f("t1ben", "ben")},
            {f("t1paye", "paye")},
            {f("t1dedns", "dedns"), f("t1odedns", "odedns")},
            {f("t1net", "net")}};
}

// A range of a year paid in US$ alone: titled "US$ Payroll by Period", "All Amounts in US$",
// each employee's line the sums of his stored history of the range (which holds US$), the company
// totals the sums of the lines; the spreadsheet names US$ on its title line; run twice, the same.
TEST_F(QeaEarnCostUsd2024, PayrollByPeriodOfAYearPaidInUsdAlonePrintsItsStoredUsdHistory)
{
    if (HasFatalFailure())
        return;
    const QeaRange months{1, 2};
    QString all, again;
    const QStringList lines = qeaPdf(months, &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("US$ Payroll by Period"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("All Amounts in US$"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("ZWG"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx"))) << all.toStdString();
    qeaExpectLines(lines, all, months, qeaColumns(QString()));
    EXPECT_EQ(qeaPdf(months, &again), lines);
    QFile sheet(qeaRun(QStringLiteral("E"), months));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << dialogs->texts().join('|').toStdString();
    const QByteArray title = sheet.readLine();
    EXPECT_EQ(QString::fromLatin1(title).split(QStringLiteral("\",\"")).value(5), QStringLiteral("US$")) << title.toStdString();
}

// The US$ months of a year that also paid in the local currency: the year's currencies are mixed,
// so the range prints the layout of both currencies, its ZWG side nothing and its US$ side each
// employee's stored history of the months (which holds US$); the company totals the sums of the
// lines; run twice, the same text.
TEST_F(QeaEarnCost2024, PayrollByPeriodOfUsdMonthsOfAMixedYearPrintsThemOnTheUsdSide)
{
    if (HasFatalFailure())
        return;
    QString all, again;
    const QStringList lines = qeaPdf(kQeaUsdMonths, &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Paid in Both Currencies"))) << all.toStdString();
    std::vector<QStringList> columns(6, QStringList{QStringLiteral("0")});
    const std::vector<QStringList> usd = qeaColumns(QString());
    columns.insert(columns.end(), usd.begin(), usd.end());
    qeaExpectLines(lines, all, kQeaUsdMonths, columns, 6);
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx"))) << all.toStdString();
    EXPECT_EQ(qeaPdf(kQeaUsdMonths, &again), lines);
}

// A range of the months paid in both currencies: each employee's line his stored local parts
// (salary, allowances, gross with benefits, PAYE, deductions, net) then his stored US$ parts, each
// the sums of his history of the range; the company totals the sums of the lines; run twice, the
// same text.
TEST_F(QeaEarnCost2024, PayrollByPeriodOfTwoCurrencyMonthsPrintsBothStoredParts)
{
    if (HasFatalFailure())
        return;
    QString all, again;
    const QStringList lines = qeaPdf(kQeaBothMonths, &all);
    ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
    std::vector<QStringList> columns = qeaColumns(QStringLiteral("t1rt"));
    const std::vector<QStringList> usd = qeaColumns(QStringLiteral("t1nst"));
    columns.insert(columns.end(), usd.begin(), usd.end());
    // The US$ parts are there to be printed.
    for (const QeaStaff& s : kQeaStaff)
        ASSERT_GT(qeaTran(QString::fromLatin1(s.number), {QStringLiteral("t1nstsalary")}, kQeaBothMonths), 0) << s.number;
    qeaExpectLines(lines, all, kQeaBothMonths, columns);
    EXPECT_FALSE(all.contains(QStringLiteral("Zzyzx"))) << all.toStdString();
    EXPECT_EQ(qeaPdf(kQeaBothMonths, &again), lines);
}

} // namespace
