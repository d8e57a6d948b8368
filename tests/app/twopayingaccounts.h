#pragma once
// The company's two paying accounts typed by the clerk on Company Bank Details: a ZWG account 1111 at
// branch 1 of bank `zwgBank` first (sender ID "CBZSND"), a US$ account 2222 at branch 1 of bank
// `usdBank` second (sender ID "STBSND"), each set storing its branch's sort code as the screen
// shows it; saved and committed. A failure fails the test: the caller stops on HasFatalFailure().
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/codes/qvcobankscr.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace qvtest {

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
