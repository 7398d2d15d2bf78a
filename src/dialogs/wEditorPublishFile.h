#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QListWidget;

// "Publishing File": extra files uploaded with the page, and the folder they go to.
class TfrmEditorFile : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorFile(QWidget *parent = nullptr);

    // Destination codes: 2 the page's folder, 3 the images folder, 4 the files folder.
    void SetDestination(int code);
    int GetDestination() const;
    void SetFileList(const QString &commaText);
    QString GetFileList() const;

    void addFiles(const QStringList &paths);
    void removeSelected();
    void removeAll();
    QListWidget *fileList() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
    QComboBox *m_destination = nullptr;
};
