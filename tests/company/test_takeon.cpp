// The take-on run of a new company: the records it writes by type of operation and country, the
// first pay period, the refusals, the all-or-nothing failure, and the rewrite of an existing
// company's shown fields.
#include "common/calendar.h"
#include "common/context.h"
#include "common/paystate.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "company/takeon.h"
#include "company/takeoncodes.h"
#include "db/dberror.h"
#include "payroll/paygen/runchecks.h"
#include "codes/defaultrecords.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "platform/passwordhash.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

// Fixture for runs that create real company databases under a temporary root. takeonrun leaves the
// shared connection dm().ibquorin on the database it made, and the helpers below query that same
// connection, so they read the company taken on last.
class TakeOnTest : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;

    // The files folder exists before each test, so whatever a test later lists in it was made by
    // the run or by the test itself.
    void SetUp() override { QDir().mkpath(qv::filesFolder()); }
    void TearDown() override
    {
        // The step hook is global. Left in place, it would make the take-on of the next test fail
        // too.
        qv::takeOnStepHook() = nullptr;
        // The connections are closed here because the fixture's members, root among them, are
        // destroyed only after TearDown, and the database file lies under that root.
        dm().closeAll();
        dm().ibquorin.close();
    }

    static qv::TakeOnChoices choices(const QString& code, const QString& operation = qv::kCommercial,
                                     const QString& country = QStringLiteral("Zim"), int year = 2026,
                                     const QDate& today = QDate(2026, 12, 14))
    {
        // The base holds what a user would enter. setdefaults then completes it for the operation
        // and country, with a pay date worked out from the tax year, the default frequency and the
        // given day, so no test depends on the real date.
        qv::TakeOnChoices base;
        base.code = code;
        base.operation = operation;
        base.country = country;
        base.taxYear = year;
        base.name = QStringLiteral("Acme Trading");
        base.district = QStringLiteral("Mazowe");
        // Mixed case and a space on purpose: the stored password must later match "SECRET".
        base.password = QStringLiteral("Se cret");
        return qv::setdefaults(base, qv::takeOnPayDate(year, base.paid, today));
    }

    QString dbFile(const QString& folder) const
    {
        return qv::joinPath(qv::joinPath(qv::filesFolder(), folder), QStringLiteral("vavarod.iru"));
    }

    static QVariantMap row(const QString& sql, const QVariantList& binds = {})
    {
        // Returns the first row only, keyed by upper-case column name. With no row the map is
        // empty and its values read as empty text or zero, so a check for "" or 0 needs a count
        // beside it to prove that the row exists.
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        QVariantMap m;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return m;
    }
    static QVariantList rows(const QString& sql, const QVariantList& binds = {})
    {
        // Collects the first column only, in the order the query gives, so a caller that compares
        // positions needs an order by.
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        QVariantList out;
        while (q.next())
            out << q.value(0);
        return out;
    }
    static int count(const QString& table, const QString& where = QString(), const QVariantList& binds = {})
    {
        // The table name and the condition are joined into the statement as they stand; values go
        // in through binds, one for each question mark in the condition.
        return dm().ibquorin.scalar(QStringLiteral("select count(*) from ") + table +
                                        (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                                    binds)
            .toInt();
    }
    // Trims both ends, so it cannot show a wrong number of leading spaces. Codes that are
    // right-aligned in their column go through padded() instead.
    static QString text(const QVariant& v) { return v.toString().trimmed(); }
    // CHAR values as stored, without the padding the server adds.
    static QString padded(const QVariant& v)
    {
        // Only trailing spaces are removed: a stored "  1" stays "  1", where text() would give
        // "1".
        QString s = v.toString();
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }

    // Rows of every company table together (the database holds nothing else of a company).
    static int companyRows()
    {
        // The sum is useful only as a test for zero, to prove that a failed run left no row in
        // these tables. A new table that the take-on writes has to be added to the list, or its
        // leftovers go unseen.
        int n = 0;
        for (const char* t : {"QVCOMPANY", "QVPARAM", "QVDEDN", "QVALLOW", "QVDCOMP", "QVCODE", "QVLVETYPE", "QVPPT",
                              "QVCOST", "QVGRADE", "QVMEDAID", "QVMSCHEME", "QVMASTER", "QVPMASTER", "QVDATES", "QVCODATES",
                              "QVNEC", "QVBNK", "QVBRANCH"})
            n += count(QString::fromLatin1(t));
        return n;
    }
};

TEST_F(TakeOnTest, CommercialZimbabweGetsEveryRecordInTheCompanyFolder)
{
    // An ASSERT, since all that follows reads the database this run creates. The dialog texts are
    // printed on failure because they hold the reason for a refusal.
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("ABC")), QDate(2026, 12, 14))) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(dbFile(QStringLiteral("ABC"))));
    // No file with the suffix ".new" may remain beside the finished database.
    EXPECT_FALSE(QFile::exists(dbFile(QStringLiteral("ABC")) + QStringLiteral(".new")));
    EXPECT_EQ(QDir(qv::filesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ABC")});
    EXPECT_EQ(ctx().dbfile, dbFile(QStringLiteral("ABC")));
    EXPECT_EQ(dm().ibquorin.databaseName(), dbFile(QStringLiteral("ABC")));

    const QVariantMap co = row(QStringLiteral("select * from QVCOMPANY"));
    EXPECT_EQ(count(QStringLiteral("QVCOMPANY")), 1);
    EXPECT_EQ(text(co["C2COMP"]), "ABC");
    EXPECT_EQ(text(co["C2NAME"]), "Acme Trading");
    EXPECT_EQ(text(co["C2SW"]), "S");
    EXPECT_EQ(text(co["C2PAID"]), "M");
    EXPECT_EQ(text(co["C2MONTHEND"]), "Y");
    EXPECT_DOUBLE_EQ(co["C2NORMALTIME"].toDouble(), 22);
    EXPECT_DOUBLE_EQ(co["C2HPDAY"].toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(co["C2WCIF"].toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(co["C2ROUNDAMT"].toDouble(), 1);
    EXPECT_EQ(text(co["C2AUTOPENSION"]), "Y");
    EXPECT_EQ(text(co["C2AUTOMEDAID"]), "Y");
    EXPECT_EQ(text(co["C2AUTONEC"]), "Y");
    EXPECT_EQ(text(co["C2NEC"]), "Com");
    EXPECT_EQ(text(co["C2USEBASE"]), "Y");
    EXPECT_EQ(co["C2TAXYEAR"].toInt(), 2026);
    EXPECT_EQ(co["C2PERIOD"].toInt(), 1);
    // The day of the run lies in tax year 2026, so it becomes the pay date of period 1. In a
    // monthly company December is then the only month still to be paid, which gives one pay left.
    EXPECT_EQ(text(co["C2PAYDATE"]), "14/12/2026");
    EXPECT_EQ(co["C2PDAYSLEFT"].toInt(), 1);
    EXPECT_EQ(text(co["C2LASTUPDATE"]), "");
    EXPECT_EQ(text(co["C2POWERON"]), "N");
    EXPECT_DOUBLE_EQ(co["C2NSSAE"].toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(co["C2NSSAC"].toDouble(), 4.5);
    // The password is stored as a hash, not as text. "Se cret" was entered and "SECRET" matches,
    // so case and spaces do not count.
    EXPECT_TRUE(qv::isPasswordHash(text(co["C2PASSWORD"])));
    EXPECT_TRUE(qv::passwordMatches(QStringLiteral("SECRET"), text(co["C2PASSWORD"])));
    EXPECT_EQ(text(co["C2SUPERPASS"]), "");

    const QVariantMap p = row(QStringLiteral("select * from QVPARAM"));
    EXPECT_EQ(text(p["P7COMP"]), "ABC");
    EXPECT_EQ(text(p["P7FLAG87"]), "N");
    EXPECT_EQ(text(p["P7FLAG88"]), "N");
    // The last end day is the close of the month before period 1: the period ends on 31/12/2026,
    // so this one is 30/11/2026.
    EXPECT_EQ(text(p["P7LASTENDDAY"]), "30/11/2026");
    EXPECT_DOUBLE_EQ(p["P7ROUNDAMT"].toDouble(), 1);
    EXPECT_EQ(text(p["P7FLAG85"]), "N");
    EXPECT_EQ(text(p["P7SECTOR"]), "All");

    const QVariantMap cd = row(QStringLiteral("select * from QVCODATES"));
    EXPECT_EQ(count(QStringLiteral("QVCODATES")), 1);
    EXPECT_EQ(cd["C3YEAR"].toInt(), 2026);
    EXPECT_EQ(cd["C3PERIOD"].toInt(), 1);
    EXPECT_EQ(text(cd["C3PAYDAY"]), "14/12/2026");
    EXPECT_EQ(text(cd["C3ENDDAY"]), "31/12/2026");
    EXPECT_EQ(cd["C3MONTH"].toInt(), 12);
    EXPECT_EQ(text(cd["C3SEM"]), "1");
    EXPECT_EQ(text(cd["C3MONTHEND"]), "Y");
    EXPECT_EQ(cd["C3PDAYSLEFT"].toInt(), 1);
    EXPECT_DOUBLE_EQ(cd["C3CROSSRATE"].toDouble(), 1);
    EXPECT_NEAR(cd["C3ZIGRATE"].toDouble(), 2498.7242, 1e-9);

    // Codes and reference records.
    EXPECT_EQ(count(QStringLiteral("QVDEDN")), int(qv::takeOnDeductionCodes(QStringLiteral("Zim")).size()) + 1);
    EXPECT_EQ(count(QStringLiteral("QVDEDN"), QStringLiteral("D1DEDN = 501")), 1);
    EXPECT_EQ(text(row(QStringLiteral("select D1DESC from QVDEDN where D1DEDN = 91"))["D1DESC"]), "NSSA");
    EXPECT_EQ(count(QStringLiteral("QVDCOMP")), 13);
    EXPECT_EQ(count(QStringLiteral("QVALLOW")), 38);
    EXPECT_EQ(text(row(QStringLiteral("select A1DESC from QVALLOW where A1ALLOW = 85"))["A1DESC"]), "Electricity (Benefit");
    // The four leading spaces belong to the stored short name, hence padded(); text() would strip
    // them and the comparison would fail.
    EXPECT_EQ(padded(row(QStringLiteral("select A1SHORT from QVALLOW where A1ALLOW = 92"))["A1SHORT"]), "    Bfwd Bal");
    EXPECT_EQ(count(QStringLiteral("QVCODE")), 8);
    const QVariantList ppts = rows(QStringLiteral("select P1PPT from QVPPT order by P1PPT"));
    // The size is asserted first because the next lines index the list. The codes are text of
    // three characters, so "  1" sorts before "999".
    ASSERT_EQ(ppts.size(), 2);
    EXPECT_EQ(padded(ppts[0]), "  1");
    EXPECT_EQ(padded(ppts[1]), "999");
    EXPECT_EQ(text(row(QStringLiteral("select P1DESC from QVPPT where P1PPT = '  1'"))["P1DESC"]), "Harare");
    EXPECT_EQ(count(QStringLiteral("QVCOST")), 5);
    EXPECT_EQ(count(QStringLiteral("QVGRADE")), 13);
    EXPECT_EQ(count(QStringLiteral("QVMEDAID")), 5);
    EXPECT_EQ(count(QStringLiteral("QVMSCHEME")), 19);
    EXPECT_NEAR(row(QStringLiteral("select L2LVEALLOW from QVLVETYPE where L2LVETYPE = 'LE'"))["L2LVEALLOW"].toDouble(), 1.833, 1e-9);
    const QVariantMap m = row(QStringLiteral("select * from QVMASTER"));
    EXPECT_EQ(text(m["M1NUMBER"]), "99999");
    // The employee record must carry the pay point code with its two leading spaces, exactly as
    // QVPPT stores it, for the two to match.
    EXPECT_EQ(padded(m["M1PPT"]), "  1");
    EXPECT_EQ(text(m["M1ABSENT"]), "Y");
    EXPECT_EQ(text(m["M1EXEMP"]), "Y");
    EXPECT_EQ(text(row(QStringLiteral("select D3END from QVDATES"))["D3END"]), "01/01/2016");
    EXPECT_EQ(count(QStringLiteral("QVPMASTER")), 1);
    EXPECT_GT(count(QStringLiteral("QVBNK")), 0);
    EXPECT_EQ(count(QStringLiteral("QVNEC"), QStringLiteral("N2NEC = 'Com'")), 1);
    // No settings record: it is made at the company's first start.
    EXPECT_EQ(count(QStringLiteral("QVQUEST")), 0);
}

// One row of expectations for the parameterised test below: the first two fields are the input,
// the others what the new company must hold. It stands outside the test because the fixture's
// parameter type and the list of values both need it.
struct Case {
    const char* operation;
    const char* country;
    const char* nec;
    const char* sw;
    double hpday, wcif, roundamt;
    const char* autonec;
    // Stands for the codes 15, 101 and 102 together: each is present once or not at all.
    bool zimDedns;
    const char* comp91;
    // farmAllows covers the allowance codes 21 and 22, and paternity the leave type PA.
    bool farmAllows, paternity;
    // medaids also decides the schemes: any number above zero expects 19 rows in QVMSCHEME, and
    // zero expects none.
    int payPoints, costCentres, medaids;
    const char* flag85;
    const char* sector;
    double leAllow;
    const char* flag7;
};

// WithParamInterface adds GetParam() without bringing in a second ::testing::Test base, which
// TestWithParam would do beside TakeOnTest.
class TakeOnCases : public TakeOnTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TakeOnCases, DefaultsCodesAndRecords)
{
    const Case& k = GetParam();
    // Each row runs in a fixture of its own with a fresh root, so the same code T1 can be used
    // every time without being refused as an existing company.
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("T1"), QString::fromLatin1(k.operation), QString::fromLatin1(k.country)),
                              QDate(2026, 12, 14)))
        << dialogs->texts().join('|').toStdString();
    const QVariantMap co = row(QStringLiteral("select * from QVCOMPANY"));
    EXPECT_EQ(text(co["C2NEC"]), k.nec);
    EXPECT_EQ(text(co["C2SW"]), k.sw);
    EXPECT_DOUBLE_EQ(co["C2HPDAY"].toDouble(), k.hpday);
    EXPECT_DOUBLE_EQ(co["C2WCIF"].toDouble(), k.wcif);
    EXPECT_DOUBLE_EQ(co["C2ROUNDAMT"].toDouble(), k.roundamt);
    EXPECT_EQ(text(co["C2AUTONEC"]), k.autonec);
    EXPECT_EQ(text(co["C2COUNTRY"]), k.country);
    const QVariantMap p = row(QStringLiteral("select * from QVPARAM"));
    // The rounding amount is kept in both QVCOMPANY and QVPARAM, and the two must agree.
    EXPECT_DOUBLE_EQ(p["P7ROUNDAMT"].toDouble(), k.roundamt);
    EXPECT_EQ(text(p["P7FLAG85"]), k.flag85);
    EXPECT_EQ(text(p["P7SECTOR"]), k.sector);
    EXPECT_EQ(text(p["P7FLAG7"]), k.flag7);
    for (int code : {15, 101, 102})
        EXPECT_EQ(count(QStringLiteral("QVDEDN"), QStringLiteral("D1DEDN = ?"), {code}), k.zimDedns ? 1 : 0) << code;
    EXPECT_EQ(text(row(QStringLiteral("select D6DESC from QVDCOMP where D6CODE = 91"))["D6DESC"]), k.comp91);
    for (int code : {21, 22})
        EXPECT_EQ(count(QStringLiteral("QVALLOW"), QStringLiteral("A1ALLOW = ?"), {code}), k.farmAllows ? 1 : 0) << code;
    EXPECT_EQ(count(QStringLiteral("QVLVETYPE"), QStringLiteral("L2LVETYPE = 'PA'")), k.paternity ? 1 : 0);
    EXPECT_EQ(count(QStringLiteral("QVPPT")), k.payPoints);
    EXPECT_EQ(count(QStringLiteral("QVCOST")), k.costCentres);
    EXPECT_EQ(count(QStringLiteral("QVMEDAID")), k.medaids);
    EXPECT_EQ(count(QStringLiteral("QVMSCHEME")), k.medaids ? 19 : 0);
    EXPECT_GT(count(QStringLiteral("QVGRADE")), 0);
    EXPECT_NEAR(row(QStringLiteral("select L2LVEALLOW from QVLVETYPE where L2LVETYPE = 'LE'"))["L2LVEALLOW"].toDouble(), k.leAllow, 1e-9);
    // Deduction codes carry no percentage or currency flag of an earlier company.
    EXPECT_EQ(count(QStringLiteral("QVDEDN"), QStringLiteral("D1PERCENT <> 0")), 0);
}

// The rows separate what follows the country from what follows the operation. Both Zambian rows
// have 8 hours, no WCIF, rounding of 1000, NAPSA and paternity leave, whatever the operation.
// Horticulture shares the farmer's allowances, pay points, cost centres and leave, but keeps the
// sector "All" and flag85 at N.
INSTANTIATE_TEST_SUITE_P(
    ByOperationAndCountry, TakeOnCases,
    ::testing::Values(
        Case{"Commercial", "Zim", "Com", "S", 7.5, 1.2, 1, "Y", true, "NSSA", false, false, 2, 5, 5, "N", "All", 1.833, "N"},
        Case{"Farmer", "Zam", "Agr", "W", 8, 0, 1000, "Z", false, "NAPSA", true, true, 4, 8, 0, "Y", "Agr", 2.5, "Y"},
        Case{"Farmer", "Zim", "Agr", "W", 8, 1.38, 1, "Y", true, "NSSA", true, false, 4, 8, 0, "Y", "Agr", 2.5, "N"},
        Case{"Horticulture", "Zim", "Hor", "W", 8, 1.38, 1, "Y", true, "NSSA", true, false, 4, 8, 0, "N", "All", 2.5, "N"},
        Case{"Commercial", "Bot", "Com", "S", 7.5, 1.2, 1, "Z", false, "NSSA", false, false, 2, 5, 5, "N", "All", 1.833, "Y"},
        Case{"Commercial", "Zam", "Com", "S", 8, 0, 1000, "Z", false, "NAPSA", false, true, 2, 5, 5, "N", "All", 1.833, "Y"},
        Case{"Commercial", "Ken", "Com", "S", 7.5, 1.2, 1, "Y", false, "NSSF", false, false, 2, 5, 5, "N", "All", 1.833, "Y"}));

TEST_F(TakeOnTest, ZambianFarmerGetsRoundingOf1000AndNoWcif)
{
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("ZF"), qv::kFarmer, QStringLiteral("Zam")), QDate(2026, 12, 14)));
    EXPECT_DOUBLE_EQ(row(QStringLiteral("select C2ROUNDAMT from QVCOMPANY"))["C2ROUNDAMT"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(row(QStringLiteral("select C2WCIF from QVCOMPANY"))["C2WCIF"].toDouble(), 0);
    // One count over the three codes that the Zimbabwean list has; a single one of them in a
    // Zambian company would make it fail.
    EXPECT_EQ(count(QStringLiteral("QVDEDN"), QStringLiteral("D1DEDN in (15, 101, 102)")), 0);
    EXPECT_EQ(text(row(QStringLiteral("select D6DESC from QVDCOMP where D6CODE = 91"))["D6DESC"]), "NAPSA");
}

TEST_F(TakeOnTest, PaysLeftAndPayDateByFrequencyAndDate)
{
    struct P {
        const char* paid;
        QDate today;
        int year;
        const char* payday;
        const char* endday;
        const char* lastend;
        int left;
        const char* monthend;
    };
    // Monthly rows end on the last day of the month, and the last end is the month end before:
    // 15/03/2026 gives 31/03 and 28/02, with the ten months March to December left. Weekly and
    // fortnightly rows end on the pay day itself, and the last end lies 7 or 14 days earlier:
    // 14/12 less 14 days is 30/11.
    const P cases[] = {
        {"M", QDate(2026, 12, 14), 2026, "14/12/2026", "31/12/2026", "30/11/2026", 1, "Y"},
        {"W", QDate(2026, 12, 14), 2026, "14/12/2026", "14/12/2026", "07/12/2026", 2, "N"},
        {"F", QDate(2026, 12, 14), 2026, "14/12/2026", "14/12/2026", "30/11/2026", 1, "N"},
        {"M", QDate(2026, 3, 15), 2026, "15/03/2026", "31/03/2026", "28/02/2026", 10, "Y"},
        {"M", QDate(2026, 2, 10), 2026, "10/02/2026", "28/02/2026", "31/01/2026", 11, "Y"},
        // Today outside the tax year: the calendar's date for period 1.
        {"M", QDate(2026, 12, 14), 2025, "27/01/2025", "31/01/2025", "31/12/2024", 12, "Y"},
        {"W", QDate(2026, 12, 14), 2025, "07/01/2025", "07/01/2025", "31/12/2024", 51, "N"},
        {"F", QDate(2026, 12, 14), 2025, "14/01/2025", "14/01/2025", "31/12/2024", 25, "N"},
    };
    int n = 0;
    for (const P& k : cases) {
        SCOPED_TRACE(std::string(k.paid) + " " + k.today.toString().toStdString() + " " + std::to_string(k.year));
        // All runs share one root, so each needs a new code, P1 to P8. A repeated code would meet
        // the database of the earlier row and be refused.
        const QString code = QStringLiteral("P%1").arg(++n);
        qv::TakeOnChoices ch = choices(code, qv::kCommercial, QStringLiteral("Zim"), k.year, k.today);
        // The frequency is replaced after choices() has already worked out a pay date for the
        // default one. The expected dates differ by frequency, so takeonrun must derive them from
        // this field and from the day passed to it.
        ch.paid = QString::fromLatin1(k.paid);
        ASSERT_TRUE(qv::takeonrun(ch, k.today)) << dialogs->texts().join('|').toStdString();
        const QVariantMap co = row(QStringLiteral("select * from QVCOMPANY"));
        const QVariantMap cd = row(QStringLiteral("select * from QVCODATES"));
        EXPECT_EQ(text(co["C2PAYDATE"]), k.payday);
        EXPECT_EQ(co["C2PDAYSLEFT"].toInt(), k.left);
        EXPECT_EQ(cd["C3PDAYSLEFT"].toInt(), k.left);
        EXPECT_EQ(text(cd["C3PAYDAY"]), k.payday);
        EXPECT_EQ(text(cd["C3ENDDAY"]), k.endday);
        EXPECT_EQ(text(cd["C3MONTHEND"]), k.monthend);
        EXPECT_EQ(cd["C3YEAR"].toInt(), k.year);
        EXPECT_EQ(text(row(QStringLiteral("select P7LASTENDDAY from QVPARAM"))["P7LASTENDDAY"]), k.lastend);
    }
}

TEST_F(TakeOnTest, CalendarBuildAndPeriodReadInARunCorrectNothing)
{
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("ABC")), QDate(2026, 12, 14)));
    // The whole row is kept, so a change in any column of the period shows in the comparison at
    // the end, not just one in the dates.
    const QVariantMap before = row(QStringLiteral("select * from QVCODATES"));
    ASSERT_TRUE(qv::a003startup());
    {
        qv::RunTransaction run;
        run.ownPeriod();
        ctx().viewyear = 2026;
        qv::a143storedates();
        // Set again so that the read does not depend on what a143storedates leaves in the context.
        // The read takes its key from viewyear and viewperiod, here period 1 of 2026.
        ctx().viewyear = 2026;
        ctx().viewperiod = 1;
        qv::a08rdcodate();
        EXPECT_EQ(ctx().foundflag, QStringLiteral("Y"));
        // Committed before the comparison, so that a correction made to the period within the run
        // would show up there.
        run.commit();
    }
    EXPECT_EQ(row(QStringLiteral("select * from QVCODATES")), before);
    // The comparison above sees only the first row; this count makes sure that building the
    // calendar added no second one.
    EXPECT_EQ(count(QStringLiteral("QVCODATES")), 1);
}

TEST_F(TakeOnTest, FailureAtTheLastWriteLeavesNoFolderAndNoFile)
{
    // The hook is called with the name of each step and may throw in its place. Failing at
    // "writeparams" leaves the earlier steps done, so there is something to undo.
    qv::takeOnStepHook() = [](const QString& step) {
        if (step == QLatin1String("writeparams"))
            throw qv::DbError(QStringLiteral("forced failure"));
    };
    EXPECT_FALSE(qv::takeonrun(choices(QStringLiteral("ABC")), QDate(2026, 12, 14)));
    // The cause must reach the user as an error, and no ordinary message may appear beside it.
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).join('|').contains(QStringLiteral("forced failure")));
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Message).isEmpty());
    // AllEntries covers files as well as folders: the company folder and the unfinished database
    // must both be gone. The connection must be closed too, since its database no longer exists.
    EXPECT_TRUE(QDir(qv::filesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(dm().ibquorin.isOpen());
}

TEST_F(TakeOnTest, FailureInAnExistingEmptyDatabaseKeepsNoRows)
{
    const QString file = dbFile(QStringLiteral("ABC"));
    // The folder and an empty database are put in place beforehand. The run did not make them, so
    // on failure it has to undo its rows but leave the file.
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), file));
    // QFile::copy carries over the permissions of its source, so a read-only template would give a
    // database that cannot be written.
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qv::takeOnStepHook() = [](const QString& step) {
        if (step == QLatin1String("writeparams"))
            throw qv::DbError(QStringLiteral("forced failure"));
    };
    EXPECT_FALSE(qv::takeonrun(choices(QStringLiteral("ABC")), QDate(2026, 12, 14)));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files), QStringList{QStringLiteral("vavarod.iru")});
    // Unlike the failure in a new folder, the connection stays open here, and companyRows() needs
    // it for its counts.
    ASSERT_TRUE(dm().ibquorin.isOpen());
    EXPECT_EQ(companyRows(), 0);

    // The same database then takes the company on.
    qv::takeOnStepHook() = nullptr;
    dialogs->clear();
    // The lower-case code must find the folder ABC and store the company as ABC, which also shows
    // that the failed attempt left nothing that would count as data.
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("abc")), QDate(2026, 12, 14))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("QVCOMPANY"), QStringLiteral("C2COMP = 'ABC'")), 1);
}

TEST_F(TakeOnTest, CodesThatCannotNameACompanyAreRefusedBeforeAnythingIsMade)
{
    // Separators, dots, spaces and the empty code are refused. "ABCD" contains only letters but
    // has four characters, one more than the longest code accepted in these tests.
    for (const char* code : {"..", "a/b", "a:b", "a b", "", "ABCD", "\\x", "ab."}) {
        SCOPED_TRACE(code);
        dialogs->clear();
        EXPECT_FALSE(qv::takeonrun(choices(QString::fromLatin1(code)), QDate(2026, 12, 14)));
        // The message is built from the code as typed, so the user sees their own entry and not a
        // corrected form.
        EXPECT_EQ(dialogs->last(), qv::invalidCodeMessage(QString::fromLatin1(code)));
        EXPECT_TRUE(QDir(qv::filesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
    // Surrounding spaces and lower case are corrected, not refused; only a space inside the code,
    // as in "a b" above, makes it invalid.
    EXPECT_EQ(qv::takeOnCode(QStringLiteral(" ab1 ")), QStringLiteral("AB1"));
}

TEST_F(TakeOnTest, CodeAndFolderAreUpperCaseAndNeverASecondCompany)
{
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("abc")), QDate(2026, 12, 14)));
    EXPECT_EQ(text(row(QStringLiteral("select C2COMP from QVCOMPANY"))["C2COMP"]), "ABC");
    EXPECT_TRUE(QFile::exists(dbFile(QStringLiteral("ABC"))));
    // The company exists: "abc" again is refused and nothing beside it is made.
    dialogs->clear();
    // A third spelling, "aBc", must lead to the same folder as "abc". If the folder kept the typed
    // case, a file system that tells case apart would get a second company.
    EXPECT_FALSE(qv::takeonrun(choices(QStringLiteral("aBc")), QDate(2026, 12, 14)));
    EXPECT_EQ(dialogs->last(), qv::kDatabaseNotEmpty);
    EXPECT_EQ(QDir(qv::filesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ABC")});
    EXPECT_EQ(count(QStringLiteral("QVCOMPANY")), 1);
    EXPECT_EQ(count(QStringLiteral("QVDEDN"), QStringLiteral("D1PERCENT <> 0")), 0);
}

TEST_F(TakeOnTest, DatabaseWithDataRowsIsRefusedAndLeftAlone)
{
    const QString file = dbFile(QStringLiteral("XYZ"));
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), file));
    QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The database is opened by hand, since no take-on has pointed the connection at it. The file
    // name has to be set before open().
    ctx().dbfile = file;
    dm().ibquorin.setDatabaseName(file);
    dm().ibquorin.useAdminCredentials();
    dm().ibquorin.open();
    dm().ibquorin.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('OLD', 5, 'Kept')"));
    // Committed, so that the row counts as existing data for the run and is not lost with an open
    // transaction.
    dm().ibquorin.commit();
    // QVCOMPANY is empty here; one row in QVALLOW under another company code is enough for the
    // refusal. The counts afterwards prove that the row is still there and that nothing was
    // written beside it.
    EXPECT_FALSE(qv::takeonrun(choices(QStringLiteral("XYZ")), QDate(2026, 12, 14)));
    EXPECT_EQ(dialogs->last(), qv::kDatabaseNotEmpty);
    EXPECT_EQ(count(QStringLiteral("QVALLOW")), 1);
    EXPECT_EQ(count(QStringLiteral("QVCOMPANY")), 0);
    EXPECT_EQ(count(QStringLiteral("QVDEDN")), 0);
}

TEST_F(TakeOnTest, NoStaleContextReachesTheNewCompany)
{
    // Fills the shared context with values as an earlier company would leave them. None is what a
    // new company starts with, so a value that slips through is visible: a rounding of 77, for
    // example, where the new company must have 1.
    qv::Context& c = ctx();
    c.usdflag = QStringLiteral("Y");
    c.d1percent = 7.5;
    c.g1nece = 3;
    c.g1necc = 4;
    c.p7roundamt = 77;
    c.c2performname = QStringLiteral("Old Bonus");
    c.necfixedamt = 99;
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("ABC")), QDate(2026, 12, 14)));
    EXPECT_EQ(count(QStringLiteral("QVDEDN"), QStringLiteral("D1PERCENT <> 0 or D1NSTFLAG = 'Y'")), 0);
    EXPECT_EQ(count(QStringLiteral("QVGRADE"), QStringLiteral("G1NECE <> 0 or G1NECC <> 0")), 0);
    EXPECT_DOUBLE_EQ(row(QStringLiteral("select P7ROUNDAMT from QVPARAM"))["P7ROUNDAMT"].toDouble(), 1);
    EXPECT_EQ(count(QStringLiteral("QVALLOW"), QStringLiteral("A1DESC = 'Old Bonus'")), 0);
    EXPECT_EQ(count(QStringLiteral("QVNEC"), QStringLiteral("N2FIXEDAMT <> 0")), 0);
}

TEST_F(TakeOnTest, ExistingCompanyEditsChangeOnlyTheGivenFields)
{
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("ABC")), QDate(2026, 12, 14)));
    // A live company: another station's lock and values the take-on never shows.
    dm().ibquorin.exec(QStringLiteral("update QVCOMPANY set C2POWERON = 'Y', C2PAID = 'B', C2SEMESTER = '2', "
                                      "C2PENSIONNO = 'P-77', C2SCALEA = 3"));
    // The changes are committed before the snapshots below are taken, so the comparison covers the
    // values of a company in use and not only those the take-on wrote.
    dm().ibquorin.commit();
    const QVariantMap coBefore = row(QStringLiteral("select * from QVCOMPANY"));
    const QVariantMap pBefore = row(QStringLiteral("select * from QVPARAM"));
    // The edits themselves carry no company code, so the context has to name the company before
    // writeCompanyEdits is called.
    ctx().c2comp = QStringLiteral("ABC");

    qv::CompanyEdits e;
    e.company.insert(QStringLiteral("C2NAME"), QStringLiteral("Acme Holdings"));
    e.param.insert(QStringLiteral("P7AUTOFUN"), QStringLiteral("Y"));
    // Given in plain text and lower case; what is stored in P7PWDB must be a value that matches
    // "LOOK".
    e.pwdb = QStringLiteral("look");
    ASSERT_TRUE(qv::writeCompanyEdits(e));

    QVariantMap coAfter = row(QStringLiteral("select * from QVCOMPANY"));
    QVariantMap pAfter = row(QStringLiteral("select * from QVPARAM"));
    // take() returns the value and removes it from the map. Once the edited fields are taken out
    // here and removed from the snapshots below, the remaining columns can be compared as whole
    // rows.
    EXPECT_EQ(text(coAfter.take(QStringLiteral("C2NAME"))), "Acme Holdings");
    EXPECT_EQ(text(pAfter.take(QStringLiteral("P7AUTOFUN"))), "Y");
    EXPECT_TRUE(qv::passwordMatches(QStringLiteral("LOOK"), text(pAfter.take(QStringLiteral("P7PWDB")))));
    QVariantMap coExpected = coBefore, pExpected = pBefore;
    coExpected.remove(QStringLiteral("C2NAME"));
    pExpected.remove(QStringLiteral("P7AUTOFUN"));
    pExpected.remove(QStringLiteral("P7PWDB"));
    EXPECT_EQ(coAfter, coExpected);
    EXPECT_EQ(pAfter, pExpected);

    // A column that is not the company's is refused and nothing is written.
    qv::CompanyEdits bad;
    bad.company.insert(QStringLiteral("C2NAME"), QStringLiteral("Other"));
    // A valid column stands beside the unknown one on purpose: the name must stay "Acme Holdings",
    // which shows that the edit is refused as a whole and not column by column.
    bad.company.insert(QStringLiteral("NOSUCH"), 1);
    EXPECT_FALSE(qv::writeCompanyEdits(bad));
    EXPECT_EQ(text(row(QStringLiteral("select C2NAME from QVCOMPANY"))["C2NAME"]), "Acme Holdings");
}

TEST_F(TakeOnTest, FirstPayRunPassesItsChecksOnceStartOfPaySetsTheRate)
{
    // A tax year with built-in tax tables; today lies after it, so period 1 is the calendar's.
    ASSERT_TRUE(qv::takeonrun(choices(QStringLiteral("ABC"), qv::kCommercial, QStringLiteral("Zim"), 2025),
                              QDate(2026, 12, 14)));
    // Start of Pay sets the interbank rate of the period.
    dm().ibquorin.exec(QStringLiteral("update QVCODATES set C3CROSSRATE = 30"));
    dm().ibquorin.commit();
    // Goes through the preparation of a pay run and returns the first refusal, or an empty text
    // when none is raised. It loads everything again on each call, so the second call sees the
    // changed rate. It uses EXPECT because the fatal ASSERT macros cannot be used in a function
    // that returns a value.
    const auto checks = [] {
        EXPECT_TRUE(qv::a003startup());
        qv::a139checkdate();
        EXPECT_TRUE(qv::selecttaxtable());
        // The period to be viewed comes from the company's tax year and period, which the startup
        // has loaded, so these lines must come after it and before a08rdcodate reads that period.
        ctx().viewyear = ctx().c2taxyear;
        ctx().viewperiod = ctx().c2period;
        qv::a08rdcodate();
        qv::f101firstcost();
        const QString msg = qv::runCheckMessage(qv::RunCheckInput::fromContext());
        // The period check is asked only when the run check has nothing to say, so one message at
        // most comes back.
        return msg.isEmpty() ? qv::periodCheckMessage(qv::PeriodCheckInput::fromContext()) : msg;
    };
    EXPECT_EQ(checks(), QString()) << dialogs->texts().join('|').toStdString();
    // Without the rate the run asks for Start of Pay's rate.
    dm().ibquorin.exec(QStringLiteral("update QVCODATES set C3CROSSRATE = 1"));
    dm().ibquorin.commit();
    // The rate 1 is the one the take-on itself writes, so a new company cannot run its first pay
    // until the rate has been set.
    EXPECT_EQ(checks(), qv::kRateTooLow);
}

} // namespace
