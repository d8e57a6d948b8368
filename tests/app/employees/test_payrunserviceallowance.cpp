// The service allowance line (allowance 91) typed on the Monetary Details screen and paid by pay
// generation. A take-on company pays one employee (started 1 January 2020, so five completed
// years in 2025) 20,000.00 a month; the clerk types code 91 with 500.00 on his first earnings
// line and saves. With the company's Service Allowance switch off the run would drop such a line,
// so the screen refuses it and says why: nothing is stored and the run pays his salary alone. With
// the switch on the line is taken, and the run pays the service allowance by the scale (4 % of
// his salary for 4 to 9 years) in place of the line typed: once, in his allowances and his gross;
// with the take-on's fixed percentage of 0 the run works out none and pays the line as typed.
#include "company/companyflags.h"
#include "payroll/paygen/earningspass.h"
#include "screens/employees/qvwagescr.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

using namespace qv;

namespace {

const QString kPmtWho = QStringLiteral("    1");
constexpr double kPmtSalary = 20000;

struct PmtServiceCase {
    const char* name;
    bool serviceOn;         // the company's "Service Allowance" switch
    const char* kind;       // its kind: "Y" fixed (the take-on's, at 0 %), "N" variable (the scale)
    bool refused;           // the screen refuses the typed code 91
    double serviceAllowance;   // code 91 as paid by the run
};
void PrintTo(const PmtServiceCase& k, std::ostream* os) { *os << k.name; }

const PmtServiceCase kPmtServiceCases[] = {
    {"SwitchOffTheScreenRefusesTheLine", false, "Y", true, 0},
    // A fixed percentage of 0 works out no allowance: the line typed is paid as typed.
    {"SwitchOnAtNoPercentageTheTypedLineIsPaid", true, "Y", false, 500},
    {"SwitchOnByTheScaleTheRunPaysTheScaleOnce", true, "N", false, kPmtSalary * 4 / 100},
};

class PmtServiceRun : public qvtest::PayRunCompany<::testing::TestWithParam<PmtServiceCase>> {
protected:
    void pmtType(Tqvwage& s, const char* name, const QString& text)
    {
        QLineEdit* b = s.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->setFocus();
        QApplication::processEvents();
        b->setText(text);
        s.leaveBox(b);
        QApplication::processEvents();
    }
    // Code 91 with 500.00 typed on his first earnings line and saved, as the clerk does it.
    void pmtTypeServiceLine()
    {
        ctx().accesslevel = QStringLiteral("Y");
        ctx().calledfrom = QStringLiteral("N");
        ctx().m1number.clear();
        Tqvwage screen;
        screen.show();
        QApplication::processEvents();
        pmtType(screen, "edtempno", kPmtWho);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("edtempno"))->text().trimmed(), kPmtWho.trimmed())
            << dialogs->texts().join('\n').toStdString();
        dialogs->clear();
        pmtType(screen, "edtcd1", QStringLiteral("91"));
        if (HasFatalFailure())
            return;
        typed = dialogs->texts();
        if (screen.findChild<QLineEdit*>(QStringLiteral("edtcd1"))->text().trimmed() == QLatin1String("91")) {
            pmtType(screen, "edtamt1", QStringLiteral("500"));
            if (HasFatalFailure())
                return;
        }
        QPushButton* save = screen.findChild<QPushButton*>(QStringLiteral("btnupdate2"));
        ASSERT_TRUE(save);
        save->click();
        screen.close();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    QStringList typed;   // what the screen said when code 91 was typed
};

TEST_P(PmtServiceRun, ATypedServiceAllowanceIsPaidOrRefused)
{
    const PmtServiceCase& k = GetParam();
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    if (k.serviceOn) {
        // The switch saved as the Company Flags screen saves it.
        readCompanyFlags();
        ctx().p7flag12 = QStringLiteral("Y");
        ctx().p7flag20 = QString::fromLatin1(k.kind);
        ASSERT_EQ(saveCompanyFlags(false), FlagSave::Written) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    createEmployee(kPmtWho, ppt);
    setSalary(kPmtWho, kPmtSalary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    pmtTypeServiceLine();
    ASSERT_FALSE(HasFatalFailure());

    const QString said = typed.join('\n');
    EXPECT_EQ(said.contains(QStringLiteral("Allowance Code 91 Service Allowance is paid only as the Service Allowance")), k.refused)
        << said.toStdString();
    const double stored91 = num(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = 91"), {kPmtWho});
    if (k.refused)
        EXPECT_EQ(stored91, 0);
    else
        EXPECT_GE(stored91, 1);

    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    // The lines the run paid, as its payslip lines hold them.
    double paid91 = 0, lines = 0;
    for (int slot = 1; slot <= 20; ++slot) {
        const double amount = money("QVPAYALLOW", "P3", kPmtWho, QStringLiteral("P3AMT%1").arg(slot).toLatin1().constData());
        lines += amount;
        if (field("QVPAYALLOW", "P3", kPmtWho, QStringLiteral("P3ALL%1").arg(slot).toLatin1().constData()).toInt() == 91)
            paid91 += amount;
    }
    EXPECT_EQ(cents(paid91), cents(k.serviceAllowance));
    const double salary = money("QVMTD", "M3", kPmtWho, "M3SALARY"), earnings = money("QVMTD", "M3", kPmtWho, "M3EARNINGS"),
                 gross = money("QVMTD", "M3", kPmtWho, "M3GROSS");
    EXPECT_EQ(cents(salary), cents(kPmtSalary));
    // The allowances: his lines and the net's rounding.
    EXPECT_EQ(cents(earnings), cents(lines) + cents(money("QVMTD", "M3", kPmtWho, "M3ROUNDALL")));
    EXPECT_EQ(cents(gross), cents(salary) + cents(earnings));
    EXPECT_EQ(cents(lines), cents(k.serviceAllowance));
    EXPECT_EQ(cents(gross) - cents(money("QVMTD", "M3", kPmtWho, "M3TOTDEDNS")), cents(money("QVMTD", "M3", kPmtWho, "M3NET")));
}

INSTANTIATE_TEST_SUITE_P(Cases, PmtServiceRun, ::testing::ValuesIn(kPmtServiceCases),
                         [](const ::testing::TestParamInfo<PmtServiceCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// A line of code 91 stored while the switch was on (typed on Monetary Details and saved), then the
// switch turned off on Company Flags: the run does not pay the line, and says so when it has
// committed, naming the employee and the amount; his pay is the salary alone.
class QiaServiceSwitchedOff : public PmtServiceRun {
protected:
    // Code 91 typed and saved with the Service Allowance switch on, the switch then turned off on
    // Company Flags, and the month generated by `generate` (twice): the first run names the line
    // it did not pay and takes it off his lines; the second has nothing left to name.
    void theUnpaidLineIsNamed(const std::function<void()>& generate)
    {
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        const auto serviceSwitch = [this](const char* on) {
            readCompanyFlags();
            ctx().p7flag12 = QString::fromLatin1(on);
            ctx().p7flag20 = QStringLiteral("Y");
            ASSERT_EQ(saveCompanyFlags(false), FlagSave::Written) << dialogs->texts().join('|').toStdString();
            dm().ibquorin.commit();
            ASSERT_TRUE(a003startup());
        };
        serviceSwitch("Y");
        ASSERT_FALSE(HasFatalFailure());
        createEmployee(kPmtWho, ppt);
        setSalary(kPmtWho, kPmtSalary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        pmtTypeServiceLine();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(num(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = 91"), {kPmtWho}), 1);
        serviceSwitch("N");
        ASSERT_FALSE(HasFatalFailure());

        generate();
        ASSERT_FALSE(HasFatalFailure());
        const QStringList said = dialogs->texts();
        const QString expected = kUnpaidServiceLines + QStringLiteral("1 Moyo: code 91 500.00");
        EXPECT_TRUE(said.contains(expected)) << said.join('\n').toStdString();
        // His allowances are the net's rounding alone.
        EXPECT_EQ(cents(money("QVMTD", "M3", kPmtWho, "M3EARNINGS")), cents(money("QVMTD", "M3", kPmtWho, "M3ROUNDALL")));
        EXPECT_EQ(cents(money("QVMTD", "M3", kPmtWho, "M3SALARY")), cents(kPmtSalary));
        EXPECT_EQ(num(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = ? and e2allow = 91"), {kPmtWho}), 0)
            << "the message says the line is taken off his lines";

        // The next run has no such line left to name.
        generate();
        ASSERT_FALSE(HasFatalFailure());
        for (const QString& t : dialogs->texts())
            EXPECT_FALSE(t.startsWith(kUnpaidServiceLines)) << t.toStdString();
    }
};

TEST_F(QiaServiceSwitchedOff, AStoredLineTheRunDoesNotPayIsNamed)
{
    theUnpaidLineIsNamed([this] { generatePeriod(); });
}

TEST_F(QiaServiceSwitchedOff, AStoredLineTheOldRunDoesNotPayIsNamed)
{
    theUnpaidLineIsNamed([this] {
        ASSERT_EQ(generateByTheOldRun(), oldpay::Outcome::Finished) << dialogs->texts().join('|').toStdString();
    });
}

} // namespace
