#pragma once

#include "cwArtText.h"

#include <QDialog>
#include <QList>

class TArtGrid;

// The presets of the art text gallery (Component/arttext/WordArt.Lib, root `Template`, one
// `ArtText` element each) with their 120 x 90 thumbnails, drawn by our engine and kept for
// the run, so that the gallery opens at once the second time.
struct TArtTextPresets
{
    bool exists = false; // the file was there
    QList<TArtText> presets;
    QList<QImage> thumbnails;
};
TArtTextPresets LoadArtTextPresets(const QString &path);
// A preset's thumbnail: white 120 x 90, the drawing centred (scaled down when larger).
QImage ArtTextThumbnail(const TArtText &art);

// "WordArt Gallery": the presets in a grid of four columns; OK or a double click on a cell
// chooses its preset.
class TfrmArtTextSelector : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmArtTextSelector(QWidget *parent = nullptr);
    // False, after the message, when the library file does not exist: the caller does not
    // show the gallery then.
    bool LoadLibrary(const QString &path);
    int Count() const { return int(m_presets.presets.size()); }
    int Rows() const { return Count() == 0 ? 0 : (Count() - 1) / 4 + 1; }
    void FocusCell(int index);
    int FocusedCell() const;
    // OK: true (and the dialog closes) when the focused cell holds a preset.
    bool Choose();
    const TArtText *Chosen() const
    {
        return m_chosen >= 0 ? &m_presets.presets[m_chosen] : nullptr;
    }
    const QList<QImage> &Thumbnails() const { return m_presets.thumbnails; }

private:
    TArtTextPresets m_presets;
    int m_chosen = -1;
    TArtGrid *m_grid;
};
