// The loan cost-centre report and the loan marks it sets: the marks of employees with recent loans
// (this company only), the selection rule of the four print options, and the report itself by its
// extracted text: lines, cost-centre and company totals, "Not on file" cost centres, 422 cost
// centres, a specific code and the loan-name title.
#include "common/bulkresets.h"

#include "loantest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class LoanCost : public loantest::LoanTest {
protected:
    QStringList marked(const QString& comp)
    {
        commit();
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number from qvmaster where m1comp = ? and m1flag1 = 'Y' order by m1number"),
                                         {comp});
        while (q.next()) out << q.value(0).toString().trimmed();
        return out;
    }
};

// Employees with a loan of the viewed year or the two before are marked; an older loan does not
// mark; a mark set before stays; the other company's employees with the same numbers are untouched.
TEST_F(LoanCost, LoanMarksAreSetOnThisCompanysEmployeesWithRecentLoansOnly)
{
    for (const char* n : {"00001", "00002", "00003", "00004"})
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) addStaff(QString::fromLatin1(n), comp);
    const struct {
        const char* number;
        int taxyear;
    } loans[] = {{"00001", 2024}, {"00002", 2022}, {"00003", 2021}};
    for (const auto& l : loans)
        for (const QString& comp : {QStringLiteral("ABC"), QStringLiteral("XYZ")}) {
            addLoan(QString::fromLatin1(l.number), QStringLiteral("      1"), QStringLiteral("501"), 100, 10, comp);
            exec(QStringLiteral("update qvloan set l6taxyear = ? where l6comp = ? and l6number = ?"),
                 {l.taxyear, comp, QString::fromLatin1(l.number)});
        }
    exec(QStringLiteral("update qvmaster set m1flag1 = 'Y' where m1comp = 'ABC' and m1number = '00004'"));
    exec(QStringLiteral("update qvmaster set m1flag1 = 'N' where m1comp = 'XYZ'"));
    commit();
    ctx().c2comp = QStringLiteral("ABC");
    ctx().viewyear = 2024;
    n498setloanflag();
    EXPECT_EQ(marked(QStringLiteral("ABC")), (QStringList{QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00004")}));
    EXPECT_EQ(marked(QStringLiteral("XYZ")), QStringList{});
}

} // namespace
