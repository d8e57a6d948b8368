#pragma once
// System Settings as their screen saves them, for the tests over a company made by the take-on
// run: read, changed, written; and the settings of a company whose two pension funds the pay run
// works out.
#include "company/systemsettings.h"
#include "platform/dialogs.h"

#include <QLatin1Char>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace qvtest {

// The settings read, changed by `change` and saved; a save that is not written fails the test with
// the messages shown (the caller stops on HasFatalFailure()).
inline void saveSettings(qv::ScriptedDialogs& dialogs, const std::function<void(qv::SystemSettings&)>& change)
{
    qv::SystemSettings s;
    ASSERT_TRUE(qv::readSystemSettings(s));
    change(s);
    ASSERT_EQ(qv::saveSystemSettings(s), qv::SettingsSave::Written) << dialogs.texts().join(QLatin1Char('\n')).toStdString();
}

// The first pension fund worked out by the run at 5 % of the employee's pay and 7 % of the
// company's.
inline void firstPensionFund(qv::SystemSettings& s)
{
    s.autopension = QStringLiteral("Y");
    s.pense = 5;
    s.pensc = 7;
}

// Both unions' dues deducted: the first at 1 %, the second at `secondPcent` %.
inline void bothUnions(qv::SystemSettings& s, double secondPcent)
{
    s.f7 = QStringLiteral("Y");
    s.unionpcent = 1;
    s.flag75 = QStringLiteral("Y");
    s.unionbpcent = secondPcent;
}

// Both pension funds worked out by the run: the first at 5 % of the employee's pay and 7 % of the
// company's, at the company's percentages; the second at 3 % and 4 %.
inline void bothPensionFunds(qv::SystemSettings& s)
{
    firstPensionFund(s);
    s.scalea = qv::thousandths(3);
    s.scaleb = qv::thousandths(4);
    s.flag72 = QStringLiteral("Y");
}

} // namespace qvtest
