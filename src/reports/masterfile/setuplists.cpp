/*
 * Turns a list number into a report with a printed and a spreadsheet layout. Each list is
 * described as data (statement, field names, columns, grouping), so one reader and two layout
 * builders serve them all. A run fetches the description, loads the company's rows into memory,
 * builds both layouts over that one row set and hands the one matching the print mode to the
 * output functions. The form owns the rows while the layouts hold plain pointers to them, so rows
 * must be read before the layouts are built and must live as long as the layouts are used.
 */
#include "reports/masterfile/setuplists.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/workrowframe.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

const QString kSetupAmount = QStringLiteral("####,###,##0.00");
const QString kSetupRate = QStringLiteral("###,###,###.####");

// One column: its caption, the field it reads (lower case) and its display mask.
struct SetupCol {
    // Not explicit, and with defaults for mask and width, so that the column tables in
    // definition() can be written as nested braces: {"Grade", "g1grade"} gives no mask and width
    // 70. Caption and field are taken as Latin-1, so other characters in those literals would come
    // out wrong.
    SetupCol(const char* c, const char* f, const QString& m = QString(), double w = 70)
        : caption(QString::fromLatin1(c)), field(QString::fromLatin1(f)), mask(m), width(w)
    {
    }
    QString caption;
    // One value is not a field of the rows: "=type" makes setupColumn() work the text out from
    // a2ad.
    QString field;
    // A mask does more than format: it makes the column a right-aligned number, and its printed
    // caption is right-aligned with it. Empty means plain text.
    QString mask;
    // Used by the printed layout; the spreadsheet layout replaces it with its own fixed cell
    // width.
    double width = 70;
};

// Everything in which one list differs from another. definition() fills it by position in braces,
// so a member added, removed or moved here shifts the meaning of every initialiser there.
struct ListDef {
    QString className;
    QString printTitle;
    QString sheetTitle;
    QString countWords;   // empty: no count
    // setupReadRows() counts the question marks and binds the company code to each, so a statement
    // can take no other parameter, and a question mark inside a quoted literal would be counted
    // too.
    QString sql;          // bound to the company code, every placeholder
    // Matched to the select list purely by position: a name out of order raises no error but puts
    // values under the wrong captions.
    QStringList fields;   // of the rows, in the order of the statement's columns
    std::vector<SetupCol> printed;
    std::vector<SetupCol> sheet;
    // The statement must sort by this field first, because the group count looks at changes
    // between neighbouring rows.
    QString groupField;   // printed: a group header per value (branches, departments)
    std::vector<SetupCol> groupCols;
    // The spreadsheet layout applies the same test to its cells and to the "End" mark. It asks for
    // a null value, not for empty text.
    QString detailWhen;   // printed: a detail printed only when this field has a value
};

// Adds to the base form the ownership of the rows that both of its layouts read.
class SetupForm : public LayoutForm {
public:
    explicit SetupForm(const QString& name) : LayoutForm(name) {}
    // The layouts keep the raw pointer from get(), so this must not be reset or replaced once they
    // are built.
    std::unique_ptr<rep::MemoryRows> rows;
};

// Trims the letter first because departmentTypeText() compares exactly: " C" would otherwise miss
// "C" and fall through to its last line.
QString typeTextOf(const rep::RowSource& r) { return departmentTypeText(r.value(QStringLiteral("a2ad")).toString().trimmed()); }

// Returns the description of one list. The column tables are left as {} in the braces and assigned
// just below them. The departments flag matters to the cost centre list alone. A number without a
// case returns an empty description, which setupListForm() recognises by its empty className.
ListDef definition(int list, bool departments)
{
    ListDef d;
    switch (list) {
    case kSetupGrades:
    case kSetupMinimum:
        d = {QStringLiteral("Tqvqrsgrade"), QStringLiteral("Grade / Category Descriptions"), QStringLiteral("Grade / Category Descriptions"),
             QStringLiteral("Grades Printed"),
             QStringLiteral("select g1grade, g1desc, g1newmin, g1usdportion, g1nece, g1necc, g1minwage from qvgrade where g1comp = ? "
                            "order by g1grade"),
             {"g1grade", "g1desc", "g1newmin", "g1usdportion", "g1nece", "g1necc", "g1minwage"}, {}, {}, {}, {}, {}};
        // These widths use up the page: 60 + 150 + 4 x 75 = 510, plus five gaps of 6, is exactly
        // the 540 between the margins. A wider or further column has to take its room from the
        // others.
        d.printed = {{"Grade", "g1grade", {}, 60},          {"Description", "g1desc", {}, 150},   {"Minimum Wage", "g1newmin", kSetupAmount, 75},
                     {"US$ Portion", "g1usdportion", kSetupAmount, 75}, {"Employee NEC", "g1nece", kSetupAmount, 75}, {"Company NEC", "g1necc", kSetupAmount, 75}};
        // The two layouts take the minimum wage from different fields: the printed column reads
        // g1newmin, this one g1minwage. That is why the statement selects both.
        d.sheet = {{"Grade", "g1grade"}, {"Description", "g1desc"}, {"Minimum Wage", "g1minwage"}, {"Emp NEC ", "g1nece"}, {"NEC", "g1necc"}};
        break;
    case kSetupCosts:
        // The left join keeps cost centres whose department is blank or not on file. It runs even
        // when the department columns are not asked for; then c1dept and d7desc are read but not
        // shown.
        d = {QStringLiteral("Tqvqrscost"), QStringLiteral("Cost Centre List"), QStringLiteral("Cost Centre Descriptions"),
             QStringLiteral("Cost Centres Printed"),
             QStringLiteral("select c1cost, c1desc, c1dept, d7desc from qvcost left join qvdepart on d7comp = c1comp and d7dept = c1dept "
                            "where c1comp = ? and c1cost <> 'zzzzzz' order by c1cost"),
             {"c1cost", "c1desc", "c1dept", "d7desc"}, {}, {}, {}, {}, {}};
        d.printed = {{"Cost Centre", "c1cost", {}, 70}, {"Description", "c1desc", {}, 150}};
        d.sheet = {{"Cost Centre", "c1cost"}, {"Description", "c1desc"}};
        // Both layouts get the same two extra columns, so the printed list and the spreadsheet
        // stay alike in content.
        if (departments) {
            d.printed.push_back({"Department", "c1dept", {}, 70});
            d.printed.push_back({"Description", "d7desc", {}, 150});
            d.sheet.push_back({"Department", "c1dept"});
            d.sheet.push_back({"Description", "d7desc"});
        }
        break;
    case kSetupMedaids:
        d = {QStringLiteral("Tqvqrsmedaid"), QStringLiteral("Medical Aids"), QStringLiteral("Medical Aids"), QStringLiteral("Medical Aids Printed"),
             QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {"m4medaid", "m4name"}, {}, {}, {}, {}, {}};
        d.printed = {{"Medical Aid", "m4medaid", {}, 70}, {"Description", "m4name", {}, 200}};
        d.sheet = {{"Medical Aid", "m4medaid"}, {"Description", "m4name"}};
        break;
    case kSetupBanks:
        d = {QStringLiteral("Tqvqbank"), QStringLiteral("Bank Codes"), QStringLiteral("Bank Codes"), QStringLiteral("Banks Printed"),
             QStringLiteral("select b3bank, b3name, b3senderid, b3sortcode from qvbnk where b3comp = ? order by b3bank"),
             {"b3bank", "b3name", "b3senderid", "b3sortcode"}, {}, {}, {}, {}, {}};
        d.printed = {{"Bank Number", "b3bank", {}, 70}, {"Description", "b3name", {}, 180}, {"Sender Id", "b3senderid", {}, 80},
                     {"Sort Code", "b3sortcode", {}, 80}};
        d.sheet = {{"Bank Number", "b3bank"}, {"Description", "b3name"}, {"Sender Id", "b3senderid"}, {"Sort Code", "b3sortcode"}};
        break;
    case kSetupBranches:
        // Every bank, with its branches (a bank without any prints its heading alone).
        d = {QStringLiteral("Tqvqbranch"), QStringLiteral("Bank Branches"), QStringLiteral("Bank Branches"), QStringLiteral("Banks Printed"),
             QStringLiteral("select b3bank, b3name, b1branch, b1name, b1sendid, b1sortcode, b1acnt from qvbnk left join qvbranch "
                            "on b1comp = b3comp and b1bank = b3bank where b3comp = ? order by b3bank, b1branch"),
             {"b3bank", "b3name", "b1branch", "b1name", "b1sendid", "b1sortcode", "b1acnt"}, {}, {}, {}, {}, {}};
        // Works because the statement orders by b3bank first, which brings the branches of a bank
        // together under one header.
        d.groupField = QStringLiteral("b3bank");
        d.groupCols = {{"Bank Number", "b3bank", {}, 70}, {"Bank Name", "b3name", {}, 200}};
        d.detailWhen = QStringLiteral("b1branch");
        d.printed = {{"Branch Number", "b1branch", {}, 70}, {"Description", "b1name", {}, 150}, {"Sender Id", "b1sendid", {}, 70},
                     {"Sort Code", "b1sortcode", {}, 70}, {"Account", "b1acnt", {}, 90}};
        // The spreadsheet has no group header, so bank number and name are ordinary columns
        // repeated on each line.
        d.sheet = {{"Bank", "b3bank"},          {"Name", "b3name"},      {"Branch", "b1branch"}, {"Name", "b1name"},
                   {"Sort Code", "b1sortcode"}, {"Sender Id", "b1sendid"}, {"Account", "b1acnt"}};
        break;
    case kSetupPayPoints:
        d = {QStringLiteral("Tqvqrsppt"), QStringLiteral("Pay Point Descriptions"), QStringLiteral("Pay Point Descriptions"),
             QStringLiteral("Pay Points Printed"),
             QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ? and p1ppt <> '999' order by p1ppt"), {"p1ppt", "p1desc"}, {}, {}, {}, {}, {}};
        d.printed = {{"Pay Point", "p1ppt", {}, 70}, {"Description", "p1desc", {}, 200}};
        d.sheet = {{"Pay Point", "p1ppt"}, {"Description", "p1desc"}};
        break;
    case kSetupAllowances:
        d = {QStringLiteral("Tqvqrsallow"), QStringLiteral("Allowance Codes"), QStringLiteral("Allowance Codes"), QStringLiteral("Allowances Printed"),
             QStringLiteral("select a1allow, a1desc, a1short, a1type, a1tdesc, a1reg, a1rdesc, a1clear, a1cdesc, a1rate, a1nstflag, a1backpaycode "
                            "from qvallow where a1comp = ? order by a1allow"),
             {"a1allow", "a1desc", "a1short", "a1type", "a1tdesc", "a1reg", "a1rdesc", "a1clear", "a1cdesc", "a1rate", "a1nstflag", "a1backpaycode"},
             {}, {}, {}, {}, {}};
        // Print shows the descriptions of type, regular and clear flag, while the spreadsheet has
        // the codes beside them. The widths leave little room: 490 plus seven gaps of 6 ends at
        // 532 of 540.
        d.printed = {{"Allowance Code", "a1allow", {}, 55}, {"Description", "a1desc", {}, 120}, {"Allowance Type", "a1tdesc", {}, 75},
                     {"Regular", "a1rdesc", {}, 40},        {"Clear Flag", "a1cdesc", {}, 40}, {"Rate", "a1rate", kSetupRate, 70},
                     {"US$ Flag", "a1nstflag", {}, 40},     {"Backpay Code", "a1backpaycode", {}, 50}};
        d.sheet = {{"Allowance Code", "a1allow"}, {"Description", "a1desc"}, {"Abbrev", "a1short"},   {"Allow Type", "a1type"},
                   {"AType Descr", "a1tdesc"},   {"Regular", "a1reg"},      {"Reg Desc", "a1rdesc"},  {"Clear Flag", "a1clear"},
                   {"Clear Desc", "a1cdesc"},    {"Rate", "a1rate"},        {"US$ Flag", "a1nstflag"}, {"Backpay Code", "a1backpaycode"}};
        break;
    case kSetupDeductions:
        d = {QStringLiteral("Tqvqrsdedn"), QStringLiteral("Deduction Codes"), QStringLiteral("Deduction Codes"), QStringLiteral("Deductions Printed"),
             QStringLiteral("select d1dedn, d1desc, d1type, d1tdesc, d1clear, d1cdesc from qvdedn where d1comp = ? order by d1dedn"),
             {"d1dedn", "d1desc", "d1type", "d1tdesc", "d1clear", "d1cdesc"}, {}, {}, {}, {}, {}};
        d.printed = {{"Deduction Code", "d1dedn", {}, 60}, {"Description", "d1desc", {}, 150}, {"Deduction Type", "d1tdesc", {}, 90},
                     {"Clear Flag", "d1cdesc", {}, 50}};
        d.sheet = {{"Deduction Code", "d1dedn"}, {"Description", "d1desc"}, {"Dedn Type", "d1type"},
                   {"Type Desc", "d1tdesc"},     {"Clear Flag", "d1clear"}, {"Clear Desc", "d1cdesc"}};
        break;
    case kSetupDeptAccounts:
        // The empty count words leave the count out of the summary. Accounts are tied to a
        // department through a2cost, and the left join also returns departments that have no
        // account.
        d = {QStringLiteral("Tqvqrcostacnt"), QStringLiteral("Department Accounts"), QStringLiteral("Department Accounts"), QString(),
             QStringLiteral("select d7dept, d7desc, a2ad, a2code, a2desc, a2acnt from qvdepart left join qvacnt on a2comp = d7comp "
                            "and a2cost = d7dept where d7comp = ? order by d7dept, a2ad, a2code"),
             {"d7dept", "d7desc", "a2ad", "a2code", "a2desc", "a2acnt"}, {}, {}, {}, {}, {}};
        d.groupField = QStringLiteral("d7dept");
        d.groupCols = {{"Department", "d7dept", {}, 70}, {"", "d7desc", {}, 200}};
        d.detailWhen = QStringLiteral("a2ad");
        // The same a2ad letter appears twice, once as stored and once as the text worked out by
        // typeTextOf().
        d.printed = {{"Record", "a2ad", {}, 40},  {"Type", "=type", {}, 110}, {"Code", "a2code", {}, 40},
                     {"Description", "a2desc", {}, 130}, {"Account Number", "a2acnt", {}, 80}};
        d.sheet = {{"Department", "d7dept"}, {"Name", "d7desc"}, {"Type", "a2ad"}, {"Description", "=type"},
                   {"Code", "a2code"},       {"Desc", "a2desc"}, {"Acnt", "a2acnt"}};
        break;
    default:
        break;
    }
    return d;
}

// Makes the data element for one column, used by both layouts and by the group header. "=type" has
// to be tested first, since no row field of that name exists to be read.
Element setupColumn(const QString& name, double left, const SetupCol& c)
{
    if (c.field == QLatin1String("=type"))
        return Element::text(name, left, 0, QString(), c.width).computed([](const rep::RowSource& r) { return QVariant(typeTextOf(r)); });
    if (!c.mask.isEmpty()) return Element::number(name, left, 0, c.field, c.mask, c.width).right();
    return Element::text(name, left, 0, c.field, c.width);
}

// Builds the page header with the captions, an optional group header, the detail line and the
// summary. The rows must already be loaded, because the count of a grouped list is worked out here
// and fixed as text.
rep::LayoutPtr setupPrintedLayout(const ListDef& d, rep::RowSource* rows)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = d.printTitle;
    // US Letter, portrait.
    l->page.width = 612;
    l->page.height = 792;
    l->page.leftMargin = l->page.rightMargin = l->page.topMargin = l->page.bottomMargin = 36;
    l->rows = rows;
    // At most four bands are added below, so with room for eight the container need not grow while
    // the band references are in use.
    l->bands.reserve(8);
    // Sizes are in points: 612 less two half-inch margins of 36 leaves 540 for the columns.
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // The run time is taken when the layout is built, so a layout output again later still shows
    // this moment.
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") +
                        QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& h = l->addBand(QStringLiteral("phb"), BandKind::PageHeader, 78);
    h.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 120)).size(8);
    h.add(Element::label(QStringLiteral("qrlcomp"), 130, 0, QString(), 260)).bold();
    Element page = Element::label(QStringLiteral("qrlpage"), width - 100, 0, QStringLiteral("Page "), 100);
    page.kind = rep::ElementKind::PageNumber;
    h.add(page).right();
    h.add(Element::label(QStringLiteral("qrldate"), 0, 14, QString(), 120));
    h.add(Element::label(QStringLiteral("qrltitle"), 130, 14, d.printTitle, 260)).bold();
    // Left empty here and filled by runSetupList() for the department accounts, which finds it by
    // this name.
    h.add(Element::label(QStringLiteral("qrlversion"), width - 150, 14, QString(), 150)).right();
    h.add(Element::label(QStringLiteral("qrlfrom"), 0, 28, QString(), 120));
    h.add(Element::label(QStringLiteral("qrlupdates"), 130, 28, QString(), 120));
    h.add(Element::label(QStringLiteral("qrlrunon"), width - 150, 28, QStringLiteral("Run on ") + now, 150)).right();
    // Column captions under the headings.
    double left = 0;
    const double captionTop = 50;
    if (!d.groupCols.empty())
        for (size_t i = 0; i < d.groupCols.size(); ++i) {
            h.add(Element::label(QStringLiteral("qrlgcap%1").arg(i + 1), left, captionTop, d.groupCols[i].caption, d.groupCols[i].width)).bold();
            // The same step of width plus 6 is used for captions, group fields and detail fields.
            // Changing it in one loop alone would move captions away from their columns.
            left += d.groupCols[i].width + 6;
        }
    const double detailIndent = d.groupCols.empty() ? 0 : 20;
    left = detailIndent;
    // A grouped list has two caption rows: group captions at 50, detail captions at 50 + 14 = 64
    // and indented by 20. Without groups the detail captions move up to 50. The header height of
    // 78 allows for both rows.
    const double detailCaptionTop = d.groupCols.empty() ? captionTop : captionTop + 14;
    // For the bank branches the columns start at 20, 96, 252, 328 and 404, each being the previous
    // start plus its width plus 6.
    for (size_t i = 0; i < d.printed.size(); ++i) {
        Element e = Element::label(QStringLiteral("qrlcap%1").arg(i + 1), left, detailCaptionTop, d.printed[i].caption, d.printed[i].width);
        // Number columns are right-aligned by setupColumn(), so their captions must be as well.
        if (!d.printed[i].mask.isEmpty()) e.right();
        h.add(e).bold();
        left += d.printed[i].width + 6;
    }
    if (!d.groupField.isEmpty()) {
        rep::Band& g = l->addBand(QStringLiteral("qrgroup"), BandKind::GroupHeader, 16);
        g.groupField = d.groupField;
        left = 0;
        for (size_t i = 0; i < d.groupCols.size(); ++i) {
            g.add(setupColumn(QStringLiteral("qrdbg%1").arg(i + 1), left, d.groupCols[i])).bold();
            left += d.groupCols[i].width + 6;
        }
    }
    rep::Band& det = l->addBand(QStringLiteral("qrdetail"), BandKind::Detail, 13);
    left = detailIndent;
    for (size_t i = 0; i < d.printed.size(); ++i) {
        Element e = setupColumn(QStringLiteral("qrdb%1").arg(i + 1), left, d.printed[i]);
        if (!d.detailWhen.isEmpty()) {
            // A copy, because the condition is evaluated when the list is output, after the
            // description local to setupListForm() has gone. Capturing d by reference would leave
            // it dangling.
            const QString when = d.detailWhen;
            e.when([when](const rep::RowSource& r) {
                const QVariant v = r.value(when);
                return v.isValid() && !v.isNull();
            });
        }
        det.add(e);
        left += d.printed[i].width + 6;
    }
    rep::Band& s = l->addBand(QStringLiteral("qrsummary"), BandKind::Summary, 36);
    if (!d.countWords.isEmpty()) {
        if (d.groupField.isEmpty()) {
            // Without groups each row is one record, so the engine's own count gives the right
            // figure.
            s.add(Element::count(QStringLiteral("qrcount"), 0, 4, 60)).right();
        } else {
            // One per group value: the records of the list, not their lines.
            const QString key = d.groupField;
            // Counts changes of the group value from row to row: banks 01, 01, 02 give 2. The flag
            // "any" makes the first row count even when its value is empty and so equals the
            // initial "last". The loop moves the cursor of the rows that both layouts share and
            // leaves it at the end.
            int groups = 0;
            QString last;
            bool any = false;
            for (rows->first(); !rows->eof(); rows->next()) {
                const QString v = rows->value(key).toString();
                if (!any || v != last) ++groups;
                any = true;
                last = v;
            }
            s.add(Element::label(QStringLiteral("qrcount"), 0, 4, QString::number(groups), 60)).right();
        }
        s.add(Element::label(QStringLiteral("qrlcount"), 66, 4, d.countWords, 150));
    }
    s.add(Element::label(QStringLiteral("qrlend"), 0, 20, QStringLiteral("*****") + kEndOfReport + QStringLiteral("*****"), width)).centre();
    return l;
}

// Builds a title band of two rows, headings at 0 and captions at 13, and one detail line per row.
// Group fields need no band here, as they are listed among the sheet columns.
rep::LayoutPtr setupSheetLayout(const ListDef& d, rep::RowSource* rows)
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = d.sheetTitle;
    l->rows = rows;
    l->bands.reserve(4);
    // Headings, captions and values all sit on this one grid, whatever width a column has in
    // print, so that they share left edges: the third of each starts at 140. Cells are 2 narrower
    // than the step, which keeps neighbours apart.
    constexpr double step = 70;
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") +
                        QTime::currentTime().toString(QStringLiteral("hh:mm"));
    rep::Band& t = l->addBand(QStringLiteral("qrtitle"), BandKind::Title, 26);
    // The names are the handles by which captions are set later; runSetupList() looks up
    // "qreversion" this way.
    const std::pair<const char*, QString> title[] = {{"qrlprog1", QStringLiteral("Quorin")}, {"qreversion", QString()},
                                                     {"qrlcomp1", QString()},              {"qredate", QString()},
                                                     {"qrerunon", QStringLiteral("Run on ") + now}, {"qretitle", d.sheetTitle}};
    double left = 0;
    for (const auto& [name, caption] : title) {
        t.add(Element::label(QString::fromLatin1(name), left, 0, caption, step - 2));
        left += step;
    }
    left = 0;
    for (size_t i = 0; i < d.sheet.size(); ++i) {
        t.add(Element::label(QStringLiteral("qrecap%1").arg(i + 1), left, 13, d.sheet[i].caption, step - 2));
        left += step;
    }
    rep::Band& det = l->addBand(QStringLiteral("qredetail"), BandKind::Detail, 13);
    // One line per record of the inner table (a bank's branch, a department's account).
    const QString when = d.detailWhen;
    // Holds its own copy of the field name for the same reason as in the printed layout: it
    // outlives the description.
    const auto present = [when](const rep::RowSource& r) {
        const QVariant v = r.value(when);
        return v.isValid() && !v.isNull();
    };
    left = 0;
    for (size_t i = 0; i < d.sheet.size(); ++i) {
        // A copy, so that the fixed cell width does not alter the description.
        SetupCol c = d.sheet[i];
        c.width = step - 2;
        Element& e = det.add(setupColumn(QStringLiteral("qredb%1").arg(i + 1), left, c));
        if (!when.isEmpty()) e.when(present);
        left += step;
    }
    // Stands one step after the last column, at 280 for the four columns of the banks. It carries
    // the same condition as the cells, so that mark and values appear together.
    Element& end = det.add(Element::label(QStringLiteral("qreend"), left, 0, QStringLiteral("End"), step - 2));
    if (!when.isEmpty()) end.when(present);
    return l;
}

// The company's rows of a list, by its statement.
std::unique_ptr<rep::MemoryRows> setupReadRows(const ListDef& d)
{
    // Held in memory because the rows are gone through more than once: by the group count and by
    // whichever layout is output. A company without records gets an empty row set, not a null
    // pointer.
    auto rows = std::make_unique<rep::MemoryRows>(d.fields);
    const int binds = int(d.sql.count(QLatin1Char('?')));
    QVariantList values;
    for (int i = 0; i < binds; ++i) values << ctx().c2comp;
    QSqlQuery q = dm().ibquorin.exec(d.sql, values);
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < d.fields.size(); ++i) {
            QVariant v = q.value(i);
            // Only text is touched, so numbers reach their masks with their own type. Trailing
            // blanks go and leading ones stay: " 01  " becomes " 01".
            if (v.typeId() == QMetaType::QString) {
                QString s = v.toString();
                while (s.endsWith(QLatin1Char(' '))) s.chop(1);
                v = s;
            }
            row << v;
        }
        rows->append(row);
    }
    return rows;
}

} // namespace

// The comparison is exact and case-sensitive. Every other input, a lower-case letter or an empty
// string included, gives "F".
QString departmentTypeText(const QString& letter)
{
    if (letter == QLatin1String("C")) return QStringLiteral("Company Clearing (Cr)");
    if (letter == QLatin1String("B")) return QStringLiteral("Company Expense (Dr)");
    if (letter == QLatin1String("A")) return QStringLiteral("Allowance");
    if (letter == QLatin1String("D")) return QStringLiteral("Deduction");
    if (letter == QLatin1String("P")) return QStringLiteral("Net Pay");
    if (letter == QLatin1String("G")) return QStringLiteral("Gross Pay");
    if (letter == QLatin1String("T")) return QStringLiteral("PAYE");
    return QStringLiteral("F");
}

// Number 9 keeps its own word here, although runSetupList() turns it into the grades list before
// building anything.
QString setupListTitle(int list)
{
    switch (list) {
    case kSetupGrades: return QStringLiteral(" grade");
    case kSetupCosts: return QStringLiteral(" cost");
    case kSetupMedaids: return QStringLiteral(" medaid");
    case kSetupBanks: return QStringLiteral(" bnk");
    case kSetupBranches: return QStringLiteral(" branch");
    case kSetupPayPoints: return QStringLiteral(" ppt");
    case kSetupAllowances: return QStringLiteral(" allows");
    case kSetupDeductions: return QStringLiteral(" dedns");
    case kSetupMinimum: return QStringLiteral("minwage");
    case kSetupDeptAccounts: return QStringLiteral(" deptacnt");
    default: return QString();
    }
}

// Returns null for a number that is not a list, before the database is touched. The caller owns
// the form and, through it, the rows.
std::unique_ptr<LayoutForm> setupListForm(int list)
{
    // The flag "Y" in the context adds the department columns to the cost centre list.
    const ListDef d = definition(list, ctx().p7flag2 == QLatin1String("Y"));
    if (d.className.isEmpty()) return nullptr;
    auto form = std::make_unique<SetupForm>(d.className);
    // Must come before the two layouts: both take the pointer, and the printed one may read
    // through the rows at once to count groups.
    form->rows = setupReadRows(d);
    form->QuickRep1 = setupPrintedLayout(d, form->rows.get());
    form->QuickRep2 = setupSheetLayout(d, form->rows.get());
    return form;
}

bool runSetupList(int list)
{
    Context& c = ctx();
    // The minimum wages are the grades list, under its number and title.
    if (list == kSetupMinimum) list = kSetupGrades;
    // The number has already been changed from 9 to 1 here, so the form and the report number set
    // below agree.
    std::unique_ptr<LayoutForm> form = setupListForm(list);
    if (!form) return false;
    // Set only once the form exists, so an unknown number returns false and leaves the context as
    // it was.
    c.reportno = list;
    c.callmode = QStringLiteral("C");
    // "E" picks the spreadsheet; any other mode is treated as printed.
    if (c.printmode == QLatin1String("E"))
        form->selectSpreadsheet(form->QuickRep2);
    else
        form->selectPrinted(form->QuickRep1, QString());
    // Both layouts are published whichever was selected, and before the output call that follows.
    repvars().excelrep = form->QuickRep2;
    repvars().currep = form->QuickRep1;
    // The department accounts go out through n120pfore() instead of n116currheads(), and their
    // version captions are filled in here first. The elements are found by name, so renaming them
    // in a layout builder means changing it here too.
    if (list == kSetupDeptAccounts) {
        form->QuickRep1->element(QStringLiteral("qrlversion")).caption = c.versioncaption;
        form->QuickRep2->element(QStringLiteral("qreversion")).caption = c.versioncaption;
        return n120pfore();
    }
    return n116currheads();
}

} // namespace qv
