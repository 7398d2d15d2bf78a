#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The one-time hint: "Hint", a read-only text, the check box "Don't show this message again"
// and OK.
class TfrmHint : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmHint(const QString &text, QWidget *parent = nullptr);
    bool dontShowAgain() const;

    QPlainTextEdit *memHint = nullptr;
    QCheckBox *cbDontShow = nullptr;
    QPushButton *btnOK = nullptr;
};
