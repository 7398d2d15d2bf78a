#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TXMLWebComponent;
class TXMLWebPage;

// The scroll pictures' size of a scrolling frame: the larger width and height of the two
// pictures, a missing or unreadable one counting as 20 x 20.
QSize FrameScrollPictureSize(const QString &first, const QString &second);
// The default picture of a direction (0 up, 1 down, 2 left, 3 right) in the component folder.
QString FrameArrowPicture(int index);

// "iFrame": what an inline frame shows, its scroll bar and border, and the variant whose two
// pictures scroll the frame while the pointer rests on them.
class TfrmEditorFrame : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorFrame(QWidget *parent = nullptr);

    void SetFramePage(const TXMLWebPage &page);
    void LoadFrame(const TXMLWebComponent &element);
    void SetSourceType(int type);
    void SetFrameBorder(int index);
    void SetScrolling(const QString &text);
    void SetSource(const QString &src);

    int GetSourceType() const;
    QString GetSource() const;
    int GetFrameBorder() const;
    QString GetScrolling() const;
    void SaveScrolling(TXMLWebComponent &element) const;
    // Everything the caller writes on OK: frametype, src, frameborder, scroll, then the
    // scrolling settings.
    void WriteFrame(TXMLWebComponent &element) const;

    // For tests and the window's own buttons.
    void setCustomImages(bool on);
    void setVertical(bool vertical);
    // "Browse..." of picture box 1 or 2 having chosen path.
    void choosePicture(int box, const QString &path);
    QStringList pageNames() const;
    QString pictureBox(int box) const;

private:
    void applyEnabling();
    void applyDirection();

    QList<QPair<QString, QString>> m_pages; // (name, id) of the other pages
    std::array<QString, 4> m_kept; // up, down, left, right

    QRadioButton *m_external = nullptr;
    QRadioButton *m_internal = nullptr;
    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QComboBox *m_pageList = nullptr;
    QComboBox *m_scroll = nullptr;
    QComboBox *m_border = nullptr;
    QCheckBox *m_custom = nullptr;
    QRadioButton *m_vertical = nullptr;
    QRadioButton *m_horizontal = nullptr;
    std::array<QLabel *, 2> m_boxLabels {};
    std::array<QLineEdit *, 2> m_boxes {};
    std::array<QPushButton *, 2> m_boxButtons {};
};
