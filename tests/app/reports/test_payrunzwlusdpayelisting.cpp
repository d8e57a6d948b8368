// The YTD US$ PAYE listing of report 1 (a range of a company paying in both currencies, without the
// menu's both-currencies switch) over a 2024 year whose first months were paid in ZWL: a company
// made by the take-on run for tax year 2024 (monthly) paying in both currencies (saved through
// Currency Flags), two employees made through their own routine with a local salary (its ZWL
// amount in January to March) and a US$ one, January to March paid in ZWL and April in ZWG, each
// paid by pay generation and closed by the pay update. Each line's local PAYE and local salary are
// the ZWL periods' restated in ZWG (cents of the stored amount over 2498.7242) beside April's as
// stored, its US$ figures as stored; the company totals the sums of the lines; run twice, the same
// file; never a ZWL figure.
#include "commonreportsheet.h"
#include "reports/statutory/payelistings.h"
#include "support/payruncompany.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct PmnyListed {
    const char* number;
    const char* first;
    double local, usd;   // the ZWG salary (its ZWL amount in the ZWL months) and the US$ one
};
const PmnyListed kPmnyListed[] = {
    {"    1", "Tendai", 20000, 400},
    {"    2", "Rudo", 9000, 150},
};

QString pmnyCell(double v) { return QString::number(v, 'f', 2); }
QString pmnyQuoted(const QStringList& cells) { return QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'); }

class PmnyZwlUsdPayeListing : public qvtest::PayRunCompany<> {
protected:
    QTemporaryDir out;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlChangeover2024(
            [&] {
                setCurrencyMode(QStringLiteral("E"));
                for (const PmnyListed& m : kPmnyListed)
                    createEmployee(QString::fromLatin1(m.number), ppt, QString::fromLatin1(m.first));
            },
            [&](double factor) {
                for (const PmnyListed& m : kPmnyListed)
                    setSalary(QString::fromLatin1(m.number), m.local * factor, m.usd,
                              QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1tinno = 'T%1'").arg(QString::fromLatin1(m.number).trimmed()));
            },
            1);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
        ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(ctx().p7flag122, QStringLiteral("E"));
    }

    // The stored sum of `column` of the employee's history of `period`.
    static double pmnyStored(const QString& number, int period, const char* column)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, period});
    }
    // The employee's local `column` over periods 1 to 4 as the listing prints it: each ZWL
    // period's restated in ZWG (to cents), April's as stored.
    double pmnyLocal(const QString& number, const char* column) const
    {
        double sum = 0;
        for (int period : closedPeriods) {
            const double v = pmnyStored(number, period, column);
            const bool zwl = std::find(zwlClosed.begin(), zwlClosed.end(), period) != zwlClosed.end();
            sum += zwl ? std::round(v / kZwlPerZwg * 100) / 100 : v;
        }
        return sum;
    }
    double pmnyUsd(const QString& number, const char* column) const
    {
        double sum = 0;
        for (int period : closedPeriods)
            sum += pmnyStored(number, period, column);
        return sum;
    }

    QStringList pmnyListing()
    {
        Context& c = ctx();
        c.reportno = 1;
        c.callmode = QStringLiteral("P");
        c.viewyear = 2024;
        c.fromperiod = closedPeriods.front();
        c.toperiod = closedPeriods.back();
        CommonRunBoxes boxes;
        boxes.boxes.cmball = QStringLiteral("No");
        boxes.boxes.cmbsalary = QStringLiteral("Yes");
        boxes.boxes.cmbnostra = QStringLiteral("ZWG");
        boxes.cmbppt = QStringLiteral("No");
        // A range without the menu's both-currencies switch: the YTD US$ layout.
        payeforms().bothpaye = QStringLiteral("N");
        const QStringList lines = qvtest::commonReportSheet(out.path(), QStringLiteral("Paye"), boxes, dialogs);
        payeforms().bothpaye = QStringLiteral("Y");
        return lines;
    }
};

TEST_F(PmnyZwlUsdPayeListing, LocalPayeAndSalaryOfTheZwlMonthsAreRestatedInZwg)
{
    if (HasFatalFailure())
        return;
    const QStringList got = pmnyListing();
    ASSERT_FALSE(got.isEmpty());
    int at = 0;
    while (at < got.size() && !got[at].contains(QLatin1String("\"Overall PAYE\",\"ZIG PAYE\",\"US$ Portion\",\"ZIG Salary\"")))
        ++at;
    ASSERT_LT(at, got.size()) << got.join('\n').toStdString();
    double sums[4] = {};
    for (const PmnyListed& m : kPmnyListed) {
        const QString number = QString::fromLatin1(m.number);
        SCOPED_TRACE(number.toStdString());
        // Paid in ZWL: the stored local figures of January are ZWL, far above any ZWG one.
        ASSERT_GT(pmnyStored(number, 1, "t1rtsalary"), 1000000);
        ASSERT_GT(pmnyStored(number, 1, "t1rtpaye"), 100000);
        const double v[4] = {pmnyUsd(number, "t1nstallpaye"), pmnyLocal(number, "t1rtpaye"), pmnyUsd(number, "t1nstportion"),
                             pmnyLocal(number, "t1rtsalary")};
        // The restated salary: three ZWL months of the ZWG salary and April's.
        EXPECT_EQ(std::llround(v[3] * 100), std::llround(m.local * 4 * 100));
        QStringList cells{ppt.trimmed(), scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed(),
                          number.trimmed(), text("qvmaster", "m1", number, "m1name"), text("qvmaster", "m1", number, "m1first"),
                          text("qvmaster", "m1", number, "m1grade"),
                          text("qvmaster", "m1", number, "m1idno")};
        for (int i = 0; i < 4; ++i) {
            cells << pmnyCell(v[i]);
            sums[i] += v[i];
        }
        const QString line = pmnyQuoted(cells);
        bool found = false;
        for (const QString& l : got)
            found = found || l.startsWith(line);
        EXPECT_TRUE(found) << line.toStdString() << "\n" << got.join('\n').toStdString();
    }
    QStringList total{QStringLiteral("Company Totals"), QStringLiteral("2"), QStringLiteral("Employees Printed"), {}, {}, {}, {}};
    for (double s : sums)
        total << pmnyCell(s);
    EXPECT_TRUE(got.last().startsWith(pmnyQuoted(total))) << pmnyQuoted(total).toStdString() << "\n" << got.join('\n').toStdString();
    // No ZWL figure of the history is printed.
    for (const PmnyListed& m : kPmnyListed)
        EXPECT_FALSE(got.join('\n').contains(pmnyCell(pmnyStored(QString::fromLatin1(m.number), 1, "t1rtpaye")))) << got.join('\n').toStdString();
    // Run twice, the same file; the history is left as it was.
    const double before = pmnyUsd(QString::fromLatin1(kPmnyListed[0].number), "t1rtpaye");
    EXPECT_EQ(pmnyListing(), got);
    EXPECT_EQ(pmnyUsd(QString::fromLatin1(kPmnyListed[0].number), "t1rtpaye"), before);
}

} // namespace
