#pragma once
// "YTD Allowances & Deductions By Employee" (Tqvytdearn): one employee at a time, his year's
// allowance totals (QVYTDEARN) and deduction totals (QVYTDLESS) beside his pay-history rows, with
// a preview or PDF of his allowance totals. The PDF has a name of its own: company,
// " YTD Allowances ", the employee number and the file date. F3 / F4 step to the next and previous
// employee; a step past either end closes the screen. Nothing is written to the database.
#include "screens/reports/ytdemployeeenquiry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvytdearn : public YtdEmployeeEnquiry {
    Q_OBJECT
public:
    explicit Tqvytdearn(QWidget* parent = nullptr);

    bool output(const QString& mode);   // "P" preview, "F" PDF (after the question); false when nothing went out
    QString pdfTitle() const;           // the PDF's name without its extension

private:
    void buildScreen();
    void FormActivate() override;
    void fillDetail() override;
    void showIcons(bool on);

    QLineEdit *edttaxyear = nullptr, *edtupdates = nullptr, *edtpdaysleft = nullptr, *edtperiod = nullptr, *edtpaydate = nullptr;
    QLineEdit *edtcompany = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgytdearn = nullptr, *dbgdedn = nullptr, *dbgtran = nullptr;
    QToolButton *imgpreview = nullptr, *imgpdf = nullptr, *imgexit = nullptr;
    QPushButton *btnpreview = nullptr, *btnpdf = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnexit = nullptr;
    QWidget* DBNav1 = nullptr;

};

} // namespace qv
