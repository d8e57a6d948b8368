#pragma once
// "Medical Aid Contributions - Name Order" (Tqvqfmedaid) and "Medical Aid Contributions -Employee
// Number Order" (Tqvqfmedaida): menu Medical Aid > Medical Aid Reports by Period. The viewed tax
// year and a range of its periods (Pay Period Range dialog), "Print for All Medical Aid Societies"
// or the society of the grid. The name order previews at once on F5; the number order asks first
// and also writes the PDF file. The screen closes after a run.
//
// Tqvqkamedaid ("Current Medical Aid Deductions in Name Order"): the current deductions through
// this company's payee-index rows, with the pay-point and employee ranges, "Print Date of Birth" and
// "Specific Medical Aid".
#include "screens/reports/reportframescr.h"

#include "reports/ytd/medaidreport.h"

class QTableWidget;

namespace qv {

class MedAidByPeriodScreen : public ReportFrameScreen {
    Q_OBJECT
public:
    MedAidOptions medAidOptions() const;
    const MedAidResult& lastResult() const { return result_; }
    void cmballmedsChange();
    void dbgmedaidCellClick(int row);
    void periodBoxClick(const QString& kind);

protected:
    MedAidByPeriodScreen(bool nameOrder, QWidget* parent);
    QString fileTitle() const override { return QStringLiteral("Medaid Contributions"); }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showPeriods();
    const bool nameOrder_;
    MedAidResult result_;
    QComboBox* cmballmeds;
    QTableWidget* dbgmedaid;
    QLineEdit *edtmaid, *edtmaiddesc, *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
};

class Tqvqfmedaid : public MedAidByPeriodScreen {
    Q_OBJECT
public:
    explicit Tqvqfmedaid(QWidget* parent = nullptr) : MedAidByPeriodScreen(true, parent) {}
};

class Tqvqfmedaida : public MedAidByPeriodScreen {
    Q_OBJECT
public:
    explicit Tqvqfmedaida(QWidget* parent = nullptr) : MedAidByPeriodScreen(false, parent) {}
};

class Tqvqkamedaid : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqkamedaid(QWidget* parent = nullptr);
    CurrentMedAidOptions currentOptions() const;
    int lastPrinted() const { return printed_; }
    void cmbmedaidChange();
    void dbgmedaidCellClick(int row);

protected:
    QString fileTitle() const override;
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;

private:
    int read_ = 0, printed_ = 0;
    QComboBox *cmbbirth, *cmbmedaid;
    QTableWidget* dbgmedaid;
    QLabel* lblmedaid;
    QLineEdit *edtmedaid, *edtmeddesc;
};

} // namespace qv
