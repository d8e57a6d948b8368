// ID-number and bank-account indexes.
#include "employees/idindexes.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/filter.h"
#include "db/filteredselect.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeehelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QHash>
#include <QSqlQuery>
#include <vector>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

Table& ids() { return dm().qvidnumbertbl; }
Table& accounts() { return dm().qvbankacnotbl; }

// Only the ASCII ranges pass, so an accented letter is dropped like any other mark. Case is kept;
// a caller that needs upper case must see to it separately.
QString lettersAndDigits(const QString& s)
{
    QString out;
    for (QChar ch : s)
        if ((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
            out += ch;
    return out;
}

// Only these three marks go here. A dot, for instance, stays in the text and still counts towards
// its length until lettersAndDigits drops it.
QString withoutSeparators(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('/'));
    s.remove(QLatin1Char('-'));
    return s;
}

// True when date text a lies before date text b (z17comparedates).
using employeehelpers::earlierDate;

// Shows a failed write and leaves the table out of its edit state.
void reportFailure(Table& t, const DbError& e)
{
    // The table is taken out of its edit state before the dialog opens. After a failed delete
    // there is normally no pending row, so only the message is shown.
    if (t.state() == TableState::Edit || t.state() == TableState::Insert)
        t.cancel();
    dialogs().error(e.message());
}

// Leaves the filter switched on. d32idnumber and d53findbankacnt walk the matching rows and switch
// it off themselves, since the same table object is also used for unfiltered locates.
void filterTable(Table& t, const QString& text)
{
    t.setFiltered(false);
    t.setFilter(text);
    t.setFiltered(true);
    t.ensureOpen();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ID normal form
// ---------------------------------------------------------------------------------------------

QString idIndexForm(const QString& idno)
{
    // The text is cut to 12 before other marks are dropped, so such marks use up places:
    // "63.1234567X42" is cut to "63.1234567X4" and becomes "631234567X4" with one blank added.
    // Unlike d30idno, nothing is asked about a long ID.
    QString key = withoutSeparators(idno).left(15).toUpper();
    if (key.size() > 12)
        key = key.left(12);
    return lettersAndDigits(key).leftJustified(12, QLatin1Char(' '));
}

// The first two characters are tested one by one and the rest is taken from the third on, so the
// dash follows whatever is left of the first two: "63123456X42" gives "63-123456X42", and "6/123"
// gives "6-123".
QString printedId(const QString& idno, bool dash)
{
    QString id = idno;
    id.remove(QLatin1Char('-'));
    auto alnum = [](QChar ch) { return !lettersAndDigits(QString(ch)).isEmpty(); };
    QString out;
    if (id.size() > 0 && alnum(id[0]))
        out += id[0];
    if (id.size() > 1 && alnum(id[1]))
        out += id[1];
    // With neither of the first two characters kept, no dash is written, so the result never
    // starts with one.
    if (dash && !out.isEmpty())
        out += QLatin1Char('-');
    out += lettersAndDigits(id.mid(2));
    return out;
}

void d29shortidno()
{
    Context& c = ctx();
    c.m1idno = withoutSeparators(c.m1idno);
    d28upperidno();
}

void d30idno()
{
    // d30idno reads idkey directly after this call without setting it first, so idkey has to be up
    // to date once d28upperidno returns.
    Context& c = ctx();
    d29shortidno();
    c.idvalid = Y;
    if (c.idkey.size() > 12) {
        // On refusal the routine ends before m1idno is put into index form and idkey keeps its
        // full length. Callers must therefore test idvalid before they use either.
        if (!dialogs().confirm(kLongIdQuestion)) {
            c.idvalid = N;
            return;
        }
        c.idkey = lettersAndDigits(c.idkey.left(12));
    }
    // The key searched is the index form itself, so that an ID typed with other marks finds its rows.
    c.idkey = lettersAndDigits(c.idkey);
    // idkey stays unpadded for searching, while m1idno carries the blanks up to 12 characters that
    // are stored in the index row.
    c.m1idno = c.idkey.leftJustified(12, QLatin1Char(' '));
}

void d42tba()
{
    Context& c = ctx();
    // Only the first three characters are compared, so "TBA", "tba 2" and "Tbadvise" all count as
    // placeholders.
    if (c.m1idno.left(3).compare(QLatin1String("tba"), Qt::CaseInsensitive) == 0)
        c.m1idno.clear();
}

void d46expandid()
{
    Context& c = ctx();
    d42tba();
    // The placeholder test comes first, so a "tba" ID gives an empty idkey. Dashes already in
    // m1idno are removed for good, and printedId then sets its own.
    c.m1idno.remove(QLatin1Char('-'));
    c.idkey = printedId(c.m1idno, c.iddash == 1);
    c.foundflag = N;
}

void d40integer(const QString& before, int& newno)
{
    bool ok = false;
    // toInt also fails on trailing text and on values beyond the int range, so "12a" and
    // "99999999999" both give 0, the same as a typed 0.
    const int v = before.trimmed().toInt(&ok);
    newno = ok ? v : 0;
}

// ---------------------------------------------------------------------------------------------
// ID index
// ---------------------------------------------------------------------------------------------

void d32idnumber()
{
    Context& c = ctx();
    c.reccount = 0;
    c.askednumber.clear();
    c.idfirstman.clear();
    c.idsecondman.clear();
    c.foundflag = N;
    c.freeseq = 0;
    c.lastseq = 0;
    c.idownrow = N;
    c.iddup = N;
    c.seqno = 0;
    Table& t = ids();
    filterTable(t, withCompany(QStringLiteral("i2idno = ") + quoted(withoutTrailingBlanks(c.idkey)), QStringLiteral("i2")));
    t.first();
    if (!t.eof())
        c.iddup = Y;
    while (!t.eof()) {
        c.seqno = t.field("i2seq").asInteger();
        c.askednumber = t.field("i2number").asString();
        // Only with kindletter "Y" is the employee's own row singled out. Otherwise it is counted
        // as a holder like the others and the walk runs to the end.
        if (c.askednumber == c.m1number && c.kindletter == Y)
            c.idownrow = Y;
        ++c.reccount;
        if (c.reccount == 1)
            c.idfirstman = c.askednumber;
        else if (c.reccount == 2)
            c.idsecondman = c.askednumber;
        // Looks for the first gap and relies on rows coming in ascending i2seq. With 1, 2, 4,
        // lastseq reaches 2, and 2 + 1 < 4 sets freeseq to 3. With 1, 2, 3 there is no gap,
        // freeseq stays 0 and the caller takes seqno + 1.
        if (c.freeseq == 0) {
            if (c.lastseq + 1 < c.seqno)
                c.freeseq = c.lastseq + 1;
            else
                c.lastseq = c.seqno;
        }
        // The walk stops while the own row is current, so seqno and askednumber belong to it.
        // reccount and freeseq then cover only the rows up to that point.
        if (c.idownrow == Y)
            break;
        t.next();
    }
    t.setFiltered(false);
    // The table stands on the employee's own row again when the search stopped there.
    if (c.idownrow == Y)
        t.locate(QStringLiteral("i2comp;i2idno;i2seq"), {c.c2comp, withoutTrailingBlanks(c.idkey), c.seqno});
}

void d43readid()
{
    Context& c = ctx();
    // On a miss only iddup changes; askednumber and displayname keep their earlier values, so test
    // iddup before using them.
    c.iddup = N;
    Table& t = ids().ensureOpen();
    if (t.locate(QStringLiteral("i2comp;i2idno;i2seq"), {c.c2comp, withoutTrailingBlanks(c.m1idno), c.seqno}, Locate::CaseInsensitive)) {
        c.iddup = Y;
        c.askednumber = t.field("i2number").asString();
        vars().displayname = t.field("i2name").asString();
    }
}

bool d42writeid()
{
    Context& c = ctx();
    Table& t = ids().ensureOpen();
    try {
        // A row already under this ID and sequence is deleted whoever owns it. The caller must
        // have chosen a free seqno, or another employee loses his entry.
        if (t.locate(QStringLiteral("i2comp;i2idno;i2seq"), {c.c2comp, withoutTrailingBlanks(c.m1idno), c.seqno}))
            t.remove();
        t.insert();
        t.field("i2comp").setString(c.c2comp);
        t.field("i2idno").setString(c.m1idno);
        t.field("i2seq").setInteger(c.seqno);
        t.field("i2number").setString(c.m1number);
        t.field("i2name").setString(c.m1name);
        t.field("i2firstname").setString(c.m1first);
        t.field("i2ppt").setString(c.m1ppt);
        t.field("i2cost").setString(c.m1cost);
        t.field("i2grade").setString(c.m1grade);
        t.field("i2enddate").setString(c.d3end);
        t.post();
    } catch (const DbError& e) {
        reportFailure(t, e);
        return false;
    }
    // Reading the row back sets iddup to "Y" for the entry just written. After a successful write
    // that flag no longer says whether another employee holds the ID.
    d43readid();
    return true;
}

bool d45createid()
{
    Context& c = ctx();
    d42tba();
    if (!c.m1idno.trimmed().isEmpty()) {
        d30idno();
        if (c.idvalid == N)
            return true;   // the operator declined the long ID: not indexed
        // The walk has to reach the last row, because the loop below counts on from the seqno it
        // leaves. Stopping at the own row would start the count too early.
        c.kindletter = N;
        d32idnumber();
        c.m1idno = c.idkey.leftJustified(12, QLatin1Char(' '));
    }
    if (c.m1idno.trimmed().isEmpty())
        return true;
    // Counts up from the last sequence found until a number is unused. Gaps are not filled: rows
    // 1, 2, 4 lead to 5, whereas d33chgidnumber would take 3.
    for (;;) {
        ++c.seqno;
        d43readid();
        if (c.iddup != Y)
            return d42writeid();
    }
}

void d44createid() {}

// Deletes whichever row is current, with no check of its own. Call it only after d32idnumber, run
// with kindletter "Y", has set idownrow to "Y" and placed the table on that row.
bool d41deleteoldid()
{
    Table& t = ids();
    try {
        t.remove();
    } catch (const DbError& e) {
        reportFailure(t, e);
        return false;
    }
    return true;
}

bool d33chgidnumber()
{
    Context& c = ctx();
    // The old entry is found by its index form and removed only when it belongs to this employee,
    // so other holders of the same ID keep theirs. A missing own entry is no failure.
    if (!c.oldidno.trimmed().isEmpty()) {
        c.m1idno = c.oldidno;
        c.idkey = withoutTrailingBlanks(idIndexForm(c.oldidno));
        c.kindletter = Y;
        d32idnumber();
        if (c.idownrow == Y && !d41deleteoldid())
            return false;
    }
    c.m1idno = c.longidno;
    // An emptied ID ends here with success: the old entry is gone and no new one is made.
    if (c.m1idno.trimmed().isEmpty())
        return true;
    // The entry is written in index form (upper case, letters and digits, 12 characters), the
    // form the searches look for.
    c.m1idno = idIndexForm(c.longidno);
    c.idkey = withoutTrailingBlanks(c.m1idno);
    // An ID made up only of marks, such as "--", has an empty index form and is not written.
    if (c.idkey.isEmpty())
        return true;
    c.kindletter = N;
    d32idnumber();
    // The first gap is used if there is one, else the number after the last: rows 1, 2, 4 give 3,
    // rows 1, 2 give 3, and no rows give 1.
    c.seqno = c.freeseq > 0 ? c.freeseq : c.seqno + 1;
    return d42writeid();
}

bool d38updateidno()
{
    Context& c = ctx();
    // The two texts are compared as they stand, so a change of dashes or case alone also moves the
    // entry, even when the index form stays the same.
    if (c.oldidno != c.longidno && c.p7flag39 != QLatin1String("I"))
        return d33chgidnumber();
    return true;
}

void d36findfirstman()
{
    Context& c = ctx();
    // The current employee's dates are read back afterwards: the other employee's read overwrites them.
    const QString birth = c.d3birth, start = c.d3start, end = c.d3end, startpension = c.d3startpension,
                  servicedate = c.d3servicedate, lastincrease = c.d3lastincrease, contract = c.d3contract,
                  promdate = c.d3promdate, lastworked = c.d3lastworked, dateschanged = c.dateschanged;
    // Cleared first so that the current employee's end date or an earlier name cannot pass for the
    // holder's. A holder who is not on file leaves both results empty.
    c.d3end.clear();
    c.idfirstmanend.clear();
    vars().displayname.clear();
    const QString keep = c.m1number;
    // The master read works on m1number, so the holder's number is lent to it for the read. It
    // must be put back before e48justreadpm restores the current employee.
    c.m1number = c.idfirstman;
    e49justrdmaster();
    if (c.foundflag == Y) {
        vars().displayname = c.m1name;
        d03locatedates();
        c.idfirstmanend = c.d3end;
    }
    c.m1number = keep;
    e48justreadpm();
    // The copies go back only after the re-read, so the dates as they stood on entry win over
    // anything that read has loaded, including changes not yet saved.
    c.d3birth = birth;
    c.d3start = start;
    c.d3end = end;
    c.d3startpension = startpension;
    c.d3servicedate = servicedate;
    c.d3lastincrease = lastincrease;
    c.d3contract = contract;
    c.d3promdate = promdate;
    c.d3lastworked = lastworked;
    c.dateschanged = dateschanged;
}

void d35checkid()
{
    Context& c = ctx();
    c.idfirstman.clear();
    c.idsecondman.clear();
    c.idvalid = Y;
    c.freeseq = 0;
    c.iddup = N;
    // The employee's own entry is not singled out, so it counts as a holder too. m1idno is
    // expected in index form already, since only its trailing blanks are removed for the key.
    c.kindletter = N;
    c.idkey = withoutTrailingBlanks(c.m1idno);
    d32idnumber();
    if (!c.idfirstman.isEmpty()) {
        c.iddup = Y;
        d36findfirstman();
        c.msgtext = QStringLiteral("Employee Number ") + c.idfirstman + QLatin1Char(' ') + vars().displayname;
        // An end date is mentioned only when it lies before p7lastendday; a holder whose end date
        // is that day or later is named without it. The text is left in msgtext for the caller to
        // show.
        if (!c.idfirstmanend.trimmed().isEmpty() && earlierDate(c.idfirstmanend, c.p7lastendday))
            c.msgtext += QStringLiteral(" terminated on ") + c.idfirstmanend;
        c.msgtext += QStringLiteral(" already has this ID Number ") + withoutTrailingBlanks(c.m1idno);
    }
    e48justreadpm();
}

void d37checkidnumber()
{
    Context& c = ctx();
    // Only this company's rows are counted, so a filled index of another company does not suppress
    // the question.
    const int rows = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVIDNUMBER where I2COMP = ?"), {c.c2comp}).toInt();
    if (rows > 0)
        return;
    if (dialogs().confirm(kNoIdRowsQuestion)) {
        d41makeidtbl();
        return;
    }
    // The flag is set in the context before the parameter row is looked up, so d38updateidno stops
    // indexing at once, even if that row is missing or its write fails.
    c.p7flag39 = QStringLiteral("I");
    Table& p = dm().qvparamtbl.ensureOpen();
    if (!p.locate(QStringLiteral("p7comp"), {c.c2comp}))
        return;
    try {
        p.edit();
        p.field("p7flag39").setString(c.p7flag39);
        p.post();
    } catch (const DbError& e) {
        reportFailure(p, e);
    }
}

bool d41makeidtbl()
{
    Context& c = ctx();
    Progress& gauge = progress();
    Database& db = dm().ibquorin;
    try {
        // Everything from the delete to the last insert belongs to this one run. Leaving the block
        // before commit, as an exception does, keeps the earlier entries.
        RunTransaction run;
        // The employees of the scope read in one statement, their end dates in another, and the
        // entries written one statement each: the rebuild reads or writes no master row of its
        // own and takes the same time for each employee, however many there are.
        const QString scope = c.staffscope == QLatin1String("C") ? currentMasterCondition()
                                                                  : QStringLiteral("(m1number <> ") + quoted(QStringLiteral("99999")) + QStringLiteral(")");
        QSqlQuery q = selectFiltered(db, QStringLiteral("QVMASTER"),
                                     QStringLiteral("M1NUMBER, M1IDNO, M1NAME, M1FIRST, M1PPT, M1COST, M1GRADE"),
                                     QStringLiteral("M1COMP = ?"), {c.c2comp}, scope, QStringLiteral("M1NUMBER"));
        struct Holder {
            QString number, idno, name, first, ppt, cost, grade;
        };
        std::vector<Holder> staff;
        while (q.next())
            staff.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
        q.finish();
        QHash<QString, QString> ends;
        QSqlQuery d = db.exec(QStringLiteral("select D3NUMBER, D3END from QVDATES where D3COMP = ?"), {c.c2comp});
        // Trailing blanks are cut here and again at the lookup, so numbers padded differently in
        // the two tables still match. An employee without a dates row gets an empty end date.
        while (d.next())
            ends.insert(withoutTrailingBlanks(d.value(0).toString()), d.value(1).toString());
        d.finish();

        // Only this company's entries are emptied.
        ids().close();
        db.exec(QStringLiteral("delete from QVIDNUMBER where I2COMP = ?"), {c.c2comp});
        const QString insert = QStringLiteral("insert into QVIDNUMBER (I2COMP, I2IDNO, I2SEQ, I2NUMBER, I2NAME, I2FIRSTNAME, I2PPT, I2COST, "
                                              "I2GRADE, I2ENDDATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        gauge.start(qint64(staff.size()), QString());
        c.reccount = 0;
        // The table was just emptied, so sequences can be counted in memory without a search.
        // Employees come in order of M1NUMBER, so of two with the same ID the lower number in that
        // order gets 1 and the other 2.
        QHash<QString, int> lastSeq;   // index form -> the last sequence number given
        int count = 0;
        for (const Holder& h : staff) {
            ++count;
            gauge.setCaption(h.number + QLatin1Char(' ') + h.name + QLatin1Char(' ') + h.first + QLatin1Char(' ') + h.idno);
            gauge.setCount(count);
            // The ID in index form, as an entry of the employee screen is made (d45createid): a
            // placeholder is not indexed, a long ID only with the operator's consent.
            c.m1idno = h.idno;
            // The context's m1idno, idkey and idvalid serve as work fields here. After the rebuild
            // they hold values of the last employee handled, not those of the employee on screen.
            d42tba();
            if (c.m1idno.trimmed().isEmpty())
                continue;
            d30idno();
            if (c.idvalid == N)
                continue;
            const QString key = c.idkey.leftJustified(12, QLatin1Char(' '));
            if (key.trimmed().isEmpty())
                continue;
            // A key not seen before starts at 0 in the hash, so its first entry gets sequence 1.
            const int seq = ++lastSeq[key];
            db.exec(insert, {c.c2comp, key, seq, h.number, h.name, h.first, h.ppt, h.cost, h.grade,
                             ends.value(withoutTrailingBlanks(h.number))});
        }
        ids().open();
        run.commit();
    } catch (const DbError& e) {
        gauge.finish();
        dialogs().error(e.message());
        return false;
    }
    gauge.finish();
    c.reccount = 0;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Bank-account index
// ---------------------------------------------------------------------------------------------

void d53findbankacnt()
{
    // Looks up one account within one bank and branch, so the same number at another branch is no
    // match. Unlike d32idnumber it leaves seqno untouched when there are no rows; test acnoexists
    // first.
    Context& c = ctx();
    Table& t = accounts();
    filterTable(t, withCompany(QStringLiteral("b6acno = ") + quoted(withoutTrailingBlanks(c.acnokey)) + QStringLiteral(" and b6bank =")
                                   + QString::number(c.m1bank) + QStringLiteral(" and b6branch =") + QString::number(c.m1branch),
                               QStringLiteral("b6")));
    c.reccount = 0;
    c.askednumber.clear();
    c.foundflag = N;
    c.idfirstman.clear();
    c.idsecondman.clear();
    c.freeseq = 0;
    c.idownrow = N;
    c.acnoexists = N;
    t.first();
    if (!t.eof())
        c.acnoexists = Y;
    while (!t.eof()) {
        c.seqno = t.field("b6seq").asInteger();
        c.askednumber = t.field("b6number").asString();
        // The own row is noted whatever kindletter is: foundflag becomes "Y" and freeseq takes its
        // sequence. Here freeseq is thus the employee's own number, not a gap as in the ID search.
        if (c.askednumber == c.m1number) {
            c.foundflag = Y;
            c.freeseq = c.seqno;
            if (c.kindletter == Y)
                c.idownrow = Y;
        }
        ++c.reccount;
        // The two names come from sequences 1 and 2, not from the order of reading as in the ID
        // search.
        if (c.seqno == 1)
            c.idfirstman = c.askednumber;
        else if (c.seqno == 2)
            c.idsecondman = c.askednumber;
        if (c.idownrow == Y)
            break;
        t.next();
    }
    t.setFiltered(false);
    if (c.idownrow == Y)
        t.locate(QStringLiteral("b6comp;b6bank;b6branch;b6acno;b6seq"),
                 {c.c2comp, c.m1bank, c.m1branch, withoutTrailingBlanks(c.acnokey), c.seqno});
}

void d55checkacno()
{
    Context& c = ctx();
    c.acnook = Y;
    c.freeseq = 0;
    c.kindletter = N;
    d53findbankacnt();
    if (c.acnoexists != Y)
        return;
    c.freeseq = c.seqno;
    // A single row is accepted when it is the employee's own. With two or more rows the account is
    // reported even if one of them is his, as someone else shares it.
    if (c.reccount == 1 && c.idfirstman != c.m1number) {
        dialogs().message(QStringLiteral("Employee Number ") + c.idfirstman
                          + QStringLiteral(" already has this Bank Account Number - please check details"));
        c.acnook = N;
    } else if (c.reccount > 1) {
        dialogs().message(QStringLiteral("This Bank Account Number has already been used by Employees ") + c.idfirstman
                          + QStringLiteral(" and ") + c.idsecondman);
        c.acnook = N;
    }
}

void d62readacno()
{
    Context& c = ctx();
    // On a miss askednumber and displayname keep their earlier values; only acnoexists tells
    // whether they belong to this account.
    c.acnoexists = N;
    Table& t = accounts().ensureOpen();
    if (t.locate(QStringLiteral("b6comp;b6bank;b6branch;b6acno;b6seq"),
                 {c.c2comp, c.m1bank, c.m1branch, withoutTrailingBlanks(c.acnokey), c.seqno}, Locate::CaseInsensitive)) {
        c.acnoexists = Y;
        c.askednumber = t.field("b6number").asString();
        vars().displayname = t.field("b6name").asString();
    }
}

namespace {
// Fills a row that the caller has already put into insert state and leaves the post to him. The
// account is a parameter because d61writeacno stores acnokey and e65createacno the shortened
// m1acnt.
void fillAccountRow(Table& t, const QString& acno, int seq)
{
    const Context& c = ctx();
    t.field("b6comp").setString(c.c2comp);
    t.field("b6bank").setInteger(c.m1bank);
    t.field("b6branch").setInteger(c.m1branch);
    t.field("b6acno").setString(acno);
    t.field("b6seq").setInteger(seq);
    t.field("b6number").setString(c.m1number);
    t.field("b6name").setString(c.m1name);
    t.field("b6firstname").setString(c.m1first);
    t.field("b6ppt").setString(c.m1ppt);
    t.field("b6cost").setString(c.m1cost);
    t.field("b6grade").setString(c.m1grade);
}
} // namespace

bool d61writeacno()
{
    Context& c = ctx();
    Table& t = accounts().ensureOpen();
    try {
        // As with the ID index, a row already under this key is replaced whoever holds it, so
        // seqno decides whose entry is overwritten.
        if (t.locate(QStringLiteral("b6comp;b6bank;b6branch;b6acno;b6seq"),
                     {c.c2comp, c.m1bank, c.m1branch, withoutTrailingBlanks(c.acnokey), c.seqno}))
            t.remove();
        t.insert();
        fillAccountRow(t, c.acnokey, c.seqno);
        t.post();
    } catch (const DbError& e) {
        reportFailure(t, e);
        return false;
    }
    t.close();
    t.open();
    d62readacno();
    return true;
}

// Deletes the current row unchecked, so it depends on d53findbankacnt having set idownrow to "Y"
// with the table left on that row.
bool d58deloldacno()
{
    Table& t = accounts();
    try {
        t.remove();
    } catch (const DbError& e) {
        reportFailure(t, e);
        return false;
    }
    t.close();
    t.open();
    return true;
}

bool d54chgacno()
{
    Context& c = ctx();
    if (!c.oldacno.trimmed().isEmpty()) {
        // d53findbankacnt searches by acnokey, so the old account is swapped in for the search and
        // the new one put back before the write.
        const QString newacno = c.acnokey;
        c.acnokey = c.oldacno;
        c.kindletter = Y;
        d53findbankacnt();
        c.acnokey = newacno;
        if (c.idownrow == Y && !d58deloldacno())
            return false;
    }
    c.seqno = 1;
    return d61writeacno();
}

void e64readacno()
{
    Context& c = ctx();
    c.foundflag = N;
    Table& t = accounts().ensureOpen();
    // Matches on b6acnt, which holds the account in full, and not on b6acno, which e65createacno
    // cuts to 15 characters. Two long accounts with the same first 15 characters are therefore
    // told apart.
    if (t.locate(QStringLiteral("b6comp;b6bank;b6branch;b6acnt;b6seq"),
                 {c.c2comp, c.m1bank, c.m1branch, withoutTrailingBlanks(c.m1acnt), c.seqno}, Locate::CaseInsensitive))
        c.foundflag = Y;
}

bool e65createacno()
{
    Context& c = ctx();
    c.kindletter = N;
    // The context's seqno is the loop counter because e64readacno and fillAccountRow work with it.
    // With sequences 1 and 2 taken, the third pass finds no row and writes 3, and seqno keeps that
    // value.
    for (c.seqno = 1; c.seqno <= 101; ++c.seqno) {
        e64readacno();
        if (c.foundflag == Y)
            continue;
        c.m1acno = c.m1acnt.left(15);
        Table& t = accounts().ensureOpen();
        try {
            t.insert();
            fillAccountRow(t, c.m1acno, c.seqno);
            t.field("b6acnt").setString(c.m1acnt);
            t.post();
        } catch (const DbError& e) {
            reportFailure(t, e);
            return false;
        }
        t.close();
        t.open();
        return true;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Bank record identifier
// ---------------------------------------------------------------------------------------------

void d01recid()
{
    Context& c = ctx();
    c.recidshort = c.recidtext;
    c.recidshort.remove(QLatin1Char(' '));
    // leftJustified pads but does not cut: "AB 12 3" becomes "AB123" with four blanks, while a
    // text of more than 9 characters keeps its full length.
    c.recid9 = c.recidshort.leftJustified(9, QLatin1Char(' '));
}

} // namespace qv
