#pragma once
// "Coinage By Employee within Pay Point": the cash analysis of the period (payments/
// cashanalysis.h) for the chosen early-pay group, staff scope and currency, sent to the preview
// (F5), a PDF file (F10) or a spreadsheet file (F8). Every run ends by closing the screen.
#include "payments/cashanalysis.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class ScreenKeys;

// The early-pay choice of the box's text ("Already Paid Early" "Y", "Print Early Paid Only" "E",
// anything else "N") and the box's next entry on a double-click.
QString earlyChoiceOf(const QString& text);
QString nextEarlyText(const QString& text);

class Tqvqcoine : public QDialog {
public:
    explicit Tqvqcoine(QWidget* parent = nullptr);

    // Asks the output's question and, on Yes, runs with output `mode` ("P", "F" or "E").
    bool run(const QString& mode);
    CashAnalysisOptions options() const;
    void folderClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void activate();
    void buildFileName();

    QLineEdit *edtcompany, *edtcompanyname, *edtfolder, *edtfilename, *edtread, *edtprint;
    QComboBox *cmbearly, *cmball, *cmbusd;
    QPushButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    ScreenKeys* keys_ = nullptr;
    QString ext_ = QStringLiteral("csv");
    bool activated_ = false;
};

} // namespace qv
