// Allowances and Deductions By Period over the year-to-date lines the pay update stored: a company
// made by the take-on run paying the local currency only in period 1 (cross rate 25), both
// currencies in period 2 (cross rate 20, a US$ salary beside the local one), US$ only in period 3
// and the local currency as a share of US$ in period 4, each paid by pay generation and closed by
// the pay update, the fifth generated; employee "    1" with a Christmas bonus, a savings
// withdrawal (not taxable), a transport allowance and a canteen deduction, employee "    2" paid
// his local salary alone and absent once US$ came in. Each line's currency columns are its stored
// amount split by its period's currency (the local-only period's all "Just ZWG", the two-currency
// period's US$ part its stored US$ column and the rest "ZWG Both" with its conversion at the
// period's stored rate, the US$-only period's all US$); release and rate come from this company's
// total row of the period; the options choose the lines the stored rows say; the printed total is
// the sum of the stored lines; nothing stored changes. A 2024 company whose first periods were paid
// in ZWL shows them in ZiG, in the local currency alone and beside US$.
#include "common/formatting.h"
#include "common/startup.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/ytd/ytdallowenq.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"
#include "support/tablerows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;
using namespace qv::ytdenq;

namespace {

const QString kPyaMoyo = QStringLiteral("    1"), kPyaBanda = QStringLiteral("    2");

long long pyaCents(double v) { return std::llround(v * 100); }

// The deduction codes the pay rules count as standard deductions.
const std::set<int> kPyaStandard{81, 82, 84, 88, 90, 91, 92, 94, 115, 125, 126};

// What the run stored of one line: its amount, its US$ column and its period's currency letter,
// rate and release on this company's total row.
struct PyaStored {
    double amt = 0, usd = 0, rate = 0;
    QString mode, rel, type;
};

class PyaYtdRun : public qvtest::PayRunCompany<> {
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
        createEmployee(kPyaMoyo, ppt, QStringLiteral("Tendai"));
        setSalary(kPyaMoyo, 20000, 0, pay);
        addEarning(kPyaMoyo, 1, 4, 1000, 0, QStringLiteral("N"));
        addEarning(kPyaMoyo, 2, 9, 300, 0, QStringLiteral("N"));
        addDeduction(kPyaMoyo, 1, 6, 70, QStringLiteral("N"));
        createEmployee(kPyaBanda, ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kPyaBanda, 12000, 0, pay);
        dm().ibquorin.commit();
        payHistory(4, {QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("25")}, [this, pay](int closed) {
            if (closed == 1) {
                setCurrencyMode(QStringLiteral("E"));
                setSalary(kPyaMoyo, 20000, 400, pay);
                addEarning(kPyaMoyo, 1, 4, 1000, 0, QStringLiteral("N"));
                addEarning(kPyaMoyo, 3, 6, 50, 0, QStringLiteral("N"));
            } else if (closed == 2) {
                setCurrencyMode(QStringLiteral("A"));
                setSalary(kPyaMoyo, 800, 0, pay);
                // Absent from now on, as Personal Details keeps it: never paid in US$.
                exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {kPyaBanda});
            } else if (closed == 3) {
                setCurrencyMode(QStringLiteral("C"));
                setSalary(kPyaMoyo, 15000, 500, pay);
            }
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }

    YtdLines derived(const QString& number) const
    {
        loadYearTables(historyYear);
        YtdLines l = readYtdLines(QStringLiteral("ABC"), number, historyYear);
        deriveYtdLines(l);
        return l;
    }

    // The stored lines of the employee by (period, seq), allowances or deductions.
    std::map<std::pair<int, int>, PyaStored> stored(const QString& number, bool deductions) const
    {
        const QString sql = deductions
                                ? QStringLiteral("select y2period, y2seq, y2amt, y2ntsamt, c7usenostra, c7crossrate, c7rel, '' from qvytddedn "
                                                 "left join qvcotots on c7comp = y2comp and c7taxyear = y2year and c7period = y2period and c7ppt = '999' "
                                                 "where y2comp = 'ABC' and y2number = ? and y2year = ?")
                                : QStringLiteral("select y1period, y1seq, y1amt, y1nstamt, c7usenostra, c7crossrate, c7rel, a1type from qvytdallow "
                                                 "left join qvcotots on c7comp = y1comp and c7taxyear = y1year and c7period = y1period and c7ppt = '999' "
                                                 "left join qvallow on a1comp = y1comp and a1allow = y1allow "
                                                 "where y1comp = 'ABC' and y1number = ? and y1year = ?");
        std::map<std::pair<int, int>, PyaStored> out;
        QSqlQuery q = dm().ibquorin.exec(sql, {number, historyYear});
        while (q.next())
            out[{q.value(0).toInt(), q.value(1).toInt()}] = {q.value(2).toDouble(), q.value(3).toDouble(), q.value(5).toDouble(),
                                                             q.value(4).toString().trimmed(), q.value(6).toString().trimmed(),
                                                             q.value(7).toString().trimmed()};
        return out;
    }

    // The keys of the stored lines that `where` selects, in key order.
    QString storedKeys(bool deductions, const QString& where) const
    {
        const QString sql = deductions
                                ? QStringLiteral("select y2period, y2seq from qvytddedn join qvcotots on c7comp = y2comp and c7taxyear = y2year "
                                                 "and c7period = y2period and c7ppt = '999' where y2comp = 'ABC' and y2number = ? and y2year = ? and (%1) "
                                                 "order by y2period, y2seq")
                                : QStringLiteral("select y1period, y1seq from qvytdallow join qvcotots on c7comp = y1comp and c7taxyear = y1year "
                                                 "and c7period = y1period and c7ppt = '999' left join qvallow on a1comp = y1comp and a1allow = y1allow "
                                                 "where y1comp = 'ABC' and y1number = ? and y1year = ? and (%1) order by y1period, y1seq");
        QStringList k;
        QSqlQuery q = dm().ibquorin.exec(sql.arg(where), {kPyaMoyo, historyYear});
        while (q.next())
            k << QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return k.join(' ');
    }

    static QString keys(const std::vector<YtdLine>& lines)
    {
        QStringList k;
        for (const YtdLine& l : lines)
            k << QStringLiteral("%1/%2").arg(l.period).arg(l.seq);
        return k.join(' ');
    }

    static QStringList storedTables()
    {
        return qvtest::tableRows(QStringLiteral("qvytdallow"), false) + qvtest::tableRows(QStringLiteral("qvytddedn"), false)
               + qvtest::tableRows(QStringLiteral("qvcotots"), false);
    }

    static YtdHeadings pyaHeadings()
    {
        YtdHeadings h;
        h.companyName = QStringLiteral("Acme Trading");
        h.compheading = QStringLiteral("ABC Acme Trading");
        h.version = QStringLiteral("Version 1");
        h.prog = QStringLiteral("Quorin");
        h.empNumber = kPyaMoyo;
        h.empPpt = QStringLiteral("  1");
        h.empFirst = QStringLiteral("Tendai");
        h.empName = QStringLiteral("Moyo");
        h.allPeriods = true;
        h.from = QStringLiteral("All Periods ");
        return h;
    }
};

// Each line's columns against what the run stored for it: the amount split between "Just ZWG",
// "ZWG Both" and US$ by its period's currency, the conversion of "ZWG Both" at the period's rate.
TEST_F(PyaYtdRun, EachLineSplitsItsStoredAmountByItsPeriodsCurrency)
{
    const YtdLines l = derived(kPyaMoyo);
    std::set<QString> modes;
    for (bool deductions : {false, true}) {
        const auto rows = stored(kPyaMoyo, deductions);
        const std::vector<YtdLine>& lines = deductions ? l.dedns : l.allows;
        ASSERT_EQ(lines.size(), rows.size()) << (deductions ? "deductions" : "allowances");
        for (const YtdLine& x : lines) {
            SCOPED_TRACE(testing::Message() << (deductions ? "deduction " : "allowance ") << x.code << " period " << x.period << " seq " << x.seq);
            const auto it = rows.find({x.period, x.seq});
            ASSERT_NE(it, rows.end());
            const PyaStored& s = it->second;
            modes.insert(s.mode);
            EXPECT_EQ(pyaCents(x.amt), pyaCents(s.amt));
            EXPECT_EQ(x.moved, s.mode);
            if (deductions)
                EXPECT_EQ(x.stddedn, kPyaStandard.count(x.code) ? QStringLiteral("Y") : QStringLiteral("N"));
            else
                EXPECT_EQ(x.type, x.code == 0 ? QStringLiteral("T") : s.type);
            double just = 0, both = 0, usd = 0;
            if (s.mode == QLatin1String("N"))
                just = s.amt;
            else if (s.mode == QLatin1String("A"))
                usd = s.amt;
            else {
                usd = s.usd;
                both = s.amt - s.usd;
            }
            EXPECT_EQ(pyaCents(x.justzwg), pyaCents(just));
            EXPECT_EQ(pyaCents(x.zwgamt), pyaCents(both));
            EXPECT_EQ(pyaCents(x.nstamt), pyaCents(usd));
            EXPECT_EQ(pyaCents(x.zwgusd), s.rate > 0 ? std::llround(both / s.rate * 100) : 0) << "at the rate " << s.rate;
            EXPECT_TRUE(x.convShown);
        }
    }
    EXPECT_EQ(modes, (std::set<QString>{QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("C")}))
        << "a line of every kind of period";
}

// An employee who was never paid in US$ has all his lines in "Just ZWG", the period of both
// currencies too, whether a US$ employee was read before him or not; the US$ employee read after
// him still has his US$ periods.
TEST_F(PyaYtdRun, ALocalOnlyEmployeeIsTheSameBeforeAndAfterAUsdOne)
{
    const auto rows = stored(kPyaBanda, false);
    ASSERT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.second.mode == QLatin1String("E"); }))
        << "a line of the period of both currencies";
    const YtdLines alone = derived(kPyaBanda);
    (void)derived(kPyaMoyo);
    const YtdLines after = derived(kPyaBanda);
    for (const YtdLines* l : {&alone, &after}) {
        ASSERT_EQ(l->allows.size(), rows.size());
        for (const YtdLine& x : l->allows) {
            SCOPED_TRACE(testing::Message() << "period " << x.period << " seq " << x.seq);
            EXPECT_EQ(pyaCents(x.justzwg), pyaCents(rows.at({x.period, x.seq}).amt));
            EXPECT_EQ(pyaCents(x.zwgamt), 0);
            EXPECT_EQ(pyaCents(x.zwgusd), 0);
            EXPECT_EQ(pyaCents(x.nstamt), 0);
        }
    }
    const YtdLines moyo = derived(kPyaMoyo);
    const auto usd = stored(kPyaMoyo, false);
    for (const YtdLine& x : moyo.allows)
        if (x.moved == QLatin1String("E") && x.code == 0)
            EXPECT_EQ(pyaCents(x.zwgamt), pyaCents(usd.at({x.period, x.seq}).amt)) << "period " << x.period;
}

// Release and rate are this company's total row of the period, not its pay point's nor another
// company's.
TEST_F(PyaYtdRun, ReleaseAndRateAreThisCompanysTotalRow)
{
    // Two companies in one file: the other company's total rows at ten times the rates.
    copyToSecondCompany("QVCOTOTS", {QStringLiteral("C7CROSSRATE")}, 10);
    // By hand: the pay point's own rows of the periods marked apart from the company's total row,
    // which the run writes with the same release and rate.
    exec(QStringLiteral("update qvcotots set c7crossrate = 77, c7rel = 'PP' where c7comp = 'ABC' and c7ppt <> '999'"));
    dm().ibquorin.commit();
    const YtdLines l = derived(kPyaMoyo);
    const auto allows = stored(kPyaMoyo, false), dedns = stored(kPyaMoyo, true);
    int seen = 0;
    for (const auto* lines : {&l.allows, &l.dedns})
        for (const YtdLine& x : *lines) {
            const PyaStored& s = (lines == &l.allows ? allows : dedns).at({x.period, x.seq});
            ASSERT_FALSE(s.rel.isEmpty());
            EXPECT_TRUE(x.hasCotots) << x.period;
            EXPECT_EQ(x.rel, s.rel) << x.period;
            EXPECT_NE(x.rel, QStringLiteral("PP"));
            EXPECT_EQ(pyaCents(x.crossrate), pyaCents(s.rate)) << x.period;
            EXPECT_EQ(pyaCents(x.crossrate), x.period == 2 ? 2000 : 2500) << x.period;
            ++seen;
        }
    EXPECT_GT(seen, 10);
}

// The options choose the lines the stored rows say, in key order.
TEST_F(PyaYtdRun, OptionsChooseTheLinesOfTheStoredHistory)
{
    const YtdLines l = derived(kPyaMoyo);
    const QString all = QStringLiteral("1 = 1");
    const QString paye = QStringLiteral("y2dedn in (100, 111, 131, 132)");
    const QString standard = QStringLiteral("y2dedn in (81, 82, 84, 88, 90, 91, 92, 94, 115, 125, 126)");
    struct Case {
        const char* name;
        bool all;
        int period;
        const char* sem;
        bool xmas, paye, std, taxable;
        const char* currency;
        QString allows, dedns;   // the stored rows' conditions
    };
    const Case cases[] = {
        {"period 2 whatever the boxes", false, 2, "1", true, true, true, true, "Just ZWG", "y1period = 2", "y2period = 2"},
        {"all, taxable hides the non-taxable", true, 0, "All", false, false, false, true, "All", "a1type <> 'N'", all},
        {"all, not only taxable", true, 0, "All", false, false, false, false, "All", all, all},
        {"just US$", true, 0, "All", false, false, false, false, "Just US$", "c7usenostra = 'A'", "c7usenostra = 'A'"},
        {"just ZWG", true, 0, "All", false, false, false, false, "Just ZWG", "c7usenostra = 'N'", "c7usenostra = 'N'"},
        {"both currencies", true, 0, "All", false, false, false, true, "Both Currencies", "c7usenostra = 'E' and a1type <> 'N'", "c7usenostra = 'E'"},
        {"xmas by the code's type", true, 0, "All", true, false, false, true, "All", "a1type = 'X'", all},
        {"semester 1", true, 0, "1", false, false, false, false, "All", "y1sem = '1'", "y2sem = '1'"},
        {"semester 2", true, 0, "2", false, false, false, false, "All", "y1sem = '2'", "y2sem = '2'"},
        {"just PAYE", true, 0, "All", false, true, false, true, "All", "a1type <> 'N'", paye},
        {"just std dedns", true, 0, "All", false, false, true, true, "All", "a1type <> 'N'", standard},
    };
    for (const Case& k : cases) {
        YtdOptions o;
        o.allPeriods = k.all;
        o.period = k.period;
        o.semester = QString::fromLatin1(k.sem);
        o.xmas = k.xmas;
        o.justPaye = k.paye;
        o.justStdDedns = k.std;
        o.taxable = k.taxable;
        o.currency = QString::fromLatin1(k.currency);
        o.periodmode = QStringLiteral("E");
        EXPECT_EQ(keys(shownAllows(l, o)), storedKeys(false, k.allows)) << k.name;
        EXPECT_EQ(keys(shownDedns(l, o)), storedKeys(true, k.dedns)) << k.name;
    }
    // The cases choose something: the bonus lines, the US$ period's, PAYE and NSSA.
    EXPECT_EQ(storedKeys(false, QStringLiteral("a1type = 'X'")).count('/'), 2);
    EXPECT_FALSE(storedKeys(false, QStringLiteral("c7usenostra = 'A'")).isEmpty());
    EXPECT_FALSE(storedKeys(true, paye).isEmpty());
    EXPECT_FALSE(storedKeys(true, standard).isEmpty());
    EXPECT_NE(storedKeys(false, QStringLiteral("a1type <> 'N'")), storedKeys(false, all)) << "a non-taxable line";
}

// The printed total of the allowances is the sum of the lines shown and of the stored rows;
// printed twice, the same text.
TEST_F(PyaYtdRun, PrintedTotalIsTheSumOfTheStoredLines)
{
    const YtdLines l = derived(kPyaMoyo);
    YtdOptions o;
    o.allPeriods = true;
    o.taxable = false;
    const std::vector<YtdLine> a = shownAllows(l, o), d = shownDedns(l, o);
    ASSERT_EQ(a.size(), l.allows.size());
    const auto print = [&] {
        YtdReport r = buildYtdReport(a, d, pyaHeadings(), false);
        const rep::Document doc = rep::render(*r.allowLayout, true);
        QStringList text;
        for (const auto& page : doc.pages)
            for (const auto& item : page.items)
                text << item.text;
        return text;
    };
    const QStringList text = print();
    double lines = 0;
    for (const YtdLine& x : a)
        lines += x.amt;
    const double rows = num(QStringLiteral("select sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ?"),
                            {kPyaMoyo, historyYear});
    EXPECT_EQ(pyaCents(lines), pyaCents(rows));
    EXPECT_GT(rows, 40000);
    EXPECT_TRUE(text.contains(formatFloat(rows, QStringLiteral("##,###,###,##0.##")))) << text.join('|').toStdString();
    // Every period has a rate: no period is named as left out of the conversion.
    EXPECT_FALSE(text.join('|').contains(QStringLiteral("leaves out"))) << text.join('|').toStdString();
    EXPECT_EQ(qvtest::untimed(print()), qvtest::untimed(text)) << "printed twice";
}

TEST_F(PyaYtdRun, NothingStoredChangesOnAnyPath)
{
    const QStringList before = storedTables();
    ASSERT_FALSE(before.isEmpty());
    for (const QString& n : {kPyaMoyo, kPyaBanda, kPyaMoyo}) {
        YtdLines l = derived(n);
        YtdOptions o;
        for (bool all : {false, true})
            for (bool xmas : {false, true}) {
                o.allPeriods = all;
                o.xmas = xmas;
                buildYtdReport(shownAllows(l, o), shownDedns(l, o), pyaHeadings(), false);
            }
        derivePayeLines(l, 3);
    }
    rep::setReportViewer(nullptr);
    previewPayeYtdAllowances(kPyaMoyo, historyYear, 3, QStringLiteral("A"));
    EXPECT_EQ(storedTables(), before);
}

// The PAYE calculation's path: the non-taxable amount of a line of type "N", codes 0 and 100 (the
// US$ salary the update stored in the period of both currencies) typed "T", the periods up to the
// one asked.
TEST_F(PyaYtdRun, PayePathTypesTheNonTaxableAndTheSalaries)
{
    YtdLines l = derived(kPyaMoyo);
    derivePayeLines(l, 3);
    const auto rows = stored(kPyaMoyo, false);
    int salaries = 0, nontaxable = 0;
    for (const YtdLine& x : l.allows) {
        if (x.period > 3)
            continue;
        SCOPED_TRACE(testing::Message() << "code " << x.code << " period " << x.period);
        const PyaStored& s = rows.at({x.period, x.seq});
        if (x.code == 0 || x.code == 100) {
            EXPECT_EQ(x.type, QStringLiteral("T"));
            ++salaries;
        }
        if (s.type == QLatin1String("N") && x.code != 0 && x.code != 100) {
            EXPECT_EQ(x.type, QStringLiteral("N"));
            EXPECT_EQ(pyaCents(x.nontax), pyaCents(s.amt));
            ++nontaxable;
        } else {
            EXPECT_EQ(pyaCents(x.nontax), 0);
        }
    }
    EXPECT_GE(salaries, 4) << "codes 0 of periods 1 to 3 and the US$ salary of period 2";
    EXPECT_GE(nontaxable, 1) << "the savings withdrawal";
    const YtdLine* withdrawal = nullptr;
    for (const YtdLine& x : l.allows)
        if (x.code == 9)
            withdrawal = &x;
    ASSERT_NE(withdrawal, nullptr);
    EXPECT_EQ(pyaCents(withdrawal->nontax), 30000);
}

// A 2024 company whose first three periods were paid in ZWL and the fourth in ZWG: the ZWL lines
// shown in ZiG (the stored amount over 2498.7242, to the cent), the ZWG ones as stored; the PAYE
// path's preview of the semester or of the year.
class PyaYtdZwl : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlChangeover2024(
            [this] {
                createEmployee(kPyaMoyo, ppt, QStringLiteral("Tendai"));
                setSalary(kPyaMoyo, 0, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            },
            [this](double factor) {
                setSalary(kPyaMoyo, std::round(8000 * factor * 100) / 100, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2number = ?"), {kPyaMoyo});
                addEarning(kPyaMoyo, 1, 6, std::round(120 * factor * 100) / 100, 0, QStringLiteral("N"));
                dm().ibquorin.commit();
            });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }
};

TEST_F(PyaYtdZwl, ZwlLinesAreShownInZigAndZwgOnesAsStored)
{
    loadYearTables(2024);
    YtdLines l = readYtdLines(QStringLiteral("ABC"), kPyaMoyo, 2024);
    deriveYtdLines(l);
    std::set<int> zwl(zwlClosed.begin(), zwlClosed.end());
    int zwlLines = 0, zwgLines = 0;
    for (const YtdLine& x : l.allows) {
        SCOPED_TRACE(testing::Message() << "code " << x.code << " period " << x.period);
        const double amt = num(QStringLiteral("select y1amt from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = 2024 and y1period = ? "
                                              "and y1seq = ?"),
                               {kPyaMoyo, x.period, x.seq});
        const long long shown = zwl.count(x.period) ? std::llround(amt / kZwlPerZwg * 100) : pyaCents(amt);
        EXPECT_EQ(pyaCents(x.justzwg), shown);
        EXPECT_EQ(pyaCents(x.zwgamt), 0);
        EXPECT_EQ(pyaCents(x.nstamt), 0);
        ++(zwl.count(x.period) ? zwlLines : zwgLines);
        if (x.code == 0)
            EXPECT_EQ(pyaCents(x.justzwg), 800000) << "the month's salary in ZiG";
        if (x.code == 6)
            EXPECT_EQ(pyaCents(x.justzwg), 12000) << "the month's transport in ZiG";
    }
    EXPECT_GE(zwlLines, 6);
    EXPECT_GE(zwgLines, 2);
}

TEST_F(PyaYtdZwl, PayePreviewOfTheSemesterOrTheYear)
{
    std::vector<rep::Document> docs;
    rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    const int last = closedPeriods.back();
    ASSERT_EQ(last, 4);
    struct Case {
        const char* moneyletter;
        int from;
    } cases[] = {{"E", 4}, {"A", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.moneyletter);
        docs.clear();
        ASSERT_TRUE(previewPayeYtdAllowances(kPyaMoyo, 2024, last, QString::fromLatin1(k.moneyletter)));
        ASSERT_EQ(docs.size(), 1u);
        const QString text = rep::pageLines(docs[0], 0).join('\n');
        EXPECT_TRUE(text.contains(QStringLiteral("Periods %1 to %2").arg(k.from).arg(last))) << text.toStdString();
        EXPECT_EQ(ctx().fromperiod, k.from);
        EXPECT_EQ(ctx().toperiod, last);
        EXPECT_EQ(ctx().viewyear, 2024);
        EXPECT_EQ(ctx().viewperiod, last);
        EXPECT_EQ(dm().qvytdallowtbl.filter(), QStringLiteral("(y1year = 2024) and (y1period >=  %1) and (y1period <= %2)").arg(k.from).arg(last));
    }
    rep::setReportViewer({});
}

// A 2024 period paid in ZWL and in US$ (then one in ZWG and US$): the ZWL salary restated in ZiG
// as "ZWG Both", to the cent (an exact half cent going down), the US$ salary as stored.
class PyaYtdZwlBoth : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        zwlCompany2024([this] { createEmployee(kPyaMoyo, ppt, QStringLiteral("Tendai")); },
                       [this](double factor) {
                           if (factor != 1) {
                               setCurrencyMode(QStringLiteral("E"));
                               setSalary(kPyaMoyo, std::round(6000 * factor * 100) / 100, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                           } else {
                               setSalary(kPyaMoyo, 6000, 40, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
                           }
                           dm().ibquorin.commit();
                       },
                       1, 1);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
    }
};

TEST_F(PyaYtdZwlBoth, TheZwlSalaryBesideUsdIsRestatedInZig)
{
    loadYearTables(2024);
    YtdLines l = readYtdLines(QStringLiteral("ABC"), kPyaMoyo, 2024);
    deriveYtdLines(l);
    int salaries = 0;
    for (const YtdLine& x : l.allows) {
        if (x.period != zwlClosed.at(0))
            continue;
        SCOPED_TRACE(testing::Message() << "code " << x.code);
        EXPECT_EQ(x.moved, QStringLiteral("E"));
        if (x.code == 0) {
            EXPECT_EQ(pyaCents(x.zwgamt), std::llround(x.amt / kZwlPerZwg * 100 - 0.01));
            EXPECT_EQ(pyaCents(x.zwgamt), 600000);
            EXPECT_EQ(pyaCents(x.nstamt), 0);
            ++salaries;
        } else if (x.code == 100) {
            EXPECT_EQ(pyaCents(x.nstamt), 4000);
            EXPECT_EQ(pyaCents(x.zwgamt), 0);
            ++salaries;
        }
    }
    EXPECT_EQ(salaries, 2);
}

} // namespace
