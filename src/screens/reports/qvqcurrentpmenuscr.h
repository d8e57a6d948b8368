#pragma once
// "Labels and Signature Lists" (Tqvqcurrentpmenu): the lists of reports/period/signaturelists.h on the
// report screen frame, one screen for all of them; the menu item's report number is the mode (1
// detailed signature report, 2 pay labels, 3 net signature listing, 5 dual-currency signature
// report, 6 envelope names, 11 signature list by pay point). No file-name, folder or spreadsheet
// boxes: F5 previews at once, the preview image asks first, F10 writes the PDF file after its
// question. List boxes step to their next item on a double click and turn a text outside their
// items back into their default.
#include "screens/reports/reportframescr.h"

#include "reports/period/signaturelists.h"

namespace qv {

class Tqvqcurrentpmenu : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqcurrentpmenu(QWidget* parent = nullptr);

    int mode() const { return mode_; }
    // The options as the boxes stand.
    SignatureOptions signatureOptions() const;
    // The run in the current printmode with the boxes' options (a10preview).
    bool a10preview();
    void cmbgradeChange();

protected:
    QString fileTitle() const override;
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    QString question(const QString& printmode) const override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QComboBox* listBox(const QString& name, const QString& labelName, const QString& caption, const QStringList& items,
                       const QString& initial);
    void showOptions();
    void settleList(QComboBox* box);

    const int mode_;
    QComboBox *cmbpaymethod, *cmbnegall, *cmbusdpaymethod, *cmbearly, *cmbgrade, *cmbfirst, *cmbspace, *cmblandscape;
    QLabel *lblgrade = nullptr;
    QLineEdit* edttotal = nullptr;   // "Total Employees": paid this year
    QList<QComboBox*> lists_;
    QHash<QComboBox*, QString> defaults_;
    // The payment-method codes the boxes stand for ("None" keeps the code before it).
    mutable QString methodcode_ = QStringLiteral("A"), usdmethodcode_ = QStringLiteral("C");
};

} // namespace qv
