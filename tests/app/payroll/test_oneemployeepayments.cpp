// What a run of one employee leaves of the company's payments: his bank transfer rows (QVBTRANSFER)
// and his notes and coins (QVCOIN), with net pay paid to other employees on (p7flag99 "Y"). A
// company of six local employees: a receiver paid by transfer, a payer into him walked before him
// and one after him, a cash payer into him, a cheque payer and one paid into his own account. In
// pay generation and in the old pay run, after a full run every net is paid once: the transfers
// total the nets of those paid by transfer, the coinage the nets of those paid in cash. A run of
// any one of them alone then leaves both tables and the bank amounts as the full run left them; in
// a company paying in both currencies too (pay generation), the US$ nets transferred in rows of
// their own.
#include "payroll/oldpay/oldpaygen.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Employee, pay method, whom his net is paid to ("" his own account) and his salary.
struct OnePayee {
    const char* number;
    const char* pmethod;
    const char* paidto;
    double salary;
};
const OnePayee kOnePayees[] = {
    {"00001", "B", "00003", 21000}, // a payer walked before his receiver
    {"00002", "Q", "", 17000},      // cheque
    {"00003", "B", "", 30000},      // the receiver
    {"00004", "C", "00003", 12500}, // a cash payer into the receiver: paid in cash
    {"00005", "B", "00003", 15500}, // a payer walked after his receiver
    {"00006", "C", "", 9870},       // cash
};

struct OnePaymentsCase {
    bool oldRun, twoCurrency;
};

class OneEmployeePayments : public qvtest::PayRunCompany<::testing::TestWithParam<OnePaymentsCase>> {
protected:
    bool oldRun() const { return GetParam().oldRun; }

    void makeCompany()
    {
        takeOnCompany();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update qvparam set p7flag99 = 'Y' where p7comp = 'ABC'"));
        const bool two = GetParam().twoCurrency;
        if (two) {
            exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
            exec(QStringLiteral("update qvcodates set c3usenostra = 'E' where c3comp = 'ABC'"));
            exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
            // The two-currency payslip.
            exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
        }
        exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', '12345') "
                            "matching (b1comp, b1bank, b1branch)"));
        for (const OnePayee& p : kOnePayees) {
            const QString number = QString::fromLatin1(p.number);
            createEmployee(number, ppt);
            const QString method = QString::fromLatin1(p.pmethod);
            // In both currencies a US$ salary beside, paid by transfer into a US$ account of his own
            // where he is paid by transfer.
            setSalary(number, p.salary, two ? std::round(p.salary / 100) : 0,
                      method == QLatin1String("B")
                          ? QStringLiteral("m1pmethod = 'B', m1nstpmethod = '%2', m1bank = 7, m1branch = 1, m1acnt = '10%1', "
                                           "m1nstacnt = '20%1', m1nstbank = 7, m1nstbranch = 1")
                                .arg(number, two ? QStringLiteral("B") : QStringLiteral("C"))
                          : QStringLiteral("m1pmethod = '%1', m1nstpmethod = 'C'").arg(method));
            if (*p.paidto)
                exec(QStringLiteral("update qvmaster set m1masterman = ? where m1comp = 'ABC' and m1number = ?"),
                     {QString::fromLatin1(p.paidto), number});
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    bool run(const QString& only = QString())
    {
        bool finished = false;
        if (oldRun()) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            oldpay::oldrun().fullrun = only.isEmpty();
            oldpay::oldrun().runempno = only;
            dialogs->clear();
            finished = oldpay::startOldPayGeneration() == oldpay::Outcome::Finished;
        } else {
            finished = startRun(only) == PayGenOutcome::Finished;
        }
        dm().ibquorin.commit();
        return finished;
    }

    static double net(const char* number) { return money("QVMASTER", "M1", QString::fromLatin1(number), "M1NET"); }

    // The payments the company makes: the transfer and coinage rows and everyone's bank amount. A
    // row under a receiver's number holds the pay of several employees, and its employee number
    // (b7empno) is that of the last of them posted, which depends on who ran last: it is left out
    // of those rows.
    static QStringList payments()
    {
        QStringList out;
        QSqlQuery t = dm().ibquorin.exec(QStringLiteral("select * from qvbtransfer"));
        while (t.next()) {
            const QSqlRecord rec = t.record();
            const bool shared = t.value(QStringLiteral("b7number")).toString().trimmed() != QLatin1String("99999");
            QStringList cells;
            for (int i = 0; i < rec.count(); ++i) {
                if (shared && rec.fieldName(i).compare(QLatin1String("b7empno"), Qt::CaseInsensitive) == 0)
                    continue;
                cells << (rec.field(i).metaType().id() == QMetaType::Double ? QString::number(cents(t.value(i).toDouble()))
                                                                            : t.value(i).toString().trimmed());
            }
            out << cells.join('|');
        }
        out.sort();
        out << qvtest::tableRows(QStringLiteral("QVCOIN"), false);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1bankamt from qvmaster where m1comp = 'ABC' order by m1number"));
        while (q.next())
            out << q.value(0).toString().trimmed() + QStringLiteral(" bank amount ") + QString::number(cents(q.value(1).toDouble()));
        return out;
    }
};

TEST_P(OneEmployeePayments, EachNetIsPaidOnceAndARunOfOneLeavesThePaymentsOfTheFullRun)
{
    makeCompany();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    for (const OnePayee& p : kOnePayees)
        ASSERT_GT(net(p.number), 0) << p.number;

    // Paid by transfer: the receiver, the two bank payers into him; in cash: the cash payer into
    // him and the cash employee; the cheque is neither.
    const long long transferred = cents(net("00001")) + cents(net("00003")) + cents(net("00005"));
    EXPECT_EQ(cents(num(QStringLiteral("select sum(b7net) from qvbtransfer where b7comp = 'ABC' and b7nst = 'N'"))), transferred);
    EXPECT_EQ(cents(num(QStringLiteral("select sum(b7net) from qvbtransfer where b7comp = 'ABC' and b7nst = 'N' and trim(b7acnt) = '1000003'"))),
              transferred)
        << "the receiver's account takes the nets paid into it";
    // The US$ nets of those paid by transfer, once each.
    const long long usdTransferred =
        cents(num(QStringLiteral("select coalesce(sum(m3nstnet), 0) from qvmtd where m3comp = 'ABC' and m3number in ('00001', '00003', '00005')")));
    EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(b7net), 0) from qvbtransfer where b7comp = 'ABC' and b7nst = 'Y'"))), usdTransferred);
    if (GetParam().twoCurrency)
        ASSERT_GT(usdTransferred, 0) << "the two-currency case pays US$ by transfer";
    EXPECT_EQ(cents(money("QVMASTER", "M1", QStringLiteral("00003"), "M1BANKAMT")), transferred);
    const QString coined = QStringLiteral("select sum(c4zamt1 + c4zamt2 + c4zamt3 + c4zamt4 + c4zamt5 + c4zamt6 + c4zamt7 + c4rem) from qvcoin "
                                          "where c4comp = 'ABC'");
    EXPECT_EQ(cents(num(coined)), cents(net("00004")) + cents(net("00006")));
    EXPECT_EQ(cents(num(coined + QStringLiteral(" and c4number = '00004'"))), cents(net("00004")));
    EXPECT_EQ(cents(num(coined + QStringLiteral(" and c4number = '00006'"))), cents(net("00006")));

    const QStringList full = payments();
    for (const OnePayee& p : kOnePayees) {
        const QString only = QString::fromLatin1(p.number);
        ASSERT_TRUE(run(only)) << only.toStdString() << ": " << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(payments(), full) << "after a run of " << p.number << " alone";
    }
    // The receiver again, after the others each ran alone.
    ASSERT_TRUE(run(QStringLiteral("00003"))) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(payments(), full) << "after a second run of the receiver alone";
}

INSTANTIATE_TEST_SUITE_P(PayRuns, OneEmployeePayments,
                         ::testing::Values(OnePaymentsCase{false, false}, OnePaymentsCase{true, false}, OnePaymentsCase{false, true}),
                         [](const ::testing::TestParamInfo<OnePaymentsCase>& i) {
                             return std::string(i.param.oldRun ? "OldPayRun" : "PayGeneration") + (i.param.twoCurrency ? "BothCurrencies" : "Local");
                         });

} // namespace
