// The industry council's levy in pay generation. A take-on company pays one employee 20,000.00 a
// month; his council is the company's own. A month is paid with "Deduct NEC" off (saved as
// Financial Details saves it), then again with each case's setting: the levy worked out at the
// council's rates when NEC is automatic, the amounts typed on the Monetary Details screen when it
// is not, and nothing for an employee who pays no council levy; in pay generation and in the old pay run. The stored levy is the case's and
// his net falls by his own share less the PAYE it saves.
#include "company/systemsettings.h"
#include "employees/financialdetails.h"
#include "payroll/oldpay/oldpaygen.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

struct NecCase {
    const char* name;
    const char* autonec;              // the company's "Automatic NEC"
    bool paynec;                      // the employee's "Deduct NEC"
    const char* typedE;               // typed on Monetary Details (nullptr: nothing typed)
    const char* typedC;
    double levyE, levyC;              // stored after the run
    bool oldRun;                      // paid by the old pay run rather than pay generation
};
void PrintTo(const NecCase& k, std::ostream* os) { *os << k.name; }

// The council at 1.5 % from the employee and 2 % from the company.
const NecCase kNecCases[] = {
    {"AutomaticAtTheCouncilRates", "Y", true, nullptr, nullptr, 300, 400, false},
    {"TypedByHand", "N", true, "250", "275", 250, 275, false},
    {"NotOnTheCouncil", "Y", false, nullptr, nullptr, 0, 0, false},
    {"OldRunAutomaticAtTheCouncilRates", "Y", true, nullptr, nullptr, 300, 400, true},
    {"OldRunTypedByHand", "N", true, "250", "275", 250, 275, true},
};

class NecRun : public qvtest::PayRunCompany<::testing::TestWithParam<NecCase>> {
protected:
    const QString who = QStringLiteral("00001");

    void makeCompany(const QString& autonec)
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        SystemSettings s;
        ASSERT_TRUE(readSystemSettings(s));
        s.autonec = autonec;
        // Nets paid to the cent, so the fall is his levy less the tax it saves.
        s.roundamt = 0;
        s.uroundamt = 0;
        ASSERT_EQ(saveSystemSettings(s), SettingsSave::Written) << dialogs->texts().join('\n').toStdString();
        // The take-on writes the company's council with no rates; the rates are set on its row as the
        // councils screen stores them (the screen is tested on its own).
        const QString council = scalar(QStringLiteral("select c2nec from qvcompany where c2comp = 'ABC'")).toString();
        ASSERT_FALSE(council.trimmed().isEmpty());
        exec(QStringLiteral("update qvnec set n2epcent = 1.5, n2cpcent = 2, n2fflag = 'N', n2maxnec = 0, n2maxsal = 0 where n2nec = ?"),
             {council});
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvnec where n2nec = ?"), {council}), 1);
        createEmployee(who, ppt);
        setSalary(who, 20000, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    void savePaynec(bool paynec)
    {
        FinancialRecord r;
        ASSERT_TRUE(readFinancialRecord(QStringLiteral("ABC"), who, r));
        r.paynec = paynec ? QStringLiteral("Y") : QStringLiteral("N");
        ASSERT_TRUE(saveFinancialRecord(QStringLiteral("ABC"), who, r, FinancialSaveParts{}))
            << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // The employee's and the company's levy typed on the Monetary Details screen and saved.
    void typeLevy(const char* e, const char* c)
    {
        ctx().accesslevel = QStringLiteral("Y");
        ctx().calledfrom = QStringLiteral("N");
        ctx().m1number.clear();
        Tqvwage screen;
        screen.show();
        QApplication::processEvents();
        auto box = [&screen](const char* name) { return screen.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        QLineEdit* empno = box("edtempno");
        ASSERT_TRUE(empno);
        empno->setText(who);
        screen.leaveBox(empno);
        ASSERT_EQ(empno->text().trimmed(), who) << dialogs->texts().join('\n').toStdString();
        for (const auto& [name, text] : {std::pair{"Edtnece", e}, std::pair{"Edtnecc", c}}) {
            QLineEdit* b = box(name);
            ASSERT_TRUE(b) << name;
            ASSERT_FALSE(b->isHidden()) << name;
            ASSERT_FALSE(b->isReadOnly()) << name;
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

    void run()
    {
        if (GetParam().oldRun) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = true;
            dialogs->clear();
            ASSERT_EQ(oldpay::startOldPayGeneration(), oldpay::Outcome::Finished) << dialogs->texts().join('\n').toStdString();
        } else {
            ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
};

TEST_P(NecRun, TheLevyIsStoredAndTakenFromTheNet)
{
    const NecCase& k = GetParam();
    makeCompany(QString::fromLatin1(k.autonec));
    ASSERT_FALSE(HasFatalFailure());
    savePaynec(false);
    ASSERT_FALSE(HasFatalFailure());
    run();
    ASSERT_FALSE(HasFatalFailure());
    expectMoney(who, {{"qvmoney", "m2", "m2nece", 0}, {"qvmoney", "m2", "m2necc", 0}});
    const double netBefore = money("qvmaster", "m1", who, "m1net");
    const double payeBefore = money("qvmaster", "m1", who, "m1paye");

    savePaynec(k.paynec);
    ASSERT_FALSE(HasFatalFailure());
    if (k.typedE) {
        typeLevy(k.typedE, k.typedC);
        ASSERT_FALSE(HasFatalFailure());
        expectMoney(who, {{"qvmoney", "m2", "m2nece", k.levyE}, {"qvmoney", "m2", "m2necc", k.levyC}});
    }
    run();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Expect> levy = {{"qvmoney", "m2", "m2nece", k.levyE}, {"qvmoney", "m2", "m2necc", k.levyC}};
    expectMoney(who, levy);
    const double net = money("qvmaster", "m1", who, "m1net");
    const double paye = money("qvmaster", "m1", who, "m1paye");
    if (k.levyE == 0)
        EXPECT_EQ(cents(paye), cents(payeBefore));
    else
        EXPECT_LT(cents(paye), cents(payeBefore));
    EXPECT_EQ(cents(netBefore) - cents(net), cents(k.levyE) - (cents(payeBefore) - cents(paye)))
        << "net " << netBefore << " without the levy, " << net << " with it";

    // The month run again pays the same and leaves the levy standing.
    run();
    ASSERT_FALSE(HasFatalFailure());
    expectMoney(who, levy);
    EXPECT_EQ(cents(money("qvmaster", "m1", who, "m1net")), cents(net));
}

INSTANTIATE_TEST_SUITE_P(Cases, NecRun, ::testing::ValuesIn(kNecCases),
                         [](const ::testing::TestParamInfo<NecCase>& p) { return std::string(p.param.name); });

} // namespace
