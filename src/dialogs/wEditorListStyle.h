#pragma once

#include "cwRichStyles.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// What the "Bullets and Numbering" dialog chose.
struct TListChoice
{
    enum Page { PicturePage = 0, PlainPage = 1, NumbersPage = 2 };
    int page = PlainPage;
    int choice = 1;      // 0 None; plain: 1 Symbol, 2 Courier New o, 3 Wingdings; numbers: 1..5
    QString picture;     // picture page
    bool startFrom = false;
    int startNumber = 1;

    bool removesList() const { return page != PicturePage && choice == 0; }
    // The list look the choice builds (font size 11, first indent 0, marker 24, left 40 ...).
    TListStyle look() const;
    // The choice that shows an existing list's look.
    static TListChoice fromLook(const TListStyle &look);
};

// "Bullets and Numbering": picture bullets, plain bullets and numbers.
class TfrmEditorListStyle : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditorListStyle(QWidget *parent = nullptr);

    void SetChoice(const TListChoice &choice);
    TListChoice Choice() const;
    // The picture dialog of "Browse..."; returns the chosen file or an empty text.
    std::function<QString(const QString &startFolder)> pickPicture;

    QTabWidget *pages = nullptr;
    QLineEdit *edtImage = nullptr;
    QLabel *imgPreview = nullptr;
    QButtonGroup *plainGroup = nullptr;
    QButtonGroup *numberGroup = nullptr;
    QRadioButton *rbContinue = nullptr;
    QRadioButton *rbStartFrom = nullptr;
    QSpinBox *seStart = nullptr;

private:
    void browse();
    void showPicture();
};
