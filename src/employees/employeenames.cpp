// Names, the payee index, ID-number rows and the bulk copies between QVMASTER and QVPMASTER.
#include "employees/employeenames.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/personalfields.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QFile>
#include <algorithm>
#include <QStringList>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
// Builds display names and five-character payee keys, writes the payee and ID-number rows, and
// copies single columns between QVMASTER and QVPMASTER in bulk. The name functions pass their work
// on through ctx(): worktext is assembled and cut into fullnametext, which a183splitname breaks
// into namepart1..4 and joins again. Payee keys grow in indexkey, so the order of the texts fed to
// it decides the key. Each bulk copy walks one table, counts the matching rows in the other and
// updates them inside one RunTransaction, which is committed only after the whole walk has
// succeeded.
const QString kTotalsEmployee = QStringLiteral("99999");

bool isKeyChar(QChar ch)
{
    // Plain ASCII ranges are tested, so accented letters are left out of keys.
    const char16_t u = ch.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

// Letters and digits of `text`, upper-cased, appended to `key` until it holds five.
void takeKeyChars(const QString& text, QString& key)
{
    // The key may arrive partly filled, so a second call goes on where the first one stopped.
    // "O'Brien" on an empty key gives "OBRIE": the apostrophe is skipped and the last letter no
    // longer fits.
    for (QChar ch : text) {
        if (key.size() >= 5)
            return;
        if (isKeyChar(ch))
            key += ch.toUpper();
    }
}

// Key of up to five characters completed with the digits of the missing positions ("NG" -> "NG345").
QString fillKey(QString key)
{
    // An empty key stays empty; without this test a text with no usable characters would become
    // "12345".
    if (!key.isEmpty())
        for (int pos = int(key.size()) + 1; pos <= 5; ++pos)
            key += QString::number(pos);
    return key;
}

// One statement of a bulk copy; false after its failure, which has been shown.
bool runCopyStatement(const QString& table, const QString& setField, const QString& value, const QString& keyField,
                      const QString& compField, const QString& number)
{
    const Context& c = ctx();
    // This text with the quoted values serves the failure message alone; the statement that runs
    // below binds the values as parameters.
    const QString statement = QStringLiteral("update ") + table + QStringLiteral(" set ") + setField + QStringLiteral("=")
                              + quoted(value) + QStringLiteral(" where ") + keyField + QStringLiteral(" = ")
                              + quoted(number) + QStringLiteral(" and ") + compField + QStringLiteral(" = ")
                              + quoted(c.c2comp);
    try {
        dm().ibquorin.exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + setField
                               + QStringLiteral(" = ? where ") + keyField + QStringLiteral(" = ? and ") + compField
                               + QStringLiteral(" = ?"),
                           {value, number, c.c2comp});
    } catch (const DbError&) {
        dialogs().message(QStringLiteral("sqltext ") + statement + QStringLiteral(" is not working"));
        // The error ends here as false, so the caller must leave without committing.
        return false;
    }
    return true;
}

// Rows of `table` whose `keyField` is `number` in the current company (through the shared counter).
bool countRows(const QString& table, const QString& keyField, const QString& compField, const QString& number, int& count)
{
    SqlVars& v = sqlvars();
    v.sqltable = table;
    v.sqlfield = keyField;
    // The two placeholders are filled in the order of sqlwherebinds: number first, then company.
    v.sqlwhere = QStringLiteral(" where ") + keyField + QStringLiteral(" = ? and ") + compField + QStringLiteral(" = ?");
    v.sqlwherebinds = {number, ctx().c2comp};
    const bool ok = n410sqlcount();
    count = v.sqlcount;
    // The counter's state is shared, so the condition and its binds are cleared to keep them out
    // of a later count.
    v.sqlwhere.clear();
    v.sqlwherebinds.clear();
    return ok;
}

} // namespace

void a79smallname(const QString& before, QString& after, int iMaxlength)
{
    // QString::left returns the whole text for a negative length, so the width is held at 0 or
    // more.
    after = before.left(std::max(0, iMaxlength));
}

void a79capname(const QString& before, QString& after, int iMaxlength)
{
    a79smallname(before, after, iMaxlength);
    if (!after.isEmpty())
        after[0] = after[0].toUpper();
}

void a182fullname()
{
    Context& c = ctx();
    // The dots go from m1first itself, so later readers of the context see "JP" where "J.P." was
    // stored.
    c.m1first.remove(QLatin1Char('.'));
    c.worktext = c.m1first.isEmpty() ? c.m1name : c.m1first + QLatin1Char(' ') + c.m1name;
    // A comma becomes a blank, so that a183splitname sees two words where a comma alone stood
    // between them.
    c.worktext.replace(QLatin1Char(','), QLatin1Char(' '));
    a79capname(c.worktext, c.fullnametext, 30);
    a183splitname();
}

void a187pslipfullname()
{
    Context& c = ctx();
    // The known-as name needs both the flag and a filled m1nickname; otherwise the first name is
    // used. Unlike a182fullname, this leaves m1first and its dots alone.
    if (c.p7flag74 == Y && !c.m1nickname.isEmpty())
        c.worktext = c.m1nickname + QLatin1Char(' ') + c.m1name;
    else
        c.worktext = c.m1first.isEmpty() ? c.m1name : c.m1first + QLatin1Char(' ') + c.m1name;
    c.worktext.replace(QLatin1Char(','), QLatin1Char(' '));
    a79smallname(c.worktext, c.fullnametext, 45);
    a183splitname();
}

QString a184nextname()
{
    Context& c = ctx();
    const QString& t = c.fullnametext;
    const int len = int(t.size());
    // A reference, so each call moves the shared position on. fullnametext must not change between
    // calls, and a183splitname sets the position to 0 before the first one.
    int& pos = c.namepos;
    while (pos < len && t[pos] == QLatin1Char(' '))
        ++pos;
    QString word;
    while (pos < len && t[pos] != QLatin1Char(' '))
        word += t[pos++];
    // Stopping at the start of the next word, or at the end of the text, makes the call after the
    // last word return an empty text, which a183splitname takes as its signal to stop.
    while (pos < len && t[pos] == QLatin1Char(' '))
        ++pos;
    return word;
}

void a183splitname()
{
    Context& c = ctx();
    c.namepart1.clear();
    c.namepart2.clear();
    c.namepart3.clear();
    c.namepart4.clear();
    c.namepos = 0;
    if (!c.fullnametext.isEmpty()) {
        c.namepart1 = a184nextname();
        if (!c.namepart1.isEmpty()) {
            c.namepart2 = a184nextname();
            if (!c.namepart2.isEmpty()) {
                c.namepart3 = a184nextname();
                if (!c.namepart3.isEmpty())
                    c.namepart4 = a184nextname();
            }
        }
    }
    // Repeats are matched exactly, case included, and the first occurrence is kept. The fourth
    // word is not compared.
    if (c.namepart2 == c.namepart1)
        c.namepart2.clear();
    if (c.namepart3 == c.namepart1 || c.namepart3 == c.namepart2)
        c.namepart3.clear();
    const QString blank(QLatin1Char(' '));
    // The three separators are put in even for empty parts: "Jan Jan Smit" loses its second word
    // and becomes "Jan", two blanks, "Smit" and one trailing blank. Words after the fourth are
    // dropped.
    c.fullnametext = (c.namepart1 + blank + c.namepart2 + blank + c.namepart3 + blank + c.namepart4).left(30);
}

void a159alphaindex()
{
    // Appends and does not clear, which is why a171findalpha empties indexkey first and can call
    // this twice.
    takeKeyChars(vars().displayname, ctx().indexkey);
}

void a171findalpha()
{
    Context& c = ctx();
    SharedVars& v = vars();
    c.indexkey.clear();
    if (!v.displayname.isEmpty())
        a159alphaindex();
    // A short key is topped up from othername, or from m1first when othername is empty. With
    // displayname "Ng" and othername "Al" the key goes "NG", "NGAL", and fillKey makes it "NGAL5".
    // displayname holds othername afterwards.
    if (c.indexkey.size() < 5) {
        if (v.othername.isEmpty())
            v.othername = c.m1first;
        v.displayname = v.othername;
        a159alphaindex();
    }
    c.indexkey = fillKey(c.indexkey);
}

QString payeeKey(const QString& first, const QString& second)
{
    // Works on its arguments alone and leaves the context untouched. The second text counts only
    // while the key is short: "Li" and "Jo" give "LIJO5".
    QString key;
    takeKeyChars(first, key);
    takeKeyChars(second, key);
    return fillKey(key);
}

bool a194createamaster()
{
    Context& c = ctx();
    SharedVars& v = vars();
    // The personal fields give the payee's cell number (normalised for mobile-money payees).
    if (!g25personalfields())
        return false;
    // Set before a171findalpha so that a short key is topped up from the payee's name; the
    // employee's m1first comes in only when both payee names are empty.
    v.othername = c.m1payeefirst.isEmpty() ? c.m1payeename : c.m1payeefirst;
    a171findalpha();

    Table& t = dm().qvalphatbl.ensureOpen();
    // Every similar payee gets the next free sequence: the key is a whole number, not a count to 100.
    c.seqno = 1;
    // The first unused number wins, gaps included: with sequences 1 and 3 present for this key,
    // the new row gets 2.
    while (t.locate(QStringLiteral("a9comp;a9alpha;a9seq"), {c.c2comp, c.indexkey, c.seqno}, Locate::CaseInsensitive))
        ++c.seqno;

    // A payee is linked when m1masterman names an employee other than 99999. The row then carries
    // m1masteracnt and jointcell in place of the employee's own account and cell number.
    const bool linked = !c.m1masterman.isEmpty() && c.m1masterman != kTotalsEmployee;
    QString acnt = linked ? c.m1masteracnt : c.m1acnt;
    acnt.remove(QLatin1Char(' '));
    const QString field2 = c.m1masterman == kTotalsEmployee ? QStringLiteral("No")
                           : c.m1masterman.isEmpty()        ? QStringLiteral("Yes")
                                                            : QStringLiteral("Other");
    bool ok = true;
    try {
        t.insert();
        t.field("a9comp").setString(c.c2comp);
        t.field("a9alpha").setString(c.indexkey);
        t.field("a9seq").setInteger(c.seqno);
        t.field("a9number").setString(c.m1number);
        t.field("a9name").setString(c.fullnametext);
        t.field("a9first").setString(c.m1payeefirst);
        t.field("a9amt1").setFloat(c.m1net);
        t.field("a9amt2").setFloat(c.bankamt);
        t.field("a9acnt").setString(acnt);
        t.field("a9field1").setString(c.m1payeeid);
        t.field("a9field2").setString(field2);
        t.field("a9cell").setString(linked ? c.jointcell : c.cellno);
        t.post();
    } catch (const DbError&) {
        // A refused post can leave the insert pending; it is cancelled before the table is closed
        // and reopened below.
        if (t.state() == TableState::Insert)
            t.cancel();
        dialogs().message(kDuplicateIndex + c.m1number + QStringLiteral(" seq ") + QString::number(c.seqno)
                          + QStringLiteral(" alphaman ") + c.indexkey);
        ok = false;
    }
    t.close();
    t.open();
    return ok;
}

void a75writeid()
{
    Context& c = ctx();
    // Measured before the padding, since afterwards an empty ID number would also be 12 long. A
    // nine-character number is stored with three trailing blanks, and the lookup below uses the
    // same padded form.
    const int length = int(c.m1idno.size());
    if (length < 12)
        c.m1idno = c.m1idno.leftJustified(12, QLatin1Char(' '));
    if (length == 0 || length > 12)
        return;
    Table& t = dm().qvidmastertbl.ensureOpen();
    if (t.locate(QStringLiteral("i1comp;i1idno"), {c.c2comp, c.m1idno}, Locate::CaseInsensitive)) {
        // This function only ever sets idindexok to N, on a duplicate or a failed write, so a
        // caller that tests it must set it beforehand.
        c.idindexok = N;
        dialogs().message(kDuplicateIdNumber + c.m1idno + QStringLiteral(" for Employee ") + c.m1number);
        return;
    }
    try {
        t.insert();
        t.field("i1number").setString(c.m1number);
        t.field("i1comp").setString(c.c2comp);
        t.field("i1name").setString(c.m1name);
        t.field("i1first").setString(c.m1first);
        t.field("i1idno").setString(c.m1idno);
        t.field("i1ppt").setString(c.m1ppt);
        t.field("i1cost").setString(c.pmcost);
        t.field("i1grade").setString(c.pmgrade);
        t.field("i1exemp").setString(c.m1exemp);
        t.field("i1absent").setString(c.m1absent);
        t.field("i1current").setString(c.m1current);
        t.post();
    } catch (const DbError&) {
        if (t.state() == TableState::Insert)
            t.cancel();
        c.idindexok = N;
    }
    t.close();
    t.open();
}

void a91readid()
{
    // QVIDMASTER must already stand on the wanted row, as nothing is located here.
    ctx().m1number = dm().qvidmastertbl.field("i1number").asString();
    a80readmaster();
}

void a93findid()
{
    const Context& c = ctx();
    dm().qvidmastertbl.ensureOpen().locate(QStringLiteral("i1comp;i1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
}

void f550postidno()
{
    Context& c = ctx();
    e27filterallmaster();
    c.reccount = 0;
    // Stays N until the walk has ended without a failure; only Y lets q1flag21 be set below.
    c.kindletter = N;
    RunTransaction run;
    dm().qvpmastertbl.ensureOpen();
    Table& m = dm().qvmastertbl.ensureOpen();
    Progress& gauge = progress();
    gauge.start(m.recordCount());
    bool ok = true;
    // A company with no employees counts as done, so its flag is set as well.
    if (m.isEmpty()) {
        c.kindletter = Y;
    } else {
        for (m.first(); !m.eof(); m.next()) {
            if (m.field("m1comp").asString() != c.c2comp)
                continue;
            ++c.reccount;
            // The walk overwrites the current employee in the context; afterwards these fields
            // hold the last row read.
            c.m1number = m.field("m1number").asString();
            c.m1ppt = m.field("m1ppt").asString();
            c.m1name = m.field("m1name").asString();
            c.m1idno = m.field("m1idno").asString();
            c.m1first = m.field("m1first").asString();
            c.m1midname = m.field("m1midname").asString();
            gauge.setCaption(c.m1number + QLatin1Char(' ') + c.m1name);
            gauge.setCount(c.reccount);
            int count = 0;
            if (!countRows(QStringLiteral("qvpmaster"), QStringLiteral("p5number"), QStringLiteral("p5comp"), c.m1number, count)) {
                ok = false;
                break;
            }
            // Employees without pay-master rows are passed over without running an update.
            if (count > 0
                && !runCopyStatement(QStringLiteral("qvpmaster"), QStringLiteral("p5longid"), c.m1idno,
                                     QStringLiteral("p5number"), QStringLiteral("p5comp"), c.m1number)) {
                ok = false;
                break;
            }
        }
        if (ok)
            c.kindletter = Y;
    }
    gauge.finish();
    c.q1seq = QStringLiteral("0");
    c.foundflag = N;
    if (!ok)
        return;   // the run is rolled back as it ends; q1flag21 stays as it was
    if (c.kindletter == Y) {
        Table& q = dm().qvquesttbl.ensureOpen();
        // With no control row of sequence "0" the flag is left alone, but the copied ID numbers
        // are still committed.
        if (q.locate(QStringLiteral("q1comp;q1seq"), {c.c2comp, c.q1seq})) {
            q.edit();
            q.field("q1flag21").setString(Y);
            q.post();
            c.q1flag21 = Y;
        }
        q.close();
        q.open();
    }
    run.commit();
}

void f540copyacnt()
{
    Context& c = ctx();
    c.reccount = 0;
    RunTransaction run;
    // No filter is set here, so the walk covers the rows the table's present filter lets through.
    Table& pm = dm().qvpmastertbl.ensureOpen();
    Progress& gauge = progress();
    gauge.start(pm.recordCount());
    for (pm.first(); !pm.eof(); pm.next()) {
        if (pm.field("p5comp").asString() != c.c2comp)
            continue;
        ++c.reccount;
        const QString method = pm.field("p5pmethod").asString();
        const QString number = pm.field("p5number").asString();
        gauge.setCaption(number + QLatin1Char(' ') + pm.field("p5name").asString());
        gauge.setCount(c.reccount);
        int count = 0;
        if (!countRows(QStringLiteral("qvmaster"), QStringLiteral("m1number"), QStringLiteral("m1comp"), number, count)) {
            gauge.finish();
            return;
        }
        // An employee with several pay-master rows is updated once for each, so the method of the
        // last row read stands.
        if (count > 0
            && !runCopyStatement(QStringLiteral("qvmaster"), QStringLiteral("m1pmethod"), method, QStringLiteral("m1number"),
                                 QStringLiteral("m1comp"), number)) {
            gauge.finish();
            return;   // rolled back as the run ends
        }
    }
    gauge.finish();
    run.commit();
}

void a370AddDashToIDNumbers(const QString& FileName)
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(in.readAll());
    in.close();
    // One CRLF anywhere makes the whole file be written back with CRLF.
    const bool crlf = text.contains(QStringLiteral("\r\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing line break leaves an empty last element after the split; it is removed here and
    // the break is put back before writing.
    const bool finalBreak = !lines.isEmpty() && lines.last().isEmpty();
    if (finalBreak)
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Index 2 is the third line, so the first two stay as they are. "1234567" becomes "12-34567";
    // since lines holding a dash are skipped, a second run changes nothing.
    for (int i = 2; i < lines.size(); ++i)
        if (lines[i].size() > 2 && !lines[i].contains(QLatin1Char('-')))
            lines[i].insert(2, QLatin1Char('-'));
    const QString sep = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out = lines.join(sep);
    if (finalBreak)
        out += sep;
    QFile file(FileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(out.toUtf8());
}

} // namespace qv
