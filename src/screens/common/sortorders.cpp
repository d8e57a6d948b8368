/*
 * Works out the sort orders a list offers, shows them in the screen's sort box and sets the
 * matching index on the table behind the list. The plain functions in the first half turn settings
 * into captions, index field names and one-letter codes without touching shared state. The second
 * half copies their results into the shared Context, and the box handlers work from there. A start
 * function therefore has to run before the change and double-click handlers, which reuse the
 * captions, indexes and choice number it left. The table is found by the name in sorttablename, so
 * that name must be set before an index is applied.
 */
#include "screens/common/sortorders.h"

#include "codes/paypoints.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/currentemployee.h"
#include "employees/employeenames.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/subrecords.h"

namespace qv {

namespace {

using flagtext::kY;

bool isEmployeeKind(const QString& k)
{
    return k == QLatin1String("V") || k == QLatin1String("F") || k == QLatin1String("I");
}

// Shared by sortOrdersFor and orderLetterOf, so the "ID Number" caption and its letter "I" appear
// under the same condition.
bool idOrderOffered(const SortSettings& s) { return s.listtype == QLatin1String("I") && s.q1flag21 == kY; }

// The order table of one table: prefix "P5" or "M1", the first-name column and the account and
// ID-number indexes.
struct Columns {
    QString comp, ppt, number, name, first, nick, account, id;
};
// The two tables differ in more than the prefix (P5FIRSTNAME but M1FIRST, P5LONGID but M1IDNO), so
// names can't be built by swapping it. The statics live as long as the program, which keeps the
// returned reference valid.
const Columns& columnsOf(SortTable table)
{
    static const Columns p5{QStringLiteral("P5COMP"),      QStringLiteral("P5PPT"),
                            QStringLiteral("P5NUMBER"),    QStringLiteral("P5NAME"),
                            QStringLiteral("P5FIRSTNAME"), QStringLiteral("P5NICKNAME"),
                            QStringLiteral("P5COMP;P5BANK;P5BRANCH;P5ACNT"), QStringLiteral("P5COMP;P5LONGID")};
    static const Columns m1{QStringLiteral("M1COMP"),   QStringLiteral("M1PPT"),
                            QStringLiteral("M1NUMBER"), QStringLiteral("M1NAME"),
                            QStringLiteral("M1FIRST"),  QStringLiteral("M1NICKNAME"),
                            QStringLiteral("M1COMP;M1BANK;M1BRANCH;M1ACNT"), QStringLiteral("M1COMP;M1IDNO")};
    return table == SortTable::PayMaster ? p5 : m1;
}

} // namespace

// Element 0 of both arrays is never offered; orders count from 1. Example: kind "F" over the
// pay-master table with onepayppt "N" gets six name and number orders, then "Account" as element
// 7, with choicecount and listcount both 7. With onepayppt "Y" only three remain and "Account" is
// element 4.
SortOrders sortOrdersFor(SortTable table, const SortSettings& s)
{
    SortOrders o;
    const QString& kind = s.listtype;
    const bool nick = s.p7flag74 == kY;
    const bool printOrder = table == SortTable::Master && kind == QLatin1String("P");
    if (printOrder) {
        // The print order of a report over QVMASTER walks the pay-master rows by pay point.
        const QString def = QStringLiteral("P5COMP;P5PPT;P5NUMBER");
        // These are P5 field names although the table asked for is Master, so the index only suits
        // a table of pay-master rows.
        o.indexes.fill(def);
        o.captions[1] = QStringLiteral("Number by Ppt");
        o.captions[2] = QStringLiteral("Surname by Ppt");
        o.captions[3] = QStringLiteral("First Name by Ppt");
        o.indexes[2] = QStringLiteral("P5COMP;P5PPT;P5NAME");
        o.indexes[3] = QStringLiteral("P5COMP;P5PPT;P5FIRSTNAME");
    } else {
        const Columns& c = columnsOf(table);
        const QString cp = c.comp + QLatin1Char(';') + c.ppt + QLatin1Char(';');
        // Every element starts with a usable index, so one that is not set below still sorts by
        // pay point and number.
        o.indexes.fill(cp + c.number);
        // Without the suffix, captions 1 and 2 read the same as 4 and 5. The condition is the one
        // that keeps six orders below, so equal captions are never offered together.
        const QString suffix = s.onepayppt != kY && kind != QLatin1String("Q") ? QStringLiteral(" by Ppt") : QString();
        o.captions[1] = QStringLiteral("Number") + suffix;
        o.captions[2] = QStringLiteral("Surname") + suffix;
        o.captions[3] = (nick ? QStringLiteral("Nickname") : QStringLiteral("First Name")) + suffix;
        o.captions[4] = QStringLiteral("Number");
        o.captions[5] = QStringLiteral("Surname");
        o.captions[6] = nick ? QStringLiteral("Nick Name") : QStringLiteral("First Name");
        o.indexes[1] = cp + c.number;
        o.indexes[2] = cp + c.name + QLatin1Char(';') + c.first;
        o.indexes[3] = nick ? cp + c.nick : cp + c.first + QLatin1Char(';') + c.name;
        // Elements 4 to 6 leave out the pay point and so sort across the whole company.
        o.indexes[4] = c.comp + QLatin1Char(';') + c.number;
        o.indexes[5] = c.comp + QLatin1Char(';') + c.name + QLatin1Char(';') + c.first;
        o.indexes[6] = nick ? c.comp + QLatin1Char(';') + c.nick : c.comp + QLatin1Char(';') + c.first + QLatin1Char(';') + c.name;
    }
    o.choicecount = 3;
    // Where only three orders are offered, just the captions of 4 to 6 are cleared. Their index
    // names must stay, because kind "Q" shows captions 1 to 3 but sorts by elements 4 to 6 (see
    // indexElementOf).
    if (s.onepayppt != kY && kind != QLatin1String("Q") && !printOrder)
        o.choicecount = 6;
    else
        for (int k = 4; k <= 6; ++k) o.captions[k].clear();
    const Columns& c = columnsOf(table);
    // The extra order goes straight after the last one offered, at 4 or 7. A list has one kind, so
    // it gets the account order or the ID-number order, not both.
    if (kind == QLatin1String("F")) {
        ++o.choicecount;
        o.captions[o.choicecount] = QStringLiteral("Account");
        o.indexes[o.choicecount] = c.account;
    } else if (idOrderOffered(s)) {
        ++o.choicecount;
        o.captions[o.choicecount] = QStringLiteral("ID Number");
        o.indexes[o.choicecount] = c.id;
    }
    // Employee kinds step through everything offered, the extra order included; other kinds stay
    // at 3 even where choicecount is 6.
    o.listcount = isEmployeeKind(kind) ? o.choicecount : 3;
    return o;
}

SortOrders workListOrders()
{
    SortOrders o;
    o.indexes.fill(QStringLiteral("T6COMP;T6PPT;T6NUMBER"));
    o.captions[1] = QStringLiteral("Name");
    o.captions[2] = QStringLiteral("Surname");
    o.captions[3] = QStringLiteral("Firstname");
    o.indexes[2] = QStringLiteral("T6COMP;T6PPT;T6NAME;T6FIRSTNAME");
    o.indexes[3] = QStringLiteral("T6COMP;T6PPT;T6FIRSTNAME;T6NAME");
    o.choicecount = 3;
    o.listcount = 3;
    return o;
}

// The place in "NSFABC" plus one is the element: "S" gives 2, "B" gives 5. A letter that isn't
// found gives 0 and fails the range test, and "B" on a list of three orders is above choicecount,
// so both end at order 1. An empty letter does too; the size test keeps at(0) off an empty string.
int orderNumberOf(const QString& letter, const SortOrders& orders, const QString& listtype)
{
    static const QString letters = QStringLiteral("NSFABC");
    if (letter.size() == 1) {
        const int k = letters.indexOf(letter.at(0)) + 1;
        if (k >= 1 && k <= orders.choicecount) return k;
    }
    // The last caption is checked as well as the kind, because the extra order may be missing: a
    // saved "I" on a kind "I" list with q1flag21 off finds "First Name" or "Nickname" there, and
    // the result is 1.
    const bool accountAtEnd = listtype == QLatin1String("F") && orders.captions[orders.choicecount] == QLatin1String("Account");
    const bool idAtEnd = listtype == QLatin1String("I") && orders.captions[orders.choicecount] == QLatin1String("ID Number");
    if ((letter == QLatin1String("D") && accountAtEnd) || (letter == QLatin1String("I") && idAtEnd))
        return orders.choicecount;
    return 1;
}

// Choice 2 of kind "Q" gives element 5, which is surname order without the pay point.
int indexElementOf(const QString& listtype, int choiceno)
{
    return listtype == QLatin1String("Q") ? choiceno + 3 : choiceno;
}

QString orderLetterOf(const QString& boxtext, const SortOrders& orders, const SortSettings& s)
{
    // The last caption is tested before the letter table because its position can mislead: with
    // three ordinary orders "Account" is element 4, which the table would turn into "A" instead of
    // "D".
    const int last = orders.choicecount;
    if (last >= 1 && boxtext == orders.captions[last]) {
        if (s.listtype == QLatin1String("F")) return QStringLiteral("D");
        // The ID-number letter only where the box offers that order (its last caption is then
        // "ID Number"); otherwise the last caption keeps its own letter.
        if (idOrderOffered(s)) return QStringLiteral("I");
    }
    static const QString letters = QStringLiteral("NSFABC");
    // Cleared captions are skipped, so an empty box text gives "N" and not the letter of an unused
    // element.
    for (int k = 1; k <= 6; ++k)
        if (!orders.captions[k].isEmpty() && boxtext == orders.captions[k]) return QString(letters.at(k - 1));
    return QStringLiteral("N");
}

bool savedInEmployeeSetting(const QString& listtype) { return isEmployeeKind(listtype); }

// The number and surname orders, with or without pay point, show the surname. "F", "C" and any
// unknown or empty letter fall through to the first name, or to the nickname when p7flag74 is "Y".
QString payMasterListField(const QString& p7flag103, const QString& p7flag74)
{
    if (p7flag103 == QLatin1String("I")) return QStringLiteral("p5longid");
    if (p7flag103 == QLatin1String("D")) return QStringLiteral("p5acnt");
    if (p7flag103 == QLatin1String("N") || p7flag103 == QLatin1String("S") || p7flag103 == QLatin1String("A") ||
        p7flag103 == QLatin1String("B"))
        return QStringLiteral("p5name");
    return p7flag74 == kY ? QStringLiteral("p5nickname") : QStringLiteral("p5firstname");
}

// Full names override the saved letter; otherwise the choice follows payMasterListField with the
// M1 fields.
QString masterListField(const QString& q1flag101, const QString& p7flag103, const QString& p7flag74)
{
    if (q1flag101 == kY) return QStringLiteral("M1FULLNAME");
    if (p7flag103 == QLatin1String("I")) return QStringLiteral("m1idno");
    if (p7flag103 == QLatin1String("D")) return QStringLiteral("m1acnt");
    if (p7flag103 == QLatin1String("N") || p7flag103 == QLatin1String("S") || p7flag103 == QLatin1String("A") ||
        p7flag103 == QLatin1String("B"))
        return QStringLiteral("m1name");
    return p7flag74 == kY ? QStringLiteral("m1nickname") : QStringLiteral("m1first");
}

// ---- the sort box of a screen ----

namespace {

SortSettings settingsNow()
{
    // Filled by position, so the order here must follow the members of SortSettings; a swap of two
    // strings would still compile.
    const Context& c = ctx();
    return {c.listtype, c.onepayppt, c.p7flag74, c.q1flag21};
}

SortOrders ordersNow()
{
    const Context& c = ctx();
    SortOrders o;
    o.captions = c.choicelist;
    o.indexes = c.indexlist;
    o.choicecount = c.choicecount;
    o.listcount = c.listcount;
    return o;
}

void useOrders(const SortOrders& o)
{
    Context& c = ctx();
    c.choicelist = o.captions;
    c.indexlist = o.indexes;
    c.choicecount = o.choicecount;
    c.listcount = o.listcount;
}

// Returns a reference into the Context, so callers can both read and store the letter. Which flag
// it refers to depends on listtype at the moment of the call, so the kind must be set first.
QString& savedLetter()
{
    Context& c = ctx();
    return savedInEmployeeSetting(c.listtype) ? c.p7flag103 : c.q1flag16;
}

// Index field names of the sort table := the element of the chosen order.
void applyIndex()
{
    Context& c = ctx();
    Table* t = sortTable();
    // choicelist and indexlist have elements 0 to 100, hence the upper limit; the test is on the
    // shifted number, since kind "Q" adds 3. With no table named nothing is set.
    const int k = indexElementOf(c.listtype, c.choiceno);
    if (t && k >= 1 && k <= 100) t->setIndexFieldNames(c.indexlist[k]);
}

void fillBox(ListBox& box)
{
    const Context& c = ctx();
    box.clearItems();
    for (int k = 1; k <= c.choicecount; ++k) box.addItem(c.choicelist[k]);
}

void showChoice(ListBox& box)
{
    const Context& c = ctx();
    box.setText(c.choicelist[c.choiceno]);
}

// The box may be null: n223startmsort has no look-up box to pass.
void selectCurrent(LookupBox* look)
{
    if (look) look->selectKey(ctx().m1number);
}

void n192listfield(LookupBox* look)
{
    if (look) look->setListField(payMasterListField(ctx().p7flag103, ctx().p7flag74));
}

void n231mlistfield(LookupBox* look)
{
    const Context& c = ctx();
    if (look) look->setListField(masterListField(c.q1flag101, c.p7flag103, c.p7flag74));
}

// n199sortlook: the pay-master orders, the saved order, the table and its index.
void n199sortlook(ListBox& box)
{
    // The order of steps matters. useOrders fills the Context that fillBox and ordersNow read, the
    // choice number has to be known before its caption is shown, and the table must be named
    // before applyIndex looks it up.
    Context& c = ctx();
    d330pptflag();
    useOrders(sortOrdersFor(SortTable::PayMaster, settingsNow()));
    fillBox(box);
    c.sortcode = savedLetter();
    c.choiceno = orderNumberOf(c.sortcode, ordersNow(), c.listtype);
    const bool wholeTable = c.listtype == QLatin1String("Q") || isEmployeeKind(c.listtype);
    c.sorttablename = wholeTable ? QStringLiteral("qvpmastertbl") : QStringLiteral("qvpmasterptbl");
    showChoice(box);
    applyIndex();
}

// n226starttable: the same over the table the start routine named.
void n226starttable(ListBox& box, LookupBox* look)
{
    // Leaves sorttablename as it is, so the caller has to set it before the call.
    Context& c = ctx();
    d330pptflag();
    useOrders(sortOrdersFor(SortTable::Master, settingsNow()));
    fillBox(box);
    c.sortcode = savedLetter();
    c.choiceno = orderNumberOf(c.sortcode, ordersNow(), c.listtype);
    showChoice(box);
    applyIndex();
    if (isEmployeeKind(c.listtype)) n231mlistfield(look);
}

// n197sortoptions: apply the chosen order on a pay-master list and store its letter.
void n197sortoptions(ListBox& box)
{
    // Kind "T" replaces the pay-master captions and indexes loaded by n199sortlook with those of
    // the T6 work list, so the caption shown and the index applied below belong to qvtmastertbl.
    Context& c = ctx();
    if (c.listtype == QLatin1String("T")) {
        c.sorttablename = QStringLiteral("qvtmastertbl");
        const SortOrders t = workListOrders();
        c.choicelist = t.captions;
        c.indexlist = t.indexes;
    } else if (c.listtype == QLatin1String("Q") || isEmployeeKind(c.listtype)) {
        c.sorttablename = QStringLiteral("qvpmastertbl");
    } else {
        c.sorttablename = QStringLiteral("qvpmasterptbl");
    }
    // The caption must be in the box first, because n210sortvalue derives the letter from the box
    // text.
    showChoice(box);
    applyIndex();
    n210sortvalue(box.text());
}

// n197sortoptions stores the new letter before n192listfield reads it from p7flag103; the other
// way round the look-up box would show the field of the previous order.
void payMasterChoice(ListBox& box, LookupBox* look)
{
    n197sortoptions(box);
    if (isEmployeeKind(ctx().listtype)) {
        selectCurrent(look);
        n192listfield(look);
    }
}

// Stores no letter itself, unlike payMasterChoice, so the list field still follows whatever
// p7flag103 holds.
void masterChoice(ListBox& box, LookupBox* look)
{
    showChoice(box);
    applyIndex();
    if (isEmployeeKind(ctx().listtype)) {
        selectCurrent(look);
        n231mlistfield(look);
    }
}

} // namespace

Table* sortTable()
{
    const QString& name = ctx().sorttablename;
    return name.isEmpty() ? nullptr : dm().component(name);
}

// Keeps sortcode and the saved flag equal. Example: "Account" on a kind "F" list puts "D" into
// p7flag103, while "Surname" on a kind "Q" list puts "S" into q1flag16.
void n210sortvalue(const QString& boxtext)
{
    Context& c = ctx();
    c.sortcode = orderLetterOf(boxtext, ordersNow(), settingsNow());
    savedLetter() = c.sortcode;
}

void n199startsort(ListBox& pcmb, LabelField*, LookupBox* plook)
{
    n199sortlook(pcmb);
    if (isEmployeeKind(ctx().listtype)) n192listfield(plook);
}

// Kind "I" gets its orders here too, but the field shown in its look-up box is left alone.
void n218acntsort(ListBox& pcmb, LabelField*, LookupBox* plook)
{
    n199sortlook(pcmb);
    const QString& k = ctx().listtype;
    if (k == QLatin1String("V") || k == QLatin1String("F")) n192listfield(plook);
}

void n194restartsort(ListBox& pcmb, LabelField* plbl, LookupBox* plook)
{
    j44recall();
    n199startsort(pcmb, plbl, plook);
}

// Sets the kind before n199sortlook, so the letter comes from q1flag16 and the table is
// qvpmastertbl.
void n196setprsort(ListBox& pcmb, LabelField*, LookupBox*)
{
    Context& c = ctx();
    c.listtype = QStringLiteral("Q");
    n199sortlook(pcmb);
    // Overrides the index just applied, so the rows start in pay point and number order whatever
    // the box shows. With "S" saved, P5COMP;P5NAME;P5FIRSTNAME is replaced by
    // P5COMP;P5PPT;P5NUMBER.
    if (Table* t = sortTable()) t->setIndexFieldNames(c.indexlist[1]);
}

void n225startmsort(ListBox& pcmb, LabelField*, LookupBox* plook)
{
    ctx().sorttablename = QStringLiteral("qvmastertbl");
    n226starttable(pcmb, plook);
}

// Asks for the Master orders but works on pay-master rows. The index names match those rows only
// for kind "P", whose orders use P5 fields; other kinds would get M1 names.
void n223startmsort(ListBox& pcmb, LabelField*)
{
    ctx().sorttablename = QStringLiteral("qvpmasterptbl");
    n226starttable(pcmb, nullptr);
}

// Goes to the table directly and leaves the box, the choice and the saved letter unchanged.
void n198resetsort() { dm().qvmastertbl.setIndexFieldNames(QStringLiteral("M1COMP;M1NUMBER")); }

void n193chgsort(ListBox& pcmb, LookupBox* plook)
{
    f180chgitem(pcmb);
    payMasterChoice(pcmb, plook);
}

void n195dblsort(ListBox& pcmb, LookupBox* plook)
{
    f182dblitem(pcmb);
    payMasterChoice(pcmb, plook);
}

void n232chgorder(ListBox& pcmb, LookupBox* plook)
{
    f180chgitem(pcmb);
    masterChoice(pcmb, plook);
}

void n233dblorder(ListBox& pcmb, LookupBox* plook)
{
    f182dblitem(pcmb);
    masterChoice(pcmb, plook);
}

// For screens without a look-up box: after the item handler only the caption and the index are
// applied.
void n235chgorder(ListBox& pcmb)
{
    f180chgitem(pcmb);
    showChoice(pcmb);
    applyIndex();
}

void n236dblorder(ListBox& pcmb)
{
    f182dblitem(pcmb);
    showChoice(pcmb);
    applyIndex();
}

// The look-up box is set up before the full name is dealt with, so every early return below leaves
// it on the current employee with the right list field.
void n238showname(LookupBox& plook)
{
    Context& c = ctx();
    plook.selectKey(c.m1number);
    n231mlistfield(&plook);
    if (c.q1flag101 != kY) return;
    a182fullname();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (!m.locate(QStringLiteral("M1COMP;M1NUMBER"), {c.c2comp, c.m1number})) return;
    // A failed edit or post is cancelled, so the row does not stay in edit state, and the message
    // is shown. The return then skips the close and reopen, which follow only a successful post.
    try {
        m.edit();
        m.field("m1fullname").setString(c.fullnametext);
        m.post();
    } catch (const std::exception& e) {
        m.cancel();
        dialogs().message(QString::fromUtf8(e.what()));
        return;
    }
    m.close();
    m.open();
    e49justrdmaster();
}

} // namespace qv
