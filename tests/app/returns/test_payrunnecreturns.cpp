// The NEC returns over what the pay run stored: a company made by the take-on run paying both
// currencies, its own council and a second one saved as the Councils screen saves it, three grades
// on the grade list, the dues typed on each employee's money record as Monetary Details keeps them
// (the council levy and union not worked out by the run), employees through their own routine,
// two periods paid by pay generation and closed by the pay update and a third generated.
//
// The returns by grade of the current period (engineering, transport, mining) read the generated
// period's month-to-date records: the current employees without absentees, a grade the list lacks
// on a line of its own, dues taken back alone never counted, US$-only dues counted for mining; the
// clothing return reads the range's history of every employee of the company's council, each
// counted once per grade; the commercial return splits the range's history at 455 a month. Each
// line is the stored figures of its employees, each total the sum of the lines; a second company's
// rows never among them; more than 100 grades, or a write refused, leave the last run's rows.
#include "codes/councilsave.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "returns/nec/neccommercial.h"
#include "returns/nec/necgrades.h"
#include "returns/nec/necopeners.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QLocale>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::nec;

namespace {

// An employee of the returns: number, grade, on the second council, sex, salary, the dues typed
// for the first period and from the second (employee, company), union dues, US$ dues (employee,
// company), away from work once the last period was generated, left the year before.
struct Rt2NecStaff {
    const char* number;
    const char* grade;
    bool otherCouncil;
    const char* sex;
    double salary[2];
    double nece[2], necc[2];
    double unionDues, usdNece, usdNecc;
    bool absent, leftLastYear;
};
const Rt2NecStaff kRt2GradeStaff[] = {
    {"    1", "A1", false, "M", {1000, 1000}, {10, 10}, {20, 20}, 5, 0, 0, false, false},
    {"    2", "A1", false, "F", {2000, 2000}, {20, 20}, {40, 40}, 0, 0, 0, false, false},
    {"    3", "ZZ", false, "M", {500, 500}, {5, 5}, {10, 10}, 0, 0, 0, false, false},        // a grade the list lacks
    {"    4", "B2", false, "M", {700, 700}, {3, -3}, {6, -6}, 0, 0, 0, false, false},        // the first month's dues taken back
    {"    5", "B2", true, "F", {900, 900}, {9, 9}, {18, 18}, 0, 0, 0, false, false},         // the other council
    {"    6", "C3", false, "F", {800, 800}, {0, 0}, {0, 0}, 0, 4, 8, false, false},          // US$ dues only
    {"    7", "A1", false, "M", {600, 600}, {6, 6}, {12, 12}, 0, 0, 0, true, false},         // away
    {"    8", "A1", false, "M", {600, 600}, {6, 6}, {12, 12}, 0, 0, 0, false, true},         // left the year before
    {"    9", "C3", false, "M", {400, 400}, {0, 0}, {0, 0}, 3, 0, 0, false, false},          // union dues without the levy
};
const Rt2NecStaff kRt2CommercialStaff[] = {
    {"    1", "A1", false, "M", {455, 455}, {4.55, 4.55}, {9.10, 9.10}, 0, 0, 0, false, false},    // exactly 455: above
    {"    2", "A1", false, "F", {454.99, 454.99}, {4.5, 4.5}, {9, 9}, 0, 0, 0, false, false},      // below
    {"    3", "A1", false, "F", {300, 600}, {3, 6}, {6, 12}, 0, 0, 0, false, false},              // below, then above: counted once, below
    {"    4", "A1", true, "M", {1000, 1000}, {10, 10}, {20, 20}, 0, 0, 0, false, false},          // the other council
    {"    5", "A1", false, "M", {1000, 1000}, {0, 0}, {0, 0}, 0, 0, 0, false, false},             // no dues: never counted
};

class Rt2NecRun : public qvtest::PayRunCompany<> {
protected:
    QString council, other = QStringLiteral("T2");
    std::vector<Rt2NecStaff> staff;
    virtual std::vector<Rt2NecStaff> members() const { return {std::begin(kRt2GradeStaff), std::end(kRt2GradeStaff)}; }

    void SetUp() override
    {
        PayRunCompany::SetUp();
        staff = members();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString().trimmed();
        ASSERT_FALSE(council.isEmpty());
        CouncilValues t;
        t.code = other;
        t.name = QStringLiteral("Transport");
        writeCouncil(t, true);
        // The levy and union typed, not worked out, as System Settings saves it.
        exec(QStringLiteral("update qvcompany set c2autonec = 'N', c2f7 = 'N' where c2comp = 'ABC'"));
        // The grade list as the Grades screen keeps it.
        for (const char* g : {"A1", "B2", "C3"})
            exec(QStringLiteral("update or insert into qvgrade (g1comp, g1grade) values ('ABC', ?) matching (g1comp, g1grade)"), {QString::fromLatin1(g)});
        for (const Rt2NecStaff& s : staff) {
            const QString n = QString::fromLatin1(s.number);
            createEmployee(n, ppt, QString(), QString::fromLatin1(s.sex));
            // His grade, council and union membership as Financial Details saves them.
            setSalary(n, s.salary[0], 0,
                      QStringLiteral("m1pmethod = 'C', m1grade = '%1', m1nec = '%2', m1unionfl = '%3'")
                          .arg(QLatin1String(s.grade), s.otherCouncil ? other : council, s.unionDues != 0 ? QStringLiteral("Y") : QStringLiteral("N")));
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
            dues(s, 0);
        }
        payHistory(2, {}, [&](int closed) {
            if (closed != 1)
                return;
            for (const Rt2NecStaff& s : staff) {
                setSalary(QString::fromLatin1(s.number), s.salary[1], 0, QStringLiteral("m1pmethod = 'C'"));
                dues(s, 1);
            }
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        for (const Rt2NecStaff& s : staff) {
            const QString n = QString::fromLatin1(s.number);
            if (s.absent)
                exec(QStringLiteral("update qvmaster set m1absent = 'Y' where m1comp = 'ABC' and m1number = ?"), {n});
            if (s.leftLastYear)
                // His leaving day as the Terminations screen keeps it.
                exec(QStringLiteral("update qvmaster set m1endyr = ?, m1enddm = 300, m1current = 'N' where m1comp = 'ABC' and m1number = ?"),
                     {historyYear - 1, n});
        }
        rt2NecOtherCompany();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static void dues(const Rt2NecStaff& s, int i)
    {
        exec(QStringLiteral("update qvmoney set m2nece = ?, m2necc = ?, m2union = ?, m2usdnece = ?, m2usdnecc = ? where m2comp = 'ABC' and m2number = ?"),
             {s.nece[i], s.necc[i], s.unionDues, s.usdNece, s.usdNecc, QString::fromLatin1(s.number)});
    }

    // A second company "XYZ" in the same file: its grades, employees, month-to-date and history
    // rows under the same numbers with ten times the figures. Two companies in one file, which no
    // run makes (the take-on gives each company a database file of its own).
    static void rt2NecOtherCompany()
    {
        static const QStringList amounts{"netsal", "nece", "necc", "union", "usdnece", "usdnecc"};
        for (const auto& [table, prefix] : {std::pair{"qvgrade", "g1"}, {"qvmaster", "m1"}, {"qvmtd", "m3"}, {"qvtran", "t1"}}) {
            QStringList cols, picks;
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = ?"),
                                             {QString::fromLatin1(table).toUpper()});
            while (q.next())
                cols << q.value(0).toString().toLower();
            const QString pre = QLatin1String(prefix);
            for (const QString& col : cols)
                picks << (col == pre + QLatin1String("comp")                                                                   ? QStringLiteral("'XYZ'")
                          : (pre == QLatin1String("m3") || pre == QLatin1String("t1")) && amounts.contains(col.mid(2)) ? col + QStringLiteral(" * 10")
                                                                                                                        : col);
            // Two companies in one file: no run writes another company's rows here.
            exec(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4comp = 'ABC'")
                     .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), picks.join(QStringLiteral(", ")), pre));
        }
    }

    const Rt2NecStaff* find(const QString& number) const
    {
        for (const Rt2NecStaff& s : staff)
            if (QString::fromLatin1(s.number) == number)
                return &s;
        return nullptr;
    }

    // A grade line as "grade:count/salary/nece/necc/union/usd/male/other".
    static QString describe(const GradeLine& l)
    {
        return QStringLiteral("%1:%2/%3/%4/%5/%6/%7/%8/%9")
            .arg(l.grade)
            .arg(l.count)
            .arg(QString::number(double(l.salary), 'f', 2), QString::number(double(l.nece), 'f', 2), QString::number(double(l.necc), 'f', 2),
                 QString::number(double(l.unionDues), 'f', 2), QString::number(double(l.usdNece + l.usdNecc), 'f', 2))
            .arg(l.male)
            .arg(l.other);
    }
    static QStringList describe(const std::vector<GradeLine>& lines)
    {
        QStringList out;
        for (const GradeLine& l : lines)
            out << describe(l);
        return out;
    }

    // The expected lines of `members` (in grade-list order, the grades the list lacks after),
    // each employee's figures read from his month-to-date record (`range` empty) or summed over
    // the history of the range. `mining` keeps the US$ dues and the counts by sex.
    std::vector<GradeLine> expected(const std::vector<QString>& members, bool mining, std::pair<int, int> range = {0, 0})
    {
        std::vector<GradeLine> lines;
        for (const char* g : {"A1", "B2", "C3"})
            lines.push_back(GradeLine{QString::fromLatin1(g)});
        for (const QString& n : members) {
            const Rt2NecStaff* s = find(n);
            if (!s) {
                ADD_FAILURE() << n.toStdString();
                continue;
            }
            const QString grade = QString::fromLatin1(s->grade);
            auto at = std::find_if(lines.begin(), lines.end(), [&](const GradeLine& l) { return l.grade == grade; });
            if (at == lines.end()) {
                lines.push_back(GradeLine{grade});
                at = lines.end() - 1;
            }
            QSqlQuery q = range.first == 0
                              ? dm().ibquorin.exec(QStringLiteral("select m3netsal, m3nece, m3necc, m3union, m3usdnece, m3usdnecc from qvmtd "
                                                                  "where m3comp = 'ABC' and m3number = ?"),
                                                   {n})
                              : dm().ibquorin.exec(QStringLiteral("select sum(t1netsal), sum(t1nece), sum(t1necc), sum(t1union), 0, 0 from qvtran "
                                                                  "where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period >= ? and t1period <= ? "
                                                                  "and (t1nece <> 0 or t1necc <> 0)"),
                                                   {n, historyYear, range.first, range.second});
            if (!q.next()) {
                ADD_FAILURE() << "no figures of " << n.toStdString();
                continue;
            }
            ++at->count;
            at->salary += q.value(0).toDouble();
            at->nece += q.value(1).toDouble();
            at->necc += q.value(2).toDouble();
            at->unionDues += q.value(3).toDouble();
            if (mining) {
                at->usdNece += q.value(4).toDouble();
                at->usdNecc += q.value(5).toDouble();
                ++(QLatin1String(s->sex) == QLatin1String("M") ? at->male : at->other);
            }
        }
        // A line whose dues come to nothing is not written.
        std::vector<GradeLine> kept;
        for (const GradeLine& l : lines)
            if (l.count > 0 && (cents(double(l.nece)) != 0 || cents(double(l.necc)) != 0 || cents(double(l.unionDues)) != 0 ||
                                (mining && (cents(double(l.usdNece)) != 0 || cents(double(l.usdNecc)) != 0))))
                kept.push_back(l);
        return kept;
    }

    CurrentGradeOptions options(bool mining = false, const QString& only = {}) const
    {
        CurrentGradeOptions o;
        o.comp = QStringLiteral("ABC");
        o.year = historyYear;
        o.council = only;
        o.mining = mining;
        return o;
    }
    static QString amount(long double v) { return QLocale(QLocale::English).toString(double(v), 'f', 2); }
    static QString whole(long double v) { return QLocale(QLocale::English).toString(double(v), 'f', 0); }
};

TEST_F(Rt2NecRun, TheRunStoredTheDuesTyped)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const Rt2NecStaff& s : staff) {
        const QString n = QString::fromLatin1(s.number);
        SCOPED_TRACE(s.number);
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3nece")), cents(s.nece[1]));
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3necc")), cents(s.necc[1]));
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3union")), cents(s.unionDues));
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3usdnece")), cents(s.usdNece));
        EXPECT_EQ(cents(money("qvmtd", "m3", n, "m3netsal")), cents(s.salary[1]));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(cents(num(QStringLiteral("select t1nece from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                                {n, historyYear, closedPeriods[size_t(i)]})),
                      cents(s.nece[i]));
    }
}

// The current period by council and return: every council, the company's own, and mining with
// its counts by sex and the US$ dues; each written to this company's rows alone. Printed, the
// engineering return's basic pay whole on the lines and with cents in the total, the remittance
// with the union dues; the transport return without them.
TEST_F(Rt2NecRun, CurrentPeriodByCouncilAndReturn)
{
    ASSERT_FALSE(HasFatalFailure());
    // Another company's rows of its last run.
    exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count) values ('XYZ', 'OLD', 1)"));
    // 1, 2 (A1), 3 (ZZ), 5 (B2 of the other council); 4's dues taken back alone, 6's in US$ alone,
    // 9's union dues without the levy, 7 away and 8 gone. Taken: every current employee at work of
    // the councils chosen.
    struct Case {
        bool mining;
        QString only;
        std::vector<QString> members;
        int taken;
    };
    const Case cases[] = {
        {false, QString(), {"    1", "    2", "    3", "    5"}, 7},
        {false, council, {"    1", "    2", "    3"}, 6},
        {true, QString(), {"    1", "    2", "    3", "    5", "    6"}, 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mining ? "mining" : k.only.toStdString());
        const GradeRunResult r = runCurrentGrades(dm().ibquorin, options(k.mining, k.only));
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const QStringList want = describe(expected(k.members, k.mining));
        EXPECT_EQ(describe(r.lines), want);
        EXPECT_EQ(describe(readNecEngRows(dm().ibquorin, QStringLiteral("ABC"))), want);
        EXPECT_EQ(r.taken, k.taken);
    }
    // By hand: mining's A1 line, Tendai 1 and 2 at 1,000 and 2,000.
    const GradeRunResult mining = runCurrentGrades(dm().ibquorin, options(true));
    ASSERT_FALSE(mining.lines.empty());
    EXPECT_EQ(describe(mining.lines.front()), QStringLiteral("A1:2/3000.00/30.00/60.00/5.00/0.00/1/1"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvneceng where n2comp = 'XYZ'")), 1);

    const GradeRunResult r = runCurrentGrades(dm().ibquorin, options());
    ASSERT_TRUE(r.ok);
    long double salary = 0, nece = 0, necc = 0, dues = 0;
    int count = 0;
    for (const GradeLine& l : r.lines) {
        salary += l.salary;
        nece += l.nece;
        necc += l.necc;
        dues += l.unionDues;
        count += l.count;
    }
    Tqvqgengnecform form;
    form.build(readNecEngRows(dm().ibquorin, QStringLiteral("ABC")), NecCaptions{});
    const QStringList eng = rep::pageLines(rep::render(*form.QuickRep1), 0);
    for (const GradeLine& l : r.lines)
        EXPECT_TRUE(eng.contains(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                     .arg(l.grade)
                                     .arg(l.count)
                                     .arg(whole(l.salary), amount(l.nece), amount(l.necc), amount(l.nece + l.necc), amount(l.unionDues))))
            << l.grade.toStdString() << "\n" << eng.join('\n').toStdString();
    EXPECT_TRUE(eng.contains(QStringLiteral("Totals %1 %2 %3 %4 %5 %6").arg(count).arg(amount(salary), amount(nece), amount(necc), amount(nece + necc), amount(dues))))
        << eng.join('\n').toStdString();
    EXPECT_TRUE(eng.contains(QStringLiteral("%1 Grades Printed Total Remittance to NEC incl Union %2").arg(r.lines.size()).arg(amount(nece + necc + dues))))
        << eng.join('\n').toStdString();
    // By hand: 4,400.00 of basic pay, 132.00 of dues and 5.00 of union.
    EXPECT_TRUE(eng.contains(QStringLiteral("Totals 4 4,400.00 44.00 88.00 132.00 5.00"))) << eng.join('\n').toStdString();
    const QStringList transport = rep::pageLines(rep::render(*form.QuickRep2), 0);
    EXPECT_TRUE(transport.contains(QStringLiteral("A1 2 3,000 30.00 60.00 90.00"))) << transport.join('\n').toStdString();
    EXPECT_TRUE(transport.contains(QStringLiteral("Total Remittance to NEC %1").arg(amount(nece + necc)))) << transport.join('\n').toStdString();
    EXPECT_FALSE(transport.join('\n').contains(QLatin1String("Union"))) << transport.join('\n').toStdString();
}

// The mining return's captions follow the company's currency mode: the US$ remittance only where
// both currencies are paid.
TEST_F(Rt2NecRun, MiningCaptionsByCurrencyMode)
{
    ASSERT_FALSE(HasFatalFailure());
    const GradeRunResult r = runCurrentGrades(dm().ibquorin, options(true));
    ASSERT_TRUE(r.ok) << r.failure.toStdString();
    long double local = 0, usd = 0;
    for (const GradeLine& l : r.lines) {
        local += l.nece + l.necc;
        usd += l.usdNece + l.usdNecc;
    }
    ASSERT_GT(double(usd), 0);
    struct Case {
        const char* mode;
        bool usdColumns;
        const char* caption;
    } cases[] = {{"A", false, "Empl US$"}, {"N", false, "Empl ZWL"}, {"E", true, "Empl ZWL"}};
    for (const auto& c : cases) {
        Tqvqgminenecform form;
        form.build(readNecEngRows(dm().ibquorin, QStringLiteral("ABC")), NecCaptions{}, QString::fromLatin1(c.mode));
        const QString text = rep::pageLines(rep::render(*form.QuickRep2), 0).join('\n');
        EXPECT_TRUE(text.contains(QLatin1String(c.caption))) << c.mode;
        EXPECT_EQ(text.contains(QStringLiteral("Total US$ Remittance %1").arg(amount(usd))), c.usdColumns) << c.mode << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Total ZWL Remittance %1").arg(amount(local)))) << c.mode << text.toStdString();
    }
}

// More than 100 grades stop the run and leave the last run's rows.
TEST_F(Rt2NecRun, MoreThanAHundredGradesStopsTheRun)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runCurrentGrades(dm().ibquorin, options()).ok);
    const QStringList before = describe(readNecEngRows(dm().ibquorin, QStringLiteral("ABC")));
    ASSERT_FALSE(before.isEmpty());
    // 98 more grades on the list: 101 with "ZZ", which the list lacks.
    const int listed = int(num(QStringLiteral("select count(*) from qvgrade where g1comp = 'ABC'")));
    for (int g = listed; g < 100; ++g)
        exec(QStringLiteral("insert into qvgrade (g1comp, g1grade) values ('ABC', ?)"), {QStringLiteral("G%1").arg(g, 3, 10, QLatin1Char('0'))});
    const GradeRunResult r = runCurrentGrades(dm().ibquorin, options());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QLatin1String("more than 100 grades"))) << r.failure.toStdString();
    EXPECT_EQ(describe(readNecEngRows(dm().ibquorin, QStringLiteral("ABC"))), before);
}

// A write the database refuses part way leaves the last run's rows whole.
TEST_F(Rt2NecRun, WriteRefusedMidRunKeepsTheLastRunsRows)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runCurrentGrades(dm().ibquorin, options(false, council)).ok);
    const QStringList before = describe(readNecEngRows(dm().ibquorin, QStringLiteral("ABC")));
    ASSERT_EQ(before.size(), 2);
    exec(QStringLiteral("create exception qv_test_refused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qv_test_refuse for qvneceng before insert as begin if (new.n2grade = 'B2') then exception qv_test_refused; end"));
    dm().ibquorin.commit();
    const GradeRunResult r = runCurrentGrades(dm().ibquorin, options());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.failure.contains(QLatin1String("refused"))) << r.failure.toStdString();
    EXPECT_EQ(describe(readNecEngRows(dm().ibquorin, QStringLiteral("ABC"))), before);
}

// The clothing return over a range: the history of every employee of the company's council,
// those away or gone too, each counted once per grade however many periods; union dues without
// the levy not; dues taken back
// added with their sign, a grade whose dues net to nothing left out; the other council's and the US$-only dues not; written to this
// company's rows alone. Over the first period alone its figures only.
TEST_F(Rt2NecRun, ClothingOverARange)
{
    ASSERT_FALSE(HasFatalFailure());
    const int from = closedPeriods.front(), to = closedPeriods.back();
    const std::vector<QString> members{"    1", "    2", "    3", "    4", "    7", "    8"};
    for (const auto& [a, b] : {std::pair{from, to}, std::pair{from, from}}) {
        SCOPED_TRACE(b);
        const GradeRunResult r = runClothingGrades(dm().ibquorin, ClothingOptions{QStringLiteral("ABC"), historyYear, a, b, council});
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        const QStringList want = describe(expected(members, false, {a, b}));
        EXPECT_EQ(describe(r.lines), want);
        EXPECT_EQ(describe(readNecEngRows(dm().ibquorin, QStringLiteral("ABC"))), want);
    }
    const GradeRunResult r = runClothingGrades(dm().ibquorin, ClothingOptions{QStringLiteral("ABC"), historyYear, from, to, council});
    // By hand: B2 is employee 4 alone, whose dues taken back net to nothing over the range: no
    // line; over the first period alone his 3.00 and 6.00.
    QStringList lines = describe(r.lines);
    EXPECT_FALSE(lines.join(' ').contains(QLatin1String("B2"))) << lines.join(' ').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("A1:4/8400.00/84.00/168.00/10.00/0.00/0/0"))) << lines.join(' ').toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvneceng where n2comp = 'XYZ'")), 0);
    long double salary = 0, nece = 0, necc = 0, dues = 0;
    for (const GradeLine& l : r.lines) {
        salary += l.salary;
        nece += l.nece;
        necc += l.necc;
        dues += l.unionDues;
    }
    Tqvqgnecclothform form;
    form.build(readNecEngRows(dm().ibquorin, QStringLiteral("ABC")), NecCaptions{});
    const QStringList printed = rep::pageLines(rep::render(*form.QuickRep1), 0);
    EXPECT_TRUE(printed.contains(QStringLiteral("A1 4 8,400.00 84.00 168.00 252.00 10.00"))) << printed.join('\n').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("%1 Grades Printed Total Remittance to NEC %2").arg(r.lines.size()).arg(amount(nece + necc + dues))))
        << printed.join('\n').toStdString();
    EXPECT_TRUE(describe(runClothingGrades(dm().ibquorin, ClothingOptions{QStringLiteral("ABC"), historyYear, from, from, council}).lines)
                    .contains(QStringLiteral("B2:1/700.00/3.00/6.00/0.00/0.00/0/0")));
}

// The openers of the range returns from the menu's context: the clothing return prepared for the
// chosen periods and previewed; nothing when no grade carries dues; the engineering or transport
// return of the rows prepared, never another company's.
struct Rt2NecViewer : rep::ReportViewer {
    QStringList* seen;
    explicit Rt2NecViewer(QStringList* s) : seen(s) {}
    void preview(const rep::Document& doc, int) override { *seen = rep::pageLines(doc, 0); }
};

TEST_F(Rt2NecRun, ClothingOpenerOfTheChosenPeriods)
{
    ASSERT_FALSE(HasFatalFailure());
    Context& c = ctx();
    c.viewyear = historyYear;
    c.fromperiod = closedPeriods.back();
    c.toperiod = closedPeriods.back();
    c.pdffolder = QDir(root.path()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(c.pdffolder);
    QStringList seen;
    rep::setReportViewer(std::make_unique<Rt2NecViewer>(&seen));
    c.printmode = QStringLiteral("P");
    c.reportno = 92;
    const bool out = printnecclothing();
    rep::setReportViewer(nullptr);
    ASSERT_TRUE(out) << dialogs->texts().join('|').toStdString();
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains(QLatin1String("NEC Clothing Industry"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tax Year %1").arg(historyYear))) << text.toStdString();
    // The second period alone: A1 of 1, 2, 7 and 8 (1,000 + 2,000 + 600 + 600), with the union.
    EXPECT_TRUE(seen.contains(QStringLiteral("A1 4 4,200.00 42.00 84.00 126.00 5.00"))) << text.toStdString();
    EXPECT_EQ(num(QStringLiteral("select n2count from qvneceng where n2comp = 'ABC' and n2grade = 'A1'")), 4);

    // A range without history: nothing to print, no file.
    c.fromperiod = c.toperiod = openPeriod + 2;
    dialogs->clear();
    EXPECT_FALSE(printnecclothing());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There are no records to Print")));
    EXPECT_TRUE(QDir(c.pdffolder).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TEST_F(Rt2NecRun, EngineeringOrTransportOpenerOfThePreparedRows)
{
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(runCurrentGrades(dm().ibquorin, options(false, council)).ok);
    // Another company's prepared rows: two companies in one file.
    exec(QStringLiteral("insert into qvneceng (n2comp, n2grade, n2count, n2salary, n2nece, n2necc, n2union) values ('XYZ', 'A1', 9, 9, 9, 9, 9)"));
    dm().ibquorin.commit();
    QStringList seen;
    rep::setReportViewer(std::make_unique<Rt2NecViewer>(&seen));
    ctx().printmode = QStringLiteral("P");
    struct Case {
        const char* letter;
        const char* title;
        const char* line;
    } cases[] = {{"E", "NEC Engineering Iron & Steel", "A1 2 3,000 30.00 60.00 90.00 5.00"},
                 {"T", "Monthly Return of Dues to the Council", "A1 2 3,000 30.00 60.00 90.00"}};
    for (const auto& k : cases) {
        ctx().necindustry = QString::fromLatin1(k.letter);
        seen.clear();
        EXPECT_TRUE(printnecengtransport());
        EXPECT_TRUE(seen.join('\n').contains(QLatin1String(k.title))) << k.letter;
        EXPECT_TRUE(seen.contains(QLatin1String(k.line))) << seen.join('\n').toStdString();
        EXPECT_FALSE(seen.join('\n').contains(QLatin1String(" 9 9"))) << seen.join('\n').toStdString();
    }
    rep::setReportViewer(nullptr);
}

// The commercial return over the range: the history's rows with dues of each employee, each row's
// amounts to its own side of 455 a month (455 itself "455 and more"), an employee with rows on
// both sides counted once, below; sex codes other than "M" on the female side; the council chosen;
// an employee without dues never counted.
class Rt2NecCommercial : public Rt2NecRun {
protected:
    std::vector<Rt2NecStaff> members() const override { return {std::begin(kRt2CommercialStaff), std::end(kRt2CommercialStaff)}; }
};

TEST_F(Rt2NecCommercial, GroupsAndThreshold)
{
    ASSERT_FALSE(HasFatalFailure());
    const int from = closedPeriods.front(), to = closedPeriods.back();
    // The history's rows with dues of the employees, by side.
    const auto side = [&](const std::vector<QString>& members, bool above, const char* column) {
        long double total = 0;
        for (const QString& n : members) {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1netsal, %1 from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                            "and t1period >= ? and t1period <= ? and (t1nece <> 0 or t1necc <> 0)")
                                                 .arg(QLatin1String(column)),
                                             {n, historyYear, from, to});
            while (q.next())
                if ((q.value(0).toDouble() >= 455) == above)
                    total += q.value(1).toDouble();
        }
        return total;
    };
    struct Case {
        QString only;
        std::vector<QString> members;
        int belowMale, belowOther, aboveMale, aboveOther;
    };
    const Case cases[] = {{QString(), {"    1", "    2", "    3", "    4"}, 0, 2, 2, 0}, {council, {"    1", "    2", "    3"}, 0, 2, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.only.toStdString());
        const CommercialFigures r = runCommercial(dm().ibquorin, CommercialOptions{QStringLiteral("ABC"), historyYear, from, to, k.only});
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        EXPECT_EQ(r.below.male, k.belowMale);
        EXPECT_EQ(r.below.other, k.belowOther);
        EXPECT_EQ(r.above.male, k.aboveMale);
        EXPECT_EQ(r.above.other, k.aboveOther);
        EXPECT_EQ(cents(double(r.below.gross)), cents(double(side(k.members, false, "t1netsal"))));
        EXPECT_EQ(cents(double(r.above.gross)), cents(double(side(k.members, true, "t1netsal"))));
        EXPECT_EQ(cents(double(r.above.nece)), cents(double(side(k.members, true, "t1nece"))));
        EXPECT_EQ(cents(double(r.below.necc)), cents(double(side(k.members, false, "t1necc"))));
        EXPECT_EQ(r.taken, r.below.all() + r.above.all());
    }
    // By hand, the company's council over both periods: below 454.99 twice and 300, above 455
    // twice and 600.
    const CommercialFigures r = runCommercial(dm().ibquorin, CommercialOptions{QStringLiteral("ABC"), historyYear, from, to, council});
    EXPECT_EQ(cents(double(r.below.gross)), 120998);
    EXPECT_EQ(cents(double(r.above.gross)), 151000);

    const CommercialFigures first = runCommercial(dm().ibquorin, CommercialOptions{QStringLiteral("ABC"), historyYear, from, from, council});
    ASSERT_TRUE(first.ok);
    Tqvqgcommnecform form;
    CommercialCaptions cap;
    cap.necLine = QStringLiteral("NEC Printed: ") + council;
    form.build(first, cap);
    const QStringList lines = rep::pageLines(rep::render(*form.QuickRep1), 0);
    const QString text = lines.join('\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Staff 2 754.99 7.50 15.00 22.50"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Staff 1 455.00 4.55 9.10 13.65"))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Totals 3 1,209.99 12.05 24.10 36.15"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NEC Printed: ") + council)) << text.toStdString();
}

} // namespace
