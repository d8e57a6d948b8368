#pragma once
// Twenty allowances per employee for the take-on company ABC, as a clerk sets them: the switch
// saved through the Company Flags screen, then the Parameter Switches screen shown and saved, which
// stores the twenty-allowance payslip kind "T". A save refused fails the test with the messages
// shown (the caller stops on HasFatalFailure()).
#include "codes/paramswitches.h"
#include "common/startup.h"
#include "company/companyflags.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QLatin1Char>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace qvtest {

inline void captureTwentyAllowances(qv::ScriptedDialogs& dialogs)
{
    qv::readCompanyFlags();
    qv::ctx().p7flag52 = QStringLiteral("Y");
    ASSERT_EQ(qv::saveCompanyFlags(true), qv::FlagSave::Written) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    qv::dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    qv::readCoParams();
    qv::SwitchTexts texts = qv::switchestoscreen();
    qv::screentoswitches(texts);
    ASSERT_EQ(qv::coParamSave(), qv::CoParamSave::Written) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    qv::dm().ibquorin.commit();
    ASSERT_TRUE(qv::a003startup());
    QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select p7flag68 from qvparam where p7comp = 'ABC'"));
    ASSERT_TRUE(q.next());
    ASSERT_EQ(q.value(0).toString().trimmed(), QStringLiteral("T"));
}

} // namespace qvtest
