/*
 * Writes one payment into QVBTRANSFER, the table from which the bank and mobile-money files are
 * made. The caller first fills the session's TransferPost, then calls f275posttrfr, which settles
 * the payee, finds the bank's sort codes, looks for a row with the same payee, account and
 * currency, and updates or inserts it. Bank and branch are looked up through the shared context,
 * whose own values are put back afterwards. Whether an amount replaces or adds to the stored one
 * depends on the company's payee setting, P7FLAG99.
 */
#include "payments/transferposting.h"

#include "codes/banks.h"
#include "common/context.h"
#include "payments/cobank.h"
#include "common/session.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payments/paymenttext.h"

#include <QSqlQuery>

namespace qv {

namespace {

using paymenttext::is;

// A comma inside a value would split a column in the comma-separated files, so each one becomes a
// blank and the length stays the same.
QString commaless(QString s)
{
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    return s;
}

} // namespace

TransferPost& transferpost() { return currentSession().kept<TransferPost>(); }

// Both parts are cut before their blanks are removed, so blanks count towards the 8 and 16
// characters. The prefix "12 34" and the account "567 890" give "1234567890" and six blanks. A
// result over 16 characters is returned uncut.
QString f283preacnt(const QString& account)
{
    QString prefix = cobank().preacnt.left(8);
    prefix.remove(QLatin1Char(' '));
    QString acnt = account.left(16);
    acnt.remove(QLatin1Char(' '));
    QString out = prefix + acnt;
    if (out.size() < 16) out += QString(16 - out.size(), QLatin1Char(' '));
    return out;
}

// Pads the long code with zeros on the left to the bank's length and never shortens it there; the
// short code is the last five characters of a six or seven character code. With length 7, "123456"
// gives "0123456" and "23456". With length 5 both are "23456".
void transferSortCodes(const QString& branchcode, int length, QString& longcode, QString& shortcode)
{
    QString code = branchcode;
    code.remove(QLatin1Char(' '));
    longcode = code.size() < length ? QString(length - code.size(), QLatin1Char('0')) + code : code;
    shortcode = (code.size() == 6 || code.size() == 7) ? code.right(5) : code;
    if (length == 5) longcode = shortcode;
}

void f275posttrfr()
{
    Context& c = ctx();
    const TransferPost& t = transferpost();
    Database& db = dm().ibquorin;

    // 1-2. The row's number and texts.
    const bool linked = !t.m1masterman.trimmed().isEmpty();
    // With a payee set, the row is filed under the payee's number, while b7empno still records the
    // employee whose pay is being posted.
    const QString number = linked ? t.m1masterman : t.m1number;
    const QString field1 = commaless(t.field1).left(20);
    const QString field2 = commaless(t.field2).left(20);
    const QString field3 = commaless(t.field3).left(20);
    // Cut before the lookup and not only at the insert, because the account is part of the key and
    // has to equal what is stored.
    const QString acnt = commaless(t.acnt).left(16);
    const bool payee = is(c.p7flag99, "Y");

    // 3. A payee posting to a real employee pays into that employee's bank and branch.
    int bank = t.bank, branch = t.branch;
    if (payee && linked && t.m1masterman != QLatin1String("99999")) {
        QSqlQuery q = db.exec(QStringLiteral("select m1bank, m1branch from qvmaster where m1comp = ? and m1number = ?"),
                              {c.c2comp, t.m1masterman});
        // If the payee is not on file, the bank and branch handed over by the caller stay in use.
        if (q.next()) {
            bank = q.value(0).toInt();
            branch = q.value(1).toInt();
        }
    }

    // 4-6. Bank, branch and their sort codes.
    const int savedbank = c.m1bank, savedbranch = c.m1branch;
    c.m1bank = bank;
    c.m1branch = branch;
    f80readbank();
    // Needs the bank already read. Without a length on the bank, bank 3 gets 5 and any other bank
    // 7.
    const int sortlen = c.banksortlen > 0 ? c.banksortlen : (bank == 3 ? 5 : 7);
    f90readbranch();
    QString longcode, shortcode;
    transferSortCodes(c.branchsortcode, sortlen, longcode, shortcode);
    c.m1bank = savedbank;
    c.m1branch = savedbranch;

    // 7. The cell number.
    const QString cell = t.cell.left(12);
    // The name the files write: first name, a blank and surname, without the blanks the name
    // split leaves at its end.
    const QString fullname = withoutTrailingSpace(t.fullname.left(45));

    // 8. The row of this payee, account and currency.
    const QString nst = is(t.nstflag, "Y") ? QStringLiteral("Y") : QStringLiteral("N");
    // Currency is left out of this key on purpose of the loop below, which has to see the rows of
    // both currencies. Accounts match regardless of case.
    const QString where = QStringLiteral(" from qvbtransfer where b7comp = ? and b7number = ? and b7bank = ? and b7branch = ?"
                                         " and upper(b7acnt) = upper(?)");
    const QVariantList key{c.c2comp, number, bank, branch, acnt};
    double carried = 0;
    bool found = false;
    {
        QSqlQuery q = db.exec(QStringLiteral("select coalesce(b7nst, 'N'), b7net") + where, key);
        while (q.next()) {
            const QString rownst = q.value(0).toString().trimmed() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
            if (rownst == nst) {
                found = true;
                carried = q.value(1).toDouble();
            } else if (!found) {
                // Same table key, other currency: the two payments cannot share a row.
                bool sameKeyOnly = true;
                // Asks Firebird's system tables whether B7NST belongs to the primary key. If it
                // does, the other currency's row can stay and this payment gets its own; if not,
                // the run stops here, before this method has written anything.
                QSqlQuery pk = db.exec(QStringLiteral("select count(*) from rdb$relation_constraints rc join rdb$index_segments s"
                                                      " on s.rdb$index_name = rc.rdb$index_name where rc.rdb$relation_name ="
                                                      " 'QVBTRANSFER' and rc.rdb$constraint_type = 'PRIMARY KEY' and"
                                                      " trim(s.rdb$field_name) = 'B7NST'"));
                if (pk.next() && pk.value(0).toInt() > 0) sameKeyOnly = false;
                if (sameKeyOnly)
                    throw DbError(QStringLiteral("Qvbtransfer: the US$ and the local payment of employee %1 go to the same "
                                                 "account %2; each currency needs a row of its own")
                                      .arg(t.m1number, acnt.trimmed()));
            }
        }
    }
    c.foundflag = found ? QStringLiteral("Y") : QStringLiteral("N");

    // 10. The amount.
    double amount = payee ? carried : 0;
    const QString& mode = c.p7flag122;
    // Cash paid applies only to a local-currency row in mode "A" or "N". A US$ row takes usdnet
    // except in mode "A", where it takes localnet like the remaining cases.
    if (is(c.p7flag112, "Y") && !payee && nst == QLatin1String("N") && (is(mode, "A") || is(mode, "N")))
        amount += t.cashpaid;
    else if (nst == QLatin1String("Y") && !is(mode, "A"))
        amount += t.usdnet;
    else
        amount += t.localnet;

    // 9, 11. Write the row.
    if (found) {
        // The three text fields, short sort code, pay point and cost centre keep the values of the
        // first posting, while b7empno moves to the latest employee. A row with a null currency
        // matches as "N" and is given that mark.
        db.exec(QStringLiteral("update qvbtransfer set b7longsortcode = ?, b7fullname = ?, b7cell = ?, b7sex = ?, b7pmethod = ?,"
                               " b7net = ?, b7early = ?, b7empno = ?, b7nst = ? where b7comp = ? and b7number = ? and b7bank = ?"
                               " and b7branch = ? and upper(b7acnt) = upper(?) and coalesce(b7nst, 'N') = ?"),
                {longcode, fullname, cell, t.sex.left(1), t.pmethod.left(1), amount, t.status.left(1),
                 t.m1number.left(5), nst, c.c2comp, number, bank, branch, acnt, nst});
    } else {
        db.exec(QStringLiteral("insert into qvbtransfer (b7comp, b7number, b7bank, b7branch, b7acnt, b7field1, b7field2, b7field3,"
                               " b7sortcode, b7ppt, b7cost, b7longsortcode, b7fullname, b7cell, b7sex, b7pmethod, b7net, b7early,"
                               " b7empno, b7nst) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {c.c2comp, number.left(5), bank, branch, acnt, field1, field2, field3, shortcode.left(5), t.ppt.left(3),
                 t.cost.left(6), longcode.left(7), fullname, cell, t.sex.left(1), t.pmethod.left(1), amount,
                 t.status.left(1), t.m1number.left(5), nst});
    }
}

} // namespace qv
