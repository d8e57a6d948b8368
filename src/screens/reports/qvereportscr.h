#pragma once
// "User Defined Reports" (Tqvereport): creates, changes and deletes the company's user report
// definitions (QVREPORT, reports/user/reportdefs.h): a number from 21 to 100, a name, the report type,
// whether names are included, and up to 15 columns, each a field type with its code, a printed
// width (columns 1 to 10) or a calculation over three other columns of the definition. The fields
// a column can name are the field catalogue (reports/user/userfields.h). Opened from Reports > Other
// Options > User Defined Reports > Define Report; the definitions are run by Tqvexreport.
//
// The screen holds one definition at a time, the definition in hand (userreportdef()); `changed`
// notes edits not yet saved, and leaving by the exit button or the list asks to save them (Esc
// leaves without asking). F9 saves and leaves, F6 deletes, F11 turns the list to the next kind of
// numbers. A company without any definition gets the sample input layouts first.
#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvereport : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 15;

    explicit Tqvereport(QWidget* parent = nullptr);
    ~Tqvereport() override;

    void FormActivate();

    // The list of definitions and the number boxes.
    void dbgreportCellClick(int row);
    void btntakeonClick();
    void edtnumberExit();
    void edtrepnoExit();
    // Report type and the names switch.
    void cmbmyChange();
    void cmbmyDblClick();
    void cmbrdnamesChange();
    // A row's field type: entering the combo, choosing, the double click that steps, leaving.
    void cmbfieldEnter(int row);
    void cmbfieldChange(int row);
    void cmbfieldDblClick(int row);
    void cmbfieldExit(int row);
    // The pickers of the current row.
    void dbgallowCellClick(int row);
    void dbgdednCellClick(int row);
    void pickerChange(QComboBox* picker);
    // Width, operands (0 A, 1 B, 2 C) and operators (0 the first, 1 the second) of a row.
    void widthEnter(int row);
    void widthExit(int row);
    void operandEnter(int row, int which);
    void operandExit(int row, int which);
    void signChange(int row, int which);
    void signDblClick(int row, int which);
    void signExit(int row, int which);
    // Save, delete, leave.
    void btnupdateClick();
    void btndeleteClick();
    void btnexitClick();

    // The screen's state, for the tests.
    QString changed() const { return changed_; }
    QString mtdlabel() const { return mtdlabel_; }
    int reportcount() const { return reportcount_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Row {
        QLabel* lbl = nullptr;
        QComboBox* cmbfield = nullptr;
        QLineEdit *edtcode = nullptr, *edtdesc = nullptr, *edtwidth = nullptr;
        QLineEdit *edta = nullptr, *edtb = nullptr, *edtc = nullptr;
        QComboBox *cmbplus = nullptr, *cmbcplus = nullptr;
    };

    void buildForm();
    void fillList();
    void fillCodes();
    void fillRowCombos();
    void showDefinition();
    void showRow(int n);
    void hidePickers();
    void showPicker(int type);
    void clearDefinition();
    bool saveDefinition();
    void offerSave();
    int defaultWidth(int type, int code) const;
    QString typeName(int type) const;
    int typeOf(const QString& text) const;
    QString describe(int type, int code) const;
    bool singleField() const;
    bool monthly() const;
    void setTypeText(const QString& text);
    QLineEdit* operandBox(int row, int which) const;
    QComboBox* signBox(int row, int which) const;
    // Keys a name box takes (the width, operand and number boxes take the shared number keys).
    bool nameKeyAllowed(QKeyEvent* k) const;

    bool activated_ = false;
    bool showing_ = false;   // no change handler runs while the screen fills its boxes
    QString changed_ = QStringLiteral("N");
    QString mtdlabel_ = QStringLiteral("MTD");
    QString pickerchanged_ = QStringLiteral("N");
    QString entrytext_;
    int currentrow_ = 1;
    int reportcount_ = 0;
    int previouscode_ = 0;

    QLineEdit *edtcompany, *edtcompanyname, *edtnumber, *edtrepno, *edtname;
    QLabel *lblnumber, *lblrepno, *lblrdnames, *lblmaster;
    QPushButton *btntakeon, *btnupdate, *btndelete, *btnexit, *imgupdate, *imgdelete, *imgexit;
    QComboBox *cmbmy, *cmbrdnames, *cmbmaster, *cmbdates, *cmbuniforms, *cmbmtd;
    QTableWidget *dbgreport, *dbgallow, *dbgdedn;
    QPlainTextEdit* memo2;
    std::array<Row, kRows + 1> rows{};
};

void installDefineReportScreen();   // registers Tqvereport

} // namespace qv
