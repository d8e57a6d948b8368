// The medical aid contributions by period and the current medical aid deductions over what the pay
// run stored: a company made by the take-on run in each payment currency (local only, US$ only,
// both), employees made through their own routine with medical aid entered by amount, two periods
// paid by pay generation and closed by the pay update and a third generated. The employees listed
// (all societies or one; an employee without a society never a member; a member paying only in US$
// not in these local lists), each line's sums the stored transactions of the range, the totals
// their sums, the name and number orders, and nothing of a second company in the same file.
#include "reports/ytd/medaidreport.h"

#include "reports/engine/reportrender.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <tuple>

using namespace qv;

namespace {

// An employee of the history: number, pay point ("2" the second one), surname, society, and the
// medical aid entered in the first and in the later periods (employee, company, dependants).
struct AidMember {
    const char* number;
    bool secondPayPoint;
    const char* surname;
    const char* medaid;
    double first[3], later[3];
};
const AidMember kMembers[] = {
    {"01001", true, "Zulu", "CIM", {10, 20, 0}, {12, 20, 3}},
    {"01002", false, "Banda", "BBB", {7, 3, 0}, {7, 3, 0}},
    {"01003", false, "Nyoni", "", {4, 4, 0}, {6, 4, 0}},
    {"01004", false, "Dube", "CIM", {0, 0, 0}, {0, 0, 0}},
};
const QString kUsdMember = QStringLiteral("01005");   // Ncube: a US$ medical aid, nothing local

class MedAidHistory : public qvtest::PayRunCompany<::testing::TestWithParam<const char*>> {
protected:
    QString second;   // the second pay point

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QString::fromLatin1(GetParam()));
        if (HasFatalFailure())
            return;
        // A second pay point as the Pay Points screen saves one (a code table row).
        second = QStringLiteral("  2");
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc, p1bank, p1branch, p1autocill) "
                            "select p1comp, ?, 'Mine', p1bank, p1branch, p1autocill from qvppt where p1comp = 'ABC' and p1ppt = ?"),
             {second, ppt});
        for (const AidMember& m : kMembers) {
            const QString number = QString::fromLatin1(m.number);
            createEmployee(number, m.secondPayPoint ? second : ppt, QStringLiteral("F"), QStringLiteral("M"), QString::fromLatin1(m.surname));
            setSalary(number, 22000, isBoth() ? 100 : 0, QStringLiteral("m1pmethod = 'C'"));
            // The society, scheme and membership number as the Personal Details screen keeps them;
            // an employee without a society is no member of one.
            exec(QStringLiteral("update qvmaster set m1medaid = ?, m1mscheme = 'G', m1medaidno = ?, m1paymedaid = 'A', m1self = 'Y', "
                                "m1medmember = ? where m1comp = 'ABC' and m1number = ?"),
                 {QString::fromLatin1(m.medaid), QStringLiteral("M") + number, *m.medaid ? QStringLiteral("Y") : QStringLiteral("N"), number});
            enterAid(m, m.first);
        }
        createEmployee(kUsdMember, ppt, QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("Ncube"));
        setSalary(kUsdMember, 22000, isBoth() ? 100 : 0, QStringLiteral("m1pmethod = 'C'"));
        setUsdMedicalAid(kUsdMember, 30, 30);
        payHistory(2, {}, [this](int closed) {
            if (closed == 1)
                for (const AidMember& m : kMembers) enterAid(m, m.later);
        });
        if (HasFatalFailure())
            return;
        ASSERT_EQ(closedPeriods.size(), 2u);
        // A second company in the same file with the same numbers: the take-on gives each company a
        // file of its own, so no run makes these rows.
        exec(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1absent, m1endyr, m1enddm, m1medaid, m1mscheme) "
                            "values ('XYZ', '01001', 'Other', 'F', ?, 'N', 0, 0, 'CIM', 'G')"),
             {ppt});
        // The second company's row: no run writes a second company into this file.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1medaide, t1medaidc, t1medaiddep, t1medaidtot) "
                            "values ('XYZ', '01001', ?, ?, ?, 500, 500, 0, 500)"),
             {historyYear, closedPeriods[0], historyYear});
        dm().ibquorin.commit();
    }

    bool isBoth() const { return QLatin1String(GetParam()) == QLatin1String("E"); }

    // The medical aid entered by amount, as Monetary Details keeps it for the coming pay.
    static void enterAid(const AidMember& m, const double (&a)[3])
    {
        exec(QStringLiteral("update qvmoney set m2medaide = ?, m2medaidc = ?, m2medaiddep = ? where m2comp = 'ABC' and m2number = ?"),
             {a[0], a[1], a[2], QString::fromLatin1(m.number)});
    }

    // The stored local contributions of the employee over closed periods `from` to `to`.
    struct Sums {
        double employee = 0, company = 0;
    };
    Sums stored(const QString& number, int from, int to)
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select coalesce(sum(t1medaidtot), 0), coalesce(sum(t1medaidc), 0) from qvtran where t1comp = 'ABC' "
                                                        "and t1number = ? and t1year = ? and t1period between ? and ?"),
                                         {number, historyYear, from, to});
        Sums s;
        if (q.next()) {
            s.employee = q.value(0).toDouble();
            s.company = q.value(1).toDouble();
        }
        return s;
    }
    static QString money(double v) { return QString::number(v, 'f', 2); }
    // The printed line of an employee: pay point, number, name, society, scheme, membership number,
    // date of birth and the sums.
    QString line(const AidMember& m, const Sums& s)
    {
        const QString number = QString::fromLatin1(m.number);
        const QString medaid = QString::fromLatin1(m.medaid);
        const QString scheme = medaid == QLatin1String("CIM") ? QStringLiteral("G General") : QStringLiteral("G");
        QStringList parts{(m.secondPayPoint ? second : ppt).trimmed(), number, QString::fromLatin1(m.surname)};
        // The pay generation clears a non-member's society, scheme and membership number.
        if (!medaid.isEmpty())
            parts << medaid << scheme << QStringLiteral("M") + number;
        parts << QStringLiteral("01/06/1985") << money(s.employee) << money(s.company) << money(s.employee + s.company);
        return parts.join(QLatin1Char(' '));
    }
    QStringList lines(const MedAidOptions& o)
    {
        MedAidResult r;
        EXPECT_TRUE(runMedicalAidByPeriod(o, r)) << dialogs->texts().join('|').toStdString();
        return rep::pageLines(rep::render(*medAidLayout(o), true), 0);
    }
    static QStringList body(const QStringList& got)
    {
        QStringList out;
        for (const QString& l : got)
            if (l.contains(QStringLiteral(" 0100")))
                out << l;
        return out;
    }
};

TEST_P(MedAidHistory, ListsTheContributorsWithTheirSums)
{
    const int p1 = closedPeriods[0], p2 = closedPeriods[1];
    // The figures entered were paid: the first period's and the later ones'.
    for (const AidMember& m : kMembers) {
        const QString number = QString::fromLatin1(m.number);
        EXPECT_EQ(cents(stored(number, p1, p1).company), cents(m.first[1])) << m.number;
        EXPECT_EQ(cents(stored(number, p2, p2).employee), cents(m.later[0] + m.later[2])) << m.number;
    }
    if (isBoth())
        EXPECT_EQ(cents(num(QStringLiteral("select sum(t1nstmedaide) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ?"),
                            {kUsdMember, historyYear})),
                  cents(60));

    // The dependants' contributions alone: the pay update writes them into the employee's total
    // too, so no run leaves a total of 0 beside them; the row is set so by hand to show that such
    // an employee is listed with nothing added.
    exec(QStringLiteral("update qvtran set t1medaiddep = 6 where t1comp = 'ABC' and t1number = '01004' and t1year = ? and t1period = ?"),
         {historyYear, p2});
    dm().ibquorin.commit();

    struct Case {
        const char* name;
        bool nameOrder, all;
        const char* medaid;
        int to;                       // the range's last period: the first or the second
        std::vector<int> expected;    // members by index, in printed order
    };
    const Case cases[] = {
        {"all, name order", true, true, "", 2, {1, 3, 2, 0}},
        {"all, number order", false, true, "", 2, {1, 2, 3, 0}},
        {"society CIM", true, false, "CIM", 2, {3, 0}},
        {"first period only", false, true, "", 1, {1, 2, 0}},
    };
    for (const Case& k : cases) {
        const int to = k.to == 1 ? p1 : p2;
        MedAidOptions o;
        o.nameOrder = k.nameOrder;
        o.year = historyYear;
        o.fromperiod = p1;
        o.toperiod = to;
        o.allSocieties = k.all;
        o.medaid = QString::fromLatin1(k.medaid);
        const QStringList got = lines(o);
        QStringList expected;
        Sums total;
        for (int i : k.expected) {
            const Sums s = stored(QString::fromLatin1(kMembers[i].number), p1, to);
            expected << line(kMembers[i], s);
            total.employee += s.employee;
            total.company += s.company;
        }
        EXPECT_EQ(body(got), expected) << k.name << "\n" << got.join('\n').toStdString();
        const QString totals = QStringLiteral("%1 Employees Printed Totals %2 %3 %4")
                                   .arg(k.expected.size())
                                   .arg(money(total.employee), money(total.company), money(total.employee + total.company));
        EXPECT_TRUE(got.contains(totals)) << k.name << ": " << totals.toStdString() << "\n" << got.join('\n').toStdString();
        EXPECT_FALSE(got.join('\n').contains(QStringLiteral("500"))) << k.name;
        EXPECT_FALSE(got.join('\n').contains(QStringLiteral("Ncube"))) << k.name;
        // Run again: the same text.
        EXPECT_EQ(body(lines(o)), body(got)) << k.name;
    }
}

// The range is of the tax year. A monthly company's tax year is its calendar year, so no run pays
// a period of one tax year in another calendar year: the rows are set so by hand. A period of the
// history's tax year paid in the next calendar year counts; periods of the tax year before paid in
// this one do not.
TEST_P(MedAidHistory, TheRangeIsOfTheTaxYear)
{
    const int p1 = closedPeriods[0], p2 = closedPeriods[1];
    exec(QStringLiteral("update qvtran set t1actyear = ? where t1comp = 'ABC' and t1number = '01003' and t1period = ?"), {historyYear + 1, p2});
    exec(QStringLiteral("update qvtran set t1year = ? where t1comp = 'ABC' and t1number = '01002'"), {historyYear - 1});
    dm().ibquorin.commit();
    MedAidOptions o;
    o.nameOrder = false;
    o.year = historyYear;
    o.fromperiod = p1;
    o.toperiod = p2;
    o.allSocieties = true;
    const QStringList got = lines(o);
    const QString all = got.join('\n');
    EXPECT_TRUE(got.contains(line(kMembers[2], stored(QStringLiteral("01003"), p1, p2)))) << all.toStdString();
    EXPECT_GT(cents(stored(QStringLiteral("01003"), p2, p2).employee), 0);
    EXPECT_FALSE(all.contains(QStringLiteral("01002 Banda"))) << all.toStdString();
}

// The current deductions: the generated third period's month-to-date rows, in payee-name order,
// of this company only.
TEST_P(MedAidHistory, CurrentDeductionsInPayeeNameOrderOfThisCompanyOnly)
{
    Context& c = ctx();
    // Payee rows of a second company (two companies in one file, which no run makes) and one this
    // company's last run left for an employee since removed (no employee "09999" is left to make it).
    exec(QStringLiteral("insert into qvalpha (a9comp, a9alpha, a9seq, a9number, a9name) values ('XYZ', 'ZZZ', 1, '01001', 'Other')"));
    exec(QStringLiteral("insert into qvalpha (a9comp, a9alpha, a9seq, a9number, a9name) values ('ABC', 'OLD', 1, '09999', 'Stale')"));
    dm().ibquorin.commit();
    CurrentMedAidOptions o;
    int read = 0, printed = 0;

    // No one pays a local medical aid this period: the generation writes no medical-aid control
    // line and the report is refused, nothing emptied.
    for (const AidMember& m : kMembers) enterAid(m, {0, 0, 0});
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? and c6dcode = 93"),
                  {historyYear, openPeriod}),
              0);
    EXPECT_FALSE(runCurrentMedicalAid(o, read, printed));
    EXPECT_TRUE(dialogs->saw(kNoCurrentMedAid)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvalpha")).toInt(), 2);

    // The later figures generated again.
    for (const AidMember& m : kMembers) enterAid(m, m.later);
    generatePeriod();
    if (HasFatalFailure())
        return;
    ASSERT_GT(num(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6taxyear = ? and c6period = ? and c6dcode = 93"),
                  {historyYear, openPeriod}),
              0);
    c.c2f6 = QStringLiteral("Y");
    dialogs->clear();
    EXPECT_FALSE(runCurrentMedicalAid(o, read, printed));
    EXPECT_TRUE(dialogs->saw(kNoMedAidSeparateRun)) << dialogs->texts().join('|').toStdString();
    c.c2f6 = QStringLiteral("N");
    // An employee taken on after the generation has no month-to-date row.
    createEmployee(QStringLiteral("01006"), ppt, QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("Sibanda"));
    dm().ibquorin.commit();
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvmtd where m3comp = 'ABC' and m3number = '01006'")), 0);
    ASSERT_TRUE(runCurrentMedicalAid(o, read, printed)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(read, 6);
    // Dube has a row of zeros, Ncube's aid is in US$ only, Sibanda has no row.
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvalpha where a9comp = 'XYZ'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvalpha where a9comp = 'ABC' and a9number = '09999'")).toInt(), 0);
    const QStringList lines = rep::pageLines(rep::render(*currentMedAidLayout(o), true), 0);
    QStringList body;
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("0100")))
            body << l;
    // Number, name, society, scheme, membership number, birth date, age and the month-to-date
    // employee's and company's shares (dependants in the employee's) and their sum.
    QStringList expected;
    double totalE = 0, totalC = 0;
    for (int i : {1, 2, 0}) {
        const AidMember& m = kMembers[i];
        const QString number = QString::fromLatin1(m.number);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3medaide + m3medaiddep, m3medaidc from qvmtd where m3comp = 'ABC' and m3number = ?"),
                                         {number});
        ASSERT_TRUE(q.next()) << m.number;
        const double e = q.value(0).toDouble(), co = q.value(1).toDouble();
        EXPECT_EQ(cents(e), cents(m.later[0] + m.later[2])) << m.number;
        EXPECT_EQ(cents(co), cents(m.later[1])) << m.number;
        totalE += e;
        totalC += co;
        const QString age = QString::number(scalar(QStringLiteral("select d3age from qvdates where d3comp = 'ABC' and d3number = ?"), {number}).toInt());
        QStringList parts{number, QString::fromLatin1(m.surname)};
        if (*m.medaid)
            parts << QString::fromLatin1(m.medaid) << (i == 0 ? QStringLiteral("G General") : QStringLiteral("G")) << QStringLiteral("M") + number;
        parts << QStringLiteral("01/06/1985") << age
              << money(e) << money(co) << money(e + co);
        expected << parts.join(QLatin1Char(' '));
    }
    EXPECT_EQ(body, expected) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("3 Employees Printed Company Totals %1 %2 %3").arg(money(totalE), money(totalC), money(totalE + totalC))))
        << lines.join('\n').toStdString();
    o.specific = true;
    o.medaid = QStringLiteral("CIM");
    ASSERT_TRUE(runCurrentMedicalAid(o, read, printed));
    EXPECT_EQ(printed, 1);

    // A payee row that cannot be written: the run stops and the rows are as they were.
    const QString before = scalar(QStringLiteral("select list(a9comp || a9number) from (select a9comp, a9number from qvalpha order by 1, 2)")).toString();
    exec(QStringLiteral("create exception w77_refused 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger w77_refuse for qvalpha before insert as begin if (new.a9number = '01002') then exception w77_refused; end"));
    dm().ibquorin.commit();
    o.specific = false;
    EXPECT_FALSE(runCurrentMedicalAid(o, read, printed));
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(scalar(QStringLiteral("select list(a9comp || a9number) from (select a9comp, a9number from qvalpha order by 1, 2)")).toString(), before);
    exec(QStringLiteral("drop trigger w77_refuse"));
    exec(QStringLiteral("drop exception w77_refused"));
    dm().ibquorin.commit();
}

INSTANTIATE_TEST_SUITE_P(Modes, MedAidHistory, ::testing::Values("N", "A", "E"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return QLatin1String(i.param) == QLatin1String("N")   ? std::string("LocalOnly")
                                    : QLatin1String(i.param) == QLatin1String("A") ? std::string("UsdOnly")
                                                                                   : std::string("Both");
                         });

} // namespace
