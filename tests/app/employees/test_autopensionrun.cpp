// Pension in the pay runs. Automatic pension: a company that works out pension (first fund 5 % / 7 %, second
// fund 3 % / 4 %, set on System Settings) pays a month by pay generation and by the old pay run.
// Each employee's fund choice is saved as the Financial Details screen saves it; the run deducts
// the funds he chose, no more, and his net falls by his own contributions less the PAYE they save.
// Pension typed by hand: the amounts typed on the Monetary Details screen, both funds, are what
// the run deducts and what it leaves standing for the next month. Back pay on a raised salary
// works the automatic pension again on the new salary and posts the difference.
#include "company/systemsettings.h"
#include "payroll/backpay/backpayrun.h"
#include "employees/financialdetails.h"
#include "payroll/oldpay/oldpaygen.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"
#include "pensionsettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct FundCase {
    const char* number;
    bool deduct;          // "Deduct Pension"
    bool first, second;   // "Use First Pension", "Use Second Pension"
    double firstE, firstC, secondE, secondC;   // on a salary of 20,000.00
};

// 5 % and 7 % of the first fund, 3 % and 4 % of the second.
const FundCase kFundCases[] = {
    {"00001", true, true, false, 1000, 1400, 0, 0},
    {"00002", true, false, true, 0, 0, 600, 800},
    {"00003", true, true, true, 1000, 1400, 600, 800},
    {"00004", false, true, true, 0, 0, 0, 0},
    {"00005", true, false, false, 0, 0, 0, 0},
};

class AutoPensionRun : public qvtest::PayRunCompany<::testing::TestWithParam<bool>> {
protected:
    bool oldRun() const { return GetParam(); }

    void makeCompany(const QString& autopension = QStringLiteral("Y"))
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [&](SystemSettings& s) {
            qvtest::bothPensionFunds(s);
            s.autopension = autopension;
            // Nets paid to the cent, so each one's fall is his contributions less the tax they save.
            s.roundamt = 0;
            s.uroundamt = 0;
        });
        if (HasFatalFailure())
            return;
        for (const FundCase& k : kFundCases) {
            const QString number = QString::fromLatin1(k.number);
            createEmployee(number, ppt);
            setSalary(number, 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The employee's pension boxes saved as Financial Details saves them.
    void saveChoice(const QString& number, bool deduct, bool first, bool second)
    {
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
        r.penfl = deduct ? QStringLiteral("Y") : QStringLiteral("N");
        r.autopen = autopenCode(deduct, first, second);
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{}))
            << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    bool run()
    {
        bool finished = false;
        if (oldRun()) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = true;
            dialogs->clear();
            finished = oldpay::startOldPayGeneration() == oldpay::Outcome::Finished;
        } else {
            finished = startRun() == PayGenOutcome::Finished;
        }
        dm().ibquorin.commit();
        return finished;
    }

    struct Pay {
        double net = 0, paye = 0;
    };
    static Pay pay(const QString& number)
    {
        return {money("qvmaster", "m1", number, "m1net"), money("qvmaster", "m1", number, "m1paye")};
    }
};

TEST_P(AutoPensionRun, EachFundChoiceIsDeductedAndTakenFromTheNet)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    // The month with nobody's pension deducted, then with each one's own choice.
    for (const FundCase& k : kFundCases)
        saveChoice(QString::fromLatin1(k.number), false, false, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    std::vector<Pay> without;
    for (const FundCase& k : kFundCases) {
        const QString number = QString::fromLatin1(k.number);
        without.push_back(pay(number));
        expectMoney(number, {{"qvmoney", "m2", "m2pensione", 0}, {"qvmoney", "m2", "m2gratuity", 0}});
    }
    for (const FundCase& k : kFundCases)
        saveChoice(QString::fromLatin1(k.number), k.deduct, k.first, k.second);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    size_t i = 0;
    for (const FundCase& k : kFundCases) {
        const QString number = QString::fromLatin1(k.number);
        SCOPED_TRACE(number.toStdString());
        expectMoney(number, {{"qvmoney", "m2", "m2pensione", k.firstE},
                             {"qvmoney", "m2", "m2pensionc", k.firstC},
                             {"qvmoney", "m2", "m2gratuity", k.secondE},
                             {"qvmoney", "m2", "m2taxable", k.secondC}});
        const Pay with = pay(number);
        const Pay& before = without[i++];
        const double own = k.firstE + k.secondE;
        // Pay generation takes the contributions off the taxable pay.
        if (own == 0)
            EXPECT_EQ(cents(with.paye), cents(before.paye));
        else if (!oldRun())
            EXPECT_LT(cents(with.paye), cents(before.paye));
        EXPECT_EQ(cents(before.net) - cents(with.net), cents(own) - (cents(before.paye) - cents(with.paye)))
            << "net " << before.net << " without pension, " << with.net << " with it";
    }
    // The month run again pays each one the same.
    std::vector<Pay> first;
    for (const FundCase& k : kFundCases)
        first.push_back(pay(QString::fromLatin1(k.number)));
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    i = 0;
    for (const FundCase& k : kFundCases) {
        const Pay again = pay(QString::fromLatin1(k.number));
        EXPECT_EQ(cents(again.paye), cents(first[i].paye)) << k.number;
        EXPECT_EQ(cents(again.net), cents(first[i].net)) << k.number;
        ++i;
    }
}

TEST_P(AutoPensionRun, TypedPensionOfBothFundsIsDeductedAndStandsAfterTheRun)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    const QString who = QStringLiteral("00003");
    saveChoice(who, false, false, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    const Pay before = pay(who);
    saveChoice(who, true, true, true);
    ASSERT_FALSE(HasFatalFailure());
    // The amounts typed on the Monetary Details screen, as its clerk types them.
    ctx().accesslevel = QStringLiteral("Y");
    ctx().calledfrom = QStringLiteral("N");
    ctx().m1number.clear();
    {
        Tqvwage screen;
        screen.show();
        QApplication::processEvents();
        auto box = [&screen](const char* name) { return screen.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        QLineEdit* empno = box("edtempno");
        ASSERT_TRUE(empno);
        empno->setText(who);
        screen.leaveBox(empno);
        ASSERT_EQ(empno->text().trimmed(), who) << dialogs->texts().join('\n').toStdString();
        const std::pair<const char*, const char*> typed[] = {
            {"edtpensione", "300"}, {"edtpensionc", "350"}, {"edtpen2e", "200"}, {"edtpen2c", "250"}};
        for (const auto& [name, text] : typed) {
            QLineEdit* b = box(name);
            ASSERT_TRUE(b) << name;
            ASSERT_FALSE(b->isHidden()) << name;
            b->setText(QString::fromLatin1(text));
            screen.leaveBox(b);
        }
        dialogs->clear();
        QPushButton* save = screen.findChild<QPushButton*>(QStringLiteral("btnupdate2"));
        ASSERT_TRUE(save);
        save->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('\n').toStdString();
        screen.close();
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const std::vector<Expect> typed = {{"qvmoney", "m2", "m2pensione", 300},
                                       {"qvmoney", "m2", "m2pensionc", 350},
                                       {"qvmoney", "m2", "m2gratuity", 200},
                                       {"qvmoney", "m2", "m2taxable", 250}};
    expectMoney(who, typed);
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    expectMoney(who, typed);
    const Pay with = pay(who);
    EXPECT_EQ(cents(before.net) - cents(with.net), cents(500) - (cents(before.paye) - cents(with.paye)))
        << "net " << before.net << " without pension, " << with.net << " with it";
    // The next run of the month finds them standing.
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    expectMoney(who, typed);
    EXPECT_EQ(cents(pay(who).net), cents(with.net));
}

INSTANTIATE_TEST_SUITE_P(Runs, AutoPensionRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "OldPayRun" : "PayGeneration"; });

// Tax relief of the pension. On a salary of 3,600.00 a month the employee's NSSA is 162.00, the
// first fund 180.00 (5 %) and the second 108.00 (3 %): 450.00 a month at most, within the
// deductible pension of the year in either run. The run taxes the year's pay less each contribution he makes, once: twelve
// periods of salary less NSSA and his own funds. An employee with another job is taxed on the
// period alone, over the same twelve periods, and his contributions come off as well.
struct ReliefCase {
    const char* number;
    bool first, second, otherjob;
    double own;   // his own contributions a month
};

const ReliefCase kReliefCases[] = {
    {"00011", false, false, false, 0},    {"00012", true, false, false, 180}, {"00013", false, true, false, 108},
    {"00014", true, true, false, 288},    {"00015", false, false, true, 0},   {"00016", true, true, true, 288},
};

class PensionReliefRun : public AutoPensionRun {
protected:
    void makeReliefCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        qvtest::saveSettings(*dialogs, [](SystemSettings& s) {
            qvtest::bothPensionFunds(s);
            s.roundamt = 0;
            s.uroundamt = 0;
        });
        if (HasFatalFailure())
            return;
        for (const ReliefCase& k : kReliefCases) {
            const QString number = QString::fromLatin1(k.number);
            createEmployee(number, ppt);
            setSalary(number, 3600, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        for (const ReliefCase& k : kReliefCases) {
            const QString number = QString::fromLatin1(k.number);
            FinancialRecord r;
            ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
            const bool deduct = k.first || k.second;
            r.penfl = deduct ? QStringLiteral("Y") : QStringLiteral("N");
            r.autopen = autopenCode(deduct, k.first, k.second);
            r.otherjob = k.otherjob ? QStringLiteral("Y") : QStringLiteral("N");
            ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{}))
                << dialogs->texts().join('\n').toStdString();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static double paye(const QString& number, const char* field) { return money("qvpaye", "p2", number, field); }

    // The employee's own shares of both funds typed on the Monetary Details screen and saved.
    void typeFunds(const QString& number, const char* firstE, const char* secondE)
    {
        SCOPED_TRACE(number.toStdString());
        ctx().accesslevel = QStringLiteral("Y");
        ctx().calledfrom = QStringLiteral("N");
        ctx().m1number.clear();
        Tqvwage screen;
        screen.show();
        QApplication::processEvents();
        auto box = [&screen](const char* name) { return screen.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        QLineEdit* empno = box("edtempno");
        ASSERT_TRUE(empno);
        empno->setText(number);
        screen.leaveBox(empno);
        ASSERT_EQ(empno->text().trimmed(), number) << dialogs->texts().join('\n').toStdString();
        for (const auto& [name, text] : {std::pair{"edtpensione", firstE}, std::pair{"edtpen2e", secondE}}) {
            QLineEdit* b = box(name);
            ASSERT_TRUE(b) << name;
            b->setText(QString::fromLatin1(text));
            screen.leaveBox(b);
        }
        dialogs->clear();
        QPushButton* save = screen.findChild<QPushButton*>(QStringLiteral("btnupdate2"));
        ASSERT_TRUE(save);
        save->click();
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('\n').toStdString();
        screen.close();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(PensionReliefRun, EachContributionComesOffTheTaxablePayOnce)
{
    makeReliefCompany();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    double nopension = -1, nopensionother = -1;
    for (const ReliefCase& k : kReliefCases) {
        const QString number = QString::fromLatin1(k.number);
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(cents(money("qvmtd", "m3", number, "m3nssae")), cents(162));
        EXPECT_EQ(cents(paye(number, "p2taxable")), cents(12 * (3600 - 162 - k.own)))
            << "pension deductible " << paye(number, "p2nstpendedn") << ", expected gross " << paye(number, "p2expgross");
        const double tax = money("qvmaster", "m1", number, "m1paye");
        EXPECT_GT(cents(tax), 0);
        double& base = k.otherjob ? nopensionother : nopension;
        if (k.own == 0)
            base = tax;
        else if (base >= 0)
            EXPECT_LT(cents(tax), cents(base)) << "the pension saves him tax";
        // His net: the salary less NSSA, his own funds and the PAYE.
        EXPECT_EQ(cents(money("qvmaster", "m1", number, "m1net")), cents(3600 - 162 - k.own) - cents(tax));
    }
}

// Pension typed by hand (the company does not work it out): the amounts typed on the Monetary
// Details screen, each fund alone and both, come off the taxable pay once, for an employee with
// another job as well.
struct TypedReliefCase {
    const char* number;
    const char* firstE;
    const char* secondE;
    bool otherjob;
    double own;
};

const TypedReliefCase kTypedReliefCases[] = {
    {"00021", "0", "0", false, 0},   {"00022", "150", "0", false, 150}, {"00023", "0", "120", false, 120},
    {"00024", "150", "120", false, 270}, {"00025", "150", "120", true, 270},
};

TEST_P(PensionReliefRun, TypedFundsComeOffTheTaxablePayOnce)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    for (const TypedReliefCase& k : kTypedReliefCases) {
        const QString number = QString::fromLatin1(k.number);
        createEmployee(number, ppt);
        setSalary(number, 3600, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    for (const TypedReliefCase& k : kTypedReliefCases) {
        const QString number = QString::fromLatin1(k.number);
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), number, r));
        r.penfl = k.own != 0 ? QStringLiteral("Y") : QStringLiteral("N");
        r.autopen = autopenCode(k.own != 0, true, true);
        r.otherjob = k.otherjob ? QStringLiteral("Y") : QStringLiteral("N");
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), number, r, FinancialSaveParts{}))
            << dialogs->texts().join('\n').toStdString();
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    for (const TypedReliefCase& k : kTypedReliefCases) {
        typeFunds(QString::fromLatin1(k.number), k.firstE, k.secondE);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(a003startup());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    double nopension = -1;
    for (const TypedReliefCase& k : kTypedReliefCases) {
        const QString number = QString::fromLatin1(k.number);
        SCOPED_TRACE(number.toStdString());
        expectMoney(number, {{"qvmoney", "m2", "m2pensione", QString::fromLatin1(k.firstE).toDouble()},
                             {"qvmoney", "m2", "m2gratuity", QString::fromLatin1(k.secondE).toDouble()},
                             {"qvmtd", "m3", "m3nssae", 162}});
        EXPECT_EQ(cents(paye(number, "p2taxable")), cents(12 * (3600 - 162 - k.own)))
            << "pension deductible " << paye(number, "p2nstpendedn") << ", expected gross " << paye(number, "p2expgross");
        const double tax = money("qvmaster", "m1", number, "m1paye");
        EXPECT_GT(cents(tax), 0);
        if (k.own == 0)
            nopension = tax;
        else if (!k.otherjob)
            EXPECT_LT(cents(tax), cents(nopension)) << "the pension saves him tax";
        EXPECT_EQ(cents(money("qvmaster", "m1", number, "m1net")), cents(3600 - 162 - k.own) - cents(tax));
    }
}

// A pension above the deductible pension of the year comes off the taxable pay only up to it. The
// cap is US$ 450 a month; for pay in local currency at the period's cross rate of 25, 11,250.00 a
// month, 135,000.00 a year, in pay generation and in the old run alike. The company's employees at
// 20,000.00 a month pay NSSA of 787.50 and type a first fund of their own: above the cap, just below
// it (where a US$ figure taken as local would still cut it), and none.
struct CapCase {
    const char* number;
    const char* firstE;
    double allowed;   // the year's pension relief
};

const CapCase kCapCases[] = {
    {"00003", "12000", 12 * 11250},
    {"00002", "10000", 12 * (10000 + 787.50)},
    {"00001", "0", 12 * 787.50},
};

TEST_P(PensionReliefRun, APensionAboveTheCapComesOffOnlyUpToIt)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    for (const CapCase& k : kCapCases) {
        const QString who = QString::fromLatin1(k.number);
        saveChoice(who, true, true, true);
        ASSERT_FALSE(HasFatalFailure());
        typeFunds(who, k.firstE, "0");
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    for (const CapCase& k : kCapCases) {
        const QString who = QString::fromLatin1(k.number);
        SCOPED_TRACE(who.toStdString());
        const double own = QString::fromLatin1(k.firstE).toDouble();
        expectMoney(who, {{"qvmoney", "m2", "m2pensione", own}, {"qvmtd", "m3", "m3nssae", 787.50}});
        EXPECT_EQ(cents(paye(who, "p2taxable")), cents(12 * 20000 - k.allowed))
            << "pension deductible " << paye(who, "p2nstpendedn") << ", expected gross " << paye(who, "p2expgross");
        EXPECT_EQ(cents(money("qvmaster", "m1", who, "m1net")),
                  cents(20000 - 787.50 - own) - cents(money("qvmaster", "m1", who, "m1paye")));
    }
}

// The same month generated by one run and then by the other (pay generation first, or the old run
// first): each employee's taxable pay, PAYE and net come out the same from both.
TEST_P(PensionReliefRun, BothRunsGiveTheSameReliefUnderTheCap)
{
    makeCompany(QStringLiteral("N"));
    ASSERT_FALSE(HasFatalFailure());
    for (const CapCase& k : kCapCases) {
        const QString who = QString::fromLatin1(k.number);
        saveChoice(who, true, true, true);
        ASSERT_FALSE(HasFatalFailure());
        typeFunds(who, k.firstE, "0");
        ASSERT_FALSE(HasFatalFailure());
    }
    struct Result {
        double taxable, paye, net;
    };
    auto results = [] {
        std::vector<Result> out;
        for (const CapCase& k : kCapCases) {
            const QString who = QString::fromLatin1(k.number);
            out.push_back({paye(who, "p2taxable"), money("qvmaster", "m1", who, "m1paye"), money("qvmaster", "m1", who, "m1net")});
        }
        return out;
    };
    auto runAs = [this](bool old) {
        if (old) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = true;
            dialogs->clear();
            const bool done = oldpay::startOldPayGeneration() == oldpay::Outcome::Finished;
            dm().ibquorin.commit();
            return done;
        }
        dialogs->clear();
        const bool done = startRun() == PayGenOutcome::Finished;
        dm().ibquorin.commit();
        return done;
    };
    ASSERT_TRUE(runAs(oldRun())) << dialogs->texts().join('\n').toStdString();
    ASSERT_TRUE(a003startup());
    const std::vector<Result> first = results();
    ASSERT_TRUE(runAs(!oldRun())) << dialogs->texts().join('\n').toStdString();
    ASSERT_TRUE(a003startup());
    const std::vector<Result> second = results();
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(kCapCases[i].number);
        EXPECT_GT(cents(first[i].paye), 0);
        EXPECT_EQ(cents(second[i].taxable), cents(first[i].taxable));
        EXPECT_EQ(cents(second[i].paye), cents(first[i].paye));
        EXPECT_EQ(cents(second[i].net), cents(first[i].net));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PensionReliefRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "OldPayRun" : "PayGeneration"; });

// A mining company's month paid and closed at 20,000.00 with the first fund at 5 %, the salary
// raised to 22,000.00 in the next one: the back pay run posts 1,100.00 less the 1,000.00 deducted
// then.
class AutoPensionBackPay : public AutoPensionRun {};

TEST_F(AutoPensionBackPay, TheBackPayTakesThePensionOfTheRaisedSalaryLessThePensionThen)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    const QString who = QStringLiteral("00001");
    saveChoice(who, true, true, false);
    ASSERT_FALSE(HasFatalFailure());
    // The pension's back-pay deduction code, as the Deduction Codes screen keeps it (the take-on
    // sets none).
    exec(QStringLiteral("update or insert into qvdedn (d1comp, d1dedn, d1desc, d1short, d1type, d1nstflag, d1backdedn) "
                        "values ('ABC', 22, 'Pension Backpay', 'Pen Back', 'A', 'N', 0) matching (d1comp, d1dedn)"));
    exec(QStringLiteral("update qvdedn set d1backdedn = 22 where d1comp = 'ABC' and d1dedn = 90"));
    // Deductions get back pay in a mining company only; no routine of the program sets the sector
    // to mining (the take-on sets "All" or "Agr"), so it is written as a file of one would hold it.
    exec(QStringLiteral("update qvparam set p7sector = 'Min' where p7comp = 'ABC'"));
    payAndClosePeriod();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(cents(num(QStringLiteral("select sum(y2amt) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = 90"),
                        {who})),
              cents(1000))
        << "the month's pension as the pay update keeps it";
    startNextPeriod();
    ASSERT_FALSE(HasFatalFailure());
    setSalary(who, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    dialogs->clear();
    ASSERT_TRUE(calcBackPay({ctx().c2taxyear, ctx().c2taxyear, 1, 1}).done) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(num(QStringLiteral("select sum(l1amt) from qvless where l1comp = 'ABC' and l1number = ? and l1dedn = 22"), {who})),
              cents(100))
        << dialogs->texts().join('\n').toStdString();
}

} // namespace
