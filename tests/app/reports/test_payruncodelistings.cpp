// The all-allowances and all-deductions listings over what the pay run stored: a company made by the
// take-on run, three employees through their own routine on two pay points (standing earnings and
// deductions as their screens keep them, a bonus in the second period only), two periods paid by
// pay generation and closed by the pay update and a third generated, in local currency only and in
// both currencies. Over the closed periods each listed row is a year-to-date line the update stored
// (its period, its sequence in the period, its code, quantity and amount, in the line's currency),
// lines of nothing left out, only the range's employees; the code and company totals the sums of the
// rows; run twice, the same rows.
#include "common/sharedvars.h"
#include "reports/masterfile/codelistings.h"
#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"

#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct CdlStaff {
    const char* number;
    bool secondPoint;
    double salary;
};
const CdlStaff kCdlStaff[] = {{"    1", false, 20000}, {"    2", false, 9000}, {"    3", true, 16000}};

class CdlRun : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString second;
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
        second = QStringLiteral("  2");
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {second});
        for (const CdlStaff& s : kCdlStaff) {
            const QString number = QString::fromLatin1(s.number);
            createEmployee(number, s.secondPoint ? second : ppt);
            setSalary(number, s.salary, both() ? 200 : 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        // Standing lines as the earnings and deductions screens keep them: housing (14) and
        // transport (6); canteen (6) and rent (7); in both currencies a US$ cell phone line.
        addEarning(QStringLiteral("    1"), 1, 14, 1000, 0, QStringLiteral("Y"));
        addEarning(QStringLiteral("    1"), 2, 6, 150.5, 0, QStringLiteral("Y"));
        addEarning(QStringLiteral("    3"), 1, 14, 700, 0, QStringLiteral("Y"));
        addDeduction(QStringLiteral("    1"), 1, 6, 50, QStringLiteral("N"));
        addDeduction(QStringLiteral("    1"), 2, 7, 120, QStringLiteral("N"));
        addDeduction(QStringLiteral("    2"), 1, 6, 25.25, QStringLiteral("N"));
        addDeduction(QStringLiteral("    3"), 1, 7, 300, QStringLiteral("N"));
        if (both())
            addDeduction(QStringLiteral("    1"), 3, 13, 5, QStringLiteral("Y"));
        payHistory(2, {}, [this](int closed) {
            // The Christmas bonus of the second period (cleared by the update that closes it).
            if (closed == 1)
                addEarning(QStringLiteral("    3"), 2, 4, 2500, 0, QStringLiteral("Y"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    CodeListingOptions periods(bool deductions) const
    {
        CodeListingOptions o;
        o.deductions = deductions;
        o.callmode = QStringLiteral("P");
        o.year = historyYear;
        o.fromperiod = closedPeriods.front();
        o.toperiod = closedPeriods.back();
        return o;
    }

    // The listing table's rows: "number period seq code amt usd" (an empty amount "-").
    static QStringList listed(bool dedns)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(
            dedns ? QStringLiteral("select d4number, d4period, d4seq, d4dedn, d4amt, d4usdamt, d4ppt from qvdedp where d4comp = 'ABC' "
                                   "order by d4number, d4period, d4seq")
                  : QStringLiteral("select a3number, a3period, a3seq, a3allow, a3amt, a3usdamt, a3ppt from qvallp where a3comp = 'ABC' "
                                   "order by a3number, a3period, a3seq"));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                               q.value(4).isNull() ? QStringLiteral("-") : QString::number(cents(q.value(4).toDouble())),
                               q.value(5).isNull() ? QStringLiteral("-") : QString::number(cents(q.value(5).toDouble())), q.value(6).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }

    // The lines the update stored over `from` to `to` as the listing lists them: "number|period|
    // seq|code|amt|usd|ppt" in cents, lines of nothing left out, allowance codes never listed left
    // out; each in its own currency: a deduction in US$ when the update marked it so (its US$
    // amount), an allowance in US$ when the update marked it so or its code is a US$ code.
    QStringList stored(bool dedns, int from, int to, const QString& fromppt = QString(), const QString& toppt = QString(),
                       const QString& first = QString(), const QString& last = QString()) const
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(
            dedns ? QStringLiteral("select y2number, y2period, y2seq, y2dedn, y2amt, y2money, m1ppt from qvytddedn join qvmaster on m1comp = y2comp "
                                   "and m1number = y2number where y2comp = 'ABC' and y2year = ? and y2period between ? and ? and y2amt <> 0 "
                                   "order by y2number, y2period, y2seq")
                  : QStringLiteral("select y1number, y1period, y1seq, y1allow, y1amt, y1money, m1ppt from qvytdallow join qvmaster on m1comp = y1comp "
                                   "and m1number = y1number where y1comp = 'ABC' and y1year = ? and y1period between ? and ? and y1amt <> 0 "
                                   "order by y1number, y1period, y1seq"),
            {historyYear, from, to});
        while (q.next()) {
            const QString number = q.value(0).toString(), point = q.value(6).toString();
            // The ranges are of the justified numbers and pay points, without the padding after them.
            QString n = number, pt = point;
            while (n.endsWith(QLatin1Char(' ')))
                n.chop(1);
            while (pt.endsWith(QLatin1Char(' ')))
                pt.chop(1);
            const int code = q.value(3).toInt();
            if (!dedns && !listedAllowanceCode(code))
                continue;
            QString low = fromppt, high = toppt;
            while (low.endsWith(QLatin1Char(' ')))
                low.chop(1);
            while (high.endsWith(QLatin1Char(' ')))
                high.chop(1);
            if (!fromppt.isEmpty() && (pt < low || pt > high))
                continue;
            if (!first.isEmpty() && (n < first || n > last))
                continue;
            const bool usd = q.value(5).toString().trimmed() == QLatin1String("Y") || (!dedns && code >= 100);
            const QString amount = QString::number(cents(q.value(4).toDouble()));
            const QString none = dedns ? QStringLiteral("-") : QStringLiteral("0");
            out << QStringList{number, q.value(1).toString(), q.value(2).toString(), QString::number(code), usd ? none : amount, usd ? amount : none, point}
                       .join(QLatin1Char('|'));
        }
        return out;
    }

    // The printed listing's lines.
    static QStringList printedLines(const CodeListingOptions& o)
    {
        rep::MemoryRows* rows = nullptr;
        rep::LayoutPtr lay = codeListingLayout(o, QStringLiteral("P"), rows);
        const rep::Document doc = rep::render(*lay, true);
        QStringList all;
        for (int p = 0; p < int(doc.pages.size()); ++p)
            all << rep::pageLines(doc, p);
        return all;
    }
    static QString amount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
};

class CdlLocal : public CdlRun {};
class CdlBoth : public CdlRun {};

} // namespace

// Over the closed periods, allowances and deductions: each listed row is a line the update stored,
// with its period and its sequence in the period, in its own currency, lines of nothing left out;
// the printed company total is the sum of the rows and of the stored lines; run twice, the same
// rows. One period of the range lists that period's lines alone.
TEST_P(CdlRun, PeriodLinesAreTheStoredLinesInTheirCurrency)
{
    ASSERT_FALSE(HasFatalFailure());
    for (bool dedns : {false, true}) {
        SCOPED_TRACE(dedns ? "deductions" : "allowances");
        const QStringList want = stored(dedns, closedPeriods.front(), closedPeriods.back());
        ASSERT_GE(want.size(), 10);
        CodeListingOptions o = periods(dedns);
        CodeListingResult r;
        ASSERT_TRUE(runCodeListing(o, r)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(r.read, 3);
        EXPECT_EQ(r.posted, int(want.size()));
        const QStringList got = listed(dedns);
        EXPECT_EQ(got, want);
        EXPECT_EQ(scalar(dedns ? QStringLiteral("select p7flag36 from qvparam where p7comp = 'ABC'")
                               : QStringLiteral("select p7flag35 from qvparam where p7comp = 'ABC'"))
                      .toString()
                      .trimmed(),
                  QStringLiteral("Y"));
        // The company totals: the local and the US$ sums of the rows.
        long long local = 0, usd = 0;
        for (const QString& row : got) {
            const QStringList cells = row.split(QLatin1Char('|'));
            local += cells[4].toLongLong();
            usd += cells[5].toLongLong();
        }
        const QString table = dedns ? QStringLiteral("qvytddedn where y2comp = 'ABC' and y2year = ? and y2period between ? and ?")
                                    : QStringLiteral("qvytdallow where y1comp = 'ABC' and y1year = ? and y1period between ? and ? and "
                                                     "(y1allow < 104 or y1allow between 121 and 180 or y1allow between 221 and 407)");
        EXPECT_EQ(local + usd, cents(num(QStringLiteral("select sum(%1) from ").arg(dedns ? "y2amt" : "y1amt") + table,
                                         {historyYear, closedPeriods.front(), closedPeriods.back()})));
        EXPECT_EQ(usd > 0, both()) << "US$ " << usd;
        const QStringList text = printedLines(o);
        const QString company = QStringLiteral("%1 %2 %3 %4")
                                    .arg(got.size())
                                    .arg(dedns ? QStringLiteral("Deductions Printed Company Total") : QStringLiteral("Allowances Company Totals"),
                                         amount(double(local) / 100), amount(double(usd) / 100));
        EXPECT_TRUE(text.contains(company)) << company.toStdString() << "\n" << text.join('\n').toStdString();
        // Again: the same rows.
        ASSERT_TRUE(runCodeListing(o, r));
        EXPECT_EQ(listed(dedns), got);
        // The first period alone.
        o.toperiod = o.fromperiod;
        ASSERT_TRUE(runCodeListing(o, r));
        EXPECT_EQ(listed(dedns), stored(dedns, closedPeriods.front(), closedPeriods.front()));
    }
}

// The period deductions of a pay-point and employee range list only the range's employees, each
// line as the update stored it; a line of a code without its code row is listed by the rule with
// no description. By hand (said at its insert): a line of nothing and a line of a code without its
// row, which no run stores.
TEST_P(CdlLocal, PeriodDeductionsOfARange)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front();
    // A year-to-date line of a deduction code the company has no row for: the Deduction Codes
    // screen keeps a row for every code an employee's line can take, so no run stores one.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', '    3', ?, ?, 90, 40, 7)"),
         {historyYear, p1});
    // A year-to-date line of nothing: the update stores none, the listing leaves it out.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values ('ABC', '    2', ?, ?, 91, 6, 0)"),
         {historyYear, p1});
    dm().ibquorin.commit();
    struct Case {
        QString fromppt, toppt, first, last;
    };
    const Case cases[] = {
        {ppt, second, {}, {}},
        {second, second, QStringLiteral("    1"), QStringLiteral("    9")},
        {ppt, ppt, QStringLiteral("    2"), QStringLiteral("    2")},
    };
    ctx().pptfieldswitch = QStringLiteral("Y");
    for (const Case& k : cases) {
        SCOPED_TRACE((k.fromppt + "-" + k.toppt + " " + k.first).toStdString());
        CodeListingOptions o = periods(true);
        o.toperiod = o.fromperiod;
        o.ranges.fromppt = k.fromppt;
        o.ranges.toppt = k.toppt;
        o.ranges.firstemp = k.first;
        o.ranges.lastemp = k.last;
        CodeListingResult r;
        ASSERT_TRUE(runCodeListing(o, r));
        const QStringList want = stored(true, p1, p1, k.fromppt, k.toppt, k.fromppt == k.toppt ? k.first : QString(),
                                        k.fromppt == k.toppt ? k.last : QString());
        EXPECT_EQ(r.posted, int(want.size()));
        EXPECT_EQ(listed(true), want);
        // The code without its row: listed, with no description.
        const QString described = scalar(QStringLiteral("select coalesce(max(d4desc), '-') from qvdedp where d4comp = 'ABC' and d4dedn = 40")).toString();
        EXPECT_EQ(described.trimmed(), k.fromppt <= second && k.toppt >= second ? QString() : QStringLiteral("-"));
    }
}

// The current period (generated, not yet closed): the listing lists the standing lines of the
// current employees as pay generation left them, this period's allowances (the separate local and
// US$ parts in both currencies) and the deductions the update did not clear, each in its code's
// currency; the company total the sum of the rows.
TEST_P(CdlRun, CurrentListingIsTheGeneratedPeriodsLines)
{
    ASSERT_FALSE(HasFatalFailure());
    for (bool dedns : {false, true}) {
        SCOPED_TRACE(dedns ? "deductions" : "allowances");
        QStringList want;
        QSqlQuery q = dm().ibquorin.exec(
            dedns ? QStringLiteral("select l1number, l1seq, l1dedn, l1amt, 0, 0, m1ppt, d1nstflag from qvless join qvmaster on m1comp = l1comp and "
                                   "m1number = l1number left join qvdedn on d1comp = l1comp and d1dedn = l1dedn where l1comp = 'ABC' order by l1number, l1seq")
                  : QStringLiteral("select e2number, e2seq, e2allow, e2amt, e2rtgsamt, e2ntsamt, m1ppt, '' from qvearn join qvmaster on m1comp = e2comp and "
                                   "m1number = e2number where e2comp = 'ABC' and e2curr = 'Y' order by e2number, e2seq"));
        int seq = 0;
        QString last;
        while (q.next()) {
            const int code = q.value(2).toInt();
            if (!dedns && !listedAllowanceCode(code))
                continue;
            if (q.value(0).toString() != last)
                last = q.value(0).toString(), seq = dedns ? 0 : seq;
            QString amt, usd;
            if (dedns) {
                const bool inUsd = q.value(7).toString().trimmed() == QLatin1String("Y");
                amt = inUsd ? QStringLiteral("-") : QString::number(cents(q.value(3).toDouble()));
                usd = inUsd ? QString::number(cents(q.value(3).toDouble())) : QStringLiteral("-");
            } else {
                amt = QString::number(cents(both() ? q.value(4).toDouble() : q.value(3).toDouble()));
                usd = QString::number(cents(both() ? q.value(5).toDouble() : 0));
            }
            want << QStringList{q.value(0).toString(), QString::number(openPeriod), QString::number(++seq), QString::number(code), amt, usd,
                                q.value(6).toString()}
                        .join(QLatin1Char('|'));
        }
        ASSERT_GE(want.size(), 2);
        CodeListingOptions o;
        o.deductions = dedns;
        CodeListingResult r;
        ASSERT_TRUE(runCodeListing(o, r)) << dialogs->texts().join('|').toStdString();
        const QStringList got = listed(dedns);
        EXPECT_EQ(got, want);
        long long local = 0, usd = 0;
        for (const QString& row : got) {
            const QStringList cells = row.split(QLatin1Char('|'));
            local += cells[4].toLongLong();
            usd += cells[5].toLongLong();
        }
        const QStringList text = printedLines(o);
        const QString company = QStringLiteral("%1 %2 %3 %4")
                                    .arg(got.size())
                                    .arg(dedns ? QStringLiteral("Deductions Printed Company Total") : QStringLiteral("Allowances Company Totals"),
                                         amount(double(local) / 100), amount(double(usd) / 100));
        // The local-only layout of the current allowances has no US$ column.
        const QString localOnly = company.left(company.lastIndexOf(QLatin1Char(' ')));
        EXPECT_TRUE(text.contains(!both() && !dedns ? localOnly : company)) << company.toStdString() << "\n" << text.join('\n').toStdString();
    }
}

// A company paying local currency in its first period and US$ alone from its second (the payment
// currency changed through Currency Flags between them): the period listings of the range list
// each stored line in the currency its period was paid in, the first period's in the local
// column, the second's in the US$ one.
class CdlSwitch : public qvtest::PayRunCompany<> {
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
        createEmployee(QStringLiteral("    1"), ppt);
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addDeduction(QStringLiteral("    1"), 1, 7, 120, QStringLiteral("N"));
        payHistory(2, {}, [this](int closed) {
            if (closed == 1)
                setCurrencyMode(QStringLiteral("A"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_F(CdlSwitch, PeriodLinesTakeThePeriodsCurrency)
{
    ASSERT_FALSE(HasFatalFailure());
    const int p1 = closedPeriods.front(), p2 = closedPeriods.back();
    // The run marks each period it pays with the company's payment currency on its company totals.
    auto paidIn = [&](int period) {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {historyYear, period})
            .toString()
            .trimmed();
    };
    ASSERT_EQ(paidIn(p1), QStringLiteral("N"));
    ASSERT_EQ(paidIn(p2), QStringLiteral("A"));
    for (bool dedns : {false, true}) {
        SCOPED_TRACE(dedns ? "deductions" : "allowances");
        CodeListingOptions o;
        o.deductions = dedns;
        o.callmode = QStringLiteral("P");
        o.year = historyYear;
        o.fromperiod = p1;
        o.toperiod = p2;
        CodeListingResult r;
        ASSERT_TRUE(runCodeListing(o, r)) << dialogs->texts().join('|').toStdString();
        // "period|seq|code|amt|usd" in cents: the second period's lines in US$ (and a US$ line
        // of the first in US$ too); a deduction's other column empty.
        const QString none = dedns ? QStringLiteral("-") : QStringLiteral("0");
        QStringList want;
        QSqlQuery q = dm().ibquorin.exec(
            dedns ? QStringLiteral("select y2period, y2seq, y2dedn, y2amt, y2money from qvytddedn where y2comp = 'ABC' and y2year = ? and y2amt <> 0 "
                                   "order by y2period, y2seq")
                  : QStringLiteral("select y1period, y1seq, y1allow, y1amt, y1money from qvytdallow where y1comp = 'ABC' and y1year = ? and y1amt <> 0 "
                                   "order by y1period, y1seq"),
            {historyYear});
        while (q.next()) {
            const bool usd = q.value(0).toInt() == p2 || q.value(4).toString().trimmed() == QLatin1String("Y");
            const QString amt = QString::number(cents(q.value(3).toDouble()));
            want << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), usd ? none : amt, usd ? amt : none}
                        .join(QLatin1Char('|'));
        }
        QStringList got;
        QSqlQuery l = dm().ibquorin.exec(
            dedns ? QStringLiteral("select d4period, d4seq, d4dedn, d4amt, d4usdamt from qvdedp where d4comp = 'ABC' order by d4period, d4seq")
                  : QStringLiteral("select a3period, a3seq, a3allow, a3amt, a3usdamt from qvallp where a3comp = 'ABC' order by a3period, a3seq"));
        while (l.next())
            got << QStringList{l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                               l.value(3).isNull() ? QStringLiteral("-") : QString::number(cents(l.value(3).toDouble())),
                               l.value(4).isNull() ? QStringLiteral("-") : QString::number(cents(l.value(4).toDouble()))}
                       .join(QLatin1Char('|'));
        EXPECT_GE(want.size(), 4);
        EXPECT_EQ(got, want);
    }
}

// In both currencies the update stores the US$ salary as a line of its own (code 100), all of it
// in the US$ column and none in the local one: never a part of the period's roundings, which have
// their own lines, nor in the year's totals of the code.
TEST_P(CdlBoth, UsSalaryLineCarriesNoPartOfTheRoundings)
{
    ASSERT_FALSE(HasFatalFailure());
    // The periods in which an employee had a local rounding beside his US$ salary.
    ASSERT_GT(num(QStringLiteral("select count(*) from qvytdallow s join qvytdallow r on r.y1comp = s.y1comp and r.y1number = s.y1number and "
                                 "r.y1year = s.y1year and r.y1period = s.y1period and r.y1allow in (99, 101) where s.y1comp = 'ABC' and "
                                 "s.y1allow = 100 and s.y1year = ?"),
                  {historyYear}),
              0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y1number, y1period, y1amt, coalesce(y1rtgsamt, 0), coalesce(y1nstamt, 0) from qvytdallow "
                                                    "where y1comp = 'ABC' and y1allow = 100 and y1year = ?"),
                                     {historyYear});
    int lines = 0;
    while (q.next()) {
        ++lines;
        EXPECT_EQ(cents(q.value(2).toDouble()), cents(200)) << q.value(0).toString().toStdString() << " " << q.value(1).toInt();
        EXPECT_EQ(cents(q.value(3).toDouble()), 0) << q.value(0).toString().toStdString() << " " << q.value(1).toInt();
        EXPECT_EQ(cents(q.value(4).toDouble()), cents(200)) << q.value(0).toString().toStdString() << " " << q.value(1).toInt();
    }
    EXPECT_EQ(lines, 6);
    // Each employee's year totals of the US$ salary: its amount and its US$ part the sum of his
    // lines, no local part and no rounding in it.
    for (const CdlStaff& s : kCdlStaff) {
        const QString number = QString::fromLatin1(s.number);
        QSqlQuery t = dm().ibquorin.exec(QStringLiteral("select y7amt, coalesce(y7rtgsamt, 0), coalesce(y7nstamt, 0) from qvytdearn where "
                                                        "y7comp = 'ABC' and y7number = ? and y7year = ? and y7allow = 100"),
                                         {number, historyYear});
        ASSERT_TRUE(t.next()) << number.toStdString();
        EXPECT_EQ(cents(t.value(0).toDouble()), cents(2 * 200)) << number.toStdString();
        EXPECT_EQ(cents(t.value(1).toDouble()), 0) << number.toStdString();
        EXPECT_EQ(cents(t.value(2).toDouble()), cents(2 * 200)) << number.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Both, CdlBoth, ::testing::Values("E"));
INSTANTIATE_TEST_SUITE_P(Local, CdlLocal, ::testing::Values("N"));
INSTANTIATE_TEST_SUITE_P(Modes, CdlRun, ::testing::Values("N", "E"));
