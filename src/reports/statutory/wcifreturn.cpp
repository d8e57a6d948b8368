/*
 * Fills in the annual return for the Workers Compensation Insurance Fund, as a printed form and as
 * a small spreadsheet. Neither layout has data rows: each is a single title band of named
 * captions, many created empty. WcifReturnForm builds both, prepare() writes the given worker
 * counts and amounts and the employer's details into the captions by element name, and printwcif
 * passes the layouts on through the report variables. The element names are therefore what ties
 * the layout builders to prepare(), and a renamed element has to change in both.
 */
#include "reports/statutory/wcifreturn.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/statutory/payefigures.h"
#include "reports/engine/reportheads.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

// Only the printed mask has a thousands comma. The spreadsheet mask leaves it out, so its amounts
// are written as digits with two decimals.
const QString kWcifAmount = QStringLiteral("###,##0.00");
const QString kWcifSheetAmount = QStringLiteral("##0.00");
const QString kWcifCount = QStringLiteral("##0");

// The pay date of the last period of the range (the company's pay date without one).
QDate lastPayDate()
{
    const Context& c = ctx();
    // The period number is used directly as the index. A number below 0 or past the end of the
    // list gives an empty text, which fails to parse and leads to the company's pay date.
    const QString text = c.toperiod >= 0 && c.toperiod < int(c.periodpayday.size()) ? c.periodpayday[size_t(c.toperiod)] : QString();
    QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Still invalid when neither text is a dd/MM/yyyy date, so callers have to test it before
    // formatting it.
    return d;
}

// Lays the form out at fixed positions, with the wage figures and items 4 to 7 on the left and
// items 8 to 10 from x = 420. Captions created empty are filled by prepare(); the underscore lines
// are fixed text to be completed by hand.
rep::LayoutPtr wcifPrintedLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep1"));
    l->title = kWcifReturnTitle;
    l->page.landscape();
    l->bands.reserve(2);
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    rep::Band& b = l->addBand(QStringLiteral("tb"), BandKind::Title, 500);
    // Returns the element just added so that its style can be chained. Use the reference within
    // the same statement only, as the callers here do.
    auto label = [&](const char* name, double x, double y, const QString& caption, double w = 200) -> Element& {
        return b.add(Element::label(QString::fromLatin1(name), x, y, caption, w));
    };
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ")
                        + QTime::currentTime().toString(QStringLiteral("hh:mm"));
    label("qrlconv", 0, 0, QString(), 300).size(7);
    label("qrlversion", width - 200, 0, QStringLiteral("Version"), 200).right().size(7);
    label("qrlfund", 0, 14, QStringLiteral("Workers Compensation Insurance Fund"), width).bold().centre();
    label("qrlannual", 0, 28, QStringLiteral("Annual Return"), width).bold().centre();
    label("qrlrunon", width - 200, 28, QStringLiteral("Run on ") + now, 200).right().size(7);
    label("qrlperiod", 0, 50, QString(), 380);
    label("qrlbasic", 0, 66, QStringLiteral("Basic Wages and Salaries paid for all Workers"), 380);
    label("qrlnohead1", 200, 82, QStringLiteral("No. of "), 60).right();
    label("qrlnohead2", 200, 92, QStringLiteral("Workers"), 60).right();
    label("qrlamthead1", 270, 82, QStringLiteral("Annual"), 90).right();
    label("qrlamthead2", 270, 92, QStringLiteral("Amount"), 90).right();
    // The first three follow the order of the arrays in WcifFigures, and the fourth is the total
    // that prepare() adds up. Rows are 16 apart, at 110, 126, 142 and 158, and their elements are
    // numbered from 1, so index 0 is written to qrlworkers1 and qrlamount1.
    const char* const classes[] = {"1. Whole Year", "2. Part Year", "3. Casuals", "Total Wages & Salaries"};
    for (int i = 0; i < 4; ++i) {
        const double y = 110 + 16 * i;
        b.add(Element::label(QStringLiteral("qrlclass%1").arg(i + 1), 0, y, QString::fromLatin1(classes[i]), 190));
        b.add(Element::label(QStringLiteral("qrlworkers%1").arg(i + 1), 200, y, QString(), 60)).right();
        b.add(Element::label(QStringLiteral("qrlamount%1").arg(i + 1), 270, y, QString(), 90)).right();
    }
    label("qrldirectors", 0, 186, QStringLiteral("4. Working Directors  ______________________"), 380);
    label("qrlbusiness", 0, 202, QStringLiteral("5. Description of Business  ______________________"), 380);
    label("qrltrading", 0, 218, QStringLiteral("6. Other Trading Names  ______________________"), 380);
    label("qrlbranch", 0, 234, QStringLiteral("7. Branches  ______________________"), 380);
    const double x = 420;
    label("qrlphysical", x, 50, QStringLiteral("8. Business Physical Address of Employer"), 300);
    label("qrlpaddr1", x, 62, QString(), 300);
    label("qrlpaddr2", x, 74, QString(), 300);
    label("qrlpaddr3", x, 86, QString(), 300);
    label("qrlphone", x, 100, QString(), 300);
    label("qrlcell", x, 112, QString(), 300);
    label("qrlemail", x, 124, QString(), 300);
    label("qrlcontact", x, 136, QString(), 300);
    label("qrlpostal", x, 152, QStringLiteral("9. Postal Address"), 300);
    label("qrladdr1", x, 164, QString(), 300);
    label("qrladdr2", x, 176, QString(), 300);
    label("qrladdr3", x, 188, QString(), 300);
    label("qrl10a", x, 206, QStringLiteral("10a. Period covered by this return"), 170);
    label("qrlrange", x + 175, 206, QString(), 150);
    label("qrl10b", x, 220, QStringLiteral("10b. ______________________"), 300);
    label("qrl10c", x, 234, QStringLiteral("10c. ______________________"), 300);
    label("qrl10d", x, 248, QStringLiteral("10d. ______________________"), 300);
    label("qrlsign", x, 280, QStringLiteral("Signature ____________________  Date __________"), 300);
    // Only the place and size of the picture are set here; prepare() calls loadlogo for it. At 100
    // from the right edge and 90 wide, it leaves a margin of 10.
    rep::Element logo;
    logo.name = QStringLiteral("qrilogo");
    logo.kind = rep::ElementKind::Image;
    logo.left = width - 100;
    logo.top = 40;
    logo.width = 90;
    logo.height = 50;
    b.add(logo);
    label("qrlprogfoot", 0, 480, QStringLiteral("Toskane"), 120).size(7);
    return l;
}

// A grid of five rows: the title line, the employer's headings and values, then the figures'
// headings and values. Unlike the printed form it has no totals.
rep::LayoutPtr wcifSheetLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("QuickRep2"));
    l->title = kWcifReturnTitle;
    l->bands.reserve(2);
    const double w = 50;
    rep::Band& b = l->addBand(QStringLiteral("tb"), BandKind::Title, 100);
    // Turns a column and row into a position, 50 across and 14 down: column 2 of row 3 lies at
    // 100, 42.
    auto cell = [&](const QString& name, int column, int row, const QString& caption) {
        b.add(Element::label(name, column * w, row * 14, caption, w));
    };
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ")
                        + QTime::currentTime().toString(QStringLiteral("hh:mm"));
    const QStringList title{QStringLiteral("Toskane"), QStringLiteral("Version"), QStringLiteral("Company"), QStringLiteral("Pay Date"),
                            QString(), QStringLiteral("Run on"), now, QStringLiteral("WCIF Annual Return")};
    // Paired with title by index, so both lists need the same length, now eight. The empty fifth
    // entry is the pay date, written by prepare().
    const char* const titleNames[] = {"qreprog", "qreversion", "qrecomp", "qrepaydatecap", "qrepaydate", "qrerunon", "qrerundate", "qretitle"};
    for (int i = 0; i < title.size(); ++i)
        cell(QString::fromLatin1(titleNames[i]), i, 0, title[i]);
    // prepare() fills qrev1 to qrev8 from a list in this same order, so a heading moved here has
    // to move there too.
    const char* const heads[] = {"Addr1", "Addr2", "Addr3", "Phone", "Cell", "EMail", "Contact", "Fax"};
    for (int i = 0; i < 8; ++i) {
        cell(QStringLiteral("qreh%1").arg(i + 1), i, 1, QString::fromLatin1(heads[i]));
        cell(QStringLiteral("qrev%1").arg(i + 1), i, 2, QString());
    }
    // A quantity and an amount for each class in turn, which prepare() addresses as 2 * i + 1 and
    // 2 * i + 2: the casuals, i = 2, are qref5 and qref6.
    const char* const figures[] = {"Perm Qty", "Perm Amt", "Parttime Qty", "Parttime Amt", "Casual Qty", "Casual Amt"};
    for (int i = 0; i < 6; ++i) {
        cell(QStringLiteral("qrefh%1").arg(i + 1), i, 3, QString::fromLatin1(figures[i]));
        cell(QStringLiteral("qref%1").arg(i + 1), i, 4, QString());
    }
    return l;
}

void set(rep::Layout& l, const QString& name, const QString& text) { l.element(name).caption = text; }

} // namespace

// Builds both layouts with their figures still blank; prepare() has to run before either is
// output.
WcifReturnForm::WcifReturnForm() : LayoutForm(QStringLiteral("Tqvqjwcif"))
{
    QuickRep1 = wcifPrintedLayout();
    QuickRep2 = wcifSheetLayout();
}

// Writes everything that depends on the company, the period or the figures. Figures go to both
// layouts, but the converted-currency caption, period texts and logo go to the printed form only.
void WcifReturnForm::prepare(const WcifFigures& f)
{
    Context& c = ctx();
    rep::Layout& p = *QuickRep1;
    rep::Layout& s = *QuickRep2;
    set(p, QStringLiteral("qrlversion"), c.versioncaption);
    set(s, QStringLiteral("qreversion"), c.versioncaption);
    const QDate last = lastPayDate();
    const WcifTexts texts = wcifPeriodTexts(c.viewyear, last);
    set(p, QStringLiteral("qrlperiod"), texts.period);
    set(p, QStringLiteral("qrlrange"), texts.range);
    long double amount = 0, workers = 0;
    for (int i = 0; i < 3; ++i) {
        set(p, QStringLiteral("qrlworkers%1").arg(i + 1), formatFloat(f.workers[size_t(i)], kWcifCount));
        set(p, QStringLiteral("qrlamount%1").arg(i + 1), formatFloat(f.amount[size_t(i)], kWcifAmount));
        set(s, QStringLiteral("qref%1").arg(2 * i + 1), formatFloat(f.workers[size_t(i)], kWcifCount));
        set(s, QStringLiteral("qref%1").arg(2 * i + 2), formatFloat(f.amount[size_t(i)], kWcifSheetAmount));
        // The totals add the figures as given, before formatting. Counts of 10, 3 and 2 print 15
        // on the fourth line.
        amount += f.amount[size_t(i)];
        workers += f.workers[size_t(i)];
    }
    set(p, QStringLiteral("qrlworkers4"), formatFloat(workers, kWcifCount));
    set(p, QStringLiteral("qrlamount4"), formatFloat(amount, kWcifAmount));
    set(p, QStringLiteral("qrlconv"), repvars().convcaption);
    // The employer's particulars.
    QString paddr[3];
    {
        // The physical address comes from qvparam, while the postal one is already in the context.
        // Without a row for the company the three lines print blank.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p7paddr1, p7paddr2, p7paddr3 from qvparam where p7comp = ?"), {c.c2comp});
        if (q.next())
            for (int i = 0; i < 3; ++i)
                paddr[i] = q.value(i).toString().trimmed();
    }
    // Used by the spreadsheet alone; the printed form has no fax line.
    const QString fax = dm().ibquorin.scalar(QStringLiteral("select c2fax from qvcompany where c2comp = ?"), {c.c2comp}).toString().trimmed();
    for (int i = 0; i < 3; ++i)
        set(p, QStringLiteral("qrlpaddr%1").arg(i + 1), paddr[i]);
    set(p, QStringLiteral("qrlphone"), QStringLiteral("Phone ") + c.c2phone.trimmed());
    set(p, QStringLiteral("qrlcell"), QStringLiteral("Cell ") + c.c2cell.trimmed());
    set(p, QStringLiteral("qrlemail"), QStringLiteral("EMail ") + c.c2email.trimmed());
    set(p, QStringLiteral("qrlcontact"), QStringLiteral("Contact ") + c.c2contact.trimmed());
    set(p, QStringLiteral("qrladdr1"), c.c2addr1.trimmed());
    set(p, QStringLiteral("qrladdr2"), c.c2addr2.trimmed());
    set(p, QStringLiteral("qrladdr3"), c.c2addr3.trimmed());
    // Same order as the headings in wcifSheetLayout. The address columns take the postal address,
    // not the physical one read above.
    const QString values[] = {c.c2addr1.trimmed(), c.c2addr2.trimmed(), c.c2addr3.trimmed(), c.c2phone.trimmed(),
                              c.c2cell.trimmed(),  c.c2email.trimmed(), c.c2contact.trimmed(), fax};
    for (int i = 0; i < 8; ++i)
        set(s, QStringLiteral("qrev%1").arg(i + 1), values[i]);
    set(s, QStringLiteral("qrecomp"), c.compheading.isEmpty() ? c.c2name : c.compheading);
    set(s, QStringLiteral("qrepaydate"), last.isValid() ? last.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // The logo; a file that cannot be loaded is dropped for the rest of the run.
    repvars().logoflag = c.logofile.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    // Called once logoflag is set for this company, and for the printed layout only, as the
    // spreadsheet has no picture element.
    loadlogo(QuickRep1);
}

WcifReturnForms& wcifreturnforms() { return currentSession().kept<WcifReturnForms>(); }

// The figures must be worked out by the caller. A new form replaces any earlier one of the
// session, so no caption of a former return remains.
bool printwcif(const WcifFigures& f)
{
    WcifReturnForms& forms = wcifreturnforms();
    forms.form = std::make_unique<WcifReturnForm>();
    forms.form->prepare(f);
    ReportVars& r = repvars();
    // n120pfore takes no argument, so both layouts are handed over through the report variables
    // before it is called.
    r.currep = forms.form->QuickRep1;
    r.excelrep = forms.form->QuickRep2;
    const bool out = n120pfore();
    // Freed only after the output has returned, with the result already saved in out.
    forms.form.reset();
    return out;
}

} // namespace qv
