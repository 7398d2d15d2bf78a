#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QFrame;
class TXMLWebComponent;

// What "Rollover Image" keeps and decides: the two pictures (a drawn placeholder standing in
// for a file that does not exist), the texts, the link, and what OK writes.
struct TRolloverRules
{
    QString normalPath, overPath, soundPath, alt;
    QString link, target, title;
    QImage picture1, picture2;

    // The stand-in for a picture file that does not exist.
    static QImage Placeholder();
    // LoadRollover: the texts from the element; the pictures from `previewfile` and
    // `preloadpreviewfile` where those files exist.
    void Load(const TXMLWebComponent &element);
    // The picture of a path: the file's picture, or the placeholder.
    static QImage PictureOf(const QString &path);
    // OK is refused (with the message) while a picture box is empty.
    bool CanConfirm() const;
    // Writes a confirmed edit into the element; true when anything was written.
    void Apply(TXMLWebComponent &element) const;
    // A new element's attributes and size (picture 1's).
    void Fill(TXMLWebComponent &element) const;
    // Where the picture control goes in a box of that size: centred where it is smaller.
    static QPoint PlaceInBox(QSize picture, QSize box);
};

inline const QString kRolloverBlank
    = QStringLiteral("Original image and mouseover image can not be blank.");

// "Rollover Image".
class TfrmEditorRollover : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorRollover(QWidget *parent = nullptr);
    void LoadRollover(const TXMLWebComponent &element);
    TRolloverRules &rules() { return m_rules; }
    QLineEdit *normalBox() const { return m_normal; }
    QLineEdit *overBox() const { return m_over; }
    QLineEdit *soundBox() const { return m_sound; }
    QLineEdit *altBox() const { return m_alt; }
    QLabel *pictureControl() const { return m_picture; }
    void confirm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPicture(const QImage &picture);
    void browse(QLineEdit *box, bool sound);

    TRolloverRules m_rules;
    bool m_loading = false;
    QLineEdit *m_normal = nullptr;
    QLineEdit *m_over = nullptr;
    QLineEdit *m_sound = nullptr;
    QLineEdit *m_alt = nullptr;
    QFrame *m_box = nullptr;
    QLabel *m_picture = nullptr;
};
