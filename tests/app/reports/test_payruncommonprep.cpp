// The membership lists of the medical-aid reports (32 by employee, 43 by medical-aid number) from
// the month-to-date rows the pay generation wrote: a company made by the take-on run paying in both
// currencies, one member contributing in the local currency, one in US$, one member contributing
// nothing this month, the period generated. By currency, by chosen society, this company only, and
// a society and scheme list longer than eighty pairs kept whole.
#include "reports/common/commonprep.h"
#include "support/payruncompany.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kCmrLocal = QStringLiteral("    1");   // Cimas, scheme B, local contributions
const QString kCmrUsd = QStringLiteral("    2");     // Premier Service, scheme A, US$ contributions
const QString kCmrIdle = QStringLiteral("    3");    // Cimas, scheme A, nothing this month

class CmrMedaidLists : public qvtest::PayRunCompany<> {
protected:
    int pairs = 0;   // the society and scheme pairs on file

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        // The societies and their schemes as the Medical Aid screen saves them (code table rows):
        // Cimas and Premier Service with schemes A and B, and 39 more of two schemes each, 82
        // pairs in all.
        exec(QStringLiteral("delete from qvmscheme where m6comp = 'ABC'"));
        exec(QStringLiteral("delete from qvmedaid where m4comp = 'ABC'"));
        for (int i = 0; i < 41; ++i) {
            const QString code = i == 0 ? QStringLiteral("CIM") : i == 1 ? QStringLiteral("PSM") : QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
            exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('ABC', ?, ?)"), {code, code});
            for (const QString& scheme : {QStringLiteral("A"), QStringLiteral("B")})
                exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme) values ('ABC', ?, ?)"), {code, scheme});
        }
        pairs = num(QStringLiteral("select count(*) from qvmscheme where m6comp = 'ABC'"));
        for (const QString& n : {kCmrLocal, kCmrUsd, kCmrIdle}) {
            createEmployee(n, ppt);
            setSalary(n, 20000, 800, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
            if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {n}) == 0)
                // The money record Monetary Details makes on its first save, where the salary routine made none.
                exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {n});
        }
        // The medical aids as Monetary Details keeps them, by amount.
        const auto member = [&](const QString& number, const char* society, const char* scheme, const char* no) {
            exec(QStringLiteral("update qvmaster set m1paymedaid = 'A', m1medaid = ?, m1mscheme = ?, m1self = 'Y', m1medaidno = ? "
                                "where m1comp = 'ABC' and m1number = ?"),
                 {QLatin1String(society), QLatin1String(scheme), QLatin1String(no), number});
        };
        member(kCmrLocal, "CIM", "B", "111");
        exec(QStringLiteral("update qvmoney set m2medaide = 40, m2medaidc = 60 where m2comp = 'ABC' and m2number = ?"), {kCmrLocal});
        member(kCmrUsd, "PSM", "A", "222");
        exec(QStringLiteral("update qvmoney set m2nstmedaide = 5, m2nstmedaidc = 7 where m2comp = 'ABC' and m2number = ?"), {kCmrUsd});
        member(kCmrIdle, "CIM", "A", "333");
        generatePeriod();
        if (HasFatalFailure())
            return;
        // The other company's society and member: two companies in one file, which no run makes
        // (the take-on gives each company a database file of its own).
        exec(QStringLiteral("insert into qvmedaid (m4comp, m4medaid, m4name) values ('XYZ', 'CIM', 'Cimas')"));
        exec(QStringLiteral("insert into qvmscheme (m6comp, m6medaid, m6scheme) values ('XYZ', 'CIM', 'A')"));
        // The other company's month-to-date row of its member, under this company's number, by
        // hand for the same reason.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3medaide, m3medaidc, m3medaiddep, m3nstmedaide, m3nstmedaidc, "
                            "m3umedaiddep, m3empmedaid, m3scheme, m3medaidno) values ('XYZ', ?, 10, 0, 0, 5, 0, 0, 'CIM', 'A', '999')"),
             {kCmrLocal});
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            // A list row of a society no longer on file ("OLD"), as an earlier list left it before
            // the society was removed: the lists are built from the societies on file, so no run
            // of them writes it now. The other company's is its own.
            exec(QStringLiteral("insert into qvmedmaster (m7comp, m7medaid, m7mscheme, m7number) values (?, 'OLD', 'A', '    9')"), {comp});
            exec(QStringLiteral("insert into qvmsmmaster (m8comp, m8medaid, m8mscheme, m8medaidno, m8number) values (?, 'OLD', 'A', 'x9', '    9')"),
                 {comp});
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static QStringList rows(const char* sql, const QString& comp)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QString::fromLatin1(sql), {comp});
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString().trimmed();
            out << cols.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_F(CmrMedaidLists, ListsByCurrencyAndSociety)
{
    if (HasFatalFailure())
        return;
    // The run stored each member's contributions in his own currency, and none for the idle one.
    const auto mtd = [](const QString& number, const char* cols) {
        return cents(num(QStringLiteral("select %1 from qvmtd where m3comp = 'ABC' and m3number = ?").arg(QLatin1String(cols)), {number}));
    };
    ASSERT_NE(mtd(kCmrLocal, "m3medaide + m3medaidc"), 0);
    ASSERT_EQ(mtd(kCmrLocal, "m3nstmedaide + m3nstmedaidc + m3umedaiddep"), 0);
    ASSERT_NE(mtd(kCmrUsd, "m3nstmedaide + m3nstmedaidc"), 0);
    ASSERT_EQ(mtd(kCmrUsd, "m3medaide + m3medaidc + m3medaiddep"), 0);
    ASSERT_EQ(mtd(kCmrIdle, "abs(m3medaide) + abs(m3medaidc) + abs(m3medaiddep) + abs(m3nstmedaide) + abs(m3nstmedaidc) + abs(m3umedaiddep)"), 0);
    ASSERT_EQ(scalar(QStringLiteral("select trim(m3empmedaid) || trim(m3scheme) || trim(m3medaidno) from qvmtd where m3comp = 'ABC' and m3number = ?"),
                     {kCmrIdle})
                  .toString(),
              QStringLiteral("CIMA333"));
    ASSERT_GT(pairs, 80);

    struct Case {
        int reportno;
        const char* mode;   // the currency mode the list is made under
        const char* box;
        const char* chosen;
        QStringList expected;
    };
    const Case cases[] = {
        // Two currencies: a ZWG run counts both currencies' members; a US$ run only US$ amounts.
        {32, "E", "ZWG", "", {"CIM B 1", "PSM A 2"}},
        {32, "E", "US$", "", {"PSM A 2"}},
        // Under one currency only the ZWG amounts count (the same rows read as a company paying
        // one currency reads them: the rule takes the mode from the company's context).
        {32, "N", "ZWG", "", {"CIM B 1"}},
        {32, "E", "ZWG", "CIM", {"CIM B 1"}},
        // By medical-aid number, under scheme "A".
        {43, "E", "ZWG", "", {"CIM A 111 1", "PSM A 222 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.reportno).arg(QLatin1String(c.mode), QLatin1String(c.box), QLatin1String(c.chosen)).toStdString());
        ctx().p7flag122 = QString::fromLatin1(c.mode);
        ctx().reportno = c.reportno;
        std::vector<MedaidScheme> list;
        ASSERT_TRUE(rebuildmedaidmaster(c.reportno, QString::fromLatin1(c.box), QString::fromLatin1(c.chosen), list));
        const QStringList medmaster = rows("select m7medaid, m7mscheme, m7number from qvmedmaster where m7comp = ? order by 1, 2, 3",
                                           QStringLiteral("ABC"));
        const QStringList msm = rows("select m8medaid, m8mscheme, m8medaidno, m8number from qvmsmmaster where m8comp = ? order by 1, 3",
                                     QStringLiteral("ABC"));
        EXPECT_EQ((c.reportno == 43 ? msm : medmaster).join(QStringLiteral(", ")).toStdString(), c.expected.join(QStringLiteral(", ")).toStdString());
        EXPECT_TRUE((c.reportno == 43 ? medmaster : msm).isEmpty());
        // Every pair of the company, none of the other's.
        EXPECT_EQ(int(list.size()), pairs);
        EXPECT_EQ(rows("select m7number from qvmedmaster where m7comp = ?", QStringLiteral("XYZ")), QStringList{QStringLiteral("9")});
        EXPECT_EQ(rows("select m8number from qvmsmmaster where m8comp = ?", QStringLiteral("XYZ")), QStringList{QStringLiteral("9")});
    }
}

} // namespace

// The twelve-month list and the last three periods over a calendar the runs made: a company taken
// on for 2024 (monthly, local currency), each of its twelve periods paid by pay generation and
// closed by the pay update, 2025 started through Start of Pay, its first three periods paid and
// closed and the fourth generated; beside it a second company whose calendar has a period 6 of
// 2025 this one does not have.
namespace {

struct PcrMonthCase {
    int viewyear, updates;
    QStringList expected;
};

class PcrCalendar : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt);
        setSalary(QStringLiteral("    1"), 1000, 0, QStringLiteral("m1pmethod = 'C'"));
        for (;;) {
            const int year = ctx().c2taxyear, period = ctx().c2period;
            if (year == 2025 && period == 4)
                break;
            payAndClosePeriod();
            if (HasFatalFailure())
                return;
            if (year == 2024 && period == 12)
                startNextTaxYear();
            else
                startNextPeriod();
            if (HasFatalFailure())
                return;
        }
        generatePeriod();
        if (HasFatalFailure())
            return;
        // Two companies in one file: the take-on gives each company a database file of its own.
        copyToSecondCompany("QVCODATES", {}, 1);
        copyToSecondCompany("QVCOTOTS", {}, 1);
        // The second company's own period 6 of 2025, which this company has not reached.
        exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3finalfds) values ('XYZ', 2025, 6, '27/06/2025', 'N')"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The calendar's pay day of a period, as "MM/yy".
    static QString pcrCaption(int year, int period)
    {
        const QDate d = QDate::fromString(
            scalar(QStringLiteral("select c3payday from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {year, period})
                .toString()
                .trimmed(),
            QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d.toString(QStringLiteral("MM/yy")) : QStringLiteral("?");
    }
};

QStringList pcrCaptions(const std::vector<ListedMonth>& months)
{
    QStringList out;
    for (const ListedMonth& m : months)
        out << QStringLiteral("%1 %2 %3").arg(m.caption).arg(m.month).arg(m.taxyear);
    return out;
}

// Latest first, each month once, this company's only, at most twelve; the periods of the viewed
// year beyond its updates left out, the year before taken whole. Each caption is the month of the
// period's pay day on the calendar the runs made.
TEST_F(PcrCalendar, TwelveMonthListOfTheRunsCalendar)
{
    if (HasFatalFailure())
        return;
    ASSERT_EQ(ctx().c2taxyear, 2025);
    ASSERT_EQ(ctx().c2period, 4);
    const auto listed = [&](int year, int period) {
        const QString caption = pcrCaption(year, period);
        return QStringLiteral("%1 %2 %3").arg(caption).arg(caption.left(2).toInt()).arg(year);
    };
    QStringList updated3, none, first2;
    for (int p = 3; p >= 1; --p)
        updated3 << listed(2025, p);
    for (int p = 12; p >= 1; --p) {
        none << listed(2024, p);
        if (updated3.size() < 12)
            updated3 << listed(2024, p);
    }
    for (int p = 2; p >= 1; --p)
        first2 << listed(2024, p);
    // By hand: the take-on's monthly pay days fall in the periods' own months.
    ASSERT_EQ(updated3.first(), QStringLiteral("03/25 3 2025"));
    ASSERT_EQ(updated3.last(), QStringLiteral("04/24 4 2024"));
    const PcrMonthCase cases[] = {{2025, 3, updated3}, {2025, 0, none}, {2024, 2, first2}};
    for (const PcrMonthCase& k : cases)
        EXPECT_EQ(pcrCaptions(listmonths(QStringLiteral("ABC"), k.viewyear, k.updates)).join(QStringLiteral(", ")).toStdString(),
                  k.expected.join(QStringLiteral(", ")).toStdString())
            << k.viewyear << " updates " << k.updates;
}

// The last three periods from the generated current period or from the last update, into the year
// before when the year has fewer; a current period this company's calendar does not have ends the
// search at once, whatever the second company's calendar holds.
TEST_F(PcrCalendar, LastThreePeriodsOfTheRunsCalendar)
{
    if (HasFatalFailure())
        return;
    struct Case {
        bool generated;
        int current, updates;
        std::array<YearPeriod, 3> expected;
    };
    const Case cases[] = {
        {true, 4, 3, {{{2025, 4}, {2025, 3}, {2025, 2}}}},
        {false, 4, 3, {{{2025, 3}, {2025, 2}, {2025, 1}}}},
        {false, 3, 2, {{{2025, 2}, {2025, 1}, {2024, 12}}}},
        {false, 2, 1, {{{2024, 12}, {2024, 11}, {2024, 10}}}},
        {true, 6, 5, {{{2025, 0}, {2025, 0}, {2025, 0}}}},
    };
    for (const Case& k : cases) {
        const auto got = findlast3periods(QStringLiteral("ABC"), 2025, k.current, k.generated, k.updates);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].year, k.expected[i].year) << "current " << k.current << " pair " << i;
            EXPECT_EQ(got[i].period, k.expected[i].period) << "current " << k.current << " pair " << i;
        }
    }
}

} // namespace
