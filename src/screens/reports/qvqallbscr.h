#pragma once
// "Print All Allowances" (Tqvqallb) and "Print All Sundry Deductions" (Tqvqdedb): the listings of
// reports/masterfile/codelistings.h on the report screen frame. The menu item's reportno, callmode and
// periodrange choose the mode: "C" the current period, "P" a period or a range of the viewed year
// (year box, period boxes through the period range dialog, "Pay Period Range"). Options: "Totals
// Only", the page change per code, "Convert RTGS to ZWG" (allowances of 2024) and "Basic CSV Layout
// for Reimport" (deductions, current mode).
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/codelistings.h"

namespace qv {

class CodeListingScreen : public ReportFrameScreen {
    Q_OBJECT
public:
    // The options as the boxes stand.
    CodeListingOptions listingOptions() const;
    // The run in the current printmode with the boxes' options, also on a screen never shown.
    bool a30preview();

    void edtscryearClick();
    void periodBoxClick(bool from);
    void cmbrangeChange();
    void cmbtotalsChange();

protected:
    CodeListingScreen(bool deductions, QWidget* parent);
    QString fileTitle() const override { return codeListingTitle(listingOptions()); }
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    void showPeriods();

    const bool deductions_;
    bool periodMode_ = false;
    QLineEdit *edtpaydate, *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
    QLabel *lblfromperiod, *lbltoperiod, *lblrange, *lblconvertamt, *lblbasic, *lblscryear;
    QComboBox *cmbrange, *cmbtotals, *cmbconvertamt = nullptr, *cmbbasic = nullptr;
};

class Tqvqallb : public CodeListingScreen {
    Q_OBJECT
public:
    explicit Tqvqallb(QWidget* parent = nullptr) : CodeListingScreen(false, parent) {}
};

class Tqvqdedb : public CodeListingScreen {
    Q_OBJECT
public:
    explicit Tqvqdedb(QWidget* parent = nullptr) : CodeListingScreen(true, parent) {}
};

// Registers Tqvqallb, Tqvqdedb, the cheque report Tqvqchq and the signature lists Tqvqcurrentpmenu
// in the screen registry.
void installCurrentReportScreens();

} // namespace qv
