// The reversal of an updated pay period: a pay update followed by its reversal leaves the history,
// the year-to-date lines and totals, the cost-centre rows, loans and service rows as they were
// before the update, cent for cent, in every currency mode and for a normal run, a separate bonus
// run and a final FDS period; the run is one transaction (a failed or killed run leaves every table
// as it was), acts on this company only, and refuses what it cannot do.
#include "common/companytest.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "periods/payupdate.h"
#include "periods/reversal.h"
#include "support/childrun.h"
#include "support/fixtures.h"
#include "support/tablerows.h"

#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <map>

namespace {

using qv::reversal::ReversalChoice;
using qv::reversal::ReversalOutcome;
using qv::reversal::startReversal;

// The tables a reversal must bring back; the per-code year totals drop rows that hold nothing.
const QStringList kRoundTrip = {"QVTRAN", "QVYTDALLOW", "QVYTDDEDN", "QVYTDEARN", "QVYTDLESS", "QVYTDCALLOW", "QVYTDCDEDN",
                                "QVYTDCOMP", "QVYTDMONEY", "QVCNTR", "QVSERVICE", "QVLNTRAN", "QVLOAN", "QVPERSONAL"};
const QStringList kCodeTotals = {"QVYTDEARN", "QVYTDLESS", "QVYTDCALLOW", "QVYTDCDEDN"};

enum class Kind { Normal, Bonus, FinalFds };

class ReversalTest : public qvtest::CompanyTest {
public:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        qv::update::resetPayUpdate();
        qv::reversal::reversal() = qv::reversal::ReversalRun{};
        qv::ctx().accesslevel = QStringLiteral("E");
    }

    void insert(const QString& table, const QVariantMap& cols)
    {
        QStringList names, marks;
        QVariantList binds;
        for (auto it = cols.begin(); it != cols.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            binds << it.value();
        }
        exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(',')), binds);
    }
    void commit() { qv::dm().ibquorin.commit(); }
    double num(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }
    QString txt(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toString().trimmed(); }

    void companyRows(const QString& comp, const QString& mode, Kind kind)
    {
        insert("QVCOMPANY", {{"C2COMP", comp}, {"C2NAME", "Test Co"}, {"C2TAXYEAR", 2024}, {"C2PERIOD", 3},
                             {"C2PAYDATE", "25/03/2024"}, {"C2PAID", "M"}, {"C2MONTHEND", "Y"}, {"C2PDAYSLEFT", 9},
                             {"C2UPDATES", 2}, {"C2F6", kind == Kind::Bonus ? "Y" : "N"}, {"C2BFGROSS", 1000.25},
                             {"C2BFNET", 800.5}, {"C2POWERON", "N"}, {"C2SW", "S"}, {"C2COUNTRY", "Zim"}});
        insert("QVPARAM", {{"P7COMP", comp}, {"P7FLAG87", "Y"}, {"P7FLAG88", "N"}, {"P7FLAG122", mode}, {"P7FLAG48", "N"},
                           {"P7FLAG114", "N"}, {"P7FLAG102", "N"}, {"P7FLAG44", "N"}, {"P7FLAG125", "Y"}, {"P7NSTAMT", 10.0},
                           // The long-service award after ten years, which the update marks on the employee.
                           {"P7FLAG46", "A"}, {"P7LONGAWARD", 1}});
        insert("QVQUEST", {{"Q1COMP", comp}, {"Q1SEQ", "0"}});
        addPeriod(comp, 2024, 3, "25/03/2024", "31/03/2024", 25.0, kind == Kind::FinalFds ? "Y" : "N", "1");
        addTotals(2024, 3, mode, "999", comp);
        insert("QVCONTROL", {{"C6COMP", comp}, {"C6PPT", "  1"}, {"C6SEQ", 1}, {"C6TAXYEAR", 2024}, {"C6PERIOD", 3}});
        insert("QVYTDCOMP", {{"Y4COMP", comp}, {"Y4YEAR", 2024}, {"Y4GROSS", 10000.0}, {"Y4NET", 7000.0}, {"Y4PAYE", 900.0},
                             {"Y4SAVEBACK", 12.0}});
        // Cost-centre codes as the code screens store them, a short one right-justified.
        for (const char* c : {"ADMIN", "SALES", "     7"}) insert("QVCOST", {{"C1COMP", comp}, {"C1COST", c}});
    }

    void employee(const QString& number, const QString& cost, double gross)
    {
        insert("QVMASTER", {{"M1COMP", "ABC"}, {"M1NUMBER", number}, {"M1IDNO", "ID" + number}, {"M1NAME", "Moyo"},
                            {"M1ABSENT", "N"}, {"M1CURRENT", "Y"}, {"M1ENDYR", 0}, {"M1COST", cost}, {"M1PPT", "  1"},
                            {"M1STATUS", "N"}, {"M1TAXIND", "A"}, {"M1GROSS", gross}});
        insert("QVDATES", {{"D3COMP", "ABC"}, {"D3NUMBER", number}, {"D3BIRTH", "01/02/1985"}, {"D3START", "01/01/2010"}});
        // 00001 was last paid a gratuity in 2023; the update moves the date to its pay date.
        insert("QVPERSONAL", {{"P6COMP", "ABC"}, {"P6NUMBER", number}, {"P6LASTGRATUITY", number == "00001" ? QVariant("25/02/2023") : QVariant()},
                              {"P6LONGSERVICE", "N"}});
    }
    void earn(const QString& number, int seq, int code, double amt, double qty, double rtgs, double nts)
    {
        insert("QVEARN", {{"E2COMP", "ABC"}, {"E2NUMBER", number}, {"E2SEQ", seq}, {"E2ALLOW", code}, {"E2AMT", amt},
                          {"E2QTY", qty}, {"E2RTGSAMT", rtgs}, {"E2NTSAMT", nts}});
    }

    // The period figures of an employee whose PAYE is 150.35 local and 12.40 US$ (local only in
    // "N"), so that the history row's take-home and PAYE carry both.
    QVariantMap figures(const QString& mode, double gross, double dedns, double extraTakehome = 0)
    {
        const double usd = mode == "N" ? 0 : 12.4, local = mode == "A" ? 0 : 150.35;
        QVariantMap m{{"M3GROSS", gross},         {"M3NET", gross - dedns - local - usd - extraTakehome},
                      {"M3EARNINGS", gross - 900}, {"M3SALARY", 1000.0},
                      {"M3NETSAL", 900.0},        {"M3DEDNS", dedns},
                      {"M3ODEDNS", 15.5},         {"M3PAYE", local + usd},
                      {"M3RTGSPAYE", local},      {"M3NSTPAYE", usd},
                      {"M3ROUNDALL", 0.4},        {"M3ROUNDBF", 0.3},
                      {"M3STIME", 25.0},          {"M3PENSIONC", 40.0},
                      {"M3NSSAE", 45.5},          {"M3NSSAC", 45.5},
                      {"M3NSSAI", 1000.0},        {"M3FUNE", 2.25},
                      {"M3FUNC", 1.75},           {"M3UNION", 8.0},
                      {"M3BEN", 33.0},            {"M3MAXNSSA", "N"}};
        if (mode == "E" || mode == "C") m["M3UROUNDALL"] = 0.2;
        return m;
    }

    // Company "ABC" in period 3 of 2024 with pay generated in currency mode `mode`, two employees
    // with a take-on and an earlier period, a second company with rows of its own.
    void scenario(const QString& mode, Kind kind)
    {
        companyRows("ABC", mode, kind);
        companyRows("XYZ", mode, Kind::Normal);
        insert("QVCNTR", {{"C8COMP", "XYZ"}, {"C8COST", "ADMIN"}, {"C8TAXYEAR", 2024}, {"C8PERIOD", 3}, {"C8GROSS", 5.0}});
        for (int code : {1, 2, 3, 4, 81}) insert("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", code}, {"A1CLEAR", "N"}, {"A1TYPE", "T"},
                                                         {"A1NSTFLAG", code == 3 ? "Y" : "N"}});
        insert("QVDEDN", {{"D1COMP", "ABC"}, {"D1DEDN", 3}, {"D1CLEAR", "N"}, {"D1NSTFLAG", "Y"}});
        insert("QVDEDN", {{"D1COMP", "ABC"}, {"D1DEDN", 5}, {"D1CLEAR", "N"}, {"D1NSTFLAG", "N"}});

        // The masters' gross is not the period's: the update works from the period's figures.
        employee("00001", "ADMIN", 2450);
        employee("00002", "     7", 1350);
        // 00001: a split line, a line whose US$ half is 0 (quantity 3), a US$ line, a gratuity.
        earn("00001", 1, 1, 1000, 2, 800, 8);
        earn("00001", 2, 2, 500, 3, 500, 0);
        earn("00001", 3, 3, 200, 1, 0, 200);
        earn("00001", 4, 81, 300, 0, 300, 0);
        insert("QVLESS", {{"L1COMP", "ABC"}, {"L1NUMBER", "00001"}, {"L1SEQ", 1}, {"L1DEDN", 3}, {"L1AMT", 50.0}});
        insert("QVLESS", {{"L1COMP", "ABC"}, {"L1NUMBER", "00001"}, {"L1SEQ", 2}, {"L1DEDN", 5}, {"L1AMT", 20.0}});
        QVariantMap money{{"M2AIDS", 4.5}, {"M2LOANAMT", 30.0}, {"M2SAVINGS", 20.0}, {"M2SAVEBACK", 5.0}, {"M2CDEDNS", 85.5},
                          {"M2MEDAIDE", 11.0}, {"M2MEDAIDDEP", 3.0}};
        if (kind == Kind::Bonus) {
            // The bonus run: the bonus line, and a negative rounding.
            earn("00001", 5, 4, 700 + bonusUsd, 0, 700, bonusUsd);
            insert("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "00001"}, {"P5SEPBONUS", "Y"}});
            // 00002 has figures of the period but is not flagged for the bonus: the run skips it.
            insert("QVPMASTER", {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "00002"}, {"P5SEPBONUS", "N"}});
        }
        QVariantMap f = figures(mode, 2400, 300);
        if (kind == Kind::Bonus) f["M3ROUNDALL"] = -0.35;
        insertMtd("00001", f, money);
        // A loan repaid by the update, with a journal and interest of the period and an earlier repayment.
        insert("QVLOAN", {{"L6COMP", "ABC"}, {"L6NUMBER", "00001"}, {"L6LOANNO", "L1"}, {"L6REPAY", 30.0}, {"L6BAL", 470.0}});
        for (const auto& [date, type, period, comment] :
             std::vector<std::tuple<const char*, const char*, int, const char*>>{{"2024/03/10", "J", 3, "Journal"},
                                                                                  {"2024/03/25", "I", 3, "Interest"},
                                                                                  {"2024/02/25", "R", 2, "Pay Update"}})
            insert("QVLNTRAN", {{"L5COMP", "ABC"}, {"L5NUMBER", "00001"}, {"L5LOANNO", "L1"}, {"L5DATE", date}, {"L5TYPE", type},
                                {"L5PERIOD", period}, {"L5TAXYEAR", 2024}, {"L5AMT", 30.0}, {"L5COMMENT", comment}});
        if (kind != Kind::Bonus) earn("00002", 1, 1, 400, 0, 400, 0);
        insertMtd("00002", figures(mode, 1300, 100), {{"M2AIDS", 4.5}});

        // The take-on and period 2 of 00001, already in the totals.
        insert("QVTRAN", {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2024}, {"T1PERIOD", 0}, {"T1GROSS", 5000.0}});
        insert("QVTRAN", {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2024}, {"T1PERIOD", 2}, {"T1GROSS", 2400.0}});
        insert("QVYTDALLOW", {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 0}, {"Y1SEQ", 1},
                              {"Y1ALLOW", 1}, {"Y1AMT", 5000.0}});
        insert("QVYTDEARN", {{"Y7COMP", "ABC"}, {"Y7NUMBER", "00001"}, {"Y7YEAR", 2024}, {"Y7ALLOW", 1}, {"Y7AMT", 5000.0},
                             {"Y7QTY", 1.0}});
        insert("QVYTDCALLOW", {{"Y6COMP", "ABC"}, {"Y6YEAR", 2024}, {"Y6ALLOW", 1}, {"Y6AMT", 5000.0}, {"Y6QTY", 1.0}});
        insert("QVYTDLESS", {{"Y8COMP", "ABC"}, {"Y8NUMBER", "00001"}, {"Y8YEAR", 2024}, {"Y8DEDN", 3}, {"Y8AMT", 100.0}});
        insert("QVYTDCDEDN", {{"Y7COMP", "ABC"}, {"Y7YEAR", 2024}, {"Y7DEDN", 3}, {"Y7AMT", 100.0}});
        insert("QVYTDMONEY", {{"Y3COMP", "ABC"}, {"Y3NUMBER", "00001"}, {"Y3YEAR", 2024}, {"Y3GROSS", 5000.0}, {"Y3PAYE", 300.0}});
        insert("QVSERVICE", {{"S2COMP", "ABC"}, {"S2NUMBER", "00001"}, {"S2YEAR", 2024}, {"S2PERIOD", 2}, {"S2AMT", 300.0}});
        commit();
    }
    double bonusUsd = 6;   // the US$ half of the bonus line

    void insertMtd(const QString& number, const QVariantMap& mtdcols, const QVariantMap& money)
    {
        QVariantMap m{{"M3COMP", "ABC"}, {"M3NUMBER", number}};
        for (auto it = mtdcols.begin(); it != mtdcols.end(); ++it) m[it.key()] = it.value();
        insert("QVMTD", m);
        QVariantMap y{{"M2COMP", "ABC"}, {"M2NUMBER", number}};
        for (auto it = money.begin(); it != money.end(); ++it) y[it.key()] = it.value();
        insert("QVMONEY", y);
    }

    // Every row of the table as text, money to the cent, a null amount as 0; the per-code totals
    // without rows that hold nothing.
    QStringList rows(const QString& table) { return qvtest::tableRows(table, kCodeTotals.contains(table)); }
    std::map<QString, QStringList> snapshot(const QStringList& tables = kRoundTrip)
    {
        commit();
        std::map<QString, QStringList> s;
        for (const QString& t : tables) s[t] = rows(t);
        s["company"] = QStringList{txt("select c2bfgross || ' ' || c2bfnet || ' ' || c2poweron from qvcompany where c2comp = 'ABC'")};
        s["XYZ"] = QStringList{QString::number(num("select count(*) from qvcntr where c8comp = 'XYZ'")),
                               QString::number(num("select count(*) from qvcotots where c7comp = 'XYZ'")),
                               QString::number(num("select count(*) from qvcontrol where c6comp = 'XYZ'")),
                               txt("select y4gross || ' ' || y4net from qvytdcomp where y4comp = 'XYZ'")};
        return s;
    }
    void expectSame(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
    {
        for (const auto& [table, r] : before) EXPECT_EQ(r, after.at(table)) << table.toStdString();
    }

    void update()
    {
        commit();
        ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->last().toStdString();
        commit();
    }
    ReversalOutcome reverse(const QString& period = "3", bool specific = false, const QString& employee = QString(),
                            bool leaveOnly = false)
    {
        ReversalChoice choice;
        choice.year = 2024;
        choice.periodText = period;
        choice.specific = specific;
        choice.employee = employee;
        choice.leaveOnly = leaveOnly;
        const ReversalOutcome out = startReversal(choice);
        commit();
        return out;
    }
};

struct RoundTripCase {
    const char* mode;
    Kind kind;
    double bonusUsd = 6;
};

class ReversalRoundTrip : public ReversalTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ReversalRoundTrip, UpdateThenReverseLeavesEverythingAsBefore)
{
    const RoundTripCase c = GetParam();
    bonusUsd = c.bonusUsd;
    scenario(c.mode, c.kind);
    const auto before = snapshot();
    update();
    if (HasFatalFailure()) return;
    // The update did post the period (the round trip is not empty).
    ASSERT_GT(num("select count(*) from qvtran where t1comp = 'ABC' and t1period = 3"), 0);
    if (c.kind == Kind::Normal) {
        ASSERT_GT(num("select count(*) from qvservice where s2period = 3"), 0);
        // The gratuity line set the employee's last-gratuity date and long-service mark.
        ASSERT_EQ(txt("select p6lastgratuity || p6longservice from qvpersonal where p6number = '00001'"), "25/03/2024A");
    }
    if (c.kind == Kind::Bonus) {
        // The bonus run's negative rounding: one line, in the year's total once.
        EXPECT_EQ(num("select count(*) from qvytdallow where y1period = 3 and y1allow = 101"), 1);
        EXPECT_DOUBLE_EQ(num("select y7amt from qvytdearn where y7number = '00001' and y7allow = 101"), -0.35);
        // Only the flagged employee's figures reach the running gross and net.
        EXPECT_DOUBLE_EQ(num("select c2bfgross from qvcompany where c2comp = 'ABC'"), 1000.25 + 2400);
    } else if (std::string(c.mode) == "C" && c.kind == Kind::Normal) {
        // The split line of 800 local and 8 US$ is in the year's totals once.
        const QString y7 = "select sum(coalesce(%1, 0)) from qvytdearn where y7number = '00001' and y7allow in (1, 221)";
        EXPECT_DOUBLE_EQ(num(y7.arg("y7rtgsamt")), 800);
        EXPECT_DOUBLE_EQ(num(y7.arg("y7nstamt")), 8);
        EXPECT_DOUBLE_EQ(num("select c2bfgross from qvcompany where c2comp = 'ABC'"), 1000.25 + 2400 + 1300);
    }
    dialogs->clear();
    ASSERT_EQ(reverse(), ReversalOutcome::Finished) << dialogs->texts().join('|').toStdString();
    expectSame(before, snapshot());
    // The period stays updated with pay not generated; the company's period is not moved back.
    EXPECT_EQ(txt("select p7flag87 || p7flag88 from qvparam where p7comp = 'ABC'"), "NY");
    EXPECT_EQ(txt("select c2period from qvcompany where c2comp = 'ABC'"), "4");
    EXPECT_EQ(num("select count(*) from qvcotots where c7comp = 'ABC' and c7period = 3"), 0);
    EXPECT_EQ(num("select count(*) from qvcontrol where c6comp = 'ABC' and c6period = 3"), 0);
}

INSTANTIATE_TEST_SUITE_P(ModesAndRuns, ReversalRoundTrip,
                         ::testing::Values(RoundTripCase{"N", Kind::Normal}, RoundTripCase{"A", Kind::Normal},
                                           RoundTripCase{"E", Kind::Normal}, RoundTripCase{"C", Kind::Normal},
                                           RoundTripCase{"N", Kind::Bonus}, RoundTripCase{"C", Kind::Bonus},
                                           RoundTripCase{"C", Kind::Bonus, 0},
                                           RoundTripCase{"E", Kind::FinalFds}, RoundTripCase{"N", Kind::FinalFds}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& i) {
                             const char* kind = i.param.kind == Kind::Normal ? "Normal" : i.param.kind == Kind::Bonus ? "Bonus" : "FinalFds";
                             return std::string(kind) + "Mode" + i.param.mode + (i.param.bonusUsd == 0 ? "LocalOnlyBonus" : "");
                         });

TEST_F(ReversalTest, OneEmployeeLeavesTheOtherAndTheCompanyTotals)
{
    scenario("E", Kind::Normal);
    update();
    if (HasFatalFailure()) return;
    const double gross = num("select y4gross from qvytdcomp where y4comp = 'ABC'");
    const double lines = num("select count(*) from qvytdallow where y1period = 3 and y1number = '00001'");
    ASSERT_GT(lines, 0);
    const auto cntr = snapshot({"QVCNTR"});
    ASSERT_EQ(reverse("3", true, "00002"), ReversalOutcome::Finished) << dialogs->last().toStdString();
    EXPECT_EQ(num("select count(*) from qvtran where t1period = 3 and t1number = '00002'"), 0);
    EXPECT_EQ(num("select count(*) from qvtran where t1period = 3 and t1number = '00001'"), 1);
    EXPECT_EQ(num("select count(*) from qvytdallow where y1period = 3 and y1number = '00001'"), lines);
    EXPECT_EQ(num("select count(*) from qvytdallow where y1period = 3 and y1number = '00002'"), 0);
    EXPECT_DOUBLE_EQ(num("select y4gross from qvytdcomp where y4comp = 'ABC'"), gross - 1300);
    EXPECT_EQ(snapshot({"QVCNTR"}).at("QVCNTR"), cntr.at("QVCNTR"));
    EXPECT_EQ(num("select count(*) from qvcotots where c7comp = 'ABC' and c7period = 3"), 1);
    EXPECT_EQ(txt("select c2poweron from qvcompany where c2comp = 'ABC'"), "N");
}

TEST_F(ReversalTest, LeaveModeRemovesOnlyTheLeaveOfThePeriod)
{
    scenario("N", Kind::Normal);
    update();
    if (HasFatalFailure()) return;
    exec("update qvtran set t1lveallow = 7.5 where t1period = 3");
    for (const char* n : {"00001", "00002"})
        for (int period : {2, 3})
            insert("QVLTRAN", {{"L3COMP", "ABC"}, {"L3NUMBER", n}, {"L3TAXYEAR", 2024}, {"L3PERIOD", period}, {"L3LVETYPE", "AL"},
                               {"L3TTYPE", "T"}, {"L3FROM", "01/01/2024"}});
    const auto before = snapshot({"QVYTDALLOW", "QVYTDCOMP", "QVCNTR"});
    ASSERT_EQ(reverse("3", true, "00001", true), ReversalOutcome::Finished);
    EXPECT_EQ(num("select count(*) from qvltran where l3number = '00001' and l3period = 3"), 0);
    EXPECT_EQ(num("select count(*) from qvltran"), 3);
    EXPECT_DOUBLE_EQ(num("select t1lveallow from qvtran where t1number = '00001' and t1period = 3"), 0);
    EXPECT_DOUBLE_EQ(num("select t1lveallow from qvtran where t1number = '00002' and t1period = 3"), 7.5);
    expectSame(before, snapshot({"QVYTDALLOW", "QVYTDCOMP", "QVCNTR"}));
}

TEST_F(ReversalTest, RefusalsChangeNothing)
{
    scenario("N", Kind::Normal);
    update();
    if (HasFatalFailure()) return;
    const auto before = snapshot();
    struct Case {
        const char* period;
        bool specific;
        const char* employee;
        QString message;
    };
    const std::vector<Case> cases = {
        {"", false, "", qv::reversal::kPeriodNotNumber},
        {"x3", false, "", qv::reversal::kPeriodNotNumber},
        {"0", false, "", qv::reversal::kPeriodNotNumber},
        {"3", true, "  ", qv::reversal::kNoEmployeeNumber},
        {"3", true, "77", qv::reversal::kEmployeeNotFound + "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period + std::string("/") + c.employee);
        dialogs->clear();
        EXPECT_EQ(reverse(c.period, c.specific, c.employee), ReversalOutcome::Refused);
        EXPECT_EQ(dialogs->last(), c.message);
        expectSame(before, snapshot());
    }
    // A second run while one is busy.
    qv::reversal::reversal().runbusy = "Y";
    dialogs->clear();
    EXPECT_EQ(reverse(), ReversalOutcome::Refused);
    EXPECT_EQ(dialogs->last(), qv::reversal::kReversalBusy);
    expectSame(before, snapshot());
}

TEST_F(ReversalTest, AFailurePartWayOrAMissingYearTotalKeepsNothing)
{
    scenario("E", Kind::Normal);
    update();
    if (HasFatalFailure()) return;
    const auto before = snapshot();
    exec("create exception qvtest_refused 'refused'");
    commit();
    exec("create trigger qvtest_tran for qvtran before delete as begin if (old.t1number = '00002') then exception qvtest_refused; end");
    commit();
    dialogs->clear();
    EXPECT_EQ(reverse(), ReversalOutcome::Failed);
    ASSERT_EQ(dialogs->texts().size(), 1);
    expectSame(before, snapshot());
    EXPECT_EQ(txt("select p7flag87 || p7flag88 from qvparam where p7comp = 'ABC'"), "NY");
    exec("drop trigger qvtest_tran");
    commit();

    exec("delete from qvytdcomp where y4comp = 'ABC'");
    commit();
    const auto without = snapshot();
    dialogs->clear();
    EXPECT_EQ(reverse(), ReversalOutcome::Failed);
    EXPECT_TRUE(dialogs->last().startsWith(qv::reversal::kNoYtdComp + "2024")) << dialogs->last().toStdString();
    expectSame(without, snapshot());
}

// The child's part of the kill test: reverse on the parent's file and die after the first employee.
TEST(ReversalChild, RunAndDie)
{
    const QByteArray file = qgetenv("QV_REVERSAL_CHILD_DB");
    if (file.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qv::dm().ibquorin.setDatabaseName(QString::fromLocal8Bit(file));
    qv::dm().ibquorin.open();
    qv::Context& c = qv::ctx();
    c.c2comp = "ABC";
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2024;
    qv::reversal::reversal().afterEmployee = [](int read) {
        if (read == 1) std::raise(SIGKILL);
    };
    ReversalChoice choice;
    choice.year = 2024;
    choice.periodText = "3";
    startReversal(choice);
    FAIL() << "the run was not stopped";
}

TEST_F(ReversalTest, KilledRunLeavesEverythingButTheLockWhichTheOverrideClears)
{
    scenario("C", Kind::Normal);
    const auto original = snapshot();
    update();
    if (HasFatalFailure()) return;
    auto before = snapshot();
    const QString file = qv::dm().ibquorin.databaseName();
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    const int status = qvtest::runChildTest("ReversalChild.RunAndDie", "QV_REVERSAL_CHILD_DB", QFile::encodeName(file));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    qv::dm().ibquorin.open();
    EXPECT_EQ(txt("select c2poweron from qvcompany where c2comp = 'ABC'"), "Y");
    auto after = snapshot();
    after["company"] = before["company"];
    expectSame(before, after);

    // The next run meets the lock; full access overrides it, and the run after it reverses.
    qv::ctx().accesslevel = "Y";
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    EXPECT_EQ(reverse(), ReversalOutcome::Refused);
    EXPECT_EQ(txt("select c2poweron from qvcompany where c2comp = 'ABC'"), "N");
    ASSERT_EQ(reverse(), ReversalOutcome::Finished) << dialogs->last().toStdString();
    expectSame(original, snapshot());
}

} // namespace
