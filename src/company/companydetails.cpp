// The company's contact details and mail account: read and save.
#include "company/companydetails.h"

#include "codes/sectorwages.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "company/companyhelpers.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/keyring.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using companyhelp::str;

// A whole number typed into a box (empty: 0); false when it is not one.
bool wholeNumber(const QString& text, int& value)
{
    // Blanks round the number do not matter: " 25 " gives 25, an empty or blank box gives 0 and
    // true, and "25x" gives false.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = t.toInt(&ok);
    return ok;
}

} // namespace

// The reading and the saving both build the keyring key here, so a password stored by one is found
// by the other.
QString mailPasswordKey(const QString& comp) { return companySecretKey(comp, QStringLiteral("mail")); }

QString shownTradingName(const QString& farmer, const QString& storedFarmName, const QString& companyName)
{
    // Only a farm has a trading name of its own; for any other switch value the company name is
    // returned at its full length.
    if (farmer != Y)
        return companyName;
    // A farm without a stored name falls back to the company name. The cut at 20 is the width
    // saveCompanyDetails writes to p7farmname.
    return (storedFarmName.isEmpty() ? companyName : storedFarmName).left(20);
}

void splitEmail(const QString& email, QString& c2email, QString& p7xemail)
{
    // 45 is the 25 characters of the first field and the 20 of the second. An address of 30
    // characters is split into 25 and 5.
    const QString e = email.left(45);
    if (e.size() > 25) {
        c2email = e.left(25);
        p7xemail = e.mid(25);
    } else {
        // The second field has to be emptied: if an old tail stayed there, readCompanyDetails
        // would join it to the new, shorter address.
        c2email = e;
        p7xemail.clear();
    }
}

bool readCompanyDetails(CompanyDetails& d)
{
    const Context& c = ctx();
    Database& db = dm().ibquorin;
    // Start from empty details, so that a missing row further down leaves blanks and not the
    // values of a company read before.
    d = CompanyDetails();
    QSqlQuery q = db.exec(QStringLiteral("select c2addr1, c2addr2, c2addr3, c2contact, c2necno, c2nssano, c2pensionno, "
                                         "c2zimraclientno, c2phone, c2cell, c2email, c2name from qvcompany where c2comp = ?"),
                          {c.c2comp});
    // Only the company row is required for reading. A missing parameter, settings or mail row just
    // leaves its fields at their defaults.
    if (!q.next())
        return false;
    QString c2email;
    // The targets stand in the order of the select's columns and are filled by position, so a
    // column added to one must be added at the same place in the other. The address goes to a
    // local because its second part comes from the parameter row.
    QString* company[] = {&d.addr1, &d.addr2, &d.addr3, &d.contact, &d.necno, &d.nssano, &d.pensionno, &d.zimraclientno,
                          &d.phone, &d.cell, &c2email, &d.companyName};
    int i = 0;
    for (QString* t : company)
        *t = str(q, i++);

    QSqlQuery p = db.exec(QStringLiteral("select p7paddr1, p7paddr2, p7paddr3, p7clifeno, p7flag85, p7district, p7farmname, "
                                         "p7xemail from qvparam where p7comp = ?"),
                          {c.c2comp});
    QString farmname, xemail;
    if (p.next()) {
        d.paddr1 = str(p, 0);
        d.paddr2 = str(p, 1);
        d.paddr3 = str(p, 2);
        // Going through a whole number makes a null column show as "0", a text that wholeNumber
        // accepts again when the details are saved.
        d.clifeno = QString::number(p.value(3).toInt());
        d.farmer = str(p, 4) == Y ? Y : N;
        d.district = str(p, 5);
        farmname = str(p, 6);
        xemail = p.value(7).toString();
    }
    // The address is kept in two fields (an address holds no blanks).
    d.email = c2email + xemail.trimmed();
    // This has to wait for both rows: the farm switch and farm name come from the parameter row,
    // the fallback name from the company row.
    d.farmname = shownTradingName(d.farmer, farmname, d.companyName);

    QSqlQuery r = db.exec(QStringLiteral("select q1aemail, q1memail, q1tinnumber, q1wcifcode from qvquest where q1comp = ? and q1seq = '0'"),
                          {c.c2comp});
    if (r.next()) {
        d.aemail = str(r, 0);
        d.memail = str(r, 1);
        d.tinno = str(r, 2);
        d.wcifcode = str(r, 3);
    }
    // The company's own mail account only; its password is never read into the details.
    QSqlQuery m = db.exec(QStringLiteral("select e3server, e3username, e3password, e3sslmethod, e3sslversion, e3port from qvemail "
                                         "where e3comp = ?"),
                          {c.c2comp});
    if (m.next()) {
        d.eserver = str(m, 0);
        d.eusername = str(m, 1);
        // Only the fact that the row holds a password is passed on, not the password itself.
        d.passwordKept = !str(m, 2).isEmpty();
        d.sslmethod = str(m, 3);
        d.sslversion = str(m, 4);
        // A port that was never stored shows as an empty box, while a stored 0 shows as "0".
        d.port = m.value(5).isNull() ? QString() : QString::number(m.value(5).toInt());
    }
    // These defaults also apply when there is no mail row. As the details are saved whole, an
    // unchanged default is written to the row by the next save.
    if (d.sslmethod.isEmpty())
        d.sslmethod = QStringLiteral("Implicit");
    if (d.sslversion.isEmpty())
        d.sslversion = QStringLiteral("SSL v3");
    // The row's password column is emptied by a save, so after that the keyring alone tells that a
    // password is kept.
    if (keyring().read(mailPasswordKey(c.c2comp)).has_value())
        d.passwordKept = true;
    return true;
}

DetailsSave saveCompanyDetails(const CompanyDetails& d)
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // Everything is checked before anything is written.
    auto refuse = [](const QString& text) {
        dialogs().message(text);
        return DetailsSave::Refused;
    };
    // A longer address is refused here because splitEmail would cut it at 45 without a word.
    if (d.email.trimmed().size() > 45)
        return refuse(QStringLiteral("Our E-Mail Address is longer than 45 characters: please shorten it."));
    if (d.eserver.trimmed().size() > 35)
        return refuse(QStringLiteral("The Outgoing Mail Server is longer than 35 characters: please shorten it."));
    if (d.eusername.trimmed().size() > 35)
        return refuse(QStringLiteral("The mail User Name is longer than 35 characters: please shorten it."));
    // Both numbers are read before the transaction starts, so a wrong entry cannot leave half of
    // the rows written. An empty box is accepted as 0.
    int clifeno = 0, port = 0;
    if (!wholeNumber(d.clifeno, clifeno))
        return refuse(QStringLiteral("'") + d.clifeno + QStringLiteral("' is not a valid integer value"));
    if (!wholeNumber(d.port, port))
        return refuse(QStringLiteral("'") + d.port + QStringLiteral("' is not a valid integer value"));
    const QVariantList comp{c.c2comp};
    // An update of a missing row changes nothing and raises no error, so the three rows are
    // counted first. The mail row is not required, since it is inserted when absent.
    const bool company = db.scalar(QStringLiteral("select count(*) from qvcompany where c2comp = ?"), comp).toInt() > 0;
    const bool param = db.scalar(QStringLiteral("select count(*) from qvparam where p7comp = ?"), comp).toInt() > 0;
    const bool quest =
        db.scalar(QStringLiteral("select count(*) from qvquest where q1comp = ? and q1seq = '0'"), comp).toInt() > 0;
    if (!company || !param || !quest) {
        dialogs().error((!company ? QStringLiteral("The company record is missing")
                         : !param ? QStringLiteral("The company's parameter record is missing")
                                  : QStringLiteral("The company's settings record is missing"))
                        + QStringLiteral(": the company details were not saved."));
        return DetailsSave::Refused;
    }

    // The password: a new one typed, or one still stored in the clear, goes to the keyring as the
    // save commits (the row keeps none); a save that fails keeps the password the keyring held.
    const QString key = mailPasswordKey(c.c2comp);
    // The earlier password is needed twice: to decide whether the one in the row must be moved,
    // and to put it back if the commit fails.
    const std::optional<QString> keptBefore = keyring().read(key);
    // A typed password comes first. The row's password is taken only when none was typed and the
    // keyring has none, so it cannot replace a newer one in the keyring.
    QString secret = d.epassword;
    if (secret.isEmpty() && !keptBefore.has_value())
        secret = db.scalar(QStringLiteral("select e3password from qvemail where e3comp = ?"), comp).toString().trimmed();

    QString c2email, p7xemail;
    splitEmail(d.email.trimmed(), c2email, p7xemail);
    const QString farmer = d.farmer == Y ? Y : N;
    Tqvdtm& dmod = dm();
    for (Table* t : {&dmod.qvcompanytbl, &dmod.qvparamtbl, &dmod.qvquesttbl, &dmod.qvemailtbl, &dmod.qvgradetbl})
        t->close();
    try {
        // The transaction object lives inside the try block, so after an exception it is already
        // destroyed when the outer handler shows its message.
        RunTransaction run;
        db.exec(QStringLiteral("update qvcompany set c2addr1 = ?, c2addr2 = ?, c2addr3 = ?, c2necno = ?, c2nssano = ?, "
                               "c2pensionno = ?, c2zimraclientno = ?, c2phone = ?, c2email = ?, c2contact = ?, c2cell = ? "
                               "where c2comp = ?"),
                {d.addr1.left(30), d.addr2.left(30), d.addr3.left(20), d.necno.left(12), d.nssano.left(15), d.pensionno.left(12),
                 d.zimraclientno.left(12), d.phone.left(12), c2email, d.contact.left(30), d.cell.left(12), c.c2comp});
        // A farm's minimum-wage grades are loaded again: the agricultural ones for the
        // agricultural council, otherwise horticulture's.
        if (farmer == Y) {
            // The council code is read from the company row and compared without regard to case.
            // An empty code counts as not agricultural and loads the horticulture grades.
            const QString nec = db.scalar(QStringLiteral("select c2nec from qvcompany where c2comp = ?"), comp).toString().trimmed();
            if (nec.compare(QLatin1String("Agr"), Qt::CaseInsensitive) == 0)
                f132farmgrades();
            else
                f143horticulture();
        }
        db.exec(QStringLiteral("update qvparam set p7paddr1 = ?, p7paddr2 = ?, p7paddr3 = ?, p7clifeno = ?, p7farmname = ?, "
                               "p7district = ?, p7flag85 = ?, p7xemail = ? where p7comp = ?"),
                {d.paddr1.left(30), d.paddr2.left(20), d.paddr3.left(20), clifeno, d.farmname.left(20), d.district.left(20), farmer,
                 p7xemail, c.c2comp});
        db.exec(QStringLiteral("update qvquest set q1aemail = ?, q1memail = ?, q1tinnumber = ?, q1wcifcode = ? "
                               "where q1comp = ? and q1seq = '0'"),
                {d.aemail.left(45), d.memail.left(45), d.tinno.left(10), d.wcifcode.left(5), c.c2comp});
        // The mail row: the mail group, the password never; the SMS account stays as stored.
        const QVariantList mail{d.eserver.trimmed(), d.eusername.trimmed(), QString(), d.sslmethod.left(10), d.sslversion.left(10), port,
                                c.c2comp};
        if (db.scalar(QStringLiteral("select count(*) from qvemail where e3comp = ?"), comp).toInt() > 0)
            db.exec(QStringLiteral("update qvemail set e3server = ?, e3username = ?, e3password = ?, e3sslmethod = ?, "
                                   "e3sslversion = ?, e3port = ? where e3comp = ?"),
                    mail);
        else
            db.exec(QStringLiteral("insert into qvemail (e3server, e3username, e3password, e3sslmethod, e3sslversion, e3port, "
                                   "e3comp) values (?, ?, ?, ?, ?, ?, ?)"),
                    mail);
        // Every row written: the password to the keyring, then the commit. A keyring that refuses
        // leaves everything as it was; a commit that fails puts back what the keyring held.
        if (!secret.isEmpty()) {
            QString error;
            if (!keyring().store(key, secret, &error)) {
                // Rolled back before the message is shown, so that the transaction does not stay
                // open while the dialog waits for the user.
                run.rollback();
                dialogs().error(QStringLiteral("The mail password could not be kept in the keyring: ") + error
                                + QStringLiteral(". Nothing was saved."));
                return DetailsSave::Refused;
            }
        }
        try {
            run.commit();
        } catch (const DbError&) {
            // With no password to store the keyring was not touched, so there is nothing to put
            // back.
            if (!secret.isEmpty()) {
                if (keptBefore.has_value())
                    keyring().store(key, *keptBefore);
                else
                    keyring().remove(key);
            }
            // Passed on to the outer handler, which reports the failure and returns Failed.
            throw;
        }
    } catch (const DbError& e) {
        // An error in one of the statements above the keyring step arrives here with the keyring
        // unchanged. Refused is kept for checks that fail and for a keyring that will not store.
        dialogs().error(QStringLiteral("The company details were not saved: ") + e.message());
        return DetailsSave::Failed;
    }
    // Called only after the commit, so that it works from the rows as they have just been written.
    a003startup();
    dialogs().message(QStringLiteral("Company Details have now been updated"));
    return DetailsSave::Written;
}

} // namespace qv
