// The NSSA P9 screen of current employees over what the pay run stored, driven offscreen by widget
// name: a company made by the take-on run paying in the local currency, two employees made through
// their own routine, three periods paid by pay generation and closed by the pay update and a fourth
// generated, Moyo's leaving day in period 3 recorded on the Dates screen once period 3 was paid.
// The name look-up and a click on the employee grid choose the employee; the rows grid shows the
// look-back rows the form prints, the leaver's stored NSSA of each period, and nothing for an
// employee who is not leaving.
#include "common/startup.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "screens/returns/qvnssap9scr.h"
#include "support/payruncompany.h"
#include "support/printedamount.h"
#include "leavingday.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQsbLeaver = QStringLiteral("    1");
const QString kQsbStaying = QStringLiteral("    2");


class QsbP9ScreenRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure())
            return;
        createEmployee(kQsbLeaver, ppt, QStringLiteral("Rudo"), QStringLiteral("M"), QStringLiteral("Moyo"));
        setSalary(kQsbLeaver, 10000, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N1'"));
        createEmployee(kQsbStaying, ppt, QStringLiteral("Ann"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kQsbStaying, 8000, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N2'"));
        dm().ibquorin.commit();
        payHistory(3, {}, [this](int closed) {
            if (closed == 2)
                setSalary(kQsbLeaver, 12000, 0, QStringLiteral("m1pmethod = 'C', m1nssano = 'N1'"));
            if (closed == 3)
                qvtest::storeLeavingDay(kQsbLeaver, QStringLiteral("15/03/2025"));
            dm().ibquorin.commit();
        });
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().accesslevel = QStringLiteral("Y");
    }
    static void choose(QComboBox* lookup, const QString& number)
    {
        const int i = lookup->findData(number);
        QStringList held;
        for (int k = 0; k < lookup->count(); ++k)
            held << QLatin1Char('[') + lookup->itemData(k).toString() + QLatin1Char(']');
        ASSERT_GE(i, 0) << number.toStdString() << " among " << held.join(' ').toStdString();
        lookup->setCurrentIndex(i);
        emit lookup->activated(i);
    }
    static void clickRow(QTableWidget* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
        QApplication::processEvents();
    }
    // The leaver's stored NSSA of each closed period, in period order.
    QStringList storedNssa(const QString& number)
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1nssae from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? "
                                                        "and t1nssae <> 0 order by t1period"),
                                         {number, historyYear});
        while (q.next())
            out << qvtest::printedAmount(q.value(0).toDouble());
        return out;
    }
    static QStringList column(QTableWidget* rows, int col)
    {
        QStringList out;
        for (int r = 0; r < rows->rowCount(); ++r)
            out << (rows->item(r, col) ? rows->item(r, col)->text() : QString());
        return out;
    }
};

TEST_F(QsbP9ScreenRun, CurrentEmployeeByLookupAndGrid)
{
    const QStringList nssa = storedNssa(kQsbLeaver);
    ASSERT_EQ(nssa.size(), 3);
    ASSERT_NE(nssa.front(), nssa.back()) << "his salary rose in period 3";
    auto s = std::make_unique<Tqvnssap9>();
    s->show();
    QApplication::processEvents();
    auto* grid = s->findChild<QTableWidget*>(QStringLiteral("dbgemp"));
    auto* rows = s->findChild<QTableWidget*>(QStringLiteral("dbgrows"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Banda"));
    choose(s->findChild<QComboBox*>(QStringLiteral("dblpname")), kQsbStaying);
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtempno"))->text(), kQsbStaying.trimmed());
    EXPECT_EQ(rows->rowCount(), 0) << "Banda is not leaving: nothing to print";
    EXPECT_EQ(grid->currentRow(), 1);
    clickRow(grid, 0);
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtempno"))->text(), kQsbLeaver.trimmed());
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("edtend"))->text(), QStringLiteral("15/03/2025"));
    ASSERT_EQ(rows->rowCount(), 3) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(column(rows, 2), nssa);
    EXPECT_EQ(grid->currentRow(), 0);
}

} // namespace
