#pragma once

#include "FillEffectRules.h"

#include <QDialog>
#include <QPixmap>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TColorButton;
class TGradientSample;

// What the element properties dialog hands "Fill Effects" and reads back.
struct TFillChoice
{
    int style = 0; // 0 none yet, -1 picture, 1..18 gradient
    TColor from = kNoColor;
    TColor to = kNoColor;
    QString picture;
    bool stretched = false;
};

// The dialog detached (from the properties dialog): true and the choice on OK.
bool EditFillDetached(QWidget *parent, TFillChoice &choice);
// The dialog attached to a shape: on OK the element's fill attributes are written.
bool EditFillAttached(QWidget *parent, TXMLWebComponent &element);
// A face for a colour button: the gradient of style, or the picture for -1.
QPixmap FillFacePixmap(int style, TColor from, TColor to, const QString &picture, QSize size);

class TfrmFillShape;
// Tests answer the dialog instead of a user.
void SetFillEffectAnswer(std::function<bool(TfrmFillShape &)> answer);

// The window "Fill Effects": the gradient page with its five group buttons and live samples,
// and the picture page.
class TfrmFillShape : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFillShape(QWidget *parent = nullptr);

    TFillEffectRules &rules() { return m_rules; }
    // After the rules were filled by the caller.
    void showRules();
    QTabWidget *pages() const { return m_pages; }
    TGradientSample *sample(int variant) const { return m_samples[variant]; }
    QPushButton *groupButton(int group) const;
    QPushButton *okButton() const { return m_ok; }
    void accept() override;

    // The picture chooser of "Browse.." (tests replace it).
    std::function<QString(const QString &current)> choosePicture;

private:
    void updateOk();

    TFillEffectRules m_rules;
    QTabWidget *m_pages = nullptr;
    TColorButton *m_colour1 = nullptr;
    TColorButton *m_colour2 = nullptr;
    QButtonGroup *m_groups = nullptr;
    TGradientSample *m_samples[4] = {};
    QLineEdit *m_picture = nullptr;
    QRadioButton *m_tiled = nullptr;
    QRadioButton *m_stretched = nullptr;
    QPushButton *m_ok = nullptr;
};

// One sample: the gradient painted over the whole widget, a red frame when chosen.
class TGradientSample : public QWidget
{
    Q_OBJECT
public:
    explicit TGradientSample(QWidget *parent = nullptr);
    void setSample(int style, TColor from, TColor to, bool chosen);
    bool chosen() const { return m_chosen; }
    int style() const { return m_style; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_style = 1;
    TColor m_from = 0;
    TColor m_to = 0;
    bool m_chosen = false;
};
