#pragma once
// "Medical Expenses Report" (Tqvqgmedexp): menu Medical Aid > Medical Expenses Report and Year End >
// Year to Date Reports > Useful Reports > Medical Expenses Report. Options: "Current or YTD" (the
// year and period range boxes with YTD), "Specific Medical Aid" with the society grid, the page
// change per pay point. F5 previews and F10 writes the spreadsheet, each after its question. The
// screen stays open after a run.
#include "screens/reports/reportframescr.h"

#include "reports/masterfile/medexpreport.h"

class QTableWidget;

namespace qv {

class Tqvqgmedexp : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqgmedexp(QWidget* parent = nullptr);

    MedExpOptions medExpOptions() const;
    const MedExpResult& lastResult() const { return result_; }
    void cmbytdChange();
    void cmbmedaidChange();
    void dbgmedaidCellClick(int row);
    void periodBoxClick(bool from);
    void edtscryearClick();

protected:
    QString fileTitle() const override { return medExpTitle(medExpOptions()); }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showPeriods();
    MedExpResult result_;
    QComboBox *cmbytd, *cmbmedaid;
    QTableWidget* dbgmedaid;
    QLabel *lblallded, *lblfromperiod, *lbltoperiod;
    QLineEdit *edtcode, *edtdesc, *edtscryear, *edtfromperiod, *edtfromdate, *edttoperiod, *edttodate;
};

} // namespace qv
