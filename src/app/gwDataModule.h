#pragma once

#include "gwCommonFunc.h"

#include <QObject>
#include <QStringList>

class QWidget;

// Shared for the whole run: the colour dialog with its 16 custom colours (Misc/CustomColor
// in Config.Dat, read when made and written back when freed).
class TGlobalData : public QObject
{
    Q_OBJECT
public:
    explicit TGlobalData(QObject *parent = nullptr);
    ~TGlobalData() override;

    // The full colour dialog starting at initial; true and the chosen colour on OK, and the
    // dialog's custom colours are kept.
    bool PickColor(TColor initial, TColor &chosen, QWidget *parent = nullptr);
    // The custom colours as comma text (ColorA=FFFFFF,...).
    QString CustomColorsText() const;

    static TGlobalData *Instance();

private:
    QStringList m_colors; // "ColorA=FFFFFF" ... "ColorP=FFFFFF"
};
