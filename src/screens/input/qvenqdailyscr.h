#pragma once
// Tqvenqdaily "Daily Cost Enquiry by Employee": the employees one at a time with their daily rows
// and the values the daily cost reports stored; F3/F4 step (past either end the screen closes);
// F5 previews and F10 writes as PDF the by-employee layout of the shown employee's rows as stored.
// It changes no data.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvenqdaily : public QDialog {
public:
    explicit Tqvenqdaily(QWidget* parent = nullptr);
    void btnnextClick();
    void btnpriorClick();
    bool output(const QString& mode);   // "P" preview, "F" PDF
    QString pdfPath() const;
    QString shownEmployee() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void showemployee(const QString& number);
    void step(int direction);

    QLineEdit *edtcompany, *edtpaydate, *edtempno, *edtppt, *edtfirst, *edtcost, *edtpfolder;
    QComboBox* dblpname;
    QTableWidget *dbgpmaster, *dbgdayman;
    QPushButton *btnnext, *btnprior, *btnpreview, *btnpdf, *btnexit;
    QStringList staff_;
    QString shown_;
    bool activated_ = false, loading_ = false;
};

} // namespace qv
