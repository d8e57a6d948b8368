#pragma once
// The bank screens of a company paying in two currencies, driven from the main menu.
//
// typeTwoPayingAccounts: the company's two paying accounts typed by the clerk on Company Bank Details: a ZWG account 1111 at
// branch 1 of bank `zwgBank` first (sender ID "CBZSND"), a US$ account 2222 at branch 1 of bank
// `usdBank` second (sender ID "STBSND"), each set storing its branch's sort code as the screen
// shows it; saved and committed. A failure fails the test: the caller stops on HasFatalFailure().
//
// BankMenuScreens: the payment screens (and with `reports` the report screens) behind the main menu,
// which reads nothing of its own before an item runs (the company is read already); each screen an
// item opens is named in `screenName` and run by `drive` while it is up, then closed.
#include "app/qvmenuscr.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/codes/qvcobankscr.h"
#include "screens/common/screenregistry.h"
#include "screens/payments/paymentscreens.h"
#include "screens/reports/reportscreens.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace qvtest {

struct BankMenuScreens {
    std::function<void(QDialog*)> drive;
    QString screenName;
    void install(bool reports)
    {
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        qv::installPaymentScreens();
        if (reports) qv::installReportScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            if (d->isVisible()) d->reject();
            return 0;
        });
    }
    static void uninstall()
    {
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
    }
};

inline void typeTwoPayingAccounts(qv::ScriptedDialogs& dialogs, int zwgBank, int usdBank)
{
    {
        qv::Tqvcobank s;
        s.show();
        QApplication::processEvents();
        const auto line = [&s](const char* name) { return s.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        const auto box = [&s](const char* name) { return s.findChild<QComboBox*>(QString::fromLatin1(name)); };
        for (const char* name : {"edtsenderid", "edtacno", "edtbsenderid", "edtbacno"}) ASSERT_NE(line(name), nullptr) << name;
        for (const char* name : {"cmbcurr1", "cmbcurr2", "cmbsecond"}) ASSERT_NE(box(name), nullptr) << name;
        s.chooseSet(1);
        ASSERT_TRUE(s.chooseBank(zwgBank));
        ASSERT_TRUE(s.chooseBranch(1));
        line("edtsenderid")->setText(QStringLiteral("CBZSND"));
        line("edtacno")->setText(QStringLiteral("1111"));
        box("cmbcurr1")->setCurrentText(QStringLiteral("No"));
        box("cmbsecond")->setCurrentText(QStringLiteral("Yes"));
        s.chooseSet(2);
        ASSERT_TRUE(s.chooseBank(usdBank));
        ASSERT_TRUE(s.chooseBranch(1));
        line("edtbsenderid")->setText(QStringLiteral("STBSND"));
        line("edtbacno")->setText(QStringLiteral("2222"));
        box("cmbcurr2")->setCurrentText(QStringLiteral("Yes"));
        ASSERT_TRUE(s.save()) << dialogs.texts().join('|').toStdString();
    }
    qv::dm().ibquorin.commit();
    ASSERT_EQ(qv::dm().ibquorin.scalar(QStringLiteral("select b4curr1 || '|' || trim(b4acnt) || '|' || b4curr2 || '|' || trim(b4bacnt) "
                                                      "from qvcobank where b4comp = 'ABC'")).toString(),
              QStringLiteral("N|1111|Y|2222"));
}

} // namespace qvtest
