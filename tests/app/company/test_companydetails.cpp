// "Company Contacts" from its menu item on a company made by the take-on run: the mail password
// kept in the keyring (here one in memory), never in the database or on the screen; the
// company's own mail account only; the e-mail address split over its two fields; a save that
// writes whole or not at all.
#include "screens/backup/backupscreens.h"
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "company/companydetails.h"
#include "platform/keyring.h"
#include "screens/common/screenregistry.h"
#include "screens/company/companyscreens.h"
#include "screens/reports/qvehelpscr.h"
#include "screens/reports/reportscreens.h"
#include "support/payruncompany.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

using qv::ctx;
using qv::dm;

namespace {

const QString kUpdated = QStringLiteral("Company Details have now been updated");

class CompanyDetailsMenu : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        auto k = std::make_unique<qv::MemoryKeyring>();
        keys = k.get();
        previousKeyring = qv::setKeyring(std::move(k));
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("delete from qvemail where e3comp = 'ABC'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        qv::installCompanyScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            QApplication::processEvents();
            if (drive)
                drive(d);
            if (d->isVisible())
                d->close();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        menu.reset();
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        qv::setKeyring(std::move(previousKeyring));
        PayRunCompany::TearDown();
    }

    void openDetails(std::function<void(QDialog*)> how)
    {
        dm().ibquorin.commit();
        drive = std::move(how);
        menu->click(QStringLiteral("Set Up Files|Company Contacts"));
        drive = nullptr;
    }
    static QLineEdit* edit(QWidget* s, const char* n)
    {
        auto* e = s->findChild<QLineEdit*>(QString::fromLatin1(n));
        EXPECT_NE(e, nullptr) << n;
        return e;
    }
    static void type(QWidget* s, const char* n, const QString& text) { edit(s, n)->setText(text); }
    static void save(QWidget* s) { s->findChild<QPushButton*>(QStringLiteral("btnupdate"))->click(); }
    static QString stored(const QString& sql) { return scalar(sql).toString().trimmed(); }
    // Every text the screen holds in its edits and boxes.
    static QStringList onScreen(QWidget* s)
    {
        QStringList all;
        for (QLineEdit* e : s->findChildren<QLineEdit*>())
            all << e->text() << e->displayText() << e->placeholderText();
        for (QComboBox* b : s->findChildren<QComboBox*>())
            for (int i = 0; i < b->count(); ++i)
                all << b->itemText(i);
        return all;
    }

    qv::MemoryKeyring* keys = nullptr;
    std::unique_ptr<qv::Keyring> previousKeyring;
    std::unique_ptr<qv::Tqvmenu> menu;
    std::function<void(QDialog*)> drive;
};

// A new mail password goes to the keyring under the company's key; the database keeps none and
// the screen never shows it; a save without a new one keeps it.
TEST_F(CompanyDetailsMenu, TheMailPasswordIsKeptInTheKeyringOnly)
{
    const QString secret = QStringLiteral("Pa55-w0rd!");
    openDetails([&](QDialog* s) {
        s->findChild<QPushButton*>(QStringLiteral("btnoptions"))->click();
        EXPECT_TRUE(edit(s, "edtepassword")->isVisibleTo(s));
        EXPECT_EQ(edit(s, "edtepassword")->echoMode(), QLineEdit::Password);
        type(s, "edteserver", QStringLiteral("smtp.acme.co.zw"));
        type(s, "edteusername", QStringLiteral("payroll@acme.co.zw"));
        type(s, "edtepassword", secret);
        type(s, "edtport", QStringLiteral("465"));
        save(s);
        EXPECT_TRUE(edit(s, "edtepassword")->text().isEmpty());
        EXPECT_FALSE(onScreen(s).contains(secret));
    });
    EXPECT_TRUE(dialogs->saw(kUpdated));
    EXPECT_EQ(keys->read(QStringLiteral("ABC/mail")).value_or(QString()), secret);
    EXPECT_EQ(stored(QStringLiteral("select coalesce(e3password, '') from qvemail where e3comp = 'ABC'")), QString());
    EXPECT_EQ(stored(QStringLiteral("select e3server || '|' || e3username || '|' || e3port from qvemail where e3comp = 'ABC'")),
              QStringLiteral("smtp.acme.co.zw|payroll@acme.co.zw|465"));
    for (const QString& t : dialogs->texts())
        EXPECT_FALSE(t.contains(secret));

    openDetails([&](QDialog* s) {
        EXPECT_TRUE(edit(s, "edtepassword")->text().isEmpty());
        EXPECT_FALSE(onScreen(s).contains(secret));
        type(s, "Edtcontact", QStringLiteral("T. Moyo"));
        save(s);
    });
    EXPECT_EQ(keys->read(QStringLiteral("ABC/mail")).value_or(QString()), secret);
}

// A save whose last write fails keeps what the keyring held: the password kept before it, or none;
// the new password reaches the keyring only with a save that commits.
TEST_F(CompanyDetailsMenu, AFailedSaveKeepsTheKeyringAsItWas)
{
    exec(QStringLiteral("create exception E_MAILROW 'mail row refused'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger T_MAILROW for QVEMAIL before insert or update as begin "
                        "if (new.e3server = 'fail.acme.co.zw') then exception E_MAILROW; end"));
    dm().ibquorin.commit();
    for (const QString& before : {QString(), QStringLiteral("Kept-0ld")}) {
        SCOPED_TRACE(before.toStdString());
        keys->remove(QStringLiteral("ABC/mail"));
        if (!before.isEmpty())
            keys->store(QStringLiteral("ABC/mail"), before);
        dialogs->clear();
        openDetails([&](QDialog* s) {
            type(s, "edteserver", QStringLiteral("fail.acme.co.zw"));
            type(s, "edtepassword", QStringLiteral("N3w-pass"));
            save(s);
        });
        EXPECT_FALSE(dialogs->saw(kUpdated)) << dialogs->texts().join('\n').toStdString();
        EXPECT_EQ(keys->read(QStringLiteral("ABC/mail")), before.isEmpty() ? std::nullopt : std::optional<QString>(before));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvemail where e3comp = 'ABC'")).toInt(), 0);
    }
    // The same save to a server the row takes commits, and the new password with it.
    openDetails([&](QDialog* s) {
        type(s, "edteserver", QStringLiteral("smtp.acme.co.zw"));
        type(s, "edtepassword", QStringLiteral("N3w-pass"));
        save(s);
    });
    EXPECT_TRUE(dialogs->saw(kUpdated));
    EXPECT_EQ(keys->read(QStringLiteral("ABC/mail")).value_or(QString()), QStringLiteral("N3w-pass"));
}

// A password still stored in the clear moves to the keyring at the first save; the SMS account
// is written back as stored.
TEST_F(CompanyDetailsMenu, AClearPasswordMovesToTheKeyring)
{
    exec(QStringLiteral("insert into qvemail (e3comp, e3server, e3username, e3password, e3port, e3smsuser, e3token) "
                        "values ('ABC', 'mail.old.zw', 'old@old.zw', 'oldclear', 25, 'smsacme', 'tok-123')"));
    openDetails([&](QDialog* s) {
        EXPECT_FALSE(onScreen(s).contains(QStringLiteral("oldclear")));
        EXPECT_EQ(edit(s, "edteserver")->text(), QStringLiteral("mail.old.zw"));
        save(s);
    });
    EXPECT_EQ(keys->read(QStringLiteral("ABC/mail")).value_or(QString()), QStringLiteral("oldclear"));
    EXPECT_EQ(stored(QStringLiteral("select coalesce(e3password, '') from qvemail where e3comp = 'ABC'")), QString());
    EXPECT_EQ(stored(QStringLiteral("select e3smsuser || '|' || e3token from qvemail where e3comp = 'ABC'")),
              QStringLiteral("smsacme|tok-123"));
}

// With the built-in account chosen and no mail row of its own, the company sees empty mail boxes,
// not the built-in account.
TEST_F(CompanyDetailsMenu, TheBuiltInAccountIsNeverShown)
{
    exec(QStringLiteral("update qvquest set q1flag8 = 'Y' where q1comp = 'ABC'"));
    openDetails([&](QDialog* s) {
        EXPECT_TRUE(edit(s, "edteserver")->text().isEmpty());
        EXPECT_TRUE(edit(s, "edteusername")->text().isEmpty());
        EXPECT_TRUE(edit(s, "edtport")->text().isEmpty());
        EXPECT_TRUE(edit(s, "edtepassword")->placeholderText().isEmpty());
    });
    EXPECT_TRUE(keys->all().isEmpty());
}

// The e-mail address: 40 characters are kept as 25 and 15 and shown whole again; 46 are refused
// and nothing is written. A postal address line 3 keeps its first 20 characters.
TEST_F(CompanyDetailsMenu, TheEmailAddressIsSplitAndNeverCut)
{
    const QString forty = QStringLiteral("accounts.department@acme-holdings.co.zw");   // 39
    const QString address = forty + QStringLiteral("x");
    ASSERT_EQ(address.size(), 40);
    openDetails([&](QDialog* s) {
        type(s, "edtemail", address);
        type(s, "edtaddr3", QStringLiteral("Borrowdale West Harare"));   // 22
        save(s);
    });
    EXPECT_EQ(stored(QStringLiteral("select c2email from qvcompany where c2comp = 'ABC'")), address.left(25));
    EXPECT_EQ(stored(QStringLiteral("select p7xemail from qvparam where p7comp = 'ABC'")), address.mid(25));
    EXPECT_EQ(stored(QStringLiteral("select c2addr3 from qvcompany where c2comp = 'ABC'")), QStringLiteral("Borrowdale West Hara"));
    openDetails([&](QDialog* s) { EXPECT_EQ(edit(s, "edtemail")->text(), address); });

    dialogs->clear();
    openDetails([&](QDialog* s) {
        type(s, "edtemail", address + QStringLiteral("abcdef"));
        type(s, "Edtcontact", QStringLiteral("Someone Else"));
        save(s);
    });
    EXPECT_FALSE(dialogs->saw(kUpdated));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Our E-Mail Address is longer than 45 characters: please shorten it.")));
    EXPECT_EQ(stored(QStringLiteral("select c2email from qvcompany where c2comp = 'ABC'")), address.left(25));
    EXPECT_NE(stored(QStringLiteral("select c2contact from qvcompany where c2comp = 'ABC'")), QStringLiteral("Someone Else"));
}

// A port that is no whole number: nothing is written (no company row, no mail row, no password)
// and no success is shown.
TEST_F(CompanyDetailsMenu, ABadPortWritesNothing)
{
    const QString before = stored(QStringLiteral("select c2addr1 from qvcompany where c2comp = 'ABC'"));
    openDetails([&](QDialog* s) {
        type(s, "Edtaddr1", QStringLiteral("14 Samora Machel Ave"));
        type(s, "edtepassword", QStringLiteral("newpass"));
        type(s, "edtport", QStringLiteral("4x5"));
        save(s);
    });
    EXPECT_FALSE(dialogs->saw(kUpdated));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("'4x5' is not a valid integer value")));
    EXPECT_EQ(stored(QStringLiteral("select c2addr1 from qvcompany where c2comp = 'ABC'")), before);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvemail where e3comp = 'ABC'")).toInt(), 0);
    EXPECT_TRUE(keys->all().isEmpty());
}

// F1, from the screen or a box, opens the e-mail settings walkthrough and changes nothing.
TEST_F(CompanyDetailsMenu, F1OpensTheMailHelp)
{
    qv::installReportScreens();
    dialogs->answer(qv::Answer::Cancel);
    dialogs->answer(qv::Answer::Cancel);
    int helps = 0;
    openDetails([&](QDialog* s) {
        if (s->objectName() == QLatin1String("Tqvehelp") || qobject_cast<qv::Tqvehelp*>(s)) {
            ++helps;
            EXPECT_EQ(s->windowTitle(), QStringLiteral("EMail Settings"));
            return;
        }
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(edit(s, "edteserver"), &f1);
        QApplication::sendEvent(s, &f1);
    });
    EXPECT_EQ(helps, 2);
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::emailStepText(1), qv::emailStepText(1)}));
}

} // namespace

namespace {

// With the walkthrough in the build, F1 runs it: its steps until one is cancelled.
TEST_F(CompanyDetailsMenu, F1RunsTheMailSettingsWalkthrough)
{
    qv::installReportScreens();
    dialogs->answer(qv::Answer::Ok);
    dialogs->answer(qv::Answer::Cancel);
    openDetails([&](QDialog* s) {
        if (qobject_cast<qv::Tqvehelp*>(s))
            return;
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(s, &f1);
    });
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::emailStepText(1), qv::emailStepText(2)}));
}

} // namespace
