#pragma once
// "YTD Allowances by Employee " (Tqvytdad) and "YTD Deductions by Employee " (Tqvytdda): one code
// at a time, every employee of the company with a non-zero year-to-date total on it, beside the
// code list (allowances up to 100, deductions up to 130) and the company's non-zero totals per
// code, with a preview listing (F5). A deduction of code 80 or above prints the company's part in
// a "Company" column. A typed code outside the list is refused. Nothing is written.
#include "reports/ytd/ytdenquiry.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class YtdCodeEmployeesScreen : public QDialog {
    Q_OBJECT
public:
    YtdCodeEmployeesScreen(bool deductions, QWidget* parent);

    bool btnpreviewClick();            // false when nothing went out
    bool chooseCode(int code);         // false when the code is not in the list
    void changeYear(int year);
    void edtscryearClick();
    int chosenCode() const { return code_; }
    bool companyColumn() const { return deductions_ && code_ > 79; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void refresh();
    void edtallowExit();

    bool deductions_;
    QLineEdit *edtcompany = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtscryear = nullptr, *edtallow = nullptr, *edtadesc = nullptr;
    QTableWidget *dbgcodes = nullptr, *dbgemployees = nullptr, *dbgtotals = nullptr;
    QPushButton *btnpreview = nullptr, *btnexit = nullptr;
    QToolButton *imgpreview = nullptr, *imgexit = nullptr;
    std::vector<YtdCodeTotal> codes_, totals_;
    int code_ = -1;
    QString desc_, entryText_;
};

class Tqvytdad : public YtdCodeEmployeesScreen {
    Q_OBJECT
public:
    explicit Tqvytdad(QWidget* parent = nullptr) : YtdCodeEmployeesScreen(false, parent) {}
};

class Tqvytdda : public YtdCodeEmployeesScreen {
    Q_OBJECT
public:
    explicit Tqvytdda(QWidget* parent = nullptr) : YtdCodeEmployeesScreen(true, parent) {}
};

} // namespace qv
