/*
 * Builds the printed statement of one loan and sends it to the preview or to a PDF file. A fixed
 * layout of named labels is made first; the loan, the employee's name and the caller's balance are
 * then written into the empty labels by name, and the loan's transactions are handed over as rows
 * for the detail band. Only the rendered document is passed on, and one without pages tells the
 * printing step that there is nothing to print. The layout is made anew on each call, so no
 * figures carry over from one statement to the next.
 */
#include "input/loanstatement.h"

#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "input/inputhelpers.h"
#include "input/loancapture.h"
#include "platform/dialogs.h"
#include "reports/engine/reportoutput.h"

#include <QSqlQuery>

namespace qv {

using rep::BandKind;
using rep::Element;

namespace {

using inputhelpers::kMoney;

// The element names are the link to loanStatement, which fills the empty labels by name, and the
// field names of the detail band must match the columns of its rows. A name changed on one side
// has to be changed on the other. The bands share a width of 539: the title ends at 270 + 269 and
// the comment column at 342 + 197.
rep::LayoutPtr statementLayout()
{
    auto l = std::make_shared<rep::Layout>(QStringLiteral("Tqvqlntran"));
    l->title = QStringLiteral("Loan Transactions for Given Employee");
    rep::Band& t = l->addBand(QStringLiteral("tb"), BandKind::Title, 118);
    // Returns the element itself so that bold or right alignment can be chained to the call. An
    // empty caption marks a label that loanStatement fills in.
    auto lab = [&](const char* n, double left, double top, const QString& cap, double w = 90) -> Element& {
        return t.add(Element::label(QString::fromLatin1(n), left, top, cap, w));
    };
    lab("qrlcomp", 0, 0, QString(), 260).bold();
    lab("qrltitle", 270, 0, l->title, 269).bold().right();
    lab("qrlemp", 0, 16, QString(), 400);
    lab("qrhloanno", 0, 32, QStringLiteral("Loan Number"));
    lab("qrlloanno", 90, 32, QString());
    lab("qrhdate", 200, 32, QStringLiteral("Loan Date"));
    lab("qrldate", 290, 32, QString());
    lab("qrhrefer", 0, 46, QStringLiteral("Reference"));
    lab("qrlrefer", 90, 46, QString());
    lab("qrhcode", 200, 46, QStringLiteral("Loan Code"));
    lab("qrlcode", 290, 46, QString(), 240);
    lab("qrhcomment", 0, 60, QStringLiteral("Comment"));
    lab("qrlcomment", 90, 60, QString(), 300);
    lab("qrhamt", 0, 74, QStringLiteral("Original Amount"));
    lab("qrlamt", 90, 74, QString()).right();
    lab("qrhrepay", 200, 74, QStringLiteral("Current Deduction"));
    lab("qrlrepay", 290, 74, QString()).right();
    lab("qrhbal", 400, 74, QStringLiteral("Balance"), 50);
    lab("qrlbal", 450, 74, QString()).right();
    rep::Band& ch = l->addBand(QStringLiteral("chb"), BandKind::ColumnHeader, 16);
    // Left and width repeat those of the detail elements below, so a column moved here must be
    // moved there too. `right` is set for the two amount columns, to stand over right-aligned
    // figures.
    const struct {
        const char* name;
        double left;
        const char* cap;
        double width;
        bool right;
    } heads[] = {{"qrhtdate", 0, "Date", 60, false},      {"qrhtyear", 62, "Tax Year", 40, false},
                 {"qrhtper", 104, "Period", 34, false},   {"qrhjnl", 140, "Journals", 70, true},
                 {"qrhrep", 212, "Repayments", 70, true}, {"qrhtref", 290, "Reference", 50, false},
                 {"qrhtcomm", 342, "Comment", 197, false}};
    for (const auto& h : heads) {
        Element& e = ch.add(Element::label(QString::fromLatin1(h.name), h.left, 2, QString::fromLatin1(h.cap), h.width)).bold();
        if (h.right) e.right();
    }
    rep::Band& d = l->addBand(QStringLiteral("dtb"), BandKind::Detail, 13);
    d.add(Element::text(QStringLiteral("qrdtdate"), 0, 0, QStringLiteral("trandate"), 60));
    d.add(Element::text(QStringLiteral("qrdtyear"), 62, 0, QStringLiteral("taxyear"), 40));
    d.add(Element::text(QStringLiteral("qrdtper"), 104, 0, QStringLiteral("period"), 34));
    // Both amount columns get the same figure in a row and the type decides which one prints. The
    // two conditions are opposites: an amount of 50 with type "R" shows under Repayments only, one
    // with an empty or other type under Journals only.
    d.add(Element::number(QStringLiteral("qrdjnl"), 140, 0, QStringLiteral("journal"), kMoney, 70))
        .right()
        .when([](const rep::RowSource& r) { return r.value(QStringLiteral("type")).toString() != QLatin1String("R"); });
    d.add(Element::number(QStringLiteral("qrdrep"), 212, 0, QStringLiteral("repayment"), kMoney, 70))
        .right()
        .when([](const rep::RowSource& r) { return r.value(QStringLiteral("type")).toString() == QLatin1String("R"); });
    d.add(Element::text(QStringLiteral("qrdtref"), 290, 0, QStringLiteral("refer"), 50));
    d.add(Element::text(QStringLiteral("qrdtcomm"), 342, 0, QStringLiteral("comment"), 197));
    rep::Band& s = l->addBand(QStringLiteral("sb"), BandKind::Summary, 44);
    s.add(Element::label(QStringLiteral("qrsamt"), 0, 4, QString(), 180));
    s.add(Element::label(QStringLiteral("qrsrepay"), 190, 4, QString(), 180));
    s.add(Element::label(QStringLiteral("qrsbal"), 380, 4, QString(), 159));
    s.add(Element::label(QStringLiteral("qrsend"), 0, 24, QStringLiteral("End of Report"), 539).centre());
    return l;
}

} // namespace

rep::Document loanStatement(const QString& number, const QString& loanno, double balance)
{
    LoanDetails loan;
    // The empty document returned here is what printloan recognises by its lack of pages.
    if (!readLoan(number, loanno, loan)) return {};
    const Context& c = ctx();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1first, m1name from qvmaster where m1comp = ? and m1number = ?"),
                                     {c.c2comp, number});
    QString first, surname;
    // Without a master row both names stay empty and the statement still comes out, with the
    // employee number alone.
    if (q.next()) {
        first = q.value(0).toString().trimmed();
        surname = q.value(1).toString().trimmed();
    }
    rep::LayoutPtr l = statementLayout();
    auto money = [](double v) { return formatFloat(v, kMoney); };
    // Captions are set after the layout is complete, since the label has to exist before it can be
    // found by its name.
    auto set = [&](const char* n, const QString& text) { l->element(QString::fromLatin1(n)).caption = text; };
    set("qrlcomp", c.c2comp + QLatin1Char(' ') + c.c2name);
    set("qrlemp", QStringLiteral("Employee ") + storedKey(number) + QLatin1Char(' ') + first + QLatin1Char(' ') + surname);
    set("qrlloanno", loan.loanno.trimmed());
    set("qrldate", loan.date.toString(QStringLiteral("dd/MM/yyyy")));
    set("qrlrefer", loan.refer);
    set("qrlcomment", loan.comment);
    set("qrlcode", QString::number(loan.code) + QLatin1Char(' ') + loanCodeOf(loan.code).desc);
    set("qrlamt", money(loan.amt));
    set("qrlrepay", money(loan.repay));
    set("qrlbal", money(balance));
    set("qrsamt", QStringLiteral("Original Amount ") + money(loan.amt));
    set("qrsrepay", QStringLiteral("Current Deduction ") + money(loan.repay));
    set("qrsbal", QStringLiteral("Balance ") + money(balance));

    // The order of the names is the order of the values in each append below; the layout finds the
    // values by these names.
    rep::MemoryRows rows({QStringLiteral("trandate"), QStringLiteral("taxyear"), QStringLiteral("period"), QStringLiteral("type"),
                          QStringLiteral("journal"), QStringLiteral("repayment"), QStringLiteral("refer"), QStringLiteral("comment")});
    for (const LoanTransaction& t : loanTransactions(number, loanno)) {
        QString shown = t.trandate;
        // The transaction's own date text is shown as it stands. When it is empty the key date is
        // turned round, "2009/02/01" to "01/02/2009", and a key date that does not parse is shown
        // unchanged rather than dropped.
        if (shown.isEmpty()) {
            const QDate d = QDate::fromString(t.date, QStringLiteral("yyyy/MM/dd"));
            shown = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t.date;
        }
        rows.append({shown, QString::number(t.taxyear), QString::number(t.period), t.type, t.amt, t.amt, t.refer, t.comment});
    }
    // The layout only points at the local rows, so they must outlive the rendering; the pointer is
    // cleared afterwards so that it cannot be followed once they are gone.
    l->rows = &rows;
    rep::Document doc = rep::render(*l);
    l->rows = nullptr;
    return doc;
}

bool printloan(const QString& number, const QString& loanno, double balance, const QString& printmode, const QString& pdfPath)
{
    const rep::Document doc = loanStatement(number, loanno, balance);
    if (doc.pages.empty()) {
        dialogs().message(QStringLiteral("There are no Loans to print for this Employee"));
        return false;
    }
    // Only "F" uses `pdfPath`; each other mode, "P" included, goes to the preview.
    if (printmode == QLatin1String("F")) {
        QString error;
        if (!rep::writePdf(doc, pdfPath, &error)) {
            dialogs().message(QStringLiteral("Cannot write ") + pdfPath + QStringLiteral(": ") + error);
            return false;
        }
        return true;
    }
    return rep::previewDocument(doc, 100);
}

} // namespace qv
