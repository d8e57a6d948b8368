/*
 * Builds the comma-separated payment file of one bank or mobile-money service, chosen by its
 * letter, from the company's rows in qvbtransfer. A run goes from writepayfile into
 * writeTransferFile, which settles the paying account set and the currency, picks and completes
 * the rows, and refuses with a message while nothing is yet written. A layout is a list of column
 * names, and a second table maps each name to a function over one row and the run's shared values.
 * The paying account data sits in the shared cobank(), which has to be read before the currency is
 * worked out. The remaining routines supply filters, sort codes and cell numbers.
 */
#include "payments/transferfiles.h"

#include "common/context.h"
#include "common/filewithrun.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "payments/cobank.h"
#include "payments/paymenttext.h"
#include "payments/transferposting.h"
#include "reports/engine/reportoutput.h"

#include <QDate>
#include <algorithm>
#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace qv {

namespace {

using paymenttext::is;

QString noQuotes(QString s)
{
    s.remove(QLatin1Char('"'));
    return s;
}

using paymenttext::noBlanks;

// A comma, line break or other control character would break the line: each becomes a blank.
QString fieldText(QString s)
{
    // Each character is replaced one for one, so the text keeps its length: "Moyo, T" becomes
    // "Moyo  T" with two blanks. This also keeps a line break inside a name from splitting one
    // payment over two lines.
    for (QChar& ch : s)
        if (ch == QLatin1Char(',') || ch.unicode() < 0x20 || ch.unicode() == 0x7f) ch = QLatin1Char(' ');
    return s;
}

// Rounds to the nearest cent and does not truncate: 0.29 * 100 is slightly below 29 in a double,
// and cutting it would lose a cent. From here on amounts are whole cents, so the run's total is
// the exact sum of its lines.
long long centsOf(double amount) { return std::llround(amount * 100.0); }

// "##0.00" of an amount in cents: no thousands separators, a minus sign when below zero.
using paymenttext::money;

// Fixed English names, independent of the machine's locale. The index is the month number less
// one, so only a valid date may be used to look one up.
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One row of the run with what its line reads besides the row itself.
struct Line {
    // These come straight from the qvbtransfer row. The two sort codes may be filled in later from
    // the branch when the row carries neither.
    QString number, empno, acnt, field1, field2, field3, fullname, sortcode, longsortcode, cell, sex, ppt;
    int bank = 0, branch = 0;
    long long cents = 0;
    // Looked up by bank and branch once the rows are read; they stay empty when the bank or branch
    // has no record.
    QString bankname, bic, bankno, recid, branchno, branchsortcode;
    // Taken from the personal records. innbuckscell can be another person's number, while cell
    // above is always the one on the transfer row.
    QString addr1, email, innbuckscell;
};

// The values the whole run shares.
struct RunValues {
    // Points at writeTransferFile's own copy of the run, so changes made to that copy later are
    // seen through it. It must not be used after that function returns.
    const TransferRun* run = nullptr;
    QString paydate, month, valuedate, currency, payacnt, sourcebic, firstbankname, washacnt, batch;
    // Grows while the detail lines are built, so it is the run's total only after the last of
    // them.
    long long totalcents = 0;
};

// Gives an empty text when the company has no record of the bank; callers do not get an error for
// it.
QString bankName(int bank)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b3name from qvbnk where b3comp = ? and b3bank = ?"),
                                     {ctx().c2comp, bank});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString bankBic(int bank)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b3bic from qvbnk where b3comp = ? and b3bank = ?"),
                                     {ctx().c2comp, bank});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// The apostrophe goes in front when the run asks for it, and for services "C" and "N" also when
// the account is longer than 11 characters. For "N" without the quote option, an account of 11
// digits is written bare and one of 12 digits as '123456789012.
QString accountText(const Line& l, const RunValues& v)
{
    const QString& s = v.run->letter;
    const bool apostrophe = v.run->quote || ((is(s, "C") || is(s, "N")) && l.acnt.size() > 11);
    return apostrophe ? QLatin1Char('\'') + l.acnt : l.acnt;
}

QString currencyWord(const RunValues& v) { return is(v.currency, "Y") ? QStringLiteral("USD") : QStringLiteral("ZWG"); }

QString salaryWord() { return is(ctx().c2sw, "S") ? QStringLiteral("Salary") : QStringLiteral("Wages"); }

using ColumnFn = std::function<QString(const Line&, const RunValues&)>;

// The values a detail or header column can take, by name.
const QHash<QString, ColumnFn>& columns()
{
    // Built once, on first use. The functions capture nothing: company and bank values are read
    // through ctx() and cobank() at the moment a line is written, so one table serves every
    // company and run.
    static const QHash<QString, ColumnFn> table = [] {
        QHash<QString, ColumnFn> t;
        t.insert("paydate", [](const Line&, const RunValues& v) { return v.paydate; });
        t.insert("paydatelabel", [](const Line&, const RunValues& v) { return QStringLiteral("Pay Date ") + v.paydate; });
        t.insert("salarymonth", [](const Line&, const RunValues& v) { return QStringLiteral("Salary ") + v.month; });
        t.insert("valuedate", [](const Line&, const RunValues& v) { return v.valuedate; });
        t.insert("account", [](const Line& l, const RunValues& v) { return accountText(l, v); });
        t.insert("accountnoblanks", [](const Line& l, const RunValues& v) { return noBlanks(accountText(l, v)); });
        t.insert("amount", [](const Line& l, const RunValues&) { return money(l.cents); });
        t.insert("cents", [](const Line& l, const RunValues&) { return QString::number(l.cents); });
        // With 12345 cents the file carries "12345" when the run is set to cents and "123.45"
        // otherwise.
        t.insert("centsoramount", [](const Line& l, const RunValues& v) {
            return v.run->cents ? QString::number(l.cents) : money(l.cents);
        });
        // This text and the 50 cents added in the next column are the same charge and have to
        // change together: a net of 100.00 gives "0.50" here and "100.50" there.
        t.insert("fee", [](const Line&, const RunValues&) { return QStringLiteral("0.50"); });
        t.insert("amountplusfee", [](const Line& l, const RunValues&) { return money(l.cents + 50); });
        t.insert("fullname", [](const Line& l, const RunValues&) { return l.fullname; });
        t.insert("fullname16", [](const Line& l, const RunValues&) { return l.fullname.left(16); });
        t.insert("cleanfullname", [](const Line& l, const RunValues&) { return noQuotes(l.fullname); });
        t.insert("firstname", [](const Line& l, const RunValues&) { return noQuotes(l.field2); });
        t.insert("surname", [](const Line& l, const RunValues&) { return noQuotes(l.field3); });
        t.insert("surnamefirst", [](const Line& l, const RunValues&) { return l.field3 + QLatin1Char(' ') + l.field2; });
        // Falls back to the surname field when the first name is blank, so that the column is not
        // left empty for someone recorded under one name.
        t.insert("mukurufirst", [](const Line& l, const RunValues&) {
            const QString first = noQuotes(l.field2);
            return first.trimmed().isEmpty() ? noQuotes(l.field3) : first;
        });
        t.insert("idnumber", [](const Line& l, const RunValues&) { return l.field1; });
        t.insert("idornone", [](const Line& l, const RunValues&) {
            return l.field1.trimmed().isEmpty() ? QStringLiteral("None") : l.field1;
        });
        t.insert("empno", [](const Line& l, const RunValues&) { return l.empno; });
        t.insert("ppt", [](const Line& l, const RunValues&) { return l.ppt; });
        t.insert("sortcode", [](const Line& l, const RunValues&) { return l.sortcode; });
        t.insert("longsortcode", [](const Line& l, const RunValues&) { return l.longsortcode; });
        t.insert("nedsortcode", [](const Line& l, const RunValues&) {
            QString code = noBlanks(l.longsortcode);
            if (code.size() < 6 && code.startsWith(QLatin1Char('0'))) code[0] = QLatin1Char('\'');
            return code;
        });
        t.insert("cell", [](const Line& l, const RunValues&) { return l.cell; });
        t.insert("innbuckscell", [](const Line& l, const RunValues&) { return l.innbuckscell; });
        // Turns a local number into its international form by replacing the leading zero:
        // "0771234567" becomes "263771234567". A number that does not start with zero is written
        // as it stands, and a blank one as "None".
        t.insert("mukurucell", [](const Line& l, const RunValues&) {
            if (l.cell.trimmed().isEmpty()) return QStringLiteral("None");
            return l.cell.startsWith(QLatin1Char('0')) ? QStringLiteral("263") + l.cell.mid(1) : l.cell;
        });
        t.insert("sexword", [](const Line& l, const RunValues&) {
            return is(l.sex, "M") ? QStringLiteral("Male") : QStringLiteral("Female");
        });
        t.insert("bankname", [](const Line& l, const RunValues&) { return l.bankname; });
        t.insert("banknametrim", [](const Line& l, const RunValues&) { return l.bankname.trimmed(); });
        // Tests the branch's own sort code, not the one on the transfer row, so the branch must
        // have been looked up first. Otherwise the bank's recorded name is written.
        t.insert("cbzbankname", [](const Line& l, const RunValues&) {
            return l.branchsortcode.left(3) == QLatin1String("181") ? QStringLiteral("Nedbank") : l.bankname;
        });
        t.insert("bic", [](const Line& l, const RunValues&) { return l.bic; });
        t.insert("bankcode", [](const Line& l, const RunValues&) { return l.bankno; });
        t.insert("recid", [](const Line& l, const RunValues&) { return l.recid; });
        t.insert("branchcode", [](const Line& l, const RunValues&) { return l.branchno; });
        // Compares the whole short sort code, after any filling in from the branch, so a longer
        // code that merely begins with 24000 gets "OTIR".
        t.insert("cabscode", [](const Line& l, const RunValues&) {
            return l.sortcode == QLatin1String("24000") ? QStringLiteral("ACZE") : QStringLiteral("OTIR");
        });
        t.insert("transfertype", [](const Line& l, const RunValues&) {
            return l.bic == QLatin1String("BARCZWHXXXX") ? QString() : QStringLiteral("ZWG");
        });
        t.insert("currency", [](const Line&, const RunValues& v) { return currencyWord(v); });
        t.insert("stanbiccurrency", [](const Line&, const RunValues& v) {
            return is(v.currency, "Y") ? QStringLiteral("US$") : QStringLiteral("ZWG");
        });
        // Cut to 20 characters here, at the moment of writing; the reference in the run itself
        // keeps its full length.
        t.insert("reference", [](const Line&, const RunValues& v) { return v.run->reference.left(20); });
        t.insert("payacnt", [](const Line&, const RunValues& v) { return v.payacnt; });
        t.insert("payacnttrim", [](const Line&, const RunValues& v) { return v.payacnt.trimmed(); });
        t.insert("payacntnoblanks", [](const Line&, const RunValues& v) { return noBlanks(v.payacnt); });
        t.insert("sourcebic", [](const Line&, const RunValues& v) { return v.sourcebic; });
        t.insert("firstbankname", [](const Line&, const RunValues& v) { return v.firstbankname; });
        t.insert("cobankname", [](const Line&, const RunValues&) { return cobank().bankname; });
        t.insert("qemail", [](const Line&, const RunValues&) { return cobank().qemail; });
        t.insert("coname", [](const Line&, const RunValues&) { return ctx().c2name; });
        t.insert("conametrim", [](const Line&, const RunValues&) { return ctx().c2name.trimmed(); });
        t.insert("cophone", [](const Line&, const RunValues&) { return ctx().c2phone; });
        t.insert("partnerref", [](const Line& l, const RunValues&) { return ctx().c2comp + l.empno; });
        // Takes the company's third address line, then the second, then a fixed town, so the
        // column is never blank.
        t.insert("town", [](const Line&, const RunValues&) {
            const Context& c = ctx();
            if (!c.c2addr3.trimmed().isEmpty()) return c.c2addr3;
            if (!c.c2addr2.trimmed().isEmpty()) return c.c2addr2;
            return QStringLiteral("Harare");
        });
        t.insert("addr1", [](const Line& l, const RunValues&) { return l.addr1; });
        t.insert("addr1orcompany", [](const Line& l, const RunValues&) {
            return l.addr1.trimmed().isEmpty() ? ctx().c2addr1 : l.addr1;
        });
        // Goes with the notifydetail column: "1" is paired with the cell number and "2" with the
        // email address. Both test the same setting and must stay in step.
        t.insert("notifymethod", [](const Line&, const RunValues& v) {
            return is(v.run->notify, "S") ? QStringLiteral("1") : QStringLiteral("2");
        });
        t.insert("notifydetail", [](const Line& l, const RunValues& v) { return is(v.run->notify, "S") ? l.cell : l.email; });
        t.insert("salaryword", [](const Line&, const RunValues&) { return salaryWord(); });
        t.insert("narration", [](const Line&, const RunValues& v) { return salaryWord() + QStringLiteral("  ") + v.month; });
        t.insert("destaccount", [](const Line& l, const RunValues&) {
            // Mobile-money rows were posted with the prefix already in front.
            const QString prefix = noBlanks(cobank().preacnt.left(8));
            // An account that already begins with the prefix is left alone, so the prefix is not
            // put on twice. With the prefix "ABC", "123" becomes "ABC123" and "ABC123" stays the
            // same; with an empty prefix the account goes out as recorded.
            const QString acnt = l.acnt.trimmed();
            return (prefix.isEmpty() || acnt.startsWith(prefix) ? acnt : prefix + acnt).trimmed();
        });
        // Header fields of the run.
        t.insert("batch", [](const Line&, const RunValues& v) { return v.batch; });
        t.insert("washacnt", [](const Line&, const RunValues& v) { return v.washacnt; });
        t.insert("total", [](const Line&, const RunValues& v) { return money(v.totalcents); });
        t.insert("version", [](const Line&, const RunValues&) { return ctx().versioncaption; });
        return t;
    }();
    return table;
}

// A sort code that names a branch: not empty, not only zeros.
bool hasSortCode(const QString& code)
{
    // Blanks come out first, because a blank differs from "0" and would otherwise count as a code.
    // "00000" and an empty text name no branch; "00100" does.
    const QString digits = noBlanks(code);
    return std::any_of(digits.begin(), digits.end(), [](QChar ch) { return ch != QLatin1Char('0'); });
}

// The length of the bank's branch sort codes: its own setting, else 5 for bank 3 and 7 for others.
int sortLength(int bank)
{
    const QString len = dm().ibquorin.scalar(QStringLiteral("select b3sortlength from qvbnk where b3comp = ? and b3bank = ?"), {ctx().c2comp, bank})
                            .toString()
                            .trimmed();
    // Only the exact texts "5" and "7" are accepted as a setting. An empty, missing or different
    // value falls through to the default, so the result is always 5 or 7.
    if (len == QLatin1String("5") || len == QLatin1String("7")) return len.toInt();
    return bank == 3 ? 5 : 7;
}

} // namespace

// Fills both codes from the branch, and only when the row has neither of its own. A code already
// on the row wins, and a row with just one of the two is left as it is. A branch code of zeros
// changes nothing.
void rowSortCodes(int bank, const QString& branchcode, QString& longcode, QString& shortcode)
{
    if (!hasSortCode(shortcode) && !hasSortCode(longcode) && hasSortCode(branchcode))
        transferSortCodes(branchcode, sortLength(bank), longcode, shortcode);
}

namespace {

// A column is a name of the table above, or a literal in quotes.
QString columnValue(const QString& col, const Line& l, const RunValues& v)
{
    // The surrounding quotes mark a literal and are not written: the entry "002" in quotes puts
    // 002 in the file.
    if (col.startsWith(QLatin1Char('"'))) return col.mid(1, col.size() - 2);
    const auto it = columns().constFind(col);
    // An unknown name throws and does not give an empty field, so a misspelt entry in a layout
    // cannot silently send out a file with a blank column.
    if (it == columns().constEnd()) throw DbError(QStringLiteral("Transfer file: unknown column %1").arg(col));
    return (*it)(l, v);
}

// Every value, literals included, passes through fieldText, so the only commas in the line are the
// separators. A line therefore has exactly as many fields as the layout has columns, and column
// positions hold whatever a name or address contains.
QString lineOf(const QStringList& cols, const Line& l, const RunValues& v)
{
    QStringList out;
    for (const QString& col : cols) out << fieldText(columnValue(col, l, v));
    return out.join(QLatin1Char(','));
}

// Turns plain string literals into the list type the layouts need, which keeps the table below
// readable.
QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items) out << QString::fromUtf8(s);
    return out;
}

} // namespace

// One entry per service letter; A, L and O have none, and a run with such a letter is refused. In
// each entry the header rows come before the detail columns, and the header list may be empty. The
// second of the two flags is set on just those layouts that carry the company's paying account.
// The last text ties a layout to one currency, "Y" or "N", and is empty when it may pay in either.
const std::vector<ServiceLayout>& serviceLayouts()
{
    // Header fields in quotes are texts; others are run values. Detail columns likewise.
    static const std::vector<ServiceLayout> table = {
        {'B', {L({"\"Date\"", "\"Bank Name\"", "\"Bank Sort Code\"", "\"Beneficiary Account No\"", "\"Beneficiary Name\"",
                  "\"Amount\"", "\"Currency\"", "\"Remitter Name\"", "\"Remitter Account Number\""})},
         L({"paydate", "cbzbankname", "longsortcode", "account", "cleanfullname", "amount", "currency", "coname", "payacnt"}),
         true, true, ""},
        {'C', {L({"batch", "payacnt", "currency", "washacnt", "valuedate", "\" \"", "batch", "total", "\" \""})},
         L({"\"4\"", "fullname16", "recid", "account", "currency", "amount", "valuedate", "reference", "cabscode"}), false, true,
         ""},
        {'D', {}, L({"sortcode", "\"002\"", "account", "amount", "salarymonth", "\"Pay\"", "salarymonth"}), false, false, ""},
        {'E',
         {L({"\"Quorin\"", "version", "coname", "\"EcoCash Net Salary\"", "paydatelabel"}),
          L({"\"Account Number\"", "\"Employee Code\"", "\"Net Salary\"", "\"Pay Date \"", "\"Status\"", "\"Wallet Type\"",
             "\"Reference\"", "\"Currency\"", "\"First Name\"", "\"Surname\"", "\"Number\"", "\"Pay Point\""})},
         L({"bic", "account", "amount", "paydate", "\"SI\"", "\"12\"", "reference", "\"101\"", "firstname", "surname", "empno",
            "ppt"}),
         false, false, ""},
        {'F', {}, L({"account", "cents"}), false, false, ""},
        {'G', {L({"\"Name\"", "\"Account No \"", "\"Amount\"", "\"Beneficiary Bank\"", "\"Branch Code\""})},
         L({"surname", "account", "amount", "bankname", "longsortcode", "\"Net Salary\""}), false, false, ""},
        {'H',
         {L({"\"BeneficiaryName\"", "\"NationalId\"", "\"SourceAccount\"", "\"SourceBIC\"", "\"DestinationBIC\"",
             "\"BeneficiaryAccount\"", "\"Amount\"", "\"PaymentTypeCode\"", "\"ValueDate\"", "\"PaymentPurpose\"",
             "\"CreditorReference\""})},
         L({"surname", "idnumber", "payacntnoblanks", "sourcebic", "bic", "accountnoblanks", "amount", "\"CashTransaction\"",
            "paydate", "\"61\"", "reference"}),
         false, true, ""},
        {'I',
         {L({"\"Source Account Number\"", "\"Beneficiary Account No\"", "\"Beneficiary Account Name\"", "\"Currency\"",
             "\"Amount\"", "\"BIC Code\"", "\"Country Code\"", "\"Remarks\"", "\"Email\"", "\"Transfer Type\"", "\"Bank Code\"",
             "\"Branch Code\""})},
         L({"payacnt", "account", "surname", "currency", "amount", "bic", "\"ZW\"", "reference", "qemail", "transfertype",
            "bankcode", "branchcode"}),
         false, true, ""},
        {'J', {}, L({"surname", "account", "sortcode", "amount", "salarymonth", "\"USD\"", "addr1orcompany"}), false, false, "Y"},
        {'K',
         {L({"\"Remitter Account Number\"", "\"Beneficiary Bank Name\"", "\"Beneficiary Account Name\"", "\"Beneficiary Name\"",
             "\"Amount\"", "\"Currency\"", "\"Reference\"", "\"Remitter Name\""})},
         L({"payacnt", "cobankname", "account", "surname", "amount", "currency", "reference", "coname"}), false, true, ""},
        {'M', {L({"coname", "\"Payroll\"", "paydatelabel"})}, L({"account", "empno", "fullname", "amount"}), false, false, ""},
        {'N',
         {L({"\"Beneficiary Name\"", "\"Beneficiary Acnt No\"", "\"Beneficiary Bank Code\"", "\"Amount\"",
             "\"Beneficiary Statement Description\"", "\"Beneficiary Notification Method\"",
             "\"Beneficiary Notification Detail\""})},
         L({"fullname", "account", "nedsortcode", "amount", "reference", "notifymethod", "notifydetail"}), false, false, ""},
        {'P',
         {L({"\"Tran Type\"", "\"Currency\"", "\"Channel\"", "\"Amount\"", "\"Phone\"", "\"Destination Phone\"", "\"Bank\"",
             "\"Account Number\"", "\"Debit Name\"", "\"Destination Account\"", "\"Reference\"", "\"Naration\"", "\"Bank Swift\"",
             "\"Branch Code\"", "\"Batch Tracker\""})},
         L({"salaryword", "\"USD\"", "\"Portal\"", "amount", "cophone", "cell", "banknametrim", "payacnt", "conametrim",
            "destaccount", "surname", "narration", "salaryword", "\"ZB Bank\"", "\"4565\"", "salaryword"}),
         false, true, "Y"},
        {'Q',
         {L({"\"Beneficiary\"", "\"Bank Name\"", "\"Bank Code\"", "\"Beneficiary Account No\"", "\"Amount\"", "\"Currency\"",
             "\"Remitter Acnt\"", "\"Remitter Name\""})},
         L({"fullname", "banknametrim", "longsortcode", "account", "amount", "\"ZWG\"", "payacnttrim", "conametrim"}), false, true,
         "N"},
        {'R',
         {L({"\"First Name\"", "\"Surname\"", "\"Sex\"", "\"Phone Number\"", "\"Town\"", "\"Amount\"", "\"Document Type\"",
             "\"Document Number\"", "\"Partner Reference\""})},
         L({"mukurufirst", "surname", "sexword", "mukurucell", "town", "amount", "\"ID\"", "idornone", "partnerref"}), false,
         false, ""},
        {'S',
         {L({"\"Beneficiary\"", "\"Bank Name\"", "\"Bank Code\"", "\"Beneficiary Account No\"", "\"Amount\"", "\"Currency\"",
             "\"Remitter Acnt\"", "\"Remitter Name\""})},
         L({"surname", "account", "sortcode", "amount", "stanbiccurrency", "salarymonth", "addr1"}), false, false, ""},
        {'T', {}, L({"account", "centsoramount", "surnamefirst"}), false, false, ""},
        {'U',
         {L({"\"Date\"", "\"Firstname Surname\"", "\"Bank_Name\"", "\"Firstname Surname\"", "\"Amount\"", "\"Bank_BranchCode\"",
             "\"Bank_BranchCode\"", "\"Mobile Number\"", "\"Account Number\"", "\"Net Paid\""})},
         L({"paydate", "firstname", "surname", "\"Innbucks\"", "innbuckscell", "account", "amount"}), false, false, ""},
        {'V', {},
         L({"paydate", "bankname", "account", "surname", "firstname", "amount", "\"ZWG\"", "\"Salary\"", "\"Pay\"", "payacnt",
            "coname"}),
         false, true, "N"},
        {'W', {},
         L({"paydate", "bankname", "account", "fullname", "amount", "\"USD\"", "\"Salary\"", "\"Pay\"", "payacnt", "coname"}),
         false, true, "Y"},
        {'X',
         {L({"\"Payment Date\"", "\"Sort Code\"", "\"Bank_AccountNumber\"", "\"Account Name\"", "\"Amount\"", "\"Currency Code\"",
             "\"Naration\"", "\"Remitter\"", "\"Bank\""})},
         L({"paydate", "sortcode", "account", "fullname", "amount", "\"ZWG\"", "reference", "coname", "firstbankname"}), false,
         false, "N"},
        {'Y',
         {L({"\"Employee No\"", "\"Full Name\"", "\"Surname\"", "\"ID-Number\"", "\"Ecocash Number\"", "\"Amount\"",
             "\"Econet Charges\"", "\"Amount\""})},
         L({"empno", "fullname", "surname", "idornone", "account", "amount", "fee", "amountplusfee"}), false, false, ""},
        {'Z', {L({"\"Beneficiary\"", "\"National ID\"", "\"Bank Code\"", "\"Account No\"", "\"Net Pay\"", "reference"})},
         L({"cleanfullname", "idnumber", "sortcode", "account", "amount", "reference"}), false, false, ""},
    };
    return table;
}

// Builds the row condition as text; writeTransferFile has it parsed against the QVBTRANSFER
// definition and runs it with bound values. The company condition always comes first and the
// optional ones are joined to it with "and", so each can only narrow the company's own rows.
QString a185filterbtransfer(const TransferRun& run)
{
    const Context& c = ctx();
    QStringList parts;
    parts << QStringLiteral("(b7comp = %1)").arg(quoted(c.c2comp));
    // The cost range takes the place of the pay point range; the two are never combined. Without a
    // cost range, and with both pay point bounds empty, every pay point is taken.
    if (run.costrange)
        parts << QStringLiteral("(b7cost >= %1) and (b7cost <= %2)").arg(quoted(run.fromcost), quoted(run.tocost));
    else if (!run.fromppt.isEmpty() || !run.toppt.isEmpty())
        parts << QStringLiteral("(b7ppt >= %1) and (b7ppt <= %2)").arg(quoted(run.fromppt), quoted(run.toppt));
    // The value "A" in this company setting lets every payment method through, whatever letter the
    // run carries.
    if (!is(c.p7flag83, "A")) parts << QStringLiteral("(b7pmethod = %1)").arg(quoted(run.pmethod));
    // The minimum is formatted with two decimals, so a setting of 5 is compared as 5.00. A net
    // equal to the minimum is still included, and a setting of zero or below switches the test
    // off.
    if (c.p7minbank > 0) parts << QStringLiteral("(b7net >= %1)").arg(QString::number(c.p7minbank, 'f', 2));
    if (!is(run.early, "A")) parts << QStringLiteral("(b7early = %1)").arg(quoted(run.early));
    if (run.onebank) parts << QStringLiteral("(b7branch = %1) and (b7bank = %2)").arg(run.branch).arg(run.bank);
    // One file never mixes the currencies: the condition holds in mode "C" for every service.
    if (is(c.p7flag122, "E") || is(c.p7flag122, "C")) parts << QStringLiteral("(b7nst = %1)").arg(quoted(run.nstflag));
    return parts.join(QStringLiteral(" and "));
}

// The order matters beyond appearance: lines are written in this sequence, and a layout with a
// trailer takes the bank and sort code of its trailer from the last row.
QString a186sortbtransfer(const TransferRun& run)
{
    return run.pptorder ? QStringLiteral("b7comp, b7ppt, b7number") : QStringLiteral("b7comp, b7number, b7bank, b7branch, b7acnt");
}

// Replaces the caller's paying account and sort code with those of the pay point. Both arguments
// stay untouched when the company setting is not "Y" or the pay point has no record, so the caller
// must fill in its defaults beforehand.
void f276payingbank(const QString& ppt, QString& payacnt, QString& sortcode)
{
    const Context& c = ctx();
    if (!is(c.p7flag60, "Y")) return;
    Database& db = dm().ibquorin;
    QSqlQuery q = db.exec(QStringLiteral("select p1bankacnt, p1bank, p1branch from qvppt where p1comp = ? and p1ppt = ?"),
                          {c.c2comp, ppt});
    if (!q.next()) return;
    // From here the pay point's record decides: its account is taken over even when it is empty.
    payacnt = q.value(0).toString().trimmed();
    QSqlQuery b = db.exec(QStringLiteral("select b1sortcode from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                          {c.c2comp, q.value(1).toInt(), q.value(2).toInt()});
    QString longcode, shortcode;
    // A branch without a record passes an empty code on, and the caller's sort code is still
    // overwritten with whatever comes back. The length is fixed at 7 here and does not follow the
    // bank's own setting.
    transferSortCodes(b.next() ? b.value(0).toString() : QString(), 7, longcode, shortcode);
    sortcode = shortcode;
}

// Empties the transfer table for the current company only; other companies' rows stay. The commit
// is reached only when the delete has not thrown.
void f289clearbtfr()
{
    RunTransaction run;
    dm().ibquorin.exec(QStringLiteral("delete from qvbtransfer where b7comp = ?"), {ctx().c2comp});
    run.commit();
}

// Settles the currency in order of precedence: the company setting "A" forces US$ and "N" the
// local currency; then services "B", "R" and "Y" follow the run's own choice; all others follow
// the US$ flag of the paying account set. That last case reads cobank(), so the company's bank
// record must already be loaded.
QString transferRunCurrency(const TransferRun& run)
{
    const Context& c = ctx();
    if (is(c.p7flag122, "A")) return QStringLiteral("Y");
    if (is(c.p7flag122, "N")) return QStringLiteral("N");
    if (is(run.letter, "B") || is(run.letter, "R") || is(run.letter, "Y"))
        return is(run.exportusd, "Y") ? QStringLiteral("Y") : QStringLiteral("N");
    // A set number outside 1 to 5 counts as set 1. The number is used directly as the index, so
    // entry 0 is not used here.
    const int set = run.payset >= 1 && run.payset <= 5 ? run.payset : 1;
    return is(cobank().sets[size_t(set)].usdflag, "Y") ? QStringLiteral("Y") : QStringLiteral("N");
}

// Brings a cell number to the form 263 plus the subscriber digits. "0771-234 567" loses its dash
// and blank, has 10 characters, drops the leading zero and becomes "263771234567"; "771234567"
// gives the same. A length that fits no rule returns the text exactly as it came in, dashes and
// blanks included.
QString normalisedCell(const QString& cell)
{
    QString n = cell;
    n.remove(QLatin1Char('-'));
    n.remove(QLatin1Char(' '));
    // Twelve characters are accepted only with 263 in front, and then returned without dashes and
    // blanks.
    if (n.size() == 12) return n.startsWith(QLatin1String("263")) ? n : cell;
    if (n.size() == 9 || n.size() == 10) {
        QString digits;
        // Starts after a leading zero, which the country code replaces. isDigit() also accepts
        // digits of other scripts, so the second test keeps only the plain ones; any other
        // character is dropped.
        for (int i = n.startsWith(QLatin1Char('0')) ? 1 : 0; i < n.size(); ++i)
            if (n[i].isDigit() && n[i].unicode() < 128) digits += n[i];
        return QStringLiteral("263") + digits;
    }
    return cell;
}

namespace {

// Takes the run by value because it sets fields on it that the filter and the columns read later.
// All checks come before the file step, so a refusal leaves the old file and the tables alone.
TransferFileResult writeTransferFile(TransferRun run)
{
    TransferFileResult result;
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // Returns a copy of the result as it is at that moment, so a refusal after the rows were read
    // still lists the rows left out.
    const auto refuse = [&result](const QString& text) {
        result.message = text;
        return result;
    };

    const ServiceLayout* layout = nullptr;
    // The length is tested first, so an empty letter is never indexed. The comparison is exact: a
    // lower-case letter finds no layout.
    for (const ServiceLayout& s : serviceLayouts())
        if (run.letter.size() == 1 && run.letter[0] == QLatin1Char(s.letter)) layout = &s;
    if (!layout) return refuse(QStringLiteral("There is no transfer layout for the service \"%1\"").arg(run.letter));
    if (run.path.isEmpty()) return refuse(QStringLiteral("No file name for the transfer file"));

    // The paying set, read afresh; a company without a bank row pays from no account.
    const int setno = run.payset >= 1 && run.payset <= 5 ? run.payset : 1;
    // The letter is set before the bank record is read and again after the reset below, because
    // assigning a fresh CompanyBank clears it.
    cobank().tfrletter = run.letter;
    f17readcobank();
    // Kept in a local at once, since the flag sits in the shared context and the value is needed
    // several times further down.
    const bool cobankFound = is(c.foundflag, "Y");
    // Without a bank row of its own the company pays from nothing another company left behind.
    if (!cobankFound) {
        cobank() = CompanyBank{};
        cobank().tfrletter = run.letter;
    }
    // A copy, empty when the company has no bank record; a layout that needs a paying account is
    // then refused below.
    const CompanyBank::PayingSet set = cobankFound ? cobank().sets[size_t(setno)] : CompanyBank::PayingSet{};

    RunValues v;
    v.run = &run;
    v.currency = transferRunCurrency(run);
    // The row filter reads this flag, so it must be set before the filter is built. Otherwise the
    // rows could be chosen in a different currency from the one the file names.
    run.nstflag = v.currency;
    const auto currencyName = [](const QString& flag) { return is(flag, "Y") ? QStringLiteral("US$") : QStringLiteral("ZWG"); };
    // For example, layout "W" writes the text USD on every line. If the company setting forces the
    // local currency, the run is refused here and no local amounts go out labelled as US$.
    if (!layout->fixedcurrency.isEmpty() && layout->fixedcurrency != v.currency)
        return refuse(QStringLiteral("This layout pays in %1 only: a %2 run cannot be written")
                          .arg(currencyName(layout->fixedcurrency), currencyName(v.currency)));
    // Service "B" does not take its currency from the paying account, so the two can differ: a run
    // in US$ from a set not flagged for US$ stops here.
    if (is(run.letter, "B") && cobankFound && (is(set.usdflag, "Y") ? "Y" : "N") != v.currency)
        return refuse(QStringLiteral("The chosen paying account pays in %1: the file cannot be written in the other currency")
                          .arg(is(set.usdflag, "Y") ? QStringLiteral("US$") : QStringLiteral("ZWG")));
    v.payacnt = set.acnt;
    if (layout->payingacnt && v.payacnt.trimmed().isEmpty())
        return refuse(QStringLiteral("Enter Company Bank Account Number for the paying account set %1").arg(setno));
    v.sourcebic = bankBic(set.bank);
    // Always the bank of set 1, whichever set pays this run.
    v.firstbankname = cobankFound ? bankName(cobank().sets[1].bank) : QString();
    {
        QSqlQuery q = db.exec(QStringLiteral("select q1washacnt from qvquest where q1comp = ? and q1seq = '0'"), {c.c2comp});
        v.washacnt = q.next() ? q.value(0).toString().trimmed() : QString();
        // Without a wash account on record, the paying account takes its place in the header.
        if (v.washacnt.isEmpty()) v.washacnt = v.payacnt;
    }
    // The text must match day, month and four-digit year exactly. A date that cannot be read does
    // not stop the run: month and value date stay empty, while the pay date column still carries
    // the text as entered.
    const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    v.paydate = c.c2paydate.trimmed();
    v.month = pay.isValid() ? QString::fromLatin1(kShortMonths[pay.month() - 1]) : QString();
    v.valuedate = pay.isValid() ? pay.toString(QStringLiteral("yyyyMMdd")) : QString();
    // For company "01" and a pay date of 25 March this gives "01 Mar 25 Salaries", 18 characters,
    // cut to "01 Mar 25 Salari".
    v.batch = (c.c2comp + QLatin1Char(' ') + v.month + QLatin1Char(' ') +
               (pay.isValid() ? QStringLiteral("%1").arg(pay.day(), 2, 10, QLatin1Char('0')) : QString()) +
               QStringLiteral(" Salaries"))
                  .left(16);
    if (is(run.letter, "S") || is(run.letter, "J")) run.reference = QStringLiteral("Salary ") + v.month;

    // The rows of the run, filtered and ordered.
    const SqlCondition cond = parseFilterOn(db.meta(QStringLiteral("QVBTRANSFER")), a185filterbtransfer(run));
    // The values are read below by position, 0 to 14, so a column added or moved here means
    // renumbering those reads.
    QSqlQuery q = db.exec(QStringLiteral("select b7number, b7empno, b7bank, b7branch, b7acnt, b7net, b7field1, b7field2, b7field3,"
                                         " b7fullname, b7sortcode, b7longsortcode, b7cell, b7sex, b7ppt from qvbtransfer where ") +
                              cond.sql + QStringLiteral(" order by ") + a186sortbtransfer(run),
                          cond.binds);
    std::vector<Line> lines;
    QStringList noaccount, noid;
    while (q.next()) {
        Line l;
        l.number = withoutTrailingBlanks(q.value(0).toString());
        l.empno = withoutTrailingBlanks(q.value(1).toString());
        // These rows are passed over silently: they are neither paid nor listed as left out.
        if (l.empno.trimmed() == QLatin1String("99999")) continue;
        l.bank = q.value(2).toInt();
        l.branch = q.value(3).toInt();
        l.acnt = q.value(4).toString().trimmed();
        l.cents = centsOf(q.value(5).toDouble());
        l.field1 = q.value(6).toString();
        l.field2 = q.value(7).toString();
        l.field3 = q.value(8).toString();
        l.fullname = q.value(9).toString();
        l.sortcode = q.value(10).toString().trimmed();
        l.longsortcode = q.value(11).toString().trimmed();
        l.cell = q.value(12).toString().trimmed();
        l.sex = q.value(13).toString().trimmed();
        l.ppt = withoutTrailingBlanks(q.value(14).toString());
        const QString who = l.empno.trimmed() + QLatin1Char(' ') + l.fullname.trimmed();
        // Tested before the account and ID checks, so a row that is not paid cannot block the file
        // over a missing account. The payee is reported with the amount.
        if (l.cents <= 0) {
            result.leftout << who + QLatin1Char(' ') + money(l.cents);
            continue;
        }
        // The names are collected and the run refused after the loop, so the user sees everyone
        // concerned in one message.
        if (l.acnt.isEmpty()) noaccount << who;
        if (is(run.letter, "Z") && l.field1.trimmed().isEmpty()) noid << who;
        lines.push_back(std::move(l));
    }
    if (!noaccount.isEmpty())
        return refuse(QStringLiteral("No account number for: ") + noaccount.join(QStringLiteral("; ")) +
                      QStringLiteral(". The file was not written."));
    if (!noid.isEmpty())
        return refuse(QStringLiteral("No ID number for: ") + noid.join(QStringLiteral("; ")) +
                      QStringLiteral(". The file was not written."));

    // What each line reads of its own row: bank, branch, and the employee's own records. Banks,
    // branches and the company's master and personal records are read once each, keyed by the
    // trimmed employee number.
    QHash<int, QStringList> banks;
    // Keyed by bank and branch together, for example "3/12", because a branch is looked up within
    // its bank and the same number can occur at another one.
    QHash<QString, QStringList> branches;
    struct Master {
        QString masterman, nonempcell;
    };
    struct Personal {
        QString addr1, email, cell;
    };
    QHash<QString, Master> masters;
    QHash<QString, Personal> personals;
    // With no payments to make, the two company-wide reads are skipped.
    if (!lines.empty()) {
        QSqlQuery m = db.exec(QStringLiteral("select m1number, m1masterman, m1nonempcell from qvmaster where m1comp = ?"), {c.c2comp});
        while (m.next())
            masters.insert(m.value(0).toString().trimmed(), {m.value(1).toString().trimmed(), m.value(2).toString().trimmed()});
        QSqlQuery p = db.exec(QStringLiteral("select p6number, p6addr1, p6longemail, p6email, p6cell from qvpersonal where p6comp = ?"),
                              {c.c2comp});
        while (p.next()) {
            Personal r{p.value(1).toString().trimmed(), p.value(2).toString().trimmed(), p.value(4).toString().trimmed()};
            // The long email address is preferred; the short one is used only when the long one is
            // empty.
            if (r.email.isEmpty()) r.email = p.value(3).toString().trimmed();
            personals.insert(p.value(0).toString().trimmed(), r);
        }
    }
    for (Line& l : lines) {
        if (!banks.contains(l.bank)) {
            QSqlQuery b = db.exec(QStringLiteral("select b3name, b3bic, b3bankno, b3recid from qvbnk where b3comp = ? and b3bank = ?"),
                                  {c.c2comp, l.bank});
            // Four empty texts stand in for a bank without a record. They are stored too, so the
            // missing bank is not queried again and the four reads below always have something to
            // read.
            QStringList vals{QString(), QString(), QString(), QString()};
            if (b.next())
                for (int i = 0; i < 4; ++i) vals[i] = b.value(i).toString().trimmed();
            banks.insert(l.bank, vals);
        }
        const QStringList& b = banks[l.bank];
        l.bankname = b[0];
        l.bic = b[1];
        l.bankno = b[2];
        l.recid = b[3];
        const QString branchkey = QString::number(l.bank) + QLatin1Char('/') + QString::number(l.branch);
        if (!branches.contains(branchkey)) {
            QSqlQuery br = db.exec(QStringLiteral("select b1branchno, b1sortcode from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                                   {c.c2comp, l.bank, l.branch});
            QStringList vals{QString(), QString()};
            if (br.next()) vals = {br.value(0).toString().trimmed(), br.value(1).toString().trimmed()};
            branches.insert(branchkey, vals);
        }
        l.branchno = branches[branchkey][0];
        l.branchsortcode = branches[branchkey][1];
        // Has to come after the branch lookup and before the sort code check below, which judges
        // the codes as completed here.
        rowSortCodes(l.bank, l.branchsortcode, l.longsortcode, l.sortcode);
        const Master m = masters.value(l.empno.trimmed());
        const Personal own = personals.value(l.empno.trimmed());
        l.addr1 = own.addr1;
        l.email = own.email;
        QString cell = own.cell;
        // Decides whose phone gets the payment: 99999 means the number on the master record for
        // someone who is not an employee, another number means that employee's own cell, and an
        // empty one the payee's. If employee 12 names employee 7, the cell of employee 7 is used.
        // When the named employee has no personal record, the number stays empty.
        if (m.masterman == QLatin1String("99999"))
            cell = m.nonempcell;
        else if (!m.masterman.isEmpty())
            cell = personals.value(m.masterman).cell;
        l.innbuckscell = normalisedCell(cell);
    }

    // A layout that carries the payee's sort code is not written while a payee's branch has none:
    // the bank could not route the payment.
    const bool needsSortCode = std::any_of(layout->detail.begin(), layout->detail.end(), [](const QString& col) {
        // A new column that writes the payee's sort code has to be added to this list, or a layout
        // using it skips the check.
        return col == QLatin1String("sortcode") || col == QLatin1String("longsortcode") || col == QLatin1String("nedsortcode");
    });
    if (needsSortCode) {
        QStringList nosort;
        // A row passes with either of its two codes. All payees without one are gathered, with
        // bank and branch, so the missing codes can be entered in one go.
        for (const Line& l : lines)
            if (!hasSortCode(l.sortcode) && !hasSortCode(l.longsortcode))
                nosort << l.empno.trimmed() + QLatin1Char(' ') + l.fullname.trimmed() + QStringLiteral(" (bank ") + QString::number(l.bank) +
                              QLatin1Char(' ') + l.bankname + QStringLiteral(", branch ") + QString::number(l.branch) + QLatin1Char(')');
        if (!nosort.isEmpty())
            return refuse(QStringLiteral("No sort code for the bank and branch of: ") + nosort.join(QStringLiteral("; ")) +
                          QStringLiteral(". Please enter the branch's Sort Code and write the file again. The file was not written."));
    }

    // The lines, then the header that may total them, then the CBZ trailer.
    QStringList details;
    int n = 0;
    for (const Line& l : lines) {
        if (run.progress) run.progress(++n);
        // The details are built before the header, because a header may carry the total and that
        // is complete only after this loop. A detail column showing the total would see just the
        // lines before it.
        details << lineOf(layout->detail, l, v);
        v.totalcents += l.cents;
    }
    QStringList out;
    // Header rows belong to no payee, so columns that read a row come out of this empty line; only
    // literals and run values make sense there.
    const Line none;
    for (const QStringList& h : layout->header) out << lineOf(h, none, v);
    out << details;
    if (layout->trailer) {
        // The trailer names the bank and sort code of the last payment in run order. With no
        // payments an empty line is used, since back() on an empty list is undefined.
        const Line last = lines.empty() ? Line{} : lines.back();
        QStringList t{v.paydate, columnValue(QStringLiteral("cbzbankname"), last, v), last.sortcode, QStringLiteral("-"),
                      QStringLiteral("-"), money(v.totalcents)};
        // The trailer does not go through lineOf, so its fields are stripped of commas and control
        // characters here.
        for (QString& f : t) f = fieldText(f);
        out << t.join(QLatin1Char(','));
    }
    QByteArray bytes;
    // The last line ends in CR LF as well.
    for (const QString& line : out) bytes += rep::toCp1252(line) + "\r\n";

    // The file under a temporary name, the run's own writes, the file into place, the commit: a
    // failure at any step leaves the tables and the old file as they were.
    const FileWithRun placed = writeFileWithRun(run.path, bytes, [&] {
        // The notification choice is stored with the company only as part of writing the file, so
        // a refused run does not change it.
        if (is(run.letter, "N"))
            db.exec(QStringLiteral("update qvquest set q1flag45 = ? where q1comp = ? and q1seq = '0'"), {run.notify, c.c2comp});
        // The flag is set only when at least one payment is in the file; a file with nothing but
        // headers leaves it alone.
        if (is(run.letter, "U") && !lines.empty())
            db.exec(QStringLiteral("update qvquest set q1flag102 = 'Y' where q1comp = ? and q1seq = '0'"), {c.c2comp});
    });
    if (!placed.ok())
        return refuse(QStringLiteral("There was a problem with creating the file ") + run.path + QStringLiteral(": ") + placed.reason);
    // Set only here, after the file step has succeeded, so every earlier return carries a message
    // in place of a written file.
    result.written = true;
    // Counts payments only; header rows and the trailer are not included.
    result.lines = int(lines.size());
    result.totalcents = v.totalcents;
    return result;
}

} // namespace

// The entry point for callers: a standard exception raised anywhere in the run comes back as a
// message in the result. That result is a new one, so the list of rows left out is not carried
// over in this case.
TransferFileResult writepayfile(TransferRun run)
{
    try {
        return writeTransferFile(std::move(run));
    } catch (const std::exception& e) {
        TransferFileResult failed;
        failed.message = QStringLiteral("The transfer file was not written: ") + QString::fromUtf8(e.what());
        return failed;
    }
}

} // namespace qv
