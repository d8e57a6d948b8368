#pragma once
// "YTD Standard Deductions" (Tqvestddedn): one driver for the year-to-date reports of the standard
// deductions over a range of pay periods of one tax year. The menu item sets the report number
// (and the period-range wish, the NEC return letter, the composite request); the screen shows the
// report's name, the year, semester and periods, the options of the report, the ranges, folders
// and the output file name, and runs the report by its route (reports/ytd/ytdstddedns.h). A report whose
// opener or layout is not in this version says so before anything runs.
//
// Keys, on the screen and every control: F1 shows or hides the extra options, F5 previews, F10
// writes the PDF, F8 the spreadsheet, Enter moves on, Esc leaves.
#include "screens/reports/reportframescr.h"

#include "reports/ytd/ytdstddedns.h"

class QTableWidget;

namespace qv {

inline const QString kNoExcelForUnion = QStringLiteral("Sorry but the Excel File option is not available");

class Tqvestddedn : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvestddedn(QWidget* parent = nullptr);

    // The run's options as the boxes stand.
    YtdStdOptions stdOptions() const;
    // The report name shown ("Report Name") and the window caption.
    QString reportName() const;
    int reportNo() const { return reportno_; }
    // The menu asked for the composite report ("Composite Reports").
    bool compositeAsked() const { return composite_; }

    void btnoptionsClick();
    void edtscryearClick();
    void periodBoxClick(bool from);
    void cmbrangeChange();
    void cmbneconlyChange();
    void dbgnecCellClick(int row);
    void dbgmedaidCellClick(int row);
    void dbgacontrolCellClick(int row);

    QLineEdit *edtrepname = nullptr, *edtscryear = nullptr, *edtfromperiod = nullptr, *edtfromdate = nullptr, *edttoperiod = nullptr,
              *edttodate = nullptr, *edtnec = nullptr, *edtnecdesc = nullptr, *edtwcif = nullptr;
    QComboBox *cmbsem = nullptr, *cmbrange = nullptr, *cmbneconly = nullptr, *cmbsal = nullptr, *cmbcompef = nullptr,
              *cmbcents = nullptr, *cmbnostra = nullptr, *cmbrtgszig = nullptr, *cmbtinno = nullptr;
    QTableWidget *dbgnec = nullptr, *dbgmedaid = nullptr, *dbgacontrol = nullptr;
    QLineEdit *edtcode = nullptr, *edtdesc = nullptr;
    QPushButton* btnoptions = nullptr;

protected:
    QString fileTitle() const override;
    bool dateInTitle() const override { return true; }
    // This screen's files: "csv" with the spreadsheet switch (p7flag109) "Y", else "xls".
    QString excelExtension() const override;
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void setoptions();
    void showoutputs();
    void showoptions();
    void yearSetUp();
    void showPeriods();
    void showBox(QWidget* box, const QString& labelName, bool on);
    void fillAllowances();
    bool callOpener(const QString& opener);

    int reportno_ = 0;
    QString neckind_, rangewanted_;
    bool composite_ = false;
    bool optionsshown_ = false;
    QString chosennec_, chosenmedaid_;
    std::array<QString, 54> modes_{};
};

void installYtdStdScreen();

} // namespace qv
