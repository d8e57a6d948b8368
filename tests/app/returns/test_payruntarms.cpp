// The TaRMS PAYE return over what the pay run stored: a company made by the take-on run paying in
// local currency only, US$ only, both currencies, or local currency in period 1 and both from
// period 2; employees made through their own routine: one over 55 with a housing allowance and a
// car benefit every period and, in period 1, travel, a Christmas bonus and a savings withdrawal,
// US$ medical aid where the company pays US$ and medical expenses saved through their routine in
// both currencies; one with his salary alone; one who started in February 2025 (Non-FDS); one who
// joins in period 3. Two periods paid by pay generation and closed by the pay update, the third
// generated. Each of an employee's 24 pairs is worked out from his stored rows, each by the
// currency mode of its own period: the earnings categories add up to the history's gross, the
// benefits to its benefits; run twice, the same text.
#include "common/startup.h"
#include "common/ytdvalues.h"
#include "input/mexp.h"
#include "platform/spreadsheet.h"
#include "returns/zimra/zimratarms.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <array>
#include <gtest/gtest.h>
#include <map>

using namespace qv;

namespace {

constexpr int kTrmCategories = 24;
struct TrmPair {
    double usd = 0, zwg = 0;
};
using TrmLine = std::array<TrmPair, kTrmCategories + 1>;   // 1 .. 24

const QString kTrmMoyo = QStringLiteral("    1"), kTrmBanda = QStringLiteral("   12"), kTrmDube = QStringLiteral("    3"),
              kTrmNcube = QStringLiteral("    4");

// The take-on's earnings codes this company pays and the category each falls in by its type,
// regular mark and benefit type: housing allowance (T, regular) and the salary in 1, double time
// made irregular (O, not regular) in 3, the Christmas and production bonuses (X) in 4 and in 24,
// travel (T, not regular) in 6, the housing benefit (B, "H") in 9, the car benefit (B, "V") in
// 10, the cell phone benefit (B, no benefit type) in 12, the savings withdrawal and the rounding
// (N) in 13.
const std::map<int, int> kTrmCategoryOfCode = {{14, 1}, {2, 3}, {4, 4}, {5, 4}, {11, 6}, {15, 9}, {10, 10}, {86, 12}, {9, 13}, {99, 13}};
const QString kTrmBonusCodes = QStringLiteral("4, 5");

QString trmAmount(double v) { return QString::number(v, 'f', 2); }

class PayRunTarms : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString modes() const { return QString::fromLatin1(GetParam()); }
    bool usdOnly() const { return modes().startsWith(QLatin1Char('A')); }
    bool anyUsd() const { return modes().contains(QLatin1Char('A')) || modes().contains(QLatin1Char('E')); }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(modes().left(1));
        if (HasFatalFailure())
            return;
        const bool usd = usdOnly();
        const QString curr = usd ? QStringLiteral("Y") : QStringLiteral("N");
        const QString pay = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
        createEmployee(kTrmMoyo, ppt, QStringLiteral("Tendai, J."));
        setSalary(kTrmMoyo, usd ? 1000 : 20000, modes().startsWith(QLatin1Char('E')) ? 400 : 0, pay + QStringLiteral(", m1tinno = '2000111111'"));
        // Over 55 on 31 December, as Personal Details keeps the birth date.
        exec(QStringLiteral("update qvdates set d3birth = '05/03/1960' where d3comp = 'ABC' and d3number = ?"), {kTrmMoyo});
        addEarning(kTrmMoyo, 1, 14, usd ? 50 : 1000, 0, curr);
        addEarning(kTrmMoyo, 2, 10, usd ? 20 : 400, 0, curr);
        addEarning(kTrmMoyo, 3, 11, usd ? 30 : 600, 0, curr);
        addEarning(kTrmMoyo, 4, 4, usd ? 70 : 1500, 0, curr);
        addEarning(kTrmMoyo, 5, 9, usd ? 10 : 200, 0, curr);
        addEarning(kTrmMoyo, 6, 15, usd ? 15 : 300, 0, curr);
        addEarning(kTrmMoyo, 7, 86, usd ? 5 : 100, 0, curr);
        // Ten hours of double time: the line keeps its hours and no amount.
        addEarning(kTrmMoyo, 8, 2, 0, 10, curr);
        // The benefit types and regular marks as the Allowance Codes screen keeps them.
        exec(QStringLiteral("update qvallow set a1bentype = 'V' where a1comp = 'ABC' and a1allow = 10"));
        exec(QStringLiteral("update qvallow set a1bentype = 'H' where a1comp = 'ABC' and a1allow = 15"));
        exec(QStringLiteral("update qvallow set a1reg = 'N' where a1comp = 'ABC' and a1allow = 2"));
        if (anyUsd() && !modes().startsWith(QLatin1Char('N')))
            setUsdMedicalAid(kTrmMoyo, 12, 24);
        createEmployee(kTrmBanda, ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kTrmBanda, usd ? 600 : 12000, 0, pay + QStringLiteral(", m1tinno = '2000222222'"));
        createEmployee(kTrmDube, ppt, QStringLiteral("Ann"), QStringLiteral("F"), QStringLiteral("Dube"));
        setSalary(kTrmDube, usd ? 500 : 10000, 0, pay + QStringLiteral(", m1tinno = '2000333333'"));
        // Started on 1 February 2025, as Personal Details keeps the date: a Non-FDS employee.
        exec(QStringLiteral("update qvdates set d3start = '01/02/2025' where d3comp = 'ABC' and d3number = ?"), {kTrmDube});
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        saveExpense(1, QStringLiteral("R1"), 250, QStringLiteral("ZWG"));
        saveExpense(1, QStringLiteral("U1"), 7, QStringLiteral("US$"));
        payHistory(2, {QStringLiteral("20")}, [this](int closed) {
            if (closed == 1) {
                if (modes().size() > 1 && modes()[1] != modes()[0]) {
                    setCurrencyMode(modes().mid(1, 1));
                    setSalary(kTrmMoyo, 20000, 400, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                    setUsdMedicalAid(kTrmMoyo, 12, 24);
                }
                dm().ibquorin.commit();
                ASSERT_TRUE(a003startup());
                saveExpense(2, QStringLiteral("R2"), 50, QStringLiteral("ZWG"));
            }
            if (closed == 2) {
                // A production bonus in the generated period.
                addEarning(kTrmMoyo, 9, 5, usdOnly() ? 40 : 800, 0, usdOnly() ? QStringLiteral("Y") : QStringLiteral("N"));
                createEmployee(kTrmNcube, ppt, QStringLiteral("Sam"), QStringLiteral("M"), QStringLiteral("Ncube"));
                setSalary(kTrmNcube, usdOnly() ? 400 : 8000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1tinno = '2000444444'"));
            }
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }

    void saveExpense(int period, const QString& refer, double amount, const QString& currency)
    {
        MedExpense e;
        e.number = kTrmMoyo;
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

    zimra::TarmsOptions options()
    {
        Context& c = ctx();
        zimra::TarmsOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.fromPeriod = closedPeriods.front();
        o.toPeriod = closedPeriods.back();
        o.currentPeriod = c.c2period;
        o.paysMonthly = c.c2paid == QLatin1String("M");
        o.payGenerated = c.p7flag87 == QLatin1String("Y");
        o.companyMode = c.p7flag122;
        o.viewMode = c.p7flag122 == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("B");
        o.csvPath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC TaRMS.csv"));
        o.templatePath = QDir(qv::filesFolder()).filePath(QStringLiteral("paye_template_2.xlsx"));
        return o;
    }
    QByteArray tarms(const zimra::TarmsOptions& o)
    {
        QByteArray t;
        const zimra::TarmsResult r = zimra::tarmsText(dm().ibquorin, o, t);
        EXPECT_TRUE(r.ok) << r.failure.toStdString();
        return t;
    }
    // The period's mode as the return reads it: "A" US$ only, "Z" local only, "U" both.
    QString periodMode(int period)
    {
        const QString letter = scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? "
                                                     "and c7period = ?"),
                                      {historyYear, period})
                                   .toString()
                                   .trimmed();
        return letter == QLatin1String("A") ? QStringLiteral("A") : letter == QLatin1String("N") ? QStringLiteral("Z") : QStringLiteral("U");
    }
    double rateOf(int period)
    {
        return num(QStringLiteral("select c3crossrate from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period});
    }
    static void add(TrmPair& p, const QString& mode, double whole, double usd, double zwg)
    {
        if (mode == QLatin1String("A"))
            p.usd += whole;
        else if (mode == QLatin1String("Z"))
            p.zwg += whole;
        else {
            p.usd += usd;
            p.zwg += zwg;
        }
    }

    // The employee's pairs of the closed periods `from` to `to`, worked out from his stored rows:
    // the history's salaries, pension, NSSA, NEC and medical aid, his year-to-date earnings lines
    // by the category of their code (each local line in the local column of a period of both
    // currencies, the US$ ones in the US$ column), his medical expenses (a US$ one at the rate in
    // a local-only period, a local one at the rate in a US$-only period), the credit of his last
    // period and the year's bonus lines. `found` says whether he has a history row in the range.
    TrmLine expected(const QString& number, int from, int to, bool* found)
    {
        TrmLine a{};
        *found = false;
        int last = 0;
        QSqlQuery t = dm().ibquorin.exec(QStringLiteral("select t1period, t1netsal, t1nstsalary, t1pensione, t1pension2e, t1penue, t1nssae, "
                                                        "t1usdnssae, t1nece, t1usdnece, t1union, t1usdunion, t1zunionb, t1uunionb, t1medaide, "
                                                        "t1nstmedaide, t1shortdamt, t1shortudamt from qvtran where t1comp = 'ABC' and "
                                                        "t1number = ? and t1year = ? and t1period between ? and ? order by t1period"),
                                         {number, historyYear, from, to});
        while (t.next()) {
            *found = true;
            auto f = [&](int i) { return t.value(i).toDouble(); };
            last = t.value(0).toInt();
            const QString m = periodMode(last);
            add(a[1], m, f(1) - f(16), f(2) - f(17), f(1) - f(16));
            const double pension = f(3) + f(4);
            add(a[14], m, m == QLatin1String("A") ? pension + f(5) : pension, f(5), pension);
            add(a[15], m, f(6), f(7), f(6));
            add(a[17], m, m == QLatin1String("A") ? f(8) + f(13) + f(10) + f(11) : f(8) + f(12) + f(10), f(9) + f(13) + f(11), f(8) + f(12) + f(10));
            add(a[19], m, m == QLatin1String("A") ? f(14) + f(15) : f(14), f(15), f(14));
        }
        if (!*found)
            return a;
        QSqlQuery y = dm().ibquorin.exec(QStringLiteral("select y1period, y1allow, %1, y1money from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                        "and y1year = ? and y1period between ? and ? and y1allow > 0 and y1allow <> 100")
                                             .arg(ytdAllowValue()),
                                         {number, historyYear, from, to});
        while (y.next()) {
            const int code = y.value(1).toInt();
            const auto c = kTrmCategoryOfCode.find(code);
            if (c == kTrmCategoryOfCode.end()) {
                ADD_FAILURE() << "a line of code " << code << " this test does not place";
                continue;
            }
            const double amount = y.value(2).toDouble();
            const bool usdLine = y.value(3).toString().trimmed() == QLatin1String("Y");
            add(a[size_t(c->second)], periodMode(y.value(0).toInt()), amount, usdLine ? amount : 0, usdLine ? 0 : amount);
        }
        QSqlQuery b = dm().ibquorin.exec(QStringLiteral("select y1period, %1, y1money from qvytdallow where y1comp = 'ABC' and y1number = ? "
                                                        "and y1year = ? and y1allow in (%2)")
                                             .arg(ytdAllowValue(), kTrmBonusCodes),
                                         {number, historyYear});
        while (b.next()) {
            const bool usdLine = b.value(2).toString().trimmed() == QLatin1String("Y") || periodMode(b.value(0).toInt()) == QLatin1String("A");
            (usdLine ? a[24].usd : a[24].zwg) += b.value(1).toDouble();
        }
        QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select m5period, m5amt, m5curr from qvmedexp where m5comp = 'ABC' and m5number = ? and "
                                                        "m5year = ? and m5period between ? and ?"),
                                         {number, historyYear, from, to});
        while (m.next()) {
            const int p = m.value(0).toInt();
            const QString mode = periodMode(p);
            const bool usdRecord = m.value(2).toString().trimmed() == QLatin1String("N");
            const double amount = m.value(1).toDouble();
            if (mode == QLatin1String("Z"))
                a[20].zwg += usdRecord ? std::round(amount * rateOf(p) * 100) / 100 : amount;
            else if (mode == QLatin1String("A"))
                a[20].usd += usdRecord ? amount : std::round(amount / rateOf(p) * 100) / 100;
            else
                (usdRecord ? a[20].usd : a[20].zwg) += amount;
        }
        const QString born = text("qvdates", "d3", number, "d3birth");
        if (historyYear - born.right(4).toInt() > 55) {
            if (periodMode(last) == QLatin1String("Z"))
                a[23].zwg = 75 * rateOf(last);
            else
                a[23].usd = 75;
        }
        return a;
    }
    static QByteArray lineOf(const TrmLine& a)
    {
        QList<QByteArray> cells;
        for (int c = 1; c <= kTrmCategories; ++c)
            cells << trmAmount(a[size_t(c)].usd).toLatin1() << trmAmount(a[size_t(c)].zwg).toLatin1();
        return cells.join(',');
    }
    // The employee's line of the text: its 48 amounts after TIN, name and currency (and number
    // and pay point in the check version); empty when he has no line.
    static QByteArray amountsOf(const QByteArray& text, const QByteArray& tin, int lead = 3)
    {
        for (const QByteArray& l : text.split('\n'))
            if (l.startsWith(tin + ','))
                return l.trimmed().split(',').mid(lead).join(',');
        return {};
    }
    // The history's gross and benefits of the range in each column: a US$-only period's in the US$
    // column, a local-only one's in the local column, a period of both currencies' local gross
    // and its US$ gross each in its own.
    TrmPair stored(const QString& number, const char* local, const char* usd)
    {
        TrmPair p;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1period, %1, %2 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                        "and t1period between ? and ?")
                                             .arg(QLatin1String(local), QLatin1String(usd)),
                                         {number, historyYear, closedPeriods.front(), closedPeriods.back()});
        while (q.next())
            add(p, periodMode(q.value(0).toInt()), q.value(1).toDouble(), q.value(2).toDouble(), q.value(1).toDouble());
        return p;
    }
};

// Each employee's line: his TIN, his name as the return writes it, the company's currency text and
// the 24 pairs of his stored rows by the mode of their own periods; the earnings categories add up
// to the history's gross and the benefit categories to its benefits in each column. The FDS
// return leaves out the employee who started in February 2025 and the one without a history row
// in the range; run twice, the same text; a second company's history row of the same number
// changes nothing.
TEST_P(PayRunTarms, EachPairIsTheStoredFiguresByItsPeriodsMode)
{
    ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
    const zimra::TarmsOptions o = options();
    const QByteArray t = tarms(o);
    const QList<QByteArray> lines = t.split('\n');
    ASSERT_EQ(lines.size(), 4) << t.constData();   // headings, Moyo, Banda, the empty end
    EXPECT_EQ(lines[0] + '\n', zimra::tarmsHeadingLine(false, false));
    // The currency: the company's one, or for a company of both that of the line's amounts.
    const auto currency = [&](const QString& number) -> QByteArray {
        if (o.companyMode == QLatin1String("A"))
            return "USD";
        if (o.companyMode == QLatin1String("N"))
            return "ZWG";
        bool found = false, usd = false, zwg = false;
        for (const TrmPair& p : expected(number, 1, 2, &found)) {
            usd = usd || cents(p.usd) != 0;
            zwg = zwg || cents(p.zwg) != 0;
        }
        return usd == zwg ? "USD/ZWG" : usd ? "USD" : "ZWG";
    };
    EXPECT_TRUE(lines[1].startsWith("2000111111,Tendai  J Moyo," + currency(kTrmMoyo) + ',')) << lines[1].constData();
    EXPECT_TRUE(lines[2].startsWith("2000222222,Chipo Banda," + currency(kTrmBanda) + ',')) << lines[2].constData();
    for (const auto& [number, tin] : {std::pair{kTrmMoyo, QByteArray("2000111111")}, std::pair{kTrmBanda, QByteArray("2000222222")}}) {
        SCOPED_TRACE(number.toStdString());
        bool found = false;
        const TrmLine a = expected(number, 1, 2, &found);
        ASSERT_TRUE(found);
        EXPECT_EQ(amountsOf(t, tin), lineOf(a));
        // The earnings categories are the history's gross, the benefit ones its benefits.
        const TrmPair gross = stored(number, "t1gross", "t1nstgross"), benefits = stored(number, "t1ben", "t1nstben");
        TrmPair earnings, ben;
        for (const int c : {1, 2, 3, 4, 5, 6, 7, 8, 13}) {
            earnings.usd += a[size_t(c)].usd;
            earnings.zwg += a[size_t(c)].zwg;
        }
        for (const int c : {9, 10, 11, 12}) {
            ben.usd += a[size_t(c)].usd;
            ben.zwg += a[size_t(c)].zwg;
        }
        EXPECT_EQ(cents(earnings.usd), cents(gross.usd));
        EXPECT_EQ(cents(earnings.zwg), cents(gross.zwg));
        // A US$-only period's history keeps its US$ benefits in neither benefits field (pay
        // generation counts a US$ benefit line among the US$ benefits, which the pay update posts
        // only for a company of both currencies): its benefits are checked by their lines alone.
        if (!usdOnly()) {
            EXPECT_EQ(cents(ben.usd), cents(benefits.usd));
            EXPECT_EQ(cents(ben.zwg), cents(benefits.zwg));
        }
    }
    // Moyo's figures are not empty: each kind of line the fixture pays reached its category.
    bool found = false;
    const TrmLine moyo = expected(kTrmMoyo, 1, 2, &found);
    for (const int c : {1, 3, 4, 6, 9, 10, 12, 13, 15, 20, 23, 24})
        EXPECT_GT(moyo[size_t(c)].usd + moyo[size_t(c)].zwg, 0) << "category " << c;
    if (anyUsd())
        EXPECT_GT(moyo[19].usd, 0) << "the US$ medical aid";
    EXPECT_EQ(tarms(o), t);
    // Two companies in one file: the take-on run makes one, so the other company's history row of
    // Moyo's number is written here.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1nssae) values ('XYZ', ?, ?, 2, 99999, 999)"),
         {kTrmMoyo, historyYear});
    EXPECT_EQ(tarms(o), t);
}

// With IDs the ID column follows the TIN; the check version carries number and pay point, and its
// amounts stay the same; the Non-FDS return lists only the employee who started in February 2025.
TEST_P(PayRunTarms, IdsCheckVersionAndTheNonFdsReturn)
{
    zimra::TarmsOptions o = options();
    const QByteArray plain = tarms(o);
    const QByteArray moyo = amountsOf(plain, "2000111111");
    ASSERT_FALSE(moyo.isEmpty()) << plain.constData();
    o.withIds = true;
    const QByteArray ids = tarms(o);
    EXPECT_EQ(ids.split('\n').value(0) + '\n', zimra::tarmsHeadingLine(true, false));
    const QByteArray idno = text("qvmaster", "m1", kTrmMoyo, "m1idno").toLatin1();
    ASSERT_FALSE(idno.isEmpty());
    EXPECT_TRUE(ids.contains("\n2000111111," + idno + ",Tendai  J Moyo,")) << ids.constData();
    EXPECT_EQ(amountsOf(ids, "2000111111", 4), moyo);
    o.withIds = false;
    o.checkVersion = true;
    const QByteArray check = tarms(o);
    // The number as stored, the pay point without its blanks.
    EXPECT_TRUE(check.contains(",    1," + ppt.trimmed().toLatin1() + ',')) << check.constData();
    EXPECT_EQ(amountsOf(check, "2000111111", 5), moyo);
    o.checkVersion = false;
    o.fds = false;
    const QList<QByteArray> nonFds = tarms(o).split('\n');
    ASSERT_EQ(nonFds.size(), 3) << tarms(o).constData();
    EXPECT_TRUE(nonFds[1].startsWith("2000333333,Ann Dube,")) << nonFds[1].constData();
    bool found = false;
    EXPECT_EQ(amountsOf(tarms(o), "2000333333"), lineOf(expected(kTrmDube, 1, 2, &found)));
    EXPECT_TRUE(found);
}

// Over part of the year (period 2 alone) each pair is that period's; over a range of no closed
// period (the generated one, read from the history of a company that does not pay monthly) no one
// has a line.
TEST_P(PayRunTarms, RangesOfOnePeriodAndOfNone)
{
    zimra::TarmsOptions o = options();
    o.fromPeriod = o.toPeriod = 2;
    const QByteArray t = tarms(o);
    for (const auto& [number, tin] : {std::pair{kTrmMoyo, QByteArray("2000111111")}, std::pair{kTrmBanda, QByteArray("2000222222")}}) {
        bool found = false;
        EXPECT_EQ(amountsOf(t, tin), lineOf(expected(number, 2, 2, &found))) << number.toStdString();
        EXPECT_TRUE(found);
    }
    o.fromPeriod = o.toPeriod = openPeriod;
    o.paysMonthly = false;
    EXPECT_EQ(tarms(o).split('\n').size(), 2) << tarms(o).constData();
}

// The month being paid (the range is the generated period of a monthly company): each employee
// with a month-to-date record, the joiner among them, from that record and, once pay is
// generated, from the current earnings; before pay generation the earnings come from the
// year-to-date lines of the range, which the open period has none of.
TEST_P(PayRunTarms, MonthBeingPaidFromTheMonthToDateAndCurrentEarnings)
{
    zimra::TarmsOptions o = options();
    ASSERT_TRUE(o.payGenerated);
    o.fromPeriod = o.toPeriod = openPeriod;
    // Two companies in one file: the take-on run makes one, so the other company's month-to-date
    // record and current earnings of Moyo's number are written here.
    exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3netsal, m3nssae) values ('XYZ', ?, 55555, 555)"), {kTrmMoyo});
    // The other company's current earnings line, beside its month-to-date record.
    exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2rtgsamt) values ('XYZ', ?, 1, 14, 777, 777)"), {kTrmMoyo});
    const QString m = periodMode(openPeriod);
    for (const bool generated : {true, false}) {
        SCOPED_TRACE(generated ? "generated" : "not generated");
        o.payGenerated = generated;
        const QByteArray t = tarms(o);
        ASSERT_EQ(t.split('\n').size(), 5) << t.constData();   // headings, Moyo, Banda, Ncube, the end
        for (const auto& [number, tin] : {std::pair{kTrmMoyo, QByteArray("2000111111")}, std::pair{kTrmBanda, QByteArray("2000222222")},
                                          std::pair{kTrmNcube, QByteArray("2000444444")}}) {
            SCOPED_TRACE(number.toStdString());
            TrmLine a{};
            auto f = [&](const char* name) { return money("qvmtd", "m3", number, name); };
            add(a[1], m, f("m3netsal") - f("m3shortdamt"), f("m3nstsal") - f("m3shortudamt"), f("m3netsal") - f("m3shortdamt"));
            const double pension = f("m3pensione") + money("qvmoney", "m2", number, "m2gratuity");
            add(a[14], m, m == QLatin1String("A") ? pension + f("m3penue") : pension, f("m3penue"), pension);
            add(a[15], m, f("m3nssae"), f("m3usdnssae"), f("m3nssae"));
            add(a[19], m, m == QLatin1String("A") ? f("m3medaide") + f("m3nstmedaide") : f("m3medaide"), f("m3nstmedaide"), f("m3medaide"));
            add(a[13], m, f("m3roundall"), f("m3uroundall"), f("m3roundall"));
            if (generated) {
                QSqlQuery e = dm().ibquorin.exec(QStringLiteral("select e2allow, e2amt, e2ntsamt, e2rtgsamt from qvearn where e2comp = 'ABC' and e2number = ?"),
                                                 {number});
                while (e.next()) {
                    const auto c = kTrmCategoryOfCode.find(e.value(0).toInt());
                    ASSERT_NE(c, kTrmCategoryOfCode.end()) << "code " << e.value(0).toInt();
                    add(a[size_t(c->second)], m, e.value(1).toDouble(), e.value(2).toDouble(), e.value(3).toDouble());
                    // The current bonus joins the year's in category 24 (the year-to-date lines
                    // have none of the open period).
                    if (c->second == 4)
                        add(a[24], m, e.value(1).toDouble(), e.value(2).toDouble(), e.value(3).toDouble());
                }
            }
            // The year's bonus lines (period 1's) and the credit, by the open period's mode.
            bool found = false;
            const TrmLine history = expected(number, 1, 2, &found);
            a[24].usd += history[24].usd;
            a[24].zwg += history[24].zwg;
            if (number == kTrmMoyo)
                (m == QLatin1String("Z") ? a[23].zwg : a[23].usd) = m == QLatin1String("Z") ? 75 * rateOf(openPeriod) : 75;
            EXPECT_EQ(amountsOf(t, tin), lineOf(a));
        }
        EXPECT_GT(money("qvmtd", "m3", kTrmNcube, "m3netsal"), 0);
    }
}

// The workbook made from the text carries ZIMRA's template headings where the template is
// installed, else the text's own; the text goes once the workbook is made.
TEST_P(PayRunTarms, WorkbookOfTheTextWithAndWithoutItsTemplate)
{
    const zimra::TarmsOptions o = options();
    const QList<QByteArray> moyo = (QByteArray("2000111111,x,x,") + amountsOf(tarms(o), "2000111111")).split(',');
    ASSERT_EQ(moyo.size(), 51);
    for (const char* what : {"no template", "unreadable template", "template"}) {
        SCOPED_TRACE(what);
        QFile::remove(o.templatePath);
        if (QByteArray(what) == "template") {
            Workbook templ;
            templ.sheets.emplace_back();
            templ.sheets[0].name = QStringLiteral("Sheet1");
            templ.sheets[0].setCell(1, 1, QStringLiteral("TIN"));
            templ.sheets[0].setCell(1, 2, QString::fromUtf8("Employee\u2019s Name"));
            QString error;
            ASSERT_TRUE(writeXlsx(o.templatePath, templ, &error)) << error.toStdString();
        } else if (QByteArray(what) == "unreadable template") {
            QFile f(o.templatePath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a workbook");
        }
        const zimra::TarmsResult r = zimra::runTarms(dm().ibquorin, o);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.lines, 2);
        EXPECT_FALSE(QFile::exists(o.csvPath));
        Workbook book;
        QString error;
        ASSERT_TRUE(readXlsx(r.workbook, book, &error)) << error.toStdString();
        const Worksheet& s = book.sheets.at(0);
        EXPECT_EQ(cellText(s.cell(1, 2)), QByteArray(what) == "template" ? QString::fromUtf8("Employee\u2019s Name") : QStringLiteral("Employee Name"));
        EXPECT_EQ(cellText(s.cell(1, 4)), QStringLiteral("Current Salary, wages, fees, Commissions etc (regular earnings)"));
        EXPECT_EQ(s.rowCount(), 3);
        EXPECT_EQ(cellText(s.cell(2, 1)), QStringLiteral("2000111111"));
        EXPECT_EQ(cellText(s.cell(2, 2)), QStringLiteral("Tendai  J Moyo"));
        for (const int col : {4, 5, 17, 50, 51})
            EXPECT_EQ(cents(s.cell(2, col).toDouble()), cents(moyo[col - 1].toDouble())) << "column " << col;
    }
}

// The Original TaRMS Export stores each listed employee's pairs in his pay-master row (the regular
// earnings' two parts together in p5amt1 and p5amt2) and marks it, clears the marks of this
// company's other rows, and lists the stored records; the other company's row stands.
TEST_P(PayRunTarms, OriginalExportStoresThePairsOfTheReturn)
{
    zimra::TarmsOptions o = options();
    o.withIds = true;
    const QList<QByteArray> pairs = amountsOf(tarms(o), "2000111111", 4).split(',');
    ASSERT_EQ(pairs.size(), 48);
    // Two companies in one file: the take-on run makes one, so the other company's pay-master row
    // of Moyo's number is written here.
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5amt1, p5fmedaid) values ('XYZ', ?, ?, 7, 'Y')"), {ppt, kTrmMoyo});
    // A mark of an earlier export on Dube's row (the export marks only those it lists).
    exec(QStringLiteral("update qvpmaster set p5fmedaid = 'Y' where p5comp = 'ABC' and p5number = ?"), {kTrmDube});
    dm().ibquorin.commit();
    const zimra::TarmsResult r = zimra::runOriginalTarms(dm().ibquorin, o);
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    EXPECT_EQ(r.lines, 2);
    auto pair = [&](int category, bool zwg) { return pairs[(category - 1) * 2 + (zwg ? 1 : 0)].toDouble(); };
    const std::pair<const char*, double> fields[] = {
        {"p5amt1", pair(1, false) + pair(1, true)}, {"p5amt2", pair(1, false) + pair(1, true)},
        {"p5amt5", pair(4, false)}, {"p5amt6", pair(4, true)}, {"p5amt9", pair(6, false)}, {"p5amt10", pair(6, true)},
        {"p5amt21", pair(12, false)}, {"p5amt22", pair(12, true)}, {"p5amt23", pair(13, false)}, {"p5amt24", pair(13, true)},
        {"p5amt27", pair(15, false)}, {"p5amt28", pair(15, true)}, {"p5amt33", pair(19, false)}, {"p5amt34", pair(19, true)},
        {"p5amt35", pair(20, false)}, {"p6btotal1", pair(20, true)}, {"p5amt37", pair(23, false)}, {"p5amt38", pair(23, true)},
        {"p5amt39", pair(24, false)}, {"p5amt40", pair(24, true)}};
    for (const auto& [name, amount] : fields)
        EXPECT_EQ(cents(money("qvpmaster", "p5", kTrmMoyo, name)), cents(amount)) << name;
    EXPECT_EQ(text("qvpmaster", "p5", kTrmMoyo, "p5fmedaid"), QStringLiteral("Y"));
    EXPECT_EQ(text("qvpmaster", "p5", kTrmMoyo, "p5fullname"), QStringLiteral("Tendai  J Moyo"));
    EXPECT_EQ(text("qvpmaster", "p5", kTrmBanda, "p5fmedaid"), QStringLiteral("Y"));
    EXPECT_EQ(text("qvpmaster", "p5", kTrmDube, "p5fmedaid"), QStringLiteral("N"));
    EXPECT_EQ(scalar(QStringLiteral("select p5fmedaid from qvpmaster where p5comp = 'XYZ'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(num(QStringLiteral("select p5amt1 from qvpmaster where p5comp = 'XYZ'")), 7.0);
    QFile f(o.csvPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "\"Toskane\",\"Tarms export\",\"Acme Trading\"\r");
    QByteArray listed = "\"" + ppt.trimmed().toLatin1() + "\",\"    1\",\"2000111111\",\"" + text("qvmaster", "m1", kTrmMoyo, "m1idno").toLatin1() +
                        "\",\"Tendai  J Moyo\",\"";
    EXPECT_TRUE(lines[2].startsWith(listed)) << lines[2].constData();
    EXPECT_TRUE(lines[2].contains("\"" + trmAmount(pair(1, false) + pair(1, true)).toLatin1() + "\"")) << lines[2].constData();
}

// A first name the file cannot carry stops the Original export whole: the pay-master rows keep
// what they held and no file is written.
TEST_P(PayRunTarms, OriginalExportFailureKeepsNothing)
{
    // Figures of an earlier export on Banda's row.
    exec(QStringLiteral("update qvpmaster set p5amt1 = 999, p5fmedaid = 'Y' where p5comp = 'ABC' and p5number = ?"), {kTrmBanda});
    // His first name as Personal Details keeps it, with a letter outside the file's code page.
    exec(QStringLiteral("update qvmaster set m1first = ? where m1comp = 'ABC' and m1number = ?"), {QString::fromUtf8("Ch\u0113po"), kTrmBanda});
    dm().ibquorin.commit();
    const zimra::TarmsOptions o = options();
    const zimra::TarmsResult r = zimra::runOriginalTarms(dm().ibquorin, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QStringLiteral("Employee    12"))) << r.failure.toStdString();
    EXPECT_EQ(num(QStringLiteral("select p5amt1 from qvpmaster where p5comp = 'ABC' and p5number = ?"), {kTrmBanda}), 999.0);
    EXPECT_EQ(text("qvpmaster", "p5", kTrmBanda, "p5fmedaid"), QStringLiteral("Y"));
    EXPECT_EQ(text("qvpmaster", "p5", kTrmMoyo, "p5fmedaid"), QStringLiteral("N"));
    EXPECT_EQ(cents(money("qvpmaster", "p5", kTrmMoyo, "p5amt1")), 0);
    EXPECT_FALSE(QFile::exists(o.csvPath));
}

INSTANTIATE_TEST_SUITE_P(Modes, PayRunTarms, ::testing::Values("NN", "AA", "EE", "NE"));

} // namespace
