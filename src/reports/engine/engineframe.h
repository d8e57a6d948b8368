#pragma once
// The frame every engine report follows. A report has a layout form (one to four report
// objects: QuickRep1 printed, QuickRep2 spreadsheet, QuickRep3/QuickRep4 the two-currency or
// other alternative forms), an opener that creates the form into its instance variable, and a
// preparer that sets the form up, points the output variables at it (repvars().currep,
// excelrep, heading labels, pptband) and calls n114pdatehds, which writes the headings and sends
// the report out. This file holds the layout form base, the instance variables, the shared
// currency set-up of the current-period reports and the conversion caption.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>
#include <vector>

namespace qv {

// A layout form: its report objects and the cursors they print (owned by the form).
class LayoutForm {
public:
    explicit LayoutForm(QString className) : className_(std::move(className)) {}
    virtual ~LayoutForm() = default;
    const QString& className() const { return className_; }

    rep::LayoutPtr QuickRep1, QuickRep2, QuickRep3, QuickRep4;

    // Points the printed-layout output variables at a report object: currep, pptband (the named
    // band) and the page-header labels qrlprog, qrldate, qrlfrom, qrlupdates, qrlversion, qrlcomp,
    // qrlyear (with the suffix of that object's labels, e.g. "3" for qrlprog3).
    void selectPrinted(const rep::LayoutPtr& report, const QString& pptBand, const QString& suffix = {});
    // Points excelrep and the title labels qrlprog1, qredate, qreversion, qrlcomp1 (suffix: the
    // labels of a second spreadsheet object, e.g. "4") at a spreadsheet object.
    void selectSpreadsheet(const rep::LayoutPtr& report, const QString& suffix = {});

protected:
    std::vector<std::unique_ptr<rep::RowSource>> cursors_;

private:
    QString className_;
};

// ---- current-period currency set-up and captions ----
// combinedcurr, singlecurr, usdstaffcount, amountscaption (and viewperiod, workyear, c7ppt).
void prepcurrentcurrency();
// convcaption of the year-to-date reports.
void prepconvcaption();

// The company logo into the image element `element` of a report object when repvars().logoflag
// is "Y". A picture that cannot be loaded clears ctx().logofile and the report goes on without it.
// True when a logo was loaded.
bool loadlogo(const rep::LayoutPtr& report, const QString& element = QStringLiteral("qrilogo"));

// The company-total row's currency facts: singlecurr "Y" when the period was paid in one
// currency (usage letter "A" or "N"); usdstaffcount the employees paid a US$ net.
void readCurrencyFacts();

} // namespace qv
