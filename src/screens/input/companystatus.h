#pragma once
// The read-only row along the top of the loan run screens: the company's code and name, its tax
// year, period and pay date. Each field is named (edtcompany, edtcompanyname, edttaxyear,
// edtperiod, edtpaydate) so that the screen's tests find it.
class QBoxLayout;
class QLineEdit;
class QWidget;

namespace qv {

struct CompanyStatus {
    QLineEdit* edtcompany = nullptr;
    QLineEdit* edtcompanyname = nullptr;
    QLineEdit* edttaxyear = nullptr;
    QLineEdit* edtperiod = nullptr;
    QLineEdit* edtpaydate = nullptr;

    // Makes the fields on `parent` and lays them in a row at the end of `top`.
    void build(QWidget* parent, QBoxLayout* top);
    // Shows the current company's values.
    void show() const;
};

} // namespace qv
