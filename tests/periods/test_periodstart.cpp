// The start of a pay period on a company database: the four records written field by field in one
// transaction, nothing kept after a failure, the major-run lock, the past-rate correction, the
// Christmas-bonus check and the calendar screen's own stores.
#include "periods/periodstart.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using namespace qv;

// The tests share this fixture: SetUp builds company ABC with old values in its records, values()
// supplies one complete set of new ones, and snapshot() and allFour() turn rows into text so that
// a test can prove nothing changed. A typical test alters one field of values() or one row, calls
// a function of the period module and then reads the tables back with text() or number(). Messages
// shown on the way are collected in dialogs, so an unexpected one can be checked for too.
class PeriodStart : public h6test::LoaderTest {
protected:
    // The base SetUp runs first and the database must be connected before the company and
    // parameter rows can be added. The tests read the values set here as the "before" state.
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase(QStringLiteral("ABC")));
        addCompany(QStringLiteral("ABC"), QStringLiteral("Abc Traders"), 2025, 3, QStringLiteral("31/03/2025"));
        addParam(QStringLiteral("ABC"));
        // Nearly all of these old values differ from those in values(), so a column that a start
        // fails to write shows up. The days left go from 10 to 9, for example, and the month from
        // 3 to 4.
        sql(QStringLiteral("update QVCOMPANY set C2MONTHEND = 'N', C2EMAIL = 'old@abc.co.zw', C2CONTACT = 'Old Contact', "
                           "C2CELL = '0772000000', C2USEBASE = 'U', C2USDRATE = 1, C2PDAYSLEFT = 10, C2AMONTH = 3"));
        sql(QStringLiteral("update QVPARAM set P7FLAG87 = 'Y', P7FLAG88 = 'Y', P7LASTENDDAY = '28/02/2025', P7FOREX = 'N', "
                           "P7ZRATE = 1, P7DAYNO = 3, P7FLAG89 = 'N'"));
        sql(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1GREYRATE, Q1AUCTIONRATE, Q1FLAG55, Q1FLAG58) "
                           "values ('ABC', '0', 20, 21, 'X', 'X')"));
        // The context is filled by hand, and only with the company and this flag. Its period stays
        // 0 although the company row is in period 3, which the failure test relies on.
        ctx().c2comp = QStringLiteral("ABC");
        ctx().p7flag89 = QStringLiteral("N");
    }

    // A complete set for period 4 of 2025, following the period 3 that SetUp leaves in the company
    // row. It is returned by value, so a test may change its copy freely. The fractional rates
    // such as 26.75, 30.5 and 2.25 have exact binary forms, so they can be compared after a trip
    // through the database.
    StartValues values()
    {
        StartValues v;
        PeriodRecord& p = v.period;
        p.comp = QStringLiteral("ABC");
        p.year = 2025;
        p.period = 4;
        p.payDay = QStringLiteral("25/04/2025");
        p.endDay = QStringLiteral("30/04/2025");
        p.lastPayRun = QStringLiteral("N");
        p.semester = QStringLiteral("1");
        p.monthEnd = QStringLiteral("Y");
        p.mdesc = QStringLiteral("Yes");
        p.crossRate = 26.75;
        p.usdRate = 30.5;
        p.zrate = 2.25;
        p.zigRate = 2600;
        p.currency = QStringLiteral("U");
        p.forex = QStringLiteral("Y");
        p.finalFds = QStringLiteral("N");
        p.zfinalFds = QStringLiteral("N");
        p.pdaysLeft = 9;
        p.currencyMode = QStringLiteral("E");
        v.settings.greyRate = 31.25;
        v.settings.auctionRate = 27.5;
        v.settings.q1flag55 = QStringLiteral("Y");
        v.settings.q1flag58 = QStringLiteral("I");
        v.salaryCurrency = QStringLiteral("U");
        v.month = 4;
        v.lastEndDay = QStringLiteral("31/03/2025");
        // The day number and the contact details each have a switch. The value beside it is stored
        // only when the switch is true, which a later test checks by turning both off while
        // leaving the new values in place.
        v.writeDayNo = true;
        v.dayNo = 12;
        v.writeContact = true;
        v.contact = QStringLiteral("Tendai Moyo");
        v.cell = QStringLiteral("0772-123-456");
        v.email = QStringLiteral("pay@abc.co.zw");
        return v;
    }

    // Every column of the company's rows of a table, as text, for before-and-after comparisons.
    QStringList snapshot(const QString& table, const QString& keyColumn)
    {
        QStringList rows;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select * from ") + table + QStringLiteral(" where ") + keyColumn
                                         + QStringLiteral(" = 'ABC'"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        // The select has no order by, so the database may return the rows in any order. Sorting
        // makes two snapshots equal whenever the rows are equal.
        rows.sort();
        return rows;
    }
    // The rows are joined in a fixed table order, each table sorted on its own, so one comparison
    // covers all four. A missing record simply adds no rows.
    QStringList allFour()
    {
        return snapshot(QStringLiteral("QVCOMPANY"), QStringLiteral("C2COMP")) + snapshot(QStringLiteral("QVCODATES"), QStringLiteral("C3COMP"))
               + snapshot(QStringLiteral("QVQUEST"), QStringLiteral("Q1COMP")) + snapshot(QStringLiteral("QVPARAM"), QStringLiteral("P7COMP"));
    }
    // Trimming keeps the blank padding of a fixed-width column from failing a comparison.
    QString text(const QString& statement) { return value(statement).toString().trimmed(); }
    double number(const QString& statement) { return value(statement).toDouble(); }
};

TEST_F(PeriodStart, WritesTheFourRecordsAndTheContextFollows)
{
    // The texts of any dialogs are added to the failure output, since the outcome alone doesn't
    // tell why a start was stopped.
    ASSERT_EQ(startperiod(values()), StartOutcome::Started) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty());

    // QVCOMPANY
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 4);
    EXPECT_EQ(value(QStringLiteral("select C2TAXYEAR from QVCOMPANY")).toInt(), 2025);
    EXPECT_EQ(text(QStringLiteral("select C2PAYDATE from QVCOMPANY")), QStringLiteral("25/04/2025"));
    EXPECT_EQ(text(QStringLiteral("select C2MONTHEND from QVCOMPANY")), QStringLiteral("Y")) << "the mark of the period started";
    EXPECT_EQ(value(QStringLiteral("select C2PDAYSLEFT from QVCOMPANY")).toInt(), 9);
    EXPECT_EQ(value(QStringLiteral("select C2AMONTH from QVCOMPANY")).toInt(), 4);
    EXPECT_EQ(text(QStringLiteral("select C2USEBASE from QVCOMPANY")), QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select C2USDRATE from QVCOMPANY")), 30.5);
    EXPECT_EQ(text(QStringLiteral("select C2CONTACT from QVCOMPANY")), QStringLiteral("Tendai Moyo"));
    EXPECT_EQ(text(QStringLiteral("select C2CELL from QVCOMPANY")), QStringLiteral("0772-123-456"));
    EXPECT_EQ(text(QStringLiteral("select C2EMAIL from QVCOMPANY")), QStringLiteral("pay@abc.co.zw"));

    // QVCODATES
    const std::optional<PeriodRecord> r = readperiodrecord(QStringLiteral("ABC"), 2025, 4);
    // This has to be an ASSERT: the lines below dereference the record, which must not happen when
    // the row is missing.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->payDay, QStringLiteral("25/04/2025"));
    EXPECT_EQ(r->endDay, QStringLiteral("30/04/2025"));
    EXPECT_EQ(r->lastPayRun, QStringLiteral("N"));
    EXPECT_EQ(r->semester, QStringLiteral("1"));
    EXPECT_EQ(r->monthEnd, QStringLiteral("Y"));
    EXPECT_EQ(r->mdesc, QStringLiteral("Yes"));
    EXPECT_DOUBLE_EQ(r->crossRate, 26.75);
    EXPECT_DOUBLE_EQ(r->usdRate, 30.5);
    EXPECT_DOUBLE_EQ(r->zrate, 2.25);
    EXPECT_DOUBLE_EQ(r->zigRate, 2600);
    EXPECT_EQ(r->currency, QStringLiteral("U"));
    EXPECT_EQ(r->forex, QStringLiteral("Y"));
    EXPECT_EQ(r->finalFds, QStringLiteral("N"));
    EXPECT_EQ(r->zfinalFds, QStringLiteral("N"));
    EXPECT_EQ(r->pdaysLeft, 9);
    EXPECT_EQ(r->currencyMode, QStringLiteral("E"));

    // QVQUEST
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select Q1GREYRATE from QVQUEST")), 31.25);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select Q1AUCTIONRATE from QVQUEST")), 27.5);
    EXPECT_EQ(text(QStringLiteral("select Q1FLAG55 from QVQUEST")), QStringLiteral("Y"));
    EXPECT_EQ(text(QStringLiteral("select Q1FLAG58 from QVQUEST")), QStringLiteral("I"));

    // QVPARAM
    EXPECT_EQ(text(QStringLiteral("select P7LASTENDDAY from QVPARAM")), QStringLiteral("31/03/2025"));
    EXPECT_EQ(text(QStringLiteral("select P7FOREX from QVPARAM")), QStringLiteral("Y"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select P7ZRATE from QVPARAM")), 2.25);
    EXPECT_EQ(value(QStringLiteral("select P7DAYNO from QVPARAM")).toInt(), 12);
    // Both flags were 'Y' in SetUp and values() has no entry for them, so it is startperiod itself
    // that puts them back to 'N'.
    EXPECT_EQ(text(QStringLiteral("select P7FLAG87 from QVPARAM")), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("select P7FLAG88 from QVPARAM")), QStringLiteral("N"));

    // the context
    const Context& c = ctx();
    EXPECT_EQ(c.c2period, 4);
    EXPECT_EQ(c.c2taxyear, 2025);
    EXPECT_EQ(c.c2paydate, QStringLiteral("25/04/2025"));
    EXPECT_EQ(c.c2pdaysleft, 9);
    EXPECT_EQ(c.c2monthend, QStringLiteral("Y"));
    EXPECT_EQ(c.p7flag87, QStringLiteral("N"));
    EXPECT_EQ(c.p7flag88, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(c.p7zrate, 2.25);
    EXPECT_DOUBLE_EQ(c.q1greyrate, 31.25);
}

TEST_F(PeriodStart, WithoutTheContactOrDayOfMonthTheyAreLeftAlone)
{
    StartValues v = values();
    v.writeContact = false;
    v.writeDayNo = false;
    ASSERT_EQ(startperiod(v), StartOutcome::Started);
    EXPECT_EQ(text(QStringLiteral("select C2CONTACT from QVCOMPANY")), QStringLiteral("Old Contact"));
    EXPECT_EQ(text(QStringLiteral("select C2EMAIL from QVCOMPANY")), QStringLiteral("old@abc.co.zw"));
    EXPECT_EQ(value(QStringLiteral("select P7DAYNO from QVPARAM")).toInt(), 3);
}

TEST_F(PeriodStart, AFortyCharacterEmailKeepsItsFirstTwentyFive)
{
    StartValues v = values();
    // The first 25 of these 40 characters are "payroll.office.manager@ex". The long address must
    // be cut without a failure, as the start is still expected to succeed.
    v.email = QStringLiteral("payroll.office.manager@examplecompany.zw");
    ASSERT_EQ(v.email.size(), 40);
    ASSERT_EQ(startperiod(v), StartOutcome::Started);
    EXPECT_EQ(text(QStringLiteral("select C2EMAIL from QVCOMPANY")), v.email.left(25));
}

TEST_F(PeriodStart, RatesAreCorrectedOnTheWayIn)
{
    StartValues v = values();
    // Both rates are changed before they are stored: 0.5 is raised to 1.0, and 0 is replaced by
    // kDefaultZigRate. The year is part of the key, so the record is read back under 2024.
    v.period.crossRate = 0.5;   // below 1
    v.period.zigRate = 0;       // a 2024 row read with 0
    v.period.year = 2024;
    ASSERT_EQ(startperiod(v), StartOutcome::Started);
    const std::optional<PeriodRecord> r = readperiodrecord(QStringLiteral("ABC"), 2024, 4);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->crossRate, 1.0);
    EXPECT_DOUBLE_EQ(r->zigRate, kDefaultZigRate);
}

TEST_F(PeriodStart, AFailureAfterTheCompanyRecordLeavesAllFourAsTheyWere)
{
    // This row must go in before the trigger exists, or the trigger would refuse it as well. It
    // gives the snapshot a calendar row with a pay date and rate of its own, 20/04/2025 and 3,
    // which must survive the failed start.
    sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3CROSSRATE) values ('ABC', 2025, 4, '20/04/2025', 3)"));
    // The calendar row cannot be written: the database refuses it.
    sql(QStringLiteral("create exception E_NO_CALENDAR 'calendar write refused'"));
    // The trigger fires on insert and on update, so the write is refused whichever way the row is
    // stored. The exception it names has to be created first.
    sql(QStringLiteral("create trigger T_NO_CALENDAR for QVCODATES before insert or update as begin exception E_NO_CALENDAR; end"));
    const QStringList before = allFour();

    EXPECT_EQ(startperiod(values()), StartOutcome::Failed);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Message).size(), 1);
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("calendar write refused"))) << dialogs->last().toStdString();
    EXPECT_EQ(allFour(), before);
    // The 0 is what the context held before the call; the company row itself says 3. A failed
    // start must not leave the context ahead of the database.
    EXPECT_EQ(ctx().c2period, 0) << "the context keeps its values";
}

TEST_F(PeriodStart, AMissingParameterRecordIsAnErrorAndNothingIsWritten)
{
    sql(QStringLiteral("delete from QVPARAM"));
    // The snapshot is taken after the delete, so it holds no parameter row and the comparison also
    // proves that the start didn't create one.
    const QStringList before = allFour();
    EXPECT_EQ(startperiod(values()), StartOutcome::Failed);
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("parameter record"))) << dialogs->last().toStdString();
    EXPECT_EQ(allFour(), before);
}

TEST_F(PeriodStart, AMissingSettingsRecordIsSkipped)
{
    // Unlike the parameter record, a missing QVQUEST row doesn't stop the start: the other records
    // are written and no row is made for it.
    sql(QStringLiteral("delete from QVQUEST"));
    ASSERT_EQ(startperiod(values()), StartOutcome::Started);
    EXPECT_EQ(value(QStringLiteral("select count(*) from QVQUEST")).toInt(), 0) << "not created";
    EXPECT_EQ(value(QStringLiteral("select C2PERIOD from QVCOMPANY")).toInt(), 4);
}

TEST_F(PeriodStart, RefusedWhileAMajorRunHoldsTheLock)
{
    // The lock is the mark in the company row. The context flag and the access level are set along
    // with it to bring about the refusal.
    sql(QStringLiteral("update QVCOMPANY set C2POWERON = 'Y'"));
    ctx().p7flag89 = QStringLiteral("Y");
    ctx().accesslevel = QStringLiteral("N");
    const QStringList before = allFour();
    EXPECT_EQ(startperiod(values()), StartOutcome::Refused);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run.")));
    EXPECT_EQ(allFour(), before);

    // Only the company row changes here. The context flag and access level stay as they were, so
    // the start succeeds because the lock in the database is gone.
    sql(QStringLiteral("update QVCOMPANY set C2POWERON = 'N'"));
    EXPECT_EQ(startperiod(values()), StartOutcome::Started) << "free again once the run has ended";
}

TEST_F(PeriodStart, APastRateCorrectionStoresOnlyTheRateAndTheMode)
{
    sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE, C3USENOSTRA, C3USDRATE, "
                       "C3ZIGRATE, C3CURRENCY, C3PDAYSLEFT, C3MONTHEND, C3MDESC, C3SEM) values "
                       "('ABC', 2025, 2, '27/02/2025', '28/02/2025', 1, 'N', 30, 2600, 'U', 11, 'Y', 'Yes', '1')"));
    // Taken while the rate is 1 and the mode 'N'. Once those two are put back by hand below, any
    // other column the correction had touched would still differ from this.
    QStringList before = snapshot(QStringLiteral("QVCODATES"), QStringLiteral("C3COMP"));
    const QStringList others = snapshot(QStringLiteral("QVCOMPANY"), QStringLiteral("C2COMP")) + snapshot(QStringLiteral("QVPARAM"), QStringLiteral("P7COMP"));

    ASSERT_TRUE(updatepastrate(QStringLiteral("ABC"), 2025, 2, 26.5, QStringLiteral("E")));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select C3CROSSRATE from QVCODATES where C3PERIOD = 2")), 26.5);
    EXPECT_EQ(text(QStringLiteral("select C3USENOSTRA from QVCODATES where C3PERIOD = 2")), QStringLiteral("E"));
    // Put the two back and everything else is as it was.
    sql(QStringLiteral("update QVCODATES set C3CROSSRATE = 1, C3USENOSTRA = 'N' where C3PERIOD = 2"));
    EXPECT_EQ(snapshot(QStringLiteral("QVCODATES"), QStringLiteral("C3COMP")), before);
    EXPECT_EQ(snapshot(QStringLiteral("QVCOMPANY"), QStringLiteral("C2COMP")) + snapshot(QStringLiteral("QVPARAM"), QStringLiteral("P7COMP")), others);

    // Period 7 has no row. The correction reports false, so a caller can tell that no rate was
    // stored.
    EXPECT_FALSE(updatepastrate(QStringLiteral("ABC"), 2025, 7, 26.5, QStringLiteral("E"))) << "no row to correct";
}

TEST_F(PeriodStart, ABonusPaidInAPeriodWithoutARateIsFound)
{
    // The check takes no arguments, so the year has to be in the context before it is called.
    ctx().c2taxyear = 2025;
    sql(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 4, 'Bonus', 'X')"));
    // The rows belong together: the pay line of 500 uses allowance code 4, the bonus set up above,
    // and falls in period 2 of 2025, whose calendar row below has a rate of 1. That 1 counts as no
    // rate entered, since raising it to 26.5 ends the finding.
    sql(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6AAMT) values "
                       "('ABC', '999', 2025, 2, 1, 4, 500)"));
    sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3CROSSRATE) values ('ABC', 2025, 2, '27/02/2025', 1)"));
    EXPECT_TRUE(checkbonusrates());
    EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter an Interbank Rate for all Pay Periods with Christmas Bonuses"));

    // The first message is cleared so that the empty list at the end speaks for the second check
    // alone.
    dialogs->clear();
    ASSERT_TRUE(updatepastrate(QStringLiteral("ABC"), 2025, 2, 26.5, QStringLiteral("E")));
    EXPECT_FALSE(checkbonusrates()) << "the corrected rate clears the finding";
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(PeriodStart, TheOpeningRecordOfAYear)
{
    // Pairs a pay frequency with the number of pays a full year of it has: 52 for "W", 26 for "F"
    // and 12 for "M".
    struct C {
        const char* paid;
        int left;
    };
    for (const C& c : {C{"W", 52}, C{"F", 26}, C{"M", 12}}) {
        SCOPED_TRACE(c.paid);
        // Each round must start without a row. With one left over, only the dates and pays left
        // would be written, and the other checks would be reading the round before.
        sql(QStringLiteral("delete from QVCODATES"));
        PeriodRecord current;
        current.crossRate = 25;
        current.mdesc = QStringLiteral("No");
        ASSERT_TRUE(storeopeningrecord(QStringLiteral("ABC"), 2026, QString::fromLatin1(c.paid), current));
        // The opening record is stored as period 0 of the year. Its cross rate of 25 comes from
        // the record passed in, while both dates are set to 1 January of that year.
        const std::optional<PeriodRecord> r = readperiodrecord(QStringLiteral("ABC"), 2026, 0);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->payDay, QStringLiteral("01/01/2026"));
        EXPECT_EQ(r->endDay, QStringLiteral("01/01/2026"));
        EXPECT_EQ(r->pdaysLeft, c.left);
        EXPECT_EQ(r->lastPayRun, QStringLiteral("N"));
        EXPECT_EQ(r->semester, QStringLiteral("1"));
        EXPECT_EQ(r->monthEnd, QStringLiteral("Y"));
        EXPECT_EQ(r->finalFds, QStringLiteral("N"));
        EXPECT_DOUBLE_EQ(r->crossRate, 25);
    }
    // An existing row gets only its dates and pays left.
    sql(QStringLiteral("update QVCODATES set C3PAYDAY = '05/01/2026', C3PDAYSLEFT = 3, C3CROSSRATE = 40"));
    // The row left by the last round is used again. An empty record is passed, yet the rate stays
    // 40, while the pays left go from 3 to 52 and the pay date returns to 01/01/2026.
    ASSERT_TRUE(storeopeningrecord(QStringLiteral("ABC"), 2026, QStringLiteral("W"), PeriodRecord{}));
    const std::optional<PeriodRecord> r = readperiodrecord(QStringLiteral("ABC"), 2026, 0);
    EXPECT_EQ(r->payDay, QStringLiteral("01/01/2026"));
    EXPECT_EQ(r->pdaysLeft, 52);
    EXPECT_DOUBLE_EQ(r->crossRate, 40);
}

TEST_F(PeriodStart, TheScreensStoresCommitAtOnce)
{
    PeriodRecord row = values().period;
    ASSERT_TRUE(storeperiodrecord(row));
    // A rollback follows each store in this test. Had the store left its work in an open
    // transaction, the rollback would undo it and the read after it would show the old state.
    dm().ibquorin.rollback();   // nothing of it was left pending
    EXPECT_TRUE(readperiodrecord(QStringLiteral("ABC"), 2025, 4).has_value());

    ASSERT_TRUE(storezigrate(QStringLiteral("ABC"), 2025, 4, kDefaultZigRate));
    dm().ibquorin.rollback();
    EXPECT_DOUBLE_EQ(readperiodrecord(QStringLiteral("ABC"), 2025, 4)->zigRate, kDefaultZigRate);

    ASSERT_TRUE(deleteperiodrecord(QStringLiteral("ABC"), 2025, 4));
    // Here the proof runs the other way: an uncommitted delete would bring the row back.
    dm().ibquorin.rollback();
    EXPECT_FALSE(readperiodrecord(QStringLiteral("ABC"), 2025, 4).has_value());
}

TEST_F(PeriodStart, ReadsOfTheCalendar)
{
    // Period 2 goes in before period 1, so the order checked below can't come from the order of
    // insertion. The 2024 row has a higher period, 5, and would show up as a third row or as the
    // last one if the year were ignored.
    sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) values ('ABC', 2025, 2, '27/02/2025')"));
    sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) values ('ABC', 2025, 1, '27/01/2025')"));
    sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) values ('ABC', 2024, 5, '27/05/2024')"));
    const std::vector<PeriodRecord> rows = yearrecords(QStringLiteral("ABC"), 2025);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].period, 1);
    EXPECT_EQ(rows[1].period, 2);
    // The last record is the one with the highest period in the year, here 2, although period 1
    // was inserted after it. A year without rows gives an empty result.
    EXPECT_EQ(lastperiodrecord(QStringLiteral("ABC"), 2025)->payDay, QStringLiteral("27/02/2025"));
    EXPECT_FALSE(lastperiodrecord(QStringLiteral("ABC"), 2023).has_value());
}

} // namespace
