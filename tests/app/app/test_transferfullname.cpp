// The name on the bank transfer rows a pay run posts, on a company made by the take-on run: the
// first name, a blank and the surname, with no blanks after it, in each currency's row.
#include "support/payruncompany.h"

#include <QSqlQuery>

using namespace qv;

namespace {

// Pays two employees by bank transfer in both currencies and checks the full name stored on each
// transfer row. The company, its flags and the bank branch are set up before the employees and
// salaries, and the pay run must finish before the rows are read back.
class TransferFullName : public qvtest::PayRunCompany<> {};

TEST_F(TransferFullName, EachRowNamesThePayeeWithoutTrailingBlanks)
{
    takeOnCompany();
    // A fatal assertion inside a helper leaves only that helper, so the test must stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
    exec(QStringLiteral("update or insert into qvbranch (b1comp, b1bank, b1branch, b1name, b1sortcode) values ('ABC', 7, 1, 'Main', "
                        "'12345') matching (b1comp, b1bank, b1branch)"));
    struct Payee {
        const char* number;
        const char* first;
        // The second first name has a blank inside it, which must be kept.
        const char* expected;
    } const payees[] = {{"  123", "Rudo", "Rudo Moyo"}, {"  124", "Tendai Peter", "Tendai Peter Moyo"}};
    for (const Payee& p : payees) {
        const QString number = QString::fromLatin1(p.number);
        createEmployee(number, ppt, QString::fromLatin1(p.first));
        // Both %1 marks take the trimmed number, so "  123" is given accounts 10123 and 20123.
        setSalary(number, 30000, 300,
                  QStringLiteral("m1pmethod = 'B', m1nstpmethod = 'B', m1bank = 7, m1branch = 1, m1acnt = '10%1', m1nstbank = 7, "
                                 "m1nstbranch = 1, m1nstacnt = '20%1'")
                      .arg(number.trimmed()));
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();

    for (const Payee& p : payees) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b7fullname, coalesce(b7nst, 'N') from qvbtransfer where b7comp = 'ABC' "
                                                        "and b7empno = ? order by 2"),
                                         {QString::fromLatin1(p.number)});
        int rows = 0;
        while (q.next()) {
            ++rows;
            // The value is compared untrimmed, so a trailing blank fails.
            EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(p.expected)) << p.number << " " << q.value(1).toString().toStdString();
        }
        // Without this count, a payee with no rows would pass the loop unchecked.
        EXPECT_EQ(rows, 2) << p.number << ": a row in each currency";
    }
}

} // namespace
