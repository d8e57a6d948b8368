#pragma once
// The heading many input, export and report screens open with: the company, its tax year, the
// updates made this year, the pay period, the pay days left and (on some) the company's name and
// the pay date, every one shown only. A screen derives from PeriodHeading beside QDialog, so the
// edits keep the names its handlers and the tests use, makes the parts it has with
// makePeriodHeading where its constructor made them, and fills them with showPeriodHeading.
class QLineEdit;
class QWidget;

namespace qv {

class PeriodHeading {
protected:
    // The parts besides the company and the four status boxes.
    enum Part { CompanyName = 1, PayDate = 2 };
    // Makes, in this order, edtcompany, edtcompanyname (CompanyName), edttaxyear, edtupdates,
    // edtperiod, edtpdaysleft and edtpaydate (PayDate): read-only edits of `screen`.
    void makePeriodHeading(QWidget* screen, int parts = 0);
    // The company's code (and its name in edtcompanyname, or beside the code when the screen has
    // no name edit), the tax year, updates, period and days left, and the pay date.
    void showPeriodHeading() const;

    QLineEdit* edtcompany = nullptr;
    QLineEdit* edtcompanyname = nullptr;
    QLineEdit* edttaxyear = nullptr;
    QLineEdit* edtupdates = nullptr;
    QLineEdit* edtperiod = nullptr;
    QLineEdit* edtpdaysleft = nullptr;
    QLineEdit* edtpaydate = nullptr;
};

} // namespace qv
