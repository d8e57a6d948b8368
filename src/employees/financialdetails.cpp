/*
 * Loads and stores one employee's payment, tax, pension and payee data across the master, money
 * and personal tables, and holds the small rules for those values. The reader fills a
 * FinancialRecord whose flags tell which optional rows exist. The saver takes such a record with a
 * set of switches for the optional columns and writes it as one run, then brings the shared
 * context into line with the flag it set in QVPARAM. The rules further down work on their
 * arguments alone, apart from the lookup of a paying-through employee, which queries the database
 * and supplies what the master-employee check needs.
 */
#include "employees/financialdetails.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace qv {

namespace {

// A null column comes back as an empty string, and padding blanks are dropped, so the code
// comparisons below need no trimming of their own.
QString text(const QSqlQuery& q, const char* column) { return q.value(QString::fromLatin1(column)).toString().trimmed(); }
// Null reads as 0, so a bank or branch that was never set cannot be told from a stored 0.
int whole(const QSqlQuery& q, const char* column) { return q.value(QString::fromLatin1(column)).toInt(); }
double amount(const QSqlQuery& q, const char* column) { return q.value(QString::fromLatin1(column)).toDouble(); }

// A text cut to its column's width (the write of a longer text is never attempted).
QString trimmedCut(const QString& value, int width) { return value.trimmed().left(width); }

} // namespace

// Returns false only when the master row does not exist. A missing money or personal row still
// gives true, with moneyfound or personalfound left unset. Nothing is caught here, so an exception
// from a query reaches the caller with rec possibly half filled.
bool readFinancialRecord(const QString& comp, const QString& number, FinancialRecord& rec)
{
    Database& db = dm().ibquorin;
    // Cleared before the first query, so a record reused for another employee carries nothing
    // over, even when the employee is not found or has no money row.
    rec = FinancialRecord();
    QSqlQuery m = db.exec(
        QStringLiteral("select M1PMETHOD, M1NSTPMETHOD, M1BANK, M1BRANCH, M1NSTBANK, M1NSTBRANCH, M1ALTBANK, M1ALTBR, "
                       "M1ACNT, M1ACNO, M1ACNOXTRA, M1NSTACNT, M1ALTACNT, M1ATYPE, M1WHICHACNT, M1MASTERMAN, "
                       "M1MASTERACNT, M1PAYEENAME, M1PAYEEID, M1PAYEEFIRST, M1NONEMPCELL, M1TAXIND, M1NSSAFL, M1PENFL, "
                       "M1UNIONFL, M1PAYNEC, M1NEC, M1AUTOPEN, M1DEDUCTFUN, M1OTHERJOB, M1STATUS, M1FLAG3, M1MINWAGE, "
                       "M1BLIND, M1DISABLED, M1DEPT from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
        {comp, number});
    if (!m.next())
        return false;
    rec.pmethod = text(m, "M1PMETHOD");
    rec.nstpmethod = text(m, "M1NSTPMETHOD");
    rec.bank = whole(m, "M1BANK");
    rec.branch = whole(m, "M1BRANCH");
    rec.nstbank = whole(m, "M1NSTBANK");
    rec.nstbranch = whole(m, "M1NSTBRANCH");
    rec.altbank = whole(m, "M1ALTBANK");
    rec.altbr = whole(m, "M1ALTBR");
    rec.acnt = text(m, "M1ACNT");
    rec.acno = text(m, "M1ACNO");
    rec.acnoxtra = text(m, "M1ACNOXTRA");
    rec.nstacnt = text(m, "M1NSTACNT");
    rec.altacnt = text(m, "M1ALTACNT");
    rec.atype = text(m, "M1ATYPE");
    rec.whichacnt = text(m, "M1WHICHACNT");
    rec.masterman = text(m, "M1MASTERMAN");
    rec.masteracnt = text(m, "M1MASTERACNT");
    rec.payeename = text(m, "M1PAYEENAME");
    rec.payeeid = text(m, "M1PAYEEID");
    rec.payeefirst = text(m, "M1PAYEEFIRST");
    rec.nonempcell = text(m, "M1NONEMPCELL");
    rec.taxind = text(m, "M1TAXIND");
    rec.nssafl = text(m, "M1NSSAFL");
    rec.penfl = text(m, "M1PENFL");
    rec.unionfl = text(m, "M1UNIONFL");
    rec.paynec = text(m, "M1PAYNEC");
    // Read without trimming, unlike its neighbours, and bound unchanged by the save, so any blanks
    // in the stored value survive a read and write.
    rec.nec = m.value(QStringLiteral("M1NEC")).toString();
    rec.autopen = text(m, "M1AUTOPEN");
    rec.deductfun = text(m, "M1DEDUCTFUN");
    rec.otherjob = text(m, "M1OTHERJOB");
    rec.status = text(m, "M1STATUS");
    rec.flag3 = text(m, "M1FLAG3");
    rec.minwage = text(m, "M1MINWAGE");
    rec.blind = text(m, "M1BLIND");
    rec.disabled = text(m, "M1DISABLED");
    // Kept untrimmed like M1NEC. The save writes it back only when parts.dept is set.
    rec.dept = m.value(QStringLiteral("M1DEPT")).toString();

    QSqlQuery money = db.exec(
        QStringLiteral("select M2TAXAMT, M2NSTTAXAMT, M2ZWGADJUST, M2USDADJUST, M2NSSAE, M2NSSAC, M2PENPCENT, M2FUNE, "
                       "M2FUNC, M2WHICHUNION from QVMONEY where M2COMP = ? and M2NUMBER = ?"),
        {comp, number});
    // Without a row the amounts keep the defaults of a fresh FinancialRecord; moneyfound tells
    // those apart from stored zeros.
    if (money.next()) {
        rec.moneyfound = true;
        rec.taxamt = amount(money, "M2TAXAMT");
        rec.nsttaxamt = amount(money, "M2NSTTAXAMT");
        rec.zwgadjust = amount(money, "M2ZWGADJUST");
        rec.usdadjust = amount(money, "M2USDADJUST");
        rec.nssae = amount(money, "M2NSSAE");
        rec.nssac = amount(money, "M2NSSAC");
        rec.penpcent = amount(money, "M2PENPCENT");
        rec.fune = amount(money, "M2FUNE");
        rec.func = amount(money, "M2FUNC");
        rec.whichunion = text(money, "M2WHICHUNION");
    }
    QSqlQuery personal =
        db.exec(QStringLiteral("select P6CELL from QVPERSONAL where P6COMP = ? and P6NUMBER = ?"), {comp, number});
    if (personal.next()) {
        rec.personalfound = true;
        rec.cell = text(personal, "P6CELL");
    }
    return true;
}

// Returns true once everything is committed. A DbError anywhere in the run is reported to the
// operator and gives false, with the context untouched. Columns whose switch in parts is off keep
// what the database holds, whatever rec contains.
bool saveFinancialRecord(const QString& comp, const QString& number, const FinancialRecord& rec,
                         const FinancialSaveParts& parts)
{
    Database& db = dm().ibquorin;
    try {
        // Declared inside the try, so it goes out of scope before the handler shows its message,
        // and an exception skips run.commit().
        RunTransaction run;
        // The placeholders are positional: the 30 question marks here must match the 30 values in
        // binds one for one. M1ACNO and M1ACNOXTRA are literals without a bind, so each save
        // blanks them and rec.acno and rec.acnoxtra are not written back.
        QString masterSql = QStringLiteral(
            "update QVMASTER set M1BANK = ?, M1BRANCH = ?, M1ACNT = ?, M1PMETHOD = ?, M1WHICHACNT = ?, M1ATYPE = ?, "
            "M1MASTERMAN = ?, M1MASTERACNT = ?, M1PAYEENAME = ?, M1PAYEEID = ?, M1PAYEEFIRST = ?, M1NONEMPCELL = ?, "
            "M1NSTACNT = ?, M1NSTBANK = ?, M1NSTBRANCH = ?, M1NSTPMETHOD = ?, M1ACNO = '', M1ACNOXTRA = '', "
            "M1TAXIND = ?, M1NSSAFL = ?, M1PENFL = ?, M1UNIONFL = ?, M1PAYNEC = ?, M1STATUS = ?, M1MINWAGE = ?, "
            "M1BLIND = ?, M1DISABLED = ?, M1OTHERJOB = ?, M1NEC = ?, M1AUTOPEN = ?, M1DEDUCTFUN = ?, M1FLAG3 = ?");
        // Typed texts are cut to a fixed width, for example an account number to 16 characters.
        // The codes are bound as they are, so the caller must supply values that fit their
        // columns.
        QVariantList binds{rec.bank,
                           rec.branch,
                           trimmedCut(rec.acnt, 16),
                           rec.pmethod,
                           rec.whichacnt,
                           rec.atype,
                           trimmedCut(rec.masterman, 5),
                           trimmedCut(rec.masteracnt, 20),
                           trimmedCut(rec.payeename, 30),
                           trimmedCut(rec.payeeid, 15),
                           trimmedCut(rec.payeefirst, 20),
                           trimmedCut(rec.nonempcell, 12),
                           trimmedCut(rec.nstacnt, 16),
                           rec.nstbank,
                           rec.nstbranch,
                           rec.nstpmethod,
                           rec.taxind,
                           rec.nssafl,
                           rec.penfl,
                           rec.unionfl,
                           rec.paynec,
                           rec.status,
                           rec.minwage,
                           rec.blind,
                           rec.disabled,
                           rec.otherjob,
                           rec.nec,
                           rec.autopen,
                           rec.deductfun,
                           rec.flag3};
        // Each optional part adds its columns and its values together, before the where clause.
        // Doing one without the other would shift the later binds, including the company and
        // number that select the row.
        if (parts.altAccount) {
            masterSql += QStringLiteral(", M1ALTACNT = ?, M1ALTBANK = ?, M1ALTBR = ?");
            binds << trimmedCut(rec.altacnt, 16) << rec.altbank << rec.altbr;
        }
        if (parts.dept) {
            masterSql += QStringLiteral(", M1DEPT = ?");
            binds << rec.dept;
        }
        masterSql += QStringLiteral(" where M1COMP = ? and M1NUMBER = ?");
        binds << comp << number;
        // Exactly one master row must be hit. If the employee was removed meanwhile the count is
        // 0, and the throw stops the run before a money or personal row is created for a number
        // that has no master.
        if (db.exec(masterSql, binds).numRowsAffected() != 1)
            throw DbError(QStringLiteral("the employee is no longer on file"));

        // An update of a missing row would change nothing and raise no error, so an empty row is
        // inserted first for the update below to fill.
        if (!db.scalar(QStringLiteral("select count(*) from QVMONEY where M2COMP = ? and M2NUMBER = ?"), {comp, number})
                 .toInt())
            db.exec(QStringLiteral("insert into QVMONEY (M2COMP, M2NUMBER) values (?, ?)"), {comp, number});
        QString moneySql = QStringLiteral("update QVMONEY set M2NSTTAXAMT = ?, M2WHICHUNION = ?, M2ZWGADJUST = ?, "
                                          "M2USDADJUST = ?");
        QVariantList moneyBinds{rec.nsttaxamt, rec.whichunion, rec.zwgadjust, rec.usdadjust};
        // M2TAXAMT is written only on request, whereas M2NSTTAXAMT belongs to the fixed columns
        // and is written by each save.
        if (parts.taxamt) {
            moneySql += QStringLiteral(", M2TAXAMT = ?");
            moneyBinds << rec.taxamt;
        }
        if (parts.nssa) {
            moneySql += QStringLiteral(", M2NSSAE = ?, M2NSSAC = ?");
            moneyBinds << rec.nssae << rec.nssae;
        }
        // Switching this deduction off also zeroes both of its amounts. With any other code they
        // stay as stored, because rec.fune and rec.func are not written here. The zeros are
        // literals, so no bind is added.
        if (rec.deductfun == QLatin1String("N"))
            moneySql += QStringLiteral(", M2FUNE = 0, M2FUNC = 0");
        if (parts.penpcent) {
            moneySql += QStringLiteral(", M2PENPCENT = ?");
            moneyBinds << rec.penpcent;
        }
        moneySql += QStringLiteral(" where M2COMP = ? and M2NUMBER = ?");
        moneyBinds << comp << number;
        db.exec(moneySql, moneyBinds);

        // The same insert-if-missing step as for the money row, so that a cell number can be
        // stored for an employee who has no personal row yet.
        if (parts.cell) {
            if (!db.scalar(QStringLiteral("select count(*) from QVPERSONAL where P6COMP = ? and P6NUMBER = ?"),
                           {comp, number})
                     .toInt())
                db.exec(QStringLiteral("insert into QVPERSONAL (P6COMP, P6NUMBER) values (?, ?)"), {comp, number});
            db.exec(QStringLiteral("update QVPERSONAL set P6CELL = ? where P6COMP = ? and P6NUMBER = ?"),
                    {trimmedCut(rec.cell, 12), comp, number});
        }

        // The period's pay has to be generated again.
        db.exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {comp});
        // Last step inside the try, so the pay flag and the employee's rows are committed
        // together.
        run.commit();
    } catch (const DbError& e) {
        // The number is trimmed because employee numbers may be padded with blanks on the left.
        dialogs().message(kCannotSaveFinancial + number.trimmed() + QStringLiteral(": ") + e.message());
        return false;
    }
    // Changed only after the commit; set earlier, a failed save would leave the context saying "N"
    // while the database kept its old flag.
    Context& c = ctx();
    c.p7flag87 = QStringLiteral("N");
    // Kept equal to p7flag87, so both copies in the context show that pay must be generated again.
    c.salgenread = c.p7flag87;
    return true;
}

// ---- rules of the boxes ----

bool isMobileMethod(const QString& pm) { return pm == QLatin1String("E") || pm == QLatin1String("Z"); }
// Two codes count as cash. masterEmployeeFailure relies on this to turn away a recipient who is
// paid in cash.
bool isCashMethod(const QString& pm) { return pm == QLatin1String("C") || pm == QLatin1String("Q"); }

// The flag matters for the mobile methods alone: "E" gives "Cell Phone Number" under "Y" and
// "Account Number" otherwise. "T" and "M" give "Account Number" under either flag, and the
// remaining codes, cash included, fall through to the bank caption.
QString accountCaption(const QString& pm, const QString& p7flag100)
{
    if (pm == QLatin1String("T") || pm == QLatin1String("M"))
        return QStringLiteral("Account Number");
    if (isMobileMethod(pm))
        return p7flag100 == QLatin1String("Y") ? QStringLiteral("Cell Phone Number") : QStringLiteral("Account Number");
    return QStringLiteral("Bank Account Number");
}

// Steps through the list and wraps round. "Cheque" is at index 11 of 12 names, so 11 + 1 reaches
// the size and "Cash" follows. A name not in the list, or in different case, gives index -1 and
// also starts again at "Cash".
QString nextMainPayMethod(const QString& name)
{
    static const QStringList names{QStringLiteral("Cash"),     QStringLiteral("Transfer"), QStringLiteral("EcoCash"),
                                   QStringLiteral("ZB Bank"),  QStringLiteral("CBZ"),      QStringLiteral("TxtaCash"),
                                   QStringLiteral("Stanbic"),  QStringLiteral("Nedbank"),  QStringLiteral("AgriBank"),
                                   QStringLiteral("AgriGold"), QStringLiteral("MyCash"),   QStringLiteral("Cheque")};
    const int i = names.indexOf(name);
    return i < 0 || i + 1 >= names.size() ? names.first() : names[i + 1];
}

const QStringList& usdPayMethodNames()
{
    static const QStringList names{QStringLiteral("Cash"),    QStringLiteral("Cheque"),   QStringLiteral("Transfer"),
                                   QStringLiteral("EcoCash"), QStringLiteral("TxtaCash"), QStringLiteral("ZB Bank"),
                                   QStringLiteral("MyCash")};
    return names;
}

// The same stepping over the shorter US$ list: "MyCash" wraps to "Cash", and a name found only in
// the main list, such as "CBZ", goes to "Cash" too.
QString nextUsdPayMethod(const QString& name)
{
    const QStringList& names = usdPayMethodNames();
    const int i = names.indexOf(name);
    return i < 0 || i + 1 >= names.size() ? names.first() : names[i + 1];
}

// Commas are dropped wherever they stand, so "1,234.50" gives 1234.5, and a text of commas and
// blanks counts as empty. Empty is accepted as 0 and marked by the empty flag. On a refusal value
// keeps what the caller had in it. Negative amounts pass, so a caller that needs a range must
// check it.
bool readAmountText(const QString& textIn, double& value, bool& empty)
{
    QString t = textIn;
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    empty = t.isEmpty();
    if (empty) {
        value = 0;
        return true;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString formatOverrideAmount(double value)
{
    // Rounded to cents before the sign is looked at, so -0.004 shows as "0.00" and not as "-0.00".
    const double rounded = std::round(value * 100.0) / 100.0;
    QString digits = QString::number(std::fabs(rounded), 'f', 2);
    const int point = int(digits.indexOf(QLatin1Char('.')));
    QString whole = digits.left(point);
    // Commas go in from the right, so the positions still to come do not move. For 1234567.89 the
    // whole part has 7 digits: i = 4 gives "1234,567", then i = 1 gives "1,234,567". Three digits
    // or fewer never enter the loop, which avoids a leading comma.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (rounded < 0 ? QStringLiteral("-") : QString()) + whole + digits.mid(point);
}

// Both ends are allowed, so 0 and 50 pass while 50.01 does not. A NaN fails both comparisons.
bool pensionPercentAllowed(double value) { return value >= 0 && value <= 50; }

// Code "B" means something only with an amount behind it. With both amounts 0 it is stored as "A";
// with 0 and 10 it stays "B". "C" and "D" are kept even with zero amounts.
QString storedTaxIndicator(const QString& code, double zwgAmount, double usdAmount)
{
    if (code == QLatin1String("B") && zwgAmount == 0 && usdAmount == 0)
        return QStringLiteral("A");
    return code;
}

bool taxIndicatorHasAmounts(const QString& code)
{
    return code == QLatin1String("B") || code == QLatin1String("C") || code == QLatin1String("D");
}

const QStringList& taxIndicatorTexts()
{
    static const QStringList texts{QStringLiteral("Normal PAYE"), QStringLiteral("Additional Tax Directive"),
                                   QStringLiteral("Permanent Tax Override"), QStringLiteral("Temporary Tax Override"),
                                   QStringLiteral("Fixed 20% Commission")};
    return texts;
}

// The main switch wins: without it the result is "N" whatever the two pension boxes say. With it
// on but neither pension chosen the result is "N" as well, so that state cannot be told from
// switched off when it is read back.
QString autopenCode(bool deductPension, bool firstPension, bool secondPension)
{
    if (!deductPension)
        return QStringLiteral("N");
    if (firstPension && secondPension)
        return QStringLiteral("Y");
    if (firstPension)
        return QStringLiteral("1");
    if (secondPension)
        return QStringLiteral("2");
    return QStringLiteral("N");
}

// The reverse of earlyStatusText and matched to its exact wording, so a text changed in one must
// be changed in the other. An unknown text falls back to "N", which would lose a "Y" or "E"
// without notice.
QString earlyStatusCode(const QString& t)
{
    if (t == QLatin1String("Already Paid"))
        return QStringLiteral("Y");
    if (t == QLatin1String("To Be Paid Early"))
        return QStringLiteral("E");
    return QStringLiteral("N");
}

// An empty or unknown code shows as "No Early Payment", and converting that text back gives "N".
QString earlyStatusText(const QString& code)
{
    if (code == QLatin1String("E"))
        return QStringLiteral("To Be Paid Early");
    if (code == QLatin1String("Y"))
        return QStringLiteral("Already Paid");
    return QStringLiteral("No Early Payment");
}

// Tells why an employee cannot receive another's pay; an empty string means accepted. The checks
// run in order and the first failure is returned, so found comes first because the other fields
// mean nothing without it. The messages are fragments that do not name the employee, which is left
// to the caller.
QString masterEmployeeFailure(const MasterEmployee& master, const QString& pm, const QString& p7flag100)
{
    if (!master.found)
        return QStringLiteral("Invalid Employee");
    // Prevents chains: someone whose own pay goes to another person cannot be the recipient.
    if (!master.masterman.trimmed().isEmpty())
        return QStringLiteral("has his Net Pay paid to someone else.");
    if (master.absent == QLatin1String("Y"))
        return QStringLiteral(" - Master Employee is Absent.");
    // Equality is settled before the cash test, so a cash recipient for a transfer is reported as
    // a different method, and the cash message appears only when both are cash.
    if (master.pmethod != pm)
        return QStringLiteral("has a different Payment Method");
    if (isCashMethod(master.pmethod))
        return QStringLiteral("Recipient cannot be Cash");
    if (!isCashMethod(pm)) {
        if (p7flag100 == QLatin1String("Y")) {
            if (master.cell.trimmed().isEmpty())
                return QStringLiteral("has no Cell Phone No.");
        } else if (master.acnt.trimmed().isEmpty()) {
            return QStringLiteral("has no Account No.");
        }
    }
    return QString();
}

// Collects what masterEmployeeFailure tests, together with the name, bank and branch. An unknown
// number returns a row with found unset instead of raising an error, and a missing personal row
// just leaves cell at its default.
MasterEmployeeRow readMasterEmployee(const QString& comp, const QString& number)
{
    MasterEmployeeRow row;
    Database& db = dm().ibquorin;
    QSqlQuery m = db.exec(QStringLiteral("select M1MASTERMAN, M1ABSENT, M1PMETHOD, M1ACNT, M1NAME, M1FIRST, M1BANK, "
                                         "M1BRANCH from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                          {comp, number});
    if (!m.next())
        return row;
    row.found = true;
    row.masterman = text(m, "M1MASTERMAN");
    row.absent = text(m, "M1ABSENT");
    row.pmethod = text(m, "M1PMETHOD");
    row.acnt = text(m, "M1ACNT");
    row.name = text(m, "M1NAME");
    row.first = text(m, "M1FIRST");
    row.bank = whole(m, "M1BANK");
    row.branch = whole(m, "M1BRANCH");
    QSqlQuery p =
        db.exec(QStringLiteral("select P6CELL from QVPERSONAL where P6COMP = ? and P6NUMBER = ?"), {comp, number});
    if (p.next())
        row.cell = text(p, "P6CELL");
    return row;
}

// Checks a payee who is not an employee and returns the first missing item, as a message paired
// with the name of the control concerned. The order is account, name, ID; an empty result means
// nothing is missing. The ID is required for method "Z" alone, so "E" passes without one.
SaveRefusal nonEmployeeRefusal(const QString& acnt, const QString& payeeName, const QString& payeeId,
                               const QString& pm, const QString& p7flag100)
{
    if (acnt.trimmed().isEmpty()) {
        // The same condition that makes accountCaption say "Cell Phone Number", so the message
        // asks for what the box is labelled with. The two should be changed together.
        if (p7flag100 == QLatin1String("Y") && isMobileMethod(pm))
            return {QStringLiteral("Please enter an Cell phone Number for Payee"), QStringLiteral("edtacno")};
        return {QStringLiteral("Please enter an Account Number for Payee"), QStringLiteral("edtacno")};
    }
    if (payeeName.trimmed().isEmpty())
        return {QStringLiteral("Please enter a Payee Name"), QStringLiteral("edtmastername")};
    if (pm == QLatin1String("Z") && payeeId.trimmed().isEmpty())
        return {QStringLiteral("Please enter a Payee ID No"), QStringLiteral("edtpayeeid")};
    return {};
}

} // namespace qv
