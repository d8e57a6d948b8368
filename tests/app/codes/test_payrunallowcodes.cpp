// Allowance codes opened from the main menu's Allowance Codes item over what the pay run stored: a
// company made by the take-on run, two codes of its own taken on through the screen, an employee
// made through his own routine paid the first in a period paid by pay generation and closed by
// the pay update, the line then taken out of his pay. The company's year-to-date totals the update
// wrote hold that code: it is not deleted, while the code nobody was paid is, whatever another
// company's totals of that code.
#include "app/qvmenuscr.h"
#include "screens/codes/codescreens.h"
#include "screens/common/screenregistry.h"
#include "payrunmenufixture.h"
#include "support/widgetevents.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The company's own codes (the screen deletes codes 21 to 80 only): Shift is paid, Acting is not.
constexpr int kQpbShift = 40, kQpbActing = 41;

class QpbAllowCodesRun : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        createEmployee(QStringLiteral("    1"), ppt);
        setSalary(QStringLiteral("    1"), 20000, 0, QStringLiteral("m1pmethod = 'C'"));
        openMenu(installCodeScreens);
        if (HasFatalFailure()) return;
        // The codes taken on as the clerk takes them on: the take-on button, the code, its
        // description, F9.
        qpbOpen([&](QDialog* d) {
            for (const auto& [code, desc] : {std::pair{kQpbShift, "Shift"}, std::pair{kQpbActing, "Acting"}}) {
                qvtest::childNamed<QPushButton>(d, "btntakeon")->click();
                auto* key = qvtest::childNamed<QLineEdit>(d, "edtallow");
                key->setText(QString::number(code));
                emit key->editingFinished();
                auto* name = qvtest::childNamed<QLineEdit>(d, "edtdesc");
                qvtest::focusIn(name);
                name->setText(QString::fromLatin1(desc));
                qvtest::focusOut(name);
                qvtest::press(name, Qt::Key_F9);
            }
        });
        ASSERT_EQ(qpbCodeRows("ABC", kQpbShift), 1) << dialogs->texts().join('|').toStdString();
        ASSERT_EQ(qpbCodeRows("ABC", kQpbActing), 1) << dialogs->texts().join('|').toStdString();
        addEarning(QStringLiteral("    1"), 1, kQpbShift, 1250.5, 0, QStringLiteral("N"));
        payAndClosePeriod();
        if (HasFatalFailure()) return;
        // Paid: the line taken out of his pay, as the earnings screen deletes it.
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2allow = ?"), {kQpbShift});
        dm().ibquorin.commit();
    }
    // The Allowance Codes screen opened from its menu item, `body` run on it while it is shown.
    void qpbOpen(const std::function<void(QDialog*)>& body)
    {
        openFromMenu("setallow", "qvearn", body);
    }
    // The code found, then F6 with the question answered Yes.
    void qpbDelete(QDialog* d, int code)
    {
        auto* edit = qvtest::childNamed<QLineEdit>(d, "edtearning");
        edit->setText(QString::number(code));
        emit edit->editingFinished();
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        qvtest::press(qvtest::childNamed<QLineEdit>(d, "edtdesc"), Qt::Key_F6);
    }
    static int qpbCodeRows(const char* comp, int code)
    {
        return scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {QString::fromLatin1(comp), code}).toInt();
    }
    static double qpbYtdTotal(const char* comp, int code)
    {
        return num(QStringLiteral("select coalesce(sum(y6amt), 0) from qvytdcallow where y6comp = ? and y6allow = ?"), {QString::fromLatin1(comp), code});
    }
};

TEST_F(QpbAllowCodesRun, ACodeWithTheYearsTotalsTheUpdateWroteIsNotDeletedAnUnpaidOneIs)
{
    // The run paid the shift allowance, since taken out of his pay: the company's year-to-date
    // totals alone hold the code.
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2allow = ?"), {kQpbShift}).toInt(), 0);
    ASSERT_EQ(cents(qpbYtdTotal("ABC", kQpbShift)), cents(1250.5));
    ASSERT_EQ(cents(qpbYtdTotal("ABC", kQpbActing)), 0);
    ASSERT_EQ(qpbCodeRows("ABC", kQpbActing), 1);
    // Two companies in one file: the take-on gives each company a database file of its own, so
    // another company's year-to-date totals of Acting are written by hand beside this company's.
    exec(QStringLiteral("insert into qvytdcallow (y6comp, y6year, y6allow, y6amt) values ('XYZ', ?, ?, 5)"), {ctx().c2taxyear, kQpbActing});
    dm().ibquorin.commit();
    QStringList shiftSaid;
    qpbOpen([&](QDialog* d) {
        qpbDelete(d, kQpbShift);
        shiftSaid = dialogs->texts();
        qpbDelete(d, kQpbActing);
    });
    EXPECT_TRUE(shiftSaid.contains(QStringLiteral("Cannot Delete this code as it has YTD Totals"))) << shiftSaid.join('|').toStdString();
    EXPECT_EQ(qpbCodeRows("ABC", kQpbShift), 1);
    EXPECT_EQ(cents(qpbYtdTotal("ABC", kQpbShift)), cents(1250.5));
    EXPECT_EQ(qpbCodeRows("ABC", kQpbActing), 0) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(cents(qpbYtdTotal("XYZ", kQpbActing)), cents(5));
}

} // namespace
