// The e-mail screen's mode 9 with the real log backup: the backup for the maker is made into the
// company's backup folder and that very file is what the message to the local SMTP server carries.
#include "screens/backup/qvemailscr.h"

#include "../backup/backupfixture.h"
#include "backup/localbackup.h"
#include "common/mailsettings.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "support/fixtures.h"
#include "support/smtpstub.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class EmailBackupScreen : public qvtest::CompanyFixture {
protected:
    // The local SMTP server is started before the company database is opened: a child process
    // started later would hold the open database file, and the backup's reconnection would find
    // the company in use.
    qvtest::TestCertificates certs;
    qvtest::SmtpStub smtp{certs.make(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1"), true)};
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
};

TEST_F(EmailBackupScreen, ModeNineMakesTheBackupForTheMakerAndSendsThatFile)
{
    ASSERT_TRUE(certs.ok());
    auto previous = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
    qv::keyring().store(qv::kBuiltInMailKey, QStringLiteral("abcd efgh ijkl mnop"));
    qv::setSetting(qv::kMailHostSetting, QStringLiteral("127.0.0.1"));
    qv::setSetting(qv::kMailPortSetting, QString::number(smtp.port()));
    qv::setSetting(qv::kMailUserSetting, QStringLiteral("payslips@quorin.test"));
    qv::setSetting(qv::kMailCaFileSetting, certs.ca());
    qv::setSetting(qv::supportNameSetting(6), QStringLiteral("Farai"));
    qv::setSetting(qv::supportAddressSetting(6), QStringLiteral("farai@support.test"));
    qv::setSetting(qv::kMailSupportSetting, QStringLiteral("support@quorin.test"));
    sql(QStringLiteral("update qvcompany set c2contact = 'Rudo Banda', c2cell = '0772000000', c2email = 'payroll@abc.test'"));
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    qv::backupvars().lastzip.clear();
    ctx().reportno = 9;
    {
        qv::Tqvemail s;
        s.show();
        QApplication::processEvents();
        s.memmessage->setPlainText(QStringLiteral("Latest"));
        s.btnemail->click();
        EXPECT_FALSE(s.isVisible());
    }
    const QString zip = qv::backupvars().lastzip;
    ASSERT_FALSE(zip.isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QFileInfo(zip).absolutePath(), QFileInfo(ctx().backupfolder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(zip).fileName().contains(QStringLiteral("Sent to BLV")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Backup Sent to Farai"))) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const auto msgs = smtp.messages();
    ASSERT_EQ(msgs.size(), 1u);
    ASSERT_EQ(msgs[0].parts.size(), 2u);
    EXPECT_EQ(msgs[0].parts[1].filename, QFileInfo(zip).fileName());
    EXPECT_EQ(msgs[0].parts[1].payload, qvtest::readAll(zip));
    EXPECT_EQ(msgs[0].headers.value(QStringLiteral("cc")), QStringLiteral("support@quorin.test"));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    qv::setKeyring(std::move(previous));
}

} // namespace
