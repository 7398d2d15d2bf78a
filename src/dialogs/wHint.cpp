/*
 * Builds the modal hint window: the given text in a read-only, unwrapped editor sized to fit it,
 * the check box on the left and a default OK button that accepts. The caller runs the window and
 * then reads dontShowAgain.
 */
#include "wHint.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHint::TfrmHint(const QString &text, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHint"));
    setWindowTitle(QStringLiteral("Hint"));
    setModal(true);
    memHint = new QPlainTextEdit(text, this);
    memHint->setObjectName(QStringLiteral("memHint"));
    memHint->setReadOnly(true);
    memHint->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(memHint->font());
    // Room for about 70 average characters across, and down the text's line count plus three: a
    // two-line text (one newline) asks for four line spacings.
    memHint->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * 70,
                            metrics.lineSpacing() * (int(text.count(u'\n')) + 3));
    cbDontShow = new QCheckBox(QStringLiteral("Don't show this message again"), this);
    cbDontShow->setObjectName(QStringLiteral("cbDontShow"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbDontShow);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memHint);
    layout->addLayout(bottom);
}

bool TfrmHint::dontShowAgain() const
{
    return cbDontShow->isChecked();
}
