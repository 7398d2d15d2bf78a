#include "wAskLink.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

std::function<bool(QString &, QString &, QString &)> &Handler()
{
    static std::function<bool(QString &, QString &, QString &)> handler;
    return handler;
}

} // namespace

void SetAskLinkHandler(std::function<bool(QString &, QString &, QString &)> handler)
{
    Handler() = std::move(handler);
}

bool AskLink(QWidget *parent, QString &link, QString &target, QString &title)
{
    if (Handler())
        return Handler()(link, target, title);
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Hyperlink"));
    auto *form = new QFormLayout(&dialog);
    auto *address = new QLineEdit(link, &dialog);
    auto *frame = new QComboBox(&dialog);
    frame->setEditable(true);
    frame->addItems({QString(), QStringLiteral("_blank"), QStringLiteral("_parent"),
                     QStringLiteral("_self"), QStringLiteral("_top")});
    frame->setCurrentText(target);
    auto *tip = new QLineEdit(title, &dialog);
    form->addRow(QStringLiteral("&Link:"), address);
    form->addRow(QStringLiteral("&Target:"), frame);
    form->addRow(QStringLiteral("T&itle:"), tip);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(420, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    link = address->text().trimmed();
    target = frame->currentText().trimmed();
    title = tip->text();
    return true;
}
