#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;

// "Alignment": one choice per axis (0 no change, 1 sides, 2 centres, 3 far sides, 4 space
// equally).
class TfrmAlign : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAlign(QWidget *parent = nullptr);
    int horizontal() const;
    int vertical() const;
    void setChoices(int horizontal, int vertical);

private:
    QButtonGroup *m_horizontal = nullptr;
    QButtonGroup *m_vertical = nullptr;
};

// "Size": one choice per axis (0 no change, 1 smallest, 2 largest, 3 the typed number).
class TfrmSize : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSize(QWidget *parent = nullptr);
    int widthChoice() const;
    int heightChoice() const;
    QString widthText() const;
    QString heightText() const;
    void setChoices(int width, int height, const QString &widthText, const QString &heightText);

private:
    QButtonGroup *m_width = nullptr;
    QButtonGroup *m_height = nullptr;
    QLineEdit *m_widthEdit = nullptr;
    QLineEdit *m_heightEdit = nullptr;
};
