// The contract-of-employment letters.
#include "reports/masterfile/contractletters.h"

#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportshared.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

namespace qv {

namespace {

using rep::Band;
using rep::BandKind;
using rep::Element;
using rep::Layout;
using rep::LayoutPtr;
using rep::RowSource;

using reportshared::kBlank;
// The default step of Writer::nl(), in the same units as the 612 by 792 page. Blocks that need
// more air pass their own step, 16 or 18, and the long runs of numbered clauses pass 12 to sit
// tighter.
constexpr double kLetterLine = 13;

// Reads a field of the printed row as trimmed text, so a code padded with spaces still compares
// equal to a one-letter literal; a null value comes back as an empty string.
QString letterStr(const RowSource& r, const char* f) { return r.value(QString::fromLatin1(f)).toString().trimmed(); }

// Lays a letter out line by line in one band: labels, fields of the employee's row, dotted lines.
class Writer {
public:
    // Keeps references to the band and to the name list, so both must outlive the Writer. The form
    // constructors below make one per detail band as a local, with the layout and the list held by
    // the form. The width is the usable page width, from which open-ended labels are measured.
    Writer(Band& band, QStringList& employee, double width) : band_(band), employee_(employee), width_(width) {}
    // Top of the line being filled. Placing an element never moves it, so several calls in a row
    // share one line until nl() is called; a missing nl() prints the next line over this one.
    double y = 0;

    // Places a caption on the current line. A width of 0 means "to the right edge", width_ - x.
    // Pass a name when the caption is to be filled or changed at print time through findElement;
    // otherwise a running "lbl" name is given.
    Element& label(double x, const QString& text, double w = 0, const QString& name = {})
    {
        const QString n = name.isEmpty() ? QStringLiteral("lbl%1").arg(++count_) : name;
        Element& e = band_.add(Element::label(n, x, y, text, w > 0 ? w : width_ - x));
        e.size(8);
        return e;
    }
    // A field of the row; an employee's particular unless `employee` is false.
    Element& field(double x, const char* f, double w, bool employee = true, const QString& name = {})
    {
        // The running count keeps names distinct when one field is printed more than once on a
        // letter. In the catering contract three labels come first, so the first item() makes
        // "lbl4" for its caption, "lbl5" for its dots and "qrdc2name6" for its field.
        const QString n = name.isEmpty() ? QStringLiteral("qrd%1%2").arg(QLatin1String(f)).arg(++count_) : name;
        Element& e = band_.add(Element::text(n, x, y, QString::fromLatin1(f), w));
        e.size(8);
        // The list gathers the names of the cells that the print functions hide on the blank
        // letter. A cell placed with `employee` false is left out of it and stays shown there, as
        // the employer's name and the farm must.
        if (employee)
            employee_ << n;
        return e;
    }
    // Places a cell whose text is worked out from the row by a function, so its field name is left
    // empty. The element is finished locally before it is added to the band, and it joins the
    // employee list by the same rule as field().
    Element& computed(double x, rep::RowValue v, double w, bool employee = true)
    {
        const QString n = QStringLiteral("qrc%1").arg(++count_);
        Element e = Element::text(n, x, y, QString(), w);
        e.computed(std::move(v));
        e.size(8);
        Element& added = band_.add(e);
        if (employee)
            employee_ << n;
        return added;
    }
    // A caption, its field and a dotted line under the field.
    void item(double x, const QString& caption, double capw, const char* f, double w, bool employee = true)
    {
        // All three parts go on the current line and the caller moves on with nl(). Only the field
        // can join the employee list: the caption and the dots are plain labels, so on the blank
        // letter they remain as a line to write on.
        label(x, caption, capw);
        dots(x + capw, w);
        field(x + capw, f, w, employee);
    }
    // One dot is reckoned at 2.2 units and the count is cut to a whole number: a width of 150
    // gives 68 dots, a width of 100 gives 45. If the label size of 8 changes, this divisor has to
    // change with it or the dots fall short or overrun.
    void dots(double x, double w) { label(x, QString(int(w / 2.2), QLatin1Char('.')), w); }
    void nl(double h = kLetterLine) { y += h; }

private:
    Band& band_;
    QStringList& employee_;
    double width_;
    // Shared by labels, fields and computed cells, so generated names are unique within one Writer
    // only. It starts again at 0 for each layout, so a name has to be looked up in the layout it
    // was made for.
    int count_ = 0;
};

// The width between the side margins. letterLayout() sets the page size but leaves the margins at
// the layout's own defaults, so positions taken from this width follow those defaults.
double usable(const Layout& l) { return l.page.width - l.page.leftMargin - l.page.rightMargin; }

// Makes the shell the letters share: a Letter portrait page and a heading band, with no detail
// band yet. The run date and time are fixed as text when the layout is built, so they are right
// only because the print functions build a new form for each letter.
LayoutPtr letterLayout(const QString& name, const QString& title)
{
    auto l = std::make_shared<Layout>(name);
    l->title = title;
    l->page.width = 612;   // Letter, portrait
    l->page.height = 792;
    const double w = usable(*l);
    const QString now = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString at = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    Band& head = l->addBand(QStringLiteral("qrbhead"), BandKind::PageHeader, 44);
    head.add(Element::label(QStringLiteral("qrlprog"), 0, 0, QStringLiteral("Quorin"), 100)).size(8);
    // The heading caption has a fixed name because the fixed-time contract replaces its text at
    // print time. Indented by 100 on the left and ending 100 before the right edge, it is centred
    // on the page.
    head.add(Element::label(QStringLiteral("qrltitle"), 100, 0, title, w - 200)).bold().centre();
    head.add(Element::label(QStringLiteral("qrlrunon"), w - 150, 0, QStringLiteral("Run on ") + now + QStringLiteral(" at ") + at, 150))
        .right()
        .size(7);
    head.add(Element::label(QStringLiteral("qrlblock"), 100, 14, QStringLiteral("(To be completed in BLOCK LETTERS)"), w - 200))
        .centre()
        .size(8);
    // The text here is overwritten with the version caption of the context just before printing,
    // found by this name.
    head.add(Element::label(QStringLiteral("qrlversion"), w - 150, 14, QStringLiteral("Version"), 150)).right().size(7);
    return l;
}

// Only the status "M" gives "Yes"; every other value, an empty one included, gives "No". The text
// is worked out when the row is printed, not when the layout is built.
rep::RowValue yesMarried()
{
    return [](const RowSource& r) { return QVariant(letterStr(r, "p6mstat") == QLatin1String("M") ? QStringLiteral("Yes") : QStringLiteral("No")); };
}
// Only "F" gives "Female"; every other value, an empty one included, gives "Male".
rep::RowValue sexText()
{
    return [](const RowSource& r) { return QVariant(letterStr(r, "m1sex") == QLatin1String("F") ? QStringLiteral("Female") : QStringLiteral("Male")); };
}
// The returned function keeps the pointer `f` itself, not a copy of the name, so callers must pass
// a string literal or other text that lives as long as the layout. The mask is copied. A value
// that is null or not a number is formatted as 0.
rep::RowValue letterAmount(const char* f, const QString& mask)
{
    return [f, mask](const RowSource& r) { return QVariant(rep::displayText(r.value(QString::fromLatin1(f)).toDouble(), mask)); };
}

// The parties: "Between" the company and the employee's particulars (as each mode lists them).
void parties(Writer& t, double w, const std::vector<std::pair<const char*, const char*>>& rows)
{
    t.label(0, QStringLiteral("Between"), 60);
    // The employer is kept out of the employee list, so the blank letter still names the company.
    t.field(60, "c2name", w - 200, false, QStringLiteral("qrlcompany"));
    t.label(w - 140, QStringLiteral("Referred to Hereinafter as the Employer"), 140);
    t.nl(18);
    t.label(0, QStringLiteral("And"), 60);
    t.nl();
    const double half = w / 2;
    // Even positions go in the left half and odd ones in the right, so the order of the pairs is
    // the reading order across the page. The line is closed after a right-hand cell or after the
    // last pair: nine pairs make five lines, the ninth alone on the left, and the text that
    // follows cannot land on it.
    for (size_t i = 0; i < rows.size(); ++i) {
        const double x = (i % 2) ? half : 0;
        // The caption takes 90 and the value half - 100, which leaves 10 units clear before the
        // right-hand column begins.
        t.item(x, QString::fromLatin1(rows[i].first), 90, rows[i].second, half - 100);
        if (i % 2 || i + 1 == rows.size())
            t.nl(16);
    }
    t.label(w - 140, QStringLiteral("Referred to Hereinafter as the Employee"), 140);
    t.nl(18);
}

// Clause 1 of both farm contracts: the job and grade, on which farm and in which district.
void farmEngagementClause(Writer& t)
{
    t.label(0, QStringLiteral("1. The Employer undertakes  to employ the Employee as a"), 230);
    t.field(230, "m1job", 120);
    t.label(360, QStringLiteral("Grade"), 40);
    t.field(400, "m1grade", 60);
    t.nl();
    t.label(20, QStringLiteral("on the Farm"), 60);
    // The farm name and the district come from the company's parameters, so they stay on the blank
    // letter, while the job and the grade above are the employee's and are hidden there.
    t.field(80, "p7farmname", 150, false);
    t.label(240, QStringLiteral("situated in the district of"), 120);
    t.field(360, "p7district", 150, false);
    t.nl(16);
}

// The clause number is passed in because the two farm contracts number differently: the permanent
// one has an hours clause as number 2, which moves this clause from 4 to 5. The clause moves y
// down by 42 (13 + 13 + 16).
void renewalClause(Writer& t, const QString& number)
{
    t.label(0, number + QStringLiteral(" A new fixed-term contract may be offered after the expiry of this contract in terms of clause 3 at the"));
    t.nl();
    t.label(20, QStringLiteral("sole discretion of the Employer. Continuous employment is in no circumstances guaranteed and the Employee"));
    t.nl();
    t.label(20, QStringLiteral("shall not expect renewal even after earlier fixed-term contracts."));
    t.nl(16);
}

// Used as clause 5 of the fixed-time contract and clause 7 of the permanent one. The double spaces
// are part of the printed text.
void agreementClause(Writer& t, const QString& number)
{
    t.label(0, number + QStringLiteral(" The Employer and the Employee undertake to comply in all respects with the  provisions of:"));
    t.nl();
    t.label(20, QStringLiteral("(a) Collective Bargaining Agreement for the Agricultural Industry (S.I. 116 of 2014) as read with The Labour Act (Cap 28.01)  and"));
    t.nl();
    t.label(20, QStringLiteral("(b) Any Current Termination of Employment Regulations"));
    t.nl(16);
}

// The declaration and the place and date line that come before the signatures. `further` adds the
// second half of the sentence, which refers to conditions printed below, and one more line of
// height.
void acceptance(Writer& t, double w, bool further)
{
    t.label(0, QStringLiteral("I"), 12);
    t.dots(12, 200);
    t.label(214, QStringLiteral("have read or had read to me the above clauses of my Employment Contract"), w - 214);
    t.nl();
    if (further) {
        t.label(0, QStringLiteral("and accept the conditions of Employment as explained to me and detailed below"));
        t.nl();
    }
    t.nl(4);
    t.label(0, QStringLiteral("Signed at:"), 50);
    t.dots(50, 150);
    t.label(210, QStringLiteral("On"), 20);
    t.dots(230, 100);
    t.label(340, QStringLiteral("Date"), 40);
    t.nl(22);
}

// One block per name, in list order from top to bottom: a signature line with the name under it,
// 31 units in all (13 + 18). The witness part sits to the left on the same line, and the signature
// keeps its place at 220 whether or not it is printed.
void signatures(Writer& t, const QStringList& whom, bool witness)
{
    for (const QString& who : whom) {
        if (witness) {
            t.label(0, QStringLiteral("Witness"), 50);
            t.dots(50, 150);
        }
        t.label(220, QStringLiteral("Signature"), 50);
        t.dots(270, 150);
        t.nl();
        t.label(270, who, 150);
        t.nl(18);
    }
}

} // namespace

// Each entry is one printed line, not one clause; the lines that carry a clause on are indented
// with spaces. Numbering starts at 4 because the constructor of the formal contract places clauses
// 1 to 3 itself. That constructor makes one empty label per entry and printContractLetter fills
// them from the same list, so adding an entry needs no other change than checking the page still
// holds the 12 units it takes.
const QStringList& formalUndertakings()
{
    static const QStringList lines{
        QStringLiteral("4.    That I will be employed on a contract basis for the period mentioned above")
            + QStringLiteral(" and the Employment shall be terminated on the "),
        QStringLiteral("      expiry date of the contract"),
        QStringLiteral("5.    That upon expiry of my contract I shall not report for duty unless requested by Management"),
        QStringLiteral("      I fully understand that the renewal of this contract will be subject to the attainment of "),
        QStringLiteral("      suitable standards of performance and acceptable general conduct"),
        QStringLiteral("6.    That during my employment period if I use bad language, refuse to carry out a lawful order, ")
            + QStringLiteral("or conduct myself badly. Management has the right"),
        QStringLiteral("      to suspend me in the terms of SI 102 of 2002 for the Textile Industry or I will resign of my own accord"),
        QStringLiteral("7.    To hours of work as per day or alternative 12 hour shift schedules in use"),
        QStringLiteral("8.    To work overtime at the current rates during the period of my contract if requested to do so"),
        QStringLiteral("9.    To adhere to company policy with nothing to be taken out of the factory without permission")
            + QStringLiteral(" Irrespective of the value. If caught ") + QStringLiteral(" it will be"),
        QStringLiteral("      treated as theft resulting in summary dismissal. All Personal property should be left in cages"),
        QStringLiteral("      Any items taken into the factory should be indentified to the security and recorded"),
        QStringLiteral("10.   To re-imburse the company with any monies paid to me for hours which I have not worked in any week"),
        QStringLiteral("11.   To the terms and conditions of this contract"),
        QStringLiteral("12.   That during my employment with this company I will be graded and paid")
            + QStringLiteral(" only in terms of S.I.107 of the"),
        QStringLiteral("      Textile Industry as currently agreed with the employer"),
        QStringLiteral("13.   That no further notification of non-renewal of the contract be given"),
    };
    return lines;
}

// ---- the catering-industry contract ----

Tqvqfcontract::Tqvqfcontract() : LayoutForm(QStringLiteral("Tqvqfcontract"))
{
    QuickRep2 = letterLayout(QStringLiteral("QuickRep2"),
                             QStringLiteral("Contract of Employment in Terms of the Agreement for the Catering Industry"));
    const double w = usable(*QuickRep2);
    // The height is not known yet: the band starts at 0 and gets its height at the end of the
    // constructor, from where the last line stopped.
    Band& b = QuickRep2->addBand(QStringLiteral("qrbdetail"), BandKind::Detail, 0);
    Writer t(b, employeeCells, w);
    t.label(0, QStringLiteral("A Contract of employment must be completed upon engagement and submitted to the secretary within twenty two (22) days"));
    t.nl();
    t.label(0, QStringLiteral("of commencement of employment and any change in status requires a fresh contract to be submitted."));
    t.nl();
    t.label(0, QStringLiteral("Failure to comply is an offence. Catering Industry Pension Fund Scheme is compulsory"));
    t.nl(18);
    // The values line up at 190, and their width of w - 200 stops them 10 units before the right
    // edge.
    const double cap = 190, vw = w - cap - 10;
    t.item(0, QStringLiteral("1. Name of Employer"), cap, "c2name", vw, false);
    t.nl();
    t.item(0, QStringLiteral("2. Address of Establishment"), cap, "c2addr1", vw, false);
    t.nl();
    // The second and third address lines have neither caption nor dots; they stand under the
    // first, at the same left edge.
    t.field(cap, "c2addr2", vw, false);
    t.nl();
    t.field(cap, "c2addr3", vw, false);
    t.nl();
    t.item(0, QStringLiteral("3. Surname of Employee"), cap, "m1name", 180);
    t.label(cap + 190, QStringLiteral("(As shown on National Registration identity Card)"), w - cap - 190);
    t.nl();
    t.item(0, QStringLiteral("4. Other Names"), cap, "m1first", 180, false);
    t.label(cap + 190, QStringLiteral("Employee Number"), 80);
    t.field(cap + 270, "m1number", 60);
    t.nl();
    t.item(0, QStringLiteral("5. N.E.C. Employee Pension Fund No."), cap, "m1necno", vw, false);
    t.nl();
    t.label(0, QStringLiteral("6.  Married: Yes / No"), cap);
    // Being in the employee list, this answer disappears on the blank letter and leaves the
    // printed "Yes / No" choice to be marked by hand.
    t.computed(cap, yesMarried(), 60);
    t.label(cap + 80, QStringLiteral("7. Date of Birth"), 80);
    t.field(cap + 160, "d3birth", 80, false);
    t.nl();
    t.label(0, QStringLiteral("8. Sex: Male / Female"), cap);
    t.computed(cap, sexText(), 60);
    t.nl();
    t.item(0, QStringLiteral("9. (a) National Registration Particulars (ID No)"), cap, "m1idno", 150, false);
    t.label(cap + 160, QStringLiteral("District"), 50);
    // Dots with no field behind them are for writing in by hand; nothing from the row is printed
    // here, nor on the other bare dotted lines of this contract.
    t.dots(cap + 210, 120);
    t.nl();
    t.label(20, QStringLiteral("(b) Is this a promotion?"), 150);
    t.label(cap + 160, QStringLiteral("* Date of promotion?"), 100);
    t.nl();
    t.item(0, QStringLiteral("10. (a) Date Employment Commenced"), cap, "d3start", 100, false);
    t.nl();
    t.label(0, QStringLiteral("    (b) Apprentices only: Date of Engagement"), cap);
    t.dots(cap, 100);
    t.nl();
    t.item(0, QStringLiteral("11. Residential Address"), cap, "p6addr1", vw, false);
    t.nl();
    t.field(cap, "p6addr2", vw, false);
    t.nl();
    t.field(cap, "p6addr3", vw, false);
    t.nl();
    t.label(0, QStringLiteral("12. Grade"), 60);
    t.field(60, "m1grade", 80);
    t.label(150, QStringLiteral("Occupation"), 60);
    t.field(210, "m1job", 180, false);
    t.nl();
    t.label(20, QStringLiteral("(This information is obtained from the wages clause in the current Agreement and must be completed  in full)"));
    t.nl();
    t.label(0, QStringLiteral("13. Rate of Pay $"), 90);
    // The catering and textile letters print the salary field here; the farm and formal contracts
    // print the rate field instead.
    t.computed(90, letterAmount("m1salary", QStringLiteral("##,###.##")), 80);
    t.label(180, QStringLiteral("Weekly / Fortnightly / Monthly"), 200);
    t.nl();
    t.label(20, QStringLiteral("Note: Weekly Paid: Weekly Notice; Fortnightly Paid: Fortnight Notice; Monthly Paid: Monthly Notice"));
    t.nl();
    t.label(0, QStringLiteral("14. Accommodation Supplied? Yes / No "));
    t.nl();
    t.label(0, QStringLiteral("15. Details of Hours Worked - Hours worked in excess of maximum prescribed will be paid at overtime rates"));
    t.nl();
    t.label(20, QStringLiteral("(Maximum 45 Hours per week or 90 hours per fortnight"));
    t.nl();
    t.label(0, QStringLiteral("16. Particulars of Normal Days Off"), cap);
    t.dots(cap, 200);
    t.label(cap + 205, QStringLiteral("(see the clause Hours of Work)"), w - cap - 205);
    t.nl();
    t.label(0, QStringLiteral("17. Details of deduction from Wages other than Trade Union Levy, Council Levy, Pension Fund and NSSA"));
    t.nl();
    t.dots(20, w - 40);
    t.nl();
    t.label(20, QStringLiteral("NOTE: Only deduction from Wages which ar permitted are those prescribed by The Catering Industry Agreement"));
    t.nl();
    t.label(0, QStringLiteral("18. Previous Employment in the Industry must be noted"));
    t.nl();
    for (const char* s : {"(a) Name of Last Establishment", "(b) Date Termination there", "(c) Date First Joined Industry"}) {
        // The captions start at 20, so their width is cut by the same 20 and the dotted lines
        // begin at the common value column.
        t.label(20, QString::fromLatin1(s), cap - 20);
        t.dots(cap, 200);
        t.nl();
    }
    t.label(0, QStringLiteral("19. Remarks"), 80);
    // The caption was placed without a line step, so it shares the first of the three dotted lines
    // and the other two stand under it.
    for (int i = 0; i < 3; ++i) {
        t.dots(80, w - 100);
        t.nl();
    }
    t.label(0, QStringLiteral("20. Beneficiary"), 80);
    t.dots(80, 120);
    t.label(210, QStringLiteral("Relationship"), 60);
    t.dots(270, 80);
    t.label(360, QStringLiteral("Comment"), 50);
    t.field(410, "p6comment", w - 410, false);
    t.nl(16);
    t.label(0, QStringLiteral("NOTE: ALL SECTIONS MUST BE COMPLETED")).bold();
    t.nl();
    t.label(0, QStringLiteral("We, the Employer and Employee acknowledge that this Contract of Employment is Binding upon us until legally terminated"));
    t.nl();
    t.label(0, QStringLiteral("and that any condition not specified in this contract will be subject toi the provisions of the Council's Agreements"));
    t.nl(16);
    t.label(0, QStringLiteral("Signed at:"), 50);
    t.dots(50, 150);
    t.label(210, QStringLiteral("On"), 20);
    t.dots(230, 100);
    t.nl(20);
    // Each signer gets a dotted line with the caption close below it, 10 units down, then 14 units
    // to the next: 24 per signer, 72 for the three.
    for (const char* who : {"Employer", "Capactiy Signed as Employer", "Employee"}) {
        t.dots(0, 150);
        t.nl(10);
        t.label(0, QString::fromLatin1(who), 160);
        t.nl(14);
    }
    t.label(0, QStringLiteral("Official Use Only: Date Processed"), 170);
    t.dots(170, 100);
    t.label(280, QStringLiteral("Signature"), 50);
    t.dots(330, 120);
    t.nl();
    // Has to come after the last element, since the band's height is taken from the final line
    // position plus 4 units of margin. Lines added below this would fall outside the band.
    b.height = t.y + 4;
}

// ---- the farm and formal contracts ----

Tqvqfixedcontract::Tqvqfixedcontract() : LayoutForm(QStringLiteral("Tqvqfixedcontract"))
{
    // Mode 2: the fixed-time or casual farm contract.
    QuickRep2 = letterLayout(QStringLiteral("QuickRep2"), QStringLiteral("Fixed Time Contract of Employment "));
    {
        const double w = usable(*QuickRep2);
        Band& b = QuickRep2->addBand(QStringLiteral("qrbdetail"), BandKind::Detail, 0);
        // Each of the three layouts of this form fills its own list of employee cells. The lists
        // cannot be shared, because the generated names start over with each Writer and would
        // point at the wrong cells in another layout.
        Writer t(b, employeeCells2, w);
        parties(t, w, {{"Surname", "m1name"}, {"First Name", "m1first"}, {"National ID No", "m1idno"},
                       {"Employee Number", "m1number"}, {"Date of Birth", "d3birth"}, {"Cell", "p6cell"},
                       {"Place of Birth", "p6birthplace"}, {"Home Place (Musha)", "p6musha"}, {"Next of Kin", "p6kin"}});
        farmEngagementClause(t);
        t.label(0, QStringLiteral("2. The Employee shall be employed at a Wage of "), 210);
        t.computed(210, letterAmount("m1rate", QStringLiteral("##,##0.00")), 70);
        t.label(285, QStringLiteral("Per Month / Week / Day / Hour"), 200);
        t.nl(16);
        t.label(0, QStringLiteral("3. The Employee shall be employed from"), 180);
        t.field(180, "d3contract", 80);
        t.label(265, QStringLiteral("to "), 20);
        t.field(285, "d3end", 80);
        t.nl(16);
        renewalClause(t, QStringLiteral("4."));
        agreementClause(t, QStringLiteral("5."));
        // The leave line of casual contracts and the conditions clause, placed by the preparer.
        b.add(Element::label(QStringLiteral("qrlleave"), 0, 600, QStringLiteral("Leave days will not be accumulated and will be paid out monthly"), w))
            .size(8);
        b.add(Element::label(QStringLiteral("qrlclause"), 0, 600, QStringLiteral("6."), 20)).size(8);
        b.add(Element::label(QStringLiteral("qrlconditions"), 20, 600,
                             QStringLiteral("The Employer and the Employee shall be further bound by the Terms and Conditions of Employment set out hereunder"),
                             w - 20))
            .size(8);
        // Text goes on below the lowest place the conditions clause can take. On a casual contract
        // it is moved to 630 and one 13-unit line ends at 643, so 648 clears it; moving that
        // clause further down means raising this value too.
        t.y = 648;
        acceptance(t, w, true);
        t.label(0, QStringLiteral("The Witness should be conversant in English and the mother language of the Employee"));
        t.nl();
        t.label(0, QStringLiteral("and confirm that he understands the Contract"));
        t.nl(16);
        signatures(t, {QStringLiteral("Employee"), QStringLiteral("Employer")}, true);
        // Stands straight under the name of the last signer, the employer, and so asks for the
        // position of whoever signs for the company.
        t.label(270, QStringLiteral("Position"), 150);
        t.nl();
        b.height = t.y + 4;
    }

    // Mode 3: the permanent farm worker contract.
    QuickRep3 = letterLayout(QStringLiteral("QuickRep3"), QStringLiteral("Contract of Permanent Employment "));
    {
        const double w = usable(*QuickRep3);
        Band& b = QuickRep3->addBand(QStringLiteral("qrbdetail"), BandKind::Detail, 0);
        Writer t(b, employeeCells3, w);
        parties(t, w, {{"Surname", "m1name"}, {"First Name", "m1first"}, {"National ID No", "m1idno"},
                       {"Employee Number", "m1number"}, {"Date of Birth", "d3birth"}, {"Cell", "p6cell"},
                       {"Address", "p6addr1"}, {"Address 2", "p6addr2"}, {"NSSA Number", "m1nssano"}});
        farmEngagementClause(t);
        t.label(0, QStringLiteral("2. Hours of Work"), 90);
        t.computed(90, letterAmount("m1days", QStringLiteral("##0.##")), 40, false);
        // Left empty here and found by name at print time, when the company's settings tell
        // whether the figure counts days or hours and over what pay period. The rate's unit in
        // clause 3 is filled in the same way.
        t.label(135, QString(), 150, QStringLiteral("qrlhours"));
        t.nl(16);
        t.label(0, QStringLiteral("3. The Employee shall be employed at a Wage of "), 210);
        t.computed(210, letterAmount("m1rate", QStringLiteral("$##,##0.00")), 70);
        t.label(285, QString(), 100, QStringLiteral("qrlrateunit"));
        t.nl();
        t.label(20, QStringLiteral("Allowances"), 60);
        // "Allowances" was placed without a line step, so it shares a line with the first entry.
        // The amounts are dotted lines to be filled in by hand.
        for (const char* a : {"Accommodation", "Lights", "Fuel"}) {
            t.label(90, QString::fromLatin1(a), 80);
            t.dots(170, 120);
            t.nl();
        }
        t.label(20, QStringLiteral("Benefits"), 60);
        t.label(90, QStringLiteral("a) Leave (2.5 Days per month according to number of days worked per month)"));
        t.nl(16);
        t.label(0, QStringLiteral("4. The Employee shall be employed from"), 180);
        t.field(180, "d3contract", 80);
        t.label(265, QStringLiteral("to "), 20);
        t.field(285, "d3end", 80);
        t.nl(16);
        renewalClause(t, QStringLiteral("5."));
        t.label(0, QStringLiteral("6. The Employer and the Employee undertake to comply in all respects with the  provisions of:"));
        t.nl();
        t.label(20, QStringLiteral("Each party to give notice as stated in the Code of Conduct Section P21 1021"));
        t.nl();
        t.label(20, QStringLiteral("The employer may terminate this contract after 24 hours notice in the event of a force majeure."));
        t.nl(16);
        agreementClause(t, QStringLiteral("7."));
        t.label(0, QStringLiteral("8. The Employer and the Employee shall be further bound by the Terms and Conditions of Employment set out hereunder"));
        t.nl(16);
        acceptance(t, w, true);
        // No witness lines on this contract, unlike the fixed-time and the formal one.
        signatures(t, {QStringLiteral("Employee"), QStringLiteral("Employer")}, false);
        t.label(270, QStringLiteral("Position"), 150);
        t.nl();
        b.height = t.y + 4;
    }

    // Mode 4: the formal contract letter.
    QuickRep4 = letterLayout(QStringLiteral("QuickRep4"), QStringLiteral("Fixed Time Contract of Employment "));
    {
        const double w = usable(*QuickRep4);
        Band& b = QuickRep4->addBand(QStringLiteral("qrbdetail"), BandKind::Detail, 0);
        Writer t(b, employeeCells4, w);
        t.label(0, QStringLiteral("Between"), 60);
        // Filled at print time from the company name in the context, while the other letters take
        // the employer's name from the printed row.
        t.label(60, QString(), w - 200, QStringLiteral("qrlcompanyname"));
        t.nl(18);
        const double half = w / 2;
        // The empty caption belongs to the second line of the home address, which falls in the
        // right half beside the first one.
        const std::pair<const char*, const char*> rows[] = {
            {"Surname", "m1name"}, {"First Name", "m1first"}, {"National ID No", "m1idno"}, {"Employee Number", "m1number"},
            {"Date of Birth", "d3birth"}, {"Cell", "p6cell"}, {"Home Address", "p6addr1"}, {"", "p6addr2"},
            {"Next of Kin", "p6kin"}, {"Last Employer", "p6exemployer"}};
        for (size_t i = 0; i < std::size(rows); ++i) {
            const double x = (i % 2) ? half : 0;
            t.item(x, QString::fromLatin1(rows[i].first), 90, rows[i].second, half - 100);
            // The line is closed only after a right-hand cell, which is enough for the ten pairs
            // above. With an odd number of pairs the last line would stay open and the text below
            // would print over it; parties() handles that case, this loop does not need to.
            if (i % 2)
                t.nl(16);
        }
        t.label(0, QStringLiteral("From"), 40);
        t.field(40, "p6exjobfrom", 80);
        t.label(130, QStringLiteral("To"), 20);
        t.field(150, "p6exjobto", 80);
        t.nl(18);
        t.label(0, QStringLiteral("1. The Employer undertakes  to employ the Employee as a"), 230);
        t.field(230, "m1job", 150);
        t.nl();
        t.label(0, QStringLiteral("2. The Employee shall be employed at a Wage of "), 210);
        t.computed(210, letterAmount("m1rate", QStringLiteral("##,##0.00")), 70);
        t.label(285, QStringLiteral("Per Month / Week / Day / Hour"), 200);
        t.nl();
        t.label(0, QStringLiteral("3. The Employee shall be employed from"), 180);
        t.field(180, "d3contract", 80);
        t.label(265, QStringLiteral("to "), 20);
        t.field(285, "d3end", 80);
        t.label(370, QStringLiteral("Grade"), 40);
        t.field(410, "m1grade", 60);
        t.nl(18);
        t.label(0, QStringLiteral("I Hereby Agree to")).bold();
        t.nl();
        for (int i = 0; i < formalUndertakings().size(); ++i) {
            // Placed empty, and named "qrlline1", "qrlline2" and so on, counted from 1. The print
            // function uses the same numbering to put the text in, so the two loops must change
            // together.
            t.label(0, QString(), w, QStringLiteral("qrlline%1").arg(i + 1));
            t.nl(12);
        }
        t.nl(6);
        t.label(0, QStringLiteral("I"), 12);
        t.dots(12, 200);
        t.nl();
        t.label(0, QStringLiteral("have read or had read to me the above clauses of my Employment Contract and accept the conditions of Employment as explained to me "));
        t.nl(16);
        t.label(0, QStringLiteral("Signed at:"), 50);
        t.dots(50, 150);
        t.label(210, QStringLiteral("On"), 20);
        t.dots(230, 100);
        t.label(340, QStringLiteral("Date"), 40);
        t.nl(20);
        signatures(t, {QStringLiteral("Employee"), QStringLiteral("Employer")}, true);
        t.label(270, QStringLiteral("Position"), 150);
        t.nl();
        b.height = t.y + 4;
    }
}

// The holder of the letter forms is asked of the current session, so the print functions work on
// one common set. A form stands in it only while its letter is being printed.
ContractForms& contractforms() { return currentSession().kept<ContractForms>(); }

namespace {

// The row a letter prints: the employee's, or for the blank letter (99999) the employer's only.
// False when there is none.
bool letterRow(const QString& number, QStringList& fields, QVariantList& values)
{
    const Context& c = ctx();
    // Trimmed only for this comparison; the query below is given the number as it was passed.
    const bool blank = number.trimmed() == kBlank;
    // The row the letter prints: the employee's, or for the blank letter the employer's only.
    const QString employeeSql = QStringLiteral(
        "select co.C2NAME, co.C2ADDR1, co.C2ADDR2, co.C2ADDR3, pa.P7FARMNAME, pa.P7DISTRICT, m.M1NAME, m.M1FIRST, "
        "m.M1IDNO, m.M1NUMBER, m.M1JOB, m.M1GRADE, m.M1RATE, m.M1DAYS, m.M1SALARY, m.M1NSSANO, m.M1NECNO, m.M1SEX, "
        "d.D3BIRTH, d.D3START, d.D3CONTRACT, d.D3END, p.P6CELL, p.P6BIRTHPLACE, p.P6MUSHA, p.P6KIN, p.P6ADDR1, "
        "p.P6ADDR2, p.P6ADDR3, p.P6EXEMPLOYER, p.P6EXJOBFROM, p.P6EXJOBTO, p.P6MSTAT, p.P6COMMENT, p.P6SPOUSE, "
        "p.P6KIDS, p.P6PHONE "
        "from QVMASTER m join QVCOMPANY co on co.C2COMP = m.M1COMP "
        "left join QVPARAM pa on pa.P7COMP = m.M1COMP "
        "left join QVDATES d on d.D3COMP = m.M1COMP and d.D3NUMBER = m.M1NUMBER "
        "left join QVPERSONAL p on p.P6COMP = m.M1COMP and p.P6NUMBER = m.M1NUMBER "
        "where m.M1COMP = ? and m.M1NUMBER = ?");
    // The employee is looked up first even for the blank number, and the employer-only row is used
    // when nothing is found. Missing parameters, dates or personal details leave their columns
    // null because those tables are left-joined, but without a company row there is no result at
    // all.
    QSqlQuery q = dm().ibquorin.exec(employeeSql, {c.c2comp, number});
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            // Names and values are appended in step, so that position i of one belongs to position
            // i of the other; both lists must be empty on entry. The names are lowered because the
            // layouts refer to their fields in lower case.
            fields << rec.fieldName(i).toLower();
            values << q.value(i);
        }
    } else if (blank) {
        // This row has only the employer's six columns, named as in the main query so the same
        // layouts can print it. The employee's columns are absent, which is why the print
        // functions hide the cells gathered as the employee's.
        QSqlQuery co = dm().ibquorin.exec(
            QStringLiteral("select co.C2NAME, co.C2ADDR1, co.C2ADDR2, co.C2ADDR3, pa.P7FARMNAME, pa.P7DISTRICT from QVCOMPANY co "
                           "left join QVPARAM pa on pa.P7COMP = co.C2COMP where co.C2COMP = ?"),
            {c.c2comp});
        if (!co.next())
            return false;
        const QSqlRecord rec = co.record();
        for (int i = 0; i < rec.count(); ++i) {
            fields << rec.fieldName(i).toLower();
            values << co.value(i);
        }
    } else {
        // An unknown number that is not the blank one ends the request before any form is built.
        return false;
    }
    return true;
}

} // namespace

// Mode 1 is the catering contract, 2 the fixed-time or casual one, 3 the permanent one; any other
// value takes the formal letter's layout. `casual` matters in mode 2 only. Returns false when
// there is no row to print, otherwise the result of the print call. The steps depend on each
// other: read the row, build the form, adjust its captions and cells, attach the row, select the
// layout, print, release.
bool printContractLetter(int mode, const QString& number, const QString& casual)
{
    Context& c = ctx();
    const bool blank = number.trimmed() == kBlank;
    QStringList fields;
    QVariantList values;
    if (!letterRow(number, fields, values))
        return false;

    ContractForms& forms = contractforms();
    LayoutForm* form = nullptr;
    LayoutPtr layout;
    QStringList cells;
    if (mode == 1) {
        // A new form for each letter, because the code below alters captions, visibility and
        // positions in the layout, and nothing of one letter may carry over into the next.
        forms.qvqfcontract = std::make_unique<Tqvqfcontract>();
        form = forms.qvqfcontract.get();
        layout = forms.qvqfcontract->QuickRep2;
        cells = forms.qvqfcontract->employeeCells;
    } else {
        forms.qvqfixedcontract = std::make_unique<Tqvqfixedcontract>();
        Tqvqfixedcontract& f = *forms.qvqfixedcontract;
        form = &f;
        layout = mode == 2 ? f.QuickRep2 : mode == 3 ? f.QuickRep3 : f.QuickRep4;
        // The list has to belong to the layout chosen on the line above, so the two choices must
        // keep the same order of modes.
        cells = mode == 2 ? f.employeeCells2 : mode == 3 ? f.employeeCells3 : f.employeeCells4;
    }
    // Changes a caption by element name. A name the chosen layout does not have is passed over
    // without a sign, so a misspelt name shows up only as an unchanged caption on paper.
    auto set = [&](const char* name, const QString& caption) {
        if (Element* e = layout->findElement(QString::fromLatin1(name)))
            e->caption = caption;
    };
    set("qrlversion", c.versioncaption);
    // For the blank letter the employee's values are hidden; for any other number the same call
    // makes sure they are shown. Captions and dotted lines are not in the list and stay either
    // way.
    for (const QString& cell : std::as_const(cells))
        layout->show(cell, !blank);
    if (mode == 2) {
        // The casual contract: its own title, the leave line, and the conditions as clause 7 below it.
        const bool isCasual = casual == QLatin1String("Y");
        set("qrltitle", casual != QLatin1String("N") ? QStringLiteral("Casual Employee Contract of Employment")
                                                      : QStringLiteral("Fixed Time Contract of Employment"));
        layout->show(QStringLiteral("qrlleave"), isCasual);
        set("qrlclause", isCasual ? QStringLiteral("7.") : QStringLiteral("6."));
        // With the leave line printed at 600, the clause number and its text move down together to
        // 630; without it they take 600 themselves. The declaration that follows starts at 648 in
        // both cases.
        for (const char* n : {"qrlclause", "qrlconditions"})
            if (Element* e = layout->findElement(QString::fromLatin1(n)))
                e->top = isCasual ? 630 : 600;
    } else if (mode == 3) {
        // Builds the unit after the hours figure in two parts, the kind of time and then the pay
        // period: "D" with "M" gives "Days per Month", any other kind with "W" gives "Hours per
        // Week".
        QString hours = c.c2timehd == QLatin1String("D") ? QStringLiteral("Days per ") : QStringLiteral("Hours per ");
        if (c.c2paid == QLatin1String("M"))
            hours += QStringLiteral("Month");
        else if (c.c2paid == QLatin1String("F"))
            hours += QStringLiteral("Fortnight");
        else if (c.c2paid == QLatin1String("W"))
            hours += QStringLiteral("Week");
        set("qrlhours", hours);
        set("qrlrateunit", c.c2timehd == QLatin1String("D") ? QStringLiteral("per Day ") : QStringLiteral("per Hour"));
    } else if (mode == 4) {
        // Entry i goes to the label numbered i + 1, so the first entry fills "qrlline1".
        for (int i = 0; i < formalUndertakings().size(); ++i)
            if (Element* e = layout->findElement(QStringLiteral("qrlline%1").arg(i + 1)))
                e->caption = formalUndertakings().at(i);
        set("qrlcompanyname", c.c2name);
    }

    // The letter is an ordinary report over a single row, so the detail band prints once.
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    rows->append(values);
    // The layout is given a bare pointer and the row stays owned by this function, so it has to
    // live until the print call below has returned.
    layout->rows = rows.get();

    // This request prints without the standard headings; the company's switch stays as stored.
    repvars().headingmode = QStringLiteral("X");
    // Stays set in the context after the letter. The output mode is not set here, so the letter
    // goes wherever the caller's print mode sends it; printTextileLetter sets that itself.
    c.callmode = QStringLiteral("C");
    // The print call takes no arguments, so the layout has to be selected before it.
    form->selectPrinted(layout, QString());
    const bool out = n120pfore();
    // The result is kept first, since the form is no longer needed once the print call is back.
    // Both holders are cleared whichever mode ran; clearing an empty one does nothing. `form` must
    // not be used after this.
    forms.qvqfcontract.reset();
    forms.qvqfixedcontract.reset();
    return out;
}

// ---- the textile-industry contract ----

Tqvqfcontextile::Tqvqfcontextile() : LayoutForm(QStringLiteral("Tqvqfcontextile"))
{
    QuickRep2 = letterLayout(QStringLiteral("QuickRep2"),
                             QStringLiteral("Contract of Employment in Terms of the Agreement for the Textile Industry"));
    QuickRep2->title = QStringLiteral("Catering Industry Contract Letter");
    const double w = usable(*QuickRep2);
    Band& b = QuickRep2->addBand(QStringLiteral("qrbdetail"), BandKind::Detail, 0);
    Writer t(b, employeeCells, w);
    t.label(0, QStringLiteral("Employee Number"), 80);
    t.field(80, "m1number", 60);
    t.nl(16);
    // The captions are shorter than in the catering contract, so the values start at 160 instead
    // of 190.
    const double cap = 160, vw = w - cap - 10;
    t.item(0, QStringLiteral("1. Name of Employer"), cap, "c2name", vw, false);
    t.nl();
    t.field(cap, "c2addr2", vw, false);
    t.nl();
    t.field(cap, "c2addr3", vw, false);
    t.nl();
    t.item(0, QStringLiteral("3. Surname of Employee"), cap, "m1name", vw);
    t.nl();
    t.item(0, QStringLiteral("4. Other Names"), cap, "m1first", vw, false);
    t.nl();
    t.item(0, QStringLiteral("5. Date of Birth"), cap, "d3birth", 100, false);
    t.nl();
    t.item(0, QStringLiteral("6. National Identity No (ID No)"), cap, "m1idno", 150, false);
    t.nl();
    t.label(0, QStringLiteral("7.  Married: Yes / No"), cap);
    t.computed(cap, yesMarried(), 60);
    t.label(cap + 80, QStringLiteral("8. Sex: Male / Female"), 110);
    t.computed(cap + 190, sexText(), 60, false);
    t.nl();
    t.item(0, QStringLiteral("9. Wife's Name'"), cap, "p6spouse", vw, false);
    t.nl();
    t.item(0, QStringLiteral("10. No of Children"), cap, "p6kids", 60, false);
    t.nl();
    t.item(0, QStringLiteral("11. Next of Kin' Name'"), cap, "p6kin", vw, false);
    t.nl();
    t.item(0, QStringLiteral("12. Residential Address"), cap, "p6addr1", vw, false);
    t.nl();
    t.field(cap, "p6addr2", vw, false);
    t.nl();
    t.field(cap, "p6addr3", vw, false);
    t.nl();
    t.item(0, QStringLiteral("13. Telephone"), cap, "p6phone", 120, false);
    t.nl();
    t.label(0, QStringLiteral("Occupation"), 60);
    t.field(60, "m1job", 150, false);
    t.label(220, QStringLiteral("Grade"), 40);
    t.field(260, "m1grade", 60);
    t.nl();
    t.label(0, QStringLiteral("Rate of Pay $"), 70);
    t.computed(70, letterAmount("m1salary", QStringLiteral("##,###.##")), 80);
    t.label(160, QStringLiteral("Day / Week / Month"), 120);
    t.nl();
    t.label(0, QStringLiteral("Date Employment Commenced"), 130);
    t.field(130, "d3start", 80, false);
    t.label(220, QStringLiteral("To"), 20);
    t.field(240, "d3end", 80);
    t.nl();
    t.label(0, QStringLiteral("Previous Work Experience"), 130);
    t.nl();
    t.label(20, QStringLiteral("Name of Last Employer"), 110);
    t.dots(130, 150);
    t.label(290, QStringLiteral("From"), 30);
    t.dots(320, 60);
    t.label(390, QStringLiteral("To"), 20);
    t.dots(410, 60);
    t.nl(16);
    t.label(0, QStringLiteral("Terms of Contract")).bold();
    t.nl();
    t.label(0, QStringLiteral("I hereby agree"));
    t.nl();
    // The first clause is put together from captions and fields on one line, so it stands apart
    // from the plain text clauses listed below. The field positions are fitted to the width of the
    // wording between them; changing a phrase means shifting what comes after it.
    t.label(0, QStringLiteral("1. To take up a contract of employment with "), 190);
    t.field(190, "c2name", 150, false);
    t.label(345, QStringLiteral("of"), 15);
    t.field(360, "c2addr1", 100, false);
    t.label(465, QStringLiteral("from"), 25);
    // Takes what is left of the line after 490, so the width is above 0 only while the two side
    // margins together stay under 122 of the 612 units.
    t.field(490, "d3start", w - 490);
    t.nl();
    // One entry per printed line, 14 in all, which take 168 units at 12 each. Unlike the formal
    // contract's lines they are final when the layout is built. They are read as Latin-1, so
    // characters outside it cannot be used here.
    const char* const clauses[] = {
        "2. That I will be employed on a contract Basis for the Period mentioned above",
        "    and the Employment shall be terminated on the expiry of the contract",
        "3. That upon expiry of the contract I shall not report for duty unless requested to do so; the renewal of the",
        "    contract will be subject to suitable standards of performance and acceptable general conduct",
        "4. That if I use bad language, refuse to carry out a lawful order or conduct myself badly, Management may suspend me",
        "    in terms of S.I. 102 of 2002",
        "    or I will resign of my own accord",
        "5. To hours of work as per day or alternating twelve hour shift schedules in use",
        "6. To work overtime at the current rates during the period of my contract if required to do so",
        "7. To adhere to company policy: nothing is to be taken out of the factory without permission",
        "8. To refund the company any pay for hours which I have not worked",
        "9. To the terms and conditions of this contract",
        "10. That I will be graded and paid only in terms of the Textile Industry's S.I. 19 of 2002",
        "11. That no further notification of the termination of the contract be given",
    };
    for (const char* line : clauses) {
        t.label(0, QString::fromLatin1(line));
        t.nl(12);
    }
    t.nl(8);
    t.label(0, QStringLiteral("Signed at:"), 50);
    t.dots(50, 150);
    t.label(210, QStringLiteral("On"), 20);
    t.dots(230, 100);
    t.nl(20);
    for (const char* who : {"Employer", "Employee"}) {
        t.label(0, QStringLiteral("Signature"), 60);
        // The dotted line and the signer's title share one line here, so each signer takes 18
        // units.
        t.dots(60, 150);
        t.label(220, QString::fromLatin1(who), 100);
        t.nl(18);
    }
    t.label(0, QStringLiteral("Capactiy Signed as Employer"), 140);
    t.dots(140, 150);
    t.nl(18);
    t.label(0, QStringLiteral("Official Use Only: Date Processed"), 170);
    t.dots(170, 100);
    t.nl();
    b.height = t.y + 4;
    // The closing line is in a band of its own, so it follows the detail band and adds nothing to
    // that band's height.
    Band& end = QuickRep2->addBand(QStringLiteral("qrbsummary"), BandKind::Summary, 14);
    end.add(Element::label(QStringLiteral("qrlend"), 0, 0,
                           QString(20, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(20, QLatin1Char('*')), w))
        .centre()
        .size(7);
}

// Follows the same steps as printContractLetter with the textile form, but has no modes and no
// captions to fill besides the version. Returns false when the number has no row to print.
bool printTextileLetter(const QString& number)
{
    Context& c = ctx();
    const bool blank = number.trimmed() == kBlank;
    QStringList fields;
    QVariantList values;
    if (!letterRow(number, fields, values))
        return false;
    ContractForms& forms = contractforms();
    forms.qvqfcontextile = std::make_unique<Tqvqfcontextile>();
    Tqvqfcontextile& form = *forms.qvqfcontextile;
    // A reference to the form's own pointer, not a copy, so it must not be used once the form is
    // released below.
    const LayoutPtr& layout = form.QuickRep2;
    if (Element* e = layout->findElement(QStringLiteral("qrlversion")))
        e->caption = c.versioncaption;
    // Hides the gathered employee cells on the blank letter; cells placed with `employee` false
    // are not touched.
    for (const QString& cell : std::as_const(form.employeeCells))
        layout->show(cell, !blank);
    auto rows = std::make_unique<rep::MemoryRows>(fields);
    rows->append(values);
    // The row is owned by the local pointer above, which outlives both the print call and the
    // form.
    layout->rows = rows.get();
    repvars().headingmode = QStringLiteral("X");
    c.callmode = QStringLiteral("C");
    // This letter is sent to the preview whatever output mode was set before, and the context
    // keeps that mode afterwards. It has to be set before the print call.
    c.printmode = QStringLiteral("P");
    form.selectPrinted(layout, QString());
    const bool out = n120pfore();
    // Releases the form and its layout after printing, so the session keeps no layout that still
    // points at the local row.
    forms.qvqfcontextile.reset();
    return out;
}

} // namespace qv
