// The archive runs over a history the pay run stored: a company made by the take-on run for 2024
// paying in the local currency, three employees made through their own routine (Tendai current
// throughout; Rudo paid a housing allowance, leaving on 30 June 2024 as the Dates screen stores
// it; Jo, whose leaving day of 31 December 2024 is entered only after he was paid in 2025), the
// twelve periods of 2024 paid by pay generation and closed by the pay update, 2025 started through
// Start of Pay and its period 1 paid and closed. The archive of former employees before 2025 takes
// Rudo out of the payroll field by field with her history as stored and leaves Jo, whose history
// runs into 2025; she comes back, or is refused when her number is a current employee's again;
// the bulk moves and the removal of old years take 2024 and keep 2025; every run commits whole or
// keeps nothing, a later year is refused, and a second company's rows (by hand: two companies in
// one file) keep as they were.
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "periods/archive.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <stdexcept>

using namespace qv;

namespace {

const QString kQytStays = QStringLiteral("    1"), kQytLeaver = QStringLiteral("    2"), kQytLate = QStringLiteral("    3");

// Every table the archive runs read or write.
const QStringList kQytArchiveTables = {"QVMASTER", "QVPMASTER", "QVDATES", "QVMONEY", "QVPERSONAL", "QVEARN", "QVLESS",
                                       "QVTRAN", "QVXMASTER", "QVXPMASTER", "QVXTRAN", "QVYTDALLOW", "QVYTDDEDN", "QVYTDEARN",
                                       "QVYTDLESS", "QVPAYE", "QVCONTROL", "QVCOTOTS", "QVCODATES", "QVYTDCALLOW", "QVYTDCDEDN",
                                       "QVYTDMONEY", "QVNORM", "QVCNTR"};

class QytArchiveRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        archive::stepHook() = nullptr;
        takeOnCompany(QStringLiteral("M"), 2024);
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        createEmployee(kQytStays, ppt, QStringLiteral("Tendai"));
        createEmployee(kQytLeaver, ppt, QStringLiteral("Rudo"), QStringLiteral("F"));
        createEmployee(kQytLate, ppt, QStringLiteral("Jo"), QStringLiteral("M"), QStringLiteral("Banda"));
        setSalary(kQytStays, 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kQytLeaver, 12000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kQytLate, 15000, 0, QStringLiteral("m1pmethod = 'C'"));
        // Her housing allowance (14) each period, as the earnings screen keeps it.
        addEarning(kQytLeaver, 1, 14, 1500, 0, QStringLiteral("Y"));
        for (int period = 1; period <= 12; ++period) {
            payAndClosePeriod();
            if (HasFatalFailure()) return;
            if (period == 6) {
                qytLeaves(kQytLeaver, QStringLiteral("30/06/2024"));
                if (HasFatalFailure()) return;
            }
            if (period == 12)
                startNextTaxYear();
            else
                startNextPeriod();
            if (HasFatalFailure()) return;
        }
        payAndClosePeriod();
        if (HasFatalFailure()) return;
        // Jo's leaving day at the end of 2024, entered after his first period of 2025 was paid.
        qytLeaves(kQytLate, QStringLiteral("31/12/2024"));
        if (HasFatalFailure()) return;
        ASSERT_EQ(ctx().c2taxyear, 2025);
        ASSERT_EQ(qytCount(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ?"), {kQytLeaver}), 6);
        ASSERT_EQ(qytCount(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025"), {kQytLate}), 1);
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
    }
    void TearDown() override
    {
        archive::stepHook() = nullptr;
        PayRunCompany::TearDown();
    }

    // The employee's leaving day as the employee's Dates screen stores it.
    void qytLeaves(const QString& number, const QString& day)
    {
        exec(QStringLiteral("update qvdates set d3end = ? where d3comp = 'ABC' and d3number = ?"), {day, number});
        ctx().m1number = number;
        dm().qvmastertbl.setFiltered(false);
        e51locatemaster();
        ASSERT_EQ(ctx().foundflag, QStringLiteral("Y"));
        ASSERT_TRUE(dm().qvdatestbl.ensureOpen().locate(QStringLiteral("d3comp;d3number"), {QStringLiteral("ABC"), number}));
        d97movedates();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static int qytCount(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toInt(); }

    // Two companies in one file (by hand): company XYZ's copy of every row of ABC in the tables
    // of the archive, its money ten times over.
    static void qytSecondCompany()
    {
        for (const QString& t : kQytArchiveTables)
            if (qytCount(QStringLiteral("select count(*) from ") + t) > 0) {
                copyToSecondCompany(t.toLatin1().constData(), {QStringLiteral("T1NET"), QStringLiteral("T1GROSS"), QStringLiteral("M1SALARY")}, 10);
                if (::testing::Test::HasFatalFailure()) return;
            }
        dm().ibquorin.commit();
    }

    static std::map<QString, QStringList> qytSnapshot(const QString& comp = QString())
    {
        std::map<QString, QStringList> s;
        for (const QString& t : kQytArchiveTables) {
            QStringList rows;
            for (const QString& r : qvtest::tableRows(t, false))
                if (comp.isEmpty() || r.startsWith(comp + QLatin1Char('|')))
                    rows << r;
            s[t] = rows;
        }
        return s;
    }

    // The named columns of the employee's rows of `table` (its fields beginning with `prefix`),
    // trimmed and joined, ordered by `order`.
    static QStringList qytRows(const char* table, const char* prefix, const QString& number, const QStringList& cols, const QString& order)
    {
        QStringList names;
        for (const QString& c : cols)
            names << QLatin1String(prefix) + c;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1 from %2 where %3comp = 'ABC' and %3number = ? order by %4")
                                             .arg(names.join(QStringLiteral(", ")), QLatin1String(table), QLatin1String(prefix), order),
                                         {number});
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < names.size(); ++i) {
                const QVariant v = q.value(i);
                cells << (v.typeId() == QMetaType::Double ? QString::number(std::llround(v.toDouble() * 100)) : v.toString().trimmed());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

const QStringList kQytHistoryCols = {"period", "paydate", "netsal", "allows", "gross", "dedns", "odedns", "paye", "net", "ben", "nssae"};

// Rudo, who left in 2024, goes to the archive: her master field by field as the employee routine
// made it and her dates, her pay-point index, her history of 2024 as the pay update stored it;
// her year rows of 2024 are deleted, her PAYE working rows of 2024 stay, her current records go.
// Jo, whose history runs into 2025, is read and left; Tendai and the company-total record never.
// A second run archives no one; brought back, her master is current again and her history stays
// archived. The other company keeps every row.
TEST_F(QytArchiveRun, AFormerEmployeeGoesToTheArchiveWithHerStoredHistoryAndComesBack)
{
    const QStringList masterCols = {"name", "first", "cost", "grade", "sex", "idno", "job", "salary", "rate", "days", "endyr", "enddm"};
    const QStringList master = qytRows("qvmaster", "m1", kQytLeaver, masterCols, QStringLiteral("m1number"));
    const QString ppt1 = scalar(QStringLiteral("select trim(trailing from m1ppt) from qvmaster where m1comp = 'ABC' and m1number = ?"), {kQytLeaver}).toString();
    ASSERT_EQ(ppt1, QStringLiteral("  1")) << "the take-on's pay point, in its stored form";
    const QStringList dates = qytRows("qvdates", "d3", kQytLeaver, {"end", "start", "birth"}, QStringLiteral("d3number"));
    const QStringList kept = {"name", "first", "cost", "grade", "sex", "idno", "salary", "endyr", "enddm"};
    const QStringList keptFields = qytRows("qvmaster", "m1", kQytLeaver, kept, QStringLiteral("m1number"));
    ASSERT_EQ(master.size(), 1);
    EXPECT_EQ(text("qvmaster", "m1", kQytLeaver, "m1endyr"), QStringLiteral("2024")) << "her leaving year as the Dates screen stored it";
    const QStringList history = qytRows("qvtran", "t1", kQytLeaver, kQytHistoryCols, QStringLiteral("t1year, t1period"));
    ASSERT_EQ(history.size(), 6);
    const int allowRows = qytCount(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1number = ?"), {kQytLeaver});
    const int earnRows = qytCount(QStringLiteral("select count(*) from qvytdearn where y7comp = 'ABC' and y7number = ?"), {kQytLeaver});
    const int payeRows = qytCount(QStringLiteral("select count(*) from qvpaye where p2comp = 'ABC' and p2number = ?"), {kQytLeaver});
    ASSERT_GT(allowRows, 0) << "her housing allowance's year rows";
    ASSERT_GT(earnRows, 0);
    ASSERT_GT(payeRows, 0);
    const QStringList othersHistory = qytRows("qvtran", "t1", kQytLate, kQytHistoryCols, QStringLiteral("t1year, t1period")) +
                                      qytRows("qvtran", "t1", kQytStays, kQytHistoryCols, QStringLiteral("t1year, t1period"));
    qytSecondCompany();
    if (HasFatalFailure()) return;
    const auto other = qytSnapshot(QStringLiteral("XYZ"));

    const archive::FormerStaffResult r = archive::archiveFormerEmployees(2025);
    ASSERT_EQ(r.outcome, archive::Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(r.archived, 1);
    ASSERT_EQ(r.left.size(), 1u);
    EXPECT_EQ(r.left[0].number, kQytLate.trimmed());
    EXPECT_EQ(r.left[0].name, QStringLiteral("Banda"));

    QStringList current;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number from qvmaster where m1comp = 'ABC' order by m1number"));
    while (q.next())
        current << q.value(0).toString().trimmed();
    EXPECT_EQ(current, (QStringList{kQytStays.trimmed(), kQytLate.trimmed(), QStringLiteral("99999")}));
    // The archive master: her master's fields and her dates.
    QStringList archivedCols = masterCols;
    archivedCols.replace(archivedCols.indexOf(QStringLiteral("endyr")), QStringLiteral("x4endyr"));
    archivedCols.replace(archivedCols.indexOf(QStringLiteral("enddm")), QStringLiteral("x4enddm"));
    QStringList x2cols;
    for (const QString& c : archivedCols)
        x2cols << (c.startsWith(QLatin1String("x4")) ? c : QStringLiteral("x2") + c);
    QSqlQuery x = dm().ibquorin.exec(QStringLiteral("select %1, x2ppt, x2enddate, x2start, x2birth from qvxmaster where x2comp = 'ABC' and x2number = ?")
                                         .arg(x2cols.join(QStringLiteral(", "))),
                                     {kQytLeaver});
    ASSERT_TRUE(x.next());
    QStringList archived;
    for (int i = 0; i < x2cols.size(); ++i) {
        const QVariant v = x.value(i);
        archived << (v.typeId() == QMetaType::Double ? QString::number(std::llround(v.toDouble() * 100)) : v.toString().trimmed());
    }
    EXPECT_EQ(archived.join(QLatin1Char('|')), master[0]);
    EXPECT_EQ(x.value(int(x2cols.size())).toString(), ppt1);
    EXPECT_EQ(QStringList({x.value(int(x2cols.size()) + 1).toString().trimmed(), x.value(int(x2cols.size()) + 2).toString().trimmed(),
                           x.value(int(x2cols.size()) + 3).toString().trimmed()})
                  .join(QLatin1Char('|')),
              dates[0]);
    EXPECT_FALSE(x.next());
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvxpmaster where x3comp = 'ABC' and x3number = ? and x3ppt = ?"), {kQytLeaver, ppt1}), 1);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvxmaster where x2comp = 'ABC'")), 1);
    // Her history, as stored, in the archive alone; the others' where it was.
    EXPECT_EQ(qytRows("qvxtran", "x4", kQytLeaver, kQytHistoryCols, QStringLiteral("x4taxyear, x4period")), history);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1number = ?"), {kQytLeaver}), 0);
    EXPECT_EQ(qytRows("qvtran", "t1", kQytLate, kQytHistoryCols, QStringLiteral("t1year, t1period")) +
                  qytRows("qvtran", "t1", kQytStays, kQytHistoryCols, QStringLiteral("t1year, t1period")),
              othersHistory);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1number = ?"), {kQytLeaver}), 0);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvytdearn where y7comp = 'ABC' and y7number = ?"), {kQytLeaver}), 0);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvpaye where p2comp = 'ABC' and p2number = ?"), {kQytLeaver}), payeRows);
    for (const char* t : {"qvmoney m2", "qvdates d3", "qvearn e2", "qvpmaster p5"}) {
        const QString table = QString::fromLatin1(t).section(QLatin1Char(' '), 0, 0), p = QString::fromLatin1(t).section(QLatin1Char(' '), 1, 1);
        EXPECT_EQ(qytCount(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2number = ?").arg(table, p), {kQytLeaver}), 0) << t;
    }
    EXPECT_EQ(text("qvmaster", "m1", kQytLate, "m1endyr"), QStringLiteral("2024")) << "read, and left in the payroll";
    EXPECT_EQ(qytSnapshot(QStringLiteral("XYZ")), other);

    const archive::FormerStaffResult again = archive::archiveFormerEmployees(2025);
    EXPECT_EQ(again.outcome, archive::Outcome::Done);
    EXPECT_EQ(again.read, 1);
    EXPECT_EQ(again.archived, 0);

    ASSERT_EQ(archive::returnEmployee(kQytLeaver), archive::Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = ? and m1ppt = ?"), {kQytLeaver, ppt1}), 1);
    EXPECT_EQ(qytRows("qvmaster", "m1", kQytLeaver, kept, QStringLiteral("m1number")), keptFields);
    EXPECT_EQ(text("qvmaster", "m1", kQytLeaver, "m1name"), QStringLiteral("Moyo"));
    EXPECT_EQ(cents(money("qvmaster", "m1", kQytLeaver, "m1salary")), cents(12000));
    EXPECT_EQ(qytRows("qvdates", "d3", kQytLeaver, {"end", "start", "birth"}, QStringLiteral("d3number")), dates);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5number = ? and p5ppt = ?"), {kQytLeaver, ppt1}), 1);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvxmaster where x2comp = 'ABC' and x2number = ?"), {kQytLeaver}), 0);
    EXPECT_EQ(qytRows("qvxtran", "x4", kQytLeaver, kQytHistoryCols, QStringLiteral("x4taxyear, x4period")), history) << "her history stays archived";
    EXPECT_EQ(qytSnapshot(QStringLiteral("XYZ")), other);
}

// Her number given to a new employee (through the employee routine) after she was archived: she is
// not brought back over him, nor is a number that was never archived; nothing changes.
TEST_F(QytArchiveRun, ACurrentNumberIsNotBroughtBackAndNothingChanges)
{
    ASSERT_EQ(archive::archiveFormerEmployees(2025).outcome, archive::Outcome::Done);
    createEmployee(kQytLeaver, ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Ncube"));
    dm().ibquorin.commit();
    const auto before = qytSnapshot();
    dialogs->clear();
    EXPECT_EQ(archive::returnEmployee(kQytLeaver), archive::Outcome::Refused);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Employee Number %1 is a current employee: the archived employee was not brought back").arg(kQytLeaver)))
        << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(archive::returnEmployee(QStringLiteral("   42")), archive::Outcome::Refused);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Employee Number    42 is not in the Archive"))) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(qytSnapshot(), before);
    EXPECT_EQ(text("qvmaster", "m1", kQytLeaver, "m1name"), QStringLiteral("Ncube"));
}

// A failure at any step of the archive, thrown by the run's own step or refused by the server at
// its last statement, keeps every row of every table and leaves no major-run mark.
TEST_F(QytArchiveRun, AFailureAtAnyStepOfTheArchiveLeavesEverythingAsItWas)
{
    dm().ibquorin.commit();
    const auto before = qytSnapshot();
    for (const QString& failAt : QStringList{"QVXTRAN", "QVPAYE", "QVMASTER"}) {
        SCOPED_TRACE(failAt.toStdString());
        archive::stepHook() = [failAt](const QString& s) {
            if (s == failAt) throw std::runtime_error("forced failure at " + s.toStdString());
        };
        dialogs->clear();
        const archive::FormerStaffResult r = archive::archiveFormerEmployees(2025);
        EXPECT_EQ(r.outcome, archive::Outcome::Failed);
        EXPECT_EQ(r.archived, 0);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("forced failure at ") + failAt)) << dialogs->texts().join(" / ").toStdString();
        EXPECT_EQ(qytSnapshot(), before);
        EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    }
    archive::stepHook() = nullptr;
    exec(QStringLiteral("create exception qyt_no_delete 'deleting is refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qyt_master_bd for QVMASTER before delete as begin exception qyt_no_delete; end"));
    dm().ibquorin.commit();
    dialogs->clear();
    EXPECT_EQ(archive::archiveFormerEmployees(2025).outcome, archive::Outcome::Failed);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(qytSnapshot(), before);
}

// In 2025 no run acts for 2026, nor are 2025's own totals old: each says so and nothing changes.
TEST_F(QytArchiveRun, AYearAfterTheTaxYearIsRefused)
{
    dm().ibquorin.commit();
    const auto before = qytSnapshot();
    dialogs->clear();
    EXPECT_EQ(archive::archiveFormerEmployees(2026).outcome, archive::Outcome::Refused);
    EXPECT_EQ(archive::bulkMove(archive::MoveKind::Transactions, 2026).outcome, archive::Outcome::Refused);
    EXPECT_EQ(archive::removeOldRecords(2026, 2020).outcome, archive::Outcome::Refused);
    EXPECT_EQ(archive::removeOldRecords(2020, 2026).outcome, archive::Outcome::Refused);
    EXPECT_EQ(archive::deleteOldTotals(2025), archive::Outcome::Refused);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Message).count(archive::kNotThisYear), 5) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(qytSnapshot(), before);
}

// The return of the archived employee and the deletion of 2024's company totals fail whole; a
// major run's mark held by another station stops every run until it is overridden; the deletion
// then takes 2024's totals and keeps 2025's.
TEST_F(QytArchiveRun, AFailedReturnOrTotalsDeletionAndAHeldLockChangeNothing)
{
    ASSERT_EQ(archive::archiveFormerEmployees(2025).outcome, archive::Outcome::Done);
    dm().ibquorin.commit();
    ASSERT_GT(qytCount(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7actyear = 2024")), 0);
    ASSERT_GT(qytCount(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = 2024")), 0);
    ASSERT_GT(qytCount(QStringLiteral("select count(*) from qvytdcallow where y6comp = 'ABC' and y6year = 2024")), 0);
    const auto before = qytSnapshot();
    archive::stepHook() = [](const QString& s) {
        if (s == QLatin1String("QVXPMASTER") || s == QLatin1String("qvytdcallow")) throw std::runtime_error("forced failure at " + s.toStdString());
    };
    dialogs->clear();
    EXPECT_EQ(archive::returnEmployee(kQytLeaver), archive::Outcome::Failed);
    EXPECT_EQ(archive::deleteOldTotals(2024), archive::Outcome::Failed);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Error).size(), 2) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(qytSnapshot(), before);
    EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));

    archive::stepHook() = nullptr;
    // The mark as a run killed part way leaves it (no run of a test can be killed half-way).
    exec(QStringLiteral("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'"));
    dm().ibquorin.commit();
    ctx().accesslevel = QStringLiteral("Y");
    dialogs->setDefaultAnswer(Answer::No);
    const QString override = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");
    dialogs->clear();
    EXPECT_EQ(archive::deleteOldTotals(2024), archive::Outcome::Held);
    EXPECT_EQ(archive::returnEmployee(kQytLeaver), archive::Outcome::Held);
    EXPECT_EQ(archive::archiveFormerEmployees(2025).outcome, archive::Outcome::Held);
    EXPECT_EQ(archive::removeOldRecords(2025, 2025).outcome, archive::Outcome::Held);
    EXPECT_EQ(dialogs->texts(), QStringList(4, override));
    EXPECT_EQ(qytSnapshot(), before);
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    EXPECT_EQ(archive::deleteOldTotals(2024), archive::Outcome::Held);
    EXPECT_EQ(dialogs->texts(), (QStringList{override, QStringLiteral("Press Update to continue")}));
    EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
    const int totals2025 = qytCount(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7actyear = 2025"));
    ASSERT_GT(totals2025, 0);
    EXPECT_EQ(archive::deleteOldTotals(2024), archive::Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7actyear = 2024")), 0);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = 2024")), 0);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvytdcallow where y6comp = 'ABC' and y6year = 2024")), 0);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvcotots where c7comp = 'ABC' and c7actyear = 2025")), totals2025);
    EXPECT_GT(qytCount(QStringLiteral("select count(*) from qvcodates where c3comp = 'ABC' and c3year = 2025")), 0);
}

// The history rows of 2024 or 2025 of the company in `table` (QVTRAN or QVXTRAN), each as its
// number, period and stored figures.
QStringList qytYearRows(const char* table, int year)
{
    const bool archived = QLatin1String(table) == QLatin1String("qvxtran");
    const QString p = archived ? QStringLiteral("x4") : QStringLiteral("t1");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %1number, %1period, %1paydate, %1netsal, %1gross, %1paye, %1net, %1nssae from %2 "
                                                    "where %1comp = 'ABC' and %1%3 = ? order by %1number, %1period")
                                         .arg(p, QLatin1String(table), archived ? QStringLiteral("taxyear") : QStringLiteral("year")),
                                     {year});
    QStringList out;
    while (q.next()) {
        QStringList cells{q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString().trimmed()};
        for (int i = 3; i < 8; ++i)
            cells << QString::number(std::llround(q.value(i).toDouble() * 100));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The bulk move of the history before 2025: every 2024 row of the company, as stored, into the
// older history and out of the period history, 2025's kept; the other company's rows stay; a second
// run finds nothing to move and changes nothing.
TEST_F(QytArchiveRun, TheBulkMoveCopiesTheYearsBeforeOfThisCompanyOnce)
{
    const QStringList of2024 = qytYearRows("qvtran", 2024), of2025 = qytYearRows("qvtran", 2025);
    ASSERT_EQ(of2024.size(), 12 + 6 + 12);
    ASSERT_EQ(of2025.size(), 2);
    qytSecondCompany();
    if (HasFatalFailure()) return;
    const auto other = qytSnapshot(QStringLiteral("XYZ"));

    const archive::MoveResult r = archive::bulkMove(archive::MoveKind::Transactions, 2025);
    ASSERT_EQ(r.outcome, archive::Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(r.moved, int(of2024.size()));
    EXPECT_EQ(qytYearRows("qvxtran", 2024), of2024);
    EXPECT_TRUE(qytYearRows("qvtran", 2024).isEmpty());
    EXPECT_EQ(qytYearRows("qvtran", 2025), of2025);
    EXPECT_TRUE(qytYearRows("qvxtran", 2025).isEmpty());
    EXPECT_EQ(qytSnapshot(QStringLiteral("XYZ")), other);

    const auto after = qytSnapshot();
    const archive::MoveResult again = archive::bulkMove(archive::MoveKind::Transactions, 2025);
    EXPECT_EQ(again.outcome, archive::Outcome::Done);
    EXPECT_TRUE(again.addedColumns.isEmpty()) << again.addedColumns.join(", ").toStdString();
    EXPECT_EQ(again.moved, 0);
    EXPECT_EQ(qytSnapshot(), after);
}

// The move of 2024's allowance and deduction lines refused by the server at its last delete keeps
// both tables and their archive twins as they were; let through, it moves every 2024 line once.
TEST_F(QytArchiveRun, AFailedDeleteOfTheBulkMoveLeavesBothTablesAsTheyWere)
{
    const int allow2024 = qytCount(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1year = 2024"));
    const int dedn2024 = qytCount(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2year = 2024"));
    const int allow2025 = qytCount(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1year = 2025"));
    const int dedn2025 = qytCount(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2year = 2025"));
    ASSERT_GT(allow2024, 0);
    ASSERT_GT(dedn2024, 0);
    ASSERT_GT(dedn2025, 0);
    exec(QStringLiteral("create exception qyt_no_clear 'clearing is refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qyt_dedn_bd for QVYTDDEDN before delete as begin exception qyt_no_clear; end"));
    dm().ibquorin.commit();
    auto lines = [] {
        std::map<QString, QStringList> s;
        for (const char* t : {"QVYTDALLOW", "QVYTDDEDN", "QVXYTDALLOW", "QVXYTDDEDN"})
            s[QString::fromLatin1(t)] = qvtest::tableRows(QString::fromLatin1(t), false);
        return s;
    };
    const auto before = lines();
    dialogs->clear();
    const archive::MoveResult r = archive::bulkMove(archive::MoveKind::AllowancesAndDeductions, 2025);
    EXPECT_EQ(r.outcome, archive::Outcome::Failed);
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Error clearing qvytddedn: "))) << dialogs->last().toStdString();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(lines(), before);

    exec(QStringLiteral("drop trigger qyt_dedn_bd"));
    dm().ibquorin.commit();
    const archive::MoveResult ok = archive::bulkMove(archive::MoveKind::AllowancesAndDeductions, 2025);
    ASSERT_EQ(ok.outcome, archive::Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(ok.moved, allow2024 + dedn2024);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvxytdallow where x7comp = 'ABC' and x7taxyear = 2024")), allow2024);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvxytddedn where x8comp = 'ABC' and x8taxyear = 2024")), dedn2024);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1year = 2024")), 0);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2year = 2024")), 0);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvytdallow where y1comp = 'ABC' and y1year = 2025")), allow2025);
    EXPECT_EQ(qytCount(QStringLiteral("select count(*) from qvytddedn where y2comp = 'ABC' and y2year = 2025")), dedn2025);
}

// The tables of the removal of old years with their company and year columns.
struct QytYearTable {
    const char* table;
    const char* comp;
    const char* year;
};
const QytYearTable kQytYearTables[] = {
    {"qvytdmoney", "y3comp", "y3year"},  {"qvnorm", "n1comp", "n1taxyear"},     {"qvtran", "t1comp", "t1year"},
    {"qvytdallow", "y1comp", "y1year"},  {"qvytddedn", "y2comp", "y2year"},     {"qvytdearn", "y7comp", "y7year"},
    {"qvytdless", "y8comp", "y8year"},   {"qvcontrol", "c6comp", "c6taxyear"}, {"qvcotots", "c7comp", "c7taxyear"},
    {"qvcodates", "c3comp", "c3year"},   {"qvytdcallow", "y6comp", "y6year"},  {"qvcntr", "c8comp", "c8taxyear"},
    {"qvpaye", "p2comp", "p2taxyear"},   {"qvytdcdedn", "y7comp", "y7year"},
};

// Each table's count of this company's rows of `year`, as "table:count".
QStringList qytYearCounts(int year)
{
    QStringList out;
    for (const QytYearTable& t : kQytYearTables)
        out << QLatin1String(t.table) + QLatin1Char(':') +
                   QString::number(dm().ibquorin
                                       .scalar(QStringLiteral("select count(*) from %1 where %2 = 'ABC' and %3 = ?")
                                                   .arg(QLatin1String(t.table), QLatin1String(t.comp), QLatin1String(t.year)),
                                               {year})
                                       .toInt());
    return out;
}

// The removal of the years before 2025 in both its kinds: every 2024 row of the company the runs
// wrote, in every table, goes; 2025's stay; the other company keeps every row; a second run finds
// nothing old and deletes nothing.
TEST_F(QytArchiveRun, TheRemovalOfOldYearsTakesThe2024RowsAndKeeps2025s)
{
    const QStringList of2025 = qytYearCounts(2025);
    QStringList none;
    for (const QytYearTable& t : kQytYearTables)
        none << QLatin1String(t.table) + QStringLiteral(":0");
    const QStringList of2024 = qytYearCounts(2024);
    // What the runs wrote for 2024: the history, the year lines and totals, the calendar, the PAYE rows.
    for (const char* written : {"qvtran", "qvytdallow", "qvytddedn", "qvcotots", "qvcodates", "qvcntr", "qvpaye"})
        EXPECT_FALSE(of2024.contains(QLatin1String(written) + QStringLiteral(":0"))) << written << ' ' << of2024.join(' ').toStdString();
    qytSecondCompany();
    if (HasFatalFailure()) return;
    const auto other = qytSnapshot(QStringLiteral("XYZ"));

    const archive::RemovalResult r = archive::removeOldRecords(2025, 2025);
    ASSERT_EQ(r.outcome, archive::Outcome::Done) << dialogs->texts().join(" / ").toStdString();
    EXPECT_FALSE(r.deletes.isEmpty());
    EXPECT_EQ(qytYearCounts(2024), none);
    EXPECT_EQ(qytYearCounts(2025), of2025);
    EXPECT_EQ(qytSnapshot(QStringLiteral("XYZ")), other);

    const archive::RemovalResult again = archive::removeOldRecords(2025, 2025);
    EXPECT_EQ(again.outcome, archive::Outcome::Done);
    EXPECT_TRUE(again.deletes.isEmpty()) << again.deletes.join(" / ").toStdString();
}

// A removal refused by the server part way (at the PAYE rows, after the history and year rows
// were deleted) keeps every row of every table.
TEST_F(QytArchiveRun, AFailedRemovalKeepsEveryRow)
{
    exec(QStringLiteral("create exception qyt_no_remove 'refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qyt_paye_bd for QVPAYE before delete as begin exception qyt_no_remove; end"));
    dm().ibquorin.commit();
    const auto before = qytSnapshot();
    const QStringList of2024 = qytYearCounts(2024);
    dialogs->clear();
    EXPECT_EQ(archive::removeOldRecords(2025, 2025).outcome, archive::Outcome::Failed);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(qytSnapshot(), before);
    EXPECT_EQ(qytYearCounts(2024), of2024);
}

} // namespace
