// The Complete YTD Totals of a company of both currencies over what the pay run stored: a company
// made by the take-on run paying local currency only in period 1 (cross rate 25), both currencies
// in period 2 (cross rate 20, a US$ salary beside the local one) and US$ only in period 3;
// employees made through their own routine: one over 55, blind and disabled, with a car benefit
// and a savings withdrawal, medical aid by its scheme for himself and two dependants, and medical
// expenses saved through their routine (a local one in period 1, a US$ one in period 2); one with
// his salary alone. Three periods paid by pay generation and closed by the pay update, the fourth
// generated. Each line's buckets are the stored figures of its period: the local-only period's in
// "Just ZWG", the local ones of the period of both currencies in "Joint ZWG" and, at its rate,
// "Conv ZWG", the US$ ones and the US$-only period's in "Just US$"; the benefits, the non-taxable
// earnings and the dependants' medical aid on lines of their own; the pay point's and the
// company's rows the sums of the employees' lines; the spreadsheet's line the work rows' figures;
// run twice, the same file.
#include "common/startup.h"
#include "common/ytdvalues.h"
#include "input/mexp.h"
#include "reports/ytd/ytdtotalslayout.h"
#include "returns/zimra/zimraitf16.h"
#include "returns/zimra/zimraytdtotals.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <array>
#include <algorithm>
#include <cmath>
#include <map>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

using YtmBuckets = std::array<double, 4>;

const QString kYtmMoyo = QStringLiteral("    1"), kYtmBanda = QStringLiteral("   12");

double ytmRound(double v) { return std::round(v * 100) / 100; }

// A figure as the spreadsheet writes it: up to two decimals, no trailing zeros.
QString ytmCell(double v)
{
    QString s = QString::number(ytmRound(v), 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

class PayRunYtdTotalsMixed : public qvtest::PayRunCompany<> {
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
        const QString pay = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
        createEmployee(kYtmMoyo, ppt, QStringLiteral("Tendai"));
        setSalary(kYtmMoyo, 20000, 0, pay);
        // Over 55 on 31 December, blind and disabled, as Personal Details keeps them.
        exec(QStringLiteral("update qvdates set d3birth = '01/06/1960' where d3comp = 'ABC' and d3number = ?"), {kYtmMoyo});
        exec(QStringLiteral("update qvmaster set m1blind = 'Y', m1disabled = 'Y' where m1comp = 'ABC' and m1number = ?"), {kYtmMoyo});
        // Medical aid by its scheme for himself and two dependants, as Personal Details keeps it,
        // and the scheme's rates as the Medical Aid Schemes screen keeps them.
        exec(QStringLiteral("update qvmaster set m1paymedaid = 'Y', m1medaid = 'CIM', m1mscheme = 'G', m1self = 'Y', m1deps = 2, "
                            "m1medaidno = 'CIM1' where m1comp = 'ABC' and m1number = ?"),
             {kYtmMoyo});
        exec(QStringLiteral("update qvmscheme set m6self = 300, m6deps = 120, m6cself = 300, m6cdeps = 0 where m6comp = 'ABC' and m6medaid = 'CIM' "
                            "and m6scheme = 'G'"));
        addEarning(kYtmMoyo, 1, 10, 400, 0, QStringLiteral("N"));
        addEarning(kYtmMoyo, 2, 9, 200, 0, QStringLiteral("N"));
        createEmployee(kYtmBanda, ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kYtmBanda, 12000, 0, pay);
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        saveExpense(1, QStringLiteral("R1"), 250, QStringLiteral("ZWG"));
        payHistory(3, {QStringLiteral("20"), QStringLiteral("25")}, [this](int closed) {
            if (closed == 2) {
                // Period 3 in US$ only.
                setCurrencyMode(QStringLiteral("A"));
                setSalary(kYtmMoyo, 800, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                setSalary(kYtmBanda, 500, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                dm().ibquorin.commit();
                return;
            }
            if (closed != 1)
                return;
            setCurrencyMode(QStringLiteral("E"));
            setSalary(kYtmMoyo, 20000, 400, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            setSalary(kYtmBanda, 12000, 300, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            addEarning(kYtmMoyo, 2, 9, 200, 0, QStringLiteral("N"));
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
            saveExpense(2, QStringLiteral("U2"), 7, QStringLiteral("US$"));
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }
    void saveExpense(int period, const QString& refer, double amount, const QString& currency)
    {
        MedExpense e;
        e.number = kYtmMoyo;
        e.year = ctx().c2taxyear;
        e.period = period;
        e.date = QStringLiteral("15/0%1/2025").arg(period);
        e.refer = refer;
        e.amount = amount;
        e.medaid = QStringLiteral("CIM");
        e.currency = currency;
        ASSERT_EQ(saveMedicalExpense(e), QString()) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
    }
    zimra::YtdTotalsOptions options()
    {
        zimra::YtdTotalsOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.fromPeriod = 1;
        o.toPeriod = 3;
        o.companyMode = ctx().p7flag122;
        o.q1flag91 = ctx().q1flag91;
        o.q1flag93 = ctx().q1flag93;
        o.spreadsheet = true;
        o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC YTD Totals mixed.csv"));
        return o;
    }
    double rate() { return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = 2"), {historyYear}); }
    // Local figures of period 1 and period 2 and the US$ figures of periods 2 and 3 into the four
    // buckets.
    YtmBuckets buckets(double local1, double local2, double usd)
    {
        return {ytmRound(local1), ytmRound(local2), ytmRound(local2 / rate()), ytmRound(usd)};
    }
    // A work row's side: `allowance` the allowance side, else the deduction side.
    YtmBuckets row(const QString& number, int seq, bool allowance)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = ?")
                                             .arg(allowance ? QStringLiteral("y10a1amt, y10amt2, y10amt3, y10amt4")
                                                            : QStringLiteral("y10d1amt, y10amt5, y10amt6, y10amt7")),
                                         {number, seq});
        YtmBuckets b{};
        if (q.next())
            for (int i = 0; i < 4; ++i)
                b[size_t(i)] = q.value(i).toDouble();
        return b;
    }
    // The work row of a code, on either side.
    YtmBuckets codeRow(const QString& number, int code, bool allowance)
    {
        const QVariant seq = scalar(QStringLiteral("select min(y10seq) from qvytdtotals where y10comp = 'ABC' and y10number = ? and %1 = ?")
                                        .arg(allowance ? QStringLiteral("y10a1code") : QStringLiteral("y10d1code")),
                                    {number, code});
        return seq.isNull() ? YtmBuckets{} : row(number, seq.toInt(), allowance);
    }
    // The stored year-to-date figures of a period: earnings lines of the allowance types `types`,
    // or of deduction `code` (its amount, or its dependants' part).
    // `money` the lines' currency mark ("N" local, "Y" US$; empty: every line).
    double allowances(const QString& number, int period, const QString& types, const QString& money = QStringLiteral("N"))
    {
        QVariantList binds{number, historyYear, period};
        if (!money.isEmpty())
            binds << money;
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdallow y join qvallow a on a.a1comp = y.y1comp and a.a1allow = y.y1allow "
                                  "where y.y1comp = 'ABC' and y.y1number = ? and y.y1year = ? and y.y1period = ? and a.a1type in (%2)%3")
                       .arg(ytdAllowValue(QStringLiteral("y.")), types,
                            money.isEmpty() ? QString() : QStringLiteral(" and coalesce(y.y1money, 'N') = ?")),
                   binds);
    }
    double deduction(const QString& number, int period, int code, const char* field = "y2amt")
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2year = ? and y2period = ? "
                                  "and y2dedn = ?")
                       .arg(QLatin1String(field)),
                   {number, historyYear, period, code});
    }
    double tran(const QString& number, int period, const char* field)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(field)),
                   {number, historyYear, period});
    }
    static QByteArray fileText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// The buckets against the stored figures; the converted bucket within a cent, as the run converts
// each line on its own and the figures here are converted in one.
void ytmExpect(const YtmBuckets& got, const YtmBuckets& want, const char* what)
{
    for (int i = 0; i < 4; ++i) {
        const long long g = std::llround(got[size_t(i)] * 100), w = std::llround(want[size_t(i)] * 100);
        if (i == 2)
            EXPECT_LE(std::llabs(g - w), 1) << what << " bucket 3: " << got[2] << " against " << want[2];
        else
            EXPECT_EQ(g, w) << what << " bucket " << i + 1;
    }
}

// Benefits, non-taxable earnings, the dependants' medical aid and the medical expenses, each in
// the buckets of its own period; the gross of the history less its non-taxables, gross and
// benefits the sum of the two, the net the gross less the deductions; the credits of the three
// reasons; the period counts; the pay point's and the company's rows the sums of the employees'.
TEST_F(PayRunYtdTotalsMixed, BenefitsNonTaxablesDependantsAndMedicalExpensesInTheirBuckets)
{
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3}));
    auto periodLetter = [&](int p) {
        return scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                      {historyYear, p})
            .toString()
            .trimmed();
    };
    ASSERT_EQ(periodLetter(1) + periodLetter(2) + periodLetter(3), QStringLiteral("NEA"));
    ASSERT_EQ(std::llround(rate() * 100), 2000);
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, options());
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_NE(r.viewMode, QStringLiteral("A"));
    EXPECT_NE(r.viewMode, QStringLiteral("N"));
    const QString n = kYtmMoyo;
    // The benefits (line 101, code 408) and the car benefit's own line.
    const YtmBuckets benefits = buckets(allowances(n, 1, QStringLiteral("'B'")), allowances(n, 2, QStringLiteral("'B'")),
                                        allowances(n, 2, QStringLiteral("'B'"), QStringLiteral("Y")) + allowances(n, 3, QStringLiteral("'B'"), QString()));
    EXPECT_GT(benefits[0], 0);
    EXPECT_GT(benefits[3], 0) << "the US$-only period's benefit";
    ytmExpect(row(n, 101, true), benefits, "benefits");
    ytmExpect(codeRow(n, 10, true), benefits, "car benefit");
    // The non-taxable earnings (the savings withdrawal and the rounding) on their own line.
    const YtmBuckets nonTaxables = buckets(allowances(n, 1, QStringLiteral("'N'")), allowances(n, 2, QStringLiteral("'N'")),
                                           allowances(n, 3, QStringLiteral("'N'"), QString()));
    EXPECT_GT(nonTaxables[0], 200);
    ytmExpect(codeRow(n, 419, true), nonTaxables, "non-taxables");
    // The medical aid less the dependants' part, and the dependants' part on a line of its own.
    const double deps1 = deduction(n, 1, 93, "y2meddep"), deps2 = deduction(n, 2, 93, "y2meddep"), deps3 = deduction(n, 3, 93, "y2meddep");
    ASSERT_GT(deps1, 0) << "the pay update posted the dependants' part";
    ytmExpect(codeRow(n, 93, false), buckets(deduction(n, 1, 93) - deps1, deduction(n, 2, 93) - deps2, deduction(n, 3, 93) - deps3), "medical aid");
    ytmExpect(codeRow(n, 418, false), buckets(deps1, deps2, deps3), "dependants");
    // The medical aid's line keeps the dependants' part beside it.
    EXPECT_EQ(std::llround(num(QStringLiteral("select y10d2amt from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10d1code = 93"), {n}) * 100),
              std::llround((deps1 + deps2 + deps3) * 100));
    // The medical expenses (line 105, deduction side): the local one of the local-only period, the
    // US$ one of the period of both currencies.
    ytmExpect(row(n, 105, false), {250, 0, 0, 7}, "medical expenses");
    // The credits: three reasons, 75 each at the rate of the local-only period, 75 US$ each in the
    // periods with US$.
    ytmExpect(row(n, 105, true), {3 * 75 * 25, 0, 0, 2 * 3 * 75}, "credits");
    double gross1 = 0, gross2 = 0, usd2 = 0;
    for (const QString& e : {kYtmMoyo, kYtmBanda}) {
        SCOPED_TRACE(e.toStdString());
        // The gross (line 103): the history's gross of each period less its non-taxables.
        // A US$-only period keeps its gross in the history's gross.
        const YtmBuckets gross = buckets(tran(e, 1, "t1gross") - allowances(e, 1, QStringLiteral("'N'")),
                                         tran(e, 2, "t1gross") - allowances(e, 2, QStringLiteral("'N'")),
                                         tran(e, 2, "t1nstgross") + tran(e, 3, "t1gross") - allowances(e, 3, QStringLiteral("'N'"), QString()));
        EXPECT_GT(gross[3], 0);
        ytmExpect(row(e, 103, true), gross, "gross");
        gross1 += gross[0];
        gross2 += gross[1];
        usd2 += gross[3];
        // Gross and benefits (line 104), the net (103) and the net and benefits (104).
        const YtmBuckets ben = row(e, 101, true), dedns = row(e, 102, false), g = row(e, 103, true);
        YtmBuckets grossBen{}, net{}, netBen{};
        for (size_t i = 0; i < 4; ++i) {
            grossBen[i] = g[i] + ben[i];
            net[i] = g[i] - dedns[i];
            netBen[i] = net[i] + ben[i];
        }
        ytmExpect(row(e, 104, true), grossBen, "gross and benefits");
        ytmExpect(row(e, 103, false), net, "net");
        ytmExpect(row(e, 104, false), netBen, "net and benefits");
        // One local-only period and two with US$.
        EXPECT_EQ(field("qvmaster", "m1", e, "m1zperiods").toInt(), 1);
        EXPECT_EQ(field("qvmaster", "m1", e, "m1uperiods").toInt(), 2);
    }
    EXPECT_EQ(row(kYtmBanda, 101, true), YtmBuckets{}) << "no benefits, no line";
    // The company's rows (pay point "999") and the pay point's: the sums of the employees' lines,
    // allowances in QVALLP and deductions in QVDEDP.
    for (const QString& payPoint : {ppt, QStringLiteral("999")}) {
        SCOPED_TRACE(payPoint.toStdString());
        auto allp = [&](int code) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a3amt, a3amt2, a3amt3, a3amt4 from qvallp where a3comp = 'ABC' and a3ppt = ? and a3allow = ?"),
                                             {payPoint, code});
            YtmBuckets b{};
            if (q.next())
                for (int i = 0; i < 4; ++i)
                    b[size_t(i)] = q.value(i).toDouble();
            return b;
        };
        auto dedp = [&](int code) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d4amt, d4damt2, d4damt3, d4damt4 from qvdedp where d4comp = 'ABC' and d4ppt = ? and d4dedn = ?"),
                                             {payPoint, code});
            YtmBuckets b{};
            if (q.next())
                for (int i = 0; i < 4; ++i)
                    b[size_t(i)] = q.value(i).toDouble();
            return b;
        };
        const YtmBuckets companyGross = allp(410);
        EXPECT_EQ(std::llround(companyGross[0] * 100), std::llround(gross1 * 100));
        EXPECT_EQ(std::llround(companyGross[1] * 100), std::llround(gross2 * 100));
        EXPECT_EQ(std::llround(companyGross[3] * 100), std::llround(usd2 * 100));
        ytmExpect(allp(408), benefits, "company benefits");
        YtmBuckets nonTax{};
        for (const QString& e : {kYtmMoyo, kYtmBanda})
            for (size_t i = 0; i < 4; ++i)
                nonTax[i] += codeRow(e, 419, true)[i];
        ytmExpect(allp(419), nonTax, "company non-taxables");
        ytmExpect(dedp(418), buckets(deps1, deps2, deps3), "company dependants");
        YtmBuckets dedns{};
        for (const QString& e : {kYtmMoyo, kYtmBanda})
            for (size_t i = 0; i < 4; ++i)
                dedns[i] += row(e, 102, false)[i];
        ytmExpect(dedp(409), dedns, "company deductions");
    }
}

// The spreadsheet's line of each employee holds his work rows' figures cell for cell, after the
// two heading lines of the two-currency layout; run again, the same file.
TEST_F(PayRunYtdTotalsMixed, SpreadsheetLinesAreTheWorkRows)
{
    const zimra::YtdTotalsOptions o = options();
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    const QByteArray text = fileText(o.csvPath);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 5) << text.constData();
    EXPECT_EQ(lines[0].count(','), 51);
    const QByteArray g = "Just ZWG,Joint ZWG,Conv ZWG,Just US$,";
    EXPECT_EQ(lines[1], "--,--,--,--," + g + "Just US$," + g + g + g + g + g + "Just US$," + g + g + g + g + ",,,,,\r");
    for (const auto& [number, names] : {std::pair{kYtmMoyo, QStringLiteral("Moyo,Tendai")}, std::pair{kYtmBanda, QStringLiteral("Banda,Chipo")}}) {
        SCOPED_TRACE(number.toStdString());
        // The pay point as stored, without the blanks its table pads it with.
        QString payPoint = ppt;
        while (payPoint.endsWith(QLatin1Char(' ')))
            payPoint.chop(1);
        QStringList cells{number, payPoint, names};
        auto four = [&](const YtmBuckets& b) {
            for (const double v : b)
                cells << ytmCell(v);
        };
        four(codeRow(number, 0, true));
        cells << QString();
        four(row(number, 102, true));
        four(row(number, 101, true));
        four(row(number, 103, true));
        four(row(number, 104, true));
        four(codeRow(number, 100, false));
        cells << ytmCell(codeRow(number, 111, false)[3]);
        four(row(number, 102, false));
        four(row(number, 103, false));
        four(row(number, 104, false));
        four(row(number, 105, false));
        cells << ytmCell(row(number, 105, true)[0]) << ytmCell(row(number, 105, true)[3]) << QString() << QString() << QString() << QString();
        const QByteArray want = cells.join(QLatin1Char(',')).toLatin1() + '\r';
        bool found = false;
        for (const QByteArray& l : lines)
            if (l.startsWith(number.toLatin1() + ',')) {
                found = true;
                EXPECT_EQ(l, want);
            }
        EXPECT_TRUE(found) << text.constData();
    }
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, o).ok);
    EXPECT_EQ(fileText(o.csvPath), text);
}

// The printed layout of two currencies: each employee's period counts of each kind, his code
// lines with their four buckets as the work rows hold them, the pay point's staff counts.
TEST_F(PayRunYtdTotalsMixed, PrintedLayoutOfTwoCurrencies)
{
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, options()).ok);
    rep::YtdTotalsLayoutOptions l;
    l.comp = QStringLiteral("ABC");
    l.companyName = QStringLiteral("Acme Trading");
    l.viewYear = historyYear;
    l.periodMode = QStringLiteral("B");
    l.rangeCaption = QStringLiteral("Periods 1 to 3");
    l.semesterCaption = rep::ytdSemesterCaption(historyYear, false, 0);
    l.version = QStringLiteral("V1");
    l.runDate = QStringLiteral("14/12/2026");
    l.updates = QStringLiteral("3");
    const rep::Document doc = rep::buildYtdTotalsDocument(dm().ibquorin, l);
    ASSERT_FALSE(doc.pages.empty());
    QStringList page;
    for (size_t i = 0; i < doc.pages.size(); ++i)
        page << rep::pageLines(doc, int(i));
    const QString all = page.join(QLatin1Char('|'));
    EXPECT_TRUE(page.contains(QStringLiteral("Employee 1 Tendai Moyo Ppt %1 ZWG Periods 1 US$ Periods 2").arg(ppt.trimmed()))) << all.toStdString();
    const QLocale en(QLocale::English);
    const YtmBuckets salary = codeRow(kYtmMoyo, 0, true);
    QStringList amounts;
    for (const double v : salary)
        amounts << en.toString(v, 'f', 2);
    EXPECT_TRUE(all.contains(QStringLiteral("0 Salary ") + amounts.join(QLatin1Char(' ')))) << all.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Employees 2 Just ZWL 0 Paid Both Currencies 2"))) << all.toStdString();
    const rep::Document again = rep::buildYtdTotalsDocument(dm().ibquorin, l);
    QStringList twice;
    for (size_t i = 0; i < again.pages.size(); ++i)
        twice << rep::pageLines(again, int(i));
    EXPECT_EQ(qvtest::untimed(twice), qvtest::untimed(page));
}

} // namespace

namespace {

// Tax year 2024 with its first two periods paid in ZWL (period 1 in local currency only, period 2
// in both currencies) and the next two in ZWG (both currencies), each paid by pay generation and
// closed by the pay update: one employee over 55 and blind, one with his salary alone.
class PayRunYtdTotalsZwlBoth : public qvtest::PayRunCompany<> {
protected:
    int month = 0;
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlCompany2024(
            [this] {
                createEmployee(kYtmMoyo, ppt, QStringLiteral("Tendai"));
                // Over 55 on 31 December and blind, as Personal Details keeps them.
                exec(QStringLiteral("update qvdates set d3birth = '01/06/1960' where d3comp = 'ABC' and d3number = ?"), {kYtmMoyo});
                exec(QStringLiteral("update qvmaster set m1blind = 'Y' where m1comp = 'ABC' and m1number = ?"), {kYtmMoyo});
                createEmployee(kYtmBanda, ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Banda"));
            },
            [this](double factor) {
                ++month;
                if (month == 2)
                    setCurrencyMode(QStringLiteral("E"));
                const double usd = month == 1 ? 0 : 400;
                setSalary(kYtmMoyo, 20000 * factor, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                setSalary(kYtmBanda, 12000 * factor, usd / 2, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                dm().ibquorin.commit();
            },
            2, 2);
    }
};

// The run over a range of the year, by period range or by semester.
zimra::YtdTotalsOptions ytmZwlOptions(int from, int to, int semester = 0)
{
    zimra::YtdTotalsOptions o;
    o.comp = QStringLiteral("ABC");
    o.year = 2024;
    o.fromPeriod = from;
    o.toPeriod = to;
    o.semester = semester;
    o.semesterFilter = semester != 0;
    o.companyMode = ctx().p7flag122;
    o.q1flag91 = ctx().q1flag91;
    o.q1flag93 = ctx().q1flag93;
    return o;
}

// Each code line's buckets from the stored year-to-date lines of the range: a line of a period
// paid in ZWL restated in ZiG (cents of the amount over the fixed rate) unless it is a US$ line,
// the local-only period's lines in "Just ZWG", the local lines of a period of both currencies in
// "Joint ZWG" and, at its rate, "Conv ZWG", the US$ lines as they are in "Just US$".
TEST_F(PayRunYtdTotalsZwlBoth, ZwlPeriodsOfBothCurrenciesRestatedLineByLine)
{
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(zwlClosed, (std::vector<int>{1, 2}));
    for (const int semester : {0, 2}) {
        SCOPED_TRACE(semester);
        const zimra::YtdTotalsOptions o = semester ? ytmZwlOptions(1, 4, 2) : ytmZwlOptions(1, 4);
        const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        for (const QString& number : {kYtmMoyo, kYtmBanda}) {
            SCOPED_TRACE(number.toStdString());
            for (const bool allowance : {true, false}) {
                std::map<int, YtmBuckets> want;
                QSqlQuery q = dm().ibquorin.exec(
                    allowance ? QStringLiteral("select y1period, y1allow, y1amt, y1money, y1sem from qvytdallow where y1comp = 'ABC' and y1number = ? and "
                                               "y1year = 2024 and y1allow not in (99)")
                              : QStringLiteral("select y2period, y2dedn, y2amt, y2money, y2sem from qvytddedn where y2comp = 'ABC' and y2number = ? and "
                                               "y2year = 2024 and y2dedn not in (96, 99)"),
                    {number});
                while (q.next()) {
                    const int period = q.value(0).toInt();
                    if (semester && q.value(4).toString().trimmed() != QString::number(semester))
                        continue;
                    const bool usdLine = q.value(3).toString().trimmed() == QLatin1String("Y");
                    double amount = q.value(2).toDouble();
                    const bool zwl = std::find(zwlClosed.begin(), zwlClosed.end(), period) != zwlClosed.end();
                    if (zwl && !usdLine)
                        amount = ytmRound(amount / kZwlPerZwg);
                    YtmBuckets& b = want[q.value(1).toInt()];
                    if (usdLine)
                        b[3] += amount;
                    else if (period == 1)
                        b[0] += amount;
                    else {
                        b[1] += amount;
                        b[2] += ytmRound(amount / 25);
                    }
                }
                ASSERT_FALSE(want.empty());
                for (const auto& [code, b] : want) {
                    SCOPED_TRACE(code);
                    // The run's line of the code (its Non Taxables and rounding lines apart).
                    QSqlQuery w = dm().ibquorin.exec(QStringLiteral("select %1 from qvytdtotals where y10comp = 'ABC' and y10number = ? and %2 = ? "
                                                                    "and y10seq < 100")
                                                         .arg(allowance ? QStringLiteral("y10a1amt, y10amt2, y10amt3, y10amt4")
                                                                        : QStringLiteral("y10d1amt, y10amt5, y10amt6, y10amt7"),
                                                              allowance ? QStringLiteral("y10a1code") : QStringLiteral("y10d1code")),
                                                     {number, code});
                    YtmBuckets got{};
                    if (w.next())
                        for (int i = 0; i < 4; ++i)
                            got[size_t(i)] = w.value(i).toDouble();
                    ytmExpect(got, b, allowance ? "allowance" : "deduction");
                }
                if (allowance) {
                    // The US$ salary of each period with US$ (three, or period 4 alone), as paid.
                    const long long perPeriod = number == kYtmMoyo ? 40000 : 20000;
                    EXPECT_EQ(std::llround(want[100][3] * 100), perPeriod * (semester ? 1 : 3));
                }
            }
        }
    }
}

// The credits of 2024 by range and semester: over the whole year a ZWG-only period of semester 1
// gives 37,500 at the fixed ZiG rate and each period with US$ 75 US$; semester 1 alone 37,500 a
// period, semester 2 alone 75 US$ a period, part of the year otherwise 75 at each period's rate;
// each reason once (over 55 and blind: two).
TEST_F(PayRunYtdTotalsZwlBoth, CreditsOf2024ByRangeAndSemester)
{
    const double zigCredit = ytmRound(37500 / kZwlPerZwg);
    const struct {
        const char* what;
        int from, to, semester;
        YtmBuckets credits;
    } cases[] = {
        {"whole year", 1, 4, 0, {2 * zigCredit, 0, 0, 2 * 3 * 75}},
        {"semester 1", 1, 4, 1, {2 * 3 * 37500, 0, 0, 0}},
        {"semester 2", 1, 4, 2, {0, 0, 0, 2 * 75}},
        {"part of the year", 2, 4, 0, {2 * 3 * 75 * 25, 0, 0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, ytmZwlOptions(k.from, k.to, k.semester)).ok);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y10a1amt, y10amt2, y10amt3, y10amt4 from qvytdtotals where y10comp = 'ABC' and "
                                                        "y10number = ? and y10seq = 105"),
                                         {kYtmMoyo});
        YtmBuckets got{};
        if (q.next())
            for (int i = 0; i < 4; ++i)
                got[size_t(i)] = q.value(i).toDouble();
        ytmExpect(got, k.credits, "credits");
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = 105"), {kYtmBanda}), 0.0);
        // The company's credits are his.
        EXPECT_EQ(std::llround(num(QStringLiteral("select a3amt4 from qvallp where a3comp = 'ABC' and a3ppt = '999' and a3allow = 420")) * 100),
                  std::llround(k.credits[3] * 100));
    }
}

// Before 2024 the run gives each reason's credit once, 37,500 local and 75 US$, whatever the
// periods and their rates: a take-on company of tax year 2023 paying in local currency only or in
// US$ only, one period paid and closed by the runs, an employee blind and disabled keeps the
// credits of his two reasons in the company's currency.
class PayRunYtdTotals2023 : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2023);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(GetParam()));
        if (HasFatalFailure())
            return;
        createEmployee(kYtmMoyo, ppt, QStringLiteral("Tendai"));
        setSalary(kYtmMoyo, 500, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        // Blind and disabled, as Personal Details keeps them.
        exec(QStringLiteral("update qvmaster set m1blind = 'Y', m1disabled = 'Y' where m1comp = 'ABC' and m1number = ?"), {kYtmMoyo});
        historyYear = ctx().c2taxyear;
        closedPeriods = {ctx().c2period};
        payAndClosePeriod();
    }
};

TEST_P(PayRunYtdTotals2023, CreditsOnceBefore2024)
{
    ASSERT_EQ(historyYear, 2023);
    ASSERT_EQ(closedPeriods, (std::vector<int>{1}));
    zimra::YtdTotalsOptions o;
    o.comp = QStringLiteral("ABC");
    o.year = 2023;
    o.fromPeriod = o.toPeriod = 1;
    o.companyMode = ctx().p7flag122;
    o.q1flag91 = ctx().q1flag91;
    o.q1flag93 = ctx().q1flag93;
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    const bool usd = QByteArray(GetParam()) == "A";
    EXPECT_EQ(r.viewMode, QString::fromLatin1(GetParam()));
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select y10a1code, y10a1amt, y10amt2, y10amt3, y10amt4 from qvytdtotals where y10comp = 'ABC' and "
                                                    "y10number = ? and y10seq = 105"),
                                     {kYtmMoyo});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 420);
    ytmExpect({q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()}, {usd ? 2 * 75 : 2 * 37500, 0, 0, 0}, "credits");
    // The gross of his one period beside it, as the history stored it.
    QSqlQuery g = dm().ibquorin.exec(QStringLiteral("select y10a1amt from qvytdtotals where y10comp = 'ABC' and y10number = ? and y10seq = 103"), {kYtmMoyo});
    ASSERT_TRUE(g.next());
    EXPECT_EQ(std::llround(g.value(0).toDouble() * 100), 50000);
}

INSTANTIATE_TEST_SUITE_P(OneCurrency, PayRunYtdTotals2023, ::testing::Values("N", "A"));

// The ITF16 file of 2024's semester 1 of a take-on company paying in US$ only, built from the
// totals over its two periods paid and closed by the runs (the third generated): byte for byte the
// header of the run's choices, one TAX record an employee with his routine's names, ID, birth date
// and the semester's dates and the figures the pay update stored (the salaries, the non-taxable
// roundings, the US$ PAYE and NSSA of his year-to-date lines), and the trailer of their sums.
class PayRunItf16Records : public qvtest::PayRunCompany<> {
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
        createEmployee(kYtmMoyo, ppt, QStringLiteral("Mary, Ann"), QStringLiteral("F"), QString::fromUtf8("O\u2019Neil"));
        setSalary(kYtmMoyo, 1200, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(kYtmBanda, ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kYtmBanda, 700, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        payHistory(2);
    }
    double ytd(const QString& number, const QString& sql)
    {
        return num(sql, {number, historyYear});
    }
};

TEST_F(PayRunItf16Records, FileOfTheTotalsByteForByte)
{
    ASSERT_EQ(historyYear, 2024);
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
    zimra::YtdTotalsOptions t;
    t.comp = QStringLiteral("ABC");
    t.year = 2024;
    t.fromPeriod = 1;
    t.toPeriod = 2;
    t.companyMode = ctx().p7flag122;
    t.q1flag91 = ctx().q1flag91;
    t.q1flag93 = ctx().q1flag93;
    ASSERT_TRUE(zimra::runYtdTotals(dm().ibquorin, t).ok);
    zimra::Itf16Options o;
    o.comp = QStringLiteral("ABC");
    o.companyCode = QStringLiteral("ABC");
    o.companyName = QStringLiteral("Acme");
    o.year = 2024;
    o.semester = 1;
    o.twoSemesters = true;
    o.periodMode = QStringLiteral("A");
    o.tinAtChoice = o.tinOnScreen = QStringLiteral("2000123456");
    o.runDate = QDate(2024, 8, 2);
    o.currentPeriod = ctx().c2period;
    o.folder = qv::filesFolder();
    const zimra::Itf16Result r = zimra::runItf16(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    ASSERT_EQ(r.passes.size(), 1u);
    ASSERT_EQ(r.passes[0].records, 2);

    zimra::Itf16Header h;
    h.year = 2024;
    h.firstSemesterEnd = true;
    h.tinAtChoice = h.tinOnScreen = o.tinAtChoice;
    h.companyName = o.companyName;
    h.runDate = o.runDate;
    h.currentPeriod = o.currentPeriod;
    const zimra::Itf16Record header = zimra::itf16HeaderRecord(h);
    ASSERT_TRUE(header.ok()) << header.error.toStdString();
    QByteArray want = header.bytes;
    long long salaryUnits = 0, payeUnits = 0;
    int p6 = 0;
    for (const QString& number : {kYtmMoyo, kYtmBanda}) {
        zimra::Itf16Employee e;
        e.p6Number = ++p6;
        // The pay point as stored, without the blanks its table pads it with.
        e.ppt = ppt;
        while (e.ppt.endsWith(QLatin1Char(' ')))
            e.ppt.chop(1);
        e.number = number;
        e.surname = text("qvmaster", "m1", number, "m1name");
        e.firstNames = text("qvmaster", "m1", number, "m1first");
        // The ID as the form takes it, without its separators.
        e.idNumber = text("qvmaster", "m1", number, "m1idno").remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        e.birth = text("qvdates", "d3", number, "d3birth");
        // Employed before the year: the semester from 1 January to 5 April.
        e.start = QStringLiteral("01/01/2024");
        e.end = QStringLiteral("05/04/2024");
        const QString range = QStringLiteral(" where y%1comp = 'ABC' and y%1number = ? and y%1year = ? and y%1period between 1 and 2");
        e.amounts.salary = ytd(number, QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow") + range.arg(1) + QStringLiteral(" and y1allow = 0"));
        e.amounts.nontax = ytd(number, QStringLiteral("select coalesce(sum(y.y1amt), 0) from qvytdallow y join qvallow a on a.a1comp = y.y1comp and "
                                                      "a.a1allow = y.y1allow") +
                                           range.arg(1).replace(QStringLiteral(" y1"), QStringLiteral(" y.y1")) + QStringLiteral(" and a.a1type = 'N'"));
        e.amounts.paye = ytd(number, QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn") + range.arg(2) + QStringLiteral(" and y2dedn = 111"));
        e.amounts.nssa = ytd(number, QStringLiteral("select coalesce(sum(y2amt), 0) from qvytddedn") + range.arg(2) + QStringLiteral(" and y2dedn in (81, 91)"));
        EXPECT_GT(e.amounts.salary, 0);
        EXPECT_GT(e.amounts.paye, 0);
        EXPECT_GT(e.amounts.nssa, 0);
        const zimra::Itf16Record tax = zimra::itf16TaxRecord(e, 2024);
        ASSERT_TRUE(tax.ok()) << tax.error.toStdString();
        want += tax.bytes;
        salaryUnits += zimra::itf16Units(e.amounts.salary, 2024);
        payeUnits += zimra::itf16Units(e.amounts.paye, 2024);
    }
    want += zimra::itf16TrailerRecord(2, salaryUnits, payeUnits, 2024).bytes;
    QFile fds(r.passes[0].path);
    ASSERT_TRUE(fds.open(QIODevice::ReadOnly)) << r.passes[0].path.toStdString();
    const QByteArray got = fds.readAll();
    EXPECT_EQ(got, want);
    EXPECT_TRUE(got.contains("O\x92Neil")) << "the surname in the file's code page";
    EXPECT_TRUE(r.passes[0].path.endsWith(QStringLiteral("ITF16 ABC 2024 Sem 1 Acme Just US$.fds"))) << r.passes[0].path.toStdString();
    // One P6 row an employee of the semester's year code, with the record's figures.
    EXPECT_EQ(r.passes[0].yearCode, 20242);
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvp6 where p8comp = 'ABC' and p8year = 20242")), 2.0);
    EXPECT_EQ(scalar(QStringLiteral("select p8currency from qvp6 where p8comp = 'ABC' and p8number = ?"), {kYtmMoyo}).toString().trimmed(),
              QStringLiteral("US$"));
}

} // namespace
