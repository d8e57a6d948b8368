/*
 * Keeps bank transfer layouts as numbered rows of QVREPORT and converts between those rows and
 * TransferLayout. Reading uses the report code's shared state: the list mode is set, a helper
 * finds the row and the current report definition is filled, from which layoutOf copies the
 * fields. Writing is plain SQL that tries an update first and inserts when no row was hit. A read
 * by number or a post therefore also changes the export number in the context, which a caller
 * working on another report has to allow for. The standard layouts come from a fixed table and
 * reach the database through the same posting method.
 */
#include "payments/transferlayouts.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "reports/user/reportdefs.h"

#include <QSqlQuery>

namespace qv {

namespace {

struct StdLayout {
    int number;
    const char* name;
    const char* letter;
    // Field kinds by position, each an index into transferFieldNames(). Positions after the end of
    // the list stay 0, "Blank".
    std::vector<int> kinds;
};

const std::vector<StdLayout>& stdLayouts()
{
    // TxtaCash's {1, 3, 11} reads as Account, Amount in Cents, Full Name. Both this table and the
    // stored rows hold only the index, so reordering transferFieldNames() would change the meaning
    // of each.
    static const std::vector<StdLayout> layouts{
        {1001, "Agribank Standard", "F", {1, 3}},
        {1002, "Agribank Gold", "G", {17, 1, 4, 8, 16, 24}},
        {1003, "CBZ", "B", {14, 8, 16, 2, 11, 4, 23, 7, 6}},
        {1004, "CABS", "C", {19, 11, 16, 1, 23, 4, 15, 26, 28}},
        {1005, "Ecocash", "E", {1, 1, 4, 14, 22, 20, 26, 21, 10, 17, 9, 13}},
        {1006, "MyCash", "M", {1, 9, 11, 4}},
        {1007, "Nedbank", "N", {14, 6, 8, 16, 1, 11, 4, 23, 26, 7}},
        {1008, "Stanbic", "S", {27, 15, 8, 17, 1, 4, 23, 26, 5, 7, 6, 18}},
        {1009, "TxtaCash", "T", {1, 3, 11}},
        {1010, "NMB", "X", {14, 16, 1, 11, 4, 23, 26, 7, 8}},
        {1011, "ZB Bank", "Z", {11, 12, 16, 1, 4, 26}},
        {1012, "BancABC", "Y", {14, 8, 7, 11, 16, 1, 4, 23, 26}},
    };
    return layouts;
}

// The prefix "R2CODE" gives "R2CODE1, R2CODE2, ..., R2CODE15", the same order in which
// h130postlayout binds its values.
QString columnList(const char* prefix)
{
    QStringList c;
    for (int i = 1; i <= kLayoutPositions; ++i) c << QString::fromLatin1(prefix) + QString::number(i);
    return c.join(QStringLiteral(", "));
}

// A layout as the definition loader reads it: the kinds are the field types, the widths the codes.
TransferLayout layoutOf(const UserReportDef& d)
{
    TransferLayout l;
    l.number = d.exportno;
    l.name = d.repname.trimmed();
    l.letter = d.reptype.trimmed();
    l.rdnames = d.includenames.trimmed();
    // Definition columns count from 1 and layout positions from 0, so kinds[0] comes from
    // column[1] and kinds[14] from column[15].
    for (int i = 0; i < kLayoutPositions; ++i) {
        l.kinds[i] = d.column[std::size_t(i + 1)].fieldtype;
        l.widths[i] = d.column[std::size_t(i + 1)].code;
    }
    return l;
}

} // namespace

const QStringList& transferFieldNames()
{
    // The position in this list is the kind number stored in the database, 0 to 29. A new name
    // belongs at the end, with kHighestFieldKind raised to match; otherwise h130postlayout stores
    // width 0 for the new kind.
    static const QStringList names{
        QStringLiteral("Blank"),           QStringLiteral("Account"),        QStringLiteral("Quote Account"),
        QStringLiteral("Amount in Cents"), QStringLiteral("Amount in Dollars"), QStringLiteral("BIC Code"),
        QStringLiteral("Company Account"), QStringLiteral("Company Name"),   QStringLiteral("Employee Bank Name"),
        QStringLiteral("Employee Number"), QStringLiteral("First Name"),     QStringLiteral("Full Name"),
        QStringLiteral("ID Number"),       QStringLiteral("Pay Point"),      QStringLiteral("Pay Date"),
        QStringLiteral("Reverse Pay Date"), QStringLiteral("Sortcode"),      QStringLiteral("Surname"),
        QStringLiteral("Ref 0"),           QStringLiteral("Ref 4"),          QStringLiteral("Ref 12"),
        QStringLiteral("Ref 101"),         QStringLiteral("Ref SI"),         QStringLiteral("Ref ZWL"),
        QStringLiteral("Ref Net Salary"),  QStringLiteral("Ref Salary Payment"), QStringLiteral("Ref Salary plus Month"),
        QStringLiteral("Ref Salary"),      QStringLiteral("ACZE/OTIR"),      QStringLiteral("Quote Company Acnt")};
    return names;
}

const std::vector<LayoutBank>& layoutBanks()
{
    static const std::vector<LayoutBank> banks{
        {QStringLiteral("AgriBank"), QStringLiteral("F")}, {QStringLiteral("AgriBank Gold"), QStringLiteral("G")},
        {QStringLiteral("CBZ"), QStringLiteral("B")},      {QStringLiteral("CABS"), QStringLiteral("C")},
        {QStringLiteral("EcoCash"), QStringLiteral("E")},  {QStringLiteral("MyCash"), QStringLiteral("M")},
        {QStringLiteral("Nedbank"), QStringLiteral("N")},  {QStringLiteral("NMB"), QStringLiteral("X")},
        {QStringLiteral("Stanbic"), QStringLiteral("S")},  {QStringLiteral("TxtaCash"), QStringLiteral("T")},
        {QStringLiteral("ZB Bank"), QStringLiteral("Z")},  {QStringLiteral("Other"), QStringLiteral("O")}};
    return banks;
}

QString layoutBankLetter(const QString& name)
{
    // The comparison is exact, case included: "CBZ" gives "B", while "cbz" gives an empty string.
    for (const LayoutBank& b : layoutBanks())
        if (b.name == name) return b.letter;
    return QString();
}

QString layoutBankName(const QString& letter)
{
    for (const LayoutBank& b : layoutBanks())
        if (b.letter == letter) return b.name;
    return QString();
}

std::optional<TransferLayout> standardTransferLayout(int number)
{
    for (const StdLayout& s : stdLayouts()) {
        if (s.number != number) continue;
        TransferLayout l;
        l.number = s.number;
        l.name = QString::fromLatin1(s.name);
        l.letter = QString::fromLatin1(s.letter);
        // The arrays of a new layout start as zeros, so 1001 ends up with kinds 1, 3 and thirteen
        // zeros. No widths are set here, and posting a standard layout stores width 0 in all
        // fifteen positions.
        for (std::size_t i = 0; i < s.kinds.size() && i < std::size_t(kLayoutPositions); ++i) l.kinds[i] = s.kinds[i];
        return l;
    }
    return std::nullopt;
}

void h117transfernames()
{
    // The lists are fixed data of the program; this only makes sure they are built.
    (void)transferFieldNames();
    (void)layoutBanks();
}

void h130postlayout(const TransferLayout& layout)
{
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    // Name, letter, fifteen kinds and fifteen widths, 32 values in all. The SET list below and the
    // insert's column list follow this same order, so a column added to one has to be added to the
    // others at the same place.
    QVariantList values{layout.name.left(30), layout.letter.left(1)};
    for (int i = 0; i < kLayoutPositions; ++i) values << layout.kinds[i];
    for (int i = 0; i < kLayoutPositions; ++i) values << (layout.kinds[i] > kHighestFieldKind ? 0 : layout.widths[i]);
    QStringList sets{QStringLiteral("R2NAME = ?"), QStringLiteral("R2MY = ?")};
    for (int i = 1; i <= kLayoutPositions; ++i) sets << QStringLiteral("R2FTYPE%1 = ?").arg(i);
    for (int i = 1; i <= kLayoutPositions; ++i) sets << QStringLiteral("R2CODE%1 = ?").arg(i);
    QVariantList updateValues = values;
    updateValues << comp << layout.number;
    QSqlQuery u = db.exec(QStringLiteral("update QVREPORT set ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" where R2COMP = ? and R2REPNO = ?"),
                          updateValues);
    // No row hit means that the company does not have this number yet. The insert puts company,
    // number and R2RDNAMES in front of the 32 values, which makes the 35 placeholders: five
    // written out and 2 * 15 repeated.
    if (u.numRowsAffected() == 0) {
        QVariantList insertValues{comp, layout.number, layout.rdnames.left(1)};
        insertValues << values;
        db.exec(QStringLiteral("insert into QVREPORT (R2COMP, R2REPNO, R2RDNAMES, R2NAME, R2MY, ") + columnList("R2FTYPE") +
                    QStringLiteral(", ") + columnList("R2CODE") + QStringLiteral(") values (?, ?, ?, ?, ?") +
                    QStringLiteral(", ?").repeated(2 * kLayoutPositions) + QStringLiteral(")"),
                insertValues);
    }
    // The layout posted is the one in hand.
    ctx().exportno = layout.number;
    // Works from the export number in the context, so that assignment has to stay ahead of this
    // call.
    h04locatereport();
}

bool h121stdlayouts(int number)
{
    const std::optional<TransferLayout> l = standardTransferLayout(number);
    if (!l) return false;
    h130postlayout(*l);
    return true;
}

void h120tfrlayouts()
{
    // Posted without looking first, so the company's own changes to the name, letter, kinds and
    // widths of 1001 are overwritten on each call, while an existing 1002 to 1012 is left alone.
    // Whether a number is read or posted, it becomes the export number, so the context ends on
    // 1012.
    h121stdlayouts(kFirstStandardLayout);
    for (int n = kFirstStandardLayout + 1; n <= kLastStandardLayout; ++n)
        if (!readTransferLayout(n)) h121stdlayouts(n);
}

std::optional<TransferLayout> readTransferLayout(int number)
{
    // The list mode is set before the filter is applied, and the number before the row is located.
    // Neither is put back, and the number stays changed even when no layout is found.
    reportdefvars().replistmode = QStringLiteral("T");
    h09filterreports();
    ctx().exportno = number;
    h04locatereport();
    if (ctx().foundflag != QLatin1String("Y")) return std::nullopt;
    return layoutOf(userreportdef());
}

std::vector<TransferLayout> companyTransferLayouts()
{
    std::vector<TransferLayout> out;
    reportdefvars().replistmode = QStringLiteral("T");
    h03firstreport();
    if (ctx().anyrows != QLatin1String("Y")) return out;
    Table& t = dm().qvreporttbl;
    for (; !t.eof(); t.next()) {
        // Loads the table's current row into the shared definition, which layoutOf then copies.
        // Without it each entry would repeat the same definition. The loop leaves the shared table
        // at its end.
        h04repnames();
        out.push_back(layoutOf(userreportdef()));
    }
    return out;
}

// The number is used as given, with no check that it is above 1000, so the caller must pass a
// layout's number and not that of another report in the same table.
bool deleteTransferLayout(int number)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("delete from QVREPORT where R2COMP = ? and R2REPNO = ?"),
                                     {ctx().c2comp, number});
    return q.numRowsAffected() > 0;
}

} // namespace qv
