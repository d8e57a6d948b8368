// The both-currency transaction print.
#include "reports/ytd/nsttranprint.h"

#include "common/formatting.h"
#include "reports/engine/reportshared.h"

#include <QDateTime>

namespace qv {

namespace {

using reportshared::kWhole;
// Shown for the US$ PAYE detail column only. Its total in the summary band switches to kUpToTwo.
const QString kTwo = QStringLiteral("##,###,###,##0.00");
// The # places after the point are optional in this mask style, so 12.50 shows as 12.5 here and as
// 12.50 under kTwo.
const QString kUpToTwo = QStringLiteral("##,###,###,##0.##");
const QString kNstPrintRate = QStringLiteral("##,###,##0.####");
const QString kNstPrintSummary = QStringLiteral("#,##0.00");
// Height of one print row. The heading rows, the detail band, the summary band and the summary
// line positions are all worked out from it, so a change here moves them together.
constexpr double kNstPrintRow = 10;
// nstSummaryLines can return up to nine lines, and its longest, "just", has three texts. open()
// fills only this many slots, so a tenth line or a fourth text would be dropped without a message
// unless these grow too.
constexpr int kSummaryLines = 9, kSummaryTexts = 3;

using reportshared::num;

// Builds a calculation that adds several fields of one row, for columns with no single stored
// field. The lambda keeps the pointers, not copies of the names, so pass string literals or other
// text that outlives the layout.
rep::RowValue nstPrintSumOf(std::vector<const char*> fields)
{
    return [fields](const rep::RowSource& r) {
        long double t = 0;
        for (const char* f : fields)
            t += num(r, f);
        return QVariant(double(t));
    };
}

// One column of the print. A column with a null field needs calc. An empty mask makes it a text
// column, which gets neither right alignment nor a total, whatever total says.
struct NstPrintCol {
    const char* name;
    const char* cap1;
    const char* cap2;
    const char* field;   // nullptr: computed
    double width;
    QString mask;        // empty: text
    rep::RowValue calc = {};
    bool total = true;
};

// Gives an element the common row height and small font. It works on a copy, so the caller has to
// add the returned element to a band.
rep::Element nstPrintSmall(rep::Element e)
{
    e.height = kNstPrintRow;
    e.font.pointSize = 6.5;
    return e;
}

// Lists the columns from left to right. Both variants have 19 columns with the same widths, 756
// units plus a gap of 1 after each, 775 in all; a new or wider column must still fit the landscape
// page.
std::vector<NstPrintCol> nstPrintColumns(bool converted)
{
    std::vector<NstPrintCol> cols = {
        {"qrdperiod", "Period", "", "t1period", 24, {}},
        {"qrdpaydate", "Pay", "Date", "t1paydate", 42, {}},
        {"qrddaysleft", "PDays", "Left", "t1pdaysleft", 22, {}},
        {"qrdrel", "Rel-", "ease", "t1rel", 40, {}},
        {"qrdnstsalary", "US$", "Salary", "t1nstsalary", 36, kWhole},
        {"qrdnstearn", "US$", "Allows", "t1nstearn", 36, kWhole},
        {"qrdnstgross", "US$ Gross", "+ Ben", nullptr, 38, kWhole, nstPrintSumOf({"t1nstgross", "t1nstben"})},
        {"qrdnstpaye", "US$", "PAYE", "t1nstpaye", 36, kTwo},
        {"qrdnstnet", "US$", "Net", "t1nstnet", 36, kWhole},
        {"qrdbothgross", "Total US$", "+ ZWG Gross", nullptr, 52, kUpToTwo, nstPrintSumOf({"t1nstgross", "t1nstben", "t1amt14"})},
        {"qrdbothpaye", "Total US$", "+ ZWG PAYE", nullptr, 50, kUpToTwo, nstPrintSumOf({"t1nstpaye", "t1amt15"})},
    };
    // The converted layout takes its ZWG columns from the work amounts, where nstPrepare has
    // already turned ZWL periods into ZWG. The other one shows the t1rt amounts as stored or
    // derived. Names and widths match, so the two prints line up.
    if (converted) {
        cols.push_back({"qrdzsalary", "ZWG", "Salary", "t1amt1", 44, kWhole});
        cols.push_back({"qrdzallows", "ZWG", "Allows", "t1amt2", 42, kWhole});
        cols.push_back({"qrdzgross", "ZWG Gross", "+ Ben", nullptr, 44, kWhole, nstPrintSumOf({"t1amt3", "t1amt4"})});
        cols.push_back({"qrdzpaye", "ZWG", "PAYE", "t1amt7", 42, kWhole});
        cols.push_back({"qrdznet", "ZWG", "Net", "t1amt8", 44, kWhole});
    } else {
        cols.push_back({"qrdzsalary", "ZWG", "Salary", "t1rtsalary", 44, kWhole});
        cols.push_back({"qrdzallows", "ZWG", "Allows", "t1rtearn", 42, kWhole});
        cols.push_back({"qrdzgross", "ZWG Gross", "+ Ben", nullptr, 44, kWhole, nstPrintSumOf({"t1rtgross", "t1rtben"})});
        cols.push_back({"qrdzpaye", "ZWG", "PAYE", "t1rtpaye", 42, kWhole});
        cols.push_back({"qrdznet", "ZWG", "Net", "t1rtnet", 44, kWhole});
    }
    // The rate is the one masked column without a total, since a sum of rates over periods means
    // nothing.
    cols.push_back({"qrdrate", "Cross-", "Rate", "t1amt13", 40, kNstPrintRate, {}, false});
    cols.push_back({"qrdequivgross", "Z$ Equiv", "US$ Gross", "t1amt14", 44, kUpToTwo});
    cols.push_back({"qrdequivpaye", "Z$ Equiv", "US$ PAYE", "t1amt15", 44, kUpToTwo});
    return cols;
}

// Builds one of the two layouts with empty captions for whatever depends on the employee. The
// detail columns and their totals are made in one pass over nstPrintColumns, which keeps heading,
// amount and total at the same left edge.
rep::LayoutPtr nstPrintBuildLayout(const QString& name, bool converted)
{
    auto l = std::make_shared<rep::Layout>(name);
    l->title = QStringLiteral("Summarised US$/ ZWG Transaction Enquiry");
    l->page.landscape();
    const double width = l->page.width - l->page.leftMargin - l->page.rightMargin;
    // Bands are added first and then filled: adding a band may move the ones before it.
    l->addBand(QStringLiteral("PageHeader"), rep::BandKind::PageHeader, 52);
    l->addBand(QStringLiteral("ColumnHeader"), rep::BandKind::ColumnHeader, 2 * kNstPrintRow + 2);
    l->addBand(QStringLiteral("DetailBand"), rep::BandKind::Detail, kNstPrintRow);
    // Comes to 4 + 12 * 10 = 124. The end-of-report line starts at 2 + 10.7 * 10 = 109 and is 10
    // high, so it ends at 119, inside the band.
    l->addBand(QStringLiteral("SummaryBand"), rep::BandKind::Summary, 4 + (kSummaryLines + 3) * kNstPrintRow);
    rep::Band& h = l->band(QStringLiteral("PageHeader"));
    auto lab = [&](const char* n, double left, double top, const QString& caption, double w) -> rep::Element& {
        return h.add(nstPrintSmall(rep::Element::label(QString::fromLatin1(n), left, top, caption, w)));
    };
    rep::Element pg;
    pg.name = QStringLiteral("qrpage");
    pg.kind = rep::ElementKind::PageNumber;
    pg.caption = QStringLiteral("Page Number ");
    pg.left = width - 100;
    pg.width = 100;
    h.add(nstPrintSmall(pg)).right();
    // Taken once, so date and time belong to the same instant. It is the moment the layout is
    // built, which the form does in its constructor and not in open().
    const QDateTime now = QDateTime::currentDateTime();
    lab("qrlprog", 0, 0, QString(), 150);
    lab("qrlrundate", 0, 12,
        QStringLiteral("Run on ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("HH:mm")), 150);
    lab("qrltitle", width / 2 - 150, 0, l->title, 300).bold().centre();
    lab("qrlcomp", width / 2 - 150, 12, QString(), 300).centre();
    lab("qrlyear", width - 150, 12, QString(), 150).right();
    lab("qrlemp", 0, 24, QString(), 260);
    lab("qrldate", 265, 24, QString(), 130);
    lab("qrlupdates", 400, 24, QString(), 90);
    lab("qrlversion", width - 80, 24, QString(), 80).right();

    rep::Band& ch = l->band(QStringLiteral("ColumnHeader"));
    rep::Band& d = l->band(QStringLiteral("DetailBand"));
    rep::Band& sum = l->band(QStringLiteral("SummaryBand"));
    sum.add(nstPrintSmall(rep::Element::label(QStringLiteral("qrltotals"), 0, 2, QStringLiteral("Totals"), 60))).bold();
    double x = 0;
    int n = 0;
    for (const NstPrintCol& c : nstPrintColumns(converted)) {
        ++n;
        // A computed column gets an empty field name here; its value comes from the calculation
        // attached below.
        const QString field = QString::fromLatin1(c.field ? c.field : "");
        rep::Element c1 = nstPrintSmall(rep::Element::label(QStringLiteral("qrh%1a").arg(n), x, 0, QString::fromLatin1(c.cap1), c.width));
        rep::Element c2 = nstPrintSmall(rep::Element::label(QStringLiteral("qrh%1b").arg(n), x, kNstPrintRow, QString::fromLatin1(c.cap2), c.width));
        c1.bold();
        c2.bold();
        const bool amount = !c.mask.isEmpty();
        rep::Element e = amount ? rep::Element::number(QString::fromLatin1(c.name), x, 0, field, c.mask, c.width)
                                : rep::Element::text(QString::fromLatin1(c.name), x, 0, field, c.width);
        if (c.calc)
            e.computed(c.calc);
        if (amount) {
            e.right();
            c1.right();
            c2.right();
            if (c.total) {
                // The total repeats the detail's calculation as well as its field, so a computed
                // column is summed from the same row values it prints. Whole-number columns keep a
                // whole total; the others use kUpToTwo.
                rep::Element t = rep::Element::sum(QString::fromLatin1(c.name) + QStringLiteral("sum"), x, 2, field,
                                                   c.mask == kWhole ? kWhole : kUpToTwo, c.width);
                if (c.calc)
                    t.computed(c.calc);
                sum.add(nstPrintSmall(t)).right();
            }
        }
        ch.add(c1);
        ch.add(c2);
        d.add(nstPrintSmall(e));
        // Moves to the next column with a gap of 1: the first is 24 wide at 0, so the second
        // starts at 25.
        x += c.width + 1;
    }
    // The summary lines: a caption and up to three texts each, filled by open().
    for (int i = 0; i < kSummaryLines; ++i) {
        const double top = 2 + (i + 1.5) * kNstPrintRow;
        rep::Element& cap = sum.add(nstPrintSmall(rep::Element::label(QStringLiteral("qrscap%1").arg(i + 1), 0, top, QString(), 110)));
        // Off until open() has something to show, so unused slots leave no trace on the print.
        cap.enabled = false;
        for (int k = 0; k < kSummaryTexts; ++k) {
            // The three texts start at 115, 265 and 415, to the right of the caption, which is 110
            // wide. The name carries line and text number, and open() finds the element by it.
            rep::Element& v = sum.add(nstPrintSmall(rep::Element::label(QStringLiteral("qrsval%1_%2").arg(i + 1).arg(k + 1), 115 + k * 150, top, QString(), 145)));
            v.enabled = false;
        }
    }
    sum.add(nstPrintSmall(rep::Element::label(QStringLiteral("qrlend"), 0, 2 + (kSummaryLines + 1.7) * kNstPrintRow,
                                      QString(61, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(63, QLatin1Char('*')), width)))
        .centre();
    return l;
}

QString nstPrintMoney(long double v) { return formatFloat(v, kNstPrintSummary); }

} // namespace

// Turns the totals into print lines, in the order they appear on paper. Each line is added only
// when its condition holds, and the slots are filled from the top, so a skipped line leaves no
// gap.
std::vector<NstSummaryLine> nstSummaryLines(const NstTotals& t, bool converted)
{
    std::vector<NstSummaryLine> out;
    auto line = [&](const char* name, const QString& caption, QStringList texts) {
        out.push_back({QString::fromLatin1(name), caption, texts});
    };
    // True when the two-currency pass put something into the unconverted ZWG totals. It brings out
    // the heading line and the "equiv" line.
    const bool zwg = t.zwggrossben != 0 || t.zwgpaye != 0;
    if (zwg || t.convusdgross != 0 || t.convusdpaye != 0)
        line("both", QString(), {QStringLiteral("Both Gross + Ben"), QStringLiteral("Both PAYE")});
    if (t.usdamounts) {
        line("actual", QStringLiteral("Actual US$"), {nstPrintMoney(t.nstgrossben), nstPrintMoney(t.nstpaye)});
        line("totalusd", QStringLiteral("Total US$"),
             {QStringLiteral("Total US$ Gross ") + nstPrintMoney(t.convusdgross + t.nstgrossben),
              QStringLiteral("Total US$ PAYE ") + nstPrintMoney(t.convusdpaye + t.nstpaye)});
    }
    if (zwg)
        line("equiv", QStringLiteral("Equivalent US$"),
             {QStringLiteral("Total ZWG Gross ") + nstPrintMoney(t.zwggrossben), QStringLiteral("Total ZWG PAYE ") + nstPrintMoney(t.zwgpaye)});
    if (t.zwgamounts && t.usdamounts)
        line("totalzwg", QStringLiteral("Total ZWG"),
             {QStringLiteral("Equiv US$ Gross ") + nstPrintMoney(t.convusdgross), QStringLiteral("EquivUS$ PAYE ") + nstPrintMoney(t.convusdpaye)});
    // These totals come from the rows the pass handled as single-currency, so they stand apart
    // from the two-currency totals above.
    if (t.totgrossben != 0 || t.totpaye != 0)
        line("just", QString(),
             {QStringLiteral("Just Z$ Gross + Ben ") + nstPrintMoney(t.totgrossben), QStringLiteral("Just Z$ PAYE ") + nstPrintMoney(t.totpaye),
              QStringLiteral("Just Z$ Net ") + nstPrintMoney(t.totnet)});
    if (t.ytdroundall != 0) {
        QStringList texts{nstPrintMoney(t.ytdroundall)};
        // Only the converted print compares the rounding with the gross: with equivgross 1250 and
        // a rounding of 0.40 the extra text ends in the amount 1249.60.
        if (converted)
            texts << QStringLiteral("Z$ Gross - Round ") + nstPrintMoney(t.equivgross - t.ytdroundall);
        line("round", QStringLiteral("YTD Rounding Up"), texts);
    }
    if (t.ytduroundall != 0) {
        QStringList texts{nstPrintMoney(t.ytduroundall)};
        if (converted)
            texts << QStringLiteral("US$ Gross - Round ") + nstPrintMoney(t.usdgrossben - t.ytduroundall);
        line("uround", QStringLiteral("US$ YTD Rounding Amt"), texts);
    }
    // Names the periods left out of the conversion, so that the reader knows the US$ totals are
    // short of them. For 3 and 7 the text ends in "period 3, 7".
    if (!t.norate.empty()) {
        QStringList periods;
        for (int p : t.norate)
            periods << QString::number(p);
        line("norate", QStringLiteral("No Cross Rate"), {QStringLiteral("Not converted: period ") + periods.join(QStringLiteral(", "))});
    }
    return out;
}

NstTranForm::NstTranForm() : LayoutForm(QStringLiteral("Tqvqnsttran"))
{
    QuickRep1 = nstPrintBuildLayout(QStringLiteral("QuickRep1"), false);
    QuickRep2 = nstPrintBuildLayout(QStringLiteral("QuickRep2"), true);
}

// Loads one employee into both layouts, so the caller can print either afterwards. It may be
// called again for the next employee: each summary slot is written or switched off, and nothing of
// the earlier one stays.
void NstTranForm::open(const std::vector<NstRow>& rows, const NstTotals& t, const NstPrintHead& h)
{
    // Must name each field that a column or an nstPrintSumOf calculation of either layout reads. A
    // column added with a new field needs it here as well.
    QStringList fields = {QStringLiteral("t1period"), QStringLiteral("t1paydate"), QStringLiteral("t1pdaysleft"), QStringLiteral("t1rel")};
    for (const char* f : {"t1nstsalary", "t1nstearn", "t1nstgross", "t1nstben", "t1nstpaye", "t1nstnet", "t1rtsalary", "t1rtearn", "t1rtgross",
                          "t1rtben", "t1rtpaye", "t1rtnet"})
        fields << QString::fromLatin1(f);
    for (int k = 1; k <= 15; ++k)
        fields << QStringLiteral("t1amt%1").arg(k);
    // The values are copied, so the caller's rows need not outlive the call. The layouts hold only
    // a raw pointer to rows_; replacing it frees the old rows, which is why both layouts are
    // pointed at the new ones below.
    rows_ = nstMemoryRows(rows, fields);
    for (bool converted : {false, true}) {
        rep::Layout& l = *layout(converted);
        l.rows = rows_.get();
        l.element(QStringLiteral("qrlemp")).caption =
            QStringLiteral("Employee Number ") + h.number + QLatin1Char(' ') + h.surname + QLatin1Char(' ') + h.first;
        l.element(QStringLiteral("qrlyear")).caption = QStringLiteral("Screen Year ") + QString::number(h.year);
        // Worked out per layout, because the converted one has extra rounding texts.
        const std::vector<NstSummaryLine> lines = nstSummaryLines(t, converted);
        for (int i = 0; i < kSummaryLines; ++i) {
            rep::Element& cap = l.element(QStringLiteral("qrscap%1").arg(i + 1));
            const bool used = i < int(lines.size());
            cap.caption = used ? lines[size_t(i)].caption : QString();
            // A line may have texts but no caption, as "both" has; then only the texts are
            // switched on.
            cap.enabled = used && !cap.caption.isEmpty();
            const QStringList texts = used ? lines[size_t(i)].texts : QStringList();
            for (int k = 0; k < kSummaryTexts; ++k) {
                rep::Element& v = l.element(QStringLiteral("qrsval%1_%2").arg(i + 1).arg(k + 1));
                v.caption = k < texts.size() ? texts[k] : QString();
                v.enabled = !v.caption.isEmpty();
            }
        }
    }
}

} // namespace qv
